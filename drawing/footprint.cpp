#include "drawing/footprint.h"

#include <cmath>

namespace {

constexpr double kIntMin = -2147483648.0;
constexpr double kIntMax = 2147483647.0;

int32_t ClampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= kIntMin)
        return INT32_MIN;
    if (value >= kIntMax)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

double Bilinear(double u, double v, double p0, double p1, double p2, double p3)
{
    return (1.0 - u) * (1.0 - v) * p0 + u * (1.0 - v) * p1 + u * v * p2 + (1.0 - u) * v * p3;
}

// Both fractions measured from corner 2: u = 1 - a/b, v = 1 - c/d.
void MapQuadRev(SPlWindowPoint& out, const SPlWindowPoint* corners, double a, int32_t b, double c, int32_t d)
{
    double fb = b == 0 ? 1.0 : static_cast<double>(b);
    double fd = d == 0 ? 1.0 : static_cast<double>(d);
    const SPlWindowPoint& p0 = corners[0];
    const SPlWindowPoint& p1 = corners[1];
    const SPlWindowPoint& p2 = corners[2];
    const SPlWindowPoint& p3 = corners[3];
    double x = (((fb - a) * p1.x + a * p0.x) * c + ((fb - a) * p2.x + a * p3.x) * (fd - c)) / (fb * fd);
    double y = (((fb - a) * p1.y + a * p0.y) * c + ((fb - a) * p2.y + a * p3.y) * (fd - c)) / (fb * fd);
    out.x = RoundHalfAwayToInt(x);
    out.y = RoundHalfAwayToInt(y);
}

}  // namespace

int32_t RoundHalfAwayToInt(double value)
{
    if (value > 0.0)
        value += 0.5;
    else if (value < 0.0)
        value -= 0.5;
    return ClampToInt(std::trunc(value));
}

int32_t TruncToInt(double value)
{
    return ClampToInt(std::trunc(value));
}

void MapQuadPoint(SPlWindowPoint& out, const SPlWindowPoint* corners, int32_t a, int32_t b, int32_t c, int32_t d)
{
    // In 64 bits, so b - a cannot overflow.
    MapQuadRev(out, corners, static_cast<double>(static_cast<int64_t>(b) - a), b,
               static_cast<double>(static_cast<int64_t>(d) - c), d);
}

void MapQuadPointRev(SPlWindowPoint& out, const SPlWindowPoint* corners, int32_t a, int32_t b, int32_t c, int32_t d)
{
    MapQuadRev(out, corners, a, b, c, d);
}

void MapQuadPointF(SPlWindowPoint& out, const SPlWindowPoint* corners, double u, double v)
{
    CPlDPoint point;
    MapQuadPointD(point, corners, u, v);
    out.x = RoundHalfAwayToInt(point.x);
    out.y = RoundHalfAwayToInt(point.y);
}

void MapQuadPointD(CPlDPoint& out, const SPlWindowPoint* corners, double u, double v)
{
    out.x = Bilinear(u, v, corners[0].x, corners[1].x, corners[2].x, corners[3].x);
    out.y = Bilinear(u, v, corners[0].y, corners[1].y, corners[2].y, corners[3].y);
}
