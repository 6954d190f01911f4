// Tracing the floor plan ends in time on any walls and openings: every input that
// the floor-plan fuzz target keeps (its seeds, among them inputs whose openings meet
// the rooms in degenerate ways) is read as a project's wall sections and traced twice,
// the second time with the room definitions the first one exported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/ini_reader.h"
#include "project/floor.h"
#include "tests/foundation/within_seconds.h"
#include "tests/project/project_test_support.h"
#include "walls/floor_plan.h"

namespace {

// The floor's "RoomWalls" and "FloorPlanDef" sections from the text, as a project
// file gives them to the floor.
void ReadWallSections(CPlFloor& floor, const std::string& text)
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
    floor.RoomWalls.UpdateJoins();
}

TEST(FloorPlanTime, EveryKeptFuzzInputIsTracedInTime)
{
    const std::filesystem::path seeds = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "fuzz" / "floor_plan";
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const std::string text = mirvale_test::FileBytes(entry.path().string());
        SCOPED_TRACE(entry.path().filename().string());
        mirvale_test::WithinSeconds(20, entry.path().string(), [&] {
            CPlFloor floor;
            ReadWallSections(floor, text);
            CPlFloorPlan plan;
            floor.RebuildPlan(plan);
            floor.FloorPlanDef = plan.ExportDefinitions();
            floor.RebuildPlan(plan);
        });
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
