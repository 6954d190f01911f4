#include "viewer/engine/base/gl/render_to_texture.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/base/value_lists.h"

namespace {

// The framebuffer calls in the form the implementation offers: the
// standard one when present, else the extension's.
bool StandardForm()
{
    return GLFeatures && GLFeatures->FramebufferSupport == TGLSupportLevel::Standard;
}

void BindFramebuffer(GLuint name)
{
    if (StandardForm())
        GLExt.glBindFramebuffer(GL_FRAMEBUFFER, name);
    else
        GLExt.glBindFramebufferEXT(GL_FRAMEBUFFER, name);
}
void GenFramebuffer(GLuint& name)
{
    if (StandardForm())
        GLExt.glGenFramebuffers(1, &name);
    else
        GLExt.glGenFramebuffersEXT(1, &name);
}
void DeleteFramebuffer(GLuint& name)
{
    if (StandardForm())
        GLExt.glDeleteFramebuffers(1, &name);
    else
        GLExt.glDeleteFramebuffersEXT(1, &name);
}
void FramebufferTexture2D(GLenum attachment, GLenum target, GLuint texture)
{
    if (StandardForm())
        GLExt.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, texture, 0);
    else
        GLExt.glFramebufferTexture2DEXT(GL_FRAMEBUFFER, attachment, target, texture, 0);
}
void GenRenderbuffer(GLuint& name)
{
    if (StandardForm())
        GLExt.glGenRenderbuffers(1, &name);
    else
        GLExt.glGenRenderbuffersEXT(1, &name);
}
void DeleteRenderbuffer(GLuint& name)
{
    if (StandardForm())
        GLExt.glDeleteRenderbuffers(1, &name);
    else
        GLExt.glDeleteRenderbuffersEXT(1, &name);
}
void BindRenderbuffer(GLuint name)
{
    if (StandardForm())
        GLExt.glBindRenderbuffer(GL_RENDERBUFFER, name);
    else
        GLExt.glBindRenderbufferEXT(GL_RENDERBUFFER, name);
}
void RenderbufferStorage(GLenum format, GLsizei width, GLsizei height)
{
    if (StandardForm())
        GLExt.glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    else
        GLExt.glRenderbufferStorageEXT(GL_RENDERBUFFER, format, width, height);
}
void FramebufferRenderbuffer(GLenum attachment, GLuint renderbuffer)
{
    if (StandardForm())
        GLExt.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
    else
        GLExt.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
}
GLenum CheckFramebufferStatus()
{
    return StandardForm() ? GLExt.glCheckFramebufferStatus(GL_FRAMEBUFFER)
                          : GLExt.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER);
}

TLongWordList& FramebufferStack()
{
    static TLongWordList stack;
    return stack;
}

bool IsCubeMapFace(GLenum target)
{
    return target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
}

}  // namespace

void PushFramebuffer(GLuint name)
{
    FramebufferStack().Add(name);
    BindFramebuffer(name);
}

namespace {
GLuint windowFramebuffer = 0;
}

void SetWindowFramebuffer(GLuint name)
{
    windowFramebuffer = name;
}
GLuint WindowFramebuffer()
{
    return windowFramebuffer;
}

void PopFramebuffer(GLenum& previousAttachment)
{
    TLongWordList& stack = FramebufferStack();
    if (stack.Count() > 0)
        stack.SetCount(stack.Count() - 1);
    const GLuint name = stack.Count() > 0 ? stack[stack.Count() - 1] : windowFramebuffer;
    BindFramebuffer(name);
    previousAttachment = name != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK;
}

std::int32_t FramebufferStackCount()
{
    return FramebufferStack().Count();
}

std::string FramebufferStatusToString(GLenum status)
{
    switch (status) {
    case 0: return "OpenGL error during CheckFramebufferStatus";
    case GL_FRAMEBUFFER_COMPLETE: return "Complete (no error)";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "INCOMPLETE_ATTACHMENT: Not all framebuffer attachment points are \"framebuffer attachment complete\"";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "INCOMPLETE_MISSING_ATTACHMENT: None image attached to the framebuffer. On some GPUs/drivers (fglrx) "
               "it may also mean that desired image size is too large";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        return "INCOMPLETE_DIMENSIONS: Not all attached images have the same width and height";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        return "INCOMPLETE_FORMATS: Not all images attached to the attachment points COLOR_ATTACHMENT* have the "
               "same internal format";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
        return "INCOMPLETE_DRAW_BUFFER: The value of FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE is NONE for some color "
               "attachment point(s) named by DRAW_BUFFERi";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
        return "INCOMPLETE_READ_BUFFER: READ_BUFFER is not NONE, and the value of FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE "
               "is NONE for the color attachment point named by READ_BUFFER";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "UNSUPPORTED: The combination of internal formats of the attached images violates an "
               "implementation-dependent set of restrictions";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "INCOMPLETE_MULTISAMPLE: The value of RENDERBUFFER_SAMPLES is not the same for all attached images.";
    default: return "Unknown FramebufferStatus error: " + GLErrorText(status);
    }
}

TGLRenderToTexture::TGLRenderToTexture(std::int32_t width, std::int32_t height) : m_width(width), m_height(height) { }

TGLRenderToTexture::~TGLRenderToTexture()
{
    GLContextClose();
}

GLuint TGLRenderToTexture::MakeRenderbuffer(GLenum format, GLenum attachment)
{
    GLuint name = 0;
    GenRenderbuffer(name);
    BindRenderbuffer(name);
    if (MultiSampling > 1 && StandardForm() && GLFeatures->FramebufferMultisampling)
        GLExt.glRenderbufferStorageMultisample(GL_RENDERBUFFER, MultiSampling, format, m_width, m_height);
    else
        RenderbufferStorage(format, m_width, m_height);
    FramebufferRenderbuffer(attachment, name);
    return name;
}

void TGLRenderToTexture::GLContextOpen()
{
    if (m_glInitialized)
        return;
    const TGLFeatures& f = *GLFeatures;
    const bool cubeMapFaceRefused =
        GLVersion && GLVersion->UnreliableCubeMapFramebuffer && IsCubeMapFace(m_textureTarget);
    if (f.FramebufferSupport != TGLSupportLevel::None && !cubeMapFaceRefused) {
        if (f.MaxRenderbufferEdge < m_width || f.MaxRenderbufferEdge < m_height)
            throw EFramebufferSizeTooLow(
                Format("Maximum renderbuffer (within framebuffer) size is %d x %d in your OpenGL implementation, "
                       "while we require %d x %d",
                       {f.MaxRenderbufferEdge, f.MaxRenderbufferEdge, m_width, m_height}));

        GenFramebuffer(m_framebuffer);
        PushFramebuffer(m_framebuffer);

        const bool packed = Stencil && f.HasPackedDepthStencil;
        const GLenum depthFormat = packed ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT;
        const GLenum depthAttachment = packed ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;

        bool complete = false;
        auto finish = [this, &complete]() {
            BindRenderbuffer(0);
            GLenum attachment = 0;
            PopFramebuffer(attachment);
            if (Buffer == rtbDepth) {
                glDrawBuffer(attachment);
                glReadBuffer(attachment);
            }
            if (!complete)
                GLContextClose();
        };
        try {
            switch (Buffer) {
            case rtbColor:
                FramebufferTexture2D(GL_COLOR_ATTACHMENT0, m_textureTarget, m_texture);
                m_depthBuffer = MakeRenderbuffer(depthFormat, depthAttachment);
                break;
            case rtbDepth:
                glDrawBuffer(GL_NONE);
                glReadBuffer(GL_NONE);
                FramebufferTexture2D(depthAttachment, m_textureTarget, m_texture);
                break;
            case rtbColorAndDepth:
                FramebufferTexture2D(GL_COLOR_ATTACHMENT0, m_textureTarget, m_texture);
                FramebufferTexture2D(depthAttachment, DepthTextureTarget, DepthTexture);
                break;
            case rtbNone:
                m_colorBuffer = MakeRenderbuffer(ColorBufferAlpha ? GL_RGBA : GL_RGB, GL_COLOR_ATTACHMENT0);
                m_depthBuffer = MakeRenderbuffer(depthFormat, depthAttachment);
                break;
            default: throw EInternalError("Buffer 1?");
            }
            if (Stencil && !f.HasPackedDepthStencil)
                m_stencilBuffer = MakeRenderbuffer(GL_STENCIL_INDEX, GL_STENCIL_ATTACHMENT);

            const GLenum status = CheckFramebufferStatus();
            complete = status == GL_FRAMEBUFFER_COMPLETE;
            if (status == GL_FRAMEBUFFER_UNSUPPORTED)
                OnWarning(wtMinor, "FBO",
                          "Unsupported framebuffer configuration, will fallback to glCopyTexSubImage2D approach. If "
                          "your window is invisible (like for \"mirscope --screenshot\"), you may get only a black "
                          "screen.");
            else if (!complete)
                throw EFramebufferInvalid(Format("Framebuffer check failed: %s (FBO error number %d)",
                                                 {FramebufferStatusToString(status), static_cast<int>(status)}));
        } catch (...) {
            finish();
            throw;
        }
        finish();
    }
    m_glInitialized = true;
}

void TGLRenderToTexture::GLContextClose()
{
    if (m_colorBuffer != 0) {
        DeleteRenderbuffer(m_colorBuffer);
        m_colorBuffer = 0;
    }
    if (m_depthBuffer != 0) {
        DeleteRenderbuffer(m_depthBuffer);
        m_depthBuffer = 0;
    }
    if (m_stencilBuffer != 0) {
        DeleteRenderbuffer(m_stencilBuffer);
        m_stencilBuffer = 0;
    }
    if (m_framebuffer != 0) {
        DeleteFramebuffer(m_framebuffer);
        m_framebuffer = 0;
    }
    m_framebufferBound = false;
    m_glInitialized = false;
}

void TGLRenderToTexture::SetTexture(GLuint texture, GLenum textureTarget)
{
    if (texture == m_texture && textureTarget == m_textureTarget)
        return;
    m_texture = texture;
    m_textureTarget = textureTarget;
    if (m_framebuffer != 0) {
        if (!m_framebufferBound)
            PushFramebuffer(m_framebuffer);
        FramebufferTexture2D(GL_COLOR_ATTACHMENT0, m_textureTarget, m_texture);
        if (!m_framebufferBound) {
            GLenum attachment = 0;
            PopFramebuffer(attachment);
        }
    }
}

void TGLRenderToTexture::RenderBegin()
{
    if (m_framebuffer != 0 && !m_framebufferBound) {
        PushFramebuffer(m_framebuffer);
        m_framebufferBound = true;
        if (Buffer == rtbDepth) {
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
        }
    }
}

void TGLRenderToTexture::RenderEnd(bool renderBeginFollows)
{
    if (m_framebuffer != 0) {
        if (!renderBeginFollows) {
            GLenum attachment = 0;
            PopFramebuffer(attachment);
            m_framebufferBound = false;
            if (Buffer == rtbDepth) {
                glDrawBuffer(attachment);
                glReadBuffer(attachment);
            }
        }
    } else if (Buffer != rtbNone) {
        // No framebuffer: what was drawn to the window becomes the texture.
        glBindTexture(CompleteTextureTarget, m_texture);
        glReadBuffer(GL_BACK);
        glCopyTexSubImage2D(m_textureTarget, 0, 0, 0, 0, 0, m_width, m_height);
        if (Buffer == rtbColorAndDepth) {
            glBindTexture(DepthTextureTarget, DepthTexture);
            glReadBuffer(GL_BACK);
            glCopyTexSubImage2D(DepthTextureTarget, 0, 0, 0, 0, 0, m_width, m_height);
        }
    }
}

void TGLRenderToTexture::GenerateMipmap()
{
    glBindTexture(CompleteTextureTarget, m_texture);
    ::GenerateMipmap(CompleteTextureTarget);
}
