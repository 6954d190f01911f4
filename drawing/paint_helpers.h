#pragma once
// Small pieces shared by the two drawing back ends over QPainter.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <cstdint>

#include "drawing/font.h"

class CPlBitmap;
class CPlDeviceContext;
class CPlPicBuf;

// A Windows RGB value (red in the low byte) with an alpha.
QColor RgbToQColor(uint32_t rgb, int alpha = 255);
uint32_t QColorToRgb(const QColor& colour);

// The picture's pixels seen as an image, without copying (unless they start off a
// 4-byte boundary): 32-bit with alpha, else 24-bit; a null image for an empty picture.
// Valid while the pixels are.
QImage PictureImage(const CPlPicBuf* picture);

// The pattern of a hatch style (0 horizontal to 5 diagonal cross).
Qt::BrushStyle HatchPattern(int hatch);

// Angles of an arc on the ellipse inscribed in the box as the painter takes them
// (counterclockwise, measured on the ellipse's parameter): from an angle clockwise on
// the screen and a clockwise sweep, and from two radial end points taken
// counterclockwise (the same points give the whole ellipse).
void ArcFromClockwiseAngles(const QRectF& box, double start, double sweep, double& qtStart, double& qtSweep);
void ArcFromRadialPoints(const QRectF& box, double x1, double y1, double x2, double y2, double& qtStart,
                         double& qtSweep);
// The closed slice and the open arc of the ellipse inscribed in the box, from the
// painter's angles.
QPainterPath PieFigure(const QRectF& box, double qtStart, double qtSweep);
QPainterPath ArcFigure(const QRectF& box, double qtStart, double qtSweep);

// The fonts of the two back ends: from a logical font (GDI) and from a font
// description (GDI+: a missing face takes the generic sans-serif family; false when no
// font can be made).
QFont LogFontToQFont(const SPlLogFont& logFont);
bool FontToGdiPlusQFont(const CPlFont& font, QFont& out);

// Frees the offscreen memory device context that a back end made for itself, when it
// owns one: the bitmap it had first goes back in before the offscreen one is deleted.
// The device context, the kept bitmap and the flag are cleared then.
void ReleaseOffscreen(CPlDeviceContext*& memory, CPlBitmap*& savedBitmap, bool& ownsOffscreen);

// The number of UTF-16 units before the terminating zero.
int TextLength(const char16_t* text);

// Text can be laid out only inside a GUI application.
bool CanDrawText();
