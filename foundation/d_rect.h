#pragma once
// Rectangles in plan units (doubles) and in integers, and their window-system twin.

#include <cstdint>

#include "foundation/d_point.h"

// A rectangle of the window system (the window library's TRect): left, top, right, bottom.
struct SPlWindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A rectangle in plan units. Left <= right and top <= bottom is not enforced
// (DRectNormalize establishes it). The window rectangle is filled only by DRectToWindowRect.
struct CPlDRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    SPlWindowRect window;

    CPlDRect() = default;
    CPlDRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) { }
};

struct CPlIntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Comparisons are exact (no plan tolerance).
bool DRectEquals(const CPlDRect& a, const CPlDRect& b);
bool DRectDiffers(const CPlDRect& a, const CPlDRect& b);
CPlDRect DRectOffset(const CPlDRect& r, const CPlDPoint& p);
CPlDRect DRectOffsetBack(const CPlDRect& r, const CPlDPoint& p);
CPlDRect DRectScale(const CPlDRect& r, double factor);
// Empty rectangles take part like any other.
CPlDRect DRectUnion(const CPlDRect& a, const CPlDRect& b);
// out is the overlap (possibly inverted); true when it has an inside.
bool DRectIntersect(CPlDRect& out, const CPlDRect& a, const CPlDRect& b);
void DRectNormalize(CPlDRect& r);
// Normalises r in place; points on the border are inside.
bool DRectContains(CPlDRect& r, const CPlDPoint& p);
// Rounds half away from zero into r's own window rectangle and returns it.
SPlWindowRect& DRectToWindowRect(CPlDRect& r);

void IntRectSet(CPlIntRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom);
CPlIntRect IntRectFromTRect(const SPlWindowRect& rect);
// Negative amounts shrink the rectangle.
CPlIntRect& IntRectInflate(CPlIntRect& r, int32_t dx, int32_t dy);
CPlIntRect& IntRectOffset(CPlIntRect& r, int32_t dx, int32_t dy);
void IntRectUnion(CPlIntRect& out, const CPlIntRect& a, const CPlIntRect& b);
bool IntRectIntersect(CPlIntRect& out, const CPlIntRect& a, const CPlIntRect& b);
void IntRectNormalize(CPlIntRect& r);
