// Sharing linked programs between shapes, and the renderer's program class
// binding the texture fields of shader nodes to free units.
#include "tests/viewer/engine/render/glsl_test_support.h"
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/shader_program_cache.h"
#include "viewer/engine/render/x3d_glsl_program.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

using namespace glsl_test;
using namespace render_test;

namespace {

class ShaderProgramCache : public GLTest {
protected:
    void TearDown() override { TGLSLProgram::Disable(); }

    // A lit shape under a directional light and a spot of that beam width, with fog.
    static void Features(TShader& shader, TX3DNode& sun, TX3DNode& spot)
    {
        shader.RequestLighting();
        TLightInstance light;
        light.Node = &sun;
        shader.EnableLight(0, light);
        light.Node = &spot;
        shader.EnableLight(1, light);
        shader.SetupFog(sftLinear, sfsDepth, {1, 1, 1}, 20, 0);
    }
};

}  // namespace

TEST_F(ShaderProgramCache, EqualFeaturesShareOneProgramAndOthersLinkTheirOwn)
{
    TDirectionalLightNode sun;
    TSpotLightNode narrow, wider;
    narrow.FdBeamWidth->SetValue(0.3f);
    wider.FdBeamWidth->SetValue(0.4f);
    TShaderProgramCache cache;
    TShader shader;
    Features(shader, sun, narrow);
    TX3DShaderProgram* first = cache.Program_IncReference(shader);
    shader.Clear();
    Features(shader, sun, narrow);
    TX3DShaderProgram* second = cache.Program_IncReference(shader);
    EXPECT_EQ(first, second);
    shader.Clear();
    Features(shader, sun, wider);
    TX3DShaderProgram* third = cache.Program_IncReference(shader);
    EXPECT_NE(third, first);
    EXPECT_EQ(cache.Count(), 2);
    cache.Program_DecReference(first);
    cache.Program_DecReference(second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(cache.Count(), 1);
    cache.Program_DecReference(third);
    EXPECT_EQ(cache.Count(), 0);
}

TEST_F(ShaderProgramCache, HashCollisionDoesNotShareAProgram)
{
    TShaderProgramCache cache;
    TShader fogged;
    fogged.SetupFog(sftLinear, sfsDepth, {1, 1, 1}, 20, 0);
    TX3DShaderProgram* a = cache.Program_IncReference(fogged);
    // Another feature set whose hash happens to be the same.
    TShader plain;
    plain.AccumulatedHash.MixInteger(776);
    ASSERT_EQ(plain.FinalHash(), fogged.FinalHash());
    TX3DShaderProgram* b = cache.Program_IncReference(plain);
    EXPECT_NE(a, b);
    EXPECT_EQ(cache.Count(), 2);
    cache.Program_DecReference(a);
    cache.Program_DecReference(b);
}

namespace {

const char* const TexturedShaderScene =
    "Shape { appearance Appearance { shaders DEF S ComposedShader {\n"
    "  exposedField MFNode pictures [ PixelTexture { image 1 1 3 0xFF0000 } PixelTexture { image 1 1 3 0x00FF00 }\n"
    "                                 PixelTexture { image 1 1 3 0x0000FF } ]\n"
    "  exposedField SFNode missing PixelTexture { image 1 1 3 0xFFFFFF }\n"
    "  parts [\n"
    "    ShaderPart { type \"VERTEX\" url \"void main(void)\n{ gl_Position = ftransform(); }\" }\n"
    "    ShaderPart { type \"FRAGMENT\" url \"uniform sampler2D pictures[3];\n"
    "void main(void)\n{ gl_FragColor = texture2D(pictures[0], vec2(0.5)) + texture2D(pictures[2], vec2(0.5)); }\" }\n"
    "  ]\n"
    "} } geometry QUAD }";

}  // namespace

TEST_F(ShaderProgramCache, TextureFieldsTakeTheFreeUnitsOnly)
{
    TRenderScene scene;
    scene.Load(TexturedShaderScene);
    ASSERT_EQ(scene.Shapes().size(), 1u);
    scene.Shapes()[0]->PrepareResources(false);
    auto* appearance = dynamic_cast<TAbstractShapeNode*>(scene.Shapes()[0]->State(true)->ShapeNode)->GetAppearance();
    ASSERT_NE(appearance, nullptr);

    TShader shader;
    TComposedShaderNode* chosen = nullptr;
    ASSERT_TRUE(shader.UseShaderNodeCode(*appearance->FdShaders, chosen));
    TX3DGLSLProgram program(scene.Renderer);
    shader.GenerateAndLink(program);
    ASSERT_EQ(program.TextureFields().size(), 2u);

    TGLFeatures features = *GLFeatures;
    features.TextureUnitCount = 4;
    TFeaturesOverride fourUnits(features);
    program.Enable();
    {
        TWarningCatcher warnings;
        std::uint32_t bound = 0;
        EXPECT_TRUE(program.BeforeDrawUniforms(bound));
        EXPECT_EQ(bound, 4u);
        EXPECT_EQ(UniformInt(program, "pictures[2]"), 2);
        // "missing" is not in the code: warned once, then no longer tried.
        EXPECT_EQ(TWarningCatcher::Messages(),
                  (std::vector<std::string>{
                      "VRML/X3D: Uniform variable \"missing\" not found (or not used) in the shader source code"}));
        ASSERT_EQ(program.TextureFields().size(), 1u);
        bound = 0;
        program.BeforeDrawUniforms(bound);
        EXPECT_EQ(TWarningCatcher::Messages().size(), 1u);
    }
    fourUnits.Features().TextureUnitCount = 2;
    TWarningCatcher warnings;
    std::uint32_t bound = 0;
    program.BeforeDrawUniforms(bound);
    EXPECT_EQ(bound, 2u);
    EXPECT_EQ(UniformInt(program, "pictures[0]"), 0);
    EXPECT_EQ(UniformInt(program, "pictures[1]"), 1);
    // The third had no unit left.
    EXPECT_EQ(UniformInt(program, "pictures[2]"), 0);
    EXPECT_EQ(TWarningCatcher::Messages(),
              (std::vector<std::string>{
                  "VRML/X3D: Not enough free texture units to bind all textures for this GLSL shader"}));
    TGLSLProgram::Disable();
    GLExt.glActiveTexture(GL_TEXTURE0);
}
