// Operations that change or combine images in memory. Byte results are
// rounded to the nearest integer (ties to even) and clamped to 0..255.
#include "viewer/engine/base/images.h"

#include "viewer/engine/base/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
// Resizing

namespace {

// One column's (or row's) source coordinates and fraction of Bilinear sampling.
struct TBilinearSample {
    std::uint32_t Low;
    std::uint32_t High;
    float Fraction;
};

// The destination coordinate maps to the source by the plain ratio, without
// a half-pixel offset.
std::vector<TBilinearSample> BilinearSamples(std::uint32_t sourceSize, std::uint32_t destinationSize)
{
    std::vector<TBilinearSample> samples(destinationSize);
    for (std::uint32_t i = 0; i < destinationSize; ++i) {
        float f = static_cast<float>(std::uint64_t(i) * sourceSize) / static_cast<float>(destinationSize);
        float whole = std::trunc(f);
        std::int64_t low = static_cast<std::int64_t>(whole);
        if (low < 0)
            low = 0;
        if (low > std::int64_t(sourceSize) - 1)
            low = std::int64_t(sourceSize) - 1;
        std::uint32_t high = static_cast<std::uint32_t>(low + 1);
        if (high > sourceSize - 1)
            high = sourceSize - 1;
        samples[i] = {static_cast<std::uint32_t>(low), high, f - whole};
    }
    return samples;
}

// Progress over the destination rows when a title is given, ended also when a row fails.
class TResizeProgress {
public:
    TResizeProgress(std::uint32_t rows, const std::string& title) : m_active(!title.empty())
    {
        if (m_active)
            Progress().Init(rows, title);
    }
    ~TResizeProgress()
    {
        if (m_active)
            Progress().Fini();
    }
    void Step()
    {
        if (m_active)
            Progress().Step(1);
    }

private:
    bool m_active;
};

}  // namespace

void TZidariImage::InternalResize(std::size_t pixelSize, const void* sourcePixels, std::uint32_t sourceWidth,
                                  std::uint32_t sourceHeight, void* destinationPixels, std::uint32_t destinationWidth,
                                  std::uint32_t destinationHeight, TResizeInterpolation interpolation,
                                  TMixColorsFunction mixColors, const std::string& progressTitle)
{
    if (interpolation != TResizeInterpolation::Nearest && interpolation != TResizeInterpolation::Bilinear)
        throw EInternalError("Unknown Interpolation for InternalResize");
    if (destinationWidth == 0 || destinationHeight == 0 || sourceWidth == 0 || sourceHeight == 0)
        return;
    const auto* source = static_cast<const std::uint8_t*>(sourcePixels);
    auto* destination = static_cast<std::uint8_t*>(destinationPixels);
    const std::size_t sourceRow = pixelSize * sourceWidth;
    TResizeProgress progress(destinationHeight, progressTitle);

    if (interpolation == TResizeInterpolation::Nearest) {
        std::vector<std::size_t> columns(destinationWidth);
        for (std::uint32_t x = 0; x < destinationWidth; ++x)
            columns[x] = static_cast<std::size_t>(std::uint64_t(x) * sourceWidth / destinationWidth) * pixelSize;
        for (std::uint32_t y = 0; y < destinationHeight; ++y) {
            const std::uint8_t* row =
                source + static_cast<std::size_t>(std::uint64_t(y) * sourceHeight / destinationHeight) * sourceRow;
            for (std::uint32_t x = 0; x < destinationWidth; ++x, destination += pixelSize)
                std::memcpy(destination, row + columns[x], pixelSize);
            progress.Step();
        }
        return;
    }

    std::vector<TBilinearSample> columns = BilinearSamples(sourceWidth, destinationWidth);
    std::vector<TBilinearSample> rows = BilinearSamples(sourceHeight, destinationHeight);
    for (std::uint32_t y = 0; y < destinationHeight; ++y) {
        const TBilinearSample& sy = rows[y];
        const std::uint8_t* row0 = source + sy.Low * sourceRow;
        const std::uint8_t* row1 = source + sy.High * sourceRow;
        const float fy = sy.Fraction;
        for (std::uint32_t x = 0; x < destinationWidth; ++x, destination += pixelSize) {
            const TBilinearSample& sx = columns[x];
            const float fx = sx.Fraction;
            TVector4Single weights{{fx * fy, (1 - fx) * fy, (1 - fx) * (1 - fy), fx * (1 - fy)}};
            mixColors(destination, weights, row1 + sx.High * pixelSize, row1 + sx.Low * pixelSize,
                      row0 + sx.Low * pixelSize, row0 + sx.High * pixelSize);
        }
        progress.Step();
    }
}

void TZidariImage::Resize(std::uint32_t newWidth, std::uint32_t newHeight, TResizeInterpolation interpolation,
                          const std::string& progressTitle)
{
    if (newWidth == 0)
        newWidth = m_width;
    if (newHeight == 0)
        newHeight = m_height;
    if (newWidth == m_width && newHeight == m_height)
        return;
    const std::uint64_t newSliceBytes = std::uint64_t(newWidth) * newHeight * PixelSize();
    const std::uint64_t oldSliceBytes = SlicePixelCount() * PixelSize();
    std::uint8_t* block = (newWidth && newHeight && m_depth) ? AllocatePixels(newSliceBytes * m_depth) : nullptr;
    try {
        // Every slice is resampled, so the block always matches Width × Height × Depth.
        if (block && m_rawPixels)
            for (std::uint32_t z = 0; z < m_depth; ++z)
                InternalResize(PixelSize(), m_rawPixels + z * oldSliceBytes, m_width, m_height,
                               block + z * newSliceBytes, newWidth, newHeight, interpolation, ImageClass()->MixColors,
                               progressTitle);
    } catch (...) {
        std::free(block);
        throw;
    }
    std::uint32_t depth = m_depth;
    FreePixels();
    m_rawPixels = block;
    m_width = newWidth;
    m_height = newHeight;
    m_depth = depth;
    if (!block)
        FreePixels();
}

std::unique_ptr<TZidariImage> TZidariImage::MakeResized(std::uint32_t newWidth, std::uint32_t newHeight,
                                                        TResizeInterpolation interpolation,
                                                        const std::string& progressTitle) const
{
    if (newWidth == 0)
        newWidth = m_width;
    if (newHeight == 0)
        newHeight = m_height;
    std::unique_ptr<TZidariImage> result = ImageClass()->Create(newWidth, newHeight, m_depth ? m_depth : 1);
    if (m_rawPixels && !result->IsNull()) {
        const std::uint64_t oldSliceBytes = SlicePixelCount() * PixelSize();
        const std::uint64_t newSliceBytes = std::uint64_t(newWidth) * newHeight * PixelSize();
        for (std::uint32_t z = 0; z < m_depth; ++z)
            InternalResize(PixelSize(), m_rawPixels + z * oldSliceBytes, m_width, m_height,
                           result->m_rawPixels + z * newSliceBytes, newWidth, newHeight, interpolation,
                           ImageClass()->MixColors, progressTitle);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Rotating and mirroring

std::unique_ptr<TZidariImage> TZidariImage::MakeRotated(int quarterTurns) const
{
    int k = quarterTurns % 4;
    if (k < 0)
        k += 4;
    if (k == 0)
        return MakeCopy();
    const std::size_t ps = PixelSize();
    const bool swapped = k != 2;
    std::unique_ptr<TZidariImage> result =
        ImageClass()->Create(swapped ? m_height : m_width, swapped ? m_width : m_height, 1);
    if (result->IsNull() || !m_rawPixels)
        return result;
    for (std::uint32_t y = 0; y < m_height; ++y)
        for (std::uint32_t x = 0; x < m_width; ++x) {
            std::uint32_t tx, ty;
            if (k == 1) {
                tx = y;
                ty = m_width - 1 - x;
            } else if (k == 2) {
                tx = m_width - 1 - x;
                ty = m_height - 1 - y;
            } else {
                tx = m_height - 1 - y;
                ty = x;
            }
            std::memcpy(result->PixelPtr(tx, ty), PixelPtr(x, y), ps);
        }
    return result;
}

void TZidariImage::FlipHorizontal()
{
    if (m_width == 0 || !m_rawPixels)
        return;
    const std::size_t ps = PixelSize();
    std::uint8_t buffer[16];
    for (std::uint32_t y = 0; y < m_height; ++y) {
        std::uint8_t* row = RowPtr(y);
        for (std::uint32_t x = 0; x < m_width / 2; ++x) {
            std::uint8_t* a = row + x * ps;
            std::uint8_t* b = row + (m_width - 1 - x) * ps;
            std::memcpy(buffer, a, ps);
            std::memcpy(a, b, ps);
            std::memcpy(b, buffer, ps);
        }
    }
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// The rectangle of DrawFrom cut to what lies inside both images; false when nothing is left.
bool ClipDrawRectangle(const TZidariImage& target, const TZidariImage& source, std::int64_t& x, std::int64_t& y,
                       std::int64_t& sourceX, std::int64_t& sourceY, std::int64_t& width, std::int64_t& height)
{
    if (sourceX < 0) {
        x -= sourceX;
        width += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        y -= sourceY;
        height += sourceY;
        sourceY = 0;
    }
    if (x < 0) {
        sourceX -= x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        sourceY -= y;
        height += y;
        y = 0;
    }
    width = std::min({width, std::int64_t(source.Width()) - sourceX, std::int64_t(target.Width()) - x});
    height = std::min({height, std::int64_t(source.Height()) - sourceY, std::int64_t(target.Height()) - y});
    return width > 0 && height > 0 && !source.IsNull() && !target.IsNull();
}

}  // namespace

void TZidariImage::DrawFrom(const TZidariImage& source, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                            std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight)
{
    if (source.ImageClass() != ImageClass())
        throw Exception(Format("Cannot draw pixels from image class %s to %s", {source.ClassName(), ClassName()}));
    std::int64_t dx = x, dy = y, sx = sourceX, sy = sourceY, w = sourceWidth, h = sourceHeight;
    if (!ClipDrawRectangle(*this, source, dx, dy, sx, sy, w, h))
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * PixelSize();
    for (std::int64_t r = 0; r < h; ++r)
        std::memmove(PixelPtr(std::uint32_t(dx), std::uint32_t(dy + r)),
                     source.PixelPtr(std::uint32_t(sx), std::uint32_t(sy + r)), rowBytes);
}

void TZidariImage::DrawFrom(const TZidariImage& source, std::int32_t x, std::int32_t y)
{
    DrawFrom(source, x, y, 0, 0, static_cast<std::int32_t>(source.Width()), static_cast<std::int32_t>(source.Height()));
}

void TRGBImage::DrawFrom(const TZidariImage& source, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                         std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight)
{
    if (source.ImageClass() != TRGBAlphaImage::Class()) {
        TZidariImage::DrawFrom(source, x, y, sourceX, sourceY, sourceWidth, sourceHeight);
        return;
    }
    const auto& rgba = static_cast<const TRGBAlphaImage&>(source);
    std::int64_t dx = x, dy = y, sx = sourceX, sy = sourceY, w = sourceWidth, h = sourceHeight;
    if (!ClipDrawRectangle(*this, source, dx, dy, sx, sy, w, h))
        return;
    for (std::int64_t i = 0; i < h; ++i) {
        const TVector4Byte* s = rgba.PixelPtr(std::uint32_t(sx), std::uint32_t(sy + i));
        TVector3Byte* d = PixelPtr(std::uint32_t(dx), std::uint32_t(dy + i));
        for (std::int64_t j = 0; j < w; ++j, ++s, ++d)
            for (int c = 0; c < 3; ++c) {
                if (rgba.PremultipliedAlpha) {
                    int v = (*d)[c] + (*s)[c];
                    (*d)[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
                } else {
                    (*d)[c] = RoundClampByte(float((*d)[c]) + std::nearbyint(float((*s)[c]) * (*s)[3] / 255.0f));
                }
            }
    }
}

// ---------------------------------------------------------------------------
// Interpolation and mixing

void TZidariImage::CheckLerpWith(const TZidariImage& second) const
{
    // Depth is compared too: every slice is blended, so a thinner second image would be read past its end.
    if (m_width != second.m_width || m_height != second.m_height || m_depth != second.m_depth)
        throw EImageLerpDifferentSizes(
            Format("Linear interpolation not possible, images have different sizes: first has %d x %d, second "
                   "has %d x %d",
                   {m_width, m_height, second.m_width, second.m_height}));
    if (!second.ImageClass()->InheritsFrom(ImageClass()))
        throw EImageLerpInvalidClasses(
            Format("Linear interpolation between %s and %s class not possible", {ClassName(), second.ClassName()}));
}

namespace {

void LerpBytes(std::uint8_t* target, const std::uint8_t* second, std::uint64_t count, float value)
{
    for (std::uint64_t i = 0; i < count; ++i)
        target[i] = RoundClampByte(target[i] + (float(second[i]) - float(target[i])) * value);
}

template <int N>
void MixBytes(void* outputPixel, const TVector4Single& w, const void* p0, const void* p1, const void* p2,
              const void* p3)
{
    auto* out = static_cast<std::uint8_t*>(outputPixel);
    const auto* c0 = static_cast<const std::uint8_t*>(p0);
    const auto* c1 = static_cast<const std::uint8_t*>(p1);
    const auto* c2 = static_cast<const std::uint8_t*>(p2);
    const auto* c3 = static_cast<const std::uint8_t*>(p3);
    for (int i = 0; i < N; ++i)
        out[i] = RoundClampByte(w[0] * c0[i] + w[1] * c1[i] + w[2] * c2[i] + w[3] * c3[i]);
}

}  // namespace

void TRGBImage::LerpWith(float value, const TZidariImage& second)
{
    CheckLerpWith(second);
    LerpBytes(m_rawPixels, static_cast<const std::uint8_t*>(second.RawPixels()), Size(), value);
}

void TRGBAlphaImage::LerpWith(float value, const TZidariImage& second)
{
    CheckLerpWith(second);
    LerpBytes(m_rawPixels, static_cast<const std::uint8_t*>(second.RawPixels()), Size(), value);
}

void TGrayscaleImage::LerpWith(float value, const TZidariImage& second)
{
    CheckLerpWith(second);
    LerpBytes(m_rawPixels, static_cast<const std::uint8_t*>(second.RawPixels()), Size(), value);
}

void TGrayscaleAlphaImage::LerpWith(float value, const TZidariImage& second)
{
    CheckLerpWith(second);
    LerpBytes(m_rawPixels, static_cast<const std::uint8_t*>(second.RawPixels()), Size(), value);
}

void TRGBFloatImage::LerpWith(float value, const TZidariImage& second)
{
    CheckLerpWith(second);
    float* target = reinterpret_cast<float*>(m_rawPixels);
    const float* other = static_cast<const float*>(second.RawPixels());
    for (std::uint64_t i = 0, n = PixelCount() * 3; i < n; ++i)
        target[i] = target[i] + (other[i] - target[i]) * value;
}

void TRGBImage::MixColors(void* out, const TVector4Single& w, const void* p0, const void* p1, const void* p2,
                          const void* p3)
{
    MixBytes<3>(out, w, p0, p1, p2, p3);
}

void TRGBAlphaImage::MixColors(void* out, const TVector4Single& w, const void* p0, const void* p1, const void* p2,
                               const void* p3)
{
    MixBytes<4>(out, w, p0, p1, p2, p3);
}

void TGrayscaleImage::MixColors(void* out, const TVector4Single& w, const void* p0, const void* p1, const void* p2,
                                const void* p3)
{
    MixBytes<1>(out, w, p0, p1, p2, p3);
}

void TGrayscaleAlphaImage::MixColors(void* out, const TVector4Single& w, const void* p0, const void* p1, const void* p2,
                                     const void* p3)
{
    MixBytes<2>(out, w, p0, p1, p2, p3);
}

void TRGBFloatImage::MixColors(void* out, const TVector4Single& w, const void* p0, const void* p1, const void* p2,
                               const void* p3)
{
    auto* o = static_cast<float*>(out);
    const auto* c0 = static_cast<const float*>(p0);
    const auto* c1 = static_cast<const float*>(p1);
    const auto* c2 = static_cast<const float*>(p2);
    const auto* c3 = static_cast<const float*>(p3);
    for (int i = 0; i < 3; ++i)
        o[i] = w[0] * c0[i] + w[1] * c1[i] + w[2] * c2[i] + w[3] * c3[i];
}

// ---------------------------------------------------------------------------
// Colour operations

namespace {

TVector3Byte Transformed(const TMatrix3Single& m, const std::uint8_t* p)
{
    const float r = p[0], g = p[1], b = p[2];
    return {{RoundClampByte(m[0][0] * r + m[1][0] * g + m[2][0] * b),
             RoundClampByte(m[0][1] * r + m[1][1] * g + m[2][1] * b),
             RoundClampByte(m[0][2] * r + m[1][2] * g + m[2][2] * b)}};
}

}  // namespace

void TRGBImage::InvertRGBColors()
{
    for (std::uint64_t i = 0, n = Size(); i < n; ++i)
        m_rawPixels[i] = static_cast<std::uint8_t>(255 - m_rawPixels[i]);
}

void TRGBAlphaImage::InvertRGBColors()
{
    TVector4Byte* p = AlphaPixels();
    for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
        for (int c = 0; c < 3; ++c)
            p[i][c] = static_cast<std::uint8_t>(255 - p[i][c]);
}

void TRGBImage::SetColorRGB(std::uint32_t x, std::uint32_t y, const TVector3Single& color)
{
    TVector3Byte* p = PixelPtr(x, y);
    for (int c = 0; c < 3; ++c)
        (*p)[c] = FloatToByteChannel(color[c]);
}

void TRGBAlphaImage::SetColorRGB(std::uint32_t x, std::uint32_t y, const TVector3Single& color)
{
    TVector4Byte* p = PixelPtr(x, y);
    for (int c = 0; c < 3; ++c)
        (*p)[c] = FloatToByteChannel(color[c]);
}

void TRGBFloatImage::SetColorRGB(std::uint32_t x, std::uint32_t y, const TVector3Single& color)
{
    *PixelPtr(x, y) = color;
}

void TRGBImage::Clear(const TVector4Byte& pixel)
{
    TVector3Byte* p = RGBPixels();
    for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
        p[i] = {{pixel[0], pixel[1], pixel[2]}};
}

bool TRGBImage::IsClear(const TVector4Byte& pixel) const
{
    const TVector3Byte* p = RGBPixels();
    for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
        if (p[i][0] != pixel[0] || p[i][1] != pixel[1] || p[i][2] != pixel[2])
            return false;
    return true;
}

void TRGBAlphaImage::Clear(const TVector4Byte& pixel)
{
    TVector4Byte* p = AlphaPixels();
    for (std::uint64_t i = 0, n = SlicePixelCount(); i < n; ++i)
        p[i] = pixel;
}

bool TRGBAlphaImage::IsClear(const TVector4Byte& pixel) const
{
    const TVector4Byte* p = AlphaPixels();
    for (std::uint64_t i = 0, n = SlicePixelCount(); i < n; ++i)
        if (std::memcmp(&p[i], &pixel, 4) != 0)
            return false;
    return true;
}

void TRGBImage::TransformRGB(const TMatrix3Single& matrix)
{
    TVector3Byte* p = RGBPixels();
    for (std::uint64_t i = 0, n = SlicePixelCount(); i < n; ++i)
        p[i] = Transformed(matrix, p[i].Data);
}

void TRGBAlphaImage::TransformRGB(const TMatrix3Single& matrix)
{
    TVector4Byte* p = AlphaPixels();
    for (std::uint64_t i = 0, n = SlicePixelCount(); i < n; ++i) {
        TVector3Byte t = Transformed(matrix, p[i].Data);
        p[i] = {{t[0], t[1], t[2], p[i][3]}};
    }
}

void TRGBImage::ModulateRGB(const TColorModulatorByteFunc& colorModulator)
{
    if (!colorModulator)
        return;
    TVector3Byte* p = RGBPixels();
    for (std::uint64_t i = 0, n = SlicePixelCount(); i < n; ++i)
        p[i] = colorModulator(p[i]);
}

void TRGBAlphaImage::ModulateRGB(const TColorModulatorByteFunc& colorModulator)
{
    if (!colorModulator)
        return;
    TVector4Byte* p = AlphaPixels();
    for (std::uint64_t i = 0, n = SlicePixelCount(); i < n; ++i) {
        TVector3Byte t = colorModulator(TVector3Byte{{p[i][0], p[i][1], p[i][2]}});
        p[i] = {{t[0], t[1], t[2], p[i][3]}};
    }
}
