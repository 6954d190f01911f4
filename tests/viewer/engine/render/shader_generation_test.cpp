// The PLUG mechanism, the code hash of generated shaders, and generated
// programs linked and drawn on the test context.
#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/render/glsl_test_support.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"

#include <memory>

using namespace glsl_test;

namespace {

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

const std::string& FragmentMain(TShader& shader)
{
    return shader.Source()[TShaderStage::Fragment][0];
}

TLightInstance Instance(TX3DNode* node, const TVector3Single& location = {0, 0, 0}, float radius = 0)
{
    TLightInstance light;
    light.Node = node;
    light.Location = location;
    light.Radius = radius;
    return light;
}

}  // namespace

TEST(ShaderPlugs, FogApplyPluggedTwiceIsCalledTwiceInPluggingOrder)
{
    TWarningCatcher warnings;
    TShader shader;
    shader.PlugFunctions(TShaderStage::Fragment, "void PLUG_fog_apply(inout vec4 c, const vec3 n) { c.r = 1.0; }",
                         nullptr, false);
    shader.PlugFunctions(TShaderStage::Fragment, "void PLUG_fog_apply(inout vec4 c, const vec3 n) { c.g = 1.0; }",
                         nullptr, false);
    const std::string& main = FragmentMain(shader);
    EXPECT_NE(main.find("plugged_0(fragment_color, normal_eye_fragment);\r\n"
                        "plugged_1(fragment_color, normal_eye_fragment);\r\n"
                        "/* PLUG: fog_apply (fragment_color, normal_eye_fragment) */"),
              std::string::npos);
    const std::size_t marker = main.find("/* PLUG-DECLARATIONS */");
    for (const char* declaration :
         {"void plugged_0(inout vec4 c, const vec3 n);\r\n", "void plugged_1(inout vec4 c, const vec3 n);\r\n"}) {
        EXPECT_EQ(Occurrences(main, declaration), 1u) << declaration;
        EXPECT_LT(main.find(declaration), marker) << declaration;
    }
    const auto& fragment = shader.Source()[TShaderStage::Fragment];
    ASSERT_EQ(fragment.size(), 3u);
    EXPECT_EQ(fragment[1], "void plugged_0(inout vec4 c, const vec3 n) { c.r = 1.0; }");
    EXPECT_EQ(fragment[2], "void plugged_1(inout vec4 c, const vec3 n) { c.g = 1.0; }");
    EXPECT_TRUE(TWarningCatcher::Messages().empty());
}

TEST(ShaderPlugs, TextsThatAreNoPlugFunctionsAreLeftAlone)
{
    const struct {
        const char* Text;
    } rows[] = {
        {"void xPLUG_fog_apply(inout vec4 c, const vec3 n) {}"},  // right after a letter
        {"float PLUG_fog_apply; void main() {}"},  // no parameter list
        {"void PLUG_(inout vec4 c) {}"},  // no name
        {"void PLUG_fog_apply(inout vec4 c"},  // unbalanced
    };
    for (const auto& row : rows) {
        TWarningCatcher warnings;
        TShader shader;
        const std::string before = FragmentMain(shader);
        shader.PlugFunctions(TShaderStage::Fragment, row.Text, nullptr, false);
        EXPECT_EQ(shader.PlugCounter, 0) << row.Text;
        EXPECT_EQ(FragmentMain(shader), before) << row.Text;
        EXPECT_EQ(shader.Source()[TShaderStage::Fragment].back(), row.Text);
        EXPECT_TRUE(TWarningCatcher::Messages().empty()) << row.Text;
    }
}

TEST(ShaderPlugs, UnclosedPlugCommentWarnsAndGetsNoCall)
{
    TWarningCatcher warnings;
    TShader shader;
    shader.Source()[TShaderStage::Fragment][0] =
        "/* PLUG-DECLARATIONS */\nvoid main(void) { vec4 c = vec4(0.0); /* PLUG: fog_apply (c)\n}\n";
    const std::string before = FragmentMain(shader);
    shader.PlugFunctions(TShaderStage::Fragment, "void PLUG_fog_apply(inout vec4 c) {}", nullptr, false);
    EXPECT_EQ(FragmentMain(shader), before);
    EXPECT_EQ(TWarningCatcher::Messages(),
              (std::vector<std::string>{
                  "VRML/X3D: Plug comment \"/* PLUG: fog_apply \" not properly closed, treating like not declared",
                  "VRML/X3D: Plug name \"fog_apply\" not declared"}));
}

TEST(ShaderPlugs, ObjectSpaceChangeSwitchesToTheExplicitProjection)
{
    TShader shader;
    shader.PlugFunctions(TShaderStage::Vertex,
                         "void PLUG_vertex_object_space_change(inout vec4 v, inout vec3 n) { v.x += 1.0; }", nullptr,
                         false);
    const std::string& main = shader.Source()[TShaderStage::Vertex][0];
    EXPECT_LT(main.find("#define VERTEX_OBJECT_SPACE_CHANGED\r\n"), main.find("/* PLUG-DECLARATIONS */"));
    EXPECT_NE(main.find("plugged_0(vertex_object, normal_object);"), std::string::npos);
}

TEST(ShaderPlugs, GeometryCodeCountsAsMainOnlyWithAMainFunction)
{
    TShader shader;
    shader.PlugFunctions(TShaderStage::Geometry, "void PLUG_geometry_vertex_zero() {}", nullptr, false);
    EXPECT_FALSE(shader.GeometryMainPresent);
    shader.GenerateCode();
    EXPECT_TRUE(shader.Source()[TShaderStage::Geometry].empty());

    TShader withMain;
    withMain.PlugFunctions(TShaderStage::Geometry, "void main() { }", nullptr, false);
    EXPECT_TRUE(withMain.GeometryMainPresent);
}

TEST(ShaderHash, EqualFeaturesGiveEqualHashesAndOtherBeamWidthsOthers)
{
    TSpotLightNode narrow, wide;
    narrow.FdBeamWidth->SetValue(0.3f);
    wide.FdBeamWidth->SetValue(0.5f);
    TDirectionalLightNode sun;
    const auto hashOf = [&](TSpotLightNode& spot) {
        TShader shader;
        shader.RequestLighting();
        shader.EnableLight(0, Instance(&sun));
        shader.EnableLight(1, Instance(&spot));
        shader.SetupFog(sftLinear, sfsDepth, {1, 1, 1}, 20, 0);
        return shader.FinalHash();
    };
    EXPECT_EQ(hashOf(narrow), hashOf(narrow));
    EXPECT_NE(hashOf(narrow), hashOf(wide));

    // The fog colour and distance are not part of the hash; its type is.
    TShader a, b, c;
    a.SetupFog(sftLinear, sfsDepth, {1, 1, 1}, 20, 0);
    b.SetupFog(sftLinear, sfsDepth, {0, 1, 0}, 50, 0);
    c.SetupFog(sftExponential, sfsDepth, {1, 1, 1}, 20, 0);
    EXPECT_EQ(a.FinalHash(), b.FinalHash());
    EXPECT_NE(a.FinalHash(), c.FinalHash());
}

TEST(ShaderHash, LightDefinesFollowTheLightAndMaterial)
{
    TDirectionalLightNode sun;
    TShader plain;
    plain.EnableLight(0, Instance(&sun));
    EXPECT_EQ(plain.LightSourceShaders().Items()[0]->ChosenDefineCount, 0);

    TShader shiny;
    shiny.MaterialSpecular = {1, 1, 1, 1};
    sun.FdAmbientIntensity->SetValue(0.5f);
    shiny.EnableLight(0, Instance(&sun));
    const TLightShader& light = *shiny.LightSourceShaders().Items()[0];
    ASSERT_EQ(light.ChosenDefineCount, 2);
    EXPECT_STREQ(LightDefineTable[light.ChosenDefines[0]].Name, "LIGHT_HAS_AMBIENT");
    EXPECT_STREQ(LightDefineTable[light.ChosenDefines[1]].Name, "LIGHT_HAS_SPECULAR");

    // A spot whose beam is as wide as its cut-off has a hard edge.
    TSpotLightNode spot;
    spot.FdBeamWidth->SetValue(spot.FdCutOffAngle->Value());
    TShader hard;
    hard.EnableLight(0, Instance(&spot));
    EXPECT_TRUE(hard.LightSourceShaders().Items()[0]->BeamWidthUniform.empty());
}

TEST(ShaderHash, RadiusEnclosingTheShapeNeedsNoRadiusTest)
{
    TPointLightNode lamp;
    const auto prepared = [&](float radius, TShaderHash& hash) {
        auto shader = std::make_unique<TShader>();
        shader->ShapeBox = TBox3D{{{-1, -1, -1}, {1, 1, 1}}};
        shader->EnableLight(0, Instance(&lamp, {0, 0, 0}, radius));
        hash = shader->FinalHash();
        return shader;
    };
    TShaderHash enclosing, partly;
    auto inside = prepared(100, enclosing);
    const TLightShader& all = *inside->LightSourceShaders().Items()[0];
    EXPECT_TRUE(all.RadiusUniform.empty());
    for (std::int32_t i = 0; i < all.ChosenDefineCount; ++i)
        EXPECT_STRNE(LightDefineTable[all.ChosenDefines[i]].Name, "LIGHT_HAS_RADIUS");
    auto outside = prepared(1, partly);
    EXPECT_EQ(outside->LightSourceShaders().Items()[0]->RadiusUniform, "zidari_LightSource%dRadius");
    EXPECT_NE(enclosing, partly);
}

// ---------------------------------------------------------------------------
// Generated programs on the test context.

namespace {

class GeneratedShaders : public GLTest {
protected:
    void TearDown() override { TGLSLProgram::Disable(); }
};

// User geometry code that passes each vertex of its input primitive on
// through the generated functions.
std::string GeometryMain(const std::string& input, const std::string& output, int vertices)
{
    return "#version 150 compatibility\nlayout(" + input + ") in;\nlayout(" + output
        + ", max_vertices=" + std::to_string(vertices)
        + ") out;\nvoid geometryVertexSet(const int index);\nvoid main()\n{\n  for (int i = 0; i < "
          "gl_in.length(); i++) {\n    geometryVertexSet(i);\n    gl_Position = gl_in[i].gl_Position;\n"
          "    EmitVertex();\n  }\n  EndPrimitive();\n}\n";
}

}  // namespace

TEST_F(GeneratedShaders, EveryFeatureSetCompilesAndLinks)
{
    TDirectionalLightNode sun;
    sun.FdAmbientIntensity->SetValue(0.2f);
    TSpotLightNode spot;
    spot.FdBeamWidth->SetValue(0.2f);
    spot.FdAttenuation->SetValue({1, 0.5f, 0});
    TPointLightNode lamp;
    const struct {
        const char* Name;
        std::function<void(TShader&)> Setup;
    } rows[] = {
        {"nothing", [](TShader&) {}},
        {"lit by three lights",
         [&](TShader& s) {
             s.MaterialSpecular = {1, 1, 1, 1};
             s.ShapeBox = TBox3D{{{-1, -1, -1}, {1, 1, 1}}};
             s.RequestLighting();
             s.EnableLight(0, Instance(&sun));
             s.EnableLight(1, Instance(&spot));
             s.EnableLight(2, Instance(&lamp, {0, 0, 0}, 0.5f));
         }},
        {"colour per vertex, lit",
         [&](TShader& s) {
             s.RequestLighting();
             s.EnableLight(0, Instance(&sun));
             s.RequestColorMaterial();
         }},
        {"two textures, texgen, clip plane, alpha test",
         [](TShader& s) {
             s.EnableTexture(0, utk2D, nullptr, TTextureCombineSetup());
             TTextureCombineSetup add;
             add.ParseMultiTexture("ADD", "", "COMPLEMENT");
             s.EnableTexture(1, utk2D, nullptr, add);
             s.EnableTexGen(1, 0, false);
             s.EnableTexGen(0, 0, 2);
             s.AddClipPlane(0);
             s.RequestAlphaTest();
         }},
        {"cube map and 3D texture",
         [](TShader& s) {
             s.EnableTexture(0, utkCubeMap, nullptr, TTextureCombineSetup());
             s.EnableTexGen(0, 2, false);
             s.EnableTexture(1, utk3D, nullptr, TTextureCombineSetup());
         }},
        {"shadow map of a lit light, PCF16",
         [&](TShader& s) {
             s.ShadowFilterKind = 3;
             s.RequestLighting();
             s.EnableLight(0, Instance(&spot));
             s.EnableTexture(0, utkShadowMap, nullptr, TTextureCombineSetup(), 512, &spot);
         }},
        {"shadow map as a texture, variance",
         [&](TShader& s) {
             s.ShadowFilterKind = 4;
             s.EnableTexture(0, utkShadowMap, nullptr, TTextureCombineSetup(), 256, &lamp);
         }},
        {"steep parallax with self-shadowing and exponential fog",
         [&](TShader& s) {
             s.RequestLighting();
             s.EnableLight(0, Instance(&sun));
             s.EnableTexture(0, utk2D, nullptr, TTextureCombineSetup());
             s.SetupBumpMapping(bmSteepParallaxShadowing, 1, true, 0.05f);
             s.SetupFog(sftExponential, sfsFogCoordinate, {0.5f, 0.5f, 0.5f}, 0, 0.1f);
         }},
        {"parallax", [](TShader& s) { s.SetupBumpMapping(bmParallax, 1, true, 0.05f); }},
        {"a geometry stage over triangles, lit and textured",
         [&](TShader& s) {
             s.RequestLighting();
             s.EnableLight(0, Instance(&sun));
             s.EnableTexture(0, utk2D, nullptr, TTextureCombineSetup());
             s.PlugFunctions(TShaderStage::Geometry, GeometryMain("triangles", "triangle_strip", 3), nullptr, false);
         }},
        {"a geometry stage over lines, unlit",
         [](TShader& s) {
             s.PlugFunctions(TShaderStage::Geometry, GeometryMain("lines", "line_strip", 2), nullptr, false);
         }},
    };
    for (const auto& row : rows) {
        TWarningCatcher warnings;
        TShader shader;
        row.Setup(shader);
        TX3DShaderProgram program;
        try {
            shader.GenerateAndLink(program);
        } catch (const EGLSLError& e) {
            ADD_FAILURE() << row.Name << ": " << e.Message();
        }
        EXPECT_TRUE(TWarningCatcher::Messages().empty()) << row.Name << ": " << TWarningCatcher::Messages()[0];
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_CLIP_PLANE0);
        for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
            glDisable(gen);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GeneratedShaders, TwoTextureUnitsGetTheirSamplerUnits)
{
    TShader shader;
    shader.EnableTexture(0, utk2D, nullptr, TTextureCombineSetup());
    shader.EnableTexture(1, utk2D, nullptr, TTextureCombineSetup());
    TX3DShaderProgram program;
    shader.GenerateAndLink(program);
    const std::string& main = FragmentMain(shader);
    EXPECT_EQ(Occurrences(main, "fragment_color *= texture_color;"), 2u);
    EXPECT_EQ(Occurrences(main, "vec4 texture_color;"), 1u);
    EXPECT_NE(main.find("texture_color = texture2DProj(zidari_texture_1, gl_TexCoord[1]);"), std::string::npos);
    EXPECT_EQ(UniformInt(program, "zidari_texture_0"), 0);
    EXPECT_EQ(UniformInt(program, "zidari_texture_1"), 1);
    // After generation, missing uniforms are ignored.
    EXPECT_EQ(program.UniformNotFoundAction, TUniformNotFoundAction::Ignore);
}

TEST_F(GeneratedShaders, LinearFogAtHalfItsEndMixesHalfTheFogColour)
{
    TShader shader;
    shader.SetupFog(sftLinear, sfsDepth, {1, 1, 1}, 20, 0);
    TX3DShaderProgram program;
    shader.GenerateAndLink(program);

    Context->BindScreen();
    ClearScreen(0, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    program.Enable();
    shader.UpdateDrawUniforms(program);
    glColor3f(0, 0, 0);
    // The left half at depth 10 (half the fog end), the right half at 30 (beyond it).
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -10), glVertex3f(0, -1, -10), glVertex3f(0, 1, -10), glVertex3f(-1, 1, -10);
    glVertex3f(0, -1, -30), glVertex3f(1, -1, -30), glVertex3f(1, 1, -30), glVertex3f(0, 1, -30);
    glEnd();
    TGLSLProgram::Disable();
    glFinish();
    std::uint8_t half[3] = {0, 0, 0}, beyond[3] = {0, 0, 0};
    glReadPixels(Context->Width() / 4, Context->Height() / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, half);
    glReadPixels(3 * Context->Width() / 4, Context->Height() / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, beyond);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(half[c], 127, 2);
        EXPECT_EQ(beyond[c], 255);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GeneratedShaders, FogOfTheCurrentDrawReachesACachedProgram)
{
    TShader shader;
    shader.SetupFog(sftLinear, sfsDepth, {1, 1, 1}, 20, 0);
    TX3DShaderProgram program;
    shader.GenerateAndLink(program);
    // Another shape with the same features reuses the program, with other fog values.
    shader.Clear();
    shader.SetupFog(sftLinear, sfsDepth, {0, 0.5f, 1}, 40, 0);
    program.Enable();
    shader.UpdateDrawUniforms(program);
    EXPECT_EQ(UniformFloats(program, "zidari_FogColor", 3), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(UniformFloats(program, "zidari_FogLinearEnd", 1)[0], 40);
}
