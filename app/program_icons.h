#pragma once
// The pictures of the two programs' icons, each one list of simple shapes on a 256-unit
// square: drawn into the installed icon files by make_program_icons and into the windows
// that show the program's icon, so that all show the same picture.

#include <QImage>
#include <QPointF>
#include <string>
#include <vector>

// One shape of an icon: a rounded rectangle, a filled polygon, a stroked open line, or a
// stroked circular arc (centre, radius, start and end angle in degrees, counter-clockwise
// from the positive x axis as the screen shows it).
struct SPlIconShape {
    enum EKind { RoundedRect, Polygon, Line, Arc } Kind;
    std::vector<QPointF> Points;  // RoundedRect: top left, bottom right; Arc: the centre
    const char* Colour;
    double Width = 0;  // stroke width of lines and arcs; corner radius of a rounded rectangle
    double Radius = 0, FromDegrees = 0, ToDegrees = 0;
};

struct SPlProgramIcon {
    const char* Id;
    std::vector<SPlIconShape> Shapes;
};

// The plan editor's icon ("com.korwen.Mirval") and the viewer's ("com.korwen.mirscope").
std::vector<SPlProgramIcon> ProgramIcons();
// The plan editor's own.
const SPlProgramIcon& PlanEditorIcon();
// The icon as an SVG text on its 256-unit square.
std::string ProgramIconSvg(const SPlProgramIcon& icon);
// The icon drawn on a square of that many pixels, transparent round its shapes.
QImage ProgramIconPicture(const SPlProgramIcon& icon, int size);
