// The floor plan from walls and stored room definitions read from any bytes: the text is
// read as a project's "RoomWalls" and "FloorPlanDef" sections, then the plan is traced,
// its definitions exported and applied again, and the floor's wall-mounted objects are
// seated in the walls.
#include <cstdint>
#include <cstdlib>

#include "project/floor.h"
#include "foundation/ini_reader.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace {

void CheckRegions(const std::vector<CPlFloorRegion>& regions)
{
    for (const CPlFloorRegion& region : regions) {
        if (region.vertices.size() != region.wallIndices.size() || region.vertices.size() != region.runNumbers.size())
            std::abort();  // every edge walked has its wall and run
    }
}

void AddSnappingObject(CPlFloor& floor, EPlPartType type, double x, double y, double rotation)
{
    CPlPart* part = floor.AddPart(nullptr, true);
    part->Type = type;
    part->Present = true;
    part->SnapToWall = true;
    part->PosX = x;
    part->PosY = y;
    part->Width = 80;
    part->Height = 10;
    part->ZHeight = 200;
    part->Rotation = rotation;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPlFloor floor;
    CPlStringReader reader(CPlStringA(reinterpret_cast<const char*>(data), static_cast<int>(size)), 65001);
    reader.ReadFirstSection();
    while (!reader.SectionName.IsEmpty()) {
        if (reader.SectionName == "RoomWalls") {
            reader.ReadSection(&floor.RoomWalls);
            floor.RoomWalls.RemoveUnusedAppearances();
        } else if (reader.SectionName == "FloorPlanDef") {
            reader.ReadSection(&floor.FloorPlanDef);
        } else {
            reader.ReadSection(nullptr);
        }
    }
    floor.RoomWalls.UpdateJoins();
    AddSnappingObject(floor, EPlPartType::Door, 50, 50, 46);
    AddSnappingObject(floor, EPlPartType::Window, 100, 0, 200);

    CPlFloorPlan plan;
    floor.RebuildPlan(plan);
    CheckRegions(plan.rooms);
    CheckRegions(plan.outlines);
    floor.FloorPlanDef = plan.ExportDefinitions();
    floor.RebuildPlan(plan);
    floor.RelinkWalls(&plan);
    floor.RelinkWalls(nullptr);
    for (const CPlPart& part : floor.Parts)
        for (int32_t wall = 0; wall < floor.RoomWalls.wallCount; ++wall)
            part.GetWallOpening(floor.RoomWalls, wall, true);
    return 0;
}
