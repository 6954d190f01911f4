// The image reader on outside bytes: texture, background and library picture files.

#include <cstddef>
#include <cstdint>

#include "drawing/gdiplus_dc.h"
#include "drawing/pic_buf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Pictures up to the loader's own limit of decoded pixels are read and shrunk, the
    // photos of several megapixels that users take as textures among them (seeds of that
    // size start the corpus); at the limit one takes a few seconds here and some 600 MB.
    if (size > 4 * 1024 * 1024)
        return 0;
    // The size picks the loader's flags, so every input stays a plain image file.
    bool keepAlpha = (size & 1) != 0;
    bool small = (size & 2) != 0;
    CPlPicBuf* picture = CreatePicBuf();
    int width = 0;
    int height = 0;
    int rowLength = 0;
    if (CPlGdiPlusDC::LoadImageData(data, size, small, keepAlpha, picture, width, height, rowLength)) {
        // The first and the last byte of every row: the sizes must describe the pixels
        // exactly (the sanitizer sees a row that passes its block), at a cost that does not
        // grow with the picture.
        const uint8_t* pixels = picture->Pixels();
        unsigned sum = 0;
        const int rowBytes = width * picture->BytesPerPixel();
        for (int y = 0; y < height && rowBytes > 0; ++y)
            sum += pixels[size_t(y) * rowLength] + pixels[size_t(y) * rowLength + rowBytes - 1];
        volatile unsigned sink = sum;
        (void)sink;
        int limit = small ? kPlPictureSideSmall : kPlPictureSideNormal;
        if (width > limit || height > limit || width != picture->Width() || rowLength != picture->RowLength())
            __builtin_trap();
    }
    picture->Release();
    return 0;
}
