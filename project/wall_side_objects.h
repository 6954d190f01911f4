#pragma once
// Finding the doors, windows and openings that stand on one edge of a room: the area
// report and the room manager's elevation place them along the room's wall sides alike.

#include "foundation/d_point.h"

class CPlPart;
class CPlPlanVertex;
class CPlRoomWalls;
class CPlWall;

// Whether the object is a present wall-mounted object on a wall of the same straight run
// as the wall and lies on the edge from p0 to p1 of a room's inner outline (v0 and v1 its
// plan vertices); offset then receives its distance from p0 along the edge.
bool FindObjectAlongEdge(const CPlPart& part, const CPlRoomWalls& walls, const CPlWall& wall, const CPlDPoint& p0,
                         const CPlDPoint& p1, const CPlPlanVertex& v0, const CPlPlanVertex& v1, double& offset);

// The wall's height over the plan vertex, which lies on it.
double WallHeightAt(const CPlWall& wall, const CPlPlanVertex& vertex);
