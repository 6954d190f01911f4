// Rendering into textures: a framebuffer object that makes drawing go into
// a texture (generated textures, shadow maps, screen effects), with the
// fall-back of copying the drawn window into the texture where framebuffer
// objects are missing or refused; and the process-wide stack of bound
// framebuffers that lets render targets nest.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"

#include <cstdint>
#include <string>

ZIDARI_EXCEPTION_CLASS(EFramebufferError, Exception);
ZIDARI_EXCEPTION_CLASS(EFramebufferSizeTooLow, EFramebufferError);
ZIDARI_EXCEPTION_CLASS(EFramebufferInvalid, EFramebufferError);

// Binds the framebuffer and remembers it on the stack.
void PushFramebuffer(GLuint name);
// Binds the framebuffer below the top (0 when none); previousAttachment is
// GL_COLOR_ATTACHMENT0 while a framebuffer stays bound, GL_BACK otherwise.
void PopFramebuffer(GLenum& previousAttachment);
// Names on the stack, bottom first.
std::int32_t FramebufferStackCount();
// The framebuffer that stands for the window below the stack: 0, or the
// offscreen framebuffer of a context that has no window.
void SetWindowFramebuffer(GLuint name);
GLuint WindowFramebuffer();

// The text of a glCheckFramebufferStatus answer.
std::string FramebufferStatusToString(GLenum status);

enum TRenderToTextureBuffer : std::uint8_t {
    // A colour texture with a depth render buffer.
    rtbColor = 0,
    // A depth texture only.
    rtbDepth = 1,
    // A colour texture and a depth texture.
    rtbColorAndDepth = 2,
    // Colour and depth render buffers; nothing attached as texture.
    rtbNone = 3
};

class TGLRenderToTexture {
public:
    TGLRenderToTexture(std::int32_t width, std::int32_t height);
    ~TGLRenderToTexture();
    TGLRenderToTexture(const TGLRenderToTexture&) = delete;
    TGLRenderToTexture& operator=(const TGLRenderToTexture&) = delete;

    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }

    // The colour texture (for rtbDepth the depth texture) and the target it
    // is attached by: GL_TEXTURE_2D or one cube-map face.
    GLuint Texture() const { return m_texture; }
    GLenum TextureTarget() const { return m_textureTarget; }
    // Attaches the new texture at once when a framebuffer exists.
    void SetTexture(GLuint texture, GLenum textureTarget);

    // The target to bind the texture with (GL_TEXTURE_CUBE_MAP for a face).
    GLenum CompleteTextureTarget = GL_TEXTURE_2D;
    // Of rtbColorAndDepth.
    GLuint DepthTexture = 0;
    GLenum DepthTextureTarget = GL_TEXTURE_2D;
    TRenderToTextureBuffer Buffer = rtbColor;
    bool Stencil = true;
    // The colour render buffer of rtbNone is GL_RGBA when set, else GL_RGB.
    bool ColorBufferAlpha = false;
    std::int32_t MultiSampling = 1;

    // Makes the framebuffer (or settles for the copy fall-back).
    // EFramebufferSizeTooLow and EFramebufferInvalid leave no GL objects behind.
    void GLContextOpen();
    // Deletes the render buffers and the framebuffer; may be opened again.
    void GLContextClose();

    void RenderBegin();
    // With renderBeginFollows the framebuffer stays bound for the next RenderBegin.
    void RenderEnd(bool renderBeginFollows = false);
    void GenerateMipmap();

    bool GLInitialized() const { return m_glInitialized; }
    bool FramebufferBound() const { return m_framebufferBound; }
    // 0 in the copy fall-back.
    GLuint Framebuffer() const { return m_framebuffer; }

private:
    GLuint MakeRenderbuffer(GLenum format, GLenum attachment);

    std::int32_t m_width;
    std::int32_t m_height;
    GLuint m_texture = 0;
    GLenum m_textureTarget = GL_TEXTURE_2D;
    GLuint m_framebuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthBuffer = 0;
    GLuint m_stencilBuffer = 0;
    bool m_framebufferBound = false;
    bool m_glInitialized = false;
};
