#pragma once
// Points at fractions of an object's rotated four-corner screen footprint. Every plan
// and side symbol and the shape helpers place their points through these, so a symbol
// stretches with its object and turns with it. Corner 0 is the object's position,
// corner 1 lies along its width, corner 3 along its depth, corner 2 opposite corner 0;
// u runs from corner 0 towards corner 1, v from corner 0 towards corner 3.

#include <cstdint>

#include "foundation/d_point.h"

// Rounds half away from zero (0.5 is added to a positive value, taken from a negative
// one, then the value is truncated); values beyond the 32-bit range are clamped and a
// value that is not a number gives 0.
int32_t RoundHalfAwayToInt(double value);

// Truncates toward zero, clamped like RoundHalfAwayToInt: plan sizes and pixel radii go
// through it, so a huge or broken size cannot overflow a coordinate.
int32_t TruncToInt(double value);

// The point at u = a/b, v = c/d, rounded half away from zero; computed as
// MapQuadPointRev(b - a, b, d - c, d). Numerators outside 0..b reach beyond the
// footprint on the continuation of its sides.
void MapQuadPoint(SPlWindowPoint& out, const SPlWindowPoint* corners, int32_t a, int32_t b, int32_t c, int32_t d);
// The point at u = 1 - a/b, v = 1 - c/d (both fractions measured from corner 2); a zero
// b or d counts as 1.
void MapQuadPointRev(SPlWindowPoint& out, const SPlWindowPoint* corners, int32_t a, int32_t b, int32_t c, int32_t d);
// The bilinear point at real fractions, rounded half away from zero.
void MapQuadPointF(SPlWindowPoint& out, const SPlWindowPoint* corners, double u, double v);
// The same point unrounded.
void MapQuadPointD(CPlDPoint& out, const SPlWindowPoint* corners, double u, double v);
