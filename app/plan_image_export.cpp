#include "app/plan_image_export.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <unistd.h>

#include "app/plan_zoom.h"
#include "foundation/float_text.h"
#include "foundation/number_text.h"

namespace {

struct SPixelSize {
    double width;
    double height;
};

SPixelSize PixelSize(double extentX, double extentY, double zoom)
{
    return {std::trunc(extentX * zoom), std::trunc(extentY * zoom)};
}

int FirstStepNotBelow(double zoom, double baseZoom)
{
    for (int i = 0; i < kPlZoomStepCount; ++i) {
        if (kPlZoomSteps[i] * baseZoom >= zoom)
            return i;
    }
    return kPlZoomStepCount;
}

}  // namespace

double ExportZoom(bool large, double startZoom, double baseZoom, double extentX, double extentY,
                  uint64_t physicalMemory)
{
    const double side = large ? kPlExportSideLarge : kPlExportSideNormal;
    double budget = static_cast<double>(physicalMemory / 4);
    if (!large && physicalMemory > 67108867ull)
        budget = 16777216.0;
    double zoom = startZoom;
    int step = FirstStepNotBelow(zoom, baseZoom);
    SPixelSize size = PixelSize(extentX, extentY, zoom);
    if (size.width > side || size.height > side) {
        zoom = std::min(side / extentY, side / extentX);
        size = PixelSize(extentX, extentY, zoom);
        step = FirstStepNotBelow(zoom, baseZoom);
    }
    while (size.width * size.height * 3.0 > budget && step > 0) {
        --step;
        zoom = kPlZoomSteps[step] * baseZoom;
        size = PixelSize(extentX, extentY, zoom);
    }
    while (size.width * size.height * 3.0 > budget) {
        zoom *= 2.0 / 3.0;
        size = PixelSize(extentX, extentY, zoom);
    }
    return zoom;
}

uint64_t PhysicalMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

const char* ImageFormatForFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("png"))
        return "PNG";
    if (suffix == QStringLiteral("jpg"))
        return "JPG";
    return "BMP";
}

bool WriteImageFile(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // JPEG with the image library's default quality.
    if (!image.save(&file, ImageFormatForFile(path), -1)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

SPlBitmapScaleBar BitmapScaleBar(double pixelsPerUnit, int dpiX, double gridSize, double regionLeft, double regionRight,
                                 double projectWidth, int x0)
{
    SPlBitmapScaleBar bar;
    if (!(pixelsPerUnit > 0.0))
        return bar;
    const int wanted = IntegerOrDefault(dpiX / pixelsPerUnit, 0);
    int step = IntegerOrDefault(gridSize, 0);
    if (step < 1)
        step = 50;
    bar.length = std::max(step * ((step + wanted - 1) / step), step);
    bar.printedLength = IntegerOrDefault(pixelsPerUnit * bar.length + 0.5, 0);
    const double end = std::trunc(std::min(regionRight, projectWidth) / step) * step;
    bar.left = IntegerOrDefault((end - regionLeft - bar.length) * pixelsPerUnit + x0 + 0.5, 0);
    return bar;
}

CPlStringW BitmapScaleText(bool gridText, bool scaleText, int length, const CPlStringW& unit,
                           const CPlStringW& scaleField, double resultScale)
{
    CPlStringW text;
    if (gridText) {
        text.Format(u"%d ", length);
        text += unit;
    }
    if (scaleText) {
        if (!text.IsEmpty())
            text += u"; ";
        text += u"1 : ";
        text += scaleField.IsEmpty() ? FloatToNumberText(resultScale, 15, 2, CPlFormatSettings::Current()) : scaleField;
    }
    return text;
}
