#pragma once
// The overlays of the plan view: rubber bands, markers and texts that the core and the
// editors draw over the plan outside its normal painting. They are kept as a list that
// the plan view paints after the plan, instead of being drawn into the window: an
// inverting (XOR) item drawn a second time is taken out again, just as inverting the
// same pixels twice restores them; every other item stays until the plan is repainted
// afresh. Coordinates are pixels of the plan paint box.

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/d_rect.h"
#include "foundation/string_w.h"

enum class EPlOverlayKind { Line, Rect, Ellipse, Marker, Text };

// Marker kinds, drawn as the selection handles are: with a thin black outline and the
// fill colour.
constexpr int kPlMarkerSquare = 0;
constexpr int kPlMarkerCircle = 1;
constexpr int kPlMarkerTriangle = 2;
constexpr int kPlMarkerLineAndCircle = 3;  // a 20-pixel line ending at the point, and a circle
constexpr int kPlMarkerLineLength = 20;

// Text placement flags: the text's right edge left of the point instead of its left edge
// right of it, and its bottom edge above the point instead of its top edge below it, each
// 2 pixels away. The alternatives that callers pass (16 and 1) change nothing.
constexpr int kPlOverlayTextLeft = 0x40;
constexpr int kPlOverlayTextAbove = 4;
constexpr int kPlOverlayTextGap = 2;

struct SPlOverlayItem {
    EPlOverlayKind kind = EPlOverlayKind::Line;
    bool invert = false;  // drawn by inverting the pixels under it
    // Line: from (x1, y1) to (x2, y2). Rect and Ellipse: left, top, right, bottom.
    // Marker and Text: the point in (x1, y1).
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    uint32_t fill = 0;  // Marker: fill colour (Windows RGB)
    int markerKind = kPlMarkerSquare;
    CPlStringW text;  // Text: one line
    int textFlags = 0;

    friend bool operator==(const SPlOverlayItem& a, const SPlOverlayItem& b) = default;
};

class CPlPlanOverlays {
public:
    // Points are rounded as the window drawing did: adding 0.5 and truncating.
    void DrawLine(const CPlDPoint& from, const CPlDPoint& to, bool invert);
    // The outline only.
    void DrawRect(const CPlDRect& rect, bool invert);
    // Inverting: the outline; otherwise filled in black.
    void DrawEllipse(const CPlDRect& rect, bool invert);
    void DrawMarker(int x, int y, uint32_t fill, int kind);
    void DrawText(int x, int y, const CPlStringW& text, int flags);
    // The plan was repainted afresh, which wipes whatever was drawn over it.
    void Clear();

    // In drawing order.
    const std::vector<SPlOverlayItem>& Items() const { return m_items; }
    // Called after every change, so the plan view can ask for a repaint.
    void SetChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void Add(SPlOverlayItem item);

    std::vector<SPlOverlayItem> m_items;
    std::function<void()> m_changed;
};

// The pixel that rounds a plan-paint-box coordinate as the overlays do.
int32_t OverlayPixel(double value);

// The top-left corner of a text of that size placed at the point by the flags.
SPlWindowPoint OverlayTextOrigin(int x, int y, int width, int height, int flags);
