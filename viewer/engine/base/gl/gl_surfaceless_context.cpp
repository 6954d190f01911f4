#include "viewer/engine/base/gl/gl_surfaceless_context.h"

#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/gl/render_to_texture.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

namespace {

template <class T> T EglProc(const char* name)
{
    return reinterpret_cast<T>(eglGetProcAddress(name));
}

}  // namespace

bool TGLSurfacelessContext::Open(int width, int height, std::string& error)
{
    // The software rasteriser gives the same pixels on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);

    auto getPlatformDisplay = EglProc<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay) {
        error = "eglGetPlatformDisplayEXT is not available";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL display on the surfaceless Mesa platform";
        return false;
    }
    m_display = display;
    if (!eglInitialize(display, nullptr, nullptr)) {
        error = "eglInitialize failed";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "eglBindAPI(EGL_OPENGL_API) failed";
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        // Mesa offers surfaceless contexts without a config as well.
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "eglCreateContext (desktop OpenGL, compatibility profile) failed";
        return false;
    }
    m_context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "eglMakeCurrent without a surface failed";
        return false;
    }

    // Entry points of this context come from EGL, whatever loader a window
    // of the same process set before.
    SetGLProcAddressLoader(nullptr);
    InitGLInformation();
    if (!GLExt.glGenFramebuffers || !GLExt.glGenRenderbuffers) {
        error = "the context has no framebuffer objects";
        return false;
    }
    m_width = width;
    m_height = height;
    GLExt.glGenRenderbuffers(1, &m_colorBuffer);
    GLExt.glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    GLExt.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    GLExt.glGenRenderbuffers(1, &m_depthStencilBuffer);
    GLExt.glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencilBuffer);
    GLExt.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    GLExt.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLExt.glGenFramebuffers(1, &m_framebuffer);
    GLExt.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    GLExt.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    GLExt.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencilBuffer);
    if (GLExt.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the window framebuffer is not complete";
        return false;
    }
    // The features were read before the window framebuffer existed; read them against it.
    InitGLInformation();
    // Render targets that finish go back to this framebuffer, not to the missing window.
    SetWindowFramebuffer(m_framebuffer);
    BindScreen();
    return true;
}

void TGLSurfacelessContext::BindScreen()
{
    GLExt.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, m_width, m_height);
    SetOrthoProjection(0, static_cast<float>(m_width), 0, static_cast<float>(m_height), -1, 1);
    glLoadIdentity();
}

TGLSurfacelessContext::~TGLSurfacelessContext()
{
    if (m_context) {
        // What the engine holds goes first, while the context is current.
        if (m_framebuffer) {
            if (WindowFramebuffer() == m_framebuffer)
                SetWindowFramebuffer(0);
            GLExt.glDeleteFramebuffers(1, &m_framebuffer);
        }
        if (m_colorBuffer)
            GLExt.glDeleteRenderbuffers(1, &m_colorBuffer);
        if (m_depthStencilBuffer)
            GLExt.glDeleteRenderbuffers(1, &m_depthStencilBuffer);
        GLContextCloseEvents().ExecuteBackward();
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
    // The display stays initialised: terminating it unloads Mesa's driver,
    // after which leak reports inside it could no longer be told apart.
}
