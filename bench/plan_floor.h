#pragma once
// The generated floor the plan benchmarks paint: rooms, walls and mixed objects.

#include <string>

#include "bench/scratch_folder.h"
#include "core/application_core.h"
#include "project/floor.h"
#include "drawing/pic_buf.h"
#include "foundation/code_page.h"
#include "objects/part_types.h"

namespace bench {

inline std::string WriteTexture()
{
    CPlPicBuf* picture = CreatePicBuf();
    picture->Allocate(64, 64);
    picture->FillRect(0, 0, 64, 64, 0x3070B0, 255);
    picture->FillRect(0, 0, 32, 32, 0xD0D0D0, 255);
    picture->FillRect(32, 32, 32, 32, 0xD0D0D0, 255);
    const std::string path = Folder() + "/tiles.png";
    // A picture that could not be written leaves the objects untextured, which the
    // figures would show as a far shorter drawing time.
    static_cast<void>(picture->SavePng(Utf8ToWide(CPlStringA(path)).CStr()));
    picture->Release();
    return path;
}

// A 4 × 3 grid of rooms (31 walls) with 9 short partition stubs, and the objects spread
// over it: a third library symbols, a third textured polygons, a third captioned shapes.
inline void BuildFloor(CPlAppCore& core, int objects)
{
    CPlProject& project = core.m_project;
    project.Width = 1800;
    project.Height = 960;
    project.BaseZoom = 1.0;
    CPlFloor& floor = core.CurrentFloor();
    floor.RoomWalls.walls.clear();
    const double cellW = 450;
    const double cellH = 320;
    const auto add = [&](double x1, double y1, double x2, double y2) {
        CPlWall wall;
        wall.Set(x1, y1, x2, y2, kPlWallBodyCentred, 12, 265, 265);
        floor.RoomWalls.walls.push_back(wall);
    };
    for (int row = 0; row <= 3; ++row)
        for (int col = 0; col < 4; ++col)
            add(col * cellW, row * cellH, (col + 1) * cellW, row * cellH);
    for (int col = 0; col <= 4; ++col)
        for (int row = 0; row < 3; ++row)
            add(col * cellW, row * cellH, col * cellW, (row + 1) * cellH);
    for (int stub = 0; stub < 9; ++stub) {
        const double x = (stub % 4) * cellW + 150;
        const double y = (stub / 4) * cellH;
        add(x, y, x, y + 80);
    }
    floor.RoomWalls.UpdateJoins();
    core.RebuildFloorPlan();

    const std::string texture = WriteTexture();
    const int library[] = {25, 26, 27, 33, 50, 51, 68, 69, 81, 95, 101, 102};
    const EPlPartType shapes[] = {EPlPartType::Rectangle, EPlPartType::Circle, EPlPartType::Ellipse,
                                  EPlPartType::Hexagon, EPlPartType::Octagon};
    for (int i = 0; i < objects; ++i) {
        int index = 0;
        floor.AddPart(&index, true);
        CPlPart& part = floor.Parts[index];
        part.PosX = 20 + (i * 37) % 1740;
        part.PosY = 20 + (i * 53) % 900;
        part.Width = 40 + (i % 7) * 10;
        part.Height = 30 + (i % 5) * 10;
        part.ZHeight = 80;
        part.Rotation = (i % 4) * 15;
        part.Present = true;
        part.LineColor = 0x202020;
        part.TextColor = 0x000000;
        part.AppearFill.color = 0xC0E0F0;
        part.Caption = Utf8ToWide(CPlStringA("Object " + std::to_string(i)));
        switch (i % 3) {
        case 0:
            part.Type = EPlPartType::Library;
            part.LibObjID = library[(i / 3) % 12];
            break;
        case 1:
            part.Type = EPlPartType::Polygon;
            part.Polygon.Points = {{0, 0}, {1000, 0}, {1000, 600}, {500, 1000}, {0, 600}};
            part.AppearFill.texture = Utf8ToWide(CPlStringA(texture));
            part.AppearFill.tileWidth = 20;
            break;
        default: part.Type = shapes[(i / 3) % 5]; break;
        }
        part.InvalidateCache();
    }
}

}  // namespace bench
