#pragma once
// What the plan and the side symbol painters share: the object, the drawing context and
// the four screen corners the symbol is placed in, points at fractions of them, and the
// shapes, paths and brush scopes both vocabularies draw with.

#include <cstdint>
#include <initializer_list>

#include "drawing/drawing_context.h"
#include "foundation/d_point.h"

class IPlSymbolPart;

// A footprint fraction n/d; whole numbers convert to it.
struct SPlFrac {
    int32_t n = 0;
    int32_t d = 1;
    constexpr SPlFrac(int32_t whole) : n(whole), d(1) { }
    constexpr SPlFrac(int32_t numerator, int32_t denominator) : n(numerator), d(denominator) { }
};

inline constexpr SPlFrac kHalf{1, 2};

class CPlQuadSymbolPainter {
public:
    IPlSymbolPart& Part() { return m_part; }
    CPlDC& Dc() { return m_dc; }
    const SPlWindowPoint* Corners() const { return m_corners; }
    SPlWindowPoint C(int k) const { return m_corners[k]; }

    // The point at (u, v) of the corners' quadrilateral, and its middle.
    SPlWindowPoint P(SPlFrac u, SPlFrac v) const;
    SPlWindowPoint Centre() const { return P(kHalf, kHalf); }

    // Filled shapes in the current brush and pen.
    void Outline();
    // The polygon (u0, v0) (u1, v0) (u1, v1) (u0, v1).
    void Block(SPlFrac u0, SPlFrac u1, SPlFrac v0, SPlFrac v1);
    void Polygon(std::initializer_list<SPlWindowPoint> points);
    // Around the point with radius r; DiscPlus reaches one pixel further right and down.
    void Disc(int32_t r, SPlWindowPoint at);
    void DiscPlus(int32_t r, SPlWindowPoint at);

    // A line in the current pen.
    void Line(SPlWindowPoint from, SPlWindowPoint to);

    // A figure of lines and cubic curves, filled by the alternate rule and outlined as a
    // whole: PathStart, the steps, PathEnd.
    void PathStart(SPlWindowPoint at);
    void PathLineTo(SPlWindowPoint to);
    void PathBezierTo(SPlWindowPoint c1, SPlWindowPoint c2, SPlWindowPoint to);
    void PathEnd();

    // Scopes: each pushes before the group and pops after it (templates, so that
    // painting allocates nothing).
    // The front colour when the object enables it; otherwise the group draws in the
    // current brush and nothing is pushed.
    template <class Group> void Front(Group&& group)
    {
        bool pushed = PushFront();
        group();
        if (pushed)
            m_dc.PopBrush();
    }
    template <class Group> void WithBrush(uint32_t colour, Group&& group)
    {
        m_dc.PushBrush(kPlBrushSolid, colour, 0, 255);
        group();
        m_dc.PopBrush();
    }

protected:
    CPlQuadSymbolPainter(IPlSymbolPart& part, CPlDC& dc, const SPlWindowPoint* corners)
        : m_part(part), m_dc(dc), m_corners(corners)
    {
    }

    // Pushes the front brush when the object enables it; true when pushed.
    bool PushFront();

    IPlSymbolPart& m_part;
    CPlDC& m_dc;
    const SPlWindowPoint* m_corners;
};
