#include "viewer/engine/render/light_shader.h"

#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/render/shader_templates.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

namespace {

enum : std::int32_t {
    ldPositional,
    ldSpot,
    ldAttenuation,
    ldRadius,
    ldAmbient,
    ldSpecular,
    ldBeamWidth,
    ldSpotExponent
};

std::string WithNumber(const std::string& format, std::int32_t number)
{
    std::string text = format;
    const std::size_t p = text.find("%d");
    if (p != std::string::npos)
        text.replace(p, 2, std::to_string(number));
    return text;
}

}  // namespace

const TLightDefine LightDefineTable[LightDefineCount] = {
    {"LIGHT_TYPE_POSITIONAL", 107}, {"LIGHT_TYPE_SPOT", 109},         {"LIGHT_HAS_ATTENUATION", 113},
    {"LIGHT_HAS_RADIUS", 127},      {"LIGHT_HAS_AMBIENT", 131},       {"LIGHT_HAS_SPECULAR", 137},
    {"LIGHT_HAS_BEAM_WIDTH", 139},  {"LIGHT_HAS_SPOT_EXPONENT", 149},
};

TLightShader::TLightShader(std::int32_t number, const TLightInstance& light, TShader& shader)
    : Number(number), Node(light.Node), Light(light), Shader(shader)
{
}

TLightShader::~TLightShader() = default;

void TLightShader::ChooseDefine(TShaderHash& hash, std::int32_t lightIndex, std::int32_t define)
{
    ChosenDefines[static_cast<std::size_t>(ChosenDefineCount++)] = define;
    hash.MixInteger(static_cast<std::uint32_t>(lightIndex + 1) * LightDefineTable[define].Prime);
}

void TLightShader::Prepare(TShaderHash& hash, std::int32_t lightIndex)
{
    ChosenDefineCount = 0;
    hash.MixInteger(101);
    if (auto* positional = X3DNodeAs<TAbstractPositionalLightNode>(Node)) {
        ChooseDefine(hash, lightIndex, ldPositional);
        if (auto* spot1 = X3DNodeAs<TSpotLightNode_1>(Node)) {
            ChooseDefine(hash, lightIndex, ldSpot);
            if (spot1->SpotExponent() != 0)
                ChooseDefine(hash, lightIndex, ldSpotExponent);
        } else if (auto* spot = X3DNodeAs<TSpotLightNode>(Node)) {
            ChooseDefine(hash, lightIndex, ldSpot);
            if (!(spot->FdBeamWidth->Value() >= spot->FdCutOffAngle->Value())) {
                ChooseDefine(hash, lightIndex, ldBeamWidth);
                BeamWidthUniform = "zidari_LightSource%dBeamWidth";
                BeamWidth = spot->FdBeamWidth->Value();
                hash.MixFloat(BeamWidth);
            }
        }
        if (positional->HasAttenuation())
            ChooseDefine(hash, lightIndex, ldAttenuation);
        if (positional->HasRadius()) {
            // A shape entirely inside the radius needs no radius test.
            const float farthest = Shader.ShapeBox.PointMaxDistance(Light.Location, -1);
            if (farthest > Light.Radius) {
                ChooseDefine(hash, lightIndex, ldRadius);
                RadiusUniform = "zidari_LightSource%dRadius";
                Radius = Light.Radius;
                hash.MixIdentity(Node);
            }
        }
    }
    if (auto* light = X3DNodeAs<TAbstractLightNode>(Node); light && light->FdAmbientIntensity->Value() != 0)
        ChooseDefine(hash, lightIndex, ldAmbient);
    const TVector4Single& specular = Shader.MaterialSpecular;
    if (specular[0] != 0 || specular[1] != 0 || specular[2] != 0)
        ChooseDefine(hash, lightIndex, ldSpecular);
}

TShaderSource& TLightShader::Code()
{
    if (m_builtSource)
        return *m_builtSource;
    m_builtSource = std::make_unique<TShaderSource>();
    std::string text = LightShaderTemplate;
    if (GLVersion && GLVersion->NoConstParameters)
        StringReplaceAllVar(text, "const in gl_MaterialParameters", "in gl_MaterialParameters", false);
    StringReplaceAllVar(text, "<Light>", std::to_string(Number), false);
    std::string defines;
    for (std::int32_t i = 0; i < ChosenDefineCount; ++i)
        defines += std::string("#define ") + LightDefineTable[ChosenDefines[static_cast<std::size_t>(i)]].Name + "\r\n";
    (*m_builtSource)[TShaderStage::Fragment].push_back(defines + text);
    if (auto* light = X3DNodeAs<TAbstractLightNode>(Node))
        Shader.PlugEffectNodes(*light->FdEffects, m_builtSource.get(), false);
    return *m_builtSource;
}

void TLightShader::SetLightUniforms(TGLSLProgram& program)
{
    if (!BeamWidthUniform.empty())
        program.SetUniform(WithNumber(BeamWidthUniform, Number), BeamWidth);
    if (!RadiusUniform.empty())
        program.SetUniform(WithNumber(RadiusUniform, Number), Radius);
}

TLightShader* TLightShaders::Find(const TX3DNode* node) const
{
    for (const auto& item : m_items)
        if (item->Node == node)
            return item.get();
    return nullptr;
}
