#include "objects/selection_handles.h"

#include <cmath>
#include <cstdlib>

#include "drawing/drawing_context.h"

bool CPlSelSymbol::IsNear(double px, double py) const
{
    const double reach = size + 2;
    return std::fabs(px - x) <= reach && std::fabs(py - y) <= reach;
}

double CPlSelSymbol::DistanceSquared(double px, double py) const
{
    const double dx = px - x;
    const double dy = py - y;
    return dx * dx + dy * dy;
}

int CPlSelSymbol::GetCursorKind() const
{
    if (disabled)
        return 0;
    if (type == kPlHandleMove)
        return 4;
    if (type == kPlHandleRotateOpening || type == kPlHandleRotate)
        return 13;
    if (type == kPlHandlePolygonPoint)
        return 9;
    // The step boundary lies at 23 degrees past a multiple of 45; +720 keeps angles
    // down to -720 positive.
    const double shifted = std::trunc(angle + 720 + 22);
    const int step = std::isfinite(shifted) ? static_cast<int>(std::fmod(shifted, 360.0)) / 45 : 0;
    const int direction = ((type + step) % 4 + 4) % 4;
    static const int kinds[4] = {5, 7, 6, 8};
    return kinds[direction];
}

void CPlSelSymbol::Draw(CPlDC& dc, double offsetX, double offsetY, bool highlighted, uint32_t highlightColor) const
{
    const uint32_t fill = disabled ? kPlHandleDisabledColor : (highlighted ? highlightColor : color);
    DrawSelSymbol(dc, x + offsetX, y + offsetY, fill, shape);
}

void DrawSelSymbol(CPlDC& dc, double x, double y, uint32_t color, int shape)
{
    dc.PushPen(kPlPenSolid, 0, 0, 255);
    dc.PushBrush(kPlBrushSolid, color, 0, 255);
    auto at = [](double value) { return static_cast<int>(value); };
    switch (shape) {
    case kPlHandleCircle: dc.Ellipse(at(x - 3), at(y - 3), at(x + 3), at(y + 3)); break;
    case kPlHandleTriangle: {
        const SPlWindowPoint points[3] = {{at(x), at(y - 3)}, {at(x - 3), at(y + 2)}, {at(x + 3), at(y + 2)}};
        dc.Polygon(points, 3);
        break;
    }
    case kPlHandleLineAndCircle:
        dc.Line(at(x - 20), at(y), at(x), at(y));
        dc.Ellipse(at(x - 3), at(y - 3), at(x + 3), at(y + 3));
        break;
    default: dc.Rectangle(at(x - 2), at(y - 2), at(x + 2), at(y + 2)); break;
    }
    dc.PopBrush();
    dc.PopPen();
}

const CPlSelSymbol* CPlSelectionHolder::Current() const
{
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_handles.size()))
        return nullptr;
    return &m_handles[m_currentIndex];
}

int CPlSelectionHolder::HitTest(double x, double y)
{
    if (m_dragging) {
        const CPlSelSymbol* current = Current();
        return current != nullptr ? current->GetCursorKind() : 0;
    }
    m_currentIndex = -1;
    double best = 10000;
    for (int i = static_cast<int>(m_handles.size()) - 1; i >= 0; --i) {
        const CPlSelSymbol& handle = m_handles[i];
        if (!handle.IsNear(x, y))
            continue;
        const double distance = handle.DistanceSquared(x, y);
        if (distance < best) {
            best = distance;
            m_currentIndex = i;
        }
    }
    const CPlSelSymbol* current = Current();
    return current != nullptr ? current->GetCursorKind() : 0;
}

bool CPlSelectionHolder::IsOverCurrent(double x, double y)
{
    const CPlSelSymbol* current = Current();
    return current != nullptr && current->IsNear(x, y);
}

void CPlSelectionHolder::BeginDrag(const CPlDPoint& start)
{
    m_dragging = true;
    m_dragStart = start;
    m_capturePending = true;
}

CPlDPoint CPlSelectionHolder::CurrentHandlePos()
{
    const CPlSelSymbol* current = Current();
    return current != nullptr ? CPlDPoint(current->x, current->y) : CPlDPoint();
}

int CPlSelectionHolder::CurrentObjectIndex()
{
    const CPlSelSymbol* current = Current();
    return current != nullptr ? current->objectIndex : -1;
}

void CPlSelectionHolder::Draw(CPlDC& dc, double offsetX, double offsetY) const
{
    for (size_t i = 0; i < m_handles.size(); ++i) {
        const CPlSelSymbol& handle = m_handles[i];
        if (m_dragging && handle.type == kPlHandleRotateOpening)
            continue;
        handle.Draw(dc, offsetX, offsetY, static_cast<int>(i) == m_highlightIndex, m_highlightColor);
    }
}
