#pragma once
// A large project on disk for the tests of long work: that many walls, in rows of 100
// walls of 300 end to end, saved as a package (20,000 walls: a package of some 200 KB whose
// text inflates to 1 MB).

#include <string>

#include "foundation/code_page.h"
#include "project/floor.h"
#include "project/project.h"

namespace mirvale_test {

inline bool SaveManyWallsPackage(const std::string& path, int count)
{
    CPlProject project;
    CPlRoomWalls& walls = project.GetCurrentFloor()->RoomWalls;
    walls.walls.clear();
    walls.isDefaultRoom = false;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 100) * 300.0, y = (i / 100) * 200.0;
        walls.AppendWall().Set(x, y, x + 300, y, kPlWallBodyCentred, 10, 265, 265);
    }
    const bool saved = project.Save(Utf8ToWide(CPlStringA(path)), true);
    project.DeleteTempFolder();
    return saved;
}

}  // namespace mirvale_test
