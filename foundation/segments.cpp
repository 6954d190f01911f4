#include "foundation/segments.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool DSegmentIntersect(const CPlDPoint& a, const CPlDPoint& b, const CPlDPoint& c, const CPlDPoint& d, double& t,
                       double& s)
{
    const double abx = b.x - a.x;
    const double aby = b.y - a.y;
    const double cdx = d.x - c.x;
    const double cdy = d.y - c.y;
    const double den = cdx * aby - cdy * abx;
    if (std::fabs(den) < 1e-7)
        return false;
    s = ((a.x - c.x) * aby - (a.y - c.y) * abx) / den;
    if (std::fabs(abx) >= 1e-7)
        t = (c.x - a.x + s * cdx) / abx;
    else if (std::fabs(aby) >= 1e-7)
        t = (c.y - a.y + s * cdy) / aby;
    else
        return false;
    return true;
}

double DistancePointToSegment(const CPlDPoint& a, const CPlDPoint& b, const CPlDPoint& p, double& t)
{
    const double abx = b.x - a.x;
    const double aby = b.y - a.y;
    const double l2 = abx * abx + aby * aby;
    if (l2 <= 0)
        return DPointDistance(p, a);
    t = ((p.x - a.x) * abx + (p.y - a.y) * aby) / l2;
    if (t < 0)
        return DPointDistance(p, a);
    if (t > 1)
        return DPointDistance(p, b);
    return std::fabs((p.x - a.x) * aby - (p.y - a.y) * abx) / std::sqrt(l2);
}

void DPointLerp(CPlDPoint& out, const CPlDPoint& a, const CPlDPoint& b, float t)
{
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
}

void BezierPoint(CPlDPoint& out, const CPlDPoint& p0, const CPlDPoint& c1, const CPlDPoint& c2, const CPlDPoint& p3,
                 float t)
{
    CPlDPoint ab, bc, cd, abc, bcd;
    DPointLerp(ab, p0, c1, t);
    DPointLerp(bc, c1, c2, t);
    DPointLerp(cd, c2, p3, t);
    DPointLerp(abc, ab, bc, t);
    DPointLerp(bcd, bc, cd, t);
    DPointLerp(out, abc, bcd, t);
}

namespace {

struct SPlXY {
    double x;
    double y;
};

SPlXY operator+(SPlXY a, SPlXY b)
{
    return {a.x + b.x, a.y + b.y};
}
SPlXY operator-(SPlXY a, SPlXY b)
{
    return {a.x - b.x, a.y - b.y};
}
SPlXY operator*(SPlXY a, double f)
{
    return {a.x * f, a.y * f};
}
double Length(SPlXY v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The shared construction of both control-point forms; an edge not longer than
// minLength counts as having no length.
void ControlPoints(SPlXY& c1, SPlXY& c2, SPlXY p0, SPlXY p1, SPlXY p2, SPlXY p3, bool previousCurved, bool nextCurved,
                   double minLength)
{
    const double len1 = Length(p1 - p0);
    const double len2 = Length(p2 - p1);
    const double len3 = Length(p3 - p2);
    const SPlXY mid = (p1 + p2) * 0.5;
    const double half = len2 * 0.5;

    if (previousCurved) {
        const double k1 = len1 > minLength ? len1 / (len1 + len2) : 0.0;
        const SPlXY m1 = (p0 + p1) * 0.5;
        const SPlXY q = m1 + (mid - m1) * k1;
        c1 = p1 + (mid - q) * 0.5;
    } else {
        const double g = len1 > minLength ? (len1 + half) / len1 : half;
        c1 = p0 + (p1 - p0) * g;
    }

    if (nextCurved) {
        const double k2 = len2 > minLength ? len2 / (len2 + len3) : 0.0;
        const SPlXY m3 = (p2 + p3) * 0.5;
        const SPlXY w = mid + (m3 - mid) * k2;
        c2 = p2 + (mid - w) * 0.5;
    } else {
        const double h = len3 > minLength ? (half + len3) / len3 : half;
        c2 = p3 + (p2 - p3) * h;
    }
}

// +0.5 and truncated toward zero, kept inside the 32-bit range.
int32_t TruncatedWindowCoordinate(double v)
{
    v += 0.5;
    if (!(v > INT32_MIN - 1.0))
        return INT32_MIN;
    if (v >= INT32_MAX + 1.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

void CurveControlPoints(CPlDPoint& c1, CPlDPoint& c2, const CPlDPoint& previous, const CPlDPoint& start,
                        const CPlDPoint& end, const CPlDPoint& next, bool previousCurved, bool nextCurved)
{
    SPlXY a, b;
    ControlPoints(a, b, {previous.x, previous.y}, {start.x, start.y}, {end.x, end.y}, {next.x, next.y}, previousCurved,
                  nextCurved, 0.0001);
    c1.x = a.x;
    c1.y = a.y;
    c2.x = b.x;
    c2.y = b.y;
}

void CurveControlPointsInt(SPlWindowPoint& c1, SPlWindowPoint& c2, const SPlWindowPoint& previous,
                           const SPlWindowPoint& start, const SPlWindowPoint& end, const SPlWindowPoint& next,
                           bool previousCurved, bool nextCurved)
{
    auto xy = [](const SPlWindowPoint& p) { return SPlXY{double(p.x), double(p.y)}; };
    SPlXY a, b;
    ControlPoints(a, b, xy(previous), xy(start), xy(end), xy(next), previousCurved, nextCurved, 0.00001);
    c1.x = TruncatedWindowCoordinate(a.x);
    c1.y = TruncatedWindowCoordinate(a.y);
    c2.x = TruncatedWindowCoordinate(b.x);
    c2.y = TruncatedWindowCoordinate(b.y);
}

CPlDPoint DQuadPoint(const CPlDPoint& q0, const CPlDPoint& q1, const CPlDPoint& q2, const CPlDPoint& q3, double u,
                     double v)
{
    const double x = ((1 - u) * q0.x + u * q1.x) * (1 - v) + v * ((1 - u) * q3.x + u * q2.x);
    const double y = ((1 - u) * q0.y + u * q1.y) * (1 - v) + v * ((1 - u) * q3.y + u * q2.y);
    return CPlDPoint(x, y);
}

bool DTrapezoidIntersect(CPlDTrapezoid& out, const CPlDTrapezoid& a, const CPlDTrapezoid& b)
{
    const CPlDTrapezoid overlap{std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                                std::min(a.topLeft, b.topLeft), std::min(a.topRight, b.topRight)};
    out = overlap;
    return out.left < out.right && (out.bottom < out.topLeft || out.bottom < out.topRight);
}

void DTrapezoidSplitX(const CPlDTrapezoid& f, double xa, double xb, CPlDTrapezoid& left, CPlDTrapezoid& middle,
                      CPlDTrapezoid& right)
{
    if (f.left == f.right) {
        left = middle = right = CPlDTrapezoid{};
        return;
    }
    auto top = [&f](double x) { return f.topLeft + (f.topRight - f.topLeft) * (x - f.left) / (f.right - f.left); };
    // Built before any output is written, so an output may be the piece itself.
    const CPlDTrapezoid l{f.left, f.bottom, xa, f.topLeft, top(xa)};
    const CPlDTrapezoid m{xa, f.bottom, xb, top(xa), top(xb)};
    const CPlDTrapezoid r{xb, f.bottom, f.right, top(xb), f.topRight};
    left = l;
    middle = m;
    right = r;
}

void DTrapezoidCutHeights(const CPlDTrapezoid& piece, double ha, double hb, CPlDTrapezoid& below1,
                          CPlDTrapezoid& below2, CPlDTrapezoid& above)
{
    const CPlDTrapezoid f = piece;  // an output may be the piece itself
    const double tL = f.topLeft;
    const double tR = f.topRight;

    if (tL == tR) {
        below1 = {f.left, f.bottom, f.right, ha, ha};
        below2 = {};
        above = {f.left, hb, f.right, tL, tL};
        return;
    }

    // Where the sloped top reaches ha and hb.
    const double xa = f.left + (f.right - f.left) * (ha - tL) / (tR - tL);
    const double xb = f.left + (f.right - f.left) * (hb - tL) / (tR - tL);

    if (ha < tL && ha < tR) {
        below1 = {f.left, f.bottom, f.right, ha, ha};
        below2 = {};
    } else if (ha > tL && ha > tR) {
        below1 = f;
        below2 = {};
        above = {};
        return;
    } else {
        below1 = {f.left, f.bottom, xa, ha, ha};
        below2 = {xa, f.bottom, f.right, ha, ha};
        if (tL < tR)
            below1.topLeft = tL;
        else
            below2.topRight = tR;
    }

    if (hb < tL && hb < tR) {
        above = {f.left, hb, f.right, tL, tR};
    } else if (hb > tL && hb > tR) {
        above = {};
    } else {
        above = {f.left, hb, f.right, tL, tR};
        if (tL < tR) {
            above.left = xb;
            above.topLeft = hb;
        } else {
            above.right = xb;
            above.topRight = hb;
        }
    }
}
