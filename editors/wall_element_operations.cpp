// The wall editor's operations on one element: the properties dialogs and what they hand
// back, removing an element, splitting a wall with a new control point, and the
// numerical walls dialog. Each change is one undo step of the mode.

#include <cmath>
#include <cstdlib>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/wall_normalization.h"
#include "editors/wall_editor.h"
#include "foundation/app_helper.h"
#include "walls/floor_plan.h"

namespace {

// Walls whose directions differ by at most this continue each other at a shared point.
constexpr double kStraightContinuation = 5.0;

bool SamePoint(const CPlDPoint& a, const CPlDPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The wall's height at the end lying exactly at the point, else at its end.
double& HeightAtEnd(CPlWall& wall, const CPlDPoint& at)
{
    return SamePoint(wall.start, at) ? wall.startHeight : wall.endHeight;
}

CPlDPoint Interpolate(const CPlDPoint& a, const CPlDPoint& b, double t)
{
    return CPlDPoint(a.x * (1.0 - t) + b.x * t, a.y * (1.0 - t) + b.y * t);
}

}  // namespace

CPlPlanVertex* CPlWallEditor::ContextVertex()
{
    const int handle = GetContextIndex();
    if (m_contextKind != kContextControlPoint || handle < 0 || m_plan == nullptr)
        return nullptr;
    const int vertex = m_selection.Handles()[handle].objectIndex;
    if (vertex < 0 || vertex >= static_cast<int>(m_plan->vertices.size()))
        return nullptr;
    return m_plan->vertices[vertex];
}

void CPlWallEditor::FinishElementChange(const CPlDRect& before, bool fitArea, bool exportDefinitions)
{
    CPlFloor& floor = Floor();
    bool boundsChanged = false;
    if (fitArea) {
        const CPlDRect after = m_targetProject->GetContentBounds();
        boundsChanged = DRectDiffers(before, after);
        if (boundsChanged)
            SetProjectAreaFromBounds(*m_targetProject, after.left, after.top, after.right, after.bottom, true);
        floor.RoomWalls.isDefaultRoom = false;
    }
    // The definitions come from the plan whose vertices already moved, so that the rebuilt
    // plan finds its rooms again.
    if (exportDefinitions && m_plan != nullptr)
        floor.FloorPlanDef = m_plan->ExportDefinitions();
    if (m_plan != nullptr)
        floor.RebuildPlan(*m_plan);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->UpdatePlanView(boundsChanged, false);
    if (m_plan != nullptr) {
        if (fitArea)
            SplitWallsAtPlanVertices(floor, *m_plan, true);
        m_selection.Build(floor, *m_plan, Zoom());
    }
    helper->RedrawPlan();
}

int CPlWallEditor::ShowProperties()
{
    const int index = GetContextIndex();
    if (index < 0)
        return -1;
    CPlFloor& floor = Floor();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const CPlStringA unit = m_targetProject->UnitName;
    switch (m_contextKind) {
    case kContextControlPoint: {
        CPlPlanVertex* vertex = ContextVertex();
        if (vertex == nullptr)
            return -1;
        double height = -1.0;
        for (int i = 0; i < vertex->edgeCount; ++i) {
            const int w = vertex->edges[i]->wallIndex;
            if (w < 0 || w >= floor.RoomWalls.wallCount)
                continue;
            CPlWall& wall = floor.RoomWalls.walls[w];
            const double h = HeightAtEnd(wall, vertex->Position());
            if (i == 0) {
                height = h;
            } else if (h != height) {
                height = -1.0;
                break;
            }
        }
        return helper->EditWallVertex(*vertex, height, unit);
    }
    case kContextWall:
        helper->EditWallProperties(floor.RoomWalls.walls[index], unit, static_cast<int>(floor.WallsColor));
        return 0;
    case kContextOpening: return helper->EditFloorHole(floor.RoomWalls.holes[index], unit);
    default: return -1;
    }
}

void CPlWallEditor::ApplyVertexProperties(const CPlPlanVertex& typed, double height)
{
    const CPlDRect before = m_targetProject->GetContentBounds();
    CPlPlanVertex* vertex = ContextVertex();
    if (vertex == nullptr)
        return;
    RecordUndo(true);
    const CPlDPoint target = typed.Position();
    MoveVertex(vertex, target.x - vertex->x, target.y - vertex->y, false, false);
    // -1: the walls met there at different heights and keep them.
    if (height != -1.0) {
        CPlRoomWalls& walls = Floor().RoomWalls;
        for (CPlPlanEdge* edge : vertex->edges)
            if (edge->wallIndex >= 0 && edge->wallIndex < walls.wallCount)
                HeightAtEnd(walls.walls[edge->wallIndex], target) = height;
    }
    FinishElementChange(before, true, true);
}

void CPlWallEditor::ApplyWallProperties(const CPlWall& record)
{
    const CPlDRect before = m_targetProject->GetContentBounds();
    const int index = GetContextIndex();
    if (index < 0 || m_contextKind != kContextWall)
        return;
    RecordUndo(true);
    CPlFloor& floor = Floor();
    const CPlWall old = floor.RoomWalls.walls[index];
    CPlWall typed = record;
    // From and To typed the other way round than stored: each end goes to the nearer one,
    // so that no control point is dragged across the wall.
    const double same = DPointDistance(typed.start, old.start) + DPointDistance(typed.end, old.end);
    const double crossed = DPointDistance(typed.start, old.end) + DPointDistance(typed.end, old.start);
    const bool reversed = same > crossed;
    CPlDPoint& startTarget = reversed ? typed.end : typed.start;
    CPlDPoint& endTarget = reversed ? typed.start : typed.end;
    if (m_plan != nullptr) {
        if (CPlPlanVertex* v1 = m_plan->FindVertex(old.start.x, old.start.y)) {
            MoveVertex(v1, startTarget.x - old.start.x, startTarget.y - old.start.y, false, false);
            startTarget = v1->Position();
        }
        if (CPlPlanVertex* v2 = m_plan->FindVertex(old.end.x, old.end.y)) {
            MoveVertex(v2, endTarget.x - old.end.x, endTarget.y - old.end.y, false, false);
            endTarget = v2->Position();
        }
    }
    // Only what the dialog shows changes; the side appearances and the rest stay, and a
    // record typed the other way round keeps the stored direction, its heights with
    // their ends.
    CPlWall& wall = floor.RoomWalls.walls[index];
    wall.start = startTarget;
    wall.end = endTarget;
    wall.startHeight = reversed ? typed.endHeight : typed.startHeight;
    wall.endHeight = reversed ? typed.startHeight : typed.endHeight;
    wall.alignment = typed.alignment;
    wall.thickness = typed.thickness;
    wall.lineStyle = typed.lineStyle;
    wall.fillStyle = typed.fillStyle;
    wall.UpdateDirection();
    floor.WallThickness = wall.thickness;
    floor.WallZHeight = wall.startHeight;
    m_newWallAlignment = wall.alignment;
    FinishElementChange(before, true, true);
}

void CPlWallEditor::ApplyHoleProperties(const CPlHoleInFloor& record)
{
    const int index = GetContextIndex();
    if (index < 0 || m_contextKind != kContextOpening)
        return;
    RecordUndo(true);
    // Position, size and rotation only: an ellipse stays an ellipse.
    CPlHoleInFloor& hole = Floor().RoomWalls.holes[index];
    hole.position = record.position;
    hole.width = record.width;
    hole.depth = record.depth;
    hole.angle = record.angle;
    hole.InvalidateScreenCache();
    if (m_plan != nullptr)
        Floor().RebuildPlan(*m_plan);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->UpdatePlanView(false, false);
    if (m_plan != nullptr)
        m_selection.Build(Floor(), *m_plan, Zoom());
    helper->RedrawPlan();
}

bool CPlWallEditor::RemoveContextElement()
{
    const CPlDRect before = m_targetProject->GetContentBounds();
    const int index = GetContextIndex();
    if (index < 0)
        return true;
    CPlRoomWalls& walls = Floor().RoomWalls;
    switch (m_contextKind) {
    case kContextWall:
        RecordUndo(true);
        walls.RemoveWall(index);
        break;
    case kContextControlPoint: {
        CPlPlanVertex* vertex = ContextVertex();
        // Where three or more walls meet there is nothing to take away.
        if (vertex == nullptr || vertex->edgeCount > 2 || vertex->edgeCount < 1)
            return true;
        const int g = vertex->edges[0]->wallIndex;
        if (vertex->edgeCount == 1) {
            RecordUndo(true);
            walls.RemoveWall(g);
            break;
        }
        const int h = vertex->edges[1]->wallIndex;
        if (g < 0 || h < 0 || g >= walls.wallCount || h >= walls.wallCount)
            return true;
        RecordUndo(true);
        if (g == h) {
            walls.RemoveWall(g);
            break;
        }
        if (std::fabs(walls.walls[g].angle - walls.walls[h].angle) > kStraightContinuation) {
            walls.RemoveWall(std::max(g, h));
            walls.RemoveWall(std::min(g, h));
            break;
        }
        const CPlDPoint at = vertex->Position();
        const CPlWall& second = walls.walls[h];
        const bool secondStartsHere = SamePoint(second.start, at);
        const CPlDPoint farEnd = secondStartsHere ? second.end : second.start;
        const double farHeight = secondStartsHere ? second.endHeight : second.startHeight;
        CPlWall& first = walls.walls[g];
        if (SamePoint(first.start, at)) {
            first.start = farEnd;
            first.startHeight = farHeight;
        } else {
            first.end = farEnd;
            first.endHeight = farHeight;
        }
        first.UpdateDirection();
        walls.RemoveWall(h);
        break;
    }
    case kContextOpening:
        RecordUndo(true);
        walls.holes.erase(walls.holes.begin() + index);
        break;
    case kContextOpeningPoint: {
        const CPlSelSymbol& handle = m_selection.Handles()[index];
        const int opening = -1 - handle.objectIndex;
        if (opening < 0 || opening >= static_cast<int>(walls.holes.size()))
            return true;
        CPlDPolygon& polygon = walls.holes[opening].polygon;
        const int point = handle.subIndex;
        if (point < 0 || point >= polygon.Count())
            return true;
        RecordUndo(true);
        // Two points enclose nothing: the opening goes with its last but two.
        if (polygon.Count() <= 3) {
            walls.holes.erase(walls.holes.begin() + opening);
        } else {
            polygon.Points.erase(polygon.Points.begin() + point);
            if (point < static_cast<int>(polygon.Flags.size()))
                polygon.Flags.erase(polygon.Flags.begin() + point);
            walls.holes[opening].InvalidateScreenCache();
        }
        break;
    }
    default: return false;
    }
    m_selKind = 0;
    CurrentAppHelper()->Hook36();
    m_contextKind = 0;
    FinishElementChange(before, true, false);
    return true;
}

void CPlWallEditor::AddControlPoint()
{
    CPlRoomWalls& walls = Floor().RoomWalls;
    const double zoom = Zoom();
    double t = 0.0;
    const int index = walls.FindNearestWall(m_contextPoint.x / zoom, m_contextPoint.y / zoom, &t, -1.0);
    if (index < 0)
        return;
    const CPlWall& wall = walls.walls[index];
    CPlDPoint at = Interpolate(wall.start, wall.end, t);
    m_core.m_project.RoundDPoint(at, kPlRoundPosition);
    if (DPointEquals(at, wall.start) || DPointEquals(at, wall.end))
        return;
    const double height = wall.startHeight * (1.0 - t) + wall.endHeight * t;
    RecordUndo(true);
    const CPlWall whole = walls.walls[index];
    CPlWall& copy = walls.AppendWall();
    copy = whole;
    copy.start = at;
    copy.startHeight = height;
    copy.UpdateDirection();
    CPlWall& first = walls.walls[index];
    first.end = at;
    first.endHeight = height;
    first.UpdateDirection();
    walls.isDefaultRoom = false;
    if (m_plan != nullptr)
        Floor().RebuildPlan(*m_plan);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->UpdatePlanView(false, false);
    if (m_plan != nullptr)
        m_selection.Build(Floor(), *m_plan, zoom);
    helper->RedrawPlan();
}

void CPlWallEditor::EditNumerically()
{
    if (m_targetProject == nullptr)
        return;
    const CPlDRect before = m_targetProject->GetContentBounds();
    CPlProject remembered;
    m_targetProject->CopyTo(remembered);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (helper->EditWallsNumerically(*m_targetProject) != 0)
        return;
    // The snapshot is the state before the dialog, as if recorded just before the change.
    if (m_undoManager)
        m_undoManager->RecordState(remembered);
    m_nudgeKind = 0;
    m_modified = true;
    helper->UpdateUndoCommands();
    const CPlDRect after = m_targetProject->GetContentBounds();
    SetProjectAreaFromBounds(*m_targetProject, after.left, after.top, after.right, after.bottom, false);
    if (m_plan != nullptr)
        Floor().RebuildPlan(*m_plan);
    helper->UpdatePlanView(DRectDiffers(before, after), false);
    if (m_plan != nullptr)
        m_selection.Build(Floor(), *m_plan, Zoom());
    m_selKind = 0;
    helper->RedrawPlan();
}
