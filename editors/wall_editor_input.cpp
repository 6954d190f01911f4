// The mouse input of the wall editor: the common entry of every event, handed on to the
// state of m_state, and the steps several drawing states share.

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/wall_normalization.h"
#include "editors/wall_editor.h"
#include "editors/wall_editor_geometry.h"
#include "editors/wall_tool_states.h"
#include "foundation/app_helper.h"
#include "walls/floor_plan.h"

namespace {

// Cursor kind of a handle on a control point.
constexpr int kControlPointCursor = 4;

}  // namespace

CPlWallToolState& CPlWallEditor::State()
{
    const int index = m_state >= 0 && m_state < static_cast<int>(m_states.size()) ? m_state : kStateSelect;
    return *m_states[index];
}

CPlFloor& CPlWallEditor::Floor()
{
    return *m_targetProject->GetCurrentFloor();
}

double CPlWallEditor::Zoom() const
{
    return m_core.m_zoom;
}

CPlDPoint CPlWallEditor::PixelPoint(double x, double y) const
{
    return CPlDPoint(x - m_core.m_originPx[0], y - m_core.m_originPx[1]);
}

bool CPlWallEditor::OnMouseDown(int button, int shift, double x, double y)
{
    if (m_hidden)
        return true;
    m_dragEdge = -1;
    m_dragOpening = -1;
    RemoveTempDimensions(Floor(), true);
    return State().MouseDown(button, shift, PixelPoint(x, y));
}

bool CPlWallEditor::OnMouseMove(int shift, double x, double y)
{
    if (m_hidden)
        return false;
    return State().MouseMove(shift, PixelPoint(x, y));
}

bool CPlWallEditor::OnMouseUp(int button, int shift, double x, double y)
{
    if (m_hidden)
        return false;
    if (button != kPlButtonLeft && !(button == kPlButtonRight && m_state == kPlWallStateNewWallPolygonDrawing))
        return false;
    m_core.m_toolLineKind = kPlToolLineNone;
    if (m_hasTempDimensions)
        RemoveTempDimensions(Floor(), false);
    m_releaseBounds = m_targetProject->GetContentBounds();
    return State().MouseUp(button, shift, PixelPoint(x, y));
}

bool CPlWallEditor::OnDoubleClick(double x, double y)
{
    if (m_hidden)
        return false;
    return State().DoubleClick(PixelPoint(x, y));
}

int CPlWallEditor::GetCursorKind(int, double x, double y)
{
    m_lastCursorPoint = PixelPoint(x, y);
    return State().CursorKind();
}

CPlDPoint CPlWallEditor::SnapDrawnPoint(const CPlDPoint& p, bool& snapped, int& onWall)
{
    onWall = -1;
    if (m_selection.HitTest(p.x, p.y) == kControlPointCursor) {
        snapped = true;
        return m_selection.CurrentHandlePos();
    }
    int wall = -1;
    const CPlDPoint q = SnapPointToWall(Floor(), Zoom(), p, snapped, nullptr, wall);
    if (snapped)
        onWall = wall;
    return q;
}

namespace {

// One end of a released element: a control point's vertex, else the pixel point in plan
// units; a snapped end lies on the centre line of the nearest wall, whose index is
// returned (-1: none) with the height there.
int ResolveReleasedEnd(CPlWallEditor& editor, const CPlDPoint& pixel, CPlDPoint& out, double& height)
{
    CPlWallSelection& selection = editor.m_selection;
    CPlFloorPlan* plan = editor.FloorPlan();
    CPlFloor& floor = editor.Floor();
    const double zoom = editor.Zoom();
    bool snapped = false;
    const int vertex = selection.HitTest(pixel.x, pixel.y) == kControlPointCursor ? selection.CurrentObjectIndex() : -1;
    if (vertex >= 0 && plan != nullptr && vertex < static_cast<int>(plan->vertices.size())) {
        out = plan->vertices[vertex]->Position();
        snapped = true;
    } else {
        int wall = -1;
        SnapPointToWall(floor, zoom, pixel, snapped, nullptr, wall);
        out = CPlDPoint(pixel.x / zoom, pixel.y / zoom);
    }
    int found = -1;
    if (snapped) {
        const int current = selection.CurrentIndex();
        const double tie =
            current >= 0 && current < selection.GetHandleCount() ? selection.Handles()[current].angle : 0.0;
        double t = 0.0;
        found = floor.RoomWalls.FindNearestWall(out.x, out.y, &t, tie);
        if (found >= 0) {
            const CPlWall& wall = floor.RoomWalls.walls[found];
            out = CPlDPoint(wall.start.x * (1.0 - t) + wall.end.x * t, wall.start.y * (1.0 - t) + wall.end.y * t);
            height = wall.startHeight * (1.0 - t) + wall.endHeight * t;
        }
    }
    editor.Core().m_project.RoundDPoint(out, kPlRoundPosition);
    return found;
}

// Wall index ends at the point, a copy of it starts there; the zero-length piece of a
// split at the wall's own end goes with the normalisation.
void SplitWallAt(CPlRoomWalls& walls, int index, const CPlDPoint& at, double height)
{
    if (index < 0 || index >= walls.wallCount)
        return;
    const CPlWall whole = walls.walls[index];
    CPlWall& copy = walls.AppendWall();
    copy = whole;
    copy.start = CPlDPoint(at.x, at.y);
    copy.startHeight = height;
    copy.UpdateDirection();
    CPlWall& first = walls.walls[index];
    first.end = CPlDPoint(at.x, at.y);
    first.endHeight = height;
    first.UpdateDirection();
}

}  // namespace

bool CPlWallEditor::CompleteDrawnElement(int button)
{
    CPlFloor& floor = Floor();
    const double zoom = Zoom();
    double hs = floor.WallZHeight;
    double he = floor.WallZHeight;
    CPlDPoint start;
    CPlDPoint end;
    const int w1 = ResolveReleasedEnd(*this, m_anchorPoint, start, hs);
    const int w2 = ResolveReleasedEnd(*this, m_mousePoint, end, he);
    const bool opening = m_state == kPlWallStateNewOpeningDrawing || m_state == kPlWallStateNewEllipticalOpeningDrawing;
    if (DPointEquals(start, end)) {
        if (m_state == kPlWallStateNewWallPolygonDrawing && m_polygonFirstSegment) {
            m_polygonFirstSegment = false;
            m_anchorPoint = CPlDPoint(end.x * zoom, end.y * zoom);
            m_mousePoint = m_anchorPoint;
        } else {
            EndTool();
        }
        return true;
    }
    CPlRoomWalls& walls = floor.RoomWalls;
    bool boundsChanged = false;
    if (opening) {
        CPlHoleInFloor hole;
        hole.kind = m_state == kPlWallStateNewOpeningDrawing ? kPlHoleRectangle : kPlHoleEllipse;
        hole.position = CPlDPoint(std::min(start.x, end.x), std::min(start.y, end.y));
        hole.width = std::fabs(end.x - start.x);
        hole.depth = std::fabs(end.y - start.y);
        hole.angle = 0.0;
        // A flat box is no opening (the project file would drop it).
        if (hole.width <= 0.0 || hole.depth <= 0.0) {
            EndTool();
            return true;
        }
        RecordUndo(true);
        walls.holes.push_back(hole);
        walls.isDefaultRoom = false;
    } else {
        RecordUndo(true);
        int index = 0;
        walls.AppendWall(&index).Set(start.x, start.y, end.x, end.y, m_newWallAlignment, floor.WallThickness, hs, he);
        if (InheritCollinearWallProperties(floor, index)) {
            m_newWallAlignment = walls.walls[index].alignment;
            walls.walls[index].UpdateDirection();
        }
        SplitWallAt(walls, w1, start, hs);
        SplitWallAt(walls, w2, end, he);
        const CPlDRect bounds = m_targetProject->GetContentBounds();
        boundsChanged = DRectDiffers(m_releaseBounds, bounds);
        if (boundsChanged)
            SetProjectAreaFromBounds(*m_targetProject, bounds.left, bounds.top, bounds.right, bounds.bottom, true);
        walls.isDefaultRoom = false;
    }
    // The plan must know the new element before the view shows it and before the walls
    // are cut at its vertices.
    if (m_plan != nullptr)
        floor.RebuildPlan(*m_plan);
    CurrentAppHelper()->UpdatePlanView(boundsChanged, false);
    if (m_plan != nullptr) {
        SplitWallsAtPlanVertices(floor, *m_plan, true);
        m_selection.Build(floor, *m_plan, zoom);
    }
    if (button == kPlButtonRight || m_state != kPlWallStateNewWallPolygonDrawing) {
        EndTool();
    } else {
        m_polygonFirstSegment = false;
        m_anchorPoint = CPlDPoint(end.x * zoom, end.y * zoom);
        m_mousePoint = m_anchorPoint;
    }
    return true;
}

void CPlWallEditor::EndTool()
{
    CurrentAppHelper()->SetStatusText(CPlStringW());
    m_state = kStateSelect;
    m_core.ExecuteCommand(kPlCmdSelectionTool);
}

void CPlWallEditor::CompletePolygonalOpening()
{
    if (m_polygon.Count() > 0)
        m_polygon.Points.pop_back();
    m_polygon.Flags.resize(m_polygon.Points.size(), false);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    // Fewer than three points enclose nothing (the project file would drop it).
    if (m_polygon.Count() >= 3) {
        RecordUndo(true);
        CPlFloor& floor = Floor();
        CPlHoleInFloor hole;
        hole.kind = kPlHolePolygon;
        hole.polygon = m_polygon;
        floor.RoomWalls.holes.push_back(hole);
        floor.RoomWalls.isDefaultRoom = false;
        if (m_plan != nullptr)
            floor.RebuildPlan(*m_plan);
        m_core.UpdateZoom();
        if (m_plan != nullptr)
            m_selection.Build(floor, *m_plan, Zoom());
    }
    m_state = kStateSelect;
    RefreshView();
    helper->RefreshCursor();
    EndTool();
}

void CPlWallEditor::TakeBackDrag()
{
    if (!m_actionUndoRecorded || !m_undoManager)
        return;
    Undo();
    m_undoManager->DropRedo();
    m_modified = m_undoManager->CanUndo();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->UpdateUndoCommands();
    helper->UpdatePlanView(false, false);
}
