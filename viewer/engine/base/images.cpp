#include "viewer/engine/base/images.h"

#include "viewer/engine/base/colors.h"
#include "viewer/engine/base/logging.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Class values

namespace {

template <class T> TZidariImage* ConstructImage()
{
    return new T();
}

const TImageClassInfo EncodedImageInfo{"TEncodedImage", nullptr, nullptr, nullptr};
const TImageClassInfo ZidariImageInfo{"TZidariImage", &EncodedImageInfo, nullptr, &TZidariImage::MixColors};
const TImageClassInfo RGBImageInfo{"TRGBImage", &ZidariImageInfo, &ConstructImage<TRGBImage>, &TRGBImage::MixColors};
const TImageClassInfo RGBAlphaImageInfo{"TRGBAlphaImage", &ZidariImageInfo, &ConstructImage<TRGBAlphaImage>,
                                        &TRGBAlphaImage::MixColors};
const TImageClassInfo RGBFloatImageInfo{"TRGBFloatImage", &ZidariImageInfo, &ConstructImage<TRGBFloatImage>,
                                        &TRGBFloatImage::MixColors};
const TImageClassInfo GrayscaleImageInfo{"TGrayscaleImage", &ZidariImageInfo, &ConstructImage<TGrayscaleImage>,
                                         &TGrayscaleImage::MixColors};
const TImageClassInfo GrayscaleAlphaImageInfo{"TGrayscaleAlphaImage", &ZidariImageInfo,
                                              &ConstructImage<TGrayscaleAlphaImage>, &TGrayscaleAlphaImage::MixColors};
const TImageClassInfo S3TCImageInfo{"TS3TCImage", &EncodedImageInfo, nullptr, nullptr};

}  // namespace

TImageClass TEncodedImage::Class()
{
    return &EncodedImageInfo;
}
TImageClass TZidariImage::Class()
{
    return &ZidariImageInfo;
}
TImageClass TRGBImage::Class()
{
    return &RGBImageInfo;
}
TImageClass TRGBAlphaImage::Class()
{
    return &RGBAlphaImageInfo;
}
TImageClass TRGBFloatImage::Class()
{
    return &RGBFloatImageInfo;
}
TImageClass TGrayscaleImage::Class()
{
    return &GrayscaleImageInfo;
}
TImageClass TGrayscaleAlphaImage::Class()
{
    return &GrayscaleAlphaImageInfo;
}
TImageClass TS3TCImage::Class()
{
    return &S3TCImageInfo;
}

bool TImageClassInfo::InheritsFrom(const TImageClassInfo* ancestor) const
{
    for (const TImageClassInfo* c = this; c; c = c->Parent)
        if (c == ancestor)
            return true;
    return false;
}

std::unique_ptr<TZidariImage> TImageClassInfo::Create() const
{
    if (!Construct)
        throw EInternalError(std::string("Cannot create an image of class ") + Name + " without more information");
    return std::unique_ptr<TZidariImage>(Construct());
}

std::unique_ptr<TZidariImage> TImageClassInfo::Create(std::uint32_t width, std::uint32_t height,
                                                      std::uint32_t depth) const
{
    std::unique_ptr<TZidariImage> image = Create();
    image->SetSize(width, height, depth);
    return image;
}

bool ImageClassAllowed(TImageClass imageClass, const TImageClasses& allowed)
{
    if (allowed.empty())
        return true;
    for (TImageClass c : allowed)
        if (imageClass->InheritsFrom(c))
            return true;
    return false;
}

std::string AllowedClassesText(const TImageClasses& allowed)
{
    std::string result = "required class [";
    if (allowed.empty()) {
        result += "all";
    } else {
        for (std::size_t i = 0; i < allowed.size(); ++i) {
            if (i > 0)
                result += ", ";
            result += allowed[i]->Name;
        }
    }
    return result + "]";
}

// ---------------------------------------------------------------------------
// Alpha

void AlphaMaxVar(TAlphaChannel& a, TAlphaChannel b)
{
    if (b > a)
        a = b;
}

TAutoAlphaChannel StringToAutoAlphaChannel(const std::string& text, bool& warningDone)
{
    std::string upper = AnsiUpperCase(text);
    if (upper == "AUTO")
        return acAuto;
    if (upper == "NONE")
        return acNone;
    if (upper == "SIMPLE_YES_NO")
        return acSimpleYesNo;
    if (upper == "FULL_RANGE")
        return acFullRange;
    if (!warningDone) {
        OnWarning(wtMajor, "VRML/X3D", Format("Invalid \"alphaChannel\" field value \"%s\"", {text}));
        warningDone = true;
    }
    return acAuto;
}

namespace {

// Classifies the byte at offset of each pixel of stride bytes as alpha.
TAlphaChannel ClassifyAlpha(const std::uint8_t* pixels, std::uint64_t count, std::size_t stride, std::size_t offset,
                            std::uint8_t alphaTolerance, float wrongPixelsTolerance)
{
    const int low = alphaTolerance;
    const int high = 255 - alphaTolerance;
    if (count == 0)
        return acSimpleYesNo;  // an empty image has no pixels to offset into
    const std::uint8_t* p = pixels + offset;
    if (wrongPixelsTolerance == 0) {
        for (std::uint64_t i = 0; i < count; ++i, p += stride)
            if (*p > low && *p < high)
                return acFullRange;
        return acSimpleYesNo;
    }
    std::uint64_t wrong = 0;
    for (std::uint64_t i = 0; i < count; ++i, p += stride) {
        if (*p > low && *p < high) {
            ++wrong;
            if (!(double(wrongPixelsTolerance) >= double(wrong) / double(count)))
                return acFullRange;
        }
    }
    return acSimpleYesNo;
}

}  // namespace

// ---------------------------------------------------------------------------
// Rounding

std::uint8_t RoundClampByte(float v)
{
    float r = std::nearbyint(v);
    if (!(r > 0))
        return 0;
    if (r >= 255)
        return 255;
    return static_cast<std::uint8_t>(r);
}

std::uint8_t FloatToByteChannel(float v)
{
    return RoundClampByte(v * 255);
}

// ---------------------------------------------------------------------------
// TEncodedImage

TEncodedImage::~TEncodedImage()
{
    std::free(m_rawPixels);
}

void TEncodedImage::FreePixels()
{
    std::free(m_rawPixels);
    m_rawPixels = nullptr;
    m_width = m_height = m_depth = 0;
}

std::uint8_t* TEncodedImage::AllocatePixels(std::uint64_t size)
{
    if (size == 0)
        return nullptr;
    if (size > SIZE_MAX)
        throw EOutOfMemory("Out of memory");
    void* p = std::malloc(static_cast<std::size_t>(size));
    if (!p)
        throw EOutOfMemory("Out of memory");
    return static_cast<std::uint8_t*>(p);
}

// ---------------------------------------------------------------------------
// TZidariImage

void TZidariImage::SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t depth)
{
    if (width == m_width && height == m_height && depth == m_depth)
        return;
    FreePixels();
    std::uint64_t size = std::uint64_t(width) * height * depth * PixelSize();
    // Allocate first so a refused block leaves a consistent null image.
    std::uint8_t* block = (width && height && depth) ? AllocatePixels(size) : nullptr;
    m_rawPixels = block;
    m_width = width;
    m_height = height;
    m_depth = depth;
}

std::uint64_t TZidariImage::Size() const
{
    return PixelCount() * PixelSize();
}

std::unique_ptr<TZidariImage> TZidariImage::MakeCopy() const
{
    std::unique_ptr<TZidariImage> copy = ImageClass()->Create(m_width, m_height, m_depth);
    if (m_rawPixels)
        std::memcpy(copy->m_rawPixels, m_rawPixels, static_cast<std::size_t>(Size()));
    return copy;
}

void TZidariImage::Assign(const TZidariImage& source)
{
    if (source.ImageClass() != ImageClass())
        throw EImageAssignmentError(
            Format("Cannot copy image contents from %s to %s", {source.ClassName(), ClassName()}));
    if (&source == this)
        return;
    SetSizeFrom(source);
    if (m_rawPixels)
        std::memcpy(m_rawPixels, source.m_rawPixels, static_cast<std::size_t>(Size()));
}

namespace {

[[noreturn]] void NotImplemented(const char* operation)
{
    throw EInternalError(std::string(operation) + " method not implemented for this TZidariImage descendant");
}

}  // namespace

void TZidariImage::InvertRGBColors()
{
    NotImplemented("InvertRGBColors");
}
void TZidariImage::SetColorRGB(std::uint32_t, std::uint32_t, const TVector3Single&)
{
    NotImplemented("SetColorRGB");
}
void TZidariImage::Clear(const TVector4Byte&)
{
    NotImplemented("Clear");
}
bool TZidariImage::IsClear(const TVector4Byte&) const
{
    NotImplemented("IsClear");
}
void TZidariImage::TransformRGB(const TMatrix3Single&)
{
    NotImplemented("TransformRGB");
}
void TZidariImage::ModulateRGB(const TColorModulatorByteFunc&)
{
    NotImplemented("ModulateRGB");
}

void TZidariImage::LerpWith(float, const TZidariImage&)
{
    throw EImageLerpInvalidClasses(
        "Linear interpolation (TZidariImage.LerpWith) not possible with the base TZidariImage class");
}

void TZidariImage::MixColors(void*, const TVector4Single&, const void*, const void*, const void*, const void*)
{
    throw EImageLerpInvalidClasses(
        "Mixing colors (TZidariImage.MixColors) not possible with the base TZidariImage class");
}

// ---------------------------------------------------------------------------
// Pixel kinds: alpha, assignment and conversions

TAlphaChannel TRGBAlphaImage::AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const
{
    return ClassifyAlpha(m_rawPixels, PixelCount(), 4, 3, alphaTolerance, wrongPixelsTolerance);
}

TAlphaChannel TGrayscaleAlphaImage::AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const
{
    return ClassifyAlpha(m_rawPixels, PixelCount(), 2, 1, alphaTolerance, wrongPixelsTolerance);
}

TAlphaChannel TGrayscaleImage::AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const
{
    if (!TreatAsAlpha)
        return acNone;
    return ClassifyAlpha(m_rawPixels, PixelCount(), 1, 0, alphaTolerance, wrongPixelsTolerance);
}

void TRGBImage::Assign(const TZidariImage& source)
{
    if (const auto* rgba = dynamic_cast<const TRGBAlphaImage*>(&source);
        rgba && source.ImageClass() == TRGBAlphaImage::Class()) {
        SetSizeFrom(source);
        const TVector4Byte* s = rgba->AlphaPixels();
        TVector3Byte* d = RGBPixels();
        for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
            d[i] = {{s[i][0], s[i][1], s[i][2]}};
        return;
    }
    if (const auto* rgbFloat = dynamic_cast<const TRGBFloatImage*>(&source);
        rgbFloat && source.ImageClass() == TRGBFloatImage::Class()) {
        SetSizeFrom(source);
        const TVector3Single* s = rgbFloat->RGBFloatPixels();
        TVector3Byte* d = RGBPixels();
        for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
            d[i] = {{FloatToByteChannel(s[i][0]), FloatToByteChannel(s[i][1]), FloatToByteChannel(s[i][2])}};
        return;
    }
    TZidariImage::Assign(source);
}

std::unique_ptr<TRGBAlphaImage> TRGBImage::ToRGBAlphaImage(std::uint8_t alpha) const
{
    auto result = std::make_unique<TRGBAlphaImage>(m_width, m_height, m_depth);
    const TVector3Byte* s = RGBPixels();
    TVector4Byte* d = result->AlphaPixels();
    for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
        d[i] = {{s[i][0], s[i][1], s[i][2], alpha}};
    return result;
}

std::unique_ptr<TRGBFloatImage> TRGBImage::ToRGBFloat() const
{
    auto result = std::make_unique<TRGBFloatImage>(m_width, m_height, m_depth);
    const TVector3Byte* s = RGBPixels();
    TVector3Single* d = result->RGBFloatPixels();
    for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
        d[i] = {{s[i][0] / 255.0f, s[i][1] / 255.0f, s[i][2] / 255.0f}};
    return result;
}

std::unique_ptr<TGrayscaleImage> TRGBImage::ToGrayscale() const
{
    auto result = std::make_unique<TGrayscaleImage>(m_width, m_height, m_depth);
    const TVector3Byte* s = RGBPixels();
    std::uint8_t* d = result->GrayscalePixels();
    for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
        d[i] = GrayscaleByte(s[i][0], s[i][1], s[i][2]);
    return result;
}

std::unique_ptr<TGrayscaleAlphaImage> TGrayscaleImage::ToGrayscaleAlphaImage(std::uint8_t alpha) const
{
    auto result = std::make_unique<TGrayscaleAlphaImage>(m_width, m_height, m_depth);
    const std::uint8_t* s = GrayscalePixels();
    TVector2Byte* d = result->GrayscaleAlphaPixels();
    for (std::uint64_t i = 0, n = PixelCount(); i < n; ++i)
        d[i] = {{s[i], alpha}};
    return result;
}

std::unique_ptr<TRGBImage> TRGBAlphaImage::ToRGBImage() const
{
    auto result = std::make_unique<TRGBImage>();
    result->Assign(*this);
    return result;
}

std::unique_ptr<TRGBImage> TRGBFloatImage::ToRGBImage() const
{
    auto result = std::make_unique<TRGBImage>();
    result->Assign(*this);
    return result;
}

void ImageAlphaConstTo1st(std::unique_ptr<TZidariImage>& image, std::uint8_t alpha)
{
    TImageClass c = image->ImageClass();
    if (c == TRGBAlphaImage::Class() || c == TGrayscaleAlphaImage::Class())
        return;
    if (c == TRGBImage::Class())
        image = static_cast<const TRGBImage&>(*image).ToRGBAlphaImage(alpha);
    else if (c == TGrayscaleImage::Class())
        image = static_cast<const TGrayscaleImage&>(*image).ToGrayscaleAlphaImage(alpha);
    else
        throw EInternalError(std::string("ImageAlphaConstTo1st not possible for this TZidariImage descendant: ")
                             + image->ClassName());
}

// ---------------------------------------------------------------------------
// TS3TCImage

namespace {

std::uint32_t BlockBytes(TS3TCCompression compression)
{
    switch (compression) {
    case TS3TCCompression::Dxt1Opaque:
    case TS3TCCompression::Dxt1Alpha: return 8;
    case TS3TCCompression::Dxt3:
    case TS3TCCompression::Dxt5: return 16;
    }
    throw EInternalError("TS3TCImage.Create-Compression?");
}

}  // namespace

std::uint64_t TS3TCImage::DataSize(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                   TS3TCCompression compression)
{
    std::uint64_t blocksX = (std::uint64_t(width) + 3) / 4;
    std::uint64_t blocksY = (std::uint64_t(height) + 3) / 4;
    return blocksX * depth * blocksY * BlockBytes(compression);
}

TS3TCImage::TS3TCImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth, TS3TCCompression compression)
    : m_compression(compression)
{
    std::uint64_t size = DataSize(width, height, depth, compression);
    if (size > UINT32_MAX)
        throw EOutOfMemory("Out of memory");
    m_rawPixels = AllocatePixels(size);
    m_size = static_cast<std::uint32_t>(size);
    m_width = width;
    m_height = height;
    m_depth = depth;
}

bool TS3TCImage::HasAlpha() const
{
    return m_compression != TS3TCCompression::Dxt1Opaque;
}

TAlphaChannel TS3TCImage::AlphaChannel(std::uint8_t, float) const
{
    switch (m_compression) {
    case TS3TCCompression::Dxt1Opaque: return acNone;
    case TS3TCCompression::Dxt1Alpha: return acSimpleYesNo;
    default: return acFullRange;
    }
}

std::unique_ptr<TS3TCImage> TS3TCImage::MakeCopy() const
{
    auto copy = std::make_unique<TS3TCImage>(m_width, m_height, m_depth, m_compression);
    if (m_size)
        std::memcpy(copy->m_rawPixels, m_rawPixels, m_size);
    return copy;
}

namespace {

// Reverses the first rows of the four colour index rows (bytes 4..7 of the colour block).
void FlipColorBlock(std::uint8_t* block, int rows)
{
    std::uint8_t* indices = block + 4;
    for (int i = 0; i < rows / 2; ++i)
        std::swap(indices[i], indices[rows - 1 - i]);
}

// Four 16-bit rows of explicit alpha.
void FlipDxt3Alpha(std::uint8_t* block, int rows)
{
    for (int i = 0; i < rows / 2; ++i) {
        std::swap(block[2 * i], block[2 * (rows - 1 - i)]);
        std::swap(block[2 * i + 1], block[2 * (rows - 1 - i) + 1]);
    }
}

// A 48-bit little-endian field of four 12-bit rows, row 0 in the lowest bits.
void FlipDxt5Alpha(std::uint8_t* block, int rows)
{
    std::uint8_t* field = block + 2;
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(field[i]) << (8 * i);
    std::uint64_t row[4];
    for (int i = 0; i < 4; ++i)
        row[i] = (bits >> (12 * i)) & 0xFFF;
    for (int i = 0; i < rows / 2; ++i)
        std::swap(row[i], row[rows - 1 - i]);
    bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= row[i] << (12 * i);
    for (int i = 0; i < 6; ++i)
        field[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void FlipBlock(std::uint8_t* block, TS3TCCompression compression, int rows)
{
    switch (compression) {
    case TS3TCCompression::Dxt1Opaque:
    case TS3TCCompression::Dxt1Alpha: FlipColorBlock(block, rows); break;
    case TS3TCCompression::Dxt3:
        FlipDxt3Alpha(block, rows);
        FlipColorBlock(block + 8, rows);
        break;
    case TS3TCCompression::Dxt5:
        FlipDxt5Alpha(block, rows);
        FlipColorBlock(block + 8, rows);
        break;
    }
}

}  // namespace

void TS3TCImage::FlipVertical()
{
    if (m_height == 1 || !m_rawPixels)
        return;
    const std::uint32_t blockBytes = BlockBytes(m_compression);
    const std::uint64_t blocksX = (std::uint64_t(m_width) + 3) / 4;
    const std::uint64_t rowBytes = blocksX * blockBytes;
    const std::uint64_t blockRows = (std::uint64_t(m_height) + 3) / 4;
    if (m_height == 2 || m_height == 3) {
        for (std::uint32_t z = 0; z < m_depth; ++z) {
            std::uint8_t* row = m_rawPixels + z * rowBytes;
            for (std::uint64_t b = 0; b < blocksX; ++b)
                FlipBlock(row + b * blockBytes, m_compression, static_cast<int>(m_height));
        }
        return;
    }
    if (m_height % 4 != 0)
        throw ECannotFlipS3TCImage(Format("Cannot flip image compressed with S3TC when image height is not a "
                                          "multiple of 4 (or 1, 2, 3). Image height is %d",
                                          {m_height}));
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rowBytes));
    for (std::uint32_t z = 0; z < m_depth; ++z) {
        std::uint8_t* slice = m_rawPixels + z * blockRows * rowBytes;
        for (std::uint64_t k = 0; k < blockRows; ++k) {
            std::uint8_t* row = slice + k * rowBytes;
            for (std::uint64_t b = 0; b < blocksX; ++b)
                FlipBlock(row + b * blockBytes, m_compression, 4);
        }
        for (std::uint64_t k = 0; k < blockRows / 2; ++k) {
            std::uint8_t* a = slice + k * rowBytes;
            std::uint8_t* b = slice + (blockRows - 1 - k) * rowBytes;
            std::memcpy(buffer.data(), a, buffer.size());
            std::memcpy(a, b, buffer.size());
            std::memcpy(b, buffer.data(), buffer.size());
        }
    }
}

// ---------------------------------------------------------------------------
// TEncodedImageList

void TEncodedImageList::SetCount(std::int32_t count)
{
    if (count < 0)
        RaiseListIndexError(count);
    while (Count() > count)
        Delete(Count() - 1);
    while (Count() < count)
        Add(nullptr);
}
