#pragma once
// The small squares and circles around selected objects, at wall points and on floor
// openings, which the user grabs to resize, rotate or move what they belong to.
// Coordinates are integer pixels of the zoomed plan without the scroll offset.

#include <cstdint>
#include <vector>

#include "foundation/d_point.h"

class CPlDC;

// Handle shapes.
constexpr int kPlHandleSquare = 0;
constexpr int kPlHandleCircle = 1;
constexpr int kPlHandleTriangle = 2;
constexpr int kPlHandleLineAndCircle = 3;

// Handle types 0 to 7 are the edge middles and corners of the owner (top middle, P1,
// right middle, P2, bottom middle, P3, left middle, P0); the others below.
constexpr int kPlHandleMove = 8;
constexpr int kPlHandleRotateOpening = 9;
constexpr int kPlHandlePolygonPoint = 10;
constexpr int kPlHandleRotate = 11;

constexpr uint32_t kPlHandleDisabledColor = 0xC0C0C0;

// One handle.
class CPlSelSymbol {
public:
    explicit CPlSelSymbol(const SPlWindowPoint& at) : x(at.x), y(at.y) { }

    void SetPos(const SPlWindowPoint& at)
    {
        x = at.x;
        y = at.y;
    }
    // The hit box reaches size + 2 pixels from the centre on each axis, bounds included.
    bool IsNear(double px, double py) const;
    double DistanceSquared(double px, double py) const;
    // The plan cursor kind of the handle; 0 for a disabled one.
    int GetCursorKind() const;
    void Draw(CPlDC& dc, double offsetX, double offsetY, bool highlighted, uint32_t highlightColor) const;

    int32_t x = 0;
    int32_t y = 0;
    // The owner's index in its floor's list; for wall handles the plan vertex, and
    // -(i + 1) for floor opening i.
    int32_t objectIndex = -1;
    // The point inside the owner (polygon point of a floor opening), else -1.
    int32_t subIndex = -1;
    double angle = 0.0;
    int32_t type = 0;
    bool disabled = false;
    uint32_t color = 0xFFFFFF;
    int32_t size = 4;
    int32_t shape = kPlHandleSquare;
};

// One handle shape with a black outline in the colour, at a pixel position.
void DrawSelSymbol(CPlDC& dc, double x, double y, uint32_t color, int shape);

// A set of handles with hit testing, cursor choice, drawing and the drag state. The
// polygon editor fills a plain one itself. Never deleted through a pointer to it.
class CPlSelectionHolder {
public:
    CPlSelectionHolder() = default;
    ~CPlSelectionHolder() = default;
    CPlSelectionHolder(const CPlSelectionHolder&) = default;
    CPlSelectionHolder& operator=(const CPlSelectionHolder&) = default;

    // The cursor kind of the handle under the point, 0 when none. Outside a drag the
    // handle hit (or none) becomes the current one; while dragging the current one answers.
    virtual int HitTest(double x, double y);
    virtual bool IsOverCurrent(double x, double y);
    virtual void BeginDrag(const CPlDPoint& start);
    virtual void EndDrag() { m_dragging = false; }
    virtual bool IsDragging() { return m_dragging; }
    virtual const CPlDPoint& DragStart() { return m_dragStart; }
    // (0, 0) without a valid current handle.
    virtual CPlDPoint CurrentHandlePos();
    // -1 without a valid current handle.
    virtual int CurrentObjectIndex();
    virtual int CurrentIndex() { return m_currentIndex; }
    virtual void SetHighlight(int index) { m_highlightIndex = index; }
    virtual void SetCurrentIndex(int index) { m_currentIndex = index; }

    void Draw(CPlDC& dc, double offsetX, double offsetY) const;
    const std::vector<CPlSelSymbol>& Handles() const { return m_handles; }
    int GetHandleCount() const { return static_cast<int>(m_handles.size()); }
    int ObjectCount() const { return m_objectCount; }
    void SetHighlightColor(uint32_t color) { m_highlightColor = color; }
    // For the editors that fill a set themselves.
    void Clear()
    {
        m_handles.clear();
        m_objectCount = 0;
    }
    void Add(const CPlSelSymbol& handle) { m_handles.push_back(handle); }

protected:
    const CPlSelSymbol* Current() const;

    bool m_dragging = false;
    int32_t m_currentIndex = -1;
    CPlDPoint m_dragStart;
    // The first drag step snapshots the dragged object and clears it.
    bool m_capturePending = false;
    int32_t m_highlightIndex = -1;
    std::vector<CPlSelSymbol> m_handles;
    int32_t m_objectCount = 0;
    uint32_t m_highlightColor = 0x80FF80;
};
