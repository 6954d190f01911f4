#include "drawing/button_pictures.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include "drawing/drawn_pictures.h"

namespace {

using namespace drawn;

// A sheet of the plan: one layer.
void Sheet(QPainter& p, double y, const QColor& fill)
{
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({{2, y + 4}, {12, y}, {22, y + 4}, {12, y + 8}}));
}

void Plus(QPainter& p, QPointF centre, double half, const QColor& colour)
{
    p.setPen(Pen(colour, 3.0));
    p.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
    p.drawLine(centre - QPointF(0, half), centre + QPointF(0, half));
}

void Cross(QPainter& p, QPointF centre, double half, const QColor& colour)
{
    p.setPen(Pen(colour, 3.0));
    p.drawLine(centre - QPointF(half, half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

// A window frame with its title bar.
void Frame(QPainter& p, const QRectF& frame)
{
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(kPaper);
    p.drawRect(frame);
    p.setBrush(kBlue);
    p.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 3));
}

void BigArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(Pen(colour, 2.6));
    p.drawLine(from, to);
    p.setPen(Pen(colour, 1.0));
    p.setBrush(colour);
    ArrowHead(p, from, to, 5.0);
}

void DrawLayerImage(QPainter& p, EPlLayerImage image)
{
    switch (image) {
    case EPlLayerImage::Add: Plus(p, {12, 12}, 7, kGreen); break;
    case EPlLayerImage::Remove: Cross(p, {12, 12}, 6, kRed); break;
    case EPlLayerImage::Rename: {
        // A name field with the text cursor in it.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 7.5, 19, 9));
        p.setPen(Pen(kBlue, 1.6));
        p.drawLine(QPointF(5, 12), QPointF(11, 12));
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(15, 4), QPointF(15, 20));
        p.drawLine(QPointF(13, 4), QPointF(17, 4));
        p.drawLine(QPointF(13, 20), QPointF(17, 20));
        break;
    }
    case EPlLayerImage::MergeAll:
    case EPlLayerImage::MergeVisible:
        Sheet(p, 14, kLightBlue);
        if (image == EPlLayerImage::MergeAll) {
            BigArrow(p, {5, 2}, {9, 11}, kInk);
            BigArrow(p, {19, 2}, {15, 11}, kInk);
        } else {
            // The eye of the visible layers above the sheet they merge into.
            p.setPen(Pen(kInk, 1.2));
            p.setBrush(kPaper);
            p.drawEllipse(QRectF(5, 3, 14, 7));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(12, 6.5), 2.2, 2.2);
            BigArrow(p, {12, 10}, {12, 15}, kInk);
        }
        break;
    case EPlLayerImage::MoveUp:
    case EPlLayerImage::MoveDown: {
        const bool up = image == EPlLayerImage::MoveUp;
        Sheet(p, up ? 14 : 2, kLightBlue);
        BigArrow(p, {12, up ? 14.0 : 10.0}, {12, up ? 2.0 : 22.0}, kBlue);
        break;
    }
    case EPlLayerImage::ShowIn3D: {
        QPen dashed = Pen(kInk, 1.0);
        dashed.setDashPattern({2, 1.5});
        p.setPen(dashed);
        p.setBrush(QColor(0xB4, 0xCF, 0xEC));
        p.drawPolygon(QPolygonF({{4, 9}, {15, 9}, {15, 20}, {4, 20}}));
        p.drawPolygon(QPolygonF({{4, 9}, {9, 4}, {20, 4}, {15, 9}}));
        p.setBrush(kLightBlue);
        p.drawPolygon(QPolygonF({{15, 9}, {20, 4}, {20, 15}, {15, 20}}));
        break;
    }
    case EPlLayerImage::Undock:
    case EPlLayerImage::Dock: {
        // The panel at the left of the window; the arrow takes the window out of it or in.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kWall);
        p.drawRect(QRectF(1.5, 2.5, 6, 19));
        Frame(p, QRectF(10.5, 6.5, 11, 11));
        if (image == EPlLayerImage::Undock)
            BigArrow(p, {5, 12}, {14, 12}, kGreen);
        else
            BigArrow(p, {16, 12}, {4, 12}, kGreen);
        break;
    }
    case EPlLayerImage::Fold:
    case EPlLayerImage::Unfold: {
        const double tip = image == EPlLayerImage::Fold ? 8 : 16;
        const double base = image == EPlLayerImage::Fold ? 15 : 9;
        p.setPen(Pen(kInk, 2.4));
        p.drawPolyline(QPolygonF({{6, base}, {12, tip}, {18, base}}));
        break;
    }
    case EPlLayerImage::Opacity: {
        // A square seen through a half-transparent one.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kBlue);
        p.drawRect(QRectF(3.5, 3.5, 11, 11));
        QColor veil = kOrange;
        veil.setAlpha(150);
        p.setBrush(veil);
        p.drawRect(QRectF(9.5, 9.5, 11, 11));
        break;
    }
    case EPlLayerImage::Link:
        p.setPen(Pen(kBlue, 2.2));
        p.save();
        p.translate(12, 12);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-10, -3.5, 11, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(-1, -3.5, 11, 7), 3.5, 3.5);
        p.restore();
        break;
    case EPlLayerImage::Marker: {
        QPainterPath pin;
        pin.moveTo(12, 22);
        pin.cubicTo(4, 13, 5, 3, 12, 3);
        pin.cubicTo(19, 3, 20, 13, 12, 22);
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kGreen);
        p.drawPath(pin);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(12, 9.5), 2.8, 2.8);
        break;
    }
    }
}

void DrawButtonPicture(QPainter& p, EPlButtonPicture picture)
{
    switch (picture) {
    case EPlButtonPicture::Calculator:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(QColor(0xD3, 0xD7, 0xCF));
        p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 4.5, 11, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(7 + column * 3.7, 10.5 + row * 3.5, 2.4, 2.2));
        break;
    case EPlButtonPicture::FollowLink:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 6.5, 12, 15));
        BigArrow(p, {8, 16}, {21, 3}, kGreen);
        break;
    case EPlButtonPicture::CopyToAll:
        // One value handed on to the three others.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kBlue);
        p.drawRect(QRectF(2.5, 9.5, 6, 5));
        p.setBrush(kPaper);
        for (double y : {2.5, 9.5, 16.5})
            p.drawRect(QRectF(15.5, y, 6, 5));
        p.setPen(Pen(kInk, 1.2));
        for (double y : {5.0, 12.0, 19.0})
            p.drawLine(QPointF(9, 12), QPointF(14, y));
        break;
    case EPlButtonPicture::RemoveTexture:
    case EPlButtonPicture::ColorFromTexture:
        // A tile of texture, crossed out or with the dropper that takes its colour.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(QBrush(kWood));
        p.drawRect(QRectF(2.5, 2.5, 14, 14));
        p.setPen(Pen(QColor(0x8F, 0x59, 0x02), 1.0));
        for (double y : {6.0, 10.0, 14.0})
            p.drawLine(QPointF(3, y), QPointF(16, y - 2));
        if (picture == EPlButtonPicture::RemoveTexture) {
            Cross(p, {16, 16}, 5, kRed);
        } else {
            p.setPen(Pen(kInk, 1.0));
            p.setBrush(kPaper);
            p.drawPolygon(QPolygonF({{9, 21}, {10, 17}, {17, 10}, {19, 12}, {12, 19}}));
            p.setBrush(kInk);
            p.drawEllipse(QPointF(19.5, 9.5), 2.6, 2.6);
        }
        break;
    case EPlButtonPicture::GroupByType:
        // Rows gathered under two headings.
        for (double y : {3.0, 13.0}) {
            p.setPen(Pen(kInk, 1.0));
            p.setBrush(kBlue);
            p.drawRect(QRectF(2.5, y + 0.5, 6, 4));
            p.setPen(Pen(kInk, 1.4));
            for (double row : {y + 5.5, y + 8.5})
                p.drawLine(QPointF(7, row), QPointF(21, row));
        }
        break;
    case EPlButtonPicture::Columns:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 3.5, 19, 17));
        p.setBrush(kLightBlue);
        p.drawRect(QRectF(2.5, 3.5, 19, 4));
        for (double x : {9.0, 15.0})
            p.drawLine(QPointF(x, 3.5), QPointF(x, 20.5));
        break;
    case EPlButtonPicture::Save:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(7.5, 3.5, 9, 6));
        p.drawRect(QRectF(6.5, 13.5, 11, 7));
        break;
    case EPlButtonPicture::Walk:
        // Two footprints, one ahead of the other.
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QRectF(5, 11, 5, 9));
        p.drawEllipse(QRectF(13, 3, 5, 9));
        p.drawEllipse(QRectF(5.5, 20.5, 4, 2.5));
        p.drawEllipse(QRectF(13.5, 12.5, 4, 2.5));
        break;
    case EPlButtonPicture::Fly:
        // A paper plane.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({{2, 11}, {22, 3}, {14, 21}, {11, 14}}));
        p.setBrush(kLightBlue);
        p.drawPolygon(QPolygonF({{11, 14}, {22, 3}, {12, 19}}));
        break;
    case EPlButtonPicture::Examine:
        // The object in the middle, and the path that goes round it.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kLightBlue);
        p.drawRect(QRectF(8.5, 8.5, 7, 7));
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(kGreen, 1.6));
        p.drawArc(QRectF(2, 5, 20, 14), 30 * 16, 300 * 16);
        p.setPen(Pen(kGreen, 1.0));
        p.setBrush(kGreen);
        ArrowHead(p, QPointF(19, 16), QPointF(21.5, 9), 4.0);
        break;
    case EPlButtonPicture::Capture:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kWall);
        p.drawRoundedRect(QRectF(2.5, 7.5, 19, 13), 2, 2);
        p.drawRect(QRectF(7.5, 4.5, 7, 3));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(12, 14), 4.5, 4.5);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(12, 14), 2.5, 2.5);
        break;
    case EPlButtonPicture::WebPage:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kLightBlue);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 4.5, 9.5);
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
        break;
    case EPlButtonPicture::Flip:
    case EPlButtonPicture::Mirror: {
        // A shape and its mirror image across the dashed axis.
        const bool flip = picture == EPlButtonPicture::Flip;
        const auto at = [flip](double along, double across) {
            return flip ? QPointF(along, across) : QPointF(across, along);
        };
        QPen dashed = Pen(kInk, 1.0);
        dashed.setDashPattern({2, 1.5});
        p.setPen(dashed);
        p.drawLine(at(2, 12), at(22, 12));
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({at(5, 10), at(19, 10), at(5, 2)}));
        p.setBrush(kLightBlue);
        p.drawPolygon(QPolygonF({at(5, 14), at(19, 14), at(5, 22)}));
        break;
    }
    case EPlButtonPicture::Refresh: {
        p.setPen(Pen(kGreen, 2.4));
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
        p.setPen(Pen(kGreen, 1.0));
        p.setBrush(kGreen);
        ArrowHead(p, QPointF(12, 2), QPointF(18.5, 6), 5.0);
        break;
    }
    case EPlButtonPicture::Undo: {
        QPainterPath back;
        back.moveTo(7, 9);
        back.cubicTo(14, 5, 21, 8, 20, 14);
        back.cubicTo(19, 19, 13, 20, 9, 19);
        p.setPen(Pen(kBlue, 2.6));
        p.drawPath(back);
        p.setPen(Pen(kBlue, 1.0));
        p.setBrush(kBlue);
        ArrowHead(p, {13, 6}, {4, 10}, 6.0);
        break;
    }
    }
}

// The current project grey, the merged one blue, placed as the tag says.
void DrawMergePlacement(QPainter& p, int tag)
{
    const bool vertical = tag > 5;
    const int where = (tag - 1) % 5;
    if (vertical)
        p.setTransform(QTransform(0, 1, 1, 0, 0, 0), true);
    const QRectF current(7.5, 4.5, 9, 15);
    const double left[] = {1.5, 7.5, 9.5, 11.5, 16.5};
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(kWall);
    p.drawRect(current);
    p.setBrush(kBlue);
    p.drawRect(QRectF(left[where], 8.5, 5, 7));
}

}  // namespace

QIcon MergePlacementPicture(int tag)
{
    return drawn::Icon([tag](QPainter& painter) { DrawMergePlacement(painter, tag); });
}

QIcon LayerImage(EPlLayerImage image)
{
    return drawn::Icon([image](QPainter& painter) { DrawLayerImage(painter, image); });
}

QIcon ButtonPicture(EPlButtonPicture picture)
{
    const QIcon drawnPicture = drawn::Icon([picture](QPainter& painter) { DrawButtonPicture(painter, picture); });
    switch (picture) {
    case EPlButtonPicture::Undo: return ThemedOr("edit-undo", drawnPicture);
    case EPlButtonPicture::Save: return ThemedOr("document-save", drawnPicture);
    case EPlButtonPicture::Refresh: return ThemedOr("view-refresh", drawnPicture);
    default: return drawnPicture;
    }
}

QIcon ThemedOr(const char* themeName, const QIcon& drawnPicture)
{
    QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    return themed.pixmap(24).isNull() ? drawnPicture : themed;
}
