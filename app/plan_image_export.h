#pragma once
// The plan as a picture: the zoom it is rendered at, the caption line stamped on it, and
// the file kinds it is written as.

#include <QImage>
#include <QString>
#include <cstdint>

#include "foundation/string_w.h"

// Longest side of a rendered plan: saved pictures, and clipboard pictures or bitmap prints.
constexpr int kPlExportSideLarge = 3000;
constexpr int kPlExportSideNormal = 2000;

// The zoom for rendering a drawing of the extents (plan units) starting from the zoom:
// within the longest side and within a memory budget (a quarter of the physical memory;
// 16 MiB for a normal picture on a machine of more than 64 MiB), stepping down through
// the zoom steps and then by factors of 2/3.
double ExportZoom(bool large, double startZoom, double baseZoom, double extentX, double extentY,
                  uint64_t physicalMemory);

// The machine's physical memory in bytes.
uint64_t PhysicalMemoryBytes();

// The format a picture file is written in, by its extension compared without case:
// "PNG", "JPG" or, for any other name, "BMP".
const char* ImageFormatForFile(const QString& path);

// Writes the picture to a temporary file beside the path and renames it over the path
// only when it was written whole; false, leaving no file of its own, otherwise.
[[nodiscard]] bool WriteImageFile(const QImage& image, const QString& path);

// The scale bar under a bitmap print. pixelsPerUnit: printer pixels per plan unit (the
// image's stretch times its pixels per unit). The bar is the least whole number of grid
// steps (gridSize truncated; 50 below 1) not shorter than an inch, one step at least;
// its right end stands on the last step at or left of min(region right, project width);
// x0 is the printer x of the region's left edge.
struct SPlBitmapScaleBar {
    int length = 0;  // plan units
    int printedLength = 0;  // printer pixels
    int left = 0;  // printer x of the left end
};
SPlBitmapScaleBar BitmapScaleBar(double pixelsPerUnit, int dpiX, double gridSize, double regionLeft, double regionRight,
                                 double projectWidth, int x0);

// The text under the bar: "<length> <unit>" with the grid-size text, then ("; " after
// text) "1 : " and the scale field's text, or when it is empty the computed scale with
// thousands separators and two decimals, with the scale text.
CPlStringW BitmapScaleText(bool gridText, bool scaleText, int length, const CPlStringW& unit,
                           const CPlStringW& scaleField, double resultScale);
