#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/base/gl/render_to_texture.h"

#include <gtest/gtest.h>

namespace {

TEST(FramebufferStatus, TextsOfTheStatusValues)
{
    EXPECT_EQ(FramebufferStatusToString(0), "OpenGL error during CheckFramebufferStatus");
    EXPECT_EQ(FramebufferStatusToString(GL_FRAMEBUFFER_COMPLETE), "Complete (no error)");
    EXPECT_EQ(FramebufferStatusToString(0x8CD9),
              "INCOMPLETE_DIMENSIONS: Not all attached images have the same width and height");
    EXPECT_EQ(FramebufferStatusToString(GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE),
              "INCOMPLETE_MULTISAMPLE: The value of RENDERBUFFER_SAMPLES is not the same for all attached images.");
    EXPECT_EQ(FramebufferStatusToString(1282),
              "Unknown FramebufferStatus error: OpenGL error (1282): The specified operation is not allowed in the "
              "current state.");
}

class RenderToTextureTest : public GLTest {
protected:
    void TearDown() override
    {
        Context->BindScreen();
        for (GLuint& t : Textures)
            GLFreeTexture(t);
        EXPECT_EQ(FramebufferStackCount(), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    GLuint NewColorTexture(GLsizei size)
    {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        Textures.push_back(t);
        return t;
    }
    static std::uint8_t TextureRed(GLuint texture)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        std::vector<std::uint8_t> pixels(16 * 16 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels[0];
    }
    static GLint BoundFramebuffer() { return GLGetInt(GL_FRAMEBUFFER_BINDING); }
    std::vector<GLuint> Textures;
};

TEST_F(RenderToTextureTest, DrawingGoesIntoTheTexture)
{
    TGLRenderToTexture target(16, 16);
    target.SetTexture(NewColorTexture(16), GL_TEXTURE_2D);
    target.GLContextOpen();
    ASSERT_TRUE(target.GLInitialized());
    ASSERT_NE(target.Framebuffer(), 0u);
    // Opening leaves the context's own framebuffer bound, the one that stands for its window.
    EXPECT_NE(WindowFramebuffer(), 0u);
    EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(WindowFramebuffer()));

    target.RenderBegin();
    EXPECT_TRUE(target.FramebufferBound());
    EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(target.Framebuffer()));
    glViewport(0, 0, 16, 16);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    target.RenderEnd();
    EXPECT_FALSE(target.FramebufferBound());
    EXPECT_EQ(TextureRed(target.Texture()), 255);

    // A new texture is attached at once; rendering several times keeps the framebuffer bound.
    target.SetTexture(NewColorTexture(16), GL_TEXTURE_2D);
    target.RenderBegin();
    glClearColor(0.5f, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    target.RenderEnd(true);
    EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(target.Framebuffer()));
    target.RenderBegin();
    target.RenderEnd();
    EXPECT_NEAR(TextureRed(target.Texture()), 128, 1);

    target.GLContextClose();
    EXPECT_EQ(target.Framebuffer(), 0u);
    EXPECT_FALSE(target.GLInitialized());
}

TEST_F(RenderToTextureTest, NestedTargetsKeepTheOuterOneBound)
{
    TGLRenderToTexture outer(16, 16), inner(16, 16);
    outer.SetTexture(NewColorTexture(16), GL_TEXTURE_2D);
    inner.SetTexture(NewColorTexture(16), GL_TEXTURE_2D);
    outer.GLContextOpen();
    inner.GLContextOpen();
    outer.RenderBegin();
    inner.RenderBegin();
    EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(inner.Framebuffer()));
    inner.RenderEnd();
    EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(outer.Framebuffer()));
    outer.RenderEnd();
    EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(WindowFramebuffer()));

    // Below the stack: a real window's framebuffer 0 with its back buffer, or
    // the offscreen framebuffer of a context without window.
    const GLuint contextFramebuffer = WindowFramebuffer();
    const struct {
        GLuint Window;
        GLenum Attachment;
    } bottoms[] = {{0, GL_BACK}, {contextFramebuffer, GL_COLOR_ATTACHMENT0}};
    for (const auto& bottom : bottoms) {
        SetWindowFramebuffer(bottom.Window);
        GLenum attachment = 0;
        PushFramebuffer(outer.Framebuffer());
        PushFramebuffer(inner.Framebuffer());
        PopFramebuffer(attachment);
        EXPECT_EQ(attachment, static_cast<GLenum>(GL_COLOR_ATTACHMENT0));
        EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(outer.Framebuffer()));
        PopFramebuffer(attachment);
        EXPECT_EQ(attachment, bottom.Attachment);
        EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(bottom.Window));
        PopFramebuffer(attachment);  // an empty stack stays empty
        EXPECT_EQ(FramebufferStackCount(), 0);
    }
    SetWindowFramebuffer(contextFramebuffer);
}

TEST_F(RenderToTextureTest, OtherBufferKindsAreComplete)
{
    TGLRenderToTexture none(16, 16);
    none.Buffer = rtbNone;
    none.ColorBufferAlpha = true;
    none.GLContextOpen();
    ASSERT_NE(none.Framebuffer(), 0u);
    none.RenderBegin();
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t pixel[4] = {};
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    none.RenderEnd();

    GLuint depth = 0;
    glGenTextures(1, &depth);
    Textures.push_back(depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 16, 16, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    TGLRenderToTexture shadow(16, 16);
    shadow.Buffer = rtbDepth;
    shadow.Stencil = false;
    shadow.SetTexture(depth, GL_TEXTURE_2D);
    shadow.GLContextOpen();
    ASSERT_NE(shadow.Framebuffer(), 0u);
    shadow.RenderBegin();
    EXPECT_EQ(GLGetInt(GL_DRAW_BUFFER), GL_NONE);
    glClear(GL_DEPTH_BUFFER_BIT);
    shadow.RenderEnd();
    glGetError();  // the window's draw buffer is restored for a default framebuffer this context lacks
}

TEST_F(RenderToTextureTest, TooSmallRenderbuffersRaiseAndLeaveNoObjects)
{
    TFeaturesOverride fake(*GLFeatures);
    fake.Features().MaxRenderbufferEdge = 8;
    TGLRenderToTexture target(16, 4);
    try {
        target.GLContextOpen();
        FAIL();
    } catch (const EFramebufferSizeTooLow& e) {
        EXPECT_EQ(e.Message(),
                  "Maximum renderbuffer (within framebuffer) size is 8 x 8 in your OpenGL implementation, "
                  "while we require 16 x 4");
    }
    EXPECT_EQ(target.Framebuffer(), 0u);
    EXPECT_FALSE(target.GLInitialized());
}

TEST_F(RenderToTextureTest, IncompleteFramebufferRaisesAndCleansUp)
{
    // A colour texture where the depth texture belongs: an incomplete attachment.
    TGLRenderToTexture target(16, 16);
    target.Stencil = false;
    target.Buffer = rtbColorAndDepth;
    target.SetTexture(NewColorTexture(16), GL_TEXTURE_2D);
    target.DepthTexture = NewColorTexture(16);
    EXPECT_THROW(target.GLContextOpen(), EFramebufferInvalid);
    EXPECT_EQ(target.Framebuffer(), 0u);
    EXPECT_FALSE(target.GLInitialized());
    EXPECT_EQ(FramebufferStackCount(), 0);
}

TEST_F(RenderToTextureTest, WithoutFramebuffersTheObjectFallsBackToCopying)
{
    TFeaturesOverride fake(*GLFeatures);
    fake.Features().FramebufferSupport = TGLSupportLevel::None;
    TGLRenderToTexture target(16, 16);
    target.SetTexture(NewColorTexture(16), GL_TEXTURE_2D);
    target.GLContextOpen();
    EXPECT_TRUE(target.GLInitialized());
    EXPECT_EQ(target.Framebuffer(), 0u);
    const GLint before = BoundFramebuffer();
    target.RenderBegin();
    EXPECT_EQ(BoundFramebuffer(), before);  // the caller renders to the window
    EXPECT_FALSE(target.FramebufferBound());
}

}  // namespace
