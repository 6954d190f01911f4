// Moving, scaling, turning and mirroring floors and whole projects: objects, walls,
// background placement and room data move together.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/project/project_test_support.h"
#include "walls/floor_plan.h"

using namespace mirvale_test;

namespace {

// The room names found when the floor's plan is traced again, sorted.
std::vector<std::u16string> RoomNames(const CPlFloor& floor)
{
    CPlFloorPlan plan;
    floor.RebuildPlan(plan);
    std::vector<std::u16string> names;
    for (const CPlFloorRegion& room : plan.rooms)
        names.push_back(room.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The floor colour of the named room after a fresh trace; 0xEEEEEE when it is not found.
uint32_t RoomFloorColour(const CPlFloor& floor, const char16_t* name)
{
    CPlFloorPlan plan;
    floor.RebuildPlan(plan);
    for (const CPlFloorRegion& room : plan.rooms)
        if (room.name == CPlStringW(name))
            return room.floorAppearance.color;
    return 0xEEEEEE;
}

// Every project transform; turning and mirroring end with the content at the origin.
const struct {
    const char* what;
    std::function<void(CPlProject&)> transform;
    bool endsAtOrigin;
} kProjectTransforms[] = {
    {"translate", [](CPlProject& p) { p.Translate(35, -20, 0); }, false},
    {"translate by nothing", [](CPlProject& p) { p.Translate(0, 0, 0); }, false},
    {"scale", [](CPlProject& p) { p.Scale(1.5, 1.5, 1.5, false, false); }, false},
    {"rotate 90", [](CPlProject& p) { p.Rotate(90); }, true},
    {"rotate 180", [](CPlProject& p) { p.Rotate(180); }, true},
    {"rotate 270", [](CPlProject& p) { p.Rotate(270); }, true},
    {"flip", [](CPlProject& p) { p.Flip(true); }, true},
    {"mirror", [](CPlProject& p) { p.Flip(false); }, true},
};

class FloorTransforms : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSampleProject(project);
        project.GetFloor(0)->FloorPlanDef.Items[0].FloorAppear.color = 0x2468AC;
        ASSERT_EQ(RoomNames(*project.GetFloor(0)), (std::vector<std::u16string>{u"Kitchen", u"Living room"}));
    }
    CPlFloor& Ground() { return *project.GetFloor(0); }
    // A plain object on the ground floor.
    CPlPart& Object(EPlPartType type, double x, double y, double width, double depth, double rotation)
    {
        CPlPart& part = AddObject(Ground(), type, x, y, width, depth, u"Probe");
        part.Rotation = rotation;
        return part;
    }

    CPlProject project;
};

TEST_F(FloorTransforms, NamedRoomsKeepTheirDataThroughEveryTransform)
{
    for (const auto& row : kProjectTransforms) {
        SCOPED_TRACE(row.what);
        CPlProject copy;
        project.CopyTo(copy);
        row.transform(copy);
        EXPECT_EQ(RoomNames(*copy.GetFloor(0)), (std::vector<std::u16string>{u"Kitchen", u"Living room"}));
        EXPECT_EQ(RoomFloorColour(*copy.GetFloor(0), u"Kitchen"), 0x2468ACu);
        EXPECT_EQ(RoomNames(*copy.GetFloor(1)), (std::vector<std::u16string>{u"Bedroom"}));
    }
}

TEST_F(FloorTransforms, RotatingTurnsObjectsAboutThePlanOrigin)
{
    const struct {
        int degrees;
        double x, y, rotation;
        double expectedX, expectedY, expectedRotation;
    } rows[] = {
        {90, 100, 0, 0, 0, 100, 90},
        {-90, 100, 0, 30, 0, -100, 300},
        {180, 100, 50, 270, -100, -50, 90},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.degrees);
        CPlFloor floor;
        CPlPart& part = AddObject(floor, EPlPartType::Rectangle, row.x, row.y, 40, 20, u"Box");
        part.Rotation = row.rotation;
        floor.Rotate(row.degrees, &project);
        EXPECT_DOUBLE_EQ(part.PosX, row.expectedX);
        EXPECT_DOUBLE_EQ(part.PosY, row.expectedY);
        EXPECT_DOUBLE_EQ(part.Rotation, row.expectedRotation);
        EXPECT_DOUBLE_EQ(part.Width, 40);
    }
}

TEST_F(FloorTransforms, MirroringPutsTheFarCornerOfTheFootprintFirst)
{
    const struct {
        const char* what;
        EPlPartType type;
        double x, y, width, depth, rotation;
        bool vertical;
        double expectedX, expectedY;
    } rows[] = {
        {"box mirrored in x", EPlPartType::Rectangle, 100, 30, 50, 20, 0, false, -150, 30},
        {"box flipped in y", EPlPartType::Rectangle, 100, 30, 50, 20, 0, true, 100, -50},
        {"door: its depth is its width", EPlPartType::Door, 40, 0, 80, 10, 0, true, 40, -80},
        {"box turned a quarter", EPlPartType::Rectangle, 100, 30, 50, 20, 90, false, -80, 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CPlFloor floor;
        CPlPart& part = AddObject(floor, row.type, row.x, row.y, row.width, row.depth, u"Probe");
        part.Rotation = row.rotation;
        floor.Flip(row.vertical);
        EXPECT_NEAR(part.PosX, row.expectedX, 1e-9);
        EXPECT_NEAR(part.PosY, row.expectedY, 1e-9);
        EXPECT_DOUBLE_EQ(part.Rotation, row.rotation) << "objects keep their angle";
    }
}

TEST_F(FloorTransforms, ScalingTakesTheDefaultsAndTheBackgroundAlong)
{
    CPlFloor& floor = Ground();
    floor.WallThickness = 12;
    floor.WallZHeight = 250;
    floor.FloorThickness = 20;
    const double rect[4] = {10, 20, 110, 70};
    std::copy(rect, rect + 4, floor.BkgScanRect);
    floor.Scale(2, 2, 1, false, false);
    EXPECT_DOUBLE_EQ(floor.WallThickness, 24);
    EXPECT_DOUBLE_EQ(floor.WallZHeight, 250);
    EXPECT_DOUBLE_EQ(floor.FloorThickness, 20);
    EXPECT_EQ(std::vector<double>(floor.BkgScanRect, floor.BkgScanRect + 4), (std::vector<double>{20, 40, 220, 140}));

    floor.Scale(3, 3, 3, true, false);
    EXPECT_DOUBLE_EQ(floor.WallThickness, 24) << "kept";

    floor.Rotate(90, &project);
    EXPECT_EQ(std::vector<double>(floor.BkgScanRect, floor.BkgScanRect + 4), (std::vector<double>{60, 120, 660, 420}))
        << "a turn leaves the background where it was";
}

TEST_F(FloorTransforms, TranslatingRoundsPositionsAndKeepsMovedDefaultWalls)
{
    CPlFloor floor;
    floor.RoomWalls.MakeRectangle(400, 300, 10, 265);
    ASSERT_TRUE(floor.RoomWalls.isDefaultRoom);
    CPlPart& part = AddObject(floor, EPlPartType::Rectangle, 10.4, 20.6, 40, 20, u"Box");
    project.SubUnitMoves = false;
    floor.Translate(0, 0, 0, &project);
    EXPECT_DOUBLE_EQ(part.PosX, 10);
    EXPECT_DOUBLE_EQ(part.PosY, 21);
    EXPECT_FALSE(floor.RoomWalls.isDefaultRoom) << "moved default walls are saved";
}

TEST_F(FloorTransforms, ProjectTurnsAndFlipsEndAtTheOrigin)
{
    for (const auto& row : kProjectTransforms) {
        if (!row.endsAtOrigin)
            continue;
        SCOPED_TRACE(row.what);
        CPlProject copy;
        project.CopyTo(copy);
        row.transform(copy);
        const CPlDRect bounds = copy.GetContentBounds();
        EXPECT_NEAR(bounds.left, 0, 1e-9);
        EXPECT_NEAR(bounds.top, 0, 1e-9);
        EXPECT_DOUBLE_EQ(copy.Width, bounds.right);
        EXPECT_DOUBLE_EQ(copy.Height, bounds.bottom);
    }
}

TEST_F(FloorTransforms, FlippingTwiceGivesTheProjectBack)
{
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical);
        CPlProject copy;
        project.CopyTo(copy);
        copy.Flip(vertical);
        copy.Flip(vertical);
        const CPlFloor& before = *project.GetFloor(0);
        const CPlFloor& after = *copy.GetFloor(0);
        ASSERT_EQ(after.RoomWalls.wallCount, before.RoomWalls.wallCount);
        for (int i = 0; i < before.RoomWalls.wallCount; ++i) {
            EXPECT_DOUBLE_EQ(after.RoomWalls.walls[i].start.x, before.RoomWalls.walls[i].start.x);
            EXPECT_DOUBLE_EQ(after.RoomWalls.walls[i].start.y, before.RoomWalls.walls[i].start.y);
            EXPECT_DOUBLE_EQ(after.RoomWalls.walls[i].end.x, before.RoomWalls.walls[i].end.x);
        }
        for (size_t i = 0; i < before.Parts.size(); ++i) {
            EXPECT_NEAR(after.Parts[i].PosX, before.Parts[i].PosX, 1e-9) << i;
            EXPECT_NEAR(after.Parts[i].PosY, before.Parts[i].PosY, 1e-9) << i;
        }
    }
}

TEST_F(FloorTransforms, ProjectScaleTakesItsSettingsOnlyWhenAsked)
{
    project.GridSize = 50;
    project.DefWallThickness = 10;
    project.DefWallZHeight = 265;
    CPlProject kept;
    project.CopyTo(kept);
    project.Scale(0.5, 0.5, 2, false, false);
    EXPECT_DOUBLE_EQ(project.GridSize, 25);
    EXPECT_DOUBLE_EQ(project.DefWallThickness, 5);
    EXPECT_DOUBLE_EQ(project.DefWallZHeight, 530);
    EXPECT_DOUBLE_EQ(project.SpaceAround[0], 30);
    EXPECT_DOUBLE_EQ(project.SpaceAround[3], 30);

    kept.Scale(0.5, 0.5, 2, true, false);
    EXPECT_DOUBLE_EQ(kept.GridSize, 50);
    EXPECT_DOUBLE_EQ(kept.SpaceAround[0], 60);
}

}  // namespace
