// An OpenGL context for tests, without any window or X server: EGL on
// Mesa's surfaceless platform, desktop OpenGL with the compatibility
// profile on the software rasteriser, drawing into a framebuffer object
// that stands for the window. Other test folders link
// mirvale_gl_test_context and include this header by its path.
#pragma once

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <string>

class TGLTestContext {
public:
    // The process-wide context, made current on first use with a 256 × 256
    // "window"; the engine's OpenGL information is initialised for it. Null
    // when no context can be had (the reason is in Error()).
    static TGLTestContext* Get();
    static const std::string& Error();

    // Binds the framebuffer that stands for the window and sets the
    // viewport and a projection in window pixels.
    void BindScreen();
    GLuint ScreenFramebuffer() const { return m_framebuffer; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    ~TGLTestContext();

private:
    TGLTestContext() = default;
    bool Open(int width, int height, std::string& error);

    void* m_display = nullptr;
    void* m_context = nullptr;
    GLuint m_framebuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthStencilBuffer = 0;
    int m_width = 0;
    int m_height = 0;
};

// Base of tests that need OpenGL. A context that cannot be made fails the
// test: a machine meant to run these tests has Mesa installed.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    TGLTestContext* Context = nullptr;
};
