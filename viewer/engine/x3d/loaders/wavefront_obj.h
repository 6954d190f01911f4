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

class TStream;

class TWavefrontMaterial {
public:
    explicit TWavefrontMaterial(std::string name) : Name(std::move(name)) { }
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
    // The place of the first material of exactly that name; -1 when none.
    std::int32_t IndexOfName(const std::string& name) const;
    std::vector<std::unique_ptr<TWavefrontMaterial>> Items;
};

// What decides the run a triangle joins: its index kinds and its material,
// the material's place in the file's material list (-1 for none). While
// the file is read in parts, the material is the count of material
// statements before the triangle (the part's, then the file's), placed
// once the material statements are read.
struct TWavefrontFaceKind {
    bool HasTexCoords = true;
    bool HasNormals = true;
    std::int32_t Material = -1;
    bool operator==(const TWavefrontFaceKind&) const = default;
};

// One triangle; indices are 0-based.
struct TWavefrontFace {
    std::array<std::int32_t, 3> VertIndices{};
    std::array<std::int32_t, 3> TexCoordIndices{};
    std::array<std::int32_t, 3> NormalIndices{};
    TWavefrontFaceKind Kind;
};

// Triangles of one kind, as the index lists of the face set they become
// (each triangle's three indices and a -1), so that no list of face records
// is built and copied. Texture and normal indices are kept only when the
// run has them.
class TWavefrontFaceRun {
public:
    explicit TWavefrontFaceRun(const TWavefrontFaceKind& kind) : Kind(kind) { }
    TWavefrontFaceRun(const TWavefrontFaceRun&) = delete;
    TWavefrontFaceRun& operator=(const TWavefrontFaceRun&) = delete;

    // Adds the triangle; the count of triangles that may follow it sizes the
    // room reserved ahead.
    void Add(const TWavefrontFace& face, std::int64_t expectedTriangles);
    // The count of coordIndex items.
    std::int32_t IndexCount() const { return CoordIndex.Count(); }
    // Forgets the triangles from that count of coordIndex items on.
    void Truncate(std::int32_t indexCount);
    // Frees the room reserved ahead beyond the triangles added.
    void ReleaseUnusedRoom();

    const TWavefrontFaceKind Kind;
    TLongIntList CoordIndex;
    TLongIntList TexCoordIndex;
    TLongIntList NormalIndex;

private:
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

    // The count of triangles that may follow, to size the room reserved ahead.
    void ExpectTriangles(std::int64_t count) { m_expectedTriangles = count; }
    void Add(const TWavefrontFace& face);
    TMark Mark() const;
    // Drops the triangles added since the mark.
    void TruncateTo(const TMark& mark);

    // In the order of the file; a run never takes the same face kind as its
    // neighbours.
    std::deque<TWavefrontFaceRun>& Runs() { return m_runs; }
    const std::deque<TWavefrontFaceRun>& Runs() const { return m_runs; }

private:
    std::int64_t m_expectedTriangles = 0;
    std::deque<TWavefrontFaceRun> m_runs;
};

// The positions, texture coordinates, normals and triangles of a file.
struct TWavefrontGeometry {
    TVector3SingleList Verts;
    TVector2SingleList TexCoords;
    TVector3SingleList Normals;
    TWavefrontFaceList Faces;
};

// An OBJ file read into plain lists, its faces already as the index lists
// of their face sets.
class TObject3DOBJ : public TWavefrontGeometry {
public:
    // Reads the file and the material libraries it names. A large file on a
    // machine of several cores is cut at line ends into parts, counted and
    // then read on their own threads, each straight into its room in the
    // file's lists, with the same result as reading it a block at a time
    // on one thread; parts asks for that count of parts
    // (1: the one-thread reading), 0 leaves it to the file's size and the
    // cores.
    explicit TObject3DOBJ(const std::string& url, std::int32_t parts = 0);

    TWavefrontMaterialList Materials;

private:
    void ReadBlocks(TStream& stream);
    void ReadParts(TStream& stream, std::int64_t size, std::int32_t parts);
    // The text read a block at a time, what the parts read dropped: for the
    // rare statement their counting and reading see differently.
    void ReadTextAgain(std::string_view text);
    // A mtllib or usemtl statement, which changes the material in use.
    void ReadMaterialStatement(bool library, const std::string& argument, std::int32_t& material);
    void ReadMaterialLibrary(const std::string& url);

    std::string m_baseUrl;
};

// A new root (the caller owns it) of the OBJ file at the URL.
TX3DRootNode* LoadWavefrontOBJ(const std::string& url);
// The root of the file read: its lists go to the nodes, the object keeps
// what is left of them.
TX3DRootNode* WavefrontOBJNodes(TObject3DOBJ& obj, const std::string& url);
