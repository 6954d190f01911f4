// The plan view as the core paints it: paper, grid, rooms, background picture, walls and
// openings, the objects layer by layer, the rubber band, the grid labels, the selection
// handles and the pan marker, with the active mode painting between them.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/application_core.h"
#include "core/editing_modes.h"
#include "project/floor.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "drawing/footprint.h"
#include "foundation/app_helper.h"
#include "foundation/options.h"

namespace {

constexpr uint32_t kPaperColor = 0xFFFFFF;
constexpr uint32_t kOpeningHatchColor = 0xFFD6D6;
constexpr uint32_t kGridLabelColor = 0x000000;
// Grid steps below one pixel would merge into a grey area and, for a tiny grid size read
// from a file, run the loop for ever.
constexpr double kSmallestGridStep = 1.0;

// Solid, dotted (dashed on paper, where dots vanish) and dash-dot.
int LineStylePen(int style, bool printing)
{
    if (style == 1)
        return printing ? kPlPenDash : kPlPenDot;
    if (style == 2)
        return kPlPenDashDot;
    return kPlPenSolid;
}

// A colour with none of the "no colour" bits in its high byte.
bool IsRealColor(uint32_t colour)
{
    return ((colour >> 24) & kPlNoColorByte) == 0;
}

uint32_t DarkerEdgeColor(uint32_t colour)
{
    uint32_t result = colour & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t channel = (colour >> shift) & 0xFF;
        if (channel >= 20)
            channel -= 20;
        result |= channel << shift;
    }
    return result;
}

// "A" ... "Z", "AA", "AB" ...: bijective base 26 of the 1-based column.
std::u16string ColumnLabel(int column)
{
    std::u16string label;
    for (int n = column; n > 0; n = (n - 1) / 26)
        label.insert(label.begin(), static_cast<char16_t>(u'A' + (n - 1) % 26));
    return label;
}

int TextWidth(CPlDC& dc, const std::u16string& text)
{
    SPlTextSize size;
    if (!dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()), size))
        return 0;
    return size.cx;
}

// Objects paint inside their rectangle but for smoothed edges and wide pens; captions of
// lines, angles and labels, and measure lines, go where they fit.
bool MayPaintInto(const CPlPart& part, const CPlIntRect& rect, const CPlIntRect& changed)
{
    constexpr int kBleed = 32;
    if (part.Type == EPlPartType::Line || part.Type == EPlPartType::Angle || part.Type == EPlPartType::Label
        || part.Type == EPlPartType::MeasLine)
        return true;
    return rect.right + kBleed > changed.left && rect.left - kBleed < changed.right
        && rect.bottom + kBleed > changed.top && rect.top - kBleed < changed.bottom;
}

SPlWindowPoint PlanToView(const CPlDPoint& point, double zoom, int originX, int originY)
{
    return {RoundHalfAwayToInt(point.x * zoom + originX), RoundHalfAwayToInt(point.y * zoom + originY)};
}

}  // namespace

bool CPlAppCore::IsSideViewActive() const
{
    return IsModeActive(m_sideEditor.get());
}

void CPlAppCore::PaintPlan(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left, int top,
                           int flags, const CPlIntRect* changed)
{
    PaintPlanBackground(dc, width, height, zoom, originX, originY, left, top, flags);
    CPlIntRect area;
    IntRectSet(area, left, top, left + width, top + height);
    if (m_activeEditor != nullptr)
        m_activeEditor->PaintBeforeObjects(dc, zoom, originX, originY, area, flags, 2);
    PaintObjects(dc, width, height, zoom, originX, originY, left, top, flags, false, changed);
    PaintOverlay(dc, zoom, originX, originY);
    PaintGridLabels(dc, zoom, originX, originY);
    if (m_activeEditor != nullptr)
        m_activeEditor->PaintAfterObjects(dc, zoom, originX, originY);
    PaintSelectionHandles(dc, originX, originY);
}

void CPlAppCore::PaintObjects(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left,
                              int top, int flags, bool all, const CPlIntRect* changed)
{
    CPlFloor& floor = CurrentFloor();
    const bool sideView = IsSideViewActive();
    const int side = sideView ? m_sideEditor->Side() : 0;
    const int layerCount = std::max(floor.ViewLayers.GetCount(), 1);
    for (int layer = 0; layer < layerCount; ++layer) {
        if (!floor.ViewLayers.IsLayerVisible(layer))
            continue;
        const int transparency = floor.ViewLayers.GetLayerOpacity(layer);
        for (CPlPart& part : floor.Parts) {
            if (!part.Present || part.Layer != layer)
                continue;
            if (!all) {
                const CPlIntRect r = part.GetScreenRectWithSwing(originX, originY, zoom);
                if (r.right - r.left <= 1 && r.bottom - r.top <= 1)
                    continue;
                if (r.right <= left || r.left >= left + width || r.bottom <= top || r.top >= top + height)
                    continue;
                if (changed != nullptr && !MayPaintInto(part, r, *changed))
                    continue;
            }
            if (sideView)
                part.DrawSide(dc, side, originX, originY, zoom, flags);
            else
                part.Draw(dc, originX, originY, zoom, flags, transparency, 1.0);
        }
    }
}

void CPlAppCore::PaintPlanBackground(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left,
                                     int top, int flags)
{
    dc.SetBkColor(kPaperColor);
    dc.PushPen(kPlPenNull, 0, kPaperColor, 255);
    dc.PushBrush(kPlBrushSolid, kPaperColor, 0, 255);
    dc.Rectangle(left, top, left + width + 1, top + height + 1);
    dc.PopBrush();
    dc.PopPen();
    const CPlIntRect none;
    if (m_activeEditor != nullptr)
        m_activeEditor->PaintBeforeObjects(dc, zoom, originX, originY, none, flags, 0);

    bool gridPainted = false;
    bool pictureDrawn = false;
    if (!IsSideViewActive() && !IsModeActive(m_pageLayoutEditor.get())) {
        // Textured room floors would hide the grid: it goes below them.
        if (CPlOptions::GetInstance()->DrawFloorTextures && m_floorPlan != nullptr && m_floorPlan->HasTexturedFloor()) {
            PaintGrid(dc, width, height, zoom, originX, originY, left, top);
            gridPainted = true;
        }
        if (m_floorPlan != nullptr) {
            dc.PushPen(kPlPenNull, 0, 0, 255);
            m_floorPlan->Paint(dc, 0.0, 0.0, originX, originY, zoom, false);
            dc.PopPen();
        }
        if (m_backgroundPicture.Present && m_backgroundPicture.Picture != nullptr) {
            m_backgroundPicture.Draw(dc, originX, originY, zoom, 0, 0, 1.0);
            pictureDrawn = true;
        }
        if (m_activeEditor != nullptr)
            m_activeEditor->PaintBeforeObjects(dc, zoom, originX, originY, none, flags, 1);
    }
    if (!gridPainted)
        PaintGrid(dc, width, height, zoom, originX, originY, left, top);
    PaintWalls(dc, width, height, zoom, originX, originY, left, top, pictureDrawn);
}

void CPlAppCore::PaintGrid(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left, int top)
{
    const double step = zoom * m_project.GridSize;
    if (!CPlOptions::GetInstance()->ShowGrid || !(m_project.GridSize > 0.0) || !(step >= kSmallestGridStep))
        return;
    const int penWidth = m_printing ? dc.GetLogPixelsY() / 150 : 0;
    const int oldMode = dc.SetBkMode(kPlBkTransparent);
    // The lines are axis-parallel on whole pixels: smoothing would only blur them and
    // costs a tenth of a full repaint.
    const bool wasSmooth = dc.SetAntialias(false);
    dc.SelectPen(LineStylePen(m_project.GridLineStyle, m_printing), penWidth, dc.MapColor(m_project.GridColor), 255);
    // Aligned to the plan origin, so the lines run through the margins as well.
    for (double k = std::trunc(-originX / step);; k += 1.0) {
        const int x = static_cast<int>(std::trunc(originX + step * k - left));
        if (x >= width)
            break;
        if (x > 0)
            dc.Line(left + x, top + 1, left + x, top + height - 1);
    }
    for (double k = std::trunc(-originY / step);; k += 1.0) {
        const int y = static_cast<int>(std::trunc(originY + step * k - top));
        if (y >= height)
            break;
        if (y > 0)
            dc.Line(left + 1, top + y, left + width - 1, top + y);
    }
    dc.SetAntialias(wasSmooth);
    dc.SetBkMode(oldMode);
    // The stacked pen is the one painters expect to find selected.
    if (!dc.PenStack().empty()) {
        const CPlDC::CPlPen& pen = dc.PenStack().back();
        dc.SelectPen(pen.style, pen.width, pen.colour, pen.alpha);
    }
}

void CPlAppCore::PaintGridLabels(CPlDC& dc, double zoom, int originX, int originY)
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    const double grid = m_project.GridSize;
    if (!options.ShowGrid || !options.ShowGridLabels || IsSideViewActive() || !(grid > 0.0)
        || !(zoom * grid >= kSmallestGridStep) || !(m_project.BaseZoom > 0.0))
        return;
    const CPlFont& font = m_printing ? m_project.CaptionPrintFont : m_project.CaptionFont;
    const uint32_t colour = kGridLabelColor;
    dc.PushFont(font);
    SPlTextSize m;
    dc.GetTextExtent(u"M", 1, m);
    const int textHeight = m.cy;
    const double paperLeft = originX - m_project.SpaceAround[0] * zoom;
    const double paperTop = originY - m_project.SpaceAround[1] * zoom;
    const double paperRight = paperLeft + m_project.GetExtentX() * zoom;
    const double paperBottom = paperTop + m_project.GetExtentY() * zoom;
    const double scale = zoom / m_project.BaseZoom;
    const double step = grid * zoom;

    // Columns along the top edge; a label that would overlap the previous one is left
    // out, its letters still counted.
    const double firstX = -std::floor(m_project.SpaceAround[0] / grid) * grid;
    double previousEnd = -100.0 * zoom;
    for (int column = 1;; ++column) {
        const double cellLeft = originX + (firstX + (column - 1) * grid) * zoom;
        const double cellRight = cellLeft + step;
        if (cellLeft > previousEnd) {
            const std::u16string label = ColumnLabel(column);
            const int textWidth = TextWidth(dc, label);
            CPlIntRect cell;
            IntRectSet(cell, TruncToInt(cellLeft), TruncToInt(paperTop + scale), TruncToInt(cellRight),
                       TruncToInt(paperTop + scale) + textHeight);
            uint32_t format = kPlDtSingleLine | kPlDtNoClip | kPlDtNoPrefix;
            double end = cellLeft + textWidth;
            if (cell.right - cell.left > textWidth) {
                format |= kPlDtCenter;
                end = cellLeft + (step + textWidth) / 2;
            }
            dc.DrawTextInRect(label.c_str(), cell, format, colour, false);
            previousEnd = end;
        }
        if (cellRight >= paperRight)
            break;
    }

    // Rows along the left edge, each drawn only where the previous one leaves room.
    const double firstY = -std::floor(m_project.SpaceAround[1] / grid) * grid;
    double previousBottom = -100.0 * zoom;
    for (int row = 1;; ++row) {
        const double cellTop = originY + (firstY + (row - 1) * grid) * zoom;
        const double cellBottom = cellTop + step;
        if (textHeight < cellBottom - previousBottom) {
            const std::u16string label = u"" + std::u16string(CPlStringW().Format(u"%d", row).CStr());
            CPlIntRect cell;
            IntRectSet(cell, TruncToInt(paperLeft + 3 * scale), TruncToInt(cellTop), TruncToInt(paperLeft + 50 * scale),
                       TruncToInt(cellBottom));
            uint32_t format = kPlDtSingleLine | kPlDtNoClip | kPlDtNoPrefix;
            if (cell.bottom - cell.top > textHeight)
                format |= kPlDtVCenter;
            dc.DrawTextInRect(label.c_str(), cell, format, colour, false);
            previousBottom = cellBottom;
        }
        if (cellBottom >= paperBottom)
            break;
    }
    dc.PopFont();
}

void CPlAppCore::PaintWalls(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left, int top,
                            bool pictureDrawn)
{
    (void)height;
    (void)top;
    CPlFloor& floor = CurrentFloor();
    CPlRoomWalls& walls = floor.RoomWalls;
    const uint32_t wallsColor = floor.WallsColor;
    if (!walls.walls.empty()) {
        if (IsModeActive(m_wallEditor.get()) && m_project.Floors.size() > 1) {
            // The extent of all floors stays visible while one floor's walls are edited.
            const CPlDRect bounds = m_project.GetContentBounds();
            dc.PushPen(kPlPenDot, 0, wallsColor, 255);
            dc.PushBrush(kPlBrushHollow, 0, 0, 255);
            dc.Rectangle(TruncToInt(bounds.left * zoom + originX + 0.5), TruncToInt(bounds.top * zoom + originY + 0.5),
                         TruncToInt(bounds.right * zoom + originX + 0.5),
                         TruncToInt(bounds.bottom * zoom + originY + 0.5));
            dc.PopBrush();
            dc.PopPen();
        }
        // The scanned plan shows through the walls drawn over it.
        const uint8_t alpha = pictureDrawn ? 172 : 255;
        const int oldMode = dc.SetBkMode(kPlBkOpaque);
        dc.PushPen(kPlPenSolid, 0, wallsColor, alpha);
        dc.PushBrush(kPlBrushSolid, wallsColor, 0, alpha);
        if (IsSideViewActive()) {
            PaintWallsInSideView(dc, width, left, zoom, originX, originY);
        } else {
            const uint32_t contour = floor.WallsContour;
            for (const CPlWall& wall : walls.walls) {
                SPlWindowPoint points[6];
                bool drawn[6];
                wall.GetScreenOutline(points, drawn, originX, originY, zoom);
                if (wall.fillStyle == 0) {
                    if (alpha < 255)
                        dc.PushPen(kPlPenNull, 0, wallsColor, alpha);
                    dc.Polygon(points, 6);
                    if (alpha < 255)
                        dc.PopPen();
                } else if (wall.fillStyle >= 2 && wall.fillStyle <= 7) {
                    dc.PushPen(kPlPenNull, 0, wallsColor, alpha);
                    dc.PushBrush(kPlBrushHatched, wallsColor, wall.fillStyle - 2, alpha);
                    dc.Polygon(points, 6);
                    dc.PopBrush();
                    dc.PopPen();
                }
                const bool ownPen = wall.lineStyle != 0 || (IsRealColor(contour) && contour != wallsColor);
                if (ownPen)
                    dc.PushPen(LineStylePen(wall.lineStyle, m_printing), 0, IsRealColor(contour) ? contour : wallsColor,
                               alpha);
                for (int i = 0; i < 6; ++i) {
                    if (drawn[i])
                        dc.LineBetween(points[i], points[(i + 1) % 6]);
                }
                if (ownPen)
                    dc.PopPen();
            }
        }
        dc.PopBrush();
        dc.PopPen();
        dc.SetBkMode(oldMode);
    }

    if (walls.holes.empty())
        return;
    dc.PushPen(kPlPenSolid, 0, DarkerEdgeColor(wallsColor), 255);
    dc.PushBrush(kPlBrushHatched, kOpeningHatchColor, kPlHatchDiagonalCross, 255);
    std::vector<SPlWindowPoint> polygon;
    for (CPlHoleInFloor& hole : walls.holes) {
        const SPlWindowPoint* corners = hole.GetScreenCorners(originX, originY, zoom);
        if (hole.kind == kPlHoleEllipse) {
            DrawQuadEllipse(dc, corners);
        } else if (hole.kind == kPlHolePolygon) {
            polygon.clear();
            for (const CPlDPoint& point : hole.polygon.Points)
                polygon.push_back(PlanToView(point, zoom, originX, originY));
            if (!polygon.empty())
                dc.Polygon(polygon.data(), static_cast<int>(polygon.size()));
        } else {
            dc.Polygon(corners, 4);
        }
    }
    dc.PopBrush();
    dc.PopPen();
}

void CPlAppCore::PaintWallsInSideView(CPlDC& dc, int width, int left, double zoom, int originX, int originY)
{
    const auto& walls = CurrentFloor().RoomWalls.walls;
    for (size_t index = 0; index < walls.size() && index <= 2; ++index) {
        if (index == 1)
            continue;
        const CPlWall& wall = walls[index];
        SPlWindowPoint points[6];
        wall.GetScreenOutline(points, nullptr, originX, originY, zoom);
        if (m_printing) {
            if (index != 0 && wall.thickness > 0.0)
                dc.Polygon(points, 6);
            else
                dc.Line(points[0].x, points[0].y, points[3].x, points[3].y);
        } else if (index == 0) {
            dc.Line(left, points[0].y, left + width, points[0].y);
        } else {
            // The ground band spans the whole view.
            int minX = points[0].x;
            int maxX = points[0].x;
            for (const SPlWindowPoint& p : points) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
            }
            for (SPlWindowPoint& p : points)
                p.x = p.x == minX ? left : (p.x == maxX ? left + width : p.x);
            dc.Polygon(points, 6);
        }
    }
}

void CPlAppCore::PaintSelectionHandles(CPlDC& dc, int originX, int originY)
{
    if (m_currentPart >= 0)
        m_selection.Draw(dc, originX, originY);
}

void CPlAppCore::PaintOverlay(CPlDC& dc, double zoom, int originX, int originY)
{
    if (m_toolLineKind == kPlToolLineNone)
        return;
    const SPlWindowPoint a = PlanToView(m_toolLine[0], zoom, originX, originY);
    const SPlWindowPoint b = PlanToView(m_toolLine[1], zoom, originX, originY);
    dc.PushPen(kPlPenSolid, 1, 0x000000, 255);
    dc.PushBrush(kPlBrushHollow, 0, 0, 255);
    if (m_toolLineKind == kPlToolLineLine)
        dc.LineBetween(a, b);
    else if (m_toolLineKind == kPlToolLineRect)
        dc.Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    else if (m_toolLineKind == kPlToolLineEllipse)
        dc.Ellipse(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    dc.PopBrush();
    dc.PopPen();
}

void CPlAppCore::AddPartScreenRect(CPlIntRect* dirty, CPlPart& part, bool replace)
{
    if (dirty == nullptr)
        return;
    const CPlIntRect rect = part.GetScreenRectWithSwing(m_originPx[0], m_originPx[1], m_zoom);
    if (replace)
        *dirty = rect;
    else
        IntRectUnion(*dirty, *dirty, rect);
}

void CPlAppCore::AddSelectionHandlesRect(CPlIntRect& dirty) const
{
    if (m_currentPart < 0)
        return;
    // The widest handle reaches its line 20 pixels to the left; the others 3 round it.
    for (const CPlSelSymbol& handle : m_selection.Handles()) {
        const int x = handle.x + m_originPx[0];
        const int y = handle.y + m_originPx[1];
        CPlIntRect rect;
        IntRectSet(rect, x - 22, y - 5, x + 6, y + 6);
        if (dirty.left < dirty.right && dirty.top < dirty.bottom)
            IntRectUnion(dirty, dirty, rect);
        else
            dirty = rect;
    }
}

bool CPlAppCore::DragChangesOnlyItsArea()
{
    // A mode paints with the plan and may follow the selection anywhere.
    if (m_activeEditor != nullptr || (m_mouseMode != kPlMouseModeNormal && m_mouseMode != kPlMouseModeHandleDrag))
        return false;
    // Line and angle captions are drawn where they fit, not inside the object; an object
    // snapping to walls changes how the walls are drawn.
    for (const CPlPart& part : CurrentFloor().Parts) {
        if (part.Present && part.Selected
            && (part.Type == EPlPartType::Line || part.Type == EPlPartType::Angle || part.SnapToWall
                || part.WallLink != -1))
            return false;
    }
    return true;
}

void CPlAppCore::PaintPanMarker(CPlDC& dc, int x, int y)
{
    dc.PushPen(kPlPenSolid, 1, 0x000000, 255);
    dc.PushBrush(kPlBrushSolid, 0xFFFFFF, 0, 128);
    dc.Ellipse(x - 14, y - 14, x + 14, y + 14);
    dc.PopBrush();
    dc.PushPen(kPlPenNull, 0, 0x808080, 255);
    dc.PushBrush(kPlBrushSolid, 0x808080, 0, 255);
    dc.Ellipse(x - 2, y - 2, x + 3, y + 3);
    dc.PopBrush();
    dc.PopPen();
    dc.PushBrush(kPlBrushSolid, 0x000000, 0, 255);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (helper->IsScrollBarVisible(true)) {
        const SPlWindowPoint leftArrow[3] = {{x - 5, y - 6}, {x - 11, y}, {x - 5, y + 6}};
        const SPlWindowPoint rightArrow[3] = {{x + 5, y - 6}, {x + 11, y}, {x + 5, y + 6}};
        dc.Polygon(leftArrow, 3);
        dc.Polygon(rightArrow, 3);
    }
    if (helper->IsScrollBarVisible(false)) {
        const SPlWindowPoint upArrow[3] = {{x - 6, y - 5}, {x, y - 11}, {x + 6, y - 5}};
        const SPlWindowPoint downArrow[3] = {{x - 6, y + 5}, {x, y + 11}, {x + 6, y + 5}};
        dc.Polygon(upArrow, 3);
        dc.Polygon(downArrow, 3);
    }
    dc.PopBrush();
    dc.PopPen();
}
