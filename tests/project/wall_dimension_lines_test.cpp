// Dimension lines attached to walls: where they sit beside their wall, their colour over
// the floor, and the chain of a wall with its windows.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "project/wall_dimension_lines.h"
#include "tests/project/wall_test_floor.h"

using namespace mirvale_test;

namespace {

struct OffsetCase {
    int alignment;
    int side;
    double offset;
};

TEST(WallDimensionLineTest, LineSitsBesideItsWallByAlignmentAndSide)
{
    const OffsetCase cases[] = {
        {0, 1, 31.25}, {0, 0, -16.25}, {1, 1, 30}, {1, 0, 30}, {2, 1, -6.25}, {2, 0, 41.25}, {5, 1, 0},
    };
    for (const OffsetCase& c : cases) {
        CPlFloor floor = EmptyFloor();
        PutWall(floor, 0, 0, 300, 0, c.alignment, 10);
        const int index = AddWallDimensionLine(floor, u"~", 0, 0, 1.0);
        CPlPart& line = floor.Parts[index];
        UpdateWallDimensionLine(line, floor, nullptr, c.side, false);
        EXPECT_NEAR(line.PosY, c.offset, 1e-9) << c.alignment << "/" << c.side;
        EXPECT_NEAR(line.PosX, 0, 1e-9);
        EXPECT_DOUBLE_EQ(line.Height, 300);
        EXPECT_DOUBLE_EQ(line.Rotation, 270);
        EXPECT_DOUBLE_EQ(line.Width, 25);
    }
}

TEST(WallDimensionLineTest, LinesWithoutAWallStayWhereTheyAre)
{
    CPlFloor floor = EmptyFloor();
    PutWall(floor, 0, 0, 300, 0);
    for (int wall : {-1, 1}) {
        const int index = AttachedLine(floor, wall);
        floor.Parts[index].PosX = 7;
    }
    UpdateWallDimensionLines(floor, nullptr, 1, true);
    EXPECT_EQ(floor.Parts[0].PosX, 7);
    EXPECT_EQ(floor.Parts[1].PosX, 7);
}

TEST(WallDimensionLineTest, ClippedLineMeasuresTheRoomSide)
{
    CPlFloor floor = EmptyFloor();
    PutRoom(floor, 0, 0, 400, 300);
    CPlFloorPlan plan;
    Rebuild(floor, plan);
    const int index = AddWallDimensionLine(floor, u"~", 0, 0, 1.0);
    UpdateWallDimensionLine(floor.Parts[index], floor, &plan, 1, true);
    EXPECT_NEAR(floor.Parts[index].Height, 400, 1e-9) << "the bodies lie outside the room";
}

TEST(WallDimensionLineTest, ColourReadsOnTheFloorBelow)
{
    const struct {
        uint32_t floorColor;
        double lineY;
        uint32_t expected;
    } cases[] = {
        {0x3C3C3C, 150, 0xFFFFFF},  // grey 60: white
        {0x3D3D3D, 150, 0},
        {0x000000, -200, 0},  // outside every room
    };
    for (const auto& c : cases) {
        CPlFloor floor = EmptyFloor();
        floor.FloorAppear.color = c.floorColor;
        PutRoom(floor, 0, 0, 400, 300);
        CPlFloorPlan plan;
        Rebuild(floor, plan);
        const int index = AttachedLine(floor, -1);
        CPlPart& line = floor.Parts[index];
        line.PosX = 100;
        line.PosY = c.lineY;
        line.Width = 25;
        line.Height = 100;
        line.Rotation = 270;
        line.LineColor = line.TextColor = 0x123456;
        ChooseDimensionLineColor(line, &plan);
        EXPECT_EQ(line.LineColor, c.expected) << std::hex << c.floorColor;
        EXPECT_EQ(line.TextColor, c.expected);
    }
}

class WallChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        floor = EmptyFloor();
        PutRoom(floor, 0, 0, 400, 300);
        Rebuild(floor, plan);
    }

    void AddWindow(double x, double width)
    {
        int index = -1;
        CPlPart& window = *floor.AddPart(&index, true);
        window.Type = EPlPartType::Window;
        window.Present = true;
        window.SnapToWall = true;
        window.PosX = x;
        window.PosY = -5;
        window.Width = width;
        window.Height = 10;
        window.ZHeight = 100;
        window.SnapToWalls(floor.RoomWalls);
    }

    // The lengths of the chain lines (AppTag 1, not the first line added), in order.
    std::vector<double> Chain(size_t firstLine)
    {
        std::vector<double> lengths;
        for (size_t i = firstLine + 1; i < floor.Parts.size(); ++i)
            lengths.push_back(floor.Parts[i].Height);
        return lengths;
    }

    CPlFloor floor;
    CPlFloorPlan plan;
};

TEST_F(WallChainTest, WallWithOneWindowGetsFourLines)
{
    AddWindow(100, 100);
    ASSERT_EQ(floor.Parts[0].WallLink & 0xFFFF, 0);
    const size_t first = floor.Parts.size();
    DimensionWallWithOpenings(floor, &plan, 0, 1.0, true);
    ASSERT_EQ(floor.Parts.size(), first + 4);
    for (size_t i = first; i < floor.Parts.size(); ++i) {
        EXPECT_EQ(floor.Parts[i].AppTag, 1);
        EXPECT_EQ(floor.Parts[i].WallLink, 0);
        EXPECT_EQ(floor.Parts[i].Type, EPlPartType::MeasLine);
    }
    const std::vector<double> chain = Chain(first);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_NEAR(chain[0] + chain[1] + chain[2], 400, 1e-6);
    EXPECT_NEAR(chain[1], 100, 1e-6);
    const CPlPart& overall = floor.Parts[first];
    EXPECT_NEAR(overall.Height, 400, 1e-9);
    EXPECT_GT(std::fabs(overall.PosY), std::fabs(floor.Parts[first + 1].PosY))
        << "the overall line moves one width further out";
}

TEST_F(WallChainTest, WindowsSharingAnEdgeGiveNoZeroLengthLine)
{
    AddWindow(100, 100);
    AddWindow(200, 100);
    const size_t first = floor.Parts.size();
    DimensionWallWithOpenings(floor, &plan, 0, 1.0, true);
    const std::vector<double> chain = Chain(first);
    EXPECT_EQ(chain.size(), 4u);
    for (double length : chain)
        EXPECT_GT(length, 0.0);
}

TEST_F(WallChainTest, WithoutOpeningsOnlyTheOverallLine)
{
    const size_t first = floor.Parts.size();
    DimensionWallWithOpenings(floor, &plan, 1, 1.0, true);
    EXPECT_EQ(floor.Parts.size(), first + 1);
    DimensionWallWithOpenings(floor, &plan, 9, 1.0, true);
    EXPECT_EQ(floor.Parts.size(), first + 1) << "no such wall";
}

}  // namespace
