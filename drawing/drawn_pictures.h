#pragma once
// The manner in which this program draws its own pictures (tool buttons, dialog buttons,
// pointers): outlines in one ink, a few accents, round caps and joins, each picture drawn
// on a square of 24 units and scaled to the size asked for.

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPointF>

#include <functional>

namespace drawn {

// The colours: the ink of the outlines, a wall's fill, the accents and the paper.
inline const QColor kInk(0x2E, 0x34, 0x36);
inline const QColor kWall(0x88, 0x8A, 0x85);
inline const QColor kBlue(0x34, 0x65, 0xA4);
inline const QColor kLightBlue(0x72, 0x9F, 0xCF);
inline const QColor kGreen(0x4E, 0x9A, 0x06);
inline const QColor kRed(0xCC, 0x00, 0x00);
inline const QColor kOrange(0xFC, 0xAF, 0x3E);
inline const QColor kWood(0xE9, 0xB9, 0x6E);
inline const QColor kPaper(0xFF, 0xFF, 0xFF);

using FDraw = std::function<void(QPainter&)>;

QPen Pen(const QColor& colour, double width);
// A line with an open arrow head at `to`.
void Arrow(QPainter& p, QPointF from, QPointF to);
// A filled arrow head pointing from `from` to `to`, its tip at `to`.
void ArrowHead(QPainter& p, QPointF from, QPointF to, double length);

// The picture on a transparent square of `size` pixels.
QPixmap Picture(int size, const FDraw& draw);
// The picture at every size a button asks for; Qt greys it for the disabled state.
QIcon Icon(const FDraw& draw);

}  // namespace drawn
