// The geometric steps of the wall editor's tools: rubber bands with their magnets and
// live dimensions, snapping onto walls, moving control points and straight runs, and the
// properties a new wall takes from a wall it continues.

#include "editors/wall_editor_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/wall_dimension_lines.h"
#include "project/wall_normalization.h"
#include "editors/wall_editor.h"
#include "foundation/angles.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"
#include "foundation/plan_overlays.h"
#include "foundation/segments.h"
#include "walls/floor_plan.h"

namespace {

// Magnets and snaps, in screen pixels.
constexpr int kAxisMagnet = 3;
constexpr double kWallSnap = 15.0;
constexpr uint32_t kStartMarkerColor = 0x80FF80;
// Walls drawn with the polygon tool.
constexpr int kStateNewWallPolygonDrawing = 8;
constexpr int kStateNewEllipticalOpeningDrawing = 12;

// Held to the integer range however far the zoom takes a plan position.
int Cut(double value)
{
    return TruncateToInt(value);
}

bool ExactlyAt(const CPlDPoint& a, double x, double y)
{
    return a.x == x && a.y == y;
}

}  // namespace

double PixelHeading(double dx, double dy)
{
    double heading = std::atan2(dx, -dy) * kDegreesPerRadian;
    if (heading < 0.0)
        heading += 360.0;
    return heading >= 360.0 ? 0.0 : heading;
}

int FindNearestWallExcept(const CPlFloor& floor, double x, double y, double& t, const CPlPlanVertex* excluded)
{
    const CPlRoomWalls& walls = floor.RoomWalls;
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < walls.wallCount; ++i) {
        const CPlWall& wall = walls.walls[i];
        if (excluded != nullptr) {
            if (excluded->edgeCount == 1) {
                if (excluded->edges[0]->wallIndex == i)
                    continue;
            } else if (ExactlyAt(wall.start, excluded->x, excluded->y)
                       || ExactlyAt(wall.end, excluded->x, excluded->y)) {
                continue;
            }
        }
        double foot = 0.0;
        const double distance = std::floor(wall.DistanceTo(x, y, foot) * 10000.0 + 0.5);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            t = foot;
        }
    }
    return best;
}

namespace {

// The foot on wall i at t, in pixels.
CPlDPoint FootInPixels(const CPlWall& wall, double t, double zoom)
{
    return CPlDPoint(((1.0 - t) * wall.start.x + t * wall.end.x) * zoom,
                     ((1.0 - t) * wall.start.y + t * wall.end.y) * zoom);
}

}  // namespace

CPlDPoint SnapPointToWall(const CPlFloor& floor, double zoom, const CPlDPoint& p, bool& snapped,
                          const CPlPlanVertex* excluded, int& wallIndex)
{
    snapped = false;
    double t = 0.0;
    const int i = FindNearestWallExcept(floor, p.x / zoom, p.y / zoom, t, excluded);
    wallIndex = i;
    if (i < 0)
        return p;
    const CPlDPoint foot = FootInPixels(floor.RoomWalls.walls[i], t, zoom);
    if (DPointDistance(foot, p) > kWallSnap)
        return p;
    CPlDPoint result = p;
    result.x = foot.x;
    result.y = foot.y;
    snapped = true;
    return result;
}

bool IsPointNearWall(const CPlFloor& floor, double zoom, const CPlDPoint& p, double tolerance)
{
    double t = 0.0;
    const int i = FindNearestWallExcept(floor, p.x / zoom, p.y / zoom, t, nullptr);
    return i >= 0 && DPointDistance(FootInPixels(floor.RoomWalls.walls[i], t, zoom), p) <= tolerance;
}

// ---- Rubber bands

namespace {

// The two live dimension lines of a rubber band from P to Q (plan points), beside it
// outside the corner it spans.
void PlaceRubberBandDimensions(CPlFloor& floor, const std::vector<int>& lines, const CPlDPoint& P, const CPlDPoint& Q)
{
    if (lines.size() < 2 || lines[0] >= floor.PartCount || lines[1] >= floor.PartCount)
        return;
    CPlPart& xLine = floor.Parts[lines[0]];
    xLine.PosX = P.x;
    xLine.PosY = P.y;
    xLine.Height = std::fabs(Q.x - P.x);
    if (P.x < Q.x) {
        xLine.Rotation = 270.0;
        if (P.y > Q.y)
            xLine.PosY += xLine.Width;
    } else {
        xLine.Rotation = 90.0;
        if (P.y < Q.y)
            xLine.PosY -= xLine.Width;
    }
    CPlPart& yLine = floor.Parts[lines[1]];
    yLine.PosX = P.x;
    yLine.PosY = P.y;
    yLine.Height = std::fabs(Q.y - P.y);
    if (P.y < Q.y) {
        yLine.Rotation = 0.0;
        if (P.x < Q.x)
            yLine.PosX -= yLine.Width;
    } else {
        yLine.Rotation = 180.0;
        if (P.x > Q.x)
            yLine.PosX += yLine.Width;
    }
    xLine.InvalidateCache();
    yLine.InvalidateCache();
}

// The "x: ~" and "y: ~" lines of a rubber band, made at its first step.
void EnsureRubberBandDimensions(CPlWallEditor& editor, CPlFloor& floor)
{
    if (editor.m_hasTempDimensions)
        return;
    const double scale = UnitDefaultScale(editor.TargetProject()->UnitIndex);
    editor.m_tempDimensionParts.push_back(AddWallDimensionLine(floor, u"x: ~", -1, 0, scale));
    editor.m_tempDimensionParts.push_back(AddWallDimensionLine(floor, u"y: ~", -1, 1, scale));
    editor.m_hasTempDimensions = true;
}

}  // namespace

void CPlWallEditor::TrackNewWall(int shift, double x, double y, bool showStartMarker)
{
    m_mousePoint = CPlDPoint(x, y);
    const CPlDPoint s = m_anchorPoint;
    if (shift & kPlShiftBit) {
        const int dx = Cut(x - s.x);
        const int dy = Cut(y - s.y);
        const double l = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        int d = 0;
        if (l != 0.0) {
            d = Cut(std::acos(-dy / l) * kDegreesPerRadian);
            if (dx < 0)
                d = -d;
        }
        const int heading = ((d + 742) / 45) * 45 % 360;
        double length = l;
        if (heading == 0 || heading == 180)
            length = std::abs(dy);
        else if (heading == 90 || heading == 270)
            length = std::abs(dx);
        double mx = s.x + length * std::sin(heading / kDegreesPerRadian);
        double my = s.y - length * std::cos(heading / kDegreesPerRadian);
        RoundToIntInPlace(mx);
        RoundToIntInPlace(my);
        m_mousePoint = CPlDPoint(mx, my);
    } else {
        if (std::abs(Cut(x - s.x)) < kAxisMagnet)
            m_mousePoint.x = s.x;
        if (std::abs(Cut(y - s.y)) < kAxisMagnet)
            m_mousePoint.y = s.y;
    }
    CPlFloor& floor = Floor();
    const double zoom = Zoom();
    EnsureRubberBandDimensions(*this, floor);
    CPlDPoint P(s.x / zoom, s.y / zoom);
    CPlDPoint Q(m_mousePoint.x / zoom, m_mousePoint.y / zoom);
    m_core.m_project.RoundDPoint(P, kPlRoundPosition);
    m_core.m_project.RoundDPoint(Q, kPlRoundPosition);
    PlaceRubberBandDimensions(floor, m_tempDimensionParts, P, Q);

    m_core.m_toolLineKind = kPlToolLineLine;
    m_core.m_toolLine[0] = P;
    m_core.m_toolLine[1] = Q;
    RefreshView();

    IPlAppHelperCallback* helper = CurrentAppHelper();
    double length = DPointDistance(P, Q);
    RoundToCentInPlace(length);
    CPlStringW label = FormatLength(length, 1, true);
    const int e = Cut(PixelHeading(m_mousePoint.x - s.x, m_mousePoint.y - s.y) * 10.0);
    if ((e / 10) % 90 != 0) {
        label += u" @ ";
        label += CPlStringW(e / 10.0);
        label += u"\u00B0";
    }
    const int flags = (P.x <= Q.x ? 16 : kPlOverlayTextLeft) + (P.y <= Q.y ? 1 : kPlOverlayTextAbove);
    helper->DrawOverlayText(Cut(m_mousePoint.x + m_core.m_originPx[0]), Cut(m_mousePoint.y + m_core.m_originPx[1]),
                            label.c_str(), flags);
    if (showStartMarker)
        helper->DrawOverlayMarker(Cut(s.x + m_core.m_originPx[0]), Cut(s.y + m_core.m_originPx[1]), kStartMarkerColor,
                                  kPlMarkerSquare);

    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW status;
    if (m_state == kStateNewWallPolygonDrawing) {
        status = texts.GetMessageText(96, u"Use Esc or double click to finish the polygon.");
        status += u" ";
    }
    status += texts.GetMessageText(93, u"Use Shift to draw horizontal or vertical line.");
    helper->SetStatusText(status);
}

void CPlWallEditor::TrackOpeningRectangle(double x, double y, bool showStartMarker)
{
    m_mousePoint = CPlDPoint(x, y);
    const CPlDPoint s = m_anchorPoint;
    CPlFloor& floor = Floor();
    const double zoom = Zoom();
    EnsureRubberBandDimensions(*this, floor);
    CPlDPoint P(s.x / zoom, s.y / zoom);
    CPlDPoint Q(x / zoom, y / zoom);
    m_core.m_project.RoundDPoint(P, kPlRoundPosition);
    m_core.m_project.RoundDPoint(Q, kPlRoundPosition);
    PlaceRubberBandDimensions(floor, m_tempDimensionParts, P, Q);
    m_core.m_toolLineKind = m_state == kStateNewEllipticalOpeningDrawing ? kPlToolLineEllipse : kPlToolLineRect;
    m_core.m_toolLine[0] = P;
    m_core.m_toolLine[1] = Q;
    RefreshView();
    if (showStartMarker)
        CurrentAppHelper()->DrawOverlayMarker(Cut(s.x + m_core.m_originPx[0]), Cut(s.y + m_core.m_originPx[1]),
                                              kStartMarkerColor, kPlMarkerSquare);
}

void CPlWallEditor::ShowWallSplitDimensions(CPlFloor& floor, CPlFloorPlan& plan, int a, double scale,
                                            const CPlDPoint& pixelPoint)
{
    if (m_hasTempDimensions && m_tempDimensionParts.size() != 2)
        RemoveTempDimensions(floor, false);
    if (!m_hasTempDimensions) {
        m_tempDimensionParts.clear();
        m_tempDimensionParts.push_back(AddWallDimensionLine(floor, u"~", a, 0, scale));
        m_tempDimensionParts.push_back(AddWallDimensionLine(floor, u"~", a, 0, scale));
        m_hasTempDimensions = true;
    }
    CPlPart& first = floor.Parts[m_tempDimensionParts[0]];
    CPlPart& second = floor.Parts[m_tempDimensionParts[1]];
    first.WallLink = a;
    second.WallLink = a;
    UpdateWallDimensionLine(first, floor, &plan, 1, true);
    const CPlDPoint S(first.PosX, first.PosY);
    const double turn = first.Rotation / kDegreesPerRadian;
    // (0, length) turned by the line's rotation.
    const CPlDPoint E(S.x - std::sin(turn) * first.Height, S.y + std::cos(turn) * first.Height);
    const CPlDPoint M(pixelPoint.x / Zoom(), pixelPoint.y / Zoom());
    double t = 0.0;
    DistancePointToSegment(S, E, M, t);
    t = std::clamp(t, 0.0, 1.0);
    CPlDPoint X((1.0 - t) * S.x + t * E.x, (1.0 - t) * S.y + t * E.y);
    m_core.m_project.RoundDPoint(X, kPlRoundPosition);
    second.Rotation = first.Rotation;
    second.Width = first.Width;
    second.PosX = X.x;
    second.PosY = X.y;
    second.Height = DPointDistance(E, X);
    first.Height = DPointDistance(X, S);
    first.InvalidateCache();
    second.InvalidateCache();
}

// ---- Moving control points and straight runs

bool CPlWallEditor::RunContainsEdge(const CPlPlanEdge* edge, int* index) const
{
    const auto found = std::find(m_runEdges.begin(), m_runEdges.end(), edge);
    if (found == m_runEdges.end())
        return false;
    if (index != nullptr)
        *index = static_cast<int>(found - m_runEdges.begin());
    return true;
}

void CPlWallEditor::CollectStraightRun(CPlPlanEdge* edge)
{
    m_anchorPoint = edge->A->Position();
    m_dragEdgeEnd = edge->B->Position();
    m_runEdges.assign(1, edge);
    for (CPlPlanVertex* start : {edge->A, edge->B}) {
        CPlPlanVertex* at = start;
        for (;;) {
            CPlPlanEdge* next = nullptr;
            for (CPlPlanEdge* candidate : at->edges) {
                if (candidate != edge && candidate->angle == edge->angle && !RunContainsEdge(candidate, nullptr)) {
                    next = candidate;
                    break;
                }
            }
            if (next == nullptr)
                break;
            m_runEdges.push_back(next);
            at = next->OtherEnd(at);
        }
    }
}

void CPlWallEditor::MoveVertex(CPlPlanVertex* vertex, double dx, double dy, bool snap, bool createTempDims)
{
    const double zoom = Zoom();
    CPlFloor& floor = Floor();
    if (snap) {
        for (CPlPlanEdge* edge : vertex->edges) {
            if (RunContainsEdge(edge, nullptr))
                continue;
            const CPlPlanVertex* other = edge->OtherEnd(vertex);
            if (std::fabs(vertex->x + dx - other->x) * zoom < kAxisMagnet)
                dx = other->x - vertex->x;
            if (std::fabs(vertex->y + dy - other->y) * zoom < kAxisMagnet)
                dy = other->y - vertex->y;
        }
    }
    for (CPlPlanEdge* edge : vertex->edges) {
        if (RunContainsEdge(edge, nullptr) || edge->wallIndex < 0 || edge->wallIndex >= floor.RoomWalls.wallCount)
            continue;
        CPlWall& wall = floor.RoomWalls.walls[edge->wallIndex];
        const bool atStart = ExactlyAt(wall.start, vertex->x, vertex->y);
        const bool atEnd = ExactlyAt(wall.end, vertex->x, vertex->y);
        CPlDPoint* moved = nullptr;
        if (atStart && atEnd)
            moved = (dx > 0.0 || (dx == 0.0 && dy > 0.0)) ? &wall.end : &wall.start;
        else if (atStart)
            moved = &wall.start;
        else if (atEnd)
            moved = &wall.end;
        if (moved != nullptr) {
            moved->x += dx;
            moved->y += dy;
            m_core.m_project.RoundDPoint(*moved, kPlRoundPosition);
            wall.UpdateDirection();
        }
        if (createTempDims)
            m_tempDimensionParts.push_back(
                AddWallDimensionLine(floor, u"~", edge->wallIndex, -1, UnitDefaultScale(m_targetProject->UnitIndex)));
    }
    vertex->x += dx;
    vertex->y += dy;
    m_core.m_project.RoundPoint(vertex->x, vertex->y, kPlRoundPosition);
}

double CPlWallEditor::MoveStraightRun(CPlPlanEdge* edge, double b, bool createTempDims)
{
    const double alpha = edge->angle;
    const double turn = alpha / kDegreesPerRadian;
    const CPlDPoint A = edge->A->Position();
    double dx = -std::sin(turn) * b;
    double dy = std::cos(turn) * b;
    const double f = Zoom();
    if (f < 1.0) {
        auto roundHalfAway = [](double v) { return v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); };
        if (std::fabs(alpha - 90.0) < 1e-7 || std::fabs(alpha - 270.0) < 1e-7)
            dx = roundHalfAway(f * (A.x + dx)) / f - A.x;
        else if (std::fabs(alpha) < 1e-7 || std::fabs(alpha - 180.0) < 1e-7)
            dy = roundHalfAway(f * (A.y + dy)) / f - A.y;
    }
    std::vector<CPlPlanVertex*> moved;
    std::vector<int> wallsOfRun;
    for (CPlPlanEdge* runEdge : m_runEdges) {
        for (CPlPlanVertex* vertex : {runEdge->A, runEdge->B}) {
            if (std::find(moved.begin(), moved.end(), vertex) != moved.end())
                continue;
            moved.push_back(vertex);
            MoveVertex(vertex, dx, dy, false, createTempDims);
        }
        if (std::find(wallsOfRun.begin(), wallsOfRun.end(), runEdge->wallIndex) == wallsOfRun.end())
            wallsOfRun.push_back(runEdge->wallIndex);
    }
    CPlFloor& floor = Floor();
    for (int index : wallsOfRun) {
        if (index < 0 || index >= floor.RoomWalls.wallCount)
            continue;
        CPlWall& wall = floor.RoomWalls.walls[index];
        wall.start.x += dx;
        wall.start.y += dy;
        wall.end.x += dx;
        wall.end.y += dy;
        m_core.m_project.RoundDPoint(wall.start, kPlRoundPosition);
        m_core.m_project.RoundDPoint(wall.end, kPlRoundPosition);
        wall.UpdateDirection();
    }
    if (m_plan != nullptr) {
        floor.FloorPlanDef = m_plan->ExportDefinitions();
        UpdateWallDimensionLines(floor, m_plan, 1, false);
    }
    const CPlDRect bounds = m_targetProject->GetContentBounds();
    SetProjectAreaFromBounds(*m_targetProject, bounds.left, bounds.top, bounds.right, bounds.bottom, false);
    // The displacement of A turned by -alpha: its part across the run.
    const CPlDPoint movedA = edge->A->Position();
    const double ax = movedA.x - A.x;
    const double ay = movedA.y - A.y;
    const double across = -std::sin(turn) * ax + std::cos(turn) * ay;
    return across - b;
}

bool CPlWallEditor::InheritCollinearWallProperties(CPlFloor& floor, int i)
{
    if (m_plan == nullptr || i < 0 || i >= floor.RoomWalls.wallCount)
        return false;
    CPlWall& wall = floor.RoomWalls.walls[i];
    for (const CPlDPoint& end : {wall.start, wall.end}) {
        const CPlPlanVertex* vertex = m_plan->FindVertex(end.x, end.y);
        if (vertex == nullptr)
            continue;
        for (const CPlPlanEdge* edge : vertex->edges) {
            const int other = edge->wallIndex;
            if (other == i || other < 0 || other >= floor.RoomWalls.wallCount)
                continue;
            const CPlWall& neighbour = floor.RoomWalls.walls[other];
            if (neighbour.angle != wall.angle)
                continue;
            wall.alignment = neighbour.alignment;
            wall.thickness = neighbour.thickness;
            return true;
        }
    }
    return false;
}
