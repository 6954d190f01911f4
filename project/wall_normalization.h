#pragma once
// Keeps a floor's wall list in step with its floor plan: every wall runs from one plan
// vertex to the next, walls that continue each other in a straight line are one wall,
// and the list has a fixed order. Objects that refer to walls by index (attached
// dimension lines, wall-mounted doors and windows) follow their wall through every
// change; those whose wall disappears are detached.

#include <cstdint>
#include <vector>

class CPlFloor;
class CPlFloorPlan;
class CPlProject;

// Cuts every wall into the pieces the plan found (the first piece keeps the wall's
// index, the others are appended) and drops walls whose ends coincide. The plan must be
// built from this floor. True when anything changed; then, with rebuild, the plan is
// rebuilt and the core's view refreshed.
bool SplitWallsAtPlanVertices(CPlFloor& floor, CPlFloorPlan& plan, bool rebuild);

// Joins walls meeting at a plan vertex in a straight line with equal thickness,
// alignment, side appearances and one height slope. degree < 1 examines every vertex,
// otherwise only vertices with exactly that many edges. True when a wall was merged away.
bool MergeCollinearWalls(CPlFloor& floor, CPlFloorPlan& plan, bool rebuild, int degree);

// Orders the walls by start y, start x, end y; with rebuild the plan follows.
void SortWalls(CPlFloor& floor, CPlFloorPlan& plan, bool rebuild);

// Width and Height from the right and bottom bound; with growMargins, content at negative
// coordinates keeps 5 units inside the left and top margins.
void SetProjectAreaFromBounds(CPlProject& project, double left, double top, double right, double bottom,
                              bool growMargins);

// Renumbers the wall references of the floor's objects: newIndex[old] is the wall's new
// index, -1 when it is gone (the reference is dropped).
void RemapWallReferences(CPlFloor& floor, const std::vector<int32_t>& newIndex);
