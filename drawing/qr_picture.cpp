#include "drawing/qr_picture.h"

#include <cstring>

#include "foundation/code_page.h"
#include "platform/qr_encode.h"

CPlPicBuf* MakeQrPicture(const CPlStringW& text)
{
    return MakeQrPicture(text, platform::SystemQrEncoder());
}

CPlPicBuf* MakeQrPicture(const CPlStringW& text, platform::QrEncoder& encoder)
{
    platform::QrMatrix matrix;
    if (!encoder.Encode(WideToUtf8(text), matrix))
        return nullptr;
    const int modules = matrix.size + 2 * kPlQrMarginModules;
    const int side = modules * kPlQrModulePixels;
    CPlPicBuf* picture = CreatePicBuf();
    picture->SetAlpha(false);
    picture->Allocate(side, side);
    uint8_t* pixels = picture->Pixels();
    const int rowLength = picture->RowLength();
    std::memset(pixels, 0xFF, static_cast<size_t>(rowLength) * static_cast<size_t>(side));
    for (int my = 0; my < matrix.size; ++my) {
        for (int mx = 0; mx < matrix.size; ++mx) {
            if (!matrix.dark[static_cast<size_t>(my) * matrix.size + mx])
                continue;
            const int left = (mx + kPlQrMarginModules) * kPlQrModulePixels;
            const int top = (my + kPlQrMarginModules) * kPlQrModulePixels;
            for (int y = top; y < top + kPlQrModulePixels; ++y)
                std::memset(pixels + static_cast<size_t>(y) * rowLength + left * 3, 0, kPlQrModulePixels * 3);
        }
    }
    return picture;
}
