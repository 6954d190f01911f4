#include "walls/wall_transforms.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "document/length_units.h"
#include "foundation/angles.h"
#include "foundation/number_text.h"
#include "walls/hole_in_floor.h"
#include "walls/wall.h"

namespace {

IPlPositionRounding*& InstalledRounding()
{
    static IPlPositionRounding* rounding = nullptr;
    return rounding;
}

// (x, y) turned about the origin by whole degrees.
void TurnAboutOrigin(double& x, double& y, double c, double s)
{
    const double turnedX = x * c - y * s;
    const double turnedY = x * s + y * c;
    x = turnedX;
    y = turnedY;
}

// Negation that gives 0, not -0, for 0: mirrored coordinates on an axis stay plain
// zeros in the stored text.
double Negate(double value)
{
    return 0.0 - value;
}

}  // namespace

void SetPositionRounding(IPlPositionRounding* rounding)
{
    InstalledRounding() = rounding;
}

IPlPositionRounding* CurrentPositionRounding()
{
    return InstalledRounding();
}

void RoundPlanPosition(double& x, double& y)
{
    if (IPlPositionRounding* rounding = CurrentPositionRounding()) {
        rounding->RoundPoint(x, y, kPlRoundPosition);
        return;
    }
    const CPlProjectUnits newProject;
    newProject.RoundPoint(x, y, kPlRoundPosition);
}

void CPlWall::Translate(double dx, double dy)
{
    start.x += dx;
    start.y += dy;
    end.x += dx;
    end.y += dy;
    RoundToCentInPlace(start.x);
    RoundToCentInPlace(start.y);
    RoundToCentInPlace(end.x);
    RoundToCentInPlace(end.y);
    UpdateDirection();
}

void CPlWall::Scale(double sx, double sy, double sz)
{
    start.x *= sx;
    end.x *= sx;
    start.y *= sy;
    end.y *= sy;
    startHeight *= sz;
    endHeight *= sz;
    // The body's thickness is measured across the wall, but follows the x factor alone.
    thickness *= sx;
    RoundToCentInPlace(start.x);
    RoundToCentInPlace(start.y);
    RoundToCentInPlace(end.x);
    RoundToCentInPlace(end.y);
    RoundToCentInPlace(startHeight);
    RoundToCentInPlace(endHeight);
    RoundToCentInPlace(thickness);
    UpdateDirection();
}

void CPlWall::Rotate(int32_t degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    CPlDPoint a(start.x, start.y);
    CPlDPoint b(end.x, end.y);
    TurnAboutOrigin(a.x, a.y, c, s);
    TurnAboutOrigin(b.x, b.y, c, s);
    RoundToCentInPlace(a.x);
    RoundToCentInPlace(a.y);
    RoundToCentInPlace(b.x);
    RoundToCentInPlace(b.y);
    // The ends are exchanged exactly when the rounded points are out of order, which turns
    // the direction round: the body keeps its side only with the alignment turned too.
    // Deciding this on the points before rounding would go wrong where rounding makes the
    // x equal (a quarter turn back gives an x of 2e-14 that rounds to 0).
    if (!WallEndsInOrder(a, b))
        alignment = 2 - alignment;
    Set(a.x, a.y, b.x, b.y, alignment, thickness, startHeight, endHeight);
}

void CPlWall::Mirror(bool flipVertical)
{
    CPlDPoint a(start.x, start.y);
    CPlDPoint b(end.x, end.y);
    if (flipVertical) {
        a.y = Negate(a.y);
        b.y = Negate(b.y);
    } else {
        a.x = Negate(a.x);
        b.x = Negate(b.x);
    }
    // A reflection turns the body to the other side of the direction; exchanging the ends
    // turns the direction round as well, which puts it back.
    if (WallEndsInOrder(a, b))
        alignment = 2 - alignment;
    std::swap(rightAppearance, leftAppearance);
    Set(a.x, a.y, b.x, b.y, alignment, thickness, startHeight, endHeight);
}

void CPlHoleInFloor::Translate(double dx, double dy)
{
    if (kind == kPlHolePolygon) {
        polygon.Translate(dx, dy);
    } else {
        position.x += dx;
        position.y += dy;
        RoundPlanPosition(position.x, position.y);
    }
    InvalidateScreenCache();
}

void CPlHoleInFloor::Scale(double sx, double sy)
{
    if (kind == kPlHolePolygon) {
        polygon.Scale(sx, sy);
    } else {
        position.x *= sx;
        position.y *= sy;
        RoundPlanPosition(position.x, position.y);
        width *= sx;
        depth *= sy;
        RoundToCentInPlace(width);
        RoundToCentInPlace(depth);
    }
    InvalidateScreenCache();
}

void CPlHoleInFloor::Rotate(int32_t degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    if (kind == kPlHolePolygon) {
        // About the plan origin, with the walls (the polygon's own rotation turns about
        // its corner).
        for (CPlDPoint& point : polygon.Points)
            TurnAboutOrigin(point.x, point.y, c, s);
    } else {
        angle = NormalizeAngle360(angle + degrees);
        TurnAboutOrigin(position.x, position.y, c, s);
        RoundPlanPosition(position.x, position.y);
    }
    InvalidateScreenCache();
}

void CPlHoleInFloor::Mirror(bool flipVertical)
{
    if (kind == kPlHolePolygon) {
        for (CPlDPoint& point : polygon.Points) {
            if (flipVertical)
                point.y = Negate(point.y);
            else
                point.x = Negate(point.x);
        }
        if (polygon.Orientation == 1)
            polygon.Orientation = 2;
        else if (polygon.Orientation == 2)
            polygon.Orientation = 1;
    } else {
        const double c = std::cos(angle * std::numbers::pi / 180.0);
        const double s = std::sin(angle * std::numbers::pi / 180.0);
        // The far corner of the mirrored opening comes to the mirrored near corner.
        if (flipVertical)
            position.y = -position.y - (c * depth + width * s);
        else
            position.x = -position.x - (c * width - s * depth);
    }
    InvalidateScreenCache();
}
