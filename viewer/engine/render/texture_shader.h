// One texture unit of a shape drawn with a generated program. Its GLSL is
// made only at link time, into text accumulators that the generator
// inserts into the templates: coordinate set-up, texture matrix,
// sampling and mixing, sampler uniforms and the geometry pass-through.
#pragma once

#include "viewer/engine/render/texture_combine_setup.h"

#include <cstdint>
#include <string>

class TShader;
class TX3DNode;

enum TUnitTextureKind : std::uint8_t { utk2D, utkShadowMap, utkCubeMap, utk3D, utkShader };

// What all texture units of a shape contribute, collected unit by unit.
struct TTextureShaderCode {
    std::string VertexCoordinates;
    std::string TextureMatrix;
    std::string FragmentTextureApply;
    std::string TextureColorDeclaration;
    std::string UniformDeclarations;
    std::string GeometryVertexSet;
    std::string GeometryVertexZero;
    std::string GeometryVertexAdd;
};

class TTextureShader {
public:
    std::int32_t UnitIndex = 0;
    TUnitTextureKind UnitKind = utk2D;
    TX3DNode* Node = nullptr;
    TTextureCombineSetup Combining;
    std::int32_t ShadowSize = 0;
    TX3DNode* ShadowOfLight = nullptr;
    bool ShowShadowDepth = false;
    TShader* Shader = nullptr;
    std::string SamplerName;
    std::int32_t SamplerUnit = 0;

    void Prepare(TTextureShaderCode& code);

private:
    std::string SamplerType() const;
    std::string MixingCode() const;
};
