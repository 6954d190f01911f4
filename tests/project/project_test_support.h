#pragma once
// Helpers of the project tests: files as bytes, and a small furnished project.

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/ini_reader.h"
#include "project/floor.h"
#include "project/project.h"
#include "objects/part_types.h"
#include "tests/document/document_test_support.h"

namespace mirvale_test {

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The floor's "RoomWalls" and "FloorPlanDef" sections from the text, as a project file
// gives them to the floor.
inline void ReadWallSections(CPlFloor& floor, const std::string& text)
{
    CPlStringReader reader(CPlStringA(text.data(), static_cast<int>(text.size())), 65001);
    reader.ReadFirstSection();
    while (!reader.SectionName.IsEmpty()) {
        if (reader.SectionName == "RoomWalls")
            reader.ReadSection(&floor.RoomWalls);
        else if (reader.SectionName == "FloorPlanDef")
            reader.ReadSection(&floor.FloorPlanDef);
        else
            reader.ReadSection(nullptr);
    }
}

inline CPlPart& AddObject(CPlFloor& floor, EPlPartType type, double x, double y, double width, double depth,
                          const char16_t* caption)
{
    int index = 0;
    floor.AddPart(&index, true);
    CPlPart& part = floor.Parts[index];
    part.Type = type;
    part.PosX = x;
    part.PosY = y;
    part.Width = width;
    part.Height = depth;
    part.Caption = caption;
    part.Present = true;
    return part;
}

inline void AddWall(CPlFloor& floor, double x1, double y1, double x2, double y2)
{
    floor.RoomWalls.AppendWall().Set(x1, y1, x2, y2, 0, floor.WallThickness, floor.WallZHeight, floor.WallZHeight);
    floor.RoomWalls.isDefaultRoom = false;
}

// Two floors: a ground floor of two rooms (kitchen and living room) with doors, windows
// and furniture, and an upper floor with a bedroom.
inline void BuildSampleProject(CPlProject& project)
{
    project.Reset();
    project.Width = 800;
    project.Height = 500;
    CPlFloor& ground = *project.GetFloor(0);
    ground.RoomWalls.walls.clear();
    ground.RoomWalls.wallCount = 0;
    AddWall(ground, 0, 0, 800, 0);
    AddWall(ground, 800, 0, 800, 500);
    AddWall(ground, 800, 500, 0, 500);
    AddWall(ground, 0, 500, 0, 0);
    AddWall(ground, 400, 0, 400, 500);
    ground.RoomWalls.UpdateJoins();
    CPlFloorPlanDef::CFloorPlanItem kitchen;
    kitchen.Name = u"Kitchen";
    kitchen.P1 = {0, 0};
    kitchen.P2 = {400, 0};
    ground.FloorPlanDef.Items.push_back(kitchen);
    CPlFloorPlanDef::CFloorPlanItem living;
    living.Name = u"Living room";
    living.P1 = {400, 0};
    living.P2 = {800, 0};
    ground.FloorPlanDef.Items.push_back(living);
    ground.ViewLayers.AddLayer(u"Furniture");
    // A door's width runs along its wall and its depth is the leaf's thickness; its
    // footprint is the square the leaf swings over, the leaf standing in the wall on the
    // square's far side (walls here lie on the +x / -y side of their lines: 400..410, 490..500).
    // Doors and windows sit in their walls (wall index, side in the high half) and cut them.
    const auto inWall = [](CPlPart& part, int32_t wall, int32_t side) -> CPlPart& {
        part.SnapToWall = true;
        part.WallLink = wall | side << 16;
        return part;
    };
    inWall(AddObject(ground, EPlPartType::Door, 500, 200, 90, 10, u"Door"), 4, 0).Rotation = 90;
    inWall(AddObject(ground, EPlPartType::Door, 100, 400, 90, 10, u"Entrance"), 2, 0);
    // Windows stand on a sill 90 above the floor.
    const auto window = [&](CPlPart& part) {
        part.PosZ = 90;
        part.ZHeight = 120;
        inWall(part, 0, 0);
    };
    window(AddObject(ground, EPlPartType::Window, 600, -5, 120, 10, u"Window"));
    window(AddObject(ground, EPlPartType::Window, 150, -5, 100, 10, u"Kitchen window"));
    AddObject(ground, EPlPartType::Rectangle, 20, 20, 240, 60, u"Worktop").Layer = 1;
    AddObject(ground, EPlPartType::Circle, 550, 250, 120, 120, u"Table").Layer = 1;
    AddObject(ground, EPlPartType::Rectangle, 450, 380, 200, 90, u"Sofa").Layer = 1;
    ground.LocalCoords.Origins.emplace_back(u"Front door");
    ground.LocalCoords.Origins.back().Position = {100, 500};

    CPlFloor& upper = *project.AddFloor();
    upper.RoomWalls.walls.clear();
    upper.RoomWalls.wallCount = 0;
    AddWall(upper, 0, 0, 400, 0);
    AddWall(upper, 400, 0, 400, 500);
    AddWall(upper, 400, 500, 0, 500);
    AddWall(upper, 0, 500, 0, 0);
    upper.RoomWalls.UpdateJoins();
    CPlFloorPlanDef::CFloorPlanItem bedroom;
    bedroom.Name = u"Bedroom";
    bedroom.P1 = {0, 0};
    bedroom.P2 = {400, 0};
    upper.FloorPlanDef.Items.push_back(bedroom);
    AddObject(upper, EPlPartType::Rectangle, 100, 150, 160, 200, u"Bed");
    window(AddObject(upper, EPlPartType::Window, 150, -5, 100, 10, u"Window"));
    inWall(AddObject(upper, EPlPartType::Door, 320, 480, 80, 10, u"Door"), 1, 180).Rotation = 270;

    project.Viewpoints.Viewpoints.push_back(CPlViewpoint({100, 450}, 0, 0, true, true, 0, u"Entrance"));
}

}  // namespace mirvale_test
