// The defines of the screen-effect library by the context's sample count,
// and a user effect compiled and linked behind the library.
#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "viewer/engine/render/screen_effects.h"
#include "viewer/engine/render/shader_generation.h"

namespace {

std::string Defines(const std::string& code)
{
    std::string defines;
    for (std::size_t p = code.find("#define "); p != std::string::npos && p < code.find("#ifdef");
         p = code.find("#define ", p + 1))
        defines += code.substr(p, code.find("\r\n", p) - p) + ";";
    return defines;
}

class ScreenEffects : public GLTest { };

}  // namespace

TEST_F(ScreenEffects, SampleCountChoosesTheMultiSamplingDefines)
{
    const struct {
        bool MultisampleTextures;
        std::int32_t Samples;
        bool Depth;
        const char* Defines;
        bool Warns;
    } rows[] = {
        {true, 4, false, "#define MULTI_SAMPLING;#define MULTI_SAMPLING_4;", false},
        {true, 1, false, "", false},
        {true, 6, true, "#define DEPTH;#define MULTI_SAMPLING;#define MULTI_SAMPLING_6;", true},
        {false, 4, false, "", false},
        {true, 16, true, "#define DEPTH;#define MULTI_SAMPLING;#define MULTI_SAMPLING_16;", false},
    };
    for (const auto& row : rows) {
        TGLFeatures features = *GLFeatures;
        features.FramebufferMultisampling = row.MultisampleTextures;
        features.CurrentSampleCount = row.Samples;
        TFeaturesOverride with(features);
        TWarningCatcher warnings;
        const std::string code = ScreenEffectHelpersCode(row.Depth);
        EXPECT_EQ(Defines(code), row.Defines) << row.Samples;
        ASSERT_EQ(TWarningCatcher::Messages().size(), row.Warns ? 1u : 0u) << row.Samples;
        if (row.Warns) {
            const std::string& message = TWarningCatcher::Messages()[0];
            EXPECT_EQ(message.rfind("Screen Effects: Our GLSL library for screen effects is not prepared for your "
                                    "number of samples (anti-aliasing): 6. This may indicate",
                                    0),
                      0u);
            EXPECT_NE(message.find(", citing this message. For now, screen effects will not work."), std::string::npos);
        }
    }
}

TEST_F(ScreenEffects, UserEffectFollowsTheLibraryInOneUnit)
{
    TGLFeatures features = *GLFeatures;
    features.FramebufferMultisampling = false;
    TFeaturesOverride with(features);
    TShader shader;
    shader.Source()[TShaderStage::Vertex].clear();
    shader.Source()[TShaderStage::Fragment] = {
        "void main(void) { gl_FragColor = screen_get_color(screen_position()) * screen_get_depth(ivec2(0)); }"};
    shader.SetupScreenEffect(true);
    ASSERT_EQ(shader.Source()[TShaderStage::Vertex].size(), 1u);
    EXPECT_EQ(shader.Source()[TShaderStage::Vertex][0], ScreenQuadVertexCode());
    TX3DShaderProgram program;
    shader.GenerateAndLink(program);
    EXPECT_GE(program.AttributeLocation("vertex"), 0);
    EXPECT_GE(program.AttributeLocation("tex_coord"), 0);

    // Without needsDepth the depth functions do not exist.
    TShader noDepth;
    noDepth.Source()[TShaderStage::Vertex].clear();
    noDepth.Source()[TShaderStage::Fragment] = {"void main(void) { gl_FragColor = vec4(screen_get_depth(ivec2(0))); }"};
    noDepth.SetupScreenEffect(false);
    TX3DShaderProgram failing;
    EXPECT_THROW(noDepth.GenerateAndLink(failing), EGLSLShaderCompileError);
    TGLSLProgram::Disable();
}
