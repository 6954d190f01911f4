#include "app/program_icons.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <sstream>

namespace {

constexpr double kCanvas = 256;

QPointF ArcPoint(const SPlIconShape& arc, double degrees)
{
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    return {arc.Points[0].x() + arc.Radius * std::cos(radians), arc.Points[0].y() - arc.Radius * std::sin(radians)};
}

}  // namespace

std::vector<SPlProgramIcon> ProgramIcons()
{
    using S = SPlIconShape;
    const char* wall = "#ffffff";
    return {
        {"com.korwen.Mirval",
         {
             {S::RoundedRect, {{8, 8}, {248, 248}}, "#2f6db5", 40},
             // Outer walls with a gap for the door at the bottom left, and one inner wall.
             {S::Line, {{112, 200}, {200, 200}, {200, 56}, {56, 56}, {56, 200}, {64, 200}}, wall, 16},
             {S::Line, {{128, 56}, {128, 136}}, wall, 12},
             {S::Line, {{128, 136}, {160, 136}}, wall, 12},
             // The door leaf, open, and its swing.
             {S::Line, {{64, 200}, {64, 152}}, "#ffd37a", 8},
             {S::Arc, {{64, 200}}, "#ffd37a", 5, 48, 0, 90},
             // A table in the larger room.
             {S::Polygon, {{148, 160}, {184, 160}, {184, 184}, {148, 184}}, "#ff9e57"},
         }},
        {"com.korwen.mirscope",
         {
             {S::RoundedRect, {{8, 8}, {248, 248}}, "#1f3a4d", 40},
             {S::Polygon, {{128, 40}, {212, 86}, {128, 132}, {44, 86}}, "#9fe0ff"},
             {S::Polygon, {{44, 86}, {128, 132}, {128, 224}, {44, 178}}, "#4aa8d8"},
             {S::Polygon, {{128, 132}, {212, 86}, {212, 178}, {128, 224}}, "#2a78a8"},
             {S::Line, {{128, 132}, {128, 224}}, "#e8f7ff", 4},
         }},
    };
}

const SPlProgramIcon& PlanEditorIcon()
{
    static const SPlProgramIcon icon = ProgramIcons().front();
    return icon;
}

std::string ProgramIconSvg(const SPlProgramIcon& icon)
{
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const SPlIconShape& shape : icon.Shapes) {
        switch (shape.Kind) {
        case SPlIconShape::RoundedRect: {
            const QPointF a = shape.Points[0], b = shape.Points[1];
            svg << "  <rect x=\"" << a.x() << "\" y=\"" << a.y() << "\" width=\"" << b.x() - a.x() << "\" height=\""
                << b.y() - a.y() << "\" rx=\"" << shape.Width << "\" fill=\"" << shape.Colour << "\"/>\n";
            break;
        }
        case SPlIconShape::Polygon:
        case SPlIconShape::Line: {
            svg << (shape.Kind == SPlIconShape::Polygon ? "  <polygon points=\"" : "  <polyline points=\"");
            for (std::size_t i = 0; i < shape.Points.size(); ++i)
                svg << (i ? " " : "") << shape.Points[i].x() << "," << shape.Points[i].y();
            if (shape.Kind == SPlIconShape::Polygon)
                svg << "\" fill=\"" << shape.Colour << "\"/>\n";
            else
                svg << "\" fill=\"none\" stroke=\"" << shape.Colour << "\" stroke-width=\"" << shape.Width
                    << "\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n";
            break;
        }
        case SPlIconShape::Arc: {
            const QPointF from = ArcPoint(shape, shape.FromDegrees), to = ArcPoint(shape, shape.ToDegrees);
            svg << "  <path d=\"M " << from.x() << " " << from.y() << " A " << shape.Radius << " " << shape.Radius
                << " 0 0 0 " << to.x() << " " << to.y() << "\" fill=\"none\" stroke=\"" << shape.Colour
                << "\" stroke-width=\"" << shape.Width << "\"/>\n";
            break;
        }
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

QImage ProgramIconPicture(const SPlProgramIcon& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kCanvas, size / kCanvas);
    for (const SPlIconShape& shape : icon.Shapes) {
        const QColor colour(shape.Colour);
        switch (shape.Kind) {
        case SPlIconShape::RoundedRect:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(shape.Points[0], shape.Points[1]), shape.Width, shape.Width);
            break;
        case SPlIconShape::Polygon:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawPolygon(QPolygonF(QList<QPointF>(shape.Points.begin(), shape.Points.end())));
            break;
        case SPlIconShape::Line:
            painter.setPen(QPen(colour, shape.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(QPolygonF(QList<QPointF>(shape.Points.begin(), shape.Points.end())));
            break;
        case SPlIconShape::Arc: {
            painter.setPen(QPen(colour, shape.Width));
            painter.setBrush(Qt::NoBrush);
            const QPointF c = shape.Points[0];
            const QRectF box(c.x() - shape.Radius, c.y() - shape.Radius, 2 * shape.Radius, 2 * shape.Radius);
            painter.drawArc(box, static_cast<int>(shape.FromDegrees * 16),
                            static_cast<int>((shape.ToDegrees - shape.FromDegrees) * 16));
            break;
        }
        }
    }
    return image;
}
