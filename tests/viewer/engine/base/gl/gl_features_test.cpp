#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/gl/gl_features.h"

#include <gtest/gtest.h>

namespace {

TEST(GLErrors, DescribeGLErrorPutsCommentOnItsOwnLine)
{
    EXPECT_EQ(DescribeGLError(1282, "x"),
              "x\r\nOpenGL error (1282): The specified operation is not allowed in the current state.");
    EXPECT_EQ(DescribeGLError(1282, ""),
              "OpenGL error (1282): The specified operation is not allowed in the current state.");
    EXPECT_EQ(DescribeGLError(0), "OpenGL error (0): No error has been recorded.");
    EXPECT_EQ(DescribeGLError(1280),
              "OpenGL error (1280): An unacceptable value is specified for an enumerated argument.");
    EXPECT_EQ(DescribeGLError(1281), "OpenGL error (1281): A numeric argument is out of range.");
    EXPECT_EQ(DescribeGLError(1285), "OpenGL error (1285): There is not enough memory left to execute the command.");
    EXPECT_EQ(DescribeGLError(1283), "OpenGL error (1283): Unknown error.");
    EXPECT_EQ(EOpenGLError(1281, "in upload").ErrorCode(), 1281u);
    EXPECT_EQ(EOpenGLError(1281, "in upload").Message(),
              "in upload\r\nOpenGL error (1281): A numeric argument is out of range.");
}

TEST(GLContextEvents, RunInEitherOrder)
{
    static std::string order;
    TGLContextEventList list;
    list.Add([] { order += "a"; });
    list.Add([] { order += "b"; });
    auto c = +[] { order += "c"; };
    list.Add(c);
    list.Remove(c);
    list.ExecuteBackward();
    EXPECT_EQ(order, "ba");
    order.clear();
    list.ExecuteForward();
    EXPECT_EQ(order, "ab");
}

class GLFeaturesTest : public GLTest { };

TEST_F(GLFeaturesTest, MesaContextReportsItsCapabilities)
{
    ASSERT_NE(GLFeatures, nullptr);
    ASSERT_NE(GLVersion, nullptr);
    ASSERT_NE(GLUVersion, nullptr);
    // The software rasteriser offers every feature the texture code looks for.
    EXPECT_TRUE(GLFeatures->HasGL12);
    EXPECT_TRUE(GLFeatures->HasGL13);
    EXPECT_TRUE(GLFeatures->HasGL15);
    EXPECT_TRUE(GLFeatures->HasGL20);
    EXPECT_EQ(GLFeatures->FramebufferSupport, TGLSupportLevel::Standard);
    EXPECT_EQ(GLFeatures->CubeMapSupport, TGLSupportLevel::Standard);
    EXPECT_EQ(GLFeatures->Texture3DSupport, TGLSupportLevel::Standard);
    EXPECT_TRUE(GLFeatures->HasNonPowerOfTwoTextures);
    EXPECT_TRUE(GLFeatures->UseVertexBuffers);
    EXPECT_EQ(GLFeatures->ClampToEdgeMode, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
    EXPECT_GE(GLFeatures->MaxTextureEdge, 1024);
    EXPECT_GE(GLFeatures->MaxLights, 8);
    EXPECT_GT(GLFeatures->MaxCubeMapEdge, 0);
    EXPECT_GT(GLFeatures->Max3DTextureEdge, 0);
    EXPECT_GT(GLFeatures->MaxRenderbufferEdge, 0);
    EXPECT_GE(GLFeatures->TextureUnitCount, 2);
    EXPECT_EQ(GLFeatures->CurrentSampleCount, 1);
    EXPECT_TRUE(GLFeatures->StencilShadowsPossible);
    EXPECT_EQ(GLVersion->Major, GLGetInt(GL_MAJOR_VERSION));
    EXPECT_GE(GLUVersion->Major, 1);
    std::cout << "OpenGL " << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << " / " << GLVersion->Vendor
              << " / " << GLVersion->Renderer << "\n";
}

TEST_F(GLFeaturesTest, RaiseIfGLErrorReportsTheDriverCode)
{
    while (glGetError() != GL_NO_ERROR) { }
    glEnable(0x1234);  // not a capability
    try {
        RaiseIfGLError("enable");
        FAIL() << "no error raised";
    } catch (const EOpenGLError& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<std::uint32_t>(GL_INVALID_ENUM));
        EXPECT_EQ(e.Message().substr(0, 8), "enable\r\n");
    }
    EXPECT_NO_THROW(RaiseIfGLError());
}

TEST_F(GLFeaturesTest, StateHelpersRememberWhatTheySet)
{
    SetGLColorRGB({0.25f, 0.5f, 0.75f});
    EXPECT_EQ(CurrentGLColor[3], 1.0f);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[1], 0.5f);

    SetCurrentDepthRange(TDepthRangeMode::drmNear);
    GLfloat range[2];
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_FLOAT_EQ(range[1], 0.1f);
    // Setting the same mode again leaves OpenGL alone.
    glDepthRange(0, 0.5);
    SetCurrentDepthRange(TDepthRangeMode::drmNear);
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_FLOAT_EQ(range[1], 0.5f);
    SetCurrentDepthRange(TDepthRangeMode::drmFull);
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_FLOAT_EQ(range[1], 1.0f);

    // The cached clear colour: a second call with the same colour does not set it again.
    ClearBuffers(cbClearColor, {0.5f, 0, 0, 1});
    glClearColor(0, 0, 1, 1);
    ClearBuffers(0, {0.5f, 0, 0, 1});
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[2], 1.0f);
    ClearBuffers(0, {0, 0, 0, 0});
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[2], 0.0f);

    EnableScissor(Rectangle(1, 2, 3, 4));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    DisableScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    glEnable(GL_SCISSOR_TEST);
    DisableScissor();  // the flag is clear: nothing happens
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);

    GLuint none = 0;
    GLFreeTexture(none);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLFreeTexture(texture);
    EXPECT_EQ(texture, 0u);
}

TEST_F(GLFeaturesTest, EnableTextureEnablesExactlyOneTarget)
{
    EXPECT_TRUE(GLEnableTexture(ttCubeMap));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(GLEnableTexture(tt3D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_3D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_TRUE(GLEnableTexture(tt2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_3D));
    EXPECT_THROW(GLEnableTexture(static_cast<TTextureTarget>(7)), EInternalError);

    // Without cube maps the request is refused and 2D texturing stays off.
    TGLFeatures* saved = GLFeatures;
    TGLFeatures noCubeMaps = *saved;
    noCubeMaps.CubeMapSupport = TGLSupportLevel::None;
    GLFeatures = &noCubeMaps;
    EXPECT_FALSE(GLEnableTexture(ttCubeMap));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLFeatures = saved;
    GLEnableTexture(ttNone);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GLFeaturesTest, DisplayListsAndProjection)
{
    GLuint lists = GenerateDisplayLists(3, "test");
    EXPECT_NE(lists, 0u);
    glDeleteLists(lists, 3);

    TMatrix4Single m = SetOrthoProjection(0, 10, 0, 20, -1, 1);
    GLfloat loaded[16];
    glGetFloatv(GL_PROJECTION_MATRIX, loaded);
    EXPECT_FLOAT_EQ(loaded[0], m[0][0]);
    EXPECT_FLOAT_EQ(loaded[5], 2.0f / 20);
    EXPECT_FLOAT_EQ(CurrentProjectionMatrix()[1][1], 2.0f / 20);
    EXPECT_EQ(GLGetInt(GL_MATRIX_MODE), GL_MODELVIEW);
}

}  // namespace
