// The rooms manager's figures in the chosen unit and the area labels it adds per room.

#include <string>

#include <gtest/gtest.h>

#include "document/length_units.h"
#include "project/room_statistics.h"
#include "objects/part_types.h"
#include "tests/project/project_test_support.h"
#include "walls/floor_plan.h"

using namespace mirvale_test;

namespace {

std::string Utf8(const CPlStringW& text)
{
    return WideToUtf8(text);
}

TEST(RoomStatisticNumber, CutsDownToHundredths)
{
    const struct {
        double value;
        const char* text;
    } rows[] = {{12.349, "12.34"}, {0.999, "0.99"}, {12.5, "12.5"}, {3, "3"},
                {0.07, "0.07"},    {20.0, "20"},    {0, "0"},       {215.278, "215.27"}};
    for (const auto& row : rows)
        EXPECT_EQ(Utf8(RoomStatisticNumber(row.value)), row.text) << row.value;
}

class RoomStatistics : public ::testing::Test {
protected:
    // A cm project whose current floor holds a 500 × 400 room (walls outside it).
    void SetUp() override
    {
        project.SetUnit(kPlUnitCm);
        floor().RoomWalls.MakeRectangle(500, 400, 10, 265);
        floor().RebuildPlan(plan);
        ASSERT_EQ(plan.rooms.size(), 1u);
    }
    CPlFloor& floor() { return *project.GetCurrentFloor(); }

    CPlProject project;
    CPlFloorPlan plan;
};

TEST_F(RoomStatistics, RoomAndFloorFiguresInTheChosenUnit)
{
    const SPlRoomStatisticsTexts m = BuildRoomStatisticsTexts(plan, 0, kPlUnitCm, kPlUnitM);
    EXPECT_EQ(Utf8(m.dimensions), "5x4 m");
    EXPECT_EQ(Utf8(m.perimeter), "18 m");
    EXPECT_EQ(Utf8(m.area), "20 m\u00B2");
    EXPECT_EQ(Utf8(m.usefulArea), "20 m\u00B2");
    // The outline runs round the outer faces of the 10 cm walls.
    EXPECT_EQ(Utf8(m.builtUpArea), "21.84 m\u00B2");

    EXPECT_EQ(Utf8(BuildRoomStatisticsTexts(plan, 0, kPlUnitCm, kPlUnitFt).area), "215.27 ft\u00B2");
    EXPECT_EQ(Utf8(BuildRoomStatisticsTexts(plan, 0, kPlUnitCm, 2).dimensions), "196.85x157.48 \"");
}

TEST_F(RoomStatistics, NoSelectionReadsZeroButKeepsTheTotals)
{
    const SPlRoomStatisticsTexts m = BuildRoomStatisticsTexts(plan, -1, kPlUnitCm, kPlUnitM);
    EXPECT_EQ(Utf8(m.dimensions), "0x0 m");
    EXPECT_EQ(Utf8(m.perimeter), "0 m");
    EXPECT_EQ(Utf8(m.area), "0 m\u00B2");
    EXPECT_EQ(Utf8(m.usefulArea), "20 m\u00B2");
}

TEST_F(RoomStatistics, AreaLabelsAreCentredOnTheRoomOnTheActiveLayer)
{
    // A 2.5 × 5 m room of a m project, named, on a hidden active second layer.
    project.SetUnit(kPlUnitM);
    floor().RoomWalls.MakeRectangle(2.5, 5, 0.1, 2.65);
    floor().RebuildPlan(plan);
    plan.rooms[0].name = u"Kitchen";
    floor().ViewLayers.AddLayer(u"Notes");
    floor().ViewLayers.Active = 1;
    floor().ViewLayers.SetLayerVisible(1, false);
    project.CaptionFont.Size = 200;

    double measuredFontSize = 0;
    const int added = AddRoomAreaLabels(project, plan, kPlUnitM, [&](CPlPart& label) {
        measuredFontSize = label.Font ? label.Font->Size : -1;
        label.Width = 1.0;
        label.Height = 0.5;
    });
    ASSERT_EQ(added, 1);
    const CPlPart& label = floor().Parts.back();
    EXPECT_EQ(label.Type, EPlPartType::Label);
    EXPECT_TRUE(label.Present);
    EXPECT_EQ(Utf8(label.Caption), "Kitchen\r\n12.5 m\u00B2");
    EXPECT_EQ(label.LineColor, 1u);
    EXPECT_EQ(label.AppearFill.color, 0xEFFFFFFFu);
    EXPECT_EQ(label.Layer, 1);
    EXPECT_DOUBLE_EQ(label.ZHeight, 0);
    EXPECT_DOUBLE_EQ(measuredFontSize, 2) << "a label's font size is stored in project units";
    EXPECT_NEAR(label.PosX + label.Width / 2, 1.25, 1e-9);
    EXPECT_NEAR(label.PosY + label.Height / 2, 2.5, 1e-9);
    EXPECT_TRUE(floor().ViewLayers.IsLayerVisible(1));
}

TEST_F(RoomStatistics, UnnamedRoomsAreNumbered)
{
    // Two rooms side by side.
    floor().RoomWalls.AppendWall().Set(250, 0, 250, 400, 1, 10, 265, 265);
    floor().RoomWalls.isDefaultRoom = false;
    floor().RoomWalls.UpdateJoins();
    floor().RebuildPlan(plan);
    ASSERT_EQ(plan.rooms.size(), 2u);
    plan.rooms[0].name = u"Hall";
    EXPECT_EQ(AddRoomAreaLabels(project, plan, kPlUnitM, nullptr), 2);
    const int count = floor().PartCount;
    EXPECT_EQ(Utf8(RoomDisplayName(plan.rooms[1], 1)), "Room 2");
    EXPECT_EQ(Utf8(floor().Parts[count - 1].Caption).substr(0, 7), "Room 2\r");
    EXPECT_EQ(Utf8(floor().Parts[count - 2].Caption).substr(0, 5), "Hall\r");
}

}  // namespace
