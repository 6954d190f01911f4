#include "drawing/symbol_painter.h"

#include "drawing/footprint.h"
#include "drawing/symbol_part.h"

SPlWindowPoint CPlQuadSymbolPainter::P(SPlFrac u, SPlFrac v) const
{
    SPlWindowPoint point;
    MapQuadPoint(point, m_corners, u.n, u.d, v.n, v.d);
    return point;
}

void CPlQuadSymbolPainter::Outline()
{
    m_dc.Polygon(m_corners, 4);
}

void CPlQuadSymbolPainter::Block(SPlFrac u0, SPlFrac u1, SPlFrac v0, SPlFrac v1)
{
    SPlWindowPoint points[4] = {P(u0, v0), P(u1, v0), P(u1, v1), P(u0, v1)};
    m_dc.Polygon(points, 4);
}

void CPlQuadSymbolPainter::Polygon(std::initializer_list<SPlWindowPoint> points)
{
    m_dc.Polygon(points.begin(), static_cast<int>(points.size()));
}

void CPlQuadSymbolPainter::Disc(int32_t r, SPlWindowPoint at)
{
    m_dc.Ellipse(at.x - r, at.y - r, at.x + r, at.y + r);
}

void CPlQuadSymbolPainter::DiscPlus(int32_t r, SPlWindowPoint at)
{
    m_dc.Ellipse(at.x - r, at.y - r, at.x + r + 1, at.y + r + 1);
}

void CPlQuadSymbolPainter::Line(SPlWindowPoint from, SPlWindowPoint to)
{
    m_dc.Line(from.x, from.y, to.x, to.y);
}

void CPlQuadSymbolPainter::PathStart(SPlWindowPoint at)
{
    m_dc.BeginPath();
    m_dc.MoveTo(at.x, at.y);
}

void CPlQuadSymbolPainter::PathLineTo(SPlWindowPoint to)
{
    m_dc.LineTo(to.x, to.y);
}

void CPlQuadSymbolPainter::PathBezierTo(SPlWindowPoint c1, SPlWindowPoint c2, SPlWindowPoint to)
{
    SPlWindowPoint segment[3] = {c1, c2, to};
    m_dc.PolyBezierTo(segment, 3);
}

void CPlQuadSymbolPainter::PathEnd()
{
    m_dc.EndPath();
    m_dc.StrokeAndFillPath();
}

bool CPlQuadSymbolPainter::PushFront()
{
    if (!m_part.GetFrontColorEnable())
        return false;
    m_dc.PushBrush(kPlBrushSolid, m_part.GetFrontColor(), 0, 255);
    return true;
}
