// 2D images on screen: an engine image uploaded once as a texture and drawn
// as a window-aligned rectangle (whole, a part, stretched, or as a
// nine-part frame whose corners keep their size), and reading a rectangle
// of the colour buffer back into a new engine image.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/rectangles.h"

#include <cstdint>
#include <memory>

class TGLImage {
public:
    // The image (an uncompressed class OpenGL takes) is uploaded and not kept.
    // smoothScaling chooses linear filtering, else nearest.
    TGLImage(const TEncodedImage& image, bool smoothScaling);
    ~TGLImage();
    TGLImage(const TGLImage&) = delete;
    TGLImage& operator=(const TGLImage&) = delete;

    // The size of the image given at creation, not of the possibly larger texture.
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    GLuint Texture() const { return m_texture; }
    TAlphaChannel Alpha() const { return m_alpha; }
    // How the alpha channel is drawn from now on (test, blending or not at all).
    void SetAlpha(TAlphaChannel value) { m_alpha = value; }

    // Whether Draw3x3 logs nothing about corners too large to draw.
    bool IgnoreTooLargeCorners = false;
    // What the texture is modulated with.
    TVector4Single Color{1, 1, 1, 1};

    // The caller has set a projection in window pixels; the modelview matrix is reset.
    void Draw(std::int32_t x, std::int32_t y);
    void Draw(std::int32_t x, std::int32_t y, std::int32_t drawWidth, std::int32_t drawHeight, float imageX,
              float imageY, float imageWidth, float imageHeight);
    // The whole image stretched into the rectangle.
    void Draw(const TRectangle& screenRect);

    // Corners keep their size; edges and centre stretch. Nothing is drawn
    // when the corners do not fit into the image or the draw area.
    void Draw3x3(std::int32_t x, std::int32_t y, std::int32_t drawWidth, std::int32_t drawHeight,
                 std::int32_t cornerTop, std::int32_t cornerRight, std::int32_t cornerBottom, std::int32_t cornerLeft);
    // Corners in the order top, right, bottom, left.
    void Draw3x3(const TRectangle& screenRect, const TVector4Integer& corners);

    // The buffer object all images draw their quad through (0 before the first image).
    static GLuint PointVbo();

private:
    void AlphaBegin() const;
    void AlphaEnd() const;

    GLuint m_texture = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    TAlphaChannel m_alpha = acNone;
};

enum TColorBuffer : std::uint8_t { cbFront, cbBack, cbColorAttachment0 };
GLenum ColorBufferGL(TColorBuffer buffer);

// A new image of the class with the rectangle's pixels (rows bottom-up).
std::unique_ptr<TZidariImage> GrabScreenImage(TImageClass imageClass, const TRectangle& rect, TColorBuffer readBuffer);
std::unique_ptr<TRGBImage> GrabScreenRGBImage(const TRectangle& rect, TColorBuffer readBuffer);
