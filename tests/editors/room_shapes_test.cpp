// The new-room wizard's thirteen shapes and the side lengths typed into them.
#include <gtest/gtest.h>

#include "tests/editors/room_shapes_fixture.h"

using namespace mirvale_test;

namespace {

class RoomShapesTest : public RoomShapesFixture {
protected:
    // Types a new length for the label as the wizard does.
    bool Type(CPlFloor& floor, const char16_t* caption, double value, int shape)
    {
        const int index = FindFloorPartByCaption(floor, caption);
        EXPECT_GE(index, 0);
        const CPlPart& label = floor.Parts[index];
        const bool along = shape >= 5 && shape <= 8 && label.AppTag == 4;
        return ChangeShapeDimension(Editor(), label.AppTag, value - label.Height, label.WallLink, along);
    }

    double LabelLength(const CPlFloor& floor, const char16_t* caption)
    {
        return floor.Parts[FindFloorPartByCaption(floor, caption)].Height;
    }
};

TEST_F(RoomShapesTest, EveryShapeIsOneClosedRoomWithItsLabels)
{
    EXPECT_EQ(NewRoomShapeCount(), 13);
    for (int i = 0; i < NewRoomShapeCount(); ++i) {
        CPlFloorPlan shapePlan;
        shapes[i].RebuildPlan(shapePlan);
        EXPECT_EQ(shapePlan.rooms.size(), 1u) << i;
        EXPECT_GE(FindFloorPartByCaption(shapes[i], u"D"), i == 0 ? -1 : 0) << i;
        EXPECT_EQ(shapes[i].RoomWalls.isDefaultRoom, i == 0) << i;
        for (const CPlPart& label : shapes[i].Parts) {
            EXPECT_EQ(label.Type, EPlPartType::MeasLine);
            EXPECT_LT(label.WallLink, shapes[i].RoomWalls.wallCount);
            EXPECT_DOUBLE_EQ(label.Width, 25);
        }
    }
    EXPECT_EQ(FindFloorPartByCaption(shapes[0], u"a"), -1) << "captions match case-sensitively";
    EXPECT_EQ(FindFloorPartByCaption(shapes[0], u"B"), 1);
}

TEST_F(RoomShapesTest, RectangleWidthMovesTheRightWall)
{
    CPlFloor& floor = Open(0);
    ASSERT_TRUE(Type(floor, u"A", 600, 0));
    const CPlWall& right = floor.RoomWalls.walls[3];
    EXPECT_DOUBLE_EQ(right.start.x, 600);
    EXPECT_DOUBLE_EQ(right.end.x, 600);
    EXPECT_DOUBLE_EQ(floor.RoomWalls.walls[0].length, 600);
    EXPECT_DOUBLE_EQ(floor.RoomWalls.walls[2].length, 600);
    EXPECT_DOUBLE_EQ(LabelLength(floor, u"A"), 600);
    EXPECT_DOUBLE_EQ(LabelLength(floor, u"B"), 300);
    EXPECT_DOUBLE_EQ(shapeProject.Width, 600) << "the area fits the content";
}

TEST_F(RoomShapesTest, NotchSideMovesItsWallAcross)
{
    CPlFloor& floor = Open(1);
    ASSERT_DOUBLE_EQ(floor.RoomWalls.walls[2].length, 300);
    ASSERT_TRUE(Type(floor, u"C", 250, 1));
    const CPlWall& notch = floor.RoomWalls.walls[4];
    EXPECT_DOUBLE_EQ(notch.start.x, 250);
    EXPECT_DOUBLE_EQ(notch.end.x, 250);
    EXPECT_DOUBLE_EQ(floor.RoomWalls.walls[5].length, 250);
    EXPECT_DOUBLE_EQ(LabelLength(floor, u"C"), 250);
}

TEST_F(RoomShapesTest, CornerCutMovesOnlyTheSharedCorner)
{
    CPlFloor& floor = Open(5);
    const CPlWall diagonalBefore = floor.RoomWalls.walls[4];
    ASSERT_TRUE(Type(floor, u"C", 250, 5));
    const CPlWall& bottom = floor.RoomWalls.walls[2];
    EXPECT_DOUBLE_EQ(bottom.end.x, 250);
    EXPECT_DOUBLE_EQ(bottom.end.y, 300);
    EXPECT_GT(floor.RoomWalls.walls[4].length, diagonalBefore.length);
    EXPECT_DOUBLE_EQ(LabelLength(floor, u"D"), 200) << "the right side keeps its value";
    EXPECT_DOUBLE_EQ(floor.RoomWalls.walls[3].end.y, 200);
}

TEST_F(RoomShapesTest, NoRoomMovesNothing)
{
    CPlFloor& floor = Open(0);
    floor.RoomWalls.RemoveWall(3);
    floor.RebuildPlan(plan);
    const double before = floor.RoomWalls.walls[0].end.x;
    EXPECT_FALSE(ChangeShapeDimension(Editor(), 2, 100, 0, false));
    EXPECT_DOUBLE_EQ(floor.RoomWalls.walls[0].end.x, before);
    EXPECT_FALSE(ChangeShapeDimension(Editor(), 9, 100, 0, false)) << "no such wall in the room";
}

}  // namespace
