#pragma once
// A large project on disk for the tests of long work: that many walls, in rows of 100
// walls of 300 end to end (and, when asked, a door by the first row), saved as a package (20,000 walls: a package of
// some 200 KB whose text inflates to 1 MB).

#include <string>

#include "foundation/code_page.h"
#include "project/floor.h"
#include "objects/part_types.h"
#include "project/project.h"

namespace mirvale_test {

inline bool SaveManyWallsPackage(const std::string& path, int count, bool withDoor = false)
{
    CPlProject project;
    CPlRoomWalls& walls = project.GetCurrentFloor()->RoomWalls;
    walls.walls.clear();
    walls.isDefaultRoom = false;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 100) * 300.0, y = (i / 100) * 200.0;
        walls.AppendWall().Set(x, y, x + 300, y, kPlWallBodyCentred, 10, 265, 265);
    }
    if (withDoor) {
        // A door on the first row, as a user drops one: its sides not yet on a wall.
        CPlPart& door = *project.GetCurrentFloor()->AddPart(nullptr, true);
        door.Present = true;
        door.Type = EPlPartType::Door;
        door.Caption = u"Door";
        door.Width = 90;
        door.Height = 90;
        door.ZHeight = 200;
        door.PosX = 500;
        door.PosY = 20;
        door.SnapToWall = true;
    }
    const bool saved = project.Save(Utf8ToWide(CPlStringA(path)), true);
    project.DeleteTempFolder();
    return saved;
}

}  // namespace mirvale_test
