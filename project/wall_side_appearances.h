#pragma once
// The appearances of the two sides of every wall: the side facing a room shows that
// room's wall appearance, the side facing the outside the floor's exterior appearance,
// and the user may recolour single sides. Each wall keeps, per side, an index into its
// floor's wall appearance list (-1 unassigned); rooms walk their edges with the room on
// the left, outlines the other way round.

#include <cstdint>

class CPlAppearance;
class CPlFloor;
class CPlFloorPlan;
class CPlFloorRegion;
class CPlRoomWalls;

// The index on the side of the wall under edge `edge` that faces the region (-1 also for
// an edge without a wall).
int32_t GetRegionWallSideAppearance(const CPlRoomWalls& walls, const CPlFloorRegion& region, int edge);
// The appearance of that index; null when there is none.
CPlAppearance* GetRegionWallSideAppearancePtr(CPlRoomWalls& walls, const CPlFloorRegion& region, int edge);
// Writes the index into the facing side; true when that was the wall's second side.
bool SetRegionWallSideAppearance(CPlRoomWalls& walls, const CPlFloorRegion& region, int edge, int32_t index);

// First assignment: walls split at the plan's vertices, every room side takes its room's
// appearance, every other side the exterior one, walls sorted. Current is the floor's
// plan and is only read; the plan of the new walls is built into rebuilt, which may be
// current itself. Always true.
bool AssignInitialWallSideAppearances(CPlFloor& floor, CPlFloorPlan& current, CPlFloorPlan& rebuilt);
// The same but for the sort, which the caller does (SortWalls) before the walls are used
// by index: the plan of the walls as they are, current or, for walls cut at its
// vertices, rebuilt.
CPlFloorPlan& AssignInitialWallSideAppearancesUnsorted(CPlFloor& floor, CPlFloorPlan& current, CPlFloorPlan& rebuilt);
// Gives every unassigned side facing a room an appearance (a recoloured piece of the same
// room side wins), every outline side the exterior appearance, and drops the entries no
// side uses. An empty list runs the first assignment and rebuilds the plan; the answer
// is then its result, else false.
bool AssignWallSideAppearances(CPlFloor& floor, CPlFloorPlan& plan);
// The room's sides still showing the old appearance take the room's current one.
bool ReplaceRoomWallAppearance(CPlFloor& floor, const CPlFloorRegion& room, const CPlAppearance& old);
