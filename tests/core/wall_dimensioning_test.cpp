// Dimension lines attached to the walls by the core: one wall, or all walls after the
// question about the lines already there.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

using namespace mirvale_test;

namespace {

class WallDimensioning : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}});
        core->RebuildFloorPlan();
    }
    // Present wall dimensions, by wall.
    int Attached(int wall)
    {
        int count = 0;
        for (const CPlPart& part : Floor().Parts)
            count += part.Present && part.Type == EPlPartType::MeasLine && (part.AppTag & 1) && part.WallLink == wall
                ? 1
                : 0;
        return count;
    }
    int PlainLines()
    {
        int count = 0;
        for (const CPlPart& part : Floor().Parts)
            count +=
                part.Present && part.Type == EPlPartType::MeasLine && part.AppTag == 0 && part.WallLink == -1 ? 1 : 0;
        return count;
    }
};

TEST_F(WallDimensioning, OneWallIsOneUndoStepAndAnIndexOutOfRangeNothing)
{
    const int before = Snapshots();
    core->DimensionWall(-1);
    core->DimensionWall(2);
    EXPECT_EQ(Snapshots(), before);
    core->DimensionWall(1);
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_EQ(Attached(0), 0);
    EXPECT_GE(Attached(1), 1);
    EXPECT_TRUE(helper.boxes.empty()) << "existing dimensions are not asked about";
}

TEST_F(WallDimensioning, AllWallsAskAboutTheLinesAlreadyThere)
{
    core->DimensionAllWalls();
    EXPECT_TRUE(helper.boxes.empty());
    const int first = Attached(0);
    ASSERT_GE(first, 1);
    ASSERT_GE(Attached(1), 1);

    const struct {
        int answer;
        int attachedAfter;
        int plainAfter;
    } rows[] = {
        {kPlMsgResultCancel, first, 0},  // nothing changes
        {kPlMsgResultYes, first, 0},  // the old ones go, new ones come
        {kPlMsgResultNo, first, first + 1},  // the old ones stay as plain lines
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        helper.boxes.clear();
        helper.boxAnswers = {row.answer};
        const int snapshots = Snapshots();
        core->DimensionAllWalls();
        ASSERT_EQ(helper.boxes.size(), 1u);
        EXPECT_EQ(helper.boxes[0].text, "It seems walls already have dimensions. Do you want to remove them?");
        EXPECT_EQ(helper.boxes[0].caption, "Dimension All Walls");
        EXPECT_EQ(helper.boxes[0].flags, kPlMsgIconQuestion | kPlMsgYesNoCancel);
        EXPECT_EQ(Attached(0), row.attachedAfter);
        EXPECT_GE(PlainLines(), row.plainAfter);
        EXPECT_EQ(Snapshots(), snapshots + (row.answer == kPlMsgResultCancel ? 0 : 1));
    }
}

TEST_F(WallDimensioning, MarginsGrowJustEnoughToShowEveryWallDimension)
{
    core->m_project.Width = 400;
    core->m_project.Height = 300;
    for (double& margin : core->m_project.SpaceAround)
        margin = 1;
    core->DimensionAllWalls();
    const double* space = core->m_project.SpaceAround;
    const CPlDRect area{-space[0], -space[1], core->m_project.Width + space[2], core->m_project.Height + space[3]};
    CPlDRect reach{1e9, 1e9, -1e9, -1e9};
    for (const CPlPart& part : Floor().Parts) {
        if (!part.Present || part.Type != EPlPartType::MeasLine || !(part.AppTag & 1))
            continue;
        const CPlDRect b = part.GetBounds(1.0);
        reach.left = std::min(reach.left, b.left - part.Width / 2);
        reach.top = std::min(reach.top, b.top - part.Width / 2);
        reach.right = std::max(reach.right, b.right + part.Width / 2);
        reach.bottom = std::max(reach.bottom, b.bottom + part.Width / 2);
    }
    // Each side that a dimension passed now ends exactly where the farthest one ends.
    const struct {
        const char* side;
        double margin, area, reach;
    } sides[] = {{"left", space[0], -area.left, -reach.left},
                 {"top", space[1], -area.top, -reach.top},
                 {"right", space[2], area.right, reach.right},
                 {"bottom", space[3], area.bottom, reach.bottom}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.side);
        if (side.margin > 1) {
            EXPECT_NEAR(side.area, side.reach, 1e-9);
        }
        EXPECT_GE(side.area + 1e-9, side.reach);
    }
    EXPECT_GT(*std::max_element(space, space + 4), 1) << "the lines stand outside the narrow margins";
    EXPECT_TRUE(helper.Called("UpdatePlanView 11"));

    // The same lines again fit inside: only a repaint.
    helper.calls.clear();
    helper.boxAnswers = {kPlMsgResultYes};
    const std::vector<double> before(space, space + 4);
    core->DimensionAllWalls();
    EXPECT_EQ(std::vector<double>(space, space + 4), before);
    EXPECT_TRUE(helper.Called("RedrawPlan"));
    EXPECT_FALSE(helper.Called("UpdatePlanView 11"));
}

}  // namespace
