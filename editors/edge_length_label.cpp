#include "editors/edge_length_label.h"

#include <cmath>

#include "drawing/drawing_context.h"
#include "foundation/number_text.h"
#include "foundation/polygon.h"

namespace {

constexpr uint32_t kLabelTextFlags = 37;
constexpr int kLabelOffset = 20;
constexpr int kShortestLabelledEdge = 5;

}  // namespace

void PaintEdgeLength(CPlDC& dc, const CPlDPolygon& polygon, int i, double zoom, int ox, int oy)
{
    const int n = polygon.Count();
    const CPlDPoint& a = polygon.Points[i];
    const CPlDPoint& b = polygon.Points[(i + 1) % n];
    const int x1 = TruncateToInt(a.x * zoom + ox + 0.5);
    const int y1 = TruncateToInt(a.y * zoom + oy + 0.5);
    const int dx = TruncateToInt(b.x * zoom + ox + 0.5) - x1;
    const int dy = TruncateToInt(b.y * zoom + oy + 0.5) - y1;
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (length < kShortestLabelledEdge)
        return;
    const int mx = x1 + dx / 2;
    const int my = y1 + dy / 2;
    const int offX = TruncateToInt(kLabelOffset * dy / length);
    const int offY = TruncateToInt(kLabelOffset * dx / length);
    const int lx = polygon.Orientation == 2 ? mx + offX : mx - offX;
    const int ly = polygon.Orientation == 2 ? my - offY : my + offY;
    double plan = DPointDistance(a, b);
    RoundToCentInPlace(plan);
    const CPlStringW text(plan);
    dc.TextOutAt(text.c_str(), static_cast<int>(text.size()), lx, ly, kLabelTextFlags, 0);
}
