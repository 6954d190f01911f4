#include "foundation/d_point.h"

#include <cmath>
#include <numbers>

#include "foundation/angles.h"
#include "foundation/number_text.h"

bool DPointEquals(const CPlDPoint& a, const CPlDPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7;
}

bool DPointDiffers(const CPlDPoint& a, const CPlDPoint& b)
{
    return !DPointEquals(a, b);
}

CPlDPoint DPointAdd(const CPlDPoint& a, const CPlDPoint& b)
{
    return CPlDPoint(a.x + b.x, a.y + b.y);
}

CPlDPoint DPointSub(const CPlDPoint& a, const CPlDPoint& b)
{
    return CPlDPoint(a.x - b.x, a.y - b.y);
}

CPlDPoint DPointScale(const CPlDPoint& p, double factor)
{
    return CPlDPoint(p.x * factor, p.y * factor);
}

CPlDPoint DPointDivide(const CPlDPoint& p, double divisor)
{
    return CPlDPoint(p.x / divisor, p.y / divisor);
}

void DPointRotate(CPlDPoint& p, double degrees)
{
    const double radians = degrees / 180.0 * std::numbers::pi;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double x = p.x;
    const double y = p.y;
    p.x = x * c - y * s;
    p.y = x * s + y * c;
}

double DPointDistance(const CPlDPoint& a, const CPlDPoint& b)
{
    return std::sqrt(DPointDistanceSq(a, b));
}

double DPointDistanceSq(const CPlDPoint& a, const CPlDPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double DPointHeading(const CPlDPoint& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    double angle = 0.0;
    if (length > 0) {
        // The cosine against -y; rounding may carry it just past +-1.
        const double e = -v.y / length;
        const double radians = e < -1 ? std::numbers::pi : (e > 1 ? 0.0 : std::acos(e));
        angle = radians * 180.0 / std::numbers::pi;
    }
    if (v.x < 0)
        angle = -angle;
    return NormalizeAngle360(angle);
}

SPlWindowPoint& DPointToWindowPoint(CPlDPoint& p)
{
    p.window.x = static_cast<int32_t>(RoundToInt(p.x));
    p.window.y = static_cast<int32_t>(RoundToInt(p.y));
    return p.window;
}
