#pragma once
// Helpers of the drawing tests: canvases, ink extents, pictures and paths.

#include <QGuiApplication>
#include <QImage>
#include <climits>
#include <memory>
#include <string>

#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_buf.h"
#include "foundation/code_page.h"

namespace mirvale_test {

constexpr QRgb kWhite = 0xFFFFFFFFu;

// A white 32-bit image at 96 dots per inch with a device context on it.
struct Canvas {
    explicit Canvas(int width = 100, int height = 100, QRgb background = kWhite)
        : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(background);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        hdc = std::make_unique<CPlDeviceContext>(&image);
    }
    // Ends the painting, so the image holds everything drawn.
    QImage& Done()
    {
        hdc.reset();
        return image;
    }

    QImage image;
    std::unique_ptr<CPlDeviceContext> hdc;
};

// The bounding box and count of the pixels that differ from the background.
struct Extent {
    int minX = INT_MAX;
    int maxX = -1;
    int minY = INT_MAX;
    int maxY = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
};

inline Extent InkExtent(const QImage& image, QRgb background = kWhite)
{
    Extent e;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background)
                continue;
            ++e.count;
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
        }
    }
    return e;
}

// A picture filled with one Windows RGB colour (and alpha).
inline CPlPicBuf* SolidPicture(int width, int height, bool alpha, uint32_t colour, uint8_t opacity = 255)
{
    CPlPicBuf* picture = CreatePicBuf();
    picture->SetAlpha(alpha);
    picture->Allocate(width, height);
    picture->FillRect(0, 0, width, height, colour, opacity);
    return picture;
}

// Releases a picture at the end of a scope.
struct PictureReleaser {
    void operator()(CPlPicBuf* picture) const
    {
        if (picture != nullptr)
            picture->Release();
    }
};
using PictureHolder = std::unique_ptr<CPlPicBuf, PictureReleaser>;

inline CPlStringW WidePath(const std::string& path)
{
    return Utf8ToWide(CPlStringA(path.c_str()));
}

// Text needs a GUI application; the tests make one for the whole run.
inline bool GuiReady()
{
    return qGuiApp != nullptr;
}

}  // namespace mirvale_test
