#include "viewer/engine/render/shader_generation.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/render/shader_templates.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

#include <cmath>
#include <regex>

namespace {

const char* const PlugDeclarations = "/* PLUG-DECLARATIONS */";

bool IsPlugNameChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

// The next plug function of the text: its name and declared parameter
// list, searching from the start and skipping candidates that fail a test.
bool FindPlugFunction(const std::string& text, std::string& name, std::string& parameters)
{
    for (std::size_t p = text.find("PLUG_"); p != std::string::npos; p = text.find("PLUG_", p + 5)) {
        if (p > 0 && !IsWhite(text[p - 1]))
            continue;
        std::size_t e = p + 5;
        while (e < text.size() && IsPlugNameChar(text[e]))
            ++e;
        if (e == p + 5 || e >= text.size() || !(IsWhite(text[e]) || text[e] == '('))
            continue;
        std::size_t open = e;
        while (open < text.size() && IsWhite(text[open]))
            ++open;
        if (open >= text.size() || text[open] != '(')
            continue;
        int depth = 0;
        std::size_t close = open;
        for (; close < text.size(); ++close) {
            if (text[close] == '(')
                ++depth;
            if (text[close] == ')' && --depth == 0)
                break;
        }
        if (close >= text.size())
            continue;
        name = text.substr(p + 5, e - p - 5);
        parameters = text.substr(open, close - open + 1);
        return true;
    }
    return false;
}

void InsertDeclaration(std::string& item, const std::string& declaration)
{
    const std::size_t marker = item.find(PlugDeclarations);
    item.insert(marker == std::string::npos ? 0 : marker, declaration);
}

// The input primitive that user geometry code declares ("layout(triangles)
// in;") and its vertex count; no vertices when the item declares none.
struct TGeometryInput {
    std::string Primitive;
    int Vertices = 0;
};

TGeometryInput DeclaredGeometryInput(const std::string& item)
{
    static const std::regex declaration(
        R"(layout\s*\(\s*(points|lines_adjacency|lines|triangles_adjacency|triangles)\s*\)\s*in\s*;)");
    static const std::pair<const char*, int> vertexCounts[] = {
        {"points", 1}, {"lines", 2}, {"lines_adjacency", 4}, {"triangles", 3}, {"triangles_adjacency", 6}};
    std::smatch found;
    if (std::regex_search(item, found, declaration))
        for (const auto& [primitive, vertices] : vertexCounts)
            if (found[1] == primitive)
                return {primitive, vertices};
    return {};
}

// Every geometry item learns the input primitive that the user's code
// declares: the arrays of the generated functions need their size, and
// gl_in takes it from the layout of its own compilation unit.
void SizeGeometryInputs(std::vector<std::string>& items, bool vendorATI)
{
    TGeometryInput input;
    for (const std::string& item : items)
        if (input.Vertices == 0)
            input = DeclaredGeometryInput(item);
    const std::string size = input.Vertices > 0 ? std::to_string(input.Vertices) : (vendorATI ? "gl_in.length()" : "");
    for (std::string& item : items) {
        StringReplaceAllVar(item, "ZIDARI_GEOMETRY_INPUT_SIZE", size, false);
        if (input.Vertices == 0 || DeclaredGeometryInput(item).Vertices > 0)
            continue;
        // After the version line, which must come first.
        std::size_t at = 0;
        if (const std::size_t version = item.find("#version"); version != std::string::npos) {
            const std::size_t lineEnd = item.find('\n', version);
            at = lineEnd == std::string::npos ? item.size() : lineEnd + 1;
        }
        item.insert(at, "\r\nlayout(" + input.Primitive + ") in;\r\n");
    }
}

}  // namespace

TComposedShaderNode* GlslShaderOf(TX3DNode* item)
{
    auto* shader = dynamic_cast<TComposedShaderNode*>(item);
    if (!shader)
        return nullptr;
    const std::string& language = shader->FdLanguage->Value();
    return language.empty() || language == "GLSL" ? shader : nullptr;
}

TShader::TShader() : m_source(std::make_unique<TShaderSource>())
{
    Clear();
}

TShader::~TShader() = default;

void TShader::Clear()
{
    // Cleared for every shape drawn: the texts keep their memory.
    const auto reset = [](std::vector<std::string>& list, const char* code) {
        list.resize(1);
        list[0].assign(code);
    };
    TShaderSource& s = *m_source;
    reset(s[TShaderStage::Vertex], VertexShaderTemplate);
    reset(s[TShaderStage::Geometry], GeometryShaderTemplate);
    reset(s[TShaderStage::Fragment], FragmentShaderTemplate);
    ReportMissingPlugs = true;
    UniformSourceNodes.clear();
    GeometryMainPresent = false;
    TexGenCode.clear();
    ClipVertexCode.clear();
    FragmentFinalCode.clear();
    ShadowFilterKind = 0;
    PlugCounter = 0;
    m_lightShaders.Clear();
    m_textureShaders.clear();
    AccumulatedHash.Clear();
    HashFinished = false;
    ChosenShaderNode = nullptr;
    NeedsShaderPipeline = false;
    BumpMethod = bmNone;
    NormalMapUnit = 0;
    HeightsInAlpha = false;
    HeightMapScale = 0;
    FogEnabled = false;
    AppearanceEffectList = nullptr;
    GroupEffectList = nullptr;
    Lighting = false;
    ColorPerVertex = false;
    m_perDrawUniforms.clear();
    m_fogUniformsAdded = false;
    m_lightsPlugged = false;
    m_setSamplerUniforms = false;
    ShapeBox = EmptyBox3D;
    MaterialAmbient = MaterialDiffuse = MaterialSpecular = MaterialEmission = MaterialUnlit = {0, 0, 0, 0};
    MaterialShininessExp = 0;
}

bool TShader::InsertCalls(std::vector<std::string>& list, TShaderStage stage, const std::string& plugName,
                          const std::string& procedureName, const std::string& forwardDeclaration, bool forward)
{
    const std::string commentStart = "/* PLUG: " + plugName + " ";
    bool any = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string& item = list[i];
        bool called = false;
        for (std::size_t p = item.find(commentStart); p != std::string::npos; p = item.find(commentStart, p)) {
            const std::size_t end = item.find("*/", p + commentStart.size());
            if (end == std::string::npos) {
                OnWarning(0, "VRML/X3D",
                          "Plug comment \"" + commentStart + "\" not properly closed, treating like not declared");
                break;
            }
            const std::string arguments = Trim(item.substr(p + commentStart.size(), end - p - commentStart.size()));
            const std::string call = procedureName + arguments + ";\r\n";
            item.insert(p, call);
            // Past this comment; the comment stays for later plugs of the name.
            p = end + call.size() + 2;
            called = true;
        }
        if (!called)
            continue;
        any = true;
        if (forward && i == 0)
            InsertDeclaration((*m_source)[stage][0], forwardDeclaration);
        else
            InsertDeclaration(item, forwardDeclaration);
    }
    return any;
}

void TShader::PlugFunctions(TShaderStage stage, std::string plugValue, TShaderSource* completeCode,
                            bool forwardDeclareInFinalShader)
{
    std::vector<std::string>& finalList = (*m_source)[stage];
    std::vector<std::string>& target = completeCode ? (*completeCode)[stage] : finalList;
    if (finalList.empty())
        return;
    if (stage == TShaderStage::Geometry && plugValue.find("main()") != std::string::npos)
        GeometryMainPresent = true;

    std::string plugName, parameters;
    while (FindPlugFunction(plugValue, plugName, parameters)) {
        if (plugName == "vertex_object_space_change")
            InsertAtMarker((*m_source)[TShaderStage::Vertex], 0, false, "#define VERTEX_OBJECT_SPACE_CHANGED",
                           PlugDeclarations);
        else if (plugName == "texture_coord_shift")
            InsertAtMarker((*m_source)[TShaderStage::Fragment], 0, false, "#define HAS_TEXTURE_COORD_SHIFT",
                           PlugDeclarations);
        const std::string procedureName = "plugged_" + std::to_string(PlugCounter);
        StringReplaceAllVar(plugValue, "PLUG_" + plugName, procedureName, false);
        ++PlugCounter;
        const std::string forwardDeclaration = "void " + procedureName + parameters + ";\r\n";
        bool found =
            InsertCalls(target, stage, plugName, procedureName, forwardDeclaration, forwardDeclareInFinalShader);
        if (!found && &target != &finalList)
            found =
                InsertCalls(finalList, stage, plugName, procedureName, forwardDeclaration, forwardDeclareInFinalShader);
        if (!found && ReportMissingPlugs)
            OnWarning(0, "VRML/X3D", "Plug name \"" + plugName + "\" not declared");
    }
    target.push_back(plugValue);
}

bool TShader::InsertAtMarker(std::vector<std::string>& code, std::size_t index, bool insertAtBeginningIfNotFound,
                             const std::string& contents, const std::string& plugPoint)
{
    bool inserted = false;
    if (index < code.size()) {
        std::string& item = code[index];
        const std::size_t p = item.find(plugPoint);
        if (p != std::string::npos) {
            item.insert(p, contents + "\r\n");
            inserted = true;
        } else if (insertAtBeginningIfNotFound) {
            item.insert(0, contents + "\r\n");
            inserted = true;
        }
    }
    if (!inserted && ReportMissingPlugs)
        OnWarning(0, "VRML/X3D", "Plug point \"" + plugPoint + "\" not found");
    return inserted;
}

void TShader::PlugEffectNodes(const TMFNode& effects, TShaderSource* code, bool forwardDeclareInFinalShader)
{
    PlugEffectNodeList(effects.Items(), code, forwardDeclareInFinalShader);
}

void TShader::PlugEffectNodeList(const TX3DNodeList& nodes, TShaderSource* code, bool forwardDeclareInFinalShader)
{
    for (std::int32_t i = 0; i < nodes.Count(); ++i) {
        auto* effect = dynamic_cast<TEffectNode*>(nodes.Items(i));
        if (!effect || !effect->FdEnabled->Value())
            continue;
        if (effect->FdLanguage->Value() != "GLSL") {
            OnWarning(0, "VRML/X3D",
                      "Unknown shading language \"" + effect->FdLanguage->Value() + "\" for Effect node");
            continue;
        }
        for (std::int32_t j = 0; j < effect->FdParts->Count(); ++j) {
            auto* part = dynamic_cast<TEffectPartNode*>(effect->FdParts->GetItem(j));
            if (!part)
                continue;
            const std::string& text = part->SourceText();
            TShaderType type;
            if (text.empty() || !part->FdType->StageOfType(type))
                continue;
            PlugFunctions(static_cast<TShaderStage>(type), text, code, forwardDeclareInFinalShader);
        }
        UniformSourceNodes.push_back(effect);
    }
}

bool TShader::UseShaderNodeCode(TMFNodeShaders& shaders, TComposedShaderNode*& shaderNode)
{
    shaderNode = nullptr;
    for (std::int32_t i = 0; i < shaders.Count(); ++i) {
        TX3DNode* item = shaders.GetItem(i);
        TComposedShaderNode* shader = GlslShaderOf(item);
        if (!shader) {
            if (auto* other = dynamic_cast<TAbstractShaderNode*>(item))
                other->EventIsSelected->Send(false);
            continue;
        }
        (*m_source)[TShaderStage::Vertex].clear();
        (*m_source)[TShaderStage::Fragment].clear();
        for (std::int32_t j = 0; j < shader->FdParts->Count(); ++j) {
            auto* part = dynamic_cast<TShaderPartNode*>(shader->FdParts->GetItem(j));
            if (!part)
                continue;
            const std::string& text = part->SourceText();
            TShaderType type;
            if (text.empty() || !part->FdType->StageOfType(type))
                continue;
            (*m_source)[static_cast<TShaderStage>(type)].push_back(text);
            if (type == stGeometry)
                GeometryMainPresent = true;
        }
        shader->EventIsSelected->Send(true);
        UniformSourceNodes.push_back(shader);
        ChosenShaderNode = shader;
        ReportMissingPlugs = false;
        NeedsShaderPipeline = true;
        AccumulatedHash.MixIdentity(shader);
        shaderNode = shader;
        return true;
    }
    return false;
}

void TShader::SetAppearanceEffects(TMFNode* effects)
{
    AppearanceEffectList = effects;
    if (effects && effects->Count() > 0) {
        NeedsShaderPipeline = true;
        AccumulatedHash.MixEffects(effects->Items());
    }
}

void TShader::SetGroupEffects(const TX3DNodeList* effects)
{
    GroupEffectList = effects;
    if (effects && effects->Count() > 0) {
        NeedsShaderPipeline = true;
        AccumulatedHash.MixEffects(*effects);
    }
}

void TShader::RequestLighting()
{
    Lighting = true;
    AccumulatedHash.MixInteger(7);
}

void TShader::RequestColorMaterial()
{
    glEnable(GL_COLOR_MATERIAL);
    ColorPerVertex = true;
    AccumulatedHash.MixInteger(29);
}

void TShader::EnableLight(std::int32_t number, const TLightInstance& light)
{
    auto& items = m_lightShaders.Items();
    items.push_back(std::make_unique<TLightShader>(number, light, *this));
    if (auto* node = X3DNodeAs<TAbstractLightNode>(light.Node); node && node->FdEffects->Count() > 0)
        NeedsShaderPipeline = true;
    items.back()->Prepare(AccumulatedHash, static_cast<std::int32_t>(items.size()) - 1);
}

TShaderHash TShader::FinalHash()
{
    if (!HashFinished) {
        AccumulatedHash.MixInteger(static_cast<std::uint32_t>(ShadowFilterKind) * 1009u);
        HashFinished = true;
    }
    return AccumulatedHash;
}

std::string TShader::ConstKeyword() const
{
    return GLVersion && GLVersion->NoConstParameters ? "" : "const";
}

void TShader::PlugLights()
{
    TShaderSource& s = *m_source;
    if (s[TShaderStage::Vertex].empty() || s[TShaderStage::Fragment].empty())
        return;
    if (!Lighting) {
        // Without lighting the geometry stage passes the colours on.
        PlugGeometryColorPassThrough();
        return;
    }
    s[TShaderStage::Vertex][0].insert(0, "#define LIT\r\n");
    s[TShaderStage::Fragment][0].insert(0, "#define LIT\r\n");
    for (auto& light : m_lightShaders.Items()) {
        TShaderSource& code = light->Code();
        const std::string& text = code[TShaderStage::Fragment][0];
        std::string back = text, front = text;
        StringReplaceAllVar(back, "gl_SideLightProduct", "gl_BackLightProduct", false);
        StringReplaceAllVar(back, "add_light_contribution_side", "add_light_contribution_back", false);
        StringReplaceAllVar(front, "gl_SideLightProduct", "gl_FrontLightProduct", false);
        StringReplaceAllVar(front, "add_light_contribution_side", "add_light_contribution_front", false);
        PlugFunctions(TShaderStage::Fragment, back, nullptr, false);
        PlugFunctions(TShaderStage::Fragment, front, nullptr, false);
        s.Append(code);
    }
    m_lightsPlugged = true;
}

void TShader::PlugGeometryColorPassThrough()
{
    PlugFunctions(TShaderStage::Geometry,
                  "#version 150 compatibility\r\n"
                  "void PLUG_geometry_vertex_set(const int index)\r\n{\r\n"
                  "  gl_FrontColor = gl_in[index].gl_FrontColor;\r\n"
                  "  gl_BackColor = gl_in[index].gl_BackColor;\r\n}\r\n"
                  "void PLUG_geometry_vertex_zero()\r\n{\r\n"
                  "  gl_FrontColor = vec4(0.0);\r\n"
                  "  gl_BackColor = vec4(0.0);\r\n}\r\n"
                  "void PLUG_geometry_vertex_add(const int index, const float scale)\r\n{\r\n"
                  "  gl_FrontColor += gl_in[index].gl_FrontColor * scale;\r\n"
                  "  gl_BackColor += gl_in[index].gl_BackColor * scale;\r\n}\r\n",
                  nullptr, false);
}

void TShader::PlugBumpMapping()
{
    const std::string heightAt = "texture2D(zidari_normal_map, tex_coord).a";
    std::string vertexDeclarations, vertexCode;
    if (HeightsInAlpha && BumpMethod >= bmParallax) {
        std::string code = "uniform float zidari_parallax_bm_scale;\r\n"
                           "uniform sampler2D zidari_normal_map;\r\n"
                           "varying vec3 zidari_vertex_to_eye_in_tangent_space;\r\n";
        if (BumpMethod >= bmSteepParallax)
            code += "float zidari_bm_height;\r\nvec2 zidari_parallax_tex_coord;\r\n";
        code += "void PLUG_texture_coord_shift(inout vec2 tex_coord)\r\n{\r\n"
                "  vec3 v = normalize(zidari_vertex_to_eye_in_tangent_space);\r\n";
        if (BumpMethod == bmParallax)
            code += "  float h = (" + heightAt
                + " - 1.0 / 2.0) * zidari_parallax_bm_scale;\r\n"
                  "  tex_coord += h * v.xy;\r\n";
        else
            code += "  float num_steps = mix(30.0, 10.0, v.z);\r\n"
                    "  float step = 1.0 / num_steps;\r\n"
                    "  vec2 delta = -v.xy * zidari_parallax_bm_scale / (v.z * num_steps);\r\n"
                    "  float height = 1.0;\r\n"
                    "  zidari_bm_height = "
                + heightAt
                + ";\r\n"
                  "  while (zidari_bm_height < height)\r\n  {\r\n"
                  "    height -= step;\r\n"
                  "    tex_coord += delta;\r\n"
                  "    zidari_bm_height = "
                + heightAt
                + ";\r\n  }\r\n"
                  "  zidari_parallax_tex_coord = tex_coord;\r\n";
        code += "}\r\n";
        PlugFunctions(TShaderStage::Fragment, code, nullptr, false);
        vertexDeclarations += "varying vec3 zidari_vertex_to_eye_in_tangent_space;\r\n";
        vertexCode +=
            "  mat3 object_to_tangent_space = transpose(zidari_tangent_to_object_space);\r\n"
            "  mat3 eye_to_object_space = mat3(\r\n"
            "    gl_ModelViewMatrix[0][0], gl_ModelViewMatrix[1][0], gl_ModelViewMatrix[2][0],\r\n"
            "    gl_ModelViewMatrix[0][1], gl_ModelViewMatrix[1][1], gl_ModelViewMatrix[2][1],\r\n"
            "    gl_ModelViewMatrix[0][2], gl_ModelViewMatrix[1][2], gl_ModelViewMatrix[2][2]);\r\n"
            "  mat3 eye_to_tangent_space = object_to_tangent_space * eye_to_object_space;\r\n"
            "  zidari_vertex_to_eye_in_tangent_space = normalize(eye_to_tangent_space * (-vertex_eye.xyz));\r\n";
        if (BumpMethod == bmSteepParallaxShadowing) {
            PlugFunctions(TShaderStage::Fragment,
                          "uniform float zidari_parallax_bm_scale;\r\n"
                          "uniform sampler2D zidari_normal_map;\r\n"
                          "varying vec3 zidari_light_direction_tangent_space;\r\n"
                          "float zidari_bm_height;\r\nvec2 zidari_parallax_tex_coord;\r\n"
                          "void PLUG_steep_parallax_shadow_apply(inout vec4 fragment_color)\r\n{\r\n"
                          "  vec3 light_dir = normalize(zidari_light_direction_tangent_space);\r\n"
                          "  float num_steps = mix(30.0, 10.0, light_dir.z);\r\n"
                          "  float step = 1.0 / num_steps;\r\n"
                          "  vec2 delta = light_dir.xy * zidari_parallax_bm_scale / (light_dir.z * num_steps);\r\n"
                          "  /* The first step is always taken, so that a point does not shadow itself. */\r\n"
                          "  float height = zidari_bm_height + step;\r\n"
                          "  vec2 tex_coord = zidari_parallax_tex_coord + delta;\r\n"
                          "  float map_height = texture2D(zidari_normal_map, tex_coord).a;\r\n"
                          "  while (map_height < height && height < 1.0)\r\n  {\r\n"
                          "    height += step;\r\n"
                          "    tex_coord += delta;\r\n"
                          "    map_height = texture2D(zidari_normal_map, tex_coord).a;\r\n  }\r\n"
                          "  if (map_height >= height)\r\n"
                          "    fragment_color.rgb /= 2.0;\r\n"
                          "}\r\n",
                          nullptr, false);
            vertexDeclarations += "varying vec3 zidari_light_direction_tangent_space;\r\n";
            vertexCode += "  vec3 light_dir = gl_LightSource[0].position.xyz;\r\n"
                          "  if (gl_LightSource[0].position.w != 0.0)\r\n"
                          "    light_dir -= vertex_eye.xyz;\r\n"
                          "  light_dir = normalize(light_dir);\r\n"
                          "  zidari_light_direction_tangent_space = eye_to_tangent_space * light_dir;\r\n";
        }
    }
    PlugFunctions(TShaderStage::Vertex,
                  "#version 120\r\n"
                  "attribute mat3 zidari_tangent_to_object_space;\r\n"
                  "varying mat3 zidari_tangent_to_eye_space;\r\n"
                      + vertexDeclarations
                      + "void PLUG_vertex_eye_space(const in vec4 vertex_eye, const in vec3 normal_eye)\r\n{\r\n"
                        "  zidari_tangent_to_eye_space = gl_NormalMatrix * zidari_tangent_to_object_space;\r\n"
                      + vertexCode + "}\r\n",
                  nullptr, false);
    PlugFunctions(TShaderStage::Fragment,
                  "varying mat3 zidari_tangent_to_eye_space;\r\n"
                  "uniform sampler2D zidari_normal_map;\r\n"
                  "void PLUG_fragment_eye_space(const vec4 vertex_eye, inout vec3 normal_eye_fragment)\r\n{\r\n"
                  "  vec3 normal_tangent = texture2D(zidari_normal_map, gl_TexCoord[0].st).xyz * 2.0 - vec3(1.0);\r\n"
                  "  if (gl_FrontFacing)\r\n    ;\r\n  else\r\n    normal_tangent.z = -normal_tangent.z;\r\n"
                  "  normal_eye_fragment = normalize(zidari_tangent_to_eye_space * normal_tangent);\r\n"
                  "}\r\n",
                  nullptr, false);
}

void TShader::AddFogUniforms()
{
    if (m_fogUniformsAdded)
        return;
    m_fogUniformsAdded = true;
    auto amount = std::make_unique<TDynamicUniformSingle>();
    if (FogType == sftLinear) {
        amount->Name = "zidari_FogLinearEnd";
        amount->Value = FogLinearEnd;
    } else {
        amount->Name = "zidari_FogExpDensity";
        amount->Value = FogExpDensity;
    }
    m_perDrawUniforms.push_back(std::move(amount));
    auto color = std::make_unique<TDynamicUniformVec3>();
    color->Name = "zidari_FogColor";
    color->Value = FogColor;
    m_perDrawUniforms.push_back(std::move(color));
}

void TShader::PlugFog()
{
    std::string coordinate;
    switch (FogCoordinateSource) {
    case sfsDepth: coordinate = "-vertex_eye.z"; break;
    case sfsFogCoordinate: coordinate = "gl_FogCoord"; break;
    default: throw EInternalError("TShader.EnableShaderFog:FogCoordinateSource?");
    }
    std::string uniform, factor;
    switch (FogType) {
    case sftLinear:
        uniform = "uniform float zidari_FogLinearEnd;\r\n";
        factor = "zidari_FogFragCoord / zidari_FogLinearEnd";
        break;
    case sftExponential:
        uniform = "uniform float zidari_FogExpDensity;\r\n";
        factor = "1.0 - exp(-zidari_FogExpDensity * zidari_FogFragCoord)";
        break;
    default: throw EInternalError("TShader.EnableShaderFog:FogType?");
    }
    PlugFunctions(TShaderStage::Vertex,
                  "varying float zidari_FogFragCoord;\r\n"
                  "void PLUG_vertex_eye_space(const in vec4 vertex_eye, const in vec3 normal_eye)\r\n{\r\n"
                  "  zidari_FogFragCoord = "
                      + coordinate + ";\r\n}\r\n",
                  nullptr, false);
    AddFogUniforms();
    PlugFunctions(TShaderStage::Fragment,
                  "varying float zidari_FogFragCoord;\r\n"
                  "uniform vec3 zidari_FogColor;\r\n"
                      + uniform
                      + "void PLUG_fog_apply(inout vec4 fragment_color, const vec3 normal)\r\n{\r\n"
                        "  fragment_color.rgb = mix(fragment_color.rgb, zidari_FogColor, clamp("
                      + factor + ", 0.0, 1.0));\r\n}\r\n",
                  nullptr, false);
}

void TShader::SetupBumpMapping(TBumpMethod method, std::int32_t normalMapUnit, bool heightMapInAlpha,
                               float heightMapScale)
{
    BumpMethod = method;
    NormalMapUnit = normalMapUnit;
    HeightsInAlpha = heightMapInAlpha;
    HeightMapScale = heightMapScale;
    if (method == bmNone)
        return;
    NeedsShaderPipeline = true;
    AccumulatedHash.MixInteger(47u * static_cast<std::uint32_t>(method + normalMapUnit + (heightMapInAlpha ? 1 : 0)));
    AccumulatedHash.MixFloat(heightMapScale);
}

void TShader::SetupFog(TShaderFogType type, TShaderFogSource source, const TVector3Single& color, float linearEnd,
                       float density)
{
    FogEnabled = true;
    FogType = type;
    FogCoordinateSource = source;
    FogColor = color;
    FogLinearEnd = linearEnd;
    FogExpDensity = density;
    AccumulatedHash.MixInteger(static_cast<std::uint32_t>(type) * 67u + static_cast<std::uint32_t>(source) * 709u
                               + 776u);
}

void TShader::ReplaceFogParameters(TShaderFogType type, TShaderFogSource source, float linearEnd, float density)
{
    FogType = type;
    FogCoordinateSource = source;
    FogLinearEnd = linearEnd;
    FogExpDensity = density;
    AccumulatedHash.MixInteger(static_cast<std::uint32_t>(type) * 431u + static_cast<std::uint32_t>(source) * 433u
                               + 864u);
}

void TShader::GenerateCode()
{
    TShaderSource& s = *m_source;
    auto& vertex = s[TShaderStage::Vertex];
    auto& geometry = s[TShaderStage::Geometry];
    auto& fragment = s[TShaderStage::Fragment];

    TTextureShaderCode texture;
    for (auto& unit : m_textureShaders)
        unit->Prepare(texture);

    InsertAtMarker(vertex, 0, false, texture.VertexCoordinates + TexGenCode + texture.TextureMatrix + ClipVertexCode,
                   "/* PLUG: vertex_eye_space");
    InsertAtMarker(fragment, 0, false, texture.TextureColorDeclaration + texture.FragmentTextureApply,
                   "/* PLUG: texture_apply");
    InsertAtMarker(fragment, 0, false, FragmentFinalCode, "/* PLUG: fragment_end");
    InsertAtMarker(geometry, 0, false, texture.GeometryVertexSet, "/* PLUG: geometry_vertex_set");
    InsertAtMarker(geometry, 0, false, texture.GeometryVertexZero, "/* PLUG: geometry_vertex_zero");
    InsertAtMarker(geometry, 0, false, texture.GeometryVertexAdd, "/* PLUG: geometry_vertex_add");

    m_setSamplerUniforms =
        InsertAtMarker(fragment, 0, false, "\r\n" + texture.UniformDeclarations + "\r\n" + ShadowFunctionDeclarations(),
                       PlugDeclarations);
    if (m_setSamplerUniforms) {
        std::string declarations;
        for (auto& uniform : m_perDrawUniforms)
            declarations += uniform->Declaration;
        m_setSamplerUniforms = InsertAtMarker(vertex, 0, false, declarations, PlugDeclarations);
    }

    if (!fragment.empty()) {
        if (ShadowFilterKind == 4)
            fragment.push_back(VarianceShadowMapLibrary);
        else {
            static const char* const defines[4] = {"", "#define PCF4\r\n", "#define PCF4_BILINEAR\r\n",
                                                   "#define PCF16\r\n"};
            fragment.push_back(
                std::string(defines[ShadowFilterKind >= 0 && ShadowFilterKind < 4 ? ShadowFilterKind : 0])
                + ShadowMapLibrary);
        }
    }

    PlugLights();
    if (ColorPerVertex) {
        PlugFunctions(TShaderStage::Vertex,
                      "void PLUG_vertex_eye_space(const in vec4 vertex_eye, const in vec3 normal_eye)\r\n{\r\n"
                      "  gl_FrontColor = gl_Color;\r\n  gl_BackColor = gl_Color;\r\n}\r\n",
                      nullptr, false);
        PlugGeometryColorPassThrough();
        // The colour takes the material's diffuse place in each light's code;
        // with no light plugged no code has that place.
        if (m_lightsPlugged && !m_lightShaders.Items().empty()) {
            const std::string c = ConstKeyword();
            PlugFunctions(TShaderStage::Fragment,
                          "void PLUG_material_light_diffuse(inout vec4 diffuse,\r\n"
                          "  const in vec4 vertex_eye, const in vec3 normal_eye,\r\n"
                          "  " + c
                              + " in gl_LightSourceParameters light_source,\r\n"
                                "  "
                              + c
                              + " in gl_MaterialParameters material)\r\n{\r\n"
                                "  diffuse = light_source.diffuse * gl_Color;\r\n}\r\n",
                          nullptr, false);
        }
        PlugFunctions(TShaderStage::Fragment,
                      "void PLUG_lighting_apply(inout vec4 fragment_color, const vec4 vertex_eye, const vec3 "
                      "normal_eye)\r\n{\r\n"
                      "  fragment_color.a = gl_Color.a;\r\n}\r\n",
                      nullptr, false);
    }
    if (BumpMethod != bmNone)
        PlugBumpMapping();
    if (FogEnabled)
        PlugFog();
    if (AppearanceEffectList)
        PlugEffectNodes(*AppearanceEffectList, nullptr, false);
    if (GroupEffectList)
        PlugEffectNodeList(*GroupEffectList, nullptr, false);

    if (GeometryMainPresent) {
        for (std::string& item : fragment)
            InsertDeclaration(item, "#define HAS_GEOMETRY_SHADER\r\n");
        SizeGeometryInputs(geometry, GLVersion && GLVersion->VendorATI);
    } else
        geometry.clear();
}

void TShader::LinkGeneratedCode(TX3DShaderProgram& program)
{
    TShaderSource& s = *m_source;
    try {
        if (s[TShaderStage::Vertex].empty() && s[TShaderStage::Fragment].empty())
            throw EGLSLError("No vertex and no fragment shader for GLSL program");
        program.AttachShaderList(TShaderStage::Vertex, s[TShaderStage::Vertex]);
        program.AttachShaderList(TShaderStage::Geometry, s[TShaderStage::Geometry]);
        program.AttachShaderList(TShaderStage::Fragment, s[TShaderStage::Fragment]);
        program.Link(true);
        if (ChosenShaderNode)
            ChosenShaderNode->EventIsValid->Send(true);
    } catch (...) {
        if (ChosenShaderNode)
            ChosenShaderNode->EventIsValid->Send(false);
        throw;
    }

    program.UniformNotFoundAction = TUniformNotFoundAction::Ignore;
    program.UniformTypeCheckAction = TUniformTypeCheckAction::NoCheck;
    TGLSLProgram* previous = TGLSLProgram::ActiveProgram();
    program.Enable();
    if (m_setSamplerUniforms)
        for (auto& unit : m_textureShaders)
            if (!unit->SamplerName.empty())
                program.SetUniform(unit->SamplerName, unit->SamplerUnit);
    if (BumpMethod != bmNone) {
        program.SetUniform("zidari_normal_map", NormalMapUnit);
        program.SetUniform("zidari_parallax_bm_scale", HeightMapScale);
    }
    program.ConnectNodeFieldsList(UniformSourceNodes, false);
    if (m_lightsPlugged)
        for (auto& light : m_lightShaders.Items())
            light->SetLightUniforms(program);
    TGLSLProgram::MakeCurrent(previous);
}

void TShader::GenerateAndLink(TX3DShaderProgram& program)
{
    GenerateCode();
    LinkGeneratedCode(program);
}

void TShader::UpdateDrawUniforms(TGLSLProgram& program)
{
    for (auto& light : m_lightShaders.Items())
        light->UpdateDrawUniforms(program);
    // A program taken from the cache was generated in an earlier draw: its
    // fog values come from this draw's settings, not from that one.
    if (FogEnabled)
        AddFogUniforms();
    for (auto& uniform : m_perDrawUniforms)
        uniform->SetUniform(program);
}
