#include "walls/hole_in_floor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "foundation/c_locale.h"
#include "foundation/number_text.h"
#include "foundation/segments.h"
#include "objects/part.h"

namespace {

// The corner quadrilateral at zoom 1 is sampled with this many points for an ellipse.
constexpr int kEllipsePoints = 128;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

int32_t ToPixel(double value)
{
    return static_cast<int32_t>(RoundToInt(value));
}

// The text as bytes for the C scanner: a unit outside ASCII cannot be part of a number.
std::string ScanBytes(const CPlStringW& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text) {
        if (unit == 0)
            break;
        bytes.push_back(unit < 0x80 ? static_cast<char>(unit) : '\x7f');
    }
    return bytes;
}

// Twice the signed area: negative for points running towards falling angles.
double ShoelaceSum(const CPlDPolygon& polygon)
{
    const size_t n = polygon.Points.size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CPlDPoint& a = polygon.Points[i];
        const CPlDPoint& b = polygon.Points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// A point that does not read as finite coordinates has no place in the plan.
void DropNonFinitePoints(CPlDPolygon& polygon)
{
    const bool withFlags = polygon.Flags.size() == polygon.Points.size();
    size_t kept = 0;
    for (size_t i = 0; i < polygon.Points.size(); ++i) {
        const CPlDPoint& point = polygon.Points[i];
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            continue;
        polygon.Points[kept] = point;
        if (withFlags)
            polygon.Flags[kept] = polygon.Flags[i];
        ++kept;
    }
    polygon.Points.resize(kept);
    if (withFlags)
        polygon.Flags.resize(kept);
}

}  // namespace

// An opening stores the keyword of its shape the way a placed object stores its type.
CPlStringW HoleKindKeyword(int32_t kind)
{
    return CPlPart::TypeKeyword(EnumFromNumber<EPlPartType>(kind).value_or(EPlPartType::Rectangle));
}

int32_t ParseHoleKindKeyword(const CPlStringW& keyword)
{
    return EnumNumber(CPlPart::ParseTypeKeyword(keyword));
}

CPlStringW CPlHoleInFloor::ToText() const
{
    CPlStringW text = HoleKindKeyword(kind);
    text += u'|';
    if (kind == kPlHolePolygon) {
        text += polygon.ToText();
        return text;
    }
    for (double value : {position.x, position.y, width, depth, angle}) {
        text += FormatDoubleW(value);
        text += u'|';
    }
    return text;
}

void CPlHoleInFloor::FromText(const CPlStringW& text)
{
    const int bar = text.FindChar(u'|');
    if (bar < 0)
        return;
    kind = ParseHoleKindKeyword(text.Left(bar));
    const CPlStringW rest = text.Mid(bar + 1);
    if (kind == kPlHolePolygon) {
        // The text gives the whole outline, not points to add to an earlier one.
        polygon.Clear();
        polygon.FromText(rest);
        DropNonFinitePoints(polygon);
    } else {
        double values[5] = {position.x, position.y, width, depth, angle};
        double* fields[5] = {&position.x, &position.y, &width, &depth, &angle};
        int read = 0;
        {
            CPlCLocaleScope cLocale;
            const std::string bytes = ScanBytes(rest);
            read = std::sscanf(bytes.c_str(), "%lf|%lf|%lf|%lf|%lf", &values[0], &values[1], &values[2], &values[3],
                               &values[4]);
        }
        for (int i = 0; i < read; ++i)
            if (std::isfinite(values[i]))
                *fields[i] = values[i];
    }
    InvalidateScreenCache();
}

void CPlHoleInFloor::ComputeCorners(CPlDPoint out[4], double zoom) const
{
    if (kind == kPlHolePolygon) {
        CPlDPolygon scaled = polygon;
        scaled.Scale(zoom, zoom);
        const CPlDRect box = scaled.BoundingBox();
        out[0] = CPlDPoint(box.left, box.top);
        out[1] = CPlDPoint(box.right, box.top);
        out[2] = CPlDPoint(box.right, box.bottom);
        out[3] = CPlDPoint(box.left, box.bottom);
        return;
    }
    const double c = std::cos(Radians(angle));
    const double s = std::sin(Radians(angle));
    const double x = position.x;
    const double y = position.y;
    out[0] = CPlDPoint(x * zoom, y * zoom);
    out[1] = CPlDPoint((x + width * c) * zoom, (y + width * s) * zoom);
    out[2] = CPlDPoint((x + width * c - depth * s) * zoom, (y + width * s + depth * c) * zoom);
    out[3] = CPlDPoint((x - depth * s) * zoom, (y + depth * c) * zoom);
}

const SPlWindowPoint* CPlHoleInFloor::GetScreenCorners(double offsetX, double offsetY, double zoom)
{
    if (zoom != cacheZoom) {
        ComputeCorners(zoomedCorners.data(), zoom);
        cacheZoom = zoom;
    }
    for (int i = 0; i < 4; ++i) {
        screenCorners[i].x = ToPixel(zoomedCorners[i].x + offsetX);
        screenCorners[i].y = ToPixel(zoomedCorners[i].y + offsetY);
    }
    return screenCorners.data();
}

bool CPlHoleInFloor::Contains(double x, double y, double zoom) const
{
    const CPlDPoint p(x / zoom, y / zoom);
    if (kind == kPlHolePolygon)
        return polygon.ContainsOrVertex(p);

    const double c = std::cos(Radians(-angle));
    const double s = std::sin(Radians(-angle));
    const double dx = p.x - position.x;
    const double dy = p.y - position.y;
    const double u = dx * c - dy * s;
    const double v = dx * s + dy * c;
    if (u < 0 || v < 0 || u >= width || v >= depth)
        return false;
    if (kind != kPlHoleEllipse)
        return true;
    const double rx = width / 2;
    const double ry = depth / 2;
    return (u - rx) * (u - rx) / (rx * rx) + (v - ry) * (v - ry) / (ry * ry) <= 1.0;
}

void CPlHoleInFloor::GetOutlinePolygon(CPlDPolygon& out)
{
    CPlDPoint corners[4];
    ComputeCorners(corners, 1.0);
    // Clear drops the flags as well: flags left from an earlier use would turn the
    // edges of the new outline into curves.
    out.Clear();

    if (kind == kPlHoleRectangle) {
        out.Points.assign(corners, corners + 4);
    } else if (kind == kPlHoleEllipse) {
        out.Points.reserve(kEllipsePoints);
        for (int i = 0; i < kEllipsePoints; ++i) {
            const double phi = 2 * std::numbers::pi * i / kEllipsePoints;
            const double a = 0.5 + 0.5 * std::cos(-phi);
            const double b = 0.5 + 0.5 * std::sin(-phi);
            out.Points.push_back(DQuadPoint(corners[0], corners[1], corners[2], corners[3], a, b));
        }
    } else if (kind == kPlHolePolygon) {
        polygon.Orientation = 1;
        out = polygon;
        // The flags stay in their places: they belong to the stored points.
        if (ShoelaceSum(polygon) >= 0)
            std::reverse(out.Points.begin(), out.Points.end());
    }
    out.Orientation = 1;
}
