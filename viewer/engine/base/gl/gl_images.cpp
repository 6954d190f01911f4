#include "viewer/engine/base/gl/gl_images.h"

#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/base/logging.h"

#include <cstddef>

namespace {

GLuint g_pointVbo = 0;

// The buffer goes with the last context.
void FreePointVbo()
{
    GLFreeBuffer(g_pointVbo);
}

struct TRegisterFreePointVbo {
    TRegisterFreePointVbo()
    {
        RegisterReleaseGLInformation();
        GLContextCloseEvents().Add(FreePointVbo);
    }
} g_registerFreePointVbo;

// One vertex of the quad as the buffer holds it.
struct TPoint {
    std::int16_t X, Y;
    float S, T;
};
static_assert(sizeof(TPoint) == 12 && offsetof(TPoint, S) == 4);

bool VertexBuffersUsable()
{
    return GLFeatures && GLFeatures->UseVertexBuffers && g_pointVbo != 0;
}

}  // namespace

GLuint TGLImage::PointVbo()
{
    return g_pointVbo;
}

TGLImage::TGLImage(const TEncodedImage& image, bool smoothScaling)
{
    const TZidariImage* source = dynamic_cast<const TZidariImage*>(&image);
    // Refuses classes OpenGL cannot take before any name is made.
    const GLenum format = ImageGLFormat(image);
    const GLint internalFormat = ImageGLInternalFormat(image);
    const GLenum type = ImageGLType(image);

    glGenTextures(1, &m_texture);
    try {
        glBindTexture(GL_TEXTURE_2D, m_texture);
        std::unique_ptr<TZidariImage> resized;
        if (!IsTextureSized(*source, tsmAny))
            resized = ResizeToTextureSize(*source, tsmAny);
        const TZidariImage& upload = resized ? *resized : *source;
        GLint savedAlignment = 0;
        PrepareUnpackAlignment(savedAlignment, upload);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, static_cast<GLsizei>(upload.Width()),
                     static_cast<GLsizei>(upload.Height()), 0, format, type, upload.RawPixels());
        RestoreUnpackAlignment(savedAlignment, upload);
    } catch (...) {
        GLFreeTexture(m_texture);
        throw;
    }

    m_width = source->Width();
    m_height = source->Height();
    m_alpha = source->AlphaChannel(5, 0.01f);

    const TMagFilter mag = smoothScaling ? magLinear : magNearest;
    const TMinFilter min = smoothScaling ? minLinear : minNearest;
    SetTextureFilter(GL_TEXTURE_2D, TextureFilter(min, mag));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(GLFeatures->ClampToEdgeMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(GLFeatures->ClampToEdgeMode));

    if (g_pointVbo == 0 && GLFeatures->UseVertexBuffers)
        GLExt.glGenBuffers(1, &g_pointVbo);
}

TGLImage::~TGLImage()
{
    GLFreeTexture(m_texture);
}

void TGLImage::AlphaBegin() const
{
    switch (m_alpha) {
    case acSimpleYesNo:
        glAlphaFunc(GL_GEQUAL, 0.5f);
        glEnable(GL_ALPHA_TEST);
        break;
    case acFullRange:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        break;
    default: break;
    }
}

void TGLImage::AlphaEnd() const
{
    switch (m_alpha) {
    case acSimpleYesNo: glDisable(GL_ALPHA_TEST); break;
    case acFullRange: glDisable(GL_BLEND); break;
    default: break;
    }
}

void TGLImage::Draw(std::int32_t x, std::int32_t y, std::int32_t drawWidth, std::int32_t drawHeight, float imageX,
                    float imageY, float imageWidth, float imageHeight)
{
    if (GLFeatures->MultiTextureEnabled && GLExt.glActiveTexture)
        GLExt.glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    GLEnableTexture(tt2D);

    const float left = imageX / static_cast<float>(m_width);
    const float bottom = imageY / static_cast<float>(m_height);
    const float right = (imageX + imageWidth) / static_cast<float>(m_width);
    const float top = (imageY + imageHeight) / static_cast<float>(m_height);
    auto position = [](std::int32_t v) { return static_cast<std::int16_t>(v); };
    const TPoint points[4] = {
        {position(x), position(y), left, bottom},
        {position(x + drawWidth), position(y), right, bottom},
        {position(x + drawWidth), position(y + drawHeight), right, top},
        {position(x), position(y + drawHeight), left, top},
    };

    // Without buffer objects the quad goes from client memory.
    const bool vbo = VertexBuffersUsable();
    const void* positions = &points[0].X;
    const void* texCoords = &points[0].S;
    if (vbo) {
        GLExt.glBindBuffer(GL_ARRAY_BUFFER, g_pointVbo);
        GLExt.glBufferData(GL_ARRAY_BUFFER, sizeof(points), points, GL_STREAM_DRAW);
        positions = reinterpret_cast<const void*>(offsetof(TPoint, X));
        texCoords = reinterpret_cast<const void*>(offsetof(TPoint, S));
    }

    AlphaBegin();
    glLoadIdentity();
    SetGLColorRGBA(Color);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_SHORT, sizeof(TPoint), positions);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TPoint), texCoords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    AlphaEnd();

    if (vbo) {
        GLExt.glBindBuffer(GL_ARRAY_BUFFER, 0);
        GLExt.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    GLEnableTexture(ttNone);
}

void TGLImage::Draw(std::int32_t x, std::int32_t y)
{
    Draw(x, y, static_cast<std::int32_t>(m_width), static_cast<std::int32_t>(m_height), 0, 0,
         static_cast<float>(m_width), static_cast<float>(m_height));
}

void TGLImage::Draw(const TRectangle& screenRect)
{
    Draw(screenRect.Left, screenRect.Bottom, static_cast<std::int32_t>(screenRect.Width),
         static_cast<std::int32_t>(screenRect.Height), 0, 0, static_cast<float>(m_width), static_cast<float>(m_height));
}

void TGLImage::Draw3x3(std::int32_t x, std::int32_t y, std::int32_t drawWidth, std::int32_t drawHeight,
                       std::int32_t cornerTop, std::int32_t cornerRight, std::int32_t cornerBottom,
                       std::int32_t cornerLeft)
{
    const std::int32_t t = cornerTop, r = cornerRight, b = cornerBottom, l = cornerLeft;
    const std::int32_t w = static_cast<std::int32_t>(m_width), h = static_cast<std::int32_t>(m_height);
    const std::int32_t dw = drawWidth, dh = drawHeight;
    if (l + r >= w || l + r >= dw || t + b >= h || t + b >= dh) {
        if (Log() && !IgnoreTooLargeCorners)
            WritelnLogFormat("Draw3x3",
                             "Image corners are too large to draw it: corners are %d %d %d %d, image size is %d %d, "
                             "draw area size is %d %d",
                             {t, r, b, l, w, h, dw, dh});
        return;
    }

    auto f = [](std::int32_t v) { return static_cast<float>(v); };
    // Alpha set once for the nine parts.
    const TAlphaChannel savedAlpha = m_alpha;
    AlphaBegin();
    m_alpha = acNone;
    try {
        Draw(x, y, l, b, 0, 0, f(l), f(b));
        Draw(x + dw - r, y, r, b, f(w - r), 0, f(r), f(b));
        Draw(x + dw - r, y + dh - t, r, t, f(w - r), f(h - t), f(r), f(t));
        Draw(x, y + dh - t, l, t, 0, f(h - t), f(l), f(t));
        Draw(x + l, y, dw - l - r, b, f(l), 0, f(w - l - r), f(b));
        Draw(x + l, y + dh - t, dw - l - r, t, f(l), f(h - t), f(w - l - r), f(t));
        Draw(x, y + b, l, dh - t - b, 0, f(b), f(l), f(h - t - b));
        Draw(x + dw - r, y + b, r, dh - t - b, f(w - r), f(b), f(r), f(h - t - b));
        // Half a pixel inside its borders, so the stretched centre does not sample its neighbours.
        Draw(x + l, y + b, dw - l - r, dh - t - b, f(l) + 0.51f, f(b) + 0.51f, f(w - l - r) - 1.02f,
             f(h - t - b) - 1.02f);
    } catch (...) {
        m_alpha = savedAlpha;
        AlphaEnd();
        throw;
    }
    m_alpha = savedAlpha;
    AlphaEnd();
}

void TGLImage::Draw3x3(const TRectangle& screenRect, const TVector4Integer& corners)
{
    Draw3x3(screenRect.Left, screenRect.Bottom, static_cast<std::int32_t>(screenRect.Width),
            static_cast<std::int32_t>(screenRect.Height), corners[0], corners[1], corners[2], corners[3]);
}

GLenum ColorBufferGL(TColorBuffer buffer)
{
    switch (buffer) {
    case cbFront: return GL_FRONT;
    case cbBack: return GL_BACK;
    case cbColorAttachment0: return GL_COLOR_ATTACHMENT0;
    }
    throw EInternalError("ColorBufferGL: buffer?");
}

std::unique_ptr<TZidariImage> GrabScreenImage(TImageClass imageClass, const TRectangle& rect, TColorBuffer readBuffer)
{
    std::unique_ptr<TZidariImage> image = imageClass->Create(rect.Width, rect.Height, 1);
    const GLenum format = ImageGLFormat(*image);
    const GLenum type = ImageGLType(*image);
    glReadBuffer(ColorBufferGL(readBuffer));
    GLint savedAlignment = 0;
    PreparePackAlignment(savedAlignment, *image);
    glReadPixels(rect.Left, rect.Bottom, static_cast<GLsizei>(rect.Width), static_cast<GLsizei>(rect.Height), format,
                 type, image->RawPixels());
    RestorePackAlignment(savedAlignment, *image);
    return image;
}

std::unique_ptr<TRGBImage> GrabScreenRGBImage(const TRectangle& rect, TColorBuffer readBuffer)
{
    std::unique_ptr<TZidariImage> image = GrabScreenImage(TRGBImage::Class(), rect, readBuffer);
    return std::unique_ptr<TRGBImage>(static_cast<TRGBImage*>(image.release()));
}
