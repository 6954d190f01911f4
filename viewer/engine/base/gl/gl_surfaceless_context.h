// An OpenGL context without any window or X server: EGL on Mesa's
// surfaceless platform, desktop OpenGL with the compatibility profile on
// the software rasteriser, drawing into a framebuffer object that stands
// for the window. The tests draw on it, and the viewer renders its
// screenshots on it when asked to run without a window.
#pragma once

#include <GL/gl.h>

#include <string>

class TGLSurfacelessContext {
public:
    TGLSurfacelessContext() = default;
    // Frees the framebuffer, runs the context-close events and releases the context.
    virtual ~TGLSurfacelessContext();
    TGLSurfacelessContext(const TGLSurfacelessContext&) = delete;
    TGLSurfacelessContext& operator=(const TGLSurfacelessContext&) = delete;

    // Makes the context current with a "window" of the size and
    // initialises the engine's OpenGL information for it; false with the
    // reason when no context can be had.
    [[nodiscard]] bool Open(int width, int height, std::string& error);

    // Binds the framebuffer that stands for the window and sets the
    // viewport and a projection in window pixels.
    void BindScreen();
    GLuint ScreenFramebuffer() const { return m_framebuffer; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    void* m_display = nullptr;
    void* m_context = nullptr;
    GLuint m_framebuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthStencilBuffer = 0;
    int m_width = 0;
    int m_height = 0;
};
