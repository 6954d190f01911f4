#include "project/wall_side_appearances.h"

#include "project/floor.h"
#include "project/wall_normalization.h"
#include "walls/floor_plan.h"

namespace {

// The facing side of the edge's wall: the second side of a room edge walked from the
// wall's start, flipped for outlines. Null when the edge has no wall.
int32_t* FacingSide(CPlRoomWalls& walls, const CPlFloorRegion& region, int edge, bool* second = nullptr)
{
    if (edge < 0 || edge >= static_cast<int>(region.wallIndices.size())
        || edge >= static_cast<int>(region.vertices.size()))
        return nullptr;
    const int32_t index = region.wallIndices[edge];
    if (index < 0 || index >= walls.wallCount)
        return nullptr;
    CPlWall& wall = walls.walls[index];
    const bool fromStart = DPointEquals(region.vertices[edge]->Position(), wall.start);
    const bool onSecond = fromStart != region.isOutline;
    if (second != nullptr)
        *second = onSecond;
    return onSecond ? &wall.leftAppearance : &wall.rightAppearance;
}

void WriteRegion(CPlRoomWalls& walls, const CPlFloorRegion& region, int32_t index)
{
    for (size_t edge = 0; edge < region.wallIndices.size(); ++edge)
        SetRegionWallSideAppearance(walls, region, static_cast<int>(edge), index);
}

}  // namespace

int32_t GetRegionWallSideAppearance(const CPlRoomWalls& walls, const CPlFloorRegion& region, int edge)
{
    const int32_t* side = FacingSide(const_cast<CPlRoomWalls&>(walls), region, edge);
    return side != nullptr ? *side : -1;
}

CPlAppearance* GetRegionWallSideAppearancePtr(CPlRoomWalls& walls, const CPlFloorRegion& region, int edge)
{
    const int32_t index = GetRegionWallSideAppearance(walls, region, edge);
    if (index < 0 || index >= static_cast<int32_t>(walls.appearances.size()))
        return nullptr;
    return &walls.appearances[index];
}

bool SetRegionWallSideAppearance(CPlRoomWalls& walls, const CPlFloorRegion& region, int edge, int32_t index)
{
    bool second = false;
    int32_t* side = FacingSide(walls, region, edge, &second);
    if (side == nullptr)
        return false;
    *side = index;
    return second;
}

CPlFloorPlan& AssignInitialWallSideAppearancesUnsorted(CPlFloor& floor, CPlFloorPlan& current, CPlFloorPlan& rebuilt)
{
    CPlRoomWalls& walls = floor.RoomWalls;
    // An index past the list names nothing; such a side counts as unassigned rather than
    // keeping an index that a later entry would silently take over.
    const int32_t known = static_cast<int32_t>(walls.appearances.size());
    for (CPlWall& wall : walls.walls) {
        if (wall.rightAppearance >= known)
            wall.rightAppearance = -1;
        if (wall.leftAppearance >= known)
            wall.leftAppearance = -1;
    }
    // The stale indices above are no part of the plan: the caller's plan still holds.
    // Each plan of a floor of 100,000 walls costs a good part of a second, so the walls
    // that no vertex cuts keep it too.
    CPlFloorPlan* plan = &current;
    if (SplitWallsAtPlanVertices(floor, current, false)) {
        floor.RebuildPlan(rebuilt);
        plan = &rebuilt;
    }
    for (const CPlFloorRegion& room : plan->rooms)
        WriteRegion(walls, room, walls.FindOrAddAppearance(room.wallsAppearance));
    const int32_t exterior = walls.FindOrAddAppearance(floor.WallExtAppear);
    for (CPlWall& wall : walls.walls) {
        if (wall.rightAppearance == -1)
            wall.rightAppearance = exterior;
        if (wall.leftAppearance == -1)
            wall.leftAppearance = exterior;
    }
    return *plan;
}

bool AssignInitialWallSideAppearances(CPlFloor& floor, CPlFloorPlan& current, CPlFloorPlan& rebuilt)
{
    AssignInitialWallSideAppearancesUnsorted(floor, current, rebuilt);
    SortWalls(floor, rebuilt, true);
    return true;
}

bool AssignWallSideAppearances(CPlFloor& floor, CPlFloorPlan& plan)
{
    CPlRoomWalls& walls = floor.RoomWalls;
    if (walls.appearances.empty())
        return AssignInitialWallSideAppearances(floor, plan, plan);
    for (const CPlFloorRegion& room : plan.rooms) {
        int32_t roomDefault = -1;
        const int edges = static_cast<int>(room.wallIndices.size());
        for (int j = 0; j < edges; ++j) {
            if (GetRegionWallSideAppearance(walls, room, j) >= 0)
                continue;
            int32_t chosen = roomDefault;
            if (chosen < 0) {
                // A piece of the same straight side wins over any other assigned side.
                for (int k = 0; k < edges; ++k) {
                    if (k == j)
                        continue;
                    const int32_t index = GetRegionWallSideAppearance(walls, room, k);
                    if (index < 0)
                        continue;
                    chosen = index;
                    if (room.runNumbers[k] == room.runNumbers[j])
                        break;
                }
            }
            if (chosen < 0)
                chosen = roomDefault = walls.FindOrAddAppearance(room.wallsAppearance);
            SetRegionWallSideAppearance(walls, room, j, chosen);
        }
    }
    const int32_t exterior = walls.FindOrAddAppearance(floor.WallExtAppear);
    for (const CPlFloorRegion& outline : plan.outlines)
        WriteRegion(walls, outline, exterior);
    walls.RemoveUnusedAppearances();
    return false;
}

bool ReplaceRoomWallAppearance(CPlFloor& floor, const CPlFloorRegion& room, const CPlAppearance& old)
{
    CPlRoomWalls& walls = floor.RoomWalls;
    int32_t replacement = -1;
    for (size_t edge = 0; edge < room.wallIndices.size(); ++edge) {
        const CPlAppearance* current = GetRegionWallSideAppearancePtr(walls, room, static_cast<int>(edge));
        if (current == nullptr || !current->IsEqual(old))
            continue;
        if (replacement < 0)
            replacement = walls.FindOrAddAppearance(room.wallsAppearance);
        SetRegionWallSideAppearance(walls, room, static_cast<int>(edge), replacement);
    }
    return true;
}
