// A plan built with its walls noted is handed over only while the floor holds those walls
// and openings, and then equals the plan the floor builds afresh, its stored room data and
// defaults included.

#include <gtest/gtest.h>

#include <functional>

#include "project/built_floor_plan.h"
#include "tests/project/wall_test_floor.h"
#include "tests/walls/plan_difference.h"

namespace {

using mirvale_test::PlanDifference;

// Two rooms side by side, a free-standing wall, an opening in the left room's floor.
CPlFloor TwoRooms()
{
    CPlFloor floor = mirvale_test::EmptyFloor();
    mirvale_test::PutRoom(floor, 0, 0, 300, 200);
    mirvale_test::PutRoom(floor, 300, 0, 600, 200);
    mirvale_test::PutWall(floor, 700, 0, 700, 150);
    CPlHoleInFloor hole;
    hole.position = CPlDPoint(50, 50);
    hole.width = 40;
    hole.depth = 30;
    floor.RoomWalls.holes.push_back(hole);
    floor.RoomWalls.UpdateJoins();
    return floor;
}

TEST(BuiltFloorPlan, IsHandedOverOnlyForTheWallsItWasBuiltFromAndThenEqualsARebuild)
{
    const struct {
        const char* name;
        std::function<void(CPlFloor&, CPlFloorPlan&)> afterBuild;
        bool handedOver;
        bool changesThePlan;  // a rebuild after the change differs from the plan before it
    } rows[] = {
        {"nothing changed", [](CPlFloor&, CPlFloorPlan&) {}, true, false},
        // As the project dialog's OK does: the rooms' data changed on the plan and
        // stored, the floor's defaults changed.
        {"room data and defaults",
         [](CPlFloor& floor, CPlFloorPlan& plan) {
             ASSERT_EQ(plan.rooms.size(), 2U);
             plan.rooms[1].name = u"Kitchen";
             plan.rooms[1].floorAppearance.color = 0x336699;
             plan.rooms[0].definitionFlag = 1;
             floor.FloorPlanDef = plan.ExportDefinitions();
             plan.rooms[0].wallsAppearance.color = 0x123456;  // not stored: a rebuild loses it
             floor.FloorAppear.color = 0x00FF00;
             floor.Walls3DAppear.color = 0xFF0000;
             floor.WallsColor = 0x0000FF;
         },
         true, true},
        {"face appearances and run keys",
         [](CPlFloor& floor, CPlFloorPlan&) {
             floor.RoomWalls.walls[0].leftAppearance = floor.RoomWalls.FindOrAddAppearance(CPlAppearance());
             floor.RoomWalls.walls[1].runKey = 7;
         },
         true, false},
        {"a wall moved",
         [](CPlFloor& floor, CPlFloorPlan&) {
             CPlWall& wall = floor.RoomWalls.walls[8];
             wall.Set(wall.start.x, wall.start.y, 700, 180, wall.alignment, wall.thickness, wall.startHeight,
                      wall.endHeight);
         },
         false, true},
        {"a thickness changed", [](CPlFloor& floor, CPlFloorPlan&) { floor.RoomWalls.SetAllThickness(25); }, false,
         true},
        // A cut that no room shows: still the walls differ from those the plan came from.
        {"the joins changed",
         [](CPlFloor& floor, CPlFloorPlan&) { floor.RoomWalls.walls[0].joinCut[kPlJoinLeftEnd] = 0.5; }, false, false},
        {"a wall added", [](CPlFloor& floor, CPlFloorPlan&) { mirvale_test::PutWall(floor, 0, 0, 600, 200); }, false,
         true},
        {"the opening moved", [](CPlFloor& floor, CPlFloorPlan&) { floor.RoomWalls.holes[0].position.x = 60; }, false,
         true},
        {"the opening removed", [](CPlFloor& floor, CPlFloorPlan&) { floor.RoomWalls.holes.clear(); }, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPlFloor floor = TwoRooms();
        CPlBuiltFloorPlan built;
        row.afterBuild(floor, built.Build(floor));
        ASSERT_TRUE(built.Holds());
        // The target holds the plan of the floor as it was built.
        CPlFloorPlan target;
        TwoRooms().RebuildPlan(target);
        CPlFloorPlan before;
        TwoRooms().RebuildPlan(before);
        EXPECT_EQ(built.HandOver(floor, target), row.handedOver);
        EXPECT_EQ(built.Holds(), !row.handedOver) << "a plan handed over is held no more";
        CPlFloorPlan rebuilt;
        floor.RebuildPlan(rebuilt);
        EXPECT_EQ(PlanDifference(target, row.handedOver ? rebuilt : before), "");
        EXPECT_EQ(PlanDifference(rebuilt, before).empty(), !row.changesThePlan);
    }
}

// The plan offered is copied while the floor holds the walls noted with it, its rooms
// taking the floor's data afresh; once the walls differ the plan is built. The plan
// offered is one of thicker walls on purpose, so that the copy shows.
TEST(BuiltFloorPlan, AnOfferedPlanIsCopiedOnlyForTheWallsOfferedWith)
{
    CPlFloor thicker = TwoRooms();
    thicker.RoomWalls.SetAllThickness(30);
    thicker.RoomWalls.UpdateJoins();
    CPlFloorPlan offered;
    thicker.RebuildPlan(offered);
    for (const bool wallsChanged : {false, true}) {
        SCOPED_TRACE(wallsChanged ? "walls changed" : "walls as offered");
        CPlFloor floor = TwoRooms();
        CPlBuiltFloorPlan built;
        built.Offer(floor, offered);
        if (wallsChanged)
            floor.RoomWalls.SetAllThickness(25);
        floor.FloorAppear.color = 0x00FF00;
        thicker.FloorAppear.color = 0x00FF00;
        CPlFloorPlan expected;
        (wallsChanged ? floor : thicker).RebuildPlan(expected);
        EXPECT_EQ(PlanDifference(built.Build(floor), expected), "");
        CPlFloorPlan target;
        EXPECT_TRUE(built.HandOver(floor, target));
        EXPECT_EQ(PlanDifference(target, expected), "");
    }
}

// Walls given a new thickness keep the plan's graph and walks; whether the plan offered or
// held is traced anew or built, the result is the floor's own plan, outlines, runs, rooms'
// stored data and openings included.
TEST(BuiltFloorPlan, WallsOfANewThicknessGetThePlanTheFloorBuilds)
{
    const auto thicken = [](CPlFloor& floor, size_t wall, double thickness) {
        floor.RoomWalls.walls[wall].thickness = thickness;
        floor.RoomWalls.UpdateJoins();
    };
    const auto allThick = [](CPlFloor& floor, double thickness) {
        floor.RoomWalls.SetAllThickness(thickness);
        floor.RoomWalls.UpdateJoins();
    };
    const struct {
        const char* name;
        std::function<void(CPlFloor&)> before;  // the floor the plan is offered or built for
        std::function<void(CPlFloor&)> change;
    } rows[] = {
        {"one thickness for all, thicker", [](CPlFloor&) {}, [&](CPlFloor& f) { allThick(f, 25); }},
        {"one thickness for all, thinner", [](CPlFloor&) {}, [&](CPlFloor& f) { allThick(f, 4); }},
        // A wall of its own thickness starts a run of its own: the runs change.
        {"one wall thicker before, all alike after", [&](CPlFloor& f) { thicken(f, 0, 20); },
         [&](CPlFloor& f) { allThick(f, 25); }},
        {"all alike before, one wall thicker after", [](CPlFloor&) {}, [&](CPlFloor& f) { thicken(f, 0, 20); }},
        {"a new thickness and a wall moved", [](CPlFloor&) {},
         [&](CPlFloor& f) {
             CPlWall& wall = f.RoomWalls.walls[8];
             wall.Set(wall.start.x, wall.start.y, 700, 180, wall.alignment, wall.thickness, wall.startHeight,
                      wall.endHeight);
             allThick(f, 25);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool offered : {true, false}) {
            SCOPED_TRACE(offered ? "the plan offered" : "the plan held");
            CPlFloor floor = TwoRooms();
            row.before(floor);
            CPlFloorPlan first;
            floor.RebuildPlan(first);
            ASSERT_EQ(first.rooms.size(), 2U);
            first.rooms[1].name = u"Kitchen";
            first.rooms[0].floorAppearance.color = 0x336699;
            floor.FloorPlanDef = first.ExportDefinitions();
            CPlBuiltFloorPlan built;
            if (offered)
                built.Offer(floor, first);
            else
                built.Build(floor);
            row.change(floor);
            floor.WallsColor = 0x0000FF;
            CPlFloorPlan expected;
            floor.RebuildPlan(expected);
            EXPECT_EQ(PlanDifference(built.Build(floor), expected), "");
            CPlFloorPlan target;
            ASSERT_TRUE(built.HandOver(floor, target));
            EXPECT_EQ(PlanDifference(target, expected), "");
        }
    }
}

TEST(BuiltFloorPlan, NothingIsHandedOverUnbuiltOrReleased)
{
    CPlFloor floor = TwoRooms();
    CPlBuiltFloorPlan built;
    CPlFloorPlan target;
    EXPECT_FALSE(built.HandOver(floor, target));
    built.Build(floor);
    built.Release();
    EXPECT_FALSE(built.HandOver(floor, target));
    EXPECT_TRUE(target.rooms.empty());
}

}  // namespace
