#include "foundation/d_rect.h"

#include <algorithm>
#include <utility>

#include "foundation/number_text.h"

bool DRectEquals(const CPlDRect& a, const CPlDRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool DRectDiffers(const CPlDRect& a, const CPlDRect& b)
{
    return !DRectEquals(a, b);
}

CPlDRect DRectOffset(const CPlDRect& r, const CPlDPoint& p)
{
    return CPlDRect(r.left + p.x, r.top + p.y, r.right + p.x, r.bottom + p.y);
}

CPlDRect DRectOffsetBack(const CPlDRect& r, const CPlDPoint& p)
{
    return CPlDRect(r.left - p.x, r.top - p.y, r.right - p.x, r.bottom - p.y);
}

CPlDRect DRectScale(const CPlDRect& r, double factor)
{
    return CPlDRect(r.left * factor, r.top * factor, r.right * factor, r.bottom * factor);
}

CPlDRect DRectUnion(const CPlDRect& a, const CPlDRect& b)
{
    return CPlDRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
}

bool DRectIntersect(CPlDRect& out, const CPlDRect& a, const CPlDRect& b)
{
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    return out.left < out.right && out.top < out.bottom;
}

void DRectNormalize(CPlDRect& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

bool DRectContains(CPlDRect& r, const CPlDPoint& p)
{
    DRectNormalize(r);
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

SPlWindowRect& DRectToWindowRect(CPlDRect& r)
{
    r.window.left = static_cast<int32_t>(RoundToInt(r.left));
    r.window.top = static_cast<int32_t>(RoundToInt(r.top));
    r.window.right = static_cast<int32_t>(RoundToInt(r.right));
    r.window.bottom = static_cast<int32_t>(RoundToInt(r.bottom));
    return r.window;
}

void IntRectSet(CPlIntRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
}

CPlIntRect IntRectFromTRect(const SPlWindowRect& rect)
{
    CPlIntRect r;
    IntRectSet(r, rect.left, rect.top, rect.right, rect.bottom);
    return r;
}

CPlIntRect& IntRectInflate(CPlIntRect& r, int32_t dx, int32_t dy)
{
    r.left -= dx;
    r.top -= dy;
    r.right += dx;
    r.bottom += dy;
    return r;
}

CPlIntRect& IntRectOffset(CPlIntRect& r, int32_t dx, int32_t dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

void IntRectUnion(CPlIntRect& out, const CPlIntRect& a, const CPlIntRect& b)
{
    IntRectSet(out, std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom));
}

bool IntRectIntersect(CPlIntRect& out, const CPlIntRect& a, const CPlIntRect& b)
{
    IntRectSet(out, std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom));
    return out.left < out.right && out.top < out.bottom;
}

void IntRectNormalize(CPlIntRect& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}
