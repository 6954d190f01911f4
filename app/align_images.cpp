#include "app/align_images.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <iterator>

#include "drawing/drawn_pictures.h"

namespace {

using namespace drawn;

void Box(QPainter& p, const QRectF& box, const QColor& fill)
{
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(fill);
    p.drawRect(box);
}

// Two objects against the guide line. Drawn for the horizontal alignments (the guide
// runs from top to bottom at `guide`); the vertical ones are the same turned.
void Aligned(QPainter& p, int where)
{
    const double left[] = {3.5, 12 - 8, 20.5 - 16};
    const double shortLeft[] = {3.5, 12 - 5, 20.5 - 10};
    Box(p, QRectF(left[where], 4.5, 16, 6), kLightBlue);
    Box(p, QRectF(shortLeft[where], 13.5, 10, 6), kOrange);
    const double guide[] = {2.5, 12, 21.5};
    p.setPen(Pen(kRed, 1.4));
    p.drawLine(QPointF(guide[where], 1.5), QPointF(guide[where], 22.5));
}

// Three objects with equal gaps, and the arrows that measure the gaps.
void Distributed(QPainter& p)
{
    for (double x : {2.5, 10.0, 17.5})
        Box(p, QRectF(x, 7.5, 4, 9), kLightBlue);
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(kInk);
    for (double x : {6.5, 14.0}) {
        p.drawLine(QPointF(x + 0.5, 20), QPointF(x + 3, 20));
        ArrowHead(p, QPointF(x + 2, 20), QPointF(x + 0.5, 20), 1.8);
        ArrowHead(p, QPointF(x + 1.5, 20), QPointF(x + 3.5, 20), 1.8);
    }
}

// Two objects pushed together until they touch.
void Snapped(QPainter& p)
{
    Box(p, QRectF(3.5, 6.5, 8, 11), kLightBlue);
    Box(p, QRectF(11.5, 8.5, 8, 7), kOrange);
    p.setPen(Pen(kGreen, 1.0));
    p.setBrush(kGreen);
    ArrowHead(p, QPointF(0, 21), QPointF(9, 21), 3.0);
    ArrowHead(p, QPointF(24, 21), QPointF(14, 21), 3.0);
}

// Three sheets stacked, the blue one on top (brought forward) or at the bottom (sent
// back); the arrow goes one step, or with a bar all the way.
void Order(QPainter& p, EPlAlignImage image)
{
    const bool front = image == EPlAlignImage::BringForward || image == EPlAlignImage::BringToFront;
    const bool all = image == EPlAlignImage::BringToFront || image == EPlAlignImage::SendToBack;
    const QRectF sheets[] = {{8.5, 2.5, 10, 10}, {5.5, 6.5, 10, 10}, {2.5, 10.5, 10, 10}};
    const size_t moved = 1;
    if (!front)
        Box(p, sheets[moved], kBlue);
    for (size_t i = 0; i < std::size(sheets); ++i)
        if (i != moved)
            Box(p, sheets[i], kPaper);
    if (front)
        Box(p, sheets[moved], kBlue);
    const double tip = front ? 3.0 : 21.0;
    p.setPen(Pen(kGreen, 1.6));
    p.drawLine(QPointF(21, 12), QPointF(21, tip));
    p.setPen(Pen(kGreen, 1.0));
    p.setBrush(kGreen);
    ArrowHead(p, QPointF(21, 12), QPointF(21, tip), 4.0);
    if (all) {
        p.setPen(Pen(kGreen, 1.6));
        p.drawLine(QPointF(18, tip + (front ? -1.5 : 1.5)), QPointF(24, tip + (front ? -1.5 : 1.5)));
    }
}

void Draw(QPainter& p, EPlAlignImage image)
{
    switch (image) {
    case EPlAlignImage::AlignLeft: Aligned(p, 0); break;
    case EPlAlignImage::AlignHCenter: Aligned(p, 1); break;
    case EPlAlignImage::AlignRight: Aligned(p, 2); break;
    case EPlAlignImage::AlignTop:
    case EPlAlignImage::AlignVCenter:
    case EPlAlignImage::AlignBottom:
        // The horizontal picture mirrored across the diagonal.
        p.setTransform(QTransform(0, 1, 1, 0, 0, 0), true);
        Aligned(p, static_cast<int>(image) - static_cast<int>(EPlAlignImage::AlignTop));
        break;
    case EPlAlignImage::DistributeHoriz: Distributed(p); break;
    case EPlAlignImage::DistributeVert:
        p.setTransform(QTransform(0, 1, 1, 0, 0, 0), true);
        Distributed(p);
        break;
    case EPlAlignImage::SnapHoriz: Snapped(p); break;
    case EPlAlignImage::SnapVert:
        p.setTransform(QTransform(0, 1, 1, 0, 0, 0), true);
        Snapped(p);
        break;
    case EPlAlignImage::RelativeToRoom:
        // The room's walls, and an object aligned in its corner.
        p.setPen(Pen(kWall, 3.0));
        p.drawPolyline(QPolygonF({{20, 3}, {3, 3}, {3, 21}, {20, 21}}));
        Box(p, QRectF(5.5, 5.5, 8, 6), kOrange);
        p.setPen(Pen(kRed, 1.2));
        p.drawLine(QPointF(5.5, 14), QPointF(5.5, 19));
        p.drawLine(QPointF(16, 5.5), QPointF(21, 5.5));
        break;
    case EPlAlignImage::BringForward:
    case EPlAlignImage::BringToFront:
    case EPlAlignImage::SendBackward:
    case EPlAlignImage::SendToBack: Order(p, image); break;
    }
}

}  // namespace

QIcon AlignImage(EPlAlignImage image)
{
    return drawn::Icon([image](QPainter& painter) { Draw(painter, image); });
}
