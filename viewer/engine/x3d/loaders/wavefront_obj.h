// Wavefront OBJ files with their MTL material libraries: positions, texture
// coordinates, normals, faces and the materials they use become one shape
// per run of faces of equal material and index kinds.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

ZIDARI_EXCEPTION_CLASS(EInvalidOBJFile, Exception);

class TIndexedFaceSetNode;

class TWavefrontMaterial {
public:
    explicit TWavefrontMaterial(std::string name) : Name(std::move(name)) {}
    std::string Name;
    TVector3Single AmbientColor{0.2f, 0.2f, 0.2f};
    TVector3Single DiffuseColor{0.8f, 0.8f, 0.8f};
    TVector3Single SpecularColor{0, 0, 0};
    TVector3Single FilterColor{0, 0, 0};
    std::int32_t IlluminationModel = 2;
    float Opacity = 1;
    float SpecularExponent = 1;
    float Sharpness = 60;
    float IndexOfRefraction = 1;
    std::string DiffuseTextureFilename;
    std::string BumpTextureFilename;
};

// The materials in the order of their "newmtl" statements.
class TWavefrontMaterialList {
public:
    // The first material of exactly that name; null when none.
    TWavefrontMaterial* TryFindName(const std::string& name) const;
    std::vector<std::unique_ptr<TWavefrontMaterial>> Items;
};

// One triangle; indices are 0-based.
struct TWavefrontFace {
    std::array<std::int32_t, 3> VertIndices{};
    std::array<std::int32_t, 3> TexCoordIndices{};
    std::array<std::int32_t, 3> NormalIndices{};
    bool HasTexCoords = true;
    bool HasNormals = true;
    const TWavefrontMaterial* Material = nullptr;
};

// Triangles of equal material and index kinds, written straight into the
// index lists of the face set they become (each triangle's three indices and
// a -1), so that no list of face records is built and copied. Texture and
// normal indices are kept only when the run has them.
class TWavefrontFaceRun {
public:
    TWavefrontFaceRun(const TWavefrontFace& first, const std::string& baseUrl);
    // Frees the face set unless it was taken.
    ~TWavefrontFaceRun();
    TWavefrontFaceRun(const TWavefrontFaceRun&) = delete;
    TWavefrontFaceRun& operator=(const TWavefrontFaceRun&) = delete;

    bool Takes(const TWavefrontFace& face) const
    {
        return face.HasTexCoords == HasTexCoords && face.HasNormals == HasNormals && face.Material == Material;
    }
    // Adds the triangle; the count of triangles that may follow it sizes the
    // room reserved ahead.
    void Add(const TWavefrontFace& face, std::int64_t expectedTriangles);
    // The count of coordIndex items.
    std::int32_t IndexCount() const;
    // Forgets the triangles from that count of coordIndex items on.
    void Truncate(std::int32_t indexCount);
    // Frees the room reserved ahead beyond the triangles added.
    void ReleaseUnusedRoom();
    // The face set with its index lists, now owned by the caller.
    TIndexedFaceSetNode* TakeFaceSet();

    const bool HasTexCoords;
    const bool HasNormals;
    const TWavefrontMaterial* const Material;

private:
    TIndexedFaceSetNode* m_faceSet;
    bool m_reservedAhead = false;
};

// The triangles of the file in their order, as the runs they form.
class TWavefrontFaceList {
public:
    // What the list held at some moment, to go back to.
    struct TMark {
        std::size_t Runs = 0;
        std::int32_t LastRunIndexes = 0;
    };

    explicit TWavefrontFaceList(std::string baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    // The count of triangles that may follow, to size the room reserved ahead.
    void ExpectTriangles(std::int64_t count) { m_expectedTriangles = count; }
    void Add(const TWavefrontFace& face);
    TMark Mark() const;
    // Drops the triangles added since the mark.
    void TruncateTo(const TMark& mark);

    // In the order of the file; a run never takes the same face kinds as its
    // neighbours.
    std::deque<TWavefrontFaceRun>& Runs() { return m_runs; }
    const std::deque<TWavefrontFaceRun>& Runs() const { return m_runs; }

private:
    std::string m_baseUrl;
    std::int64_t m_expectedTriangles = 0;
    std::deque<TWavefrontFaceRun> m_runs;
};

// An OBJ file read into plain lists, its faces already in the index lists
// of their face sets.
class TObject3DOBJ {
public:
    // Reads the file and the material libraries it names.
    explicit TObject3DOBJ(const std::string& url);

    TVector3SingleList Verts;
    TVector2SingleList TexCoords;
    TVector3SingleList Normals;
    TWavefrontFaceList Faces;
    TWavefrontMaterialList Materials;

private:
    void ReadFace(const std::string& argument, const TWavefrontMaterial* material);
    // The face read from its numbers where they lie in the file's text
    // (which ends at textEnd); false, with nothing added, when the statement
    // is not of the plain forms, for ReadFace to read it.
    bool ReadFaceInPlace(std::string_view argument, const char* textEnd, const TWavefrontMaterial* material);
    void ReadMaterialLibrary(const std::string& url);

    std::string m_baseUrl;
};

// A new root (the caller owns it) of the OBJ file at the URL.
TX3DRootNode* LoadWavefrontOBJ(const std::string& url);
