#include "project/wall_normalization.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "document/core_services.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/d_point.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace {

bool ExactlyEqual(const CPlDPoint& a, const CPlDPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Height on the uncut wall's slope at a point of it; a wall without length keeps its
// start height.
double HeightOnSlope(const CPlWall& wall, const CPlDPoint& point)
{
    const double length = DPointDistance(wall.start, wall.end);
    if (length <= 0.0)
        return wall.startHeight;
    const double s = DPointDistance(point, wall.start) / length;
    return (1.0 - s) * wall.startHeight + s * wall.endHeight;
}

// Drops the walls flagged in dropped and the walls whose ends coincide within 1e-7;
// oldToNew (one entry per wall before) receives the new index of each, -1 when dropped.
bool CompactWalls(CPlRoomWalls& walls, const std::vector<bool>& dropped, std::vector<int32_t>& oldToNew)
{
    oldToNew.assign(walls.walls.size(), -1);
    std::vector<CPlWall> kept;
    kept.reserve(walls.walls.size());
    for (size_t i = 0; i < walls.walls.size(); ++i) {
        const CPlWall& wall = walls.walls[i];
        if ((i < dropped.size() && dropped[i]) || DPointEquals(wall.start, wall.end))
            continue;
        oldToNew[i] = static_cast<int32_t>(kept.size());
        kept.push_back(wall);
    }
    const bool changed = kept.size() != walls.walls.size();
    walls.walls = std::move(kept);
    walls.wallCount = static_cast<int32_t>(walls.walls.size());
    return changed;
}

bool SideAppearancesAgree(const CPlWall& p, const CPlWall& u, bool sp, bool su)
{
    // Walls that continue each other (V the start of exactly one) run the same way, so
    // their first sides face the same way; walls that both start or both end at V run
    // opposite ways and their sides cross over.
    if (sp != su)
        return p.rightAppearance == u.rightAppearance && p.leftAppearance == u.leftAppearance;
    return p.rightAppearance == u.leftAppearance && p.leftAppearance == u.rightAppearance;
}

}  // namespace

void RemapWallReferences(CPlFloor& floor, const std::vector<int32_t>& newIndex)
{
    auto mapped = [&](int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(newIndex.size()) ? newIndex[index] : -1;
    };
    for (CPlPart& part : floor.Parts) {
        if (part.WallLink == -1)
            continue;
        if (part.Type == EPlPartType::MeasLine) {
            part.WallLink = mapped(part.WallLink);
            continue;
        }
        const int32_t wall = mapped(part.WallLink & 0xFFFF);
        part.WallLink = wall < 0 ? -1 : static_cast<int32_t>((part.WallLink & ~0xFFFF) | wall);
    }
}

bool SplitWallsAtPlanVertices(CPlFloor& floor, CPlFloorPlan& plan, bool rebuild)
{
    CPlRoomWalls& walls = floor.RoomWalls;
    const int32_t count = walls.wallCount;
    // Each wall's edges in the plan's edge order, gathered in one pass over the edges:
    // looking them up wall by wall made a plan of 100,000 walls take half a minute.
    std::vector<std::vector<const CPlPlanEdge*>> edgesOfWall(static_cast<size_t>(std::max<int32_t>(count, 0)));
    for (const CPlPlanEdge* edge : plan.edges)
        if (edge->wallIndex >= 0 && edge->wallIndex < count)
            edgesOfWall[edge->wallIndex].push_back(edge);
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        const CPlWall uncut = walls.walls[i];
        bool first = true;
        for (const CPlPlanEdge* edge : edgesOfWall[i]) {
            CPlDPoint a = edge->A->Position();
            CPlDPoint b = edge->B->Position();
            if (!WallEndsInOrder(a, b))
                std::swap(a, b);
            if (ExactlyEqual(a, uncut.start) && ExactlyEqual(b, uncut.end))
                break;
            CPlWall* piece = &walls.walls[i];
            if (!first) {
                piece = &walls.AppendWall();
                *piece = uncut;
            }
            first = false;
            piece->start = a;
            piece->end = b;
            piece->startHeight = HeightOnSlope(uncut, a);
            piece->endHeight = HeightOnSlope(uncut, b);
            piece->UpdateDirection();
            changed = true;
        }
    }
    std::vector<int32_t> oldToNew;
    if (CompactWalls(walls, {}, oldToNew)) {
        RemapWallReferences(floor, oldToNew);
        changed = true;
    }
    if (changed && rebuild) {
        floor.RebuildPlan(plan);
        NotifyWallsChanged();
    }
    return changed;
}

bool MergeCollinearWalls(CPlFloor& floor, CPlFloorPlan& plan, bool rebuild, int degree)
{
    std::vector<CPlWall>& walls = floor.RoomWalls.walls;
    std::vector<bool> removed(walls.size(), false);
    // Where each wall's references go: the wall that absorbed it, followed to the end.
    std::vector<int32_t> survivor(walls.size());
    std::iota(survivor.begin(), survivor.end(), 0);
    bool merged = false;

    for (const CPlPlanVertex* vertex : plan.vertices) {
        if (degree >= 1 && vertex->edgeCount != degree)
            continue;
        const CPlDPoint v = vertex->Position();
        for (size_t j = 0; j < vertex->edges.size(); ++j) {
            for (size_t k = j + 1; k < vertex->edges.size(); ++k) {
                const CPlPlanEdge* ej = vertex->edges[j];
                const CPlPlanEdge* ek = vertex->edges[k];
                const int32_t pi = ej->wallIndex;
                const int32_t ui = ek->wallIndex;
                if (pi == ui || pi < 0 || ui < 0 || pi >= static_cast<int32_t>(walls.size())
                    || ui >= static_cast<int32_t>(walls.size()))
                    continue;
                if (std::fabs(ej->angle - ek->angle) >= 1e-7)
                    continue;
                CPlWall& p = walls[pi];
                const CPlWall& u = walls[ui];
                if (std::fabs(p.thickness - u.thickness) >= 1e-7 || p.alignment != u.alignment)
                    continue;
                const bool sp = ExactlyEqual(v, p.start);
                const bool su = ExactlyEqual(v, u.start);
                if (!SideAppearancesAgree(p, u, sp, su))
                    continue;
                const double heightP = p.HeightAt(v.x, v.y);
                if (std::fabs(heightP - u.HeightAt(v.x, v.y)) >= 1e-7)
                    continue;
                const double e = sp ? p.endHeight : p.startHeight;
                const double f = su ? u.endHeight : u.startHeight;
                const double g = DPointDistance(p.start, p.end);
                const double h = DPointDistance(u.start, u.end);
                if (g + h > 0.0 && std::fabs(heightP - (f * g + h * e) / (g + h)) > 0.001)
                    continue;

                const CPlDPoint far = su ? u.end : u.start;
                if (sp) {
                    p.start = far;
                    p.startHeight = f;
                } else {
                    p.end = far;
                    p.endHeight = f;
                }
                p.UpdateDirection();
                removed[ui] = true;
                merged = true;
                for (int32_t& target : survivor)
                    if (target == ui)
                        target = pi;
                for (CPlPlanEdge* edge : plan.edges)
                    if (edge->wallIndex == ui)
                        edge->wallIndex = pi;
            }
        }
    }
    if (!merged)
        return false;

    std::vector<int32_t> oldToNew;
    CompactWalls(floor.RoomWalls, removed, oldToNew);
    for (int32_t& target : survivor)
        target = oldToNew[target];
    RemapWallReferences(floor, survivor);
    if (rebuild) {
        SortWalls(floor, plan, false);
        floor.RebuildPlan(plan);
        NotifyWallsChanged();
    }
    return true;
}

void SortWalls(CPlFloor& floor, CPlFloorPlan& plan, bool rebuild)
{
    std::vector<CPlWall>& walls = floor.RoomWalls.walls;
    // The keys sorted beside their wall's index rather than indices reaching into the
    // walls: the comparisons are the same ones, so is the order of walls of equal keys,
    // and 100,000 walls of nearly 500 bytes each are not visited at random.
    struct SKey {
        double startY, startX, endY;
        int32_t index;
    };
    std::vector<SKey> keys(walls.size());
    for (size_t i = 0; i < walls.size(); ++i)
        keys[i] = {walls[i].start.y, walls[i].start.x, walls[i].end.y, static_cast<int32_t>(i)};
    std::sort(keys.begin(), keys.end(), [](const SKey& a, const SKey& b) {
        if (a.startY != b.startY)
            return a.startY < b.startY;
        if (a.startX != b.startX)
            return a.startX < b.startX;
        return a.endY < b.endY;
    });
    std::vector<CPlWall> sorted;
    sorted.reserve(walls.size());
    std::vector<int32_t> oldToNew(walls.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        oldToNew[keys[i].index] = static_cast<int32_t>(i);
        sorted.push_back(std::move(walls[keys[i].index]));
    }
    walls = std::move(sorted);
    RemapWallReferences(floor, oldToNew);
    if (rebuild) {
        floor.RebuildPlan(plan);
        NotifyWallsChanged(&floor);
    }
}

void SetProjectAreaFromBounds(CPlProject& project, double left, double top, double right, double bottom,
                              bool growMargins)
{
    project.Width = right;
    project.Height = bottom;
    if (!growMargins)
        return;
    if (-left > project.SpaceAround[0])
        project.SpaceAround[0] = 5.0 - left;
    if (-top > project.SpaceAround[1])
        project.SpaceAround[1] = 5.0 - top;
}
