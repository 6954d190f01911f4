#pragma once
// The side (elevation) symbols of the built-in library objects. In a side view every
// object is seen from one of four directions: a chair shows its seat and backrest, a
// cabinet its doors and handles, a lamp its shade and foot. A table of 164 rows chooses
// the symbol for a library object id and a view direction; objects without a row, or
// whose chosen symbol is 0, are drawn by the object itself as a plain outline.
//
// A symbol is a short recipe of filled blocks, polygons, lines, discs and half discs
// placed at fractions (u, v) of the object's side rectangle: u from the left edge (0) to
// the right edge (1), v from the top edge (0) to the bottom edge (1).

#include <cstdint>
#include <initializer_list>

#include "drawing/drawing_context.h"
#include "drawing/plan_symbols.h"
#include "foundation/d_point.h"

class IPlSymbolPart;

// Rows of the table and the columns of a row: the library object id, then the symbol
// seen from behind, from the side with the object's front towards the right of the
// picture, from the front, and from the side with the front towards the left. Symbol
// numbers run from 1 to 197; 0 means no symbol.
constexpr int kPlSideSymbolRows = 164;
constexpr int kPlSideSymbolColumns = 5;
constexpr int32_t kPlLastSideSymbol = 197;
extern const int32_t SideSymbolTable[kPlSideSymbolRows][kPlSideSymbolColumns];

// The reverse index covers the library object ids 0 to 999.
constexpr int32_t kPlSideSymbolIndexSize = 1000;

// Fills the reverse index from the table; the main window calls it once at start-up,
// before any side drawing. Until then no id has a row.
void BuildSideSymbolIndex();
// The table row of the library object id, -1 when it has none (ids outside 0 to 999
// never have one).
int32_t SideSymbolRow(int32_t libObjId);
// The symbol of the library object id seen from the view direction (0 to 3 as the side
// editor numbers the four sides) for the object's plan rotation (degrees); 0 when it
// has none.
int32_t ChooseSideSymbol(int32_t libObjId, int viewDirection, double planRotation);

// Draws the side symbol of the object seen from the view direction into its side
// rectangle at the offset (whole pixels) and zoom (pixels per plan unit) and returns
// true; returns false without drawing when the id has no row or no symbol for that
// direction. The caller has pushed the object's fill brush and outline pen; the symbol
// pops exactly what it pushes.
bool DrawLibraryPartSide(IPlSymbolPart& part, CPlDC& dc, int32_t libObjId, int viewDirection, int32_t offsetX,
                         int32_t offsetY, double zoom);
// Draws side symbol 1 to 197 whatever the object's id; false for any other number.
bool DrawSideSymbol(IPlSymbolPart& part, CPlDC& dc, int32_t symbol, int32_t offsetX, int32_t offsetY, double zoom);

// Named colours of the side symbols (Windows RGB) besides black, white, light grey
// (kPlSymbolPaleGrey) and pot (kPlSymbolTerracotta).
constexpr uint32_t kPlSideGlass = 0xFFFFE1;
constexpr uint32_t kPlSideTrunk = 0x000080;

// The vocabulary of the side symbols, over the object's side rectangle with its corners
// 0 top-left, 1 top-right, 2 bottom-right and 3 bottom-left.
class CPlSideSymbolPainter : public CPlQuadSymbolPainter {
public:
    CPlSideSymbolPainter(IPlSymbolPart& part, CPlDC& dc, const SPlWindowPoint* corners, double zoom);

    int32_t Left() const { return m_corners[0].x; }
    int32_t Top() const { return m_corners[0].y; }
    int32_t Right() const { return m_corners[2].x; }
    int32_t Bottom() const { return m_corners[2].y; }
    // zoom × Width and zoom × Height: the rectangle's size in pixels.
    double PixelWidth() const { return m_pixelWidth; }
    double PixelHeight() const { return m_pixelHeight; }
    // truncate(zoom × Width × n / d): disc radii follow the width alone, so discs stay
    // round whatever the rectangle's height.
    int32_t WidthRadius(int32_t n, int32_t d) const;

    // Filled shapes in the current brush and pen, besides the shared ones.
    // The ellipse inscribed in the box of the two points.
    void Ellipse(SPlWindowPoint topLeft, SPlWindowPoint bottomRight);
    // An ellipse or a pie slice over a box given in real pixels; each coordinate is
    // truncated toward zero. The slice is given both by its radial end points and by its
    // angles (degrees, clockwise from the positive x axis), as each back end reads one.
    void EllipseBox(double left, double top, double right, double bottom);
    void HalfDisc(double left, double top, double right, double bottom, SPlWindowPoint from, SPlWindowPoint to,
                  float startAngle, float sweepAngle);

    // Brush scopes of the named colours.
    template <class Group> void Black(Group&& group) { WithBrush(kPlSymbolBlack, group); }
    template <class Group> void Glass(Group&& group) { WithBrush(kPlSideGlass, group); }
    template <class Group> void LightGrey(Group&& group) { WithBrush(kPlSymbolPaleGrey, group); }
    template <class Group> void White(Group&& group) { WithBrush(kPlSymbolWhite, group); }

    void FrontOutline();
    void FrontBlock(SPlFrac u0, SPlFrac u1, SPlFrac v0, SPlFrac v1);

private:
    double m_zoom;
    double m_width;
    double m_pixelWidth;
    double m_pixelHeight;
};

// The two halves of the catalogue; each draws its own numbers and returns false for
// the others.
bool DrawSideSymbols1To99(CPlSideSymbolPainter& s, int32_t symbol);
bool DrawSideSymbols100To197(CPlSideSymbolPainter& s, int32_t symbol);
