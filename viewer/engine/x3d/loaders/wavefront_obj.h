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
#include <vector>

ZIDARI_EXCEPTION_CLASS(EInvalidOBJFile, Exception);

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

// An OBJ file read into plain lists.
class TObject3DOBJ {
public:
    // Reads the file and the material libraries it names.
    explicit TObject3DOBJ(const std::string& url);

    TVector3SingleList Verts;
    TVector2SingleList TexCoords;
    TVector3SingleList Normals;
    // Grows without moving or copying the triangles read so far.
    std::deque<TWavefrontFace> Faces;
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
