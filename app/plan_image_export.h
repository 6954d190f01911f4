#pragma once
// The plan as a picture: the zoom it is rendered at, the caption line stamped on it, and
// the file kinds it is written as.

#include <QImage>
#include <QString>
#include <cstdint>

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
bool WriteImageFile(const QImage& image, const QString& path);
