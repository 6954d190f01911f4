// The stored text of polygons and floor openings on any text: what is read and written
// reads again as the same shape (the points to the precision of the stored numbers),
// and the plan's geometry of what was read does not fail.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/code_page.h"
#include "foundation/polygon.h"
#include "walls/hole_in_floor.h"

namespace {

// The stored form keeps six decimals at least; beyond the double's own digits a
// written number is the nearest one it can hold.
bool Near(double written, double read)
{
    if (std::isnan(written) || std::isnan(read))
        return std::isnan(written) && std::isnan(read);
    if (std::isinf(written) || std::isinf(read))
        return written == read;
    return std::fabs(written - read) <= 1e-6 + std::fabs(written) * 1e-15;
}

bool SameShape(const CPlDPolygon& a, const CPlDPolygon& b)
{
    if (a.Count() != b.Count() || a.Orientation != b.Orientation || a.Flags != b.Flags)
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (!Near(a.Points[i].x, b.Points[i].x) || !Near(a.Points[i].y, b.Points[i].y))
            return false;
    return true;
}

void UseGeometry(const CPlDPolygon& polygon)
{
    double sum = polygon.Area() + polygon.Perimeter();
    const CPlDPoint centre = polygon.Centroid();
    sum += polygon.Contains(centre) ? 1 : 0;
    sum += polygon.CurveBoundingBox().right;
    int edge = -1;
    sum += polygon.FindNearestEdge(centre, 10.0, &edge) ? edge : 0;
    volatile double sink = sum;
    (void)sink;
}

void CheckPolygon(const CPlStringW& text)
{
    CPlDPolygon polygon;
    polygon.FromText(text);
    CPlDPolygon again;
    again.FromText(polygon.ToText());
    if (!SameShape(polygon, again))
        std::abort();
    UseGeometry(polygon);
}

void CheckOpening(const CPlStringW& text)
{
    CPlHoleInFloor opening;
    opening.FromText(text);
    CPlHoleInFloor again;
    again.FromText(opening.ToText());
    if (again.kind != opening.kind || !SameShape(again.polygon, opening.polygon))
        std::abort();
    if (opening.kind != kPlHolePolygon) {
        const double read[] = {again.position.x, again.position.y, again.width, again.depth, again.angle};
        const double written[] = {opening.position.x, opening.position.y, opening.width, opening.depth, opening.angle};
        for (int i = 0; i < 5; ++i)
            if (!Near(written[i], read[i]))
                std::abort();
    }
    opening.GetScreenCorners(10.0, 20.0, 0.5);
    opening.Contains(1.0, 1.0, 0.5);
    CPlDPolygon outline;
    opening.GetOutlinePolygon(outline);
    UseGeometry(outline);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CPlStringW text = Utf8ToWide(CPlStringA(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    CheckPolygon(text);
    CheckOpening(text);
    return 0;
}
