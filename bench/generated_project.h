// A generated three-floor project for the scene benchmarks: rooms of 300 x 200 in a
// grid of 5 x 5 on every floor (60 walls), windows in some walls, and 500 objects in all
// (furniture, shapes and library objects) spread over the rooms.
#pragma once

#include "core/application_core.h"
#include "project/floor.h"
#include "objects/part_types.h"

namespace bench {

// One floor of the grid with its share of the objects; seed shifts where they stand.
inline void GenerateFloor(CPlFloor& floor, int objects, int seed)
{
    CPlRoomWalls& walls = floor.RoomWalls;
    walls = CPlRoomWalls();
    const auto add = [&](double x1, double y1, double x2, double y2) {
        walls.AppendWall().Set(x1, y1, x2, y2, kPlWallBodyCentred, 10, 265, 265);
    };
    for (int row = 0; row <= 5; ++row)
        for (int column = 0; column < 5; ++column)
            add(column * 300.0, row * 200.0, (column + 1) * 300.0, row * 200.0);
    for (int column = 0; column <= 5; ++column)
        for (int row = 0; row < 5; ++row)
            add(column * 300.0, row * 200.0, column * 300.0, (row + 1) * 200.0);
    walls.UpdateJoins();
    for (int i = 0; i < objects; ++i) {
        int index = 0;
        CPlPart& part = *floor.AddPart(&index, true);
        const int column = (i + seed) % 5;
        const int row = (i / 5 + seed) % 5;
        part.Present = true;
        part.PosX = column * 300.0 + 20 + (i % 7) * 30;
        part.PosY = row * 200.0 + 20 + (i % 3) * 40;
        part.Width = 60;
        part.Height = 40;
        part.ZHeight = 80;
        part.AppearFill.color = static_cast<uint32_t>(0x203040 + 0x010203 * (i % 40));
        switch (i % 5) {
        case 0:
        case 1:
            part.Type = EPlPartType::Library;
            part.LibObjID = 20 + i % 60;
            break;
        case 2: part.Type = EPlPartType::Rectangle; break;
        case 3:
            part.Type = EPlPartType::Window;
            part.PosX = column * 300.0 + 100;
            part.PosY = row * 200.0;
            part.PosZ = 90;
            part.Width = 100;
            part.ZHeight = 120;
            part.SnapToWall = true;
            part.WallLink = column + 5 * row;
            break;
        default: part.Type = EPlPartType::Circle; break;
        }
    }
}

// The core's project replaced by the three floors, every floor shown in the scene.
inline void GenerateThreeFloorProject(CPlAppCore& core)
{
    core.ResetProject();
    CPlProject& project = core.m_project;
    project.Width = 1500;
    project.Height = 1000;
    while (project.GetFloorCount() < 3)
        project.AddFloor();
    const int objects[] = {167, 167, 166};
    for (int i = 0; i < 3; ++i)
        GenerateFloor(*project.GetFloor(i), objects[i], i);
    // As a project stands after loading: walls linked into their runs.
    project.RelinkWalls();
    project.Viewpoints.AllFloors = true;
}

}  // namespace bench
