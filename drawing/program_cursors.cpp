#include "drawing/program_cursors.h"

#include <QPainterPath>
#include <QPolygonF>

#include <map>

#include "drawing/drawn_pictures.h"

namespace {

using namespace drawn;

// Pointers are drawn in black with a white rim, so that they show on every plan.
constexpr int kCursorSize = 32;
const QColor kRim(Qt::white);
const QColor kBlack(Qt::black);

// Draws the figure twice: wide in the rim colour, then in black.
template <class Figure> void Rimmed(QPainter& p, double width, Figure figure)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kRim, width + 1.6));
    figure();
    p.setPen(Pen(kBlack, width));
    figure();
}

// A crosshair with an open centre, its centre at (12, 12) of the 24-unit square.
void Crosshair(QPainter& p)
{
    Rimmed(p, 0.8, [&p] {
        p.drawLine(QPointF(12, 1), QPointF(12, 9.5));
        p.drawLine(QPointF(12, 14.5), QPointF(12, 23));
        p.drawLine(QPointF(1, 12), QPointF(9.5, 12));
        p.drawLine(QPointF(14.5, 12), QPointF(23, 12));
    });
}

// The selection frame below right of the crosshair.
void SelectionFrame(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kRim, 2.2));
    p.drawRect(QRectF(15, 15, 7, 6));
    QPen dashed(kBlack, 0.8);
    dashed.setDashPattern({1.5, 1.5});
    p.setPen(dashed);
    p.drawRect(QRectF(15, 15, 7, 6));
}

void ArrowPointer(QPainter& p)
{
    const QPolygonF arrow({{1, 1}, {1, 15}, {4.5, 11.5}, {7, 17}, {9, 16}, {6.5, 10.8}, {11, 10.8}});
    p.setPen(Pen(kRim, 1.0));
    p.setBrush(kBlack);
    p.drawPolygon(arrow);
}

void Draw(QPainter& p, EPlProgramCursor cursor)
{
    switch (cursor) {
    case EPlProgramCursor::Cross: Crosshair(p); break;
    case EPlProgramCursor::CrossSel:
    case EPlProgramCursor::CrossSelPlus:
        Crosshair(p);
        SelectionFrame(p);
        if (cursor == EPlProgramCursor::CrossSelPlus)
            Rimmed(p, 1.2, [&p] {
                p.drawLine(QPointF(16, 4), QPointF(22, 4));
                p.drawLine(QPointF(19, 1), QPointF(19, 7));
            });
        break;
    case EPlProgramCursor::Locked: {
        ArrowPointer(p);
        // The padlock beside the arrow.
        Rimmed(p, 1.3, [&p] { p.drawArc(QRectF(14, 9.5, 6, 7), 0, 180 * 16); });
        p.setPen(Pen(kRim, 0.8));
        p.setBrush(kOrange);
        p.drawRect(QRectF(12.5, 13, 9, 7.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlack);
        p.drawEllipse(QPointF(17, 16.2), 1.1, 1.1);
        break;
    }
    case EPlProgramCursor::Rotate: {
        // Three quarters of a circle round the pivot, with its arrow head.
        Rimmed(p, 1.4, [&p] { p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16); });
        p.setPen(Pen(kRim, 0.8));
        p.setBrush(kBlack);
        ArrowHead(p, QPointF(8, 4.2), QPointF(14.5, 4.2), 5.0);
        p.drawEllipse(QPointF(12, 12), 1.6, 1.6);
        break;
    }
    case EPlProgramCursor::Dropper: {
        // The dropper's tip at the bottom left.
        const QPolygonF pipe({{1.5, 22.5}, {2.5, 18.5}, {13, 8}, {16, 11}, {5.5, 21.5}});
        p.setPen(Pen(kBlack, 1.0));
        p.setBrush(kPaper);
        p.drawPolygon(pipe);
        p.setBrush(kBlack);
        p.drawPolygon(QPolygonF({{11, 6.5}, {17.5, 13}, {19.5, 11}, {13, 4.5}}));
        p.drawEllipse(QPointF(18.5, 5.5), 3.6, 3.6);
        break;
    }
    case EPlProgramCursor::Seek:
        // A sight: the crosshair inside a ring.
        Crosshair(p);
        Rimmed(p, 1.0, [&p] { p.drawEllipse(QPointF(12, 12), 6.5, 6.5); });
        break;
    }
}

// Where the pointer's point lies, in the 24-unit square.
QPointF HotSpot(EPlProgramCursor cursor)
{
    switch (cursor) {
    case EPlProgramCursor::Locked: return {1, 1};
    case EPlProgramCursor::Dropper: return {1.5, 22.5};
    default: return {12, 12};
    }
}

QCursor Make(EPlProgramCursor cursor)
{
    const QPixmap picture = Picture(kCursorSize, [cursor](QPainter& painter) { Draw(painter, cursor); });
    const QPointF hot = HotSpot(cursor) * (kCursorSize / 24.0);
    return QCursor(picture, static_cast<int>(hot.x()), static_cast<int>(hot.y()));
}

}  // namespace

const QCursor& ProgramCursor(EPlProgramCursor cursor)
{
    static std::map<EPlProgramCursor, QCursor> made;
    auto found = made.find(cursor);
    if (found == made.end())
        found = made.emplace(cursor, Make(cursor)).first;
    return found->second;
}

QCursor PlanCursorShape(EPlCursor cursor)
{
    switch (cursor) {
    case EPlCursor::None: return Qt::BlankCursor;
    case EPlCursor::Cross: return Qt::CrossCursor;
    case EPlCursor::SizeAll: return Qt::SizeAllCursor;
    case EPlCursor::SizeNS: return Qt::SizeVerCursor;
    case EPlCursor::SizeWE: return Qt::SizeHorCursor;
    case EPlCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case EPlCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case EPlCursor::Own7: return ProgramCursor(EPlProgramCursor::Locked);
    case EPlCursor::Own8: return ProgramCursor(EPlProgramCursor::Rotate);
    case EPlCursor::Own9: return ProgramCursor(EPlProgramCursor::Cross);
    case EPlCursor::Own10: return ProgramCursor(EPlProgramCursor::CrossSel);
    case EPlCursor::Own11: return ProgramCursor(EPlProgramCursor::CrossSelPlus);
    case EPlCursor::Default:
    case EPlCursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}
