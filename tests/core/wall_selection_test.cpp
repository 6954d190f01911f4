// The wall editor's handles: wall points coloured by how many walls meet there, and the
// handles of the floor openings.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/wall_selection.h"
#include "project/floor.h"
#include "walls/floor_plan.h"
#include "walls/hole_in_floor.h"

namespace {

class WallSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        floor.RoomWalls.walls.clear();
        floor.RoomWalls.wallCount = 0;
        floor.RoomWalls.isDefaultRoom = false;
    }
    void Put(double x1, double y1, double x2, double y2)
    {
        floor.RoomWalls.AppendWall().Set(x1, y1, x2, y2, kPlWallBodyLeft, 10, 265, 265);
    }
    void Build(double zoom)
    {
        floor.RoomWalls.UpdateJoins();
        floor.RebuildPlan(plan);
        selection.Build(floor, plan, zoom);
    }

    CPlFloor floor;
    CPlFloorPlan plan;
    CPlWallSelection selection;
};

}  // namespace

TEST_F(WallSelectionTest, WallPointsAreColouredByTheWallsMeetingThere)
{
    Put(0, 0, 100, 0);  // a corner of two walls at (100, 0), free ends elsewhere
    Put(100, 0, 100, 100);
    Put(300, 200, 400, 200);  // four walls meeting at (400, 200)
    Put(400, 200, 500, 200);
    Put(400, 100, 400, 200);
    Put(400, 200, 400, 300);
    Build(0.5);
    std::map<std::pair<int, int>, uint32_t> colours;
    for (const CPlSelSymbol& h : selection.Handles()) {
        EXPECT_EQ(h.type, kPlHandleMove);
        EXPECT_EQ(h.shape, kPlHandleCircle);
        EXPECT_EQ(h.size, 6);
        colours[{h.x, h.y}] = h.color;
    }
    EXPECT_EQ(colours.at({0, 0}), 0x8D9DFFu) << "a free end";
    EXPECT_EQ(colours.at({50, 0}), 0xFFFFFFu) << "an ordinary corner";
    EXPECT_EQ(colours.at({200, 100}), 0xCDFF8Du) << "four walls, at half zoom";
    EXPECT_EQ(selection.ObjectCount(), 0);
}

TEST_F(WallSelectionTest, OpeningsGetNineHandlesOrOnePerPolygonPoint)
{
    Put(0, 0, 100, 0);
    CPlHoleInFloor box;
    box.kind = kPlHoleRectangle;
    box.position = {10, 10};
    box.width = 40;
    box.depth = 20;
    floor.RoomWalls.holes.push_back(box);
    CPlHoleInFloor polygon;
    polygon.kind = kPlHolePolygon;
    for (const auto& [x, y] : {std::pair{0, 0}, {10, 0}, {20, 10}, {10, 20}, {0, 10}})
        polygon.polygon.Points.push_back(CPlDPoint(x, y));
    floor.RoomWalls.holes.push_back(polygon);
    Build(1.0);
    std::vector<CPlSelSymbol> first;
    std::vector<CPlSelSymbol> second;
    for (const CPlSelSymbol& h : selection.Handles()) {
        if (h.objectIndex == -1)
            first.push_back(h);
        else if (h.objectIndex == -2)
            second.push_back(h);
    }
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[0].type, 0);
    EXPECT_EQ(first[0].x, 30);
    EXPECT_EQ(first[0].y, 9) << "one pixel outside the outline";
    EXPECT_EQ(first[8].type, kPlHandleRotateOpening);
    EXPECT_EQ(first[8].x, 50) << "20 pixels right of the centre";
    EXPECT_EQ(first[8].shape, kPlHandleLineAndCircle);
    EXPECT_EQ(first[0].color, 0xFFC28Du);
    ASSERT_EQ(second.size(), 5u);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(second[j].type, kPlHandlePolygonPoint);
        EXPECT_EQ(second[j].subIndex, j);
    }
}
