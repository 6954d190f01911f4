#pragma once
// A square grid of 300 x 200 cm rooms in which each side of a room is a wall of its own:
// the rows of horizontal walls first, then the columns of vertical ones.

#include "walls/room_walls.h"

namespace bench {

inline void AppendWallGrid(CPlRoomWalls& walls, int cells)
{
    const auto add = [&](double x1, double y1, double x2, double y2) {
        walls.AppendWall().Set(x1, y1, x2, y2, kPlWallBodyCentred, 10, 265, 265);
    };
    for (int row = 0; row <= cells; ++row)
        for (int column = 0; column < cells; ++column)
            add(column * 300.0, row * 200.0, (column + 1) * 300.0, row * 200.0);
    for (int column = 0; column <= cells; ++column)
        for (int row = 0; row < cells; ++row)
            add(column * 300.0, row * 200.0, column * 300.0, (row + 1) * 200.0);
}

}  // namespace bench
