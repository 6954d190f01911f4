// Draws the icons of the two programs, each from one list of simple shapes on a 256-unit
// square, into an SVG file and PNG files of the usual hicolor sizes, so that the scalable
// and the pixel forms always show the same picture:
//
//   make_program_icons <output folder>
//
// writes <output folder>/<size>x<size>/apps/<id>.png and scalable/apps/<id>.svg for the
// plan editor (a floor plan with a door) and the viewer (a shaded cube).

#include <QColor>
#include <QList>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kCanvas = 256;
constexpr int kPixelSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// One shape of an icon: a rounded rectangle, a filled polygon, a stroked open line, or a
// stroked circular arc (centre, radius, start and end angle in degrees, counter-clockwise
// from the positive x axis as the screen shows it).
struct SShape {
    enum EKind { RoundedRect, Polygon, Line, Arc } Kind;
    std::vector<QPointF> Points;  // RoundedRect: top left, bottom right; Arc: the centre
    const char* Colour;
    double Width = 0;  // stroke width of lines and arcs; corner radius of a rounded rectangle
    double Radius = 0, FromDegrees = 0, ToDegrees = 0;
};

struct SIcon {
    const char* Id;
    std::vector<SShape> Shapes;
};

std::vector<SIcon> ProgramIcons()
{
    using S = SShape;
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

QPointF ArcPoint(const SShape& arc, double degrees)
{
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    return {arc.Points[0].x() + arc.Radius * std::cos(radians), arc.Points[0].y() - arc.Radius * std::sin(radians)};
}

std::string Svg(const SIcon& icon)
{
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const SShape& shape : icon.Shapes) {
        switch (shape.Kind) {
        case SShape::RoundedRect: {
            const QPointF a = shape.Points[0], b = shape.Points[1];
            svg << "  <rect x=\"" << a.x() << "\" y=\"" << a.y() << "\" width=\"" << b.x() - a.x() << "\" height=\""
                << b.y() - a.y() << "\" rx=\"" << shape.Width << "\" fill=\"" << shape.Colour << "\"/>\n";
            break;
        }
        case SShape::Polygon:
        case SShape::Line: {
            svg << (shape.Kind == SShape::Polygon ? "  <polygon points=\"" : "  <polyline points=\"");
            for (std::size_t i = 0; i < shape.Points.size(); ++i)
                svg << (i ? " " : "") << shape.Points[i].x() << "," << shape.Points[i].y();
            if (shape.Kind == SShape::Polygon)
                svg << "\" fill=\"" << shape.Colour << "\"/>\n";
            else
                svg << "\" fill=\"none\" stroke=\"" << shape.Colour << "\" stroke-width=\"" << shape.Width
                    << "\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n";
            break;
        }
        case SShape::Arc: {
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

QImage Picture(const SIcon& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kCanvas, size / kCanvas);
    for (const SShape& shape : icon.Shapes) {
        const QColor colour(shape.Colour);
        switch (shape.Kind) {
        case SShape::RoundedRect:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(shape.Points[0], shape.Points[1]), shape.Width, shape.Width);
            break;
        case SShape::Polygon:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawPolygon(QPolygonF(QList<QPointF>(shape.Points.begin(), shape.Points.end())));
            break;
        case SShape::Line:
            painter.setPen(QPen(colour, shape.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(QPolygonF(QList<QPointF>(shape.Points.begin(), shape.Points.end())));
            break;
        case SShape::Arc: {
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

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_program_icons <output folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    for (const SIcon& icon : ProgramIcons()) {
        const fs::path scalable = out / "scalable/apps";
        fs::create_directories(scalable);
        std::ofstream(scalable / (std::string(icon.Id) + ".svg")) << Svg(icon);
        for (int size : kPixelSizes) {
            const fs::path folder = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            fs::create_directories(folder);
            const std::string file = (folder / (std::string(icon.Id) + ".png")).string();
            if (!Picture(icon, size).save(QString::fromStdString(file), "PNG")) {
                std::fprintf(stderr, "make_program_icons: cannot write %s\n", file.c_str());
                return 1;
            }
        }
    }
    return 0;
}
