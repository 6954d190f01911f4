// One light of a shape drawn with a generated program: the defines chosen
// from the light's kind and parameters (each adding a prime to the code
// hash), the light's GLSL function made from the light template, and the
// two uniforms (beam width, radius) that function may read.
#pragma once

#include "viewer/engine/render/shader_source.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TShader;

struct TLightDefine {
    const char* Name;
    std::uint32_t Prime;
};
inline constexpr int LightDefineCount = 8;
extern const TLightDefine LightDefineTable[LightDefineCount];

class TLightShader {
public:
    TLightShader(std::int32_t number, const TLightInstance& light, TShader& shader);
    ~TLightShader();

    std::int32_t Number;
    TX3DNode* Node;
    TLightInstance Light;
    TShader& Shader;
    // Formats with one "%d" for the light number; empty when not used.
    std::string BeamWidthUniform;
    float BeamWidth = 0;
    std::string RadiusUniform;
    float Radius = 0;
    std::array<std::int32_t, LightDefineCount> ChosenDefines{};
    std::int32_t ChosenDefineCount = 0;

    // Chooses the defines; lightIndex is the position among the shape's lights.
    void Prepare(TShaderHash& hash, std::int32_t lightIndex);
    // Built on the first call: the defines and the light's function as
    // fragment item 0, the light's Effect functions after it.
    TShaderSource& Code();
    // Missing uniforms follow the program's action.
    void SetLightUniforms(TGLSLProgram& program);
    // Per-draw hook; nothing changes per draw for a light.
    void UpdateDrawUniforms(TGLSLProgram& /*program*/) { }

private:
    void ChooseDefine(TShaderHash& hash, std::int32_t lightIndex, std::int32_t define);
    std::unique_ptr<TShaderSource> m_builtSource;
};

class TLightShaders {
public:
    std::vector<std::unique_ptr<TLightShader>>& Items() { return m_items; }
    const std::vector<std::unique_ptr<TLightShader>>& Items() const { return m_items; }
    // The first light shader of the node; null when none.
    TLightShader* Find(const TX3DNode* node) const;
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TLightShader>> m_items;
};
