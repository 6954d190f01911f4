// What the wall editor paints over the plan: thin centre lines over the walls, the
// polygon being drawn with the lengths of its moving edges, the handles, and the objects
// of the restore point faded behind the walls.

#include <cmath>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/project.h"
#include "drawing/drawing_context.h"
#include "editors/edge_length_label.h"
#include "editors/wall_editor.h"
#include "editors/wall_tool_states.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "objects/part_types.h"
#include "walls/hole_in_floor.h"

namespace {

constexpr uint32_t kWallLineColor = 0x101010;
// AppTag of the automatic wall dimension lines.
constexpr int32_t kWallDimensionTag = 1;

// Pixels of plan positions, held to the integer range however far the zoom takes them.
int Trunc(double value)
{
    return TruncateToInt(value);
}

int RoundHalfAway(double value)
{
    return RoundToPixel(value);
}

}  // namespace

void CPlWallEditor::PaintAfterObjects(CPlDC& dc, double zoom, int ox, int oy)
{
    if (m_hidden || m_state == kPlWallStateImagePlacement)
        return;
    dc.PushPen(kPlPenSolid, 1, kWallLineColor, 255);
    const CPlFloor& floor = Floor();
    for (const CPlWall& wall : floor.RoomWalls.walls)
        dc.Line(Trunc(wall.start.x * zoom + ox), Trunc(wall.start.y * zoom + oy), Trunc(wall.end.x * zoom + ox),
                Trunc(wall.end.y * zoom + oy));

    const CPlDPolygon* labelled = nullptr;
    CPlDPolygon outline;
    int draggedPoint = -1;
    if (m_state == kPlWallStateNewPolygonalOpeningDrawing) {
        std::vector<SPlWindowPoint> points;
        for (const CPlDPoint& p : m_polygon.Points)
            points.push_back({RoundHalfAway(p.x * zoom + ox), RoundHalfAway(p.y * zoom + oy)});
        if (!points.empty())
            dc.Polyline(points.data(), static_cast<int>(points.size()));
        labelled = &m_polygon;
    } else if (m_state == 4) {
        // A point of a polygonal opening is dragged: the two edges at it are labelled.
        const int current = m_selection.CurrentIndex();
        if (current >= 0 && current < m_selection.GetHandleCount()) {
            const CPlSelSymbol& handle = m_selection.Handles()[current];
            const int opening = -handle.objectIndex - 1;
            if (opening >= 0 && opening < static_cast<int>(floor.RoomWalls.holes.size())) {
                const_cast<CPlHoleInFloor&>(floor.RoomWalls.holes[opening]).GetOutlinePolygon(outline);
                labelled = &outline;
                draggedPoint = handle.subIndex;
            }
        }
    }
    if (labelled != nullptr && labelled->Count() > 1) {
        CPlFont font = m_targetProject->CaptionFont;
        font.Size = 8.0;
        dc.PushFont(font);
        const int n = labelled->Count();
        if (n == 2) {
            PaintEdgeLength(dc, *labelled, 0, zoom, ox, oy);
        } else {
            for (int i = 0; i < n; ++i) {
                const bool moving =
                    draggedPoint < 0 ? i == n - 2 : (i == draggedPoint || i == (draggedPoint + n - 1) % n);
                if (moving)
                    PaintEdgeLength(dc, *labelled, i, zoom, ox, oy);
            }
        }
        dc.PopFont();
    }
    dc.PopPen();
    m_selection.Draw(dc, ox, oy);
}

void CPlWallEditor::PaintBeforeObjects(CPlDC& dc, double zoom, int ox, int oy, const CPlIntRect& area, int paintFlags,
                                       int phase)
{
    if (m_hidden || phase != 2 || !CPlOptions::GetInstance()->WallEditShowObjects
        || m_state == kPlWallStateImagePlacement)
        return;
    const int colorMode = dc.GetColorMode();
    dc.SetColorMode(kPlColorModeFaded);
    dc.PushFont(m_core.m_printing ? m_workingProject.CaptionPrintFont : m_workingProject.CaptionFont);
    CPlFloor& restored = *m_workingProject.GetCurrentFloor();
    for (int layer = 0; layer < restored.ViewLayers.GetCount(); ++layer) {
        if (!restored.ViewLayers.IsLayerVisible(layer))
            continue;
        for (CPlPart& part : restored.Parts) {
            // Movable measurement lines are in the edited floors and painted by the core.
            if (!part.Present || part.Layer != layer
                || (part.Type == EPlPartType::MeasLine && part.AppTag != kWallDimensionTag))
                continue;
            const CPlIntRect rect = part.GetScreenRectWithSwing(m_core.m_originPx[0], m_core.m_originPx[1], zoom);
            CPlIntRect common;
            if (!IntRectIntersect(common, rect, area) || (rect.right - rect.left <= 1 && rect.bottom - rect.top <= 1))
                continue;
            part.Draw(dc, ox, oy, zoom, paintFlags, 0, 1.0);
        }
    }
    dc.PopFont();
    dc.SetColorMode(colorMode);
}
