// The appearances of wall sides taken from the rooms and the outside of a floor.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "project/wall_side_appearances.h"
#include "tests/project/wall_test_floor.h"

using namespace mirvale_test;

namespace {

CPlAppearance Colour(uint32_t colour)
{
    CPlAppearance appearance;
    appearance.color = colour;
    return appearance;
}

// Two rooms side by side, 0-200 and 200-400, sharing the wall at x 200 (index 4).
CPlFloor TwoRooms(uint32_t leftRoom, uint32_t rightRoom)
{
    CPlFloor floor = EmptyFloor();
    PutWall(floor, 0, 0, 400, 0, kPlWallBodyLeft);
    PutWall(floor, 400, 0, 400, 300);
    PutWall(floor, 0, 300, 400, 300);
    PutWall(floor, 0, 0, 0, 300, kPlWallBodyLeft);
    PutWall(floor, 200, 0, 200, 300, kPlWallBodyCentred);
    floor.WallExtAppear = Colour(0x0000FF);
    CPlFloorPlanDef::CFloorPlanItem left;
    left.P1 = {0, 0};
    left.P2 = {200, 0};
    left.WallsAppear = Colour(leftRoom);
    CPlFloorPlanDef::CFloorPlanItem right = left;
    right.P1 = {200, 0};
    right.P2 = {400, 0};
    right.WallsAppear = Colour(rightRoom);
    floor.FloorPlanDef.Items = {left, right};
    return floor;
}

const CPlWall& WallFrom(const CPlFloor& floor, double x1, double y1, double x2, double y2)
{
    for (const CPlWall& wall : floor.RoomWalls.walls)
        if (wall.start.x == x1 && wall.start.y == y1 && wall.end.x == x2 && wall.end.y == y2)
            return wall;
    ADD_FAILURE() << "no wall " << x1 << "," << y1;
    return floor.RoomWalls.walls[0];
}

uint32_t ColourOf(const CPlFloor& floor, int32_t index)
{
    EXPECT_GE(index, 0);
    EXPECT_LT(index, static_cast<int32_t>(floor.RoomWalls.appearances.size()));
    return index >= 0 && index < static_cast<int32_t>(floor.RoomWalls.appearances.size())
        ? floor.RoomWalls.appearances[index].color
        : 0xDEADBEEF;
}

TEST(WallSideAppearanceTest, EqualRoomAppearancesShareOneEntry)
{
    CPlFloor floor = TwoRooms(0x00FF00, 0x00FF00);
    CPlFloorPlan plan;
    Rebuild(floor, plan);
    // A stale index on each side of the top wall: the empty list runs the first assignment,
    // which must not leave an index past the list.
    floor.RoomWalls.walls[0].rightAppearance = 5;
    floor.RoomWalls.walls[0].leftAppearance = 6;
    EXPECT_TRUE(AssignWallSideAppearances(floor, plan));
    EXPECT_EQ(floor.RoomWalls.appearances.size(), 2u) << "one room entry, one exterior";
    const std::vector<CPlWall>& walls = floor.RoomWalls.walls;
    EXPECT_EQ(walls.size(), 7u) << "the middle wall cut the top and bottom walls";
    for (const CPlWall& wall : walls) {
        EXPECT_GE(wall.rightAppearance, 0);
        EXPECT_LT(wall.rightAppearance, 2);
        EXPECT_GE(wall.leftAppearance, 0);
        EXPECT_LT(wall.leftAppearance, 2);
    }
    EXPECT_TRUE(std::is_sorted(walls.begin(), walls.end(), [](const CPlWall& a, const CPlWall& b) {
        return a.start.y != b.start.y ? a.start.y < b.start.y
            : a.start.x != b.start.x  ? a.start.x < b.start.x
                                      : a.end.y < b.end.y;
    }));
    EXPECT_EQ(plan.edges.size(), 7u) << "the caller's plan was rebuilt";
}

TEST(WallSideAppearanceTest, SharedWallCarriesEachRoomOnItsSideAndOutlinesTheExterior)
{
    CPlFloor floor = TwoRooms(0x00FF00, 0xFF0000);
    CPlFloorPlan plan;
    Rebuild(floor, plan);
    AssignWallSideAppearances(floor, plan);
    ASSERT_EQ(floor.RoomWalls.appearances.size(), 3u);

    // The middle wall runs up +y: its left (second) side faces -x, the left room.
    const CPlWall& middle = WallFrom(floor, 200, 0, 200, 300);
    EXPECT_EQ(ColourOf(floor, middle.leftAppearance), 0x00FF00u);
    EXPECT_EQ(ColourOf(floor, middle.rightAppearance), 0xFF0000u);
    // The outer left wall also runs up +y: the room lies on its first side, the outside on
    // its second.
    const CPlWall& outer = WallFrom(floor, 0, 0, 0, 300);
    EXPECT_EQ(ColourOf(floor, outer.rightAppearance), 0x00FF00u);
    EXPECT_EQ(ColourOf(floor, outer.leftAppearance), 0x0000FFu);
}

TEST(WallSideAppearanceTest, OutlineSidesAreOverwrittenAndUnusedEntriesDropped)
{
    CPlFloor floor = TwoRooms(0x00FF00, 0x00FF00);
    CPlFloorPlan plan;
    Rebuild(floor, plan);
    AssignWallSideAppearances(floor, plan);
    // A recoloured outside and an entry nothing uses before it.
    CPlRoomWalls& walls = floor.RoomWalls;
    walls.appearances.insert(walls.appearances.begin(), Colour(0x111111));
    for (CPlWall& wall : walls.walls) {
        ++wall.rightAppearance;
        ++wall.leftAppearance;
    }
    const int32_t recolour = static_cast<int32_t>(walls.appearances.size());
    walls.appearances.push_back(Colour(0x222222));
    Rebuild(floor, plan);
    const CPlFloorRegion& outline = plan.outlines.at(0);
    SetRegionWallSideAppearance(walls, outline, 0, recolour);
    const CPlWall& room = walls.walls[outline.wallIndices[0]];
    const int32_t roomSideBefore = room.rightAppearance == recolour ? room.leftAppearance : room.rightAppearance;

    EXPECT_FALSE(AssignWallSideAppearances(floor, plan));
    ASSERT_EQ(walls.appearances.size(), 2u) << "the unused entry and the overwritten recolour are gone";
    EXPECT_EQ(walls.appearances[0].color, 0x00FF00u);
    EXPECT_EQ(walls.appearances[1].color, 0x0000FFu);
    EXPECT_EQ(GetRegionWallSideAppearance(walls, outline, 0), 1);
    const int32_t roomSideAfter = room.rightAppearance == 1 ? room.leftAppearance : room.rightAppearance;
    EXPECT_EQ(roomSideAfter, roomSideBefore - 1) << "later indices drop by one";
}

TEST(WallSideAppearanceTest, ReplacingARoomAppearanceLeavesRecolouredSides)
{
    CPlFloor floor = TwoRooms(0x00FF00, 0x00FF00);
    CPlFloorPlan plan;
    Rebuild(floor, plan);
    AssignWallSideAppearances(floor, plan);
    CPlRoomWalls& walls = floor.RoomWalls;
    CPlFloorRegion& room = plan.rooms.at(0);
    const int32_t other = walls.FindOrAddAppearance(Colour(0x333333));
    SetRegionWallSideAppearance(walls, room, 0, other);
    room.wallsAppearance = Colour(0x444444);

    EXPECT_TRUE(ReplaceRoomWallAppearance(floor, room, Colour(0x00FF00)));
    EXPECT_EQ(GetRegionWallSideAppearance(walls, room, 0), other);
    for (size_t edge = 1; edge < room.wallIndices.size(); ++edge)
        EXPECT_EQ(GetRegionWallSideAppearancePtr(walls, room, static_cast<int>(edge))->color, 0x444444u) << edge;
}

}  // namespace
