#pragma once
// Points in plan units (doubles) and the integer window points they are drawn at.

#include <cstdint>

// A point of the window system: two 32-bit signed integers.
struct SPlWindowPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A point in plan units. The window point is filled only by DPointToWindowPoint, so the
// integer point it returns lives as long as the point itself; copies carry it along.
struct CPlDPoint {
    double x = 0.0;
    double y = 0.0;
    SPlWindowPoint window;

    CPlDPoint() = default;
    CPlDPoint(double px, double py) : x(px), y(py) { }
};

// The plan tolerance: the same point when both differences are below 1e-7.
bool DPointEquals(const CPlDPoint& a, const CPlDPoint& b);
bool DPointDiffers(const CPlDPoint& a, const CPlDPoint& b);

CPlDPoint DPointAdd(const CPlDPoint& a, const CPlDPoint& b);
CPlDPoint DPointSub(const CPlDPoint& a, const CPlDPoint& b);
CPlDPoint DPointScale(const CPlDPoint& p, double factor);
// A zero divisor is the caller's concern.
CPlDPoint DPointDivide(const CPlDPoint& p, double divisor);
// Rotates p about the origin by degrees (positive turns +x towards +y).
void DPointRotate(CPlDPoint& p, double degrees);
double DPointDistance(const CPlDPoint& a, const CPlDPoint& b);
double DPointDistanceSq(const CPlDPoint& a, const CPlDPoint& b);
// Heading of a vector in [0, 360): 0 towards -y, 90 towards +x; 0 for the zero vector.
double DPointHeading(const CPlDPoint& v);
// Rounds half away from zero into p's own window point and returns it.
SPlWindowPoint& DPointToWindowPoint(CPlDPoint& p);
