#pragma once
// A floor built wall by wall for the tests of the wall helpers.

#include <cmath>
#include <utility>

#include "project/floor.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace mirvale_test {

inline std::pair<double, double> XY(const CPlDPoint& p)
{
    return {p.x, p.y};
}

inline std::pair<double, double> XY(double x, double y)
{
    return {x, y};
}

inline CPlFloor EmptyFloor()
{
    CPlFloor floor;
    floor.RoomWalls.walls.clear();
    floor.RoomWalls.wallCount = 0;
    floor.RoomWalls.isDefaultRoom = false;
    return floor;
}

inline CPlWall& PutWall(CPlFloor& floor, double x1, double y1, double x2, double y2, int alignment = 0,
                        double thickness = 10, double h0 = 265, double h1 = 265)
{
    CPlWall& wall = floor.RoomWalls.AppendWall();
    wall.Set(x1, y1, x2, y2, alignment, thickness, h0, h1);
    return wall;
}

// A closed rectangle of four walls, bodies outside.
inline void PutRoom(CPlFloor& floor, double x0, double y0, double x1, double y1)
{
    PutWall(floor, x0, y0, x1, y0, kPlWallBodyLeft);
    PutWall(floor, x1, y0, x1, y1, kPlWallBodyRight);
    PutWall(floor, x0, y1, x1, y1, kPlWallBodyRight);
    PutWall(floor, x0, y0, x0, y1, kPlWallBodyLeft);
}

inline int AttachedLine(CPlFloor& floor, int32_t wall)
{
    int index = -1;
    CPlPart& part = *floor.AddPart(&index, true);
    part.Type = EPlPartType::MeasLine;
    part.Present = true;
    part.WallLink = wall;
    return index;
}

inline void Rebuild(CPlFloor& floor, CPlFloorPlan& plan)
{
    floor.RoomWalls.UpdateJoins();
    floor.RebuildPlan(plan);
}

}  // namespace mirvale_test
