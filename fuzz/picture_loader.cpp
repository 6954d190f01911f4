// The image reader on outside bytes: texture, background and library picture files.

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

#include "drawing/gdiplus_dc.h"
#include "drawing/pic_buf.h"

namespace {

// Headers the loader accepts can still ask for tens of megapixels, which takes seconds
// to decode and convert under the sanitizers; the fuzzer passes over those to keep its
// pace (the loader refuses what lies beyond its own limit before decoding).
bool DecodesQuickly(const uint8_t* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QSize header = reader.size();
    int64_t pixels = int64_t(header.width()) * int64_t(header.height());
    return !header.isValid() || pixels <= 4 * 1024 * 1024 || pixels > kPlMaxDecodedPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4 * 1024 * 1024 || !DecodesQuickly(data, size))
        return 0;
    // The size picks the loader's flags, so every input stays a plain image file.
    bool keepAlpha = (size & 1) != 0;
    bool small = (size & 2) != 0;
    CPlPicBuf* picture = CreatePicBuf();
    int width = 0;
    int height = 0;
    int rowLength = 0;
    if (CPlGdiPlusDC::LoadImageData(data, size, small, keepAlpha, picture, width, height, rowLength)) {
        // Touch every byte of the result: the sizes must describe the pixels exactly.
        const uint8_t* pixels = picture->Pixels();
        unsigned sum = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * picture->BytesPerPixel(); ++x)
                sum += pixels[y * rowLength + x];
        volatile unsigned sink = sum;
        (void)sink;
        int limit = small ? kPlPictureSideSmall : kPlPictureSideNormal;
        if (width > limit || height > limit || width != picture->Width() || rowLength != picture->RowLength())
            __builtin_trap();
    }
    picture->Release();
    return 0;
}
