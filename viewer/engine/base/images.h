// The engine's images: one class per pixel kind over one contiguous block
// of pixels (row 0 at the bottom, as OpenGL takes texture rows), S3TC
// block-compressed data as DDS files hold it, the conversions between pixel
// kinds, alpha classification, and the processing operations that resize,
// rotate, mirror, draw, blend and recolour images in memory.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vector_types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Errors

ZIDARI_EXCEPTION_CLASS(EImageLerpError, Exception);
ZIDARI_EXCEPTION_CLASS(EImageLerpInvalidClasses, EImageLerpError);
ZIDARI_EXCEPTION_CLASS(EImageLerpDifferentSizes, EImageLerpError);
ZIDARI_EXCEPTION_CLASS(EImageAssignmentError, Exception);
ZIDARI_EXCEPTION_CLASS(ECannotFlipS3TCImage, Exception);
ZIDARI_EXCEPTION_CLASS(EImageLoadError, Exception);
ZIDARI_EXCEPTION_CLASS(EInvalidImageFormat, EImageLoadError);
ZIDARI_EXCEPTION_CLASS(EInvalidBMP, EInvalidImageFormat);
ZIDARI_EXCEPTION_CLASS(EInvalidPNG, EInvalidImageFormat);
ZIDARI_EXCEPTION_CLASS(EInvalidPPM, EInvalidImageFormat);
ZIDARI_EXCEPTION_CLASS(EInvalidRGBE, EInvalidImageFormat);
ZIDARI_EXCEPTION_CLASS(EUnableToLoadImage, EImageLoadError);
ZIDARI_EXCEPTION_CLASS(EImageFormatNotSupported, Exception);
ZIDARI_EXCEPTION_CLASS(EImageSaveError, Exception);
ZIDARI_EXCEPTION_CLASS(ELibPngNotAvailable, Exception);
ZIDARI_EXCEPTION_CLASS(EPngTransformError, Exception);

// The largest pixel block a reader makes from a file (1 GiB at start). A
// header asking for more is refused before anything is allocated, so a few
// hostile bytes cannot make the program reserve gigabytes. Process-wide; a
// program (or a fuzz target) may lower it before loading anything.
inline std::uint64_t MaxLoadedImageSize = std::uint64_t(1) << 30;

// ---------------------------------------------------------------------------
// Class values

class TEncodedImage;
class TZidariImage;

// Output pixel = weighted sum of the four pixels (Bilinear resizing).
using TMixColorsFunction = void (*)(void* outputPixel, const TVector4Single& weights, const void* p0, const void* p1,
                                    const void* p2, const void* p3);

// An image class as a value: its name, its parent, and how to make one. The
// loaders hold the class to make as such a value.
struct TImageClassInfo {
    const char* Name;
    const TImageClassInfo* Parent;
    // Null for the classes that cannot be made without more arguments.
    TZidariImage* (*Construct)();
    TMixColorsFunction MixColors;

    // The class itself or one of its ancestors is the other.
    bool InheritsFrom(const TImageClassInfo* ancestor) const;
    // An empty image of the class; EInternalError for a class that cannot be made so.
    std::unique_ptr<TZidariImage> Create() const;
    // Create, then SetSize.
    std::unique_ptr<TZidariImage> Create(std::uint32_t width, std::uint32_t height, std::uint32_t depth = 1) const;
};
using TImageClass = const TImageClassInfo*;

// The classes a caller accepts; empty allows every class. A class is allowed
// when it is listed or derives from a listed one.
using TImageClasses = std::vector<TImageClass>;

bool ImageClassAllowed(TImageClass imageClass, const TImageClasses& allowed);
// "required class [TRGBImage, TRGBAlphaImage]"; "required class [all]" when empty.
std::string AllowedClassesText(const TImageClasses& allowed);

// ---------------------------------------------------------------------------
// Alpha channels

// Ordered so that a larger value asks for more elaborate blending.
enum TAutoAlphaChannel : std::uint8_t { acAuto = 0, acNone = 1, acSimpleYesNo = 2, acFullRange = 3 };
// acNone .. acFullRange: what a classification answers.
using TAlphaChannel = TAutoAlphaChannel;

// a = b when b is larger.
void AlphaMaxVar(TAlphaChannel& a, TAlphaChannel b);
// "AUTO", "NONE", "SIMPLE_YES_NO", "FULL_RANGE" in any letter case; any other
// text gives acAuto and, while warningDone is false, one major warning
// (category "VRML/X3D") that sets warningDone.
TAutoAlphaChannel StringToAutoAlphaChannel(const std::string& text, bool& warningDone);

// ---------------------------------------------------------------------------
// Base classes

// The root of every image: three dimensions and an owned block of data.
class TEncodedImage {
public:
    virtual ~TEncodedImage();
    TEncodedImage(const TEncodedImage&) = delete;
    TEncodedImage& operator=(const TEncodedImage&) = delete;

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    std::uint32_t Depth() const { return m_depth; }
    void* RawPixels() { return m_rawPixels; }
    const void* RawPixels() const { return m_rawPixels; }
    bool IsNull() const { return m_rawPixels == nullptr; }

    // Whether the pixel kind carries alpha.
    virtual bool HasAlpha() const { return false; }
    virtual TAlphaChannel AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const { return acNone; }

    static TImageClass Class();
    virtual TImageClass ImageClass() const { return Class(); }
    const char* ClassName() const { return ImageClass()->Name; }

protected:
    TEncodedImage() = default;
    // Frees the block and sets every dimension to 0.
    void FreePixels();
    // A new uninitialised block of size bytes (none for 0); EOutOfMemory when refused.
    static std::uint8_t* AllocatePixels(std::uint64_t size);

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_depth = 0;
    std::uint8_t* m_rawPixels = nullptr;
};

// A colour function of ModulateRGB.
using TColorModulatorByteFunc = std::function<TVector3Byte(const TVector3Byte&)>;

enum class TResizeInterpolation : std::uint8_t { Nearest = 0, Bilinear = 1 };

// An uncompressed image. The pixel at (x, y, z) starts PixelSize × (x + (y +
// z × Height) × Width) bytes into RawPixels; rows and slices follow each
// other without padding. Pixel addresses are not bounds-checked.
class TZidariImage : public TEncodedImage {
public:
    static TImageClass Class();
    TImageClass ImageClass() const override { return Class(); }

    // Bytes per pixel and channels per pixel: constants of each class.
    virtual std::size_t PixelSize() const = 0;
    virtual int ColorComponentsCount() const = 0;

    // Nothing when all three equal the current ones; otherwise a new
    // uninitialised block (none when a dimension is 0).
    void SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t depth = 1);
    void SetSizeFrom(const TEncodedImage& other) { SetSize(other.Width(), other.Height(), other.Depth()); }
    void SetNull() { FreePixels(); }
    // Width × Height × Depth × PixelSize.
    std::uint64_t Size() const;

    std::uint8_t* PixelPtr(std::uint32_t x, std::uint32_t y, std::uint32_t z = 0)
    {
        return m_rawPixels + PixelOffset(x, y, z);
    }
    const std::uint8_t* PixelPtr(std::uint32_t x, std::uint32_t y, std::uint32_t z = 0) const
    {
        return m_rawPixels + PixelOffset(x, y, z);
    }
    std::uint8_t* RowPtr(std::uint32_t y, std::uint32_t z = 0) { return PixelPtr(0, y, z); }
    const std::uint8_t* RowPtr(std::uint32_t y, std::uint32_t z = 0) const { return PixelPtr(0, y, z); }

    // A new image of the same class and size with the same bytes.
    std::unique_ptr<TZidariImage> MakeCopy() const;
    // Copies a source of exactly this class; EImageAssignmentError otherwise.
    virtual void Assign(const TZidariImage& source);

    // The source rectangle with its lower-left corner at (x, y). The
    // rectangle is clipped to both images. Default: the source must be of
    // exactly this class, and its bytes are copied.
    virtual void DrawFrom(const TZidariImage& source, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                          std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight);
    // The whole source at (x, y).
    void DrawFrom(const TZidariImage& source, std::int32_t x, std::int32_t y);

    // Operations a class implements or refuses with EInternalError.
    virtual void InvertRGBColors();
    virtual void SetColorRGB(std::uint32_t x, std::uint32_t y, const TVector3Single& color);
    virtual void Clear(const TVector4Byte& pixel);
    virtual bool IsClear(const TVector4Byte& pixel) const;
    virtual void TransformRGB(const TMatrix3Single& matrix);
    virtual void ModulateRGB(const TColorModulatorByteFunc& colorModulator);
    // This becomes this + (second - this) × value, every channel of every slice.
    virtual void LerpWith(float value, const TZidariImage& second);
    // The MixColors of TZidariImage itself: EImageLerpInvalidClasses.
    static void MixColors(void* outputPixel, const TVector4Single& weights, const void* p0, const void* p1,
                          const void* p2, const void* p3);

    // 0 keeps a dimension. Every depth slice is resampled; on failure the
    // image stays as it was.
    void Resize(std::uint32_t newWidth, std::uint32_t newHeight,
                TResizeInterpolation interpolation = TResizeInterpolation::Bilinear,
                const std::string& progressTitle = std::string());
    // A new image of this class and depth with the new width and height (0
    // keeps a dimension), resampled from this one when this has pixels.
    std::unique_ptr<TZidariImage> MakeResized(std::uint32_t newWidth, std::uint32_t newHeight,
                                              TResizeInterpolation interpolation = TResizeInterpolation::Bilinear,
                                              const std::string& progressTitle = std::string()) const;
    // Turned clockwise by quarter turns (modulo 4; negative counts back).
    std::unique_ptr<TZidariImage> MakeRotated(int quarterTurns) const;
    // Mirrors every row of slice 0 in place.
    void FlipHorizontal();

    // Fills one destination block of pixelSize-byte pixels from a source block.
    static void InternalResize(std::size_t pixelSize, const void* sourcePixels, std::uint32_t sourceWidth,
                               std::uint32_t sourceHeight, void* destinationPixels, std::uint32_t destinationWidth,
                               std::uint32_t destinationHeight, TResizeInterpolation interpolation,
                               TMixColorsFunction mixColors, const std::string& progressTitle);

protected:
    TZidariImage() = default;
    std::uint64_t PixelOffset(std::uint32_t x, std::uint32_t y, std::uint32_t z) const
    {
        return PixelSize() * (std::uint64_t(x) + (std::uint64_t(y) + std::uint64_t(z) * m_height) * m_width);
    }
    // Number of pixels of all slices, and of slice 0.
    std::uint64_t PixelCount() const { return std::uint64_t(m_width) * m_height * m_depth; }
    std::uint64_t SlicePixelCount() const { return std::uint64_t(m_width) * m_height; }
    // EImageLerpDifferentSizes or EImageLerpInvalidClasses when second cannot be lerped with this.
    void CheckLerpWith(const TZidariImage& second) const;
};

// ---------------------------------------------------------------------------
// Pixel kinds

// The pixel and row accessors of a pixel kind, typed as its pixel.
template <class TPixel> class TTypedPixelImage : public TZidariImage {
public:
    TPixel* PixelPtr(std::uint32_t x, std::uint32_t y, std::uint32_t z = 0)
    {
        return reinterpret_cast<TPixel*>(TZidariImage::PixelPtr(x, y, z));
    }
    const TPixel* PixelPtr(std::uint32_t x, std::uint32_t y, std::uint32_t z = 0) const
    {
        return reinterpret_cast<const TPixel*>(TZidariImage::PixelPtr(x, y, z));
    }
    TPixel* RowPtr(std::uint32_t y, std::uint32_t z = 0) { return PixelPtr(0, y, z); }
    const TPixel* RowPtr(std::uint32_t y, std::uint32_t z = 0) const { return PixelPtr(0, y, z); }

protected:
    TTypedPixelImage() = default;
};

class TRGBAlphaImage;
class TRGBFloatImage;
class TGrayscaleImage;
class TGrayscaleAlphaImage;

// Red, green, blue bytes.
class TRGBImage : public TTypedPixelImage<TVector3Byte> {
public:
    TRGBImage() = default;
    TRGBImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth = 1) { SetSize(width, height, depth); }
    static TImageClass Class();
    TImageClass ImageClass() const override { return Class(); }
    static constexpr std::size_t ClassPixelSize = 3;
    std::size_t PixelSize() const override { return ClassPixelSize; }
    int ColorComponentsCount() const override { return 3; }

    TVector3Byte* RGBPixels() { return reinterpret_cast<TVector3Byte*>(m_rawPixels); }
    const TVector3Byte* RGBPixels() const { return reinterpret_cast<const TVector3Byte*>(m_rawPixels); }

    // Also takes an RGBA source (alpha dropped) and an RGBFloat one (v × 255 rounded, clamped).
    void Assign(const TZidariImage& source) override;
    // An RGBA source is added onto this image (weighted by its alpha unless premultiplied).
    void DrawFrom(const TZidariImage& source, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                  std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight) override;
    using TZidariImage::DrawFrom;
    void InvertRGBColors() override;
    void SetColorRGB(std::uint32_t x, std::uint32_t y, const TVector3Single& color) override;
    void Clear(const TVector4Byte& pixel) override;
    bool IsClear(const TVector4Byte& pixel) const override;
    void TransformRGB(const TMatrix3Single& matrix) override;
    void ModulateRGB(const TColorModulatorByteFunc& colorModulator) override;
    void LerpWith(float value, const TZidariImage& second) override;
    static void MixColors(void* outputPixel, const TVector4Single& weights, const void* p0, const void* p1,
                          const void* p2, const void* p3);

    std::unique_ptr<TRGBAlphaImage> ToRGBAlphaImage(std::uint8_t alpha) const;
    // Every channel divided by 255.
    std::unique_ptr<TRGBFloatImage> ToRGBFloat() const;
    // (54 R + 183 G + 19 B) >> 8.
    std::unique_ptr<TGrayscaleImage> ToGrayscale() const;
};

// Red, green, blue, alpha bytes (255 opaque).
class TRGBAlphaImage : public TTypedPixelImage<TVector4Byte> {
public:
    TRGBAlphaImage() = default;
    TRGBAlphaImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth = 1)
    {
        SetSize(width, height, depth);
    }
    static TImageClass Class();
    TImageClass ImageClass() const override { return Class(); }
    static constexpr std::size_t ClassPixelSize = 4;
    std::size_t PixelSize() const override { return ClassPixelSize; }
    int ColorComponentsCount() const override { return 4; }
    bool HasAlpha() const override { return true; }
    TAlphaChannel AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const override;

    // The colour bytes are already multiplied by alpha (DrawFrom onto RGB adds them as they are).
    bool PremultipliedAlpha = false;

    TVector4Byte* AlphaPixels() { return reinterpret_cast<TVector4Byte*>(m_rawPixels); }
    const TVector4Byte* AlphaPixels() const { return reinterpret_cast<const TVector4Byte*>(m_rawPixels); }

    void InvertRGBColors() override;
    void SetColorRGB(std::uint32_t x, std::uint32_t y, const TVector3Single& color) override;
    void Clear(const TVector4Byte& pixel) override;
    bool IsClear(const TVector4Byte& pixel) const override;
    void TransformRGB(const TMatrix3Single& matrix) override;
    void ModulateRGB(const TColorModulatorByteFunc& colorModulator) override;
    void LerpWith(float value, const TZidariImage& second) override;
    static void MixColors(void* outputPixel, const TVector4Single& weights, const void* p0, const void* p1,
                          const void* p2, const void* p3);

    // Alpha dropped.
    std::unique_ptr<TRGBImage> ToRGBImage() const;
};

// Red, green, blue as unclamped floats (1.0 is what byte 255 stands for).
class TRGBFloatImage : public TTypedPixelImage<TVector3Single> {
public:
    TRGBFloatImage() = default;
    TRGBFloatImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth = 1)
    {
        SetSize(width, height, depth);
    }
    static TImageClass Class();
    TImageClass ImageClass() const override { return Class(); }
    static constexpr std::size_t ClassPixelSize = 12;
    std::size_t PixelSize() const override { return ClassPixelSize; }
    int ColorComponentsCount() const override { return 3; }

    TVector3Single* RGBFloatPixels() { return reinterpret_cast<TVector3Single*>(m_rawPixels); }
    const TVector3Single* RGBFloatPixels() const { return reinterpret_cast<const TVector3Single*>(m_rawPixels); }

    void SetColorRGB(std::uint32_t x, std::uint32_t y, const TVector3Single& color) override;
    void LerpWith(float value, const TZidariImage& second) override;
    static void MixColors(void* outputPixel, const TVector4Single& weights, const void* p0, const void* p1,
                          const void* p2, const void* p3);

    // Each channel v × 255, rounded to nearest (ties to even), clamped to 0..255.
    std::unique_ptr<TRGBImage> ToRGBImage() const;
};

// One luminance byte.
class TGrayscaleImage : public TZidariImage {
public:
    TGrayscaleImage() = default;
    TGrayscaleImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth = 1)
    {
        SetSize(width, height, depth);
    }
    static TImageClass Class();
    TImageClass ImageClass() const override { return Class(); }
    static constexpr std::size_t ClassPixelSize = 1;
    std::size_t PixelSize() const override { return ClassPixelSize; }
    int ColorComponentsCount() const override { return 1; }
    // Classifies the luminance as alpha when TreatAsAlpha is set.
    TAlphaChannel AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const override;

    // The luminance bytes stand for an alpha channel.
    bool TreatAsAlpha = false;

    std::uint8_t* GrayscalePixels() { return m_rawPixels; }
    const std::uint8_t* GrayscalePixels() const { return m_rawPixels; }

    void LerpWith(float value, const TZidariImage& second) override;
    static void MixColors(void* outputPixel, const TVector4Single& weights, const void* p0, const void* p1,
                          const void* p2, const void* p3);

    std::unique_ptr<TGrayscaleAlphaImage> ToGrayscaleAlphaImage(std::uint8_t alpha) const;
};

// Luminance and alpha bytes.
class TGrayscaleAlphaImage : public TTypedPixelImage<TVector2Byte> {
public:
    TGrayscaleAlphaImage() = default;
    TGrayscaleAlphaImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth = 1)
    {
        SetSize(width, height, depth);
    }
    static TImageClass Class();
    TImageClass ImageClass() const override { return Class(); }
    static constexpr std::size_t ClassPixelSize = 2;
    std::size_t PixelSize() const override { return ClassPixelSize; }
    int ColorComponentsCount() const override { return 2; }
    bool HasAlpha() const override { return true; }
    TAlphaChannel AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const override;

    TVector2Byte* GrayscaleAlphaPixels() { return reinterpret_cast<TVector2Byte*>(m_rawPixels); }
    const TVector2Byte* GrayscaleAlphaPixels() const { return reinterpret_cast<const TVector2Byte*>(m_rawPixels); }

    void LerpWith(float value, const TZidariImage& second) override;
    static void MixColors(void* outputPixel, const TVector4Single& weights, const void* p0, const void* p1,
                          const void* p2, const void* p3);
};

// Replaces an RGB image by its RGBA form and a grayscale image by its
// grayscale-alpha form with the constant alpha; RGBA and grayscale-alpha
// images stay as they are; any other class is an EInternalError.
void ImageAlphaConstTo1st(std::unique_ptr<TZidariImage>& image, std::uint8_t alpha);

// The byte that stands for a float channel: v × 255 rounded to nearest (ties
// to even) and clamped to 0..255; NaN gives 0.
std::uint8_t FloatToByteChannel(float v);
// A real rounded to nearest (ties to even) and clamped to 0..255; NaN gives 0.
std::uint8_t RoundClampByte(float v);

// ---------------------------------------------------------------------------
// S3TC-compressed images

enum class TS3TCCompression : std::uint8_t { Dxt1Opaque = 0, Dxt1Alpha = 1, Dxt3 = 2, Dxt5 = 3 };

// Block-compressed data (4 × 4 pixel blocks, block rows bottom-up as the
// rest of the engine's images once read from a file).
class TS3TCImage : public TEncodedImage {
public:
    // An uninitialised block of ceil(width/4) × depth × ceil(height/4) ×
    // (8 or 16) bytes; EInternalError for an unknown compression.
    TS3TCImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth, TS3TCCompression compression);
    static TImageClass Class();
    TImageClass ImageClass() const override { return Class(); }

    TS3TCCompression Compression() const { return m_compression; }
    // Bytes of compressed data.
    std::uint32_t Size() const { return m_size; }
    // The size a compressed image of these dimensions needs, 64-bit.
    static std::uint64_t DataSize(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                  TS3TCCompression compression);

    bool HasAlpha() const override;
    TAlphaChannel AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const override;

    std::unique_ptr<TS3TCImage> MakeCopy() const;
    // Mirrors top to bottom without decompressing; ECannotFlipS3TCImage
    // unless the height is 1, 2, 3 or a multiple of 4.
    void FlipVertical();

private:
    TS3TCCompression m_compression;
    std::uint32_t m_size = 0;
};

// ---------------------------------------------------------------------------
// Lists of images

class TEncodedImageList : public TZidariObjectList<TEncodedImage> {
public:
    explicit TEncodedImageList(bool ownsObjects = true) : TZidariObjectList<TEncodedImage>(ownsObjects) { }
    // Grows with empty entries or drops the last ones (freed when owned).
    void SetCount(std::int32_t count);
};
