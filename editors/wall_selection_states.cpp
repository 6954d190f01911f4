// The selection tool of the wall editor: what a press picks, the drags of control
// points, walls, openings and opening points, the context element of a right click or
// a double click, and the cursor over each element.

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/wall_dimension_lines.h"
#include "project/wall_normalization.h"
#include "editors/wall_editor.h"
#include "editors/wall_editor_geometry.h"
#include "editors/wall_tool_states.h"
#include "foundation/app_helper.h"
#include "objects/part.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace {

// Pixels the mouse travels before a drag changes anything.
constexpr double kDragThreshold = 3.0;
// Magnets of a free wall end to its other end's axes and of an opening point to its
// neighbours', in pixels.
constexpr double kEndMagnet = 3.0;
constexpr double kPointMagnet = 3.0;
// A press this close to a polygonal opening's edge inserts a point there.
constexpr double kEdgeInsertDistance = 4.0;
constexpr double kWallPickDistance = 15.0;
constexpr double kSplitMargin = 1e-7;

constexpr int kCursorDefault = 1;
constexpr int kCursorMove = 4;
constexpr int kCursorPoint = 9;
// Sizing cursors across a wall, by the wall's direction in 45-degree sectors.
constexpr int kSizingCursors[4] = {5, 7, 6, 8};

CPlDPoint PlanPoint(const CPlWallEditor& editor, const CPlDPoint& p)
{
    return CPlDPoint(p.x / editor.Zoom(), p.y / editor.Zoom());
}

CPlPlanVertex* PlanVertex(CPlWallEditor& editor, int index)
{
    CPlFloorPlan* plan = editor.FloorPlan();
    if (plan == nullptr || index < 0 || index >= static_cast<int>(plan->vertices.size()))
        return nullptr;
    return plan->vertices[index];
}

// The plan edge of a wall drag, null when the plan is not in step with the walls.
CPlPlanEdge* DraggedEdge(CPlWallEditor& editor)
{
    CPlFloorPlan* plan = editor.FloorPlan();
    if (plan == nullptr || editor.m_dragEdge < 0 || editor.m_dragEdge >= static_cast<int>(plan->edges.size()))
        return nullptr;
    return plan->edges[editor.m_dragEdge];
}

CPlHoleInFloor* OpeningOfHandle(CPlWallEditor& editor, const CPlSelSymbol& handle)
{
    auto& holes = editor.Floor().RoomWalls.holes;
    const int opening = -1 - handle.objectIndex;
    return opening >= 0 && opening < static_cast<int>(holes.size()) ? &holes[opening] : nullptr;
}

const CPlSelSymbol* CurrentHandle(CPlWallEditor& editor)
{
    const int index = editor.m_selection.CurrentIndex();
    if (index < 0 || index >= editor.m_selection.GetHandleCount())
        return nullptr;
    return &editor.m_selection.Handles()[index];
}

// With Shift the point keeps the anchor's x or y, whichever it moved less along.
void LockAxis(int shift, const CPlDPoint& anchor, CPlDPoint& point)
{
    if (!(shift & kPlShiftBit))
        return;
    if (std::fabs(point.x - anchor.x) < std::fabs(point.y - anchor.y))
        point.x = anchor.x;
    else
        point.y = anchor.y;
}

// The element under the pixel point becomes the context element; false when there is
// none. Polygonal openings only when asked (the double click opens no dialog for them).
bool ChooseContextElement(CPlWallEditor& editor, const CPlDPoint& p, bool polygonalOpenings)
{
    CPlWallSelection& selection = editor.m_selection;
    if (selection.HitTest(p.x, p.y) != 0) {
        const CPlSelSymbol* handle = CurrentHandle(editor);
        if (handle != nullptr && handle->objectIndex >= 0) {
            editor.m_contextKind = kContextControlPoint;
            editor.m_contextIndex = selection.CurrentIndex();
            return true;
        }
        if (handle != nullptr && handle->type == kPlHandlePolygonPoint && polygonalOpenings) {
            editor.m_contextKind = kContextOpeningPoint;
            editor.m_contextIndex = selection.CurrentIndex();
            return true;
        }
    }
    CPlFloor& floor = editor.Floor();
    bool onWall = false;
    int wall = -1;
    editor.m_contextPoint = SnapPointToWall(floor, editor.Zoom(), p, onWall, nullptr, wall);
    if (onWall && wall >= 0) {
        editor.m_contextKind = kContextWall;
        editor.m_contextIndex = wall;
        return true;
    }
    const int opening = floor.RoomWalls.FindHoleAt(p.x, p.y, editor.Zoom());
    if (opening < 0 || (!polygonalOpenings && floor.RoomWalls.holes[opening].kind == kPlHolePolygon))
        return false;
    editor.m_contextPoint = p;
    editor.m_contextKind = kContextOpening;
    editor.m_contextIndex = opening;
    return true;
}

void RebuildAfterOpeningChange(CPlWallEditor& editor, CPlHoleInFloor& hole)
{
    hole.InvalidateScreenCache();
    if (editor.FloorPlan() != nullptr)
        editor.m_selection.Build(editor.Floor(), *editor.FloorPlan(), editor.Zoom());
    editor.RefreshView();
}

}  // namespace

// ---- State 0

bool CPlWallSelectState::MouseDown(int button, int, const CPlDPoint& p)
{
    CPlWallEditor& editor = m_editor;
    if (button == kPlButtonRight) {
        if (!ChooseContextElement(editor, p, true))
            return false;
        CurrentAppHelper()->PopupWallEditorMenu();
        return true;
    }
    if (button != kPlButtonLeft)
        return false;
    CPlWallSelection& selection = editor.m_selection;
    CPlFloor& floor = editor.Floor();
    const double zoom = editor.Zoom();
    editor.m_actionUndoRecorded = false;
    if (selection.IsOverCurrent(p.x, p.y)) {
        const CPlSelSymbol* handle = CurrentHandle(editor);
        if (handle == nullptr)
            return false;
        selection.BeginDrag(p);
        editor.m_mousePoint = selection.DragStart();
        if (handle->objectIndex < 0) {
            CPlHoleInFloor* hole = OpeningOfHandle(editor, *handle);
            if (hole == nullptr)
                return false;
            if (handle->type == kPlHandlePolygonPoint) {
                if (handle->subIndex < 0 || handle->subIndex >= hole->polygon.Count())
                    return false;
                editor.m_anchorPoint = hole->polygon.Points[handle->subIndex];
                editor.m_state = kPlWallStateDragOpeningVertex;
            } else {
                editor.m_openingSelection.BeginDrag(p);
                editor.m_state = kPlWallStateDragOpening;
            }
            return true;
        }
        CPlPlanVertex* vertex = PlanVertex(editor, handle->objectIndex);
        if (vertex == nullptr)
            return false;
        editor.m_anchorPoint = vertex->Position();
        editor.m_state = kPlWallStateDragVertex;
        return true;
    }
    const CPlDPoint pp = PlanPoint(editor, p);
    editor.m_dragOpening = floor.RoomWalls.FindHoleAt(p.x, p.y, zoom);
    if (editor.m_dragOpening >= 0) {
        CPlHoleInFloor& hole = floor.RoomWalls.holes[editor.m_dragOpening];
        int edge = -1;
        if (hole.kind == kPlHolePolygon && hole.polygon.FindNearestEdge(pp, kEdgeInsertDistance / zoom, &edge)) {
            // A point goes in at the press and is dragged at once; its snapshot is the press.
            editor.RecordUndo(true);
            CPlDPolygon& polygon = hole.polygon;
            polygon.Points.insert(polygon.Points.begin() + edge + 1, pp);
            if (!polygon.Flags.empty()) {
                const bool flag = edge < static_cast<int>(polygon.Flags.size()) && polygon.Flags[edge];
                polygon.Flags.insert(polygon.Flags.begin() + std::min<size_t>(edge + 1, polygon.Flags.size()), flag);
            }
            hole.InvalidateScreenCache();
            editor.OnViewChanged();
            CurrentAppHelper()->RedrawPlan();
            editor.m_anchorPoint = pp;
            editor.m_state = kPlWallStateDragOpeningVertex;
            selection.HitTest(p.x, p.y);
            selection.BeginDrag(p);
            editor.m_mousePoint = selection.DragStart();
            editor.m_actionUndoRecorded = true;
            editor.m_dragOpening = -1;
            return true;
        }
        editor.m_state = kPlWallStateDragOpening;
        selection.BeginDrag(p);
        editor.m_openingSelection.BeginDrag(p);
        editor.m_mousePoint = selection.DragStart();
        editor.m_anchorPoint =
            hole.kind == kPlHolePolygon && hole.polygon.Count() > 0 ? hole.polygon.Points[0] : hole.position;
        return true;
    }
    bool onWall = false;
    int nearest = -1;
    SnapPointToWall(floor, zoom, p, onWall, nullptr, nearest);
    if (!onWall)
        return false;
    const int wall = floor.RoomWalls.FindNearestWall(pp.x, pp.y, nullptr, -1.0);
    CPlFloorPlan* plan = editor.FloorPlan();
    if (wall < 0 || plan == nullptr)
        return false;
    for (size_t i = 0; i < plan->edges.size(); ++i) {
        if (plan->edges[i]->wallIndex == wall) {
            editor.m_dragEdge = static_cast<int>(i);
            editor.m_state = kPlWallStateDragWall;
            editor.m_mousePoint = p;
            return true;
        }
    }
    return false;
}

bool CPlWallSelectState::DoubleClick(const CPlDPoint& p)
{
    if (!ChooseContextElement(m_editor, p, false))
        return false;
    m_editor.ShowProperties();
    return true;
}

// The cursor of states 0 to 4 over the point.
int WallEditorCursorAt(CPlWallEditor& editor, const CPlDPoint& p)
{
    if (editor.m_state != kPlWallStateDragWall) {
        const int kind = editor.m_selection.HitTest(p.x, p.y);
        if (kind != 0)
            return kind;
    }
    if (editor.m_state == kPlWallStateDragOpening)
        return kCursorMove;
    if (editor.m_state == kPlWallStateDragOpeningVertex)
        return kCursorPoint;
    CPlFloor& floor = editor.Floor();
    const double zoom = editor.Zoom();
    bool haveAngle = false;
    double angle = 0.0;
    if (editor.m_state == kPlWallStateDragWall) {
        if (const CPlPlanEdge* edge = DraggedEdge(editor)) {
            angle = edge->angle;
            haveAngle = true;
        }
    } else if (IsPointNearWall(floor, zoom, p, kWallPickDistance)) {
        const int wall = floor.RoomWalls.FindNearestWall(p.x / zoom, p.y / zoom, nullptr, -1.0);
        if (wall >= 0) {
            angle = floor.RoomWalls.walls[wall].angle;
            haveAngle = true;
        }
    }
    if (haveAngle) {
        const int sector = (static_cast<int>(std::trunc(angle + 742.0)) / 45) % 4;
        return kSizingCursors[sector];
    }
    const int opening = floor.RoomWalls.FindHoleAt(p.x, p.y, zoom);
    if (opening < 0)
        return kCursorDefault;
    const CPlDPolygon& polygon = floor.RoomWalls.holes[opening].polygon;
    if (polygon.FindNearestEdge(PlanPoint(editor, p), kEdgeInsertDistance / zoom))
        return kCursorPoint;
    return kCursorMove;
}

int CPlWallSelectState::CursorKind()
{
    return WallEditorCursorAt(m_editor, m_editor.m_lastCursorPoint);
}

// ---- States 1 and 2

bool CPlWallElementDragState::MouseMove(int, const CPlDPoint& p)
{
    CPlWallEditor& editor = m_editor;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!helper->IsMouseButtonDown(kPlMouseButtonLeft)) {
        // The release never arrived: the drag is taken back, nothing of it stays.
        if (editor.m_actionUndoRecorded)
            editor.UndoLostDrag();
        editor.Core().m_toolLineKind = kPlToolLineNone;
        editor.RemoveTempDimensions(editor.Floor(), false);
        editor.m_releaseBounds = editor.TargetProject()->GetContentBounds();
        Release(true);
        helper->RefreshCursor();
        return true;
    }
    if (!editor.m_actionUndoRecorded) {
        if (DPointDistance(p, editor.m_mousePoint) < kDragThreshold)
            return true;
        editor.RecordUndo(true);
        editor.m_actionUndoRecorded = true;
        editor.m_boundsBefore = editor.TargetProject()->GetContentBounds();
        editor.m_wallOffset = 0.0;
        BeginMoving();
    }
    Follow(p);
    editor.m_hasTempDimensions = true;
    return true;
}

bool CPlWallElementDragState::MouseUp(int, int, const CPlDPoint&)
{
    Release(false);
    return true;
}

void CPlWallElementDragState::Release(bool cancelled)
{
    CPlWallEditor& editor = m_editor;
    if (editor.m_actionUndoRecorded)
        Drop(cancelled);
    editor.m_runEdges.clear();
    editor.m_selection.EndDrag();
    editor.m_state = kPlWallStateSelect;
    CPlFloorPlan* plan = editor.FloorPlan();
    CPlFloor& floor = editor.Floor();
    if (plan == nullptr)
        return;
    if (!editor.m_actionUndoRecorded || cancelled) {
        editor.m_selection.Build(floor, *plan, editor.Zoom());
        editor.RefreshView();
        return;
    }
    const CPlDRect& after = editor.m_releaseBounds;
    const bool boundsChanged = DRectDiffers(editor.m_boundsBefore, after);
    if (boundsChanged)
        SetProjectAreaFromBounds(*editor.TargetProject(), after.left, after.top, after.right, after.bottom, true);
    floor.RoomWalls.isDefaultRoom = false;
    floor.RebuildPlan(*plan);
    editor.Core().UpdateZoom();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->UpdatePlanView(boundsChanged, false);
    SplitWallsAtPlanVertices(floor, *plan, true);
    editor.m_selection.Build(floor, *plan, editor.Zoom());
    helper->RefreshCursor();
    editor.RefreshView();
}

int CPlWallElementDragState::CursorKind()
{
    return WallEditorCursorAt(m_editor, m_editor.m_lastCursorPoint);
}

void CPlWallVertexDragState::BeginMoving()
{
    if (CPlPlanVertex* vertex = PlanVertex(m_editor, m_editor.m_selection.CurrentObjectIndex()))
        m_editor.m_anchorPoint = vertex->Position();
}

void CPlWallVertexDragState::Follow(const CPlDPoint& p)
{
    CPlWallEditor& editor = m_editor;
    CPlPlanVertex* vertex = PlanVertex(editor, editor.m_selection.CurrentObjectIndex());
    CPlFloorPlan* plan = editor.FloorPlan();
    if (vertex == nullptr || plan == nullptr)
        return;
    CPlFloor& floor = editor.Floor();
    const double zoom = editor.Zoom();
    CPlDPoint q = p;
    CPlDPoint target = PlanPoint(editor, q);
    // Only a free wall end aligns and snaps; where walls meet the point moves freely.
    if (vertex->edgeCount == 1) {
        const CPlPlanVertex* other = vertex->edges[0]->OtherEnd(vertex);
        const CPlDPoint c(other->x * zoom, other->y * zoom);
        if (std::fabs(q.x - c.x) < kEndMagnet)
            q.x = c.x;
        if (std::fabs(q.y - c.y) < kEndMagnet)
            q.y = c.y;
        bool onWall = false;
        int wall = -1;
        q = SnapPointToWall(floor, zoom, q, onWall, vertex, wall);
        target = PlanPoint(editor, q);
        if (onWall) {
            double t = 0.0;
            const int w = FindNearestWallExcept(floor, target.x, target.y, t, vertex);
            if (w >= 0) {
                const CPlWall& onto = floor.RoomWalls.walls[w];
                target =
                    CPlDPoint(onto.start.x * (1.0 - t) + onto.end.x * t, onto.start.y * (1.0 - t) + onto.end.y * t);
            }
        }
    }
    editor.m_mousePoint = p;
    editor.MoveVertex(vertex, target.x - vertex->x, target.y - vertex->y, true, !editor.m_hasTempDimensions);
    floor.FloorPlanDef = plan->ExportDefinitions();
    editor.m_selection.Build(floor, *plan, zoom);
    plan->RecomputeOutlines(floor.RoomWalls);
    UpdateWallDimensionLines(floor, plan, 1, false);
    editor.RefreshView();
}

void CPlWallVertexDragState::Drop(bool cancelled)
{
    // A cancelled drag restored the walls; the point is back where it was and splits nothing.
    if (cancelled)
        return;
    CPlWallEditor& editor = m_editor;
    CPlPlanVertex* vertex = PlanVertex(editor, editor.m_selection.CurrentObjectIndex());
    if (vertex == nullptr)
        return;
    CPlFloor& floor = editor.Floor();
    bool onWall = false;
    int nearest = -1;
    SnapPointToWall(floor, editor.Zoom(), editor.m_mousePoint, onWall, vertex, nearest);
    if (!onWall)
        return;
    const CPlDPoint at = vertex->Position();
    double t = 0.0;
    const int w = FindNearestWallExcept(floor, at.x, at.y, t, vertex);
    if (w < 0 || t <= kSplitMargin || t > 1.0 - kSplitMargin)
        return;
    CPlRoomWalls& walls = floor.RoomWalls;
    const CPlWall& hit = walls.walls[w];
    const double height = hit.startHeight * (1.0 - t) + hit.endHeight * t;
    const CPlWall whole = hit;
    CPlWall& copy = walls.AppendWall();
    copy = whole;
    copy.start = at;
    copy.startHeight = height;
    copy.UpdateDirection();
    CPlWall& first = walls.walls[w];
    first.end = at;
    first.endHeight = height;
    first.UpdateDirection();
}

void CPlWallRunDragState::BeginMoving()
{
    if (CPlPlanEdge* edge = DraggedEdge(m_editor))
        m_editor.CollectStraightRun(edge);
}

void CPlWallRunDragState::Follow(const CPlDPoint& p)
{
    CPlWallEditor& editor = m_editor;
    CPlPlanEdge* edge = DraggedEdge(editor);
    CPlFloorPlan* plan = editor.FloorPlan();
    if (edge == nullptr || plan == nullptr)
        return;
    CPlDPoint d(p.x - editor.m_mousePoint.x, p.y - editor.m_mousePoint.y);
    // d.y becomes the movement across the wall.
    if (edge->angle != 0.0)
        DPointRotate(d, -edge->angle);
    editor.m_wallOffset =
        editor.MoveStraightRun(edge, d.y / editor.Zoom() - editor.m_wallOffset, !editor.m_hasTempDimensions);
    CPlFloor& floor = editor.Floor();
    editor.m_selection.Build(floor, *plan, editor.Zoom());
    plan->RecomputeOutlines(floor.RoomWalls);
    UpdateWallDimensionLines(floor, plan, 1, true);
    editor.RefreshView();
    editor.m_mousePoint = p;
}

// ---- States 3 and 4

bool CPlOpeningDragState::MouseMove(int shift, const CPlDPoint& p)
{
    CPlWallEditor& editor = m_editor;
    if (!editor.m_actionUndoRecorded) {
        if (DPointDistance(p, editor.m_mousePoint) < kDragThreshold)
            return true;
        editor.RecordUndo(true);
        editor.m_actionUndoRecorded = true;
    }
    return m_vertex ? FollowVertex(shift, p) : FollowOpening(shift, p);
}

bool CPlOpeningDragState::FollowVertex(int shift, const CPlDPoint& p)
{
    CPlWallEditor& editor = m_editor;
    const CPlSelSymbol* handle = CurrentHandle(editor);
    CPlHoleInFloor* hole = handle != nullptr ? OpeningOfHandle(editor, *handle) : nullptr;
    if (hole == nullptr)
        return true;
    CPlDPolygon& polygon = hole->polygon;
    const int n = polygon.Count();
    const int k = handle->subIndex;
    if (k < 0 || k >= n)
        return true;
    const double zoom = editor.Zoom();
    const CPlDPoint& anchor = editor.m_anchorPoint;
    CPlDPoint np(anchor.x + (p.x - editor.m_mousePoint.x) / zoom, anchor.y + (p.y - editor.m_mousePoint.y) / zoom);
    editor.Core().m_project.RoundDPoint(np, kPlRoundPosition);
    LockAxis(shift, anchor, np);
    for (const int neighbour : {(k + n - 1) % n, (k + 1) % n}) {
        const CPlDPoint& q = polygon.Points[neighbour];
        if (std::fabs(np.x - q.x) * zoom <= kPointMagnet)
            np.x = q.x;
        if (std::fabs(np.y - q.y) * zoom <= kPointMagnet)
            np.y = q.y;
    }
    polygon.Points[k] = np;
    RebuildAfterOpeningChange(editor, *hole);
    return true;
}

bool CPlOpeningDragState::FollowOpening(int shift, const CPlDPoint& p)
{
    CPlWallEditor& editor = m_editor;
    auto& holes = editor.Floor().RoomWalls.holes;
    const double zoom = editor.Zoom();
    if (editor.m_dragOpening < 0 || editor.m_dragOpening >= static_cast<int>(holes.size())) {
        // A resize or rotation handle: the opening is handled as an object of its shape.
        const CPlSelSymbol* handle = CurrentHandle(editor);
        CPlHoleInFloor* hole = handle != nullptr ? OpeningOfHandle(editor, *handle) : nullptr;
        if (hole == nullptr || hole->kind == kPlHolePolygon)
            return false;
        CPlPart part;
        part.Type = hole->kind == kPlHoleEllipse ? EPlPartType::Ellipse : EPlPartType::Rectangle;
        part.PosX = hole->position.x;
        part.PosY = hole->position.y;
        part.Width = hole->width;
        part.Height = hole->depth;
        part.Rotation = hole->angle;
        if (editor.m_openingSelection.DragHandle(handle->type, handle->angle, part, p.x, p.y, zoom, shift)) {
            hole->position = CPlDPoint(part.PosX, part.PosY);
            hole->width = part.Width;
            hole->depth = part.Height;
            hole->angle = part.Rotation;
            RebuildAfterOpeningChange(editor, *hole);
        }
        return false;
    }
    CPlHoleInFloor& hole = holes[editor.m_dragOpening];
    const CPlDPoint& anchor = editor.m_anchorPoint;
    CPlDPoint np(anchor.x + (p.x - editor.m_mousePoint.x) / zoom, anchor.y + (p.y - editor.m_mousePoint.y) / zoom);
    LockAxis(shift, anchor, np);
    editor.Core().m_project.RoundDPoint(np, kPlRoundPosition);
    if (hole.kind == kPlHolePolygon) {
        if (hole.polygon.Count() == 0)
            return true;
        const CPlDPoint first = hole.polygon.Points[0];
        hole.Translate(np.x - first.x, np.y - first.y);
        RebuildAfterOpeningChange(editor, hole);
        return true;
    }
    hole.position = np;
    RebuildAfterOpeningChange(editor, hole);
    return false;
}

bool CPlOpeningDragState::MouseUp(int, int, const CPlDPoint&)
{
    CPlWallEditor& editor = m_editor;
    editor.m_selection.EndDrag();
    editor.m_openingSelection.EndDrag();
    editor.m_state = kPlWallStateSelect;
    if (CPlFloorPlan* plan = editor.FloorPlan()) {
        editor.Floor().RebuildPlan(*plan);
        editor.Core().UpdateZoom();
        editor.m_selection.Build(editor.Floor(), *plan, editor.Zoom());
    }
    CurrentAppHelper()->RefreshCursor();
    editor.RefreshView();
    return true;
}

int CPlOpeningDragState::CursorKind()
{
    return WallEditorCursorAt(m_editor, m_editor.m_lastCursorPoint);
}

void CPlWallEditor::UndoLostDrag()
{
    Undo();
    m_modified = m_undoManager && m_undoManager->CanUndo();
}
