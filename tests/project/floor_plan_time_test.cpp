// Tracing the floor plan ends in time on any walls and openings: every input that
// the floor-plan fuzz target keeps (its seeds, among them inputs whose openings meet
// the rooms in degenerate ways) is read as a project's wall sections and traced twice,
// the second time with the room definitions the first one exported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "project/floor.h"
#include "tests/foundation/within_seconds.h"
#include "tests/project/project_test_support.h"
#include "walls/floor_plan.h"

namespace {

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
            mirvale_test::ReadWallSections(floor, text);
            floor.RoomWalls.UpdateJoins();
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
