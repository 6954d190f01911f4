// The thirteen new-room outlines read back wall by wall and letter by letter against
// their tables, and the parameter moves of the bevelled shapes and of the rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/part_types.h"
#include "tests/editors/room_shapes_fixture.h"

using namespace mirvale_test;

namespace {

struct SWallRow {
    double x1, y1, x2, y2;
    int alignment;
};

struct SParameterRow {
    int measured;
    int moved;
    double value;
};

const std::vector<SWallRow> kRectangle = {
    {0, 0, 500, 0, 0}, {0, 0, 0, 300, 2}, {0, 300, 500, 300, 2}, {500, 0, 500, 300, 0}};

// Each shape's walls after normalisation (start before end by x, then y).
const std::vector<std::vector<SWallRow>> kShapeWalls = {
    kRectangle,
    {{0, 0, 500, 0, 0},
     {0, 0, 0, 300, 2},
     {0, 300, 300, 300, 2},
     {500, 0, 500, 200, 0},
     {300, 200, 300, 300, 0},
     {300, 200, 500, 200, 2}},
    {{0, 0, 500, 0, 0},
     {0, 0, 0, 200, 2},
     {200, 300, 500, 300, 2},
     {500, 0, 500, 300, 0},
     {200, 200, 200, 300, 2},
     {0, 200, 200, 200, 2}},
    {{200, 0, 500, 0, 0},
     {0, 100, 0, 300, 2},
     {0, 300, 500, 300, 2},
     {500, 0, 500, 300, 0},
     {200, 0, 200, 100, 2},
     {0, 100, 200, 100, 0}},
    {{0, 0, 300, 0, 0},
     {0, 0, 0, 300, 2},
     {0, 300, 500, 300, 2},
     {500, 100, 500, 300, 0},
     {300, 0, 300, 100, 0},
     {300, 100, 500, 100, 0}},
    {{0, 0, 500, 0, 0}, {0, 0, 0, 300, 2}, {0, 300, 300, 300, 2}, {500, 0, 500, 200, 0}, {300, 300, 500, 200, 2}},
    {{0, 0, 500, 0, 0}, {0, 0, 0, 200, 2}, {200, 300, 500, 300, 2}, {500, 0, 500, 300, 0}, {0, 200, 200, 300, 2}},
    {{200, 0, 500, 0, 0}, {0, 100, 0, 300, 2}, {0, 300, 500, 300, 2}, {500, 0, 500, 300, 0}, {0, 100, 200, 0, 0}},
    {{0, 0, 300, 0, 0}, {0, 0, 0, 300, 2}, {0, 300, 500, 300, 2}, {500, 100, 500, 300, 0}, {300, 0, 500, 100, 0}},
    {{0, 0, 200, 0, 0},
     {0, 0, 0, 300, 2},
     {0, 300, 500, 300, 2},
     {500, 0, 500, 300, 0},
     {200, 0, 200, 100, 0},
     {200, 100, 300, 100, 0},
     {300, 0, 300, 100, 2},
     {300, 0, 500, 0, 0}},
    {{0, 0, 500, 0, 0},
     {0, 0, 0, 300, 2},
     {0, 300, 500, 300, 2},
     {500, 0, 500, 100, 0},
     {350, 100, 500, 100, 2},
     {350, 100, 350, 200, 0},
     {350, 200, 500, 200, 0},
     {500, 200, 500, 300, 0}},
    {{0, 0, 500, 0, 0},
     {0, 0, 0, 300, 2},
     {0, 300, 200, 300, 2},
     {500, 0, 500, 300, 0},
     {200, 200, 200, 300, 0},
     {200, 200, 300, 200, 2},
     {300, 200, 300, 300, 2},
     {300, 300, 500, 300, 2}},
    {{0, 0, 500, 0, 0},
     {0, 0, 0, 100, 2},
     {0, 300, 500, 300, 2},
     {500, 0, 500, 300, 0},
     {0, 100, 150, 100, 2},
     {150, 100, 150, 200, 2},
     {0, 200, 150, 200, 0},
     {0, 200, 0, 300, 2}},
};

// Letters A.. in order: measured wall -> moved wall (initial value).
const std::vector<std::vector<SParameterRow>> kShapeParameters = {
    {{0, 3, 500}, {1, 2, 300}},
    {{0, 3, 500}, {1, 2, 300}, {2, 4, 300}, {3, 5, 200}},
    {{0, 3, 500}, {3, 2, 300}, {2, 4, 300}, {1, 5, 200}},
    {{2, 3, 500}, {3, 2, 300}, {0, 4, 300}, {1, 5, 200}},
    {{2, 3, 500}, {1, 2, 300}, {0, 4, 300}, {3, 5, 200}},
    {{0, 3, 500}, {1, 2, 300}, {2, 4, 300}, {3, 4, 200}},
    {{0, 3, 500}, {3, 2, 300}, {2, 4, 300}, {1, 4, 200}},
    {{2, 3, 500}, {3, 2, 300}, {0, 4, 300}, {1, 4, 200}},
    {{2, 3, 500}, {1, 2, 300}, {0, 4, 300}, {3, 4, 200}},
    {{2, 3, 500}, {1, 2, 300}, {3, 7, 300}, {4, 5, 100}, {0, 4, 200}, {7, 6, 200}},
    {{0, 3, 500}, {1, 2, 300}, {2, 7, 500}, {4, 5, 150}, {3, 4, 100}, {7, 6, 100}},
    {{0, 3, 500}, {1, 2, 300}, {3, 7, 300}, {4, 5, 100}, {2, 4, 200}, {7, 6, 200}},
    {{0, 3, 500}, {3, 2, 300}, {2, 7, 500}, {4, 5, 150}, {1, 4, 100}, {7, 6, 100}},
};

using RoomShapeCatalogue = RoomShapesFixture;

TEST_F(RoomShapeCatalogue, WallsMatchTheTableOfEveryShape)
{
    ASSERT_EQ(kShapeWalls.size(), static_cast<size_t>(NewRoomShapeCount()));
    for (int k = 0; k < NewRoomShapeCount(); ++k) {
        const CPlRoomWalls& walls = shapes[k].RoomWalls;
        ASSERT_EQ(walls.wallCount, static_cast<int>(kShapeWalls[k].size())) << "shape " << k;
        for (int i = 0; i < walls.wallCount; ++i) {
            const SWallRow& row = kShapeWalls[k][i];
            const CPlWall& wall = walls.walls[i];
            EXPECT_DOUBLE_EQ(wall.start.x, row.x1) << "shape " << k << " wall " << i;
            EXPECT_DOUBLE_EQ(wall.start.y, row.y1) << "shape " << k << " wall " << i;
            EXPECT_DOUBLE_EQ(wall.end.x, row.x2) << "shape " << k << " wall " << i;
            EXPECT_DOUBLE_EQ(wall.end.y, row.y2) << "shape " << k << " wall " << i;
            EXPECT_EQ(wall.alignment, row.alignment) << "shape " << k << " wall " << i;
            EXPECT_DOUBLE_EQ(wall.thickness, 10) << "shape " << k << " wall " << i;
            EXPECT_DOUBLE_EQ(wall.startHeight, 265) << "shape " << k << " wall " << i;
            EXPECT_DOUBLE_EQ(wall.endHeight, 265) << "shape " << k << " wall " << i;
        }
        EXPECT_EQ(walls.isDefaultRoom, k == 0) << "only the rectangle keeps AutoWalls, shape " << k;
    }
    const CPlWall& bevel = shapes[7].RoomWalls.walls[4];
    EXPECT_NEAR(bevel.angle, -26.565, 0.001);
}

TEST_F(RoomShapeCatalogue, ParameterLinesMatchTheTableAndShowTheirWall)
{
    for (int k = 0; k < NewRoomShapeCount(); ++k) {
        CPlFloor floor = shapes[k];
        CPlFloorPlan shapePlan;
        floor.RebuildPlan(shapePlan);
        UpdateWallDimensionLines(floor, &shapePlan, 1, false);
        const std::vector<SParameterRow>& rows = kShapeParameters[k];
        ASSERT_EQ(floor.PartCount, static_cast<int>(rows.size())) << "shape " << k;
        for (int letter = 0; letter < 6; ++letter) {
            const char16_t caption[2] = {static_cast<char16_t>(u'A' + letter), u'\0'};
            const int index = FindFloorPartByCaption(floor, caption);
            if (letter >= static_cast<int>(rows.size())) {
                EXPECT_EQ(index, -1) << "shape " << k << " letter " << letter;
                continue;
            }
            ASSERT_EQ(index, letter) << "shape " << k << ": the lines come in letter order";
            const CPlPart& line = floor.Parts[index];
            EXPECT_EQ(line.Type, EPlPartType::MeasLine);
            EXPECT_EQ(line.WallLink & 0xFFFF, rows[letter].measured) << "shape " << k << " letter " << letter;
            EXPECT_EQ(line.AppTag, rows[letter].moved) << "shape " << k << " letter " << letter;
            EXPECT_DOUBLE_EQ(line.Width, 25);
            EXPECT_EQ(line.LineColor, 0u);
            EXPECT_EQ(line.Layer, 0);
            EXPECT_TRUE(line.Present);
            EXPECT_DOUBLE_EQ(line.Height, rows[letter].value) << "shape " << k << " letter " << letter;
        }
    }
}

TEST_F(RoomShapeCatalogue, BevelSideMovesOnlyTheSharedCorner)
{
    CPlFloor& floor = Open(5);
    const CPlPart line = floor.Parts[FindFloorPartByCaption(floor, u"D")];
    ASSERT_TRUE(ChangeShapeDimension(Editor(), line.AppTag, 150 - line.Height, line.WallLink, true));
    const CPlRoomWalls& walls = floor.RoomWalls;
    EXPECT_DOUBLE_EQ(walls.walls[3].start.y, 0);
    EXPECT_DOUBLE_EQ(walls.walls[3].end.y, 150);
    EXPECT_DOUBLE_EQ(walls.walls[3].length, 150);
    EXPECT_DOUBLE_EQ(walls.walls[4].start.x, 300);
    EXPECT_DOUBLE_EQ(walls.walls[4].start.y, 300);
    EXPECT_DOUBLE_EQ(walls.walls[4].end.x, 500);
    EXPECT_DOUBLE_EQ(walls.walls[4].end.y, 150);
    // Every other corner stays where it was.
    for (int i : {0, 1, 2})
        for (const CPlDPoint& point : {walls.walls[i].start, walls.walls[i].end})
            EXPECT_FALSE(point.x == 500 && point.y == 150) << "wall " << i;
    EXPECT_DOUBLE_EQ(walls.walls[2].end.x, 300);
    EXPECT_DOUBLE_EQ(floor.Parts[FindFloorPartByCaption(floor, u"D")].Height, 150);
}

TEST_F(RoomShapeCatalogue, DisplacementIsRoundedToThousandths)
{
    const struct {
        double delta;
        double right;
    } rows[] = {{0.0004, 500}, {0.0005, 500.001}, {0.0, 500}, {-0.0004, 500}, {-0.0006, 499.999}};
    for (const auto& row : rows) {
        CPlFloor& floor = Open(0);
        ASSERT_TRUE(ChangeShapeDimension(Editor(), 3, row.delta, 0, false)) << row.delta;
        EXPECT_NEAR(floor.RoomWalls.walls[3].start.x, row.right, 1e-9) << row.delta;
        EXPECT_NEAR(floor.RoomWalls.walls[3].end.x, row.right, 1e-9) << row.delta;
        Editor().EndEditing(true);
    }
}

}  // namespace
