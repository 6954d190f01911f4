#include "viewer/engine/render/texture_shader.h"

#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

namespace {

// The texture node's effects field, when it is a texture node with one.
TMFNode* TextureEffects(TX3DNode* node)
{
    auto* texture = dynamic_cast<TAbstractTextureNode*>(node);
    return texture ? texture->FdEffects : nullptr;
}

void ActiveTexture(std::int32_t unit)
{
    if (GLFeatures && GLFeatures->MultiTextureEnabled && GLExt.glActiveTexture)
        GLExt.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

}  // namespace

std::string TTextureShader::SamplerType() const
{
    switch (UnitKind) {
    case utk2D: return "sampler2D";
    case utkShadowMap: return Shader->ShadowFilterKind == 4 ? "sampler2D" : "sampler2DShadow";
    case utkCubeMap: return "samplerCube";
    case utk3D: return "sampler3D";
    default: return std::string();
    }
}

std::string TTextureShader::MixingCode() const
{
    const TTextureCombineSetup& env = Combining;
    if (env.Disabled)
        return std::string();
    const std::string other =
        env.Source.Rgb == csConstant ? "gl_TextureEnvColor[" + std::to_string(UnitIndex) + "]" : "fragment_color";
    const bool previous = other == "fragment_color";
    std::string code;
    switch (env.Combine.Rgb) {
    case coReplace:
        code = env.OtherArgument.Rgb == 1 ? "fragment_color = " + other + ";" : "fragment_color = texture_color;";
        break;
    case coAdd:
        code = previous ? "fragment_color += texture_color;" : "fragment_color = texture_color + " + other + ";";
        break;
    case coSubtract: code = "fragment_color = texture_color - " + other + ";"; break;
    default:
        code = previous ? "fragment_color *= texture_color;" : "fragment_color = texture_color * " + other + ";";
        break;
    }
    if (env.ResultFunction == rfComplement)
        code += "\r\nfragment_color.rgb = vec3(1.0) - fragment_color.rgb;";
    else if (env.ResultFunction == rfAlphaReplicate)
        code += "\r\nfragment_color.rgb = vec3(fragment_color.a);";
    return code;
}

void TTextureShader::Prepare(TTextureShaderCode& code)
{
    const std::string unit = std::to_string(UnitIndex);
    const std::string c = "gl_TexCoord[" + unit + "]";
    SamplerName = UnitKind == utkShader ? std::string() : "zidari_texture_" + unit;
    SamplerUnit = UnitIndex;
    const std::string& u = SamplerName;

    code.VertexCoordinates += c + " = gl_MultiTexCoord" + unit + ";\r\n";
    if (!(UnitKind == utkShadowMap && GLVersion && GLVersion->UnreliableShadowMapMatrix))
        code.TextureMatrix += c + " = gl_TextureMatrix[" + unit + "] * " + c + ";\r\n";
    code.GeometryVertexSet += c + "  = gl_in[index]." + c + ";\r\n";
    code.GeometryVertexZero += c + "  = vec4(0.0);\r\n";
    code.GeometryVertexAdd += c + " += gl_in[index]." + c + " * scale;\r\n";

    if (UnitKind == utkShadowMap && ShowShadowDepth) {
        code.FragmentTextureApply +=
            "gl_FragColor = vec4(vec3(shadow_depth(" + u + ", " + c + ")), gl_FragColor.a);\r\nreturn;\r\n";
        code.UniformDeclarations += "uniform sampler2D " + u + ";\r\n";
        return;
    }
    if (UnitKind == utkShadowMap && ShadowOfLight) {
        if (TLightShader* light = Shader->LightSourceShaders().Find(ShadowOfLight)) {
            const std::string k = GLVersion && GLVersion->NoConstParameters ? "" : "const ";
            Shader->PlugFunctions(TShaderStage::Fragment,
                                  "uniform " + SamplerType() + " " + u + ";\r\n" + Shader->ShadowFunctionDeclarations()
                                      + "\r\n"
                                      + "void PLUG_light_scale(inout float scale,\r\n"
                                        "  const in vec3 normal_eye, const in vec3 light_dir,\r\n"
                                        "  "
                                      + k
                                      + "in gl_LightSourceParameters light_source,\r\n"
                                        "  "
                                      + k
                                      + "in gl_LightProducts light_products,\r\n"
                                        "  "
                                      + k
                                      + "in gl_MaterialParameters material)\r\n{\r\n"
                                        "  scale *= shadow("
                                      + u + ", " + c + ", " + std::to_string(ShadowSize) + ".0);\r\n}\r\n",
                                  &light->Code(), false);
            return;
        }
    }

    if (code.TextureColorDeclaration.empty())
        code.TextureColorDeclaration = "vec4 texture_color;\r\n";
    std::string sampling;
    switch (UnitKind) {
    case utk2D:
        if (UnitIndex == 0)
            sampling = "\r\n#ifdef HAS_TEXTURE_COORD_SHIFT\r\n  texture2D(" + u + ", texture_coord_shifted(" + c
                + ".st))\r\n#else\r\n  texture2DProj(" + u + ", " + c + ")\r\n#endif\r\n";
        else
            sampling = "texture2DProj(" + u + ", " + c + ")";
        break;
    case utkShadowMap:
        sampling = "vec4(vec3(shadow(" + u + ", " + c + ", " + std::to_string(ShadowSize) + ".0)), fragment_color.a)";
        break;
    case utkCubeMap: sampling = "textureCube(" + u + ", " + c + ".xyz)"; break;
    case utk3D: sampling = "texture3DProj(" + u + ", " + c + ")"; break;
    case utkShader: sampling = "vec4(1.0, 0.0, 1.0, 1.0)"; break;
    default: throw EInternalError("TShader.EnableTexture:TextureType?");
    }

    TShaderSource effects;
    const std::string arguments =
        UnitKind == utkShader ? "(texture_color, " + c + ")" : "(texture_color, " + u + ", " + c + ")";
    effects[TShaderStage::Fragment].push_back("texture_color = " + sampling + ";\r\n/* PLUG: texture_color " + arguments
                                              + " */\r\n");
    if (TMFNode* nodeEffects = TextureEffects(Node))
        Shader->PlugEffectNodes(*nodeEffects, &effects, true);
    code.FragmentTextureApply += effects[TShaderStage::Fragment][0];
    Shader->Source().Append(effects);
    code.FragmentTextureApply += MixingCode() + "\r\n";
    if (UnitKind != utkShader)
        code.UniformDeclarations += "uniform " + SamplerType() + " " + u + ";\r\n";
}

// ---------------------------------------------------------------------------
// The texture operations of TShader.

void TShader::EnableTexture(std::int32_t unit, TUnitTextureKind kind, TX3DNode* node, const TTextureCombineSetup& env,
                            std::int32_t shadowMapSize, TX3DNode* shadowLight, bool visualizeDepth)
{
    ActiveTexture(unit);
    switch (kind) {
    case utk2D:
    case utkShadowMap: GLEnableTexture(tt2D); break;
    case utkCubeMap: GLEnableTexture(ttCubeMap); break;
    case utk3D: GLEnableTexture(tt3D); break;
    case utkShader: GLEnableTexture(ttNone); break;
    default: throw EInternalError("TextureEnableDisable?");
    }
    auto shader = std::make_unique<TTextureShader>();
    shader->UnitIndex = unit;
    shader->UnitKind = kind;
    shader->Node = node;
    shader->Combining = env;
    shader->ShadowSize = shadowMapSize;
    shader->ShadowOfLight = shadowLight;
    shader->ShowShadowDepth = visualizeDepth;
    shader->Shader = this;
    m_textureShaders.push_back(std::move(shader));

    TMFNode* effects = TextureEffects(node);
    if (kind == utkShadowMap || kind == utkShader || (effects && effects->Count() > 0) || env.ResultFunction != rfNone)
        NeedsShaderPipeline = true;
    std::uint32_t v = static_cast<std::uint32_t>(kind) * 181u + static_cast<std::uint32_t>(shadowMapSize) * 191u
        + (visualizeDepth ? 193u : 0u) + env.Hash() + 1u;
    if (shadowLight)
        v += static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(shadowLight));
    AccumulatedHash.MixInteger(v * static_cast<std::uint32_t>(unit + 1) * 179u);
    if (effects)
        AccumulatedHash.MixEffects(effects->Items());
}

void TShader::EnableTexGen(std::int32_t unit, std::int32_t generation, bool /*worldSpace*/)
{
    ActiveTexture(unit);
    const std::string u = std::to_string(unit);
    const std::string c = "gl_TexCoord[" + u + "]";
    const auto hashUnit = static_cast<std::uint32_t>(unit + 1);
    switch (generation) {
    case 0:
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        TexGenCode += "vec3 r = reflect(normalize(zidari_vertex_eye.xyz), zidari_normal_eye);\r\n"
                      "float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));\r\n"
            + c + ".st = r.xy / m + vec2(1.0, 1.0) / 2.0;\r\n";
        AccumulatedHash.MixInteger(hashUnit * 1301u);
        break;
    case 1:
    case 2: {
        const GLint mode = generation == 1 ? GL_NORMAL_MAP : GL_REFLECTION_MAP;
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
        glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, mode);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glEnable(GL_TEXTURE_GEN_R);
        if (generation == 1) {
            TexGenCode += c + ".xyz = zidari_normal_eye;\r\n";
            AccumulatedHash.MixInteger(hashUnit * 1303u);
        } else {
            TexGenCode += c + ".xyz = -reflect(-zidari_vertex_eye.xyz, zidari_normal_eye);\r\n";
            AccumulatedHash.MixInteger(hashUnit * 1307u);
        }
        break;
    }
    default: throw EInternalError("TShader.EnableTexGen:Generation?");
    }
}

void TShader::EnableTexGen(std::int32_t unit, std::int32_t generation, std::int32_t component)
{
    static const char* const planeNames[2] = {"EyePlane", "ObjectPlane"};
    static const char* const points[2] = {"zidari_vertex_eye", "vertex_object"};
    if (generation < 0 || generation > 1)
        throw EInternalError("TShader.EnableTexGen:Generation?");
    if (component < 0 || component > 3)
        throw EInternalError("TShader.EnableTexGen:Component?");
    ActiveTexture(unit);
    glEnable(GL_TEXTURE_GEN_S + static_cast<GLenum>(component));
    const std::string u = std::to_string(unit);
    const std::string plane = std::string("gl_") + planeNames[generation] + "STRQ"[component] + "[" + u + "]";
    TexGenCode +=
        "gl_TexCoord[" + u + "]." + "stpq"[component] + " = dot(" + points[generation] + ", " + plane + ");\r\n";
    AccumulatedHash.MixInteger(static_cast<std::uint32_t>(generation + 1) * static_cast<std::uint32_t>(unit + 1) * 1319u
                               * static_cast<std::uint32_t>(component + 1));
}

void TShader::StopTexGen(std::int32_t unit)
{
    ActiveTexture(unit);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
}

void TShader::AddClipPlane(std::int32_t index)
{
    glEnable(GL_CLIP_PLANE0 + static_cast<GLenum>(index));
    if (ClipVertexCode.empty()) {
        ClipVertexCode = "gl_ClipVertex = zidari_vertex_eye;";
        AccumulatedHash.MixInteger(2003);
    }
}

void TShader::RemoveClipPlane(std::int32_t index)
{
    glDisable(GL_CLIP_PLANE0 + static_cast<GLenum>(index));
}

void TShader::RequestAlphaTest()
{
    FragmentFinalCode = "if (2.0 * gl_FragColor.a < 1.0)\r\n  discard;";
    AccumulatedHash.MixInteger(2011);
}

std::string TShader::ShadowFunctionDeclarations() const
{
    return std::string(ShadowFilterKind == 4
                           ? "float shadow(sampler2D       shadowMap, const vec4 shadowMapCoord, const in float size);"
                           : "float shadow(sampler2DShadow shadowMap, const vec4 shadowMapCoord, const in float size);")
        + "\r\nfloat shadow_depth(sampler2D shadowMap, const vec4 shadowMapCoord);";
}
