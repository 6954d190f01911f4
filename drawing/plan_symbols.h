#pragma once
// The plan symbols of the built-in library objects: a bed shows pillows and a turned-down
// blanket, a cabinet its front, a door its leaf and swing, a staircase its steps. Every
// symbol is built in the object's own rotated footprint, each point a fraction of its
// four screen corners and each disc radius a fraction of its plan size times the zoom,
// so a symbol stretches and turns with its object. Ids without a symbol draw nothing
// and the object draws the plain outline of its basic shape instead.

#include <cstdint>
#include <initializer_list>

#include "drawing/drawing_context.h"
#include "drawing/symbol_painter.h"
#include "foundation/d_point.h"

class IPlSymbolPart;

// Draws the symbol of the library object id into the object's footprint at the plan
// offset (whole pixels) and zoom (pixels per plan unit); the flags are not read. True
// when a symbol was drawn; false, without any drawing, for an id without a symbol (and
// for a picture object that holds no picture). The caller has pushed the object's fill
// brush and outline pen; the symbol pops exactly what it pushes.
bool DrawLibraryPartPlan(IPlSymbolPart& part, CPlDC& dc, int32_t libObjId, int32_t offsetX, int32_t offsetY,
                         double zoom, int flags);

// Object type codes of the basic shapes that library objects have.
constexpr int kPlShapeRectangle = 0;
constexpr int kPlShapeCircle = 1;
constexpr int kPlShapeEllipse = 2;
constexpr int kPlShapeHexagon = 4;
constexpr int kPlShapeOctagon = 5;

// The basic shape of a library object by its id; rectangle whenever plain is set.
int LibraryItemShapeType(int32_t libObjId, bool plain);
int LibraryItemShapeType(const IPlSymbolPart& part, bool plain);

// The vocabulary in which the symbol families are drawn.

// Named colours of the symbols (Windows RGB).
constexpr uint32_t kPlSymbolBlack = 0x000000;
constexpr uint32_t kPlSymbolWhite = 0xFFFFFF;
constexpr uint32_t kPlSymbolGrey = 0xB0B0B0;
constexpr uint32_t kPlSymbolLightGrey = 0xCCCCCC;
constexpr uint32_t kPlSymbolPaleGrey = 0xE1E1E1;
constexpr uint32_t kPlSymbolTerracotta = 0x0054BC;

// The pens of wall-mounted items: geometric with flat ends, 3 pixels wide.
constexpr int kPlSymbolThickPen = kPlPenGeometric | kPlPenEndCapFlat | kPlPenSolid;
constexpr int kPlSymbolThickDottedPen = kPlPenGeometric | kPlPenEndCapFlat | kPlPenDot;

class CPlPlanSymbolPainter : public CPlQuadSymbolPainter {
public:
    CPlPlanSymbolPainter(IPlSymbolPart& part, CPlDC& dc, const SPlWindowPoint* corners, int32_t offsetX,
                         int32_t offsetY, double zoom);

    // Plan width and depth, the zoom, the rotation brought into [0, 360), the offsets.
    double W() const { return m_width; }
    double H() const { return m_height; }
    double Zoom() const { return m_zoom; }
    double Rotation() const { return m_rotation; }
    int32_t OffsetX() const { return m_offsetX; }
    int32_t OffsetY() const { return m_offsetY; }
    uint32_t LineColor() const { return m_lineColor; }
    // The line colour's high byte is not 0xEF.
    bool LineColorSet() const;
    uint32_t FillColor() const;
    bool FrontColorEnabled() const;
    bool FillColorSet() const;

    // Footprint points P(u, v) run with u across the width from the left and v through
    // the depth from the back.
    // trunc(zoom × plan length) in whole pixels.
    int32_t Radius(double planLength) const;

    // Filled shapes in the current brush and pen, besides the shared ones.
    void RoundedBlock(SPlFrac u0, SPlFrac u1, SPlFrac v0, SPlFrac v1);
    void Oval(SPlFrac u0, SPlFrac u1, SPlFrac v0, SPlFrac v1);
    void Oval();
    void RoundedOutline();
    // A three-pixel dot around the point.
    void Dot(SPlWindowPoint at);

    // Lines in the current pen.
    void Stroke(std::initializer_list<SPlWindowPoint> points);
    void Polyline(std::initializer_list<SPlWindowPoint> points);
    // Start point, then two control points and an end point per segment.
    void Curve(std::initializer_list<SPlWindowPoint> points);

    // Scopes besides the shared ones.
    // A front block 0–1 × v–1.
    void FrontStrip(SPlFrac v);
    template <class Group> void WithHollowBrush(Group&& group)
    {
        m_dc.PushBrush(kPlBrushHollow, 0, 0, 255);
        group();
        m_dc.PopBrush();
    }
    template <class Group> void WithPen(int style, int width, uint32_t colour, Group&& group)
    {
        m_dc.PushPen(style, width, colour, 255);
        group();
        m_dc.PopPen();
    }
    // PS_DOT, width 1, in the line colour.
    template <class Group> void WithDottedPen(Group&& group) { WithPen(kPlPenDot, 1, m_lineColor, group); }

private:
    int32_t m_offsetX;
    int32_t m_offsetY;
    double m_zoom;
    double m_width;
    double m_height;
    double m_rotation;
    uint32_t m_lineColor;
};

// The symbol families; each draws the ids of its family and returns false for others.
bool DrawPlanSymbolBeds(CPlPlanSymbolPainter& s, int32_t id);
bool DrawPlanSymbolRound(CPlPlanSymbolPainter& s, int32_t id);
bool DrawPlanSymbolCabinets(CPlPlanSymbolPainter& s, int32_t id);
bool DrawPlanSymbolOpenings(CPlPlanSymbolPainter& s, int32_t id);
bool DrawPlanSymbolOther(CPlPlanSymbolPainter& s, int32_t id);
