#include "foundation/plan_overlays.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t OverlayPixel(double value)
{
    double shifted = value + 0.5;
    if (std::isnan(shifted))
        return 0;
    // Far outside the window anyway; clamped so the conversion stays defined.
    shifted =
        std::clamp(shifted, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(shifted);
}

SPlWindowPoint OverlayTextOrigin(int x, int y, int width, int height, int flags)
{
    SPlWindowPoint origin;
    origin.x = (flags & kPlOverlayTextLeft) != 0 ? x - kPlOverlayTextGap - width : x + kPlOverlayTextGap;
    origin.y = (flags & kPlOverlayTextAbove) != 0 ? y - kPlOverlayTextGap - height : y + kPlOverlayTextGap;
    return origin;
}

void CPlPlanOverlays::Add(SPlOverlayItem item)
{
    auto same = std::find(m_items.begin(), m_items.end(), item);
    if (item.invert) {
        // Inverting the same pixels again restores them.
        if (same != m_items.end())
            m_items.erase(same);
        else
            m_items.push_back(std::move(item));
    } else {
        // Drawing an opaque item again over itself changes nothing.
        if (same != m_items.end())
            return;
        m_items.push_back(std::move(item));
    }
    if (m_changed)
        m_changed();
}

namespace {

// An item of two corners (or ends), each rounded to its pixel.
SPlOverlayItem TwoPointItem(EPlOverlayKind kind, bool invert, double x1, double y1, double x2, double y2)
{
    SPlOverlayItem item;
    item.kind = kind;
    item.invert = invert;
    item.x1 = OverlayPixel(x1);
    item.y1 = OverlayPixel(y1);
    item.x2 = OverlayPixel(x2);
    item.y2 = OverlayPixel(y2);
    return item;
}

}  // namespace

void CPlPlanOverlays::DrawLine(const CPlDPoint& from, const CPlDPoint& to, bool invert)
{
    Add(TwoPointItem(EPlOverlayKind::Line, invert, from.x, from.y, to.x, to.y));
}

void CPlPlanOverlays::DrawRect(const CPlDRect& rect, bool invert)
{
    Add(TwoPointItem(EPlOverlayKind::Rect, invert, rect.left, rect.top, rect.right, rect.bottom));
}

void CPlPlanOverlays::DrawEllipse(const CPlDRect& rect, bool invert)
{
    Add(TwoPointItem(EPlOverlayKind::Ellipse, invert, rect.left, rect.top, rect.right, rect.bottom));
}

void CPlPlanOverlays::DrawMarker(int x, int y, uint32_t fill, int kind)
{
    SPlOverlayItem item;
    item.kind = EPlOverlayKind::Marker;
    item.x1 = x;
    item.y1 = y;
    item.fill = fill;
    item.markerKind = kind;
    Add(std::move(item));
}

void CPlPlanOverlays::DrawText(int x, int y, const CPlStringW& text, int flags)
{
    SPlOverlayItem item;
    item.kind = EPlOverlayKind::Text;
    item.x1 = x;
    item.y1 = y;
    item.text = text;
    // Only the two placement bits mean anything.
    item.textFlags = flags & (kPlOverlayTextLeft | kPlOverlayTextAbove);
    Add(std::move(item));
}

void CPlPlanOverlays::Clear()
{
    if (m_items.empty())
        return;
    m_items.clear();
    if (m_changed)
        m_changed();
}
