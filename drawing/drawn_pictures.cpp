#include "drawing/drawn_pictures.h"

#include <QPolygonF>

#include <cmath>

namespace drawn {

QPen Pen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    for (double side : {2.6, -2.6})
        p.drawLine(to, to - QPointF(std::cos(angle + side / 6.0) * 4.0, std::sin(angle + side / 6.0) * 4.0));
}

void ArrowHead(QPainter& p, QPointF from, QPointF to, double length)
{
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF back = to - QPointF(std::cos(angle), std::sin(angle)) * length;
    const QPointF across = QPointF(-std::sin(angle), std::cos(angle)) * (length * 0.6);
    p.drawPolygon(QPolygonF({to, back + across, back - across}));
}

QPixmap Picture(int size, const FDraw& draw)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.end();
    return pixmap;
}

QIcon Icon(const FDraw& draw)
{
    QIcon icon;
    for (int size : {16, 18, 22, 24, 32, 48})
        icon.addPixmap(Picture(size, draw));
    return icon;
}

}  // namespace drawn
