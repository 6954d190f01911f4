// The placed object in the plan: its footprint corners (tilted shapes included), bounds,
// the per-zoom corner cache, the hit test, the geometry of angle objects, and scaling.

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/length_units.h"
#include "foundation/angles.h"
#include "foundation/number_text.h"
#include "foundation/segments.h"
#include "objects/part.h"
#include "objects/part_core.h"

namespace {

constexpr double kTiltEpsilon = 1e-7;
// Where the bounds start before the first corner is taken in.
constexpr double kBoundsStart = 16777215.0;

// The direction in degrees of the vector (dx, dy) of length length, measured from -y
// towards +x: the arc cosine of -dy / length, negative for a vector pointing to -x.
double DirectionFromUp(double dx, double dy, double length)
{
    if (length == 0.0)
        return 0.0;
    double cosine = -dy / length;
    double p = cosine < -1.0 ? 180.0 : cosine > 1.0 ? 0.0 : std::acos(cosine) / kDegree;
    return dx < 0 ? -p : p;
}

// An arm direction snapped to the nearest multiple of 45 degrees; an arm along an axis
// keeps only its length along that axis.
void SnapArm(double& direction, double& length, double dx, double dy)
{
    direction = 45.0 * std::floor((direction + 22.0) / 45.0);
    if (direction == 90.0 || direction == 270.0)
        length = std::fabs(dy);
    else if (direction == 0.0 || direction == 180.0)
        length = std::fabs(dx);
}

}  // namespace

void CPlPart::FootprintDepth(double zHeight, double& depth, double& shift) const
{
    depth = Type == EPlPartType::Door ? Width : Height;
    shift = 0.0;
    if (!HasCapability(EPlCapability::Tiltable) || std::fabs(Rotation3D) < kTiltEpsilon)
        return;
    const double t = Rotation3D;
    const double n = std::fabs(std::sin(t * kDegree)) * zHeight;
    const double m = std::fabs(std::cos(t * kDegree)) * Height;
    depth = n + m;
    // Tilted past upright, the object lies on the other side of its width axis.
    if (t > 90.0 + kTiltEpsilon)
        shift = t <= 180.0 ? m : t <= 270.0 ? n + m : n;
}

void CPlPart::GetCorners(CPlDPoint corners[4], double zoom, bool round) const
{
    const double w = Width;
    double d = 0.0;
    double shift = 0.0;
    FootprintDepth(ZHeight, d, shift);
    const double c = std::cos(Rotation * kDegree);
    const double s = std::sin(Rotation * kDegree);

    corners[0] = CPlDPoint(zoom * PosX, zoom * PosY);
    corners[1] = CPlDPoint(zoom * (PosX + w * c), zoom * (PosY + w * s));
    corners[2] = CPlDPoint(zoom * (PosX + w * c - d * s), zoom * (PosY + w * s + d * c));
    corners[3] = CPlDPoint(zoom * (PosX - d * s), zoom * (PosY + d * c));
    if (EffectiveType(false) == EPlPartType::Line) {
        corners[1] = corners[0];
        corners[2] = corners[3];
    }
    if (shift != 0.0) {
        for (int i = 0; i < 4; ++i) {
            corners[i].x += zoom * shift * s;
            corners[i].y -= zoom * shift * c;
        }
    }
    if (round) {
        for (int i = 0; i < 4; ++i) {
            for (double* v : {&corners[i].x, &corners[i].y}) {
                if (*v > 0)
                    *v += 0.5;
                else if (*v < 0)
                    *v -= 0.5;
            }
        }
    }
}

CPlDRect CPlPart::GetBounds(double zoom) const
{
    CPlDPoint corners[4];
    GetCorners(corners, zoom, false);
    CPlDRect bounds(kBoundsStart, kBoundsStart, -kBoundsStart, -kBoundsStart);
    for (const CPlDPoint& p : corners) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    if (bounds.right == bounds.left)
        bounds.right = bounds.left + 0.0001;
    if (bounds.bottom == bounds.top)
        bounds.bottom = bounds.top + 0.0001;
    return bounds;
}

SPlWindowPoint* CPlPart::GetScreenCorners(double offsetX, double offsetY, double zoom)
{
    // A zero zoom can never be the cached one: 0 marks the cache invalid.
    if (zoom != CachedZoom || CachedZoom == 0.0) {
        GetCorners(Corners, zoom, false);
        CachedZoom = zoom;
    }
    for (int i = 0; i < 4; ++i) {
        ScreenCorners[i].x = RoundToPixel(Corners[i].x + offsetX);
        ScreenCorners[i].y = RoundToPixel(Corners[i].y + offsetY);
    }
    return ScreenCorners;
}

CPlIntRect CPlPart::GetScreenRect(int offsetX, int offsetY, double zoom)
{
    const SPlWindowPoint* corners = GetScreenCorners(offsetX, offsetY, zoom);
    const int32_t start = static_cast<int32_t>(kBoundsStart);
    CPlIntRect rect;
    IntRectSet(rect, start, start, -start, -start);
    for (int i = 0; i < 4; ++i) {
        rect.left = std::min(rect.left, corners[i].x);
        rect.top = std::min(rect.top, corners[i].y);
        rect.right = std::max(rect.right, corners[i].x);
        rect.bottom = std::max(rect.bottom, corners[i].y);
    }
    if (rect.right == rect.left)
        rect.right = rect.left + 1;
    if (rect.bottom == rect.top)
        rect.bottom = rect.top + 1;
    return rect;
}

CPlIntRect CPlPart::GetScreenRectWithSwing(int offsetX, int offsetY, double zoom)
{
    CPlIntRect rect = GetScreenRect(offsetX, offsetY, zoom);
    if (!IsSwingDoorLibraryNumber(LibObjID))
        return rect;
    const int64_t d = RoundToPixel(std::trunc(2.0 * Width * zoom + 0.5));
    const int64_t ex = (d - (int64_t(rect.right) - rect.left)) / 2;
    const int64_t ey = (d - (int64_t(rect.bottom) - rect.top)) / 2;
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    rect.left = clamp(rect.left - ex);
    rect.right = clamp(rect.right + ex);
    rect.top = clamp(rect.top - ey);
    rect.bottom = clamp(rect.bottom + ey);
    return rect;
}

void CPlPart::InvalidateCache()
{
    CachedZoom = 0.0;
    for (CPlPart& member : SubParts)
        member.CachedZoom = 0.0;
}

bool CPlPart::HitTest(double x, double y, double zoom, bool rectangle, double tolerance) const
{
    return HitTestWithZHeight(x, y, zoom, rectangle, tolerance, ZHeight);
}

bool CPlPart::HitTestWithZHeight(double x, double y, double zoom, bool rectangle, double tolerance,
                                 double zHeight) const
{
    if (!(zoom > 0.0))
        return false;
    double f = x / zoom - PosX;
    double e = y / zoom - PosY;
    const EPlPartType type = EffectiveType(rectangle);
    const double w = Width;
    double d = 0.0;
    double shift = 0.0;
    FootprintDepth(zHeight, d, shift);
    const double c = std::cos(Rotation * kDegree);
    const double s = std::sin(Rotation * kDegree);
    if (shift != 0.0) {
        f -= shift * s;
        e += shift * c;
    }
    const double u = f * c + e * s;
    const double v = -f * s + e * c;

    double tol = tolerance;
    if (std::fabs(tol) < 1e-7)
        tol = 3.0 / zoom;
    if (u < -tol || v < -tol || u >= w + tol || v >= d + tol)
        return false;

    auto tiltedUpright = [this]() {
        return std::fabs(Rotation3D - 90.0) < kTiltEpsilon || std::fabs(Rotation3D - 270.0) < kTiltEpsilon;
    };
    switch (type) {
    case EPlPartType::Line: return u < tol;
    case EPlPartType::Circle:
    case EPlPartType::Ellipse:
    case EPlPartType::Hexagon:
    case EPlPartType::Octagon:
    case EPlPartType::Compass: {
        // A flat shape has no inside of its own: the widened rectangle decides.
        if (w == 0.0 || d == 0.0)
            return true;
        const double a = (u - w / 2) / (w / 2);
        const double b = (v - d / 2) / (d / 2);
        return a * a + b * b <= 1.0;
    }
    case EPlPartType::Triangle:
        if (tiltedUpright() || w == 0.0)
            return true;
        if (Rotation3D <= 90.0 || Rotation3D > 270.0)
            return v < d * (w - u) / w;
        return d * u / w < v;
    case EPlPartType::Polygon: {
        if (Polygon.Count() <= 3 || tiltedUpright())
            return true;
        CPlDPolygon scaled = Polygon;
        scaled.Scale(w / 1000.0, d / 1000.0);
        return scaled.ContainsOrVertex(CPlDPoint(u, v));
    }
    case EPlPartType::Angle: {
        CPlDPoint vertex, arm1, arm2;
        GetAngleGeometry(vertex, arm1, arm2);
        for (CPlDPoint* p : {&vertex, &arm1, &arm2}) {
            p->x *= w;
            p->y *= d;
        }
        const CPlDPoint point(u, v);
        double t = 0.0;
        return DistancePointToSegment(vertex, arm1, point, t) < tol
            || DistancePointToSegment(vertex, arm2, point, t) < tol;
    }
    case EPlPartType::Complex: {
        // Members are stored in thousandths of the width on both axes.
        if (w == 0.0)
            return false;
        const double k = 1000.0 / w;
        for (const CPlPart& member : SubParts) {
            if (member.HitTestWithZHeight(u * k, v * k, 1.0, rectangle, tol * k, member.ZHeight * zHeight / w))
                return true;
        }
        return false;
    }
    default: return true;
    }
}

void CPlPart::GetAngleGeometry(CPlDPoint& vertex, CPlDPoint& arm1, CPlDPoint& arm2) const
{
    const double b = NormalizeAngle360(Angle);
    const double c = std::cos(Angle * kDegree);
    if (b <= 90.0) {
        vertex = CPlDPoint(0, 1);
        arm1 = CPlDPoint(1, 1);
        arm2 = CPlDPoint(c, 0);
    } else if (b <= 180.0) {
        vertex = CPlDPoint(1 - 1 / (1 - c), 1);
        arm1 = CPlDPoint(1, 1);
        arm2 = CPlDPoint(0, 0);
    } else if (b <= 270.0) {
        vertex = CPlDPoint(1 - 1 / (1 - c), 0);
        arm1 = CPlDPoint(1, 0);
        arm2 = CPlDPoint(0, 1);
    } else {
        vertex = CPlDPoint(0, 0);
        arm1 = CPlDPoint(1, 0);
        arm2 = CPlDPoint(c, 1);
    }
}

void CPlPart::SetAngleFromPoints(CPlDPoint vertex, CPlDPoint arm1, CPlDPoint arm2, int handle, bool snap)
{
    for (CPlDPoint* p : {&vertex, &arm1, &arm2}) {
        p->x = RoundToCent(p->x);
        p->y = RoundToCent(p->y);
    }
    double dx1 = arm1.x - vertex.x;
    double dy1 = arm1.y - vertex.y;
    double length1 = DPointDistance(arm1, vertex);
    double phi1 = NormalizeAngle360(DirectionFromUp(dx1, dy1, length1) - 90.0);
    if (handle == 4 && snap)
        SnapArm(phi1, length1, dx1, dy1);

    double dx2 = arm2.x - vertex.x;
    double dy2 = arm2.y - vertex.y;
    double length2 = DPointDistance(arm2, vertex);
    double phi2 = NormalizeAngle360(90.0 - DirectionFromUp(dx2, dy2, length2));
    if (handle == 6 && snap)
        SnapArm(phi2, length2, dx2, dy2);
    if (handle == 6)
        length1 = length2;

    Rotation = NormalizeAngle360(phi1);
    Angle = NormalizeAngle360(phi2 + phi1);
    const double cosAngle = std::cos(Angle * kDegree);
    Width = Angle <= 90.0 || Angle >= 270.0 ? length1 : length1 - length1 * cosAngle;
    Height = std::fabs(length1 * std::sin(Angle * kDegree));

    const double c = std::cos(Rotation * kDegree);
    const double s = std::sin(Rotation * kDegree);
    if (Angle <= 90.0) {
        PosX = vertex.x + s * Height;
        PosY = vertex.y - c * Height;
    } else if (Angle <= 180.0) {
        PosX = vertex.x + length1 * std::cos((Angle - Rotation) * kDegree);
        PosY = vertex.y - length1 * std::sin((Angle - Rotation) * kDegree);
    } else if (Angle <= 270.0) {
        const double q = length1 * cosAngle;
        PosX = vertex.x + c * q;
        PosY = vertex.y + s * q;
    } else {
        PosX = vertex.x;
        PosY = vertex.y;
    }
    PosX = RoundToCent(PosX);
    PosY = RoundToCent(PosY);
    Width = RoundToCent(Width);
    Height = RoundToCent(Height);
    InvalidateCache();
}

void CPlPart::Scale(double fx, double fy, double fz, bool textures)
{
    PosX *= fx;
    PosY *= fy;
    PosZ *= fz;
    if (const CPlProjectUnits* units = CurrentPartCore().CurrentProjectUnits()) {
        units->RoundPoint(PosX, PosY, kPlRoundPosition);
        units->RoundValue(PosZ, kPlRoundSize);
    }
    Width *= fx;
    Height *= fy;
    ZHeight *= fz;
    if (Font)
        Font->Size *= fy;
    Width = RoundToCent(Width);
    Height = RoundToCent(Height);
    ZHeight = RoundToCent(ZHeight);
    if (textures) {
        AppearFill.ScaleTexture(fx, fy, fz);
        AppearFront.Edit().ScaleTexture(fx, fy, fz);
        BaseAppearFill.Edit().ScaleTexture(fx, fy, fz);
    }
    InvalidateCache();
}

void CPlPart::SetSize(double width, double depth)
{
    const CPlProjectUnits* units = CurrentPartCore().CurrentProjectUnits();
    const double baseZoom = units != nullptr && units->BaseZoom > 0.0 ? units->BaseZoom : 1.0;
    const double smallest = 1.0 / baseZoom;
    if (!(Width > 0.0))
        Width = smallest;
    if (!(Height > 0.0))
        Height = smallest;
    if (!(width > 0.0))
        width = smallest;
    if (!(depth > 0.0))
        depth = smallest;
    // Members measure both axes in thousandths of the width: a new width alone moves
    // nothing, and this factor keeps their depth proportional to the new depth.
    const double m = (Width / width) * (depth / Height);
    for (CPlPart& member : SubParts) {
        member.Height *= m;
        member.PosY *= m;
    }
    Width = width;
    Height = depth;
    InvalidateCache();
}
