// Builds the GLSL program of one shape from the built-in templates. While
// the renderer walks the shape's state it switches features on (lights,
// textures, coordinate generation, clip planes, alpha test, bump mapping,
// fog, Effect nodes, a user ComposedShader); each adds GLSL either as
// functions named "PLUG_" + a plug name, renamed and called from every plug
// point of that name, or as text inserted before a literal marker, and
// adds numbers to a code hash under which linked programs are shared.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/render/light_shader.h"
#include "viewer/engine/render/shader_source.h"
#include "viewer/engine/render/texture_shader.h"
#include "viewer/engine/render/x3d_shader_program.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMFNode;
class TMFNodeShaders;
class TComposedShaderNode;

enum TBumpMethod : std::uint8_t { bmNone, bmBasic, bmParallax, bmSteepParallax, bmSteepParallaxShadowing };
enum TShaderFogType : std::uint8_t { sftLinear, sftExponential };
enum TShaderFogSource : std::uint8_t { sfsDepth, sfsFogCoordinate };

// The ComposedShader of a shaders field item when its language is GLSL or empty, else null.
TComposedShaderNode* GlslShaderOf(TX3DNode* item);

class TShader {
public:
    TShader();
    ~TShader();
    TShader(const TShader&) = delete;
    TShader& operator=(const TShader&) = delete;

    // The templates alone again, every feature off.
    void Clear();

    // The PLUG mechanism: renames the plug functions of plugValue, calls them
    // from the plug points of the complete code (or of the final shader when
    // none is given or it lacks the point) and adds the value as a new item.
    void PlugFunctions(TShaderStage stage, std::string plugValue, TShaderSource* completeCode,
                       bool forwardDeclareInFinalShader);
    // Inserts contents + CR LF before the literal plug point of item index.
    bool InsertAtMarker(std::vector<std::string>& code, std::size_t index, bool insertAtBeginningIfNotFound,
                        const std::string& contents, const std::string& plugPoint);
    void PlugEffectNodes(const TMFNode& effects, TShaderSource* code, bool forwardDeclareInFinalShader);
    void PlugEffectNodeList(const TX3DNodeList& nodes, TShaderSource* code, bool forwardDeclareInFinalShader);
    // The first GLSL ComposedShader of the field replaces the templates.
    bool UseShaderNodeCode(TMFNodeShaders& shaders, TComposedShaderNode*& shaderNode);
    void SetAppearanceEffects(TMFNode* effects);
    void SetGroupEffects(const TX3DNodeList* effects);
    void RequestLighting();
    void RequestColorMaterial();

    // Lights.
    void EnableLight(std::int32_t number, const TLightInstance& light);
    // Textures, coordinate generation, clipping, alpha test.
    void EnableTexture(std::int32_t unit, TUnitTextureKind kind, TX3DNode* node, const TTextureCombineSetup& env,
                       std::int32_t shadowMapSize = 0, TX3DNode* shadowLight = nullptr, bool visualizeDepth = false);
    // generation: 0 sphere map, 1 normal map, 2 reflection map.
    void EnableTexGen(std::int32_t unit, std::int32_t generation, bool worldSpace);
    // generation: 0 eye-linear, 1 object-linear; component 0..3 for S, T, R, Q.
    void EnableTexGen(std::int32_t unit, std::int32_t generation, std::int32_t component);
    void StopTexGen(std::int32_t unit);
    void AddClipPlane(std::int32_t index);
    void RemoveClipPlane(std::int32_t index);
    void RequestAlphaTest();
    std::string ShadowFunctionDeclarations() const;
    // Bump mapping and fog.
    void SetupBumpMapping(TBumpMethod method, std::int32_t normalMapUnit, bool heightMapInAlpha, float heightMapScale);
    void SetupFog(TShaderFogType type, TShaderFogSource source, const TVector3Single& color, float linearEnd,
                  float density);
    void ReplaceFogParameters(TShaderFogType type, TShaderFogSource source, float linearEnd, float density);
    // Screen effects: the quad's vertex shader and the helper library around the user's code.
    void SetupScreenEffect(bool needsDepth);

    // The hash with the shadow sampling mixed in (once per Clear).
    TShaderHash FinalHash();
    // Steps of GenerateAndLink split so that a program cache can compare the
    // finished sources before linking: GenerateCode finishes Source,
    // LinkGeneratedCode links it into the program and sets the uniforms.
    void GenerateCode();
    void LinkGeneratedCode(TX3DShaderProgram& program);
    void GenerateAndLink(TX3DShaderProgram& program);
    // At every draw with the program: the per-draw uniforms (fog).
    void UpdateDrawUniforms(TGLSLProgram& program);

    TShaderSource& Source() { return *m_source; }
    const TShaderSource& Source() const { return *m_source; }
    TLightShaders& LightSourceShaders() { return m_lightShaders; }
    const std::vector<std::unique_ptr<TTextureShader>>& TextureUnitShaders() const { return m_textureShaders; }
    const std::vector<std::unique_ptr<TDynamicUniform>>& PerDrawUniforms() const { return m_perDrawUniforms; }

    std::vector<TX3DNode*> UniformSourceNodes;
    std::string TexGenCode;
    std::string ClipVertexCode;
    std::string FragmentFinalCode;
    // 0 simple, 1 PCF4, 2 PCF4 bilinear, 3 PCF16, 4 variance.
    std::int32_t ShadowFilterKind = 0;
    std::int32_t PlugCounter = 0;
    TShaderHash AccumulatedHash;
    bool HashFinished = false;
    TComposedShaderNode* ChosenShaderNode = nullptr;
    bool ReportMissingPlugs = true;
    bool NeedsShaderPipeline = false;
    TBumpMethod BumpMethod = bmNone;
    std::int32_t NormalMapUnit = 0;
    bool HeightsInAlpha = false;
    float HeightMapScale = 0;
    bool FogEnabled = false;
    TShaderFogType FogType = sftLinear;
    TShaderFogSource FogCoordinateSource = sfsDepth;
    TVector3Single FogColor{0, 0, 0};
    float FogLinearEnd = 0;
    float FogExpDensity = 0;
    bool GeometryMainPresent = false;
    TMFNode* AppearanceEffectList = nullptr;
    const TX3DNodeList* GroupEffectList = nullptr;
    bool Lighting = false;
    bool ColorPerVertex = false;
    TBox3D ShapeBox = EmptyBox3D;
    TVector4Single MaterialAmbient{0, 0, 0, 0};
    TVector4Single MaterialDiffuse{0, 0, 0, 0};
    TVector4Single MaterialSpecular{0, 0, 0, 0};
    TVector4Single MaterialEmission{0, 0, 0, 0};
    float MaterialShininessExp = 0;
    TVector4Single MaterialUnlit{0, 0, 0, 0};

private:
    // Inserts the calls into every item of the list; false when no item has the plug point.
    bool InsertCalls(std::vector<std::string>& list, TShaderStage stage, const std::string& plugName,
                     const std::string& procedureName, const std::string& forwardDeclaration, bool forward);
    void PlugLights();
    void PlugGeometryColorPassThrough();
    void PlugBumpMapping();
    void PlugFog();
    void AddFogUniforms();
    std::string ConstKeyword() const;

    std::unique_ptr<TShaderSource> m_source;
    TLightShaders m_lightShaders;
    std::vector<std::unique_ptr<TTextureShader>> m_textureShaders;
    std::vector<std::unique_ptr<TDynamicUniform>> m_perDrawUniforms;
    bool m_fogUniformsAdded = false;
    bool m_lightsPlugged = false;
    bool m_setSamplerUniforms = false;
};
