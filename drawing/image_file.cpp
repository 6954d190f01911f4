// The image file reader and the PNG writer of the GDI+ back end.

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <png.h>

#include "drawing/gdiplus_dc.h"
#include "drawing/pic_buf.h"
#include "foundation/app_helper.h"

namespace {

// The decoder may allocate up to 8 bytes per pixel (16-bit channels) for an image that
// passed the header check.
constexpr int kDecoderAllocationLimitMb = static_cast<int>(kPlMaxDecodedPixels * 8 / (1024 * 1024)) + 1;

struct SFileCloser {
    void operator()(std::FILE* file) const
    {
        if (file != nullptr)
            std::fclose(file);
    }
};
using UniqueFile = std::unique_ptr<std::FILE, SFileCloser>;

// True when the image's size is known before decoding and small enough to decode.
// Sizes are multiplied in 64 bits, so no header can wrap the product around.
bool HeaderSizeAcceptable(QImageReader& reader)
{
    QSize size = reader.size();
    if (!size.isValid())
        return true;  // the format does not tell: the decoder's own allocation limit serves
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    return int64_t(size.width()) * int64_t(size.height()) <= kPlMaxDecodedPixels;
}

bool DecodeAndFill(QIODevice& device, bool small, bool keepAlpha, CPlPicBuf* picture, int& width, int& height,
                   int& rowLength)
{
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kDecoderAllocationLimitMb);
    if (!HeaderSizeAcceptable(reader))
        return false;
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;
    if (int64_t(image.width()) * int64_t(image.height()) > kPlMaxDecodedPixels)
        return false;

    CPlPicBuf* converted = CreatePicBuf();
    if (!CPlGdiPlusDC::ImageToPicture(image, keepAlpha, converted)) {
        converted->Release();
        return false;
    }
    image = QImage();

    int limit = small ? kPlPictureSideSmall : kPlPictureSideNormal;
    int w = converted->Width();
    int h = converted->Height();
    if (w > limit || h > limit) {
        int newWidth = limit;
        int newHeight = limit;
        if (h < w)
            newHeight = static_cast<int>(double(h) * limit / w + 0.5);
        else
            newWidth = static_cast<int>(double(w) * limit / h + 0.5);
        if (newWidth < 1)
            newWidth = 1;
        if (newHeight < 1)
            newHeight = 1;
        int bytes = converted->BytesPerPixel();
        int newRowLength = CPlPicBuf::RowLengthFor(newWidth, converted->HasAlpha());
        size_t total = size_t(newRowLength) * size_t(newHeight);
        uint8_t* scaled = new (std::nothrow) uint8_t[total];
        if (scaled == nullptr) {
            converted->Release();
            return false;
        }
        std::memset(scaled, 0xCC, total);
        PointSampleScale(scaled, newRowLength, 0, 0, newWidth, newHeight, converted->Pixels(), converted->RowLength(),
                         w, h, 0, 0, w, h, bytes);
        converted->AdoptPixels(scaled, newWidth, newHeight, newRowLength, converted->HasAlpha());
    }
    picture->TakePixelsFrom(*converted);
    converted->Release();
    width = picture->Width();
    height = picture->Height();
    rowLength = picture->RowLength();
    return true;
}

bool PaletteHasAlpha(const QImage& image)
{
    for (QRgb entry : image.colorTable()) {
        if (qAlpha(entry) != 255)
            return true;
    }
    return false;
}

// libpng reports errors by a long jump back into the writer.
void PngError(png_structp png, png_const_charp)
{
    std::longjmp(png_jmpbuf(png), 1);
}

void PngWarning(png_structp, png_const_charp) { }

bool WritePng(std::FILE* file, const CPlPicBuf* picture)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture->Width()), static_cast<png_uint_32>(picture->Height()), 8,
                 picture->HasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);  // the picture's bytes are blue, green, red
    const uint8_t* row = picture->Pixels();
    for (int y = 0; y < picture->Height(); ++y, row += picture->RowLength())
        png_write_row(png, const_cast<png_bytep>(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool CPlGdiPlusDC::ImageToPicture(const QImage& image, bool keepAlpha, CPlPicBuf* picture)
{
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0 || picture == nullptr)
        return false;
    const QImage::Format format = image.format();
    switch (format) {
    case QImage::Format_RGB555:
    case QImage::Format_RGB16:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64: break;
    default: return false;  // 1-bit, premultiplied and other formats are not read
    }
    const bool alpha =
        keepAlpha && (format == QImage::Format_ARGB32 || (format == QImage::Format_Indexed8 && PaletteHasAlpha(image)));
    const int bytes = alpha ? 4 : 3;
    const int rowLength = CPlPicBuf::RowLengthFor(width, alpha);
    const size_t total = size_t(rowLength) * size_t(height);
    uint8_t* pixels = new (std::nothrow) uint8_t[total];
    if (pixels == nullptr)
        return false;
    std::memset(pixels, 0xCC, total);
    const QList<QRgb> palette = format == QImage::Format_Indexed8 ? image.colorTable() : QList<QRgb>();

    // One loop per source format, so the pixel loop carries no format test.
    auto convert = [&](auto pixelOf) {
        for (int y = 0; y < height; ++y) {
            const uchar* in = image.constScanLine(y);
            uint8_t* out = pixels + size_t(y) * rowLength;
            for (int x = 0; x < width; ++x, out += bytes) {
                QRgb v = pixelOf(in, x);
                out[0] = static_cast<uint8_t>(qBlue(v));
                out[1] = static_cast<uint8_t>(qGreen(v));
                out[2] = static_cast<uint8_t>(qRed(v));
                if (alpha)
                    out[3] = static_cast<uint8_t>(qAlpha(v));
            }
        }
    };
    auto word = [](const uchar* in, int x) { return reinterpret_cast<const uint16_t*>(in)[x]; };
    switch (format) {
    case QImage::Format_RGB555:
        convert([&](const uchar* in, int x) {
            uint16_t v = word(in, x);
            return qRgb(((v >> 10) & 0x1F) * 8, ((v >> 5) & 0x1F) * 8, (v & 0x1F) * 8);
        });
        break;
    case QImage::Format_RGB16:
        convert([&](const uchar* in, int x) {
            uint16_t v = word(in, x);
            return qRgb((v >> 11) * 8, ((v >> 5) & 0x3F) * 4, (v & 0x1F) * 8);
        });
        break;
    case QImage::Format_RGB888:
        convert([](const uchar* in, int x) { return qRgb(in[x * 3], in[x * 3 + 1], in[x * 3 + 2]); });
        break;
    case QImage::Format_BGR888:
        convert([](const uchar* in, int x) { return qRgb(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]); });
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        convert([](const uchar* in, int x) { return reinterpret_cast<const QRgb*>(in)[x]; });
        break;
    case QImage::Format_Indexed8:
        // An index beyond the palette reads black rather than past it.
        convert([&](const uchar* in, int x) { return in[x] < palette.size() ? palette[in[x]] : qRgba(0, 0, 0, 255); });
        break;
    case QImage::Format_Grayscale8: convert([](const uchar* in, int x) { return qRgb(in[x], in[x], in[x]); }); break;
    case QImage::Format_Grayscale16:
        convert([&](const uchar* in, int x) {
            int v = word(in, x) >> 8;
            return qRgb(v, v, v);
        });
        break;
    default:  // 64-bit: the high byte of each 16-bit channel; alpha dropped
        convert([](const uchar* in, int x) {
            QRgba64 v = reinterpret_cast<const QRgba64*>(in)[x];
            return qRgb(v.red() >> 8, v.green() >> 8, v.blue() >> 8);
        });
        break;
    }
    picture->AdoptPixels(pixels, width, height, rowLength, alpha);
    return true;
}

bool CPlGdiPlusDC::LoadImageData(const uint8_t* data, size_t size, bool small, bool keepAlpha, CPlPicBuf* picture,
                                 int& width, int& height, int& rowLength)
{
    if (data == nullptr || picture == nullptr || size > size_t(INT32_MAX))
        return false;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    return DecodeAndFill(buffer, small, keepAlpha, picture, width, height, rowLength);
}

bool CPlGdiPlusDC::LoadImageFile(const char16_t* fileName, bool small, bool keepAlpha, CPlPicBuf* picture, int& width,
                                 int& height, int& rowLength)
{
    if (fileName == nullptr || picture == nullptr)
        return false;
    UniqueFile file(CurrentAppHelper()->OpenFile(CPlStringW(fileName), false));
    if (!file)
        return false;
    QFile device;
    if (!device.open(file.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    return DecodeAndFill(device, small, keepAlpha, picture, width, height, rowLength);
}

int CPlGdiPlusDC::FindEncoderClsid(const char16_t* mimeType, int& encoderId)
{
    // The encoders this build has: the PNG writer.
    static const char16_t* const kEncoders[] = {u"image/png"};
    if (mimeType == nullptr)
        return -1;
    for (int i = 0; i < int(sizeof(kEncoders) / sizeof(kEncoders[0])); ++i) {
        if (CPlStringW(mimeType).EqualsChars(kEncoders[i])) {
            encoderId = i;
            return i;
        }
    }
    return -1;
}

bool CPlGdiPlusDC::SavePngFile(const char16_t* fileName, const CPlPicBuf* picture)
{
    int encoder = -1;
    if (fileName == nullptr || picture == nullptr || picture->Pixels() == nullptr || picture->Width() <= 0
        || picture->Height() <= 0 || FindEncoderClsid(u"image/png", encoder) < 0)
        return false;
    CPlStringW path(fileName);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    std::FILE* file = helper->OpenFile(path, true);
    if (file == nullptr)
        return false;
    bool written = WritePng(file, picture);
    if (std::fclose(file) != 0)
        written = false;
    if (!written)
        helper->DeleteFile(path);  // no half-written picture stays behind
    return written;
}

bool CPlPicBuf::LoadFromFile(const char16_t* fileName, bool small, bool keepAlpha)
{
    if (m_pixels != nullptr)
        return false;
    int width = 0;
    int height = 0;
    int rowLength = 0;
    return CPlGdiPlusDC::LoadImageFile(fileName, small, keepAlpha, this, width, height, rowLength);
}

bool CPlPicBuf::SavePng(const char16_t* fileName) const
{
    return CPlGdiPlusDC::SavePngFile(fileName, this);
}
