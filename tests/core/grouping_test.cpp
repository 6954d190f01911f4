// Grouping objects into complex objects and taking them apart again.

#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class GroupingTest : public CoreTest {
protected:
    std::vector<const CPlPart*> PresentParts()
    {
        std::vector<const CPlPart*> parts;
        for (const CPlPart& part : Floor().Parts) {
            if (part.Present)
                parts.push_back(&part);
        }
        return parts;
    }
};

TEST_F(GroupingTest, GroupingAndUngroupingGivesTheObjectsBack)
{
    core->m_project.SubUnitMoves = true;
    AddObject(EPlPartType::Rectangle, 10.004, 20, 100, 50, 1);
    AddObject(EPlPartType::Ellipse, 150, 80, 60, 30, 1);
    Floor().Parts[1].Rotation = 30;
    const CPlDRect ellipseBounds = Floor().Parts[1].GetBounds(1.0);
    Select({0, 1});
    core->ExecuteCommand(kPlCmdGroupCreateComplexObjectMenu);
    ASSERT_EQ(PresentParts().size(), 1u);
    const CPlPart& group = Floor().Parts[core->m_currentPart];
    EXPECT_EQ(group.Type, EPlPartType::Complex);
    EXPECT_EQ(group.GroupID, 1);
    EXPECT_EQ(group.Layer, 1);
    EXPECT_TRUE(group.Selected);
    EXPECT_DOUBLE_EQ(group.PosX, 10);
    EXPECT_NEAR(group.Width, ellipseBounds.right - 10.004, 0.006);
    EXPECT_FALSE(helper.Called("EditGroupColors"));

    Floor().Parts[core->m_currentPart].Layer = 2;
    core->ExecuteCommand(kPlCmdUngroup);
    const auto parts = PresentParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(core->m_currentPart, -1);
    for (const CPlPart* part : parts) {
        EXPECT_EQ(part->GroupID, 0);
        EXPECT_EQ(part->Layer, 2);
        EXPECT_FALSE(part->Selected);
    }
    EXPECT_EQ(parts[0]->Type, EPlPartType::Rectangle);
    EXPECT_NEAR(parts[0]->PosX, 10, 0.0051);
    EXPECT_DOUBLE_EQ(parts[0]->PosY, 20);
    EXPECT_DOUBLE_EQ(parts[0]->Width, 100);
    EXPECT_DOUBLE_EQ(parts[1]->Width, 60);
    EXPECT_DOUBLE_EQ(parts[1]->Height, 30);
    EXPECT_DOUBLE_EQ(parts[1]->Rotation, 30);
    EXPECT_NEAR(parts[1]->PosX, 150, 0.011);
    EXPECT_NEAR(parts[1]->PosY, 80, 0.011);
}

TEST_F(GroupingTest, TheGroupNumberIsOneAboveTheHighest)
{
    const int old = AddObject(EPlPartType::Complex, 0, 0, 10, 10);
    Floor().Parts[old].GroupID = 5;
    Floor().Parts[old].SubParts.emplace_back();
    AddObject(EPlPartType::Rectangle, 100, 0, 10, 10);
    AddObject(EPlPartType::Rectangle, 200, 0, 10, 10);
    Select({1, 2});
    core->GroupSelection();
    EXPECT_EQ(Floor().Parts[core->m_currentPart].GroupID, 6);
}

TEST_F(GroupingTest, TwoFillsAskAndCancelLeavesNoStep)
{
    AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    AddObject(EPlPartType::Rectangle, 100, 0, 10, 10);
    Floor().Parts[0].AppearFill.color = 0x0000FF;
    Floor().Parts[1].AppearFill.color = 0x00FF00;
    Select({0, 1});
    const bool couldUndo = core->m_undoManager->CanUndo();
    core->GroupSelection();
    EXPECT_TRUE(helper.Called("EditGroupColors"));
    core->FinishGroupColors(false);
    EXPECT_EQ(PresentParts().size(), 2u);
    EXPECT_EQ(core->m_undoManager->CanUndo(), couldUndo);
    EXPECT_FALSE(core->m_undoManager->CanRedo());
}

TEST_F(GroupingTest, AComplexMemberIsFlattenedIntoTheNewGroup)
{
    AddObject(EPlPartType::Rectangle, 0, 0, 100, 100);
    AddObject(EPlPartType::Rectangle, 100, 0, 100, 100);
    Select({0, 1});
    core->GroupSelection();
    const int first = core->m_currentPart;
    AddObject(EPlPartType::Rectangle, 200, 0, 200, 100);
    Select({first, 2});
    core->m_currentPart = 2;
    core->GroupSelection();
    const CPlPart& group = Floor().Parts[core->m_currentPart];
    ASSERT_EQ(group.SubParts.size(), 3u);
    for (const CPlPart& sub : group.SubParts)
        EXPECT_NE(sub.Type, EPlPartType::Complex);
    // Thousandths of the 400-wide group.
    EXPECT_DOUBLE_EQ(group.SubParts[1].PosX, 250);
    EXPECT_DOUBLE_EQ(group.SubParts[2].Width, 500);
}

TEST_F(GroupingTest, AGroupWithoutWidthIsRefused)
{
    AddObject(EPlPartType::Rectangle, 10, 0, 0.2, 100);
    AddObject(EPlPartType::Rectangle, 10, 200, 0.2, 100);
    Select({0, 1});
    // Whole units: the width rounds to nothing.
    core->m_project.SubUnitMoves = false;
    core->GroupSelection();
    for (const CPlPart& part : Floor().Parts) {
        EXPECT_TRUE(part.Present);
        EXPECT_NE(part.Type, EPlPartType::Complex);
    }
}

TEST_F(GroupingTest, UngroupingARotatedGroupTurnsTheMembersAboutItsCorner)
{
    const int index = AddObject(EPlPartType::Complex, 100, 100, 200, 100);
    CPlPart& group = Floor().Parts[index];
    group.GroupID = 1;
    group.Rotation = 90;
    CPlPart member;
    member.Type = EPlPartType::Rectangle;
    member.PosX = 500;  // 100 units along the group's x
    member.PosY = 0;
    member.Width = 250;
    member.Height = 0.001;  // rounds to 0 and comes back 1 wide
    member.Present = true;
    group.SubParts.push_back(member);
    Select({index});
    core->Ungroup();
    const auto parts = PresentParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(parts[0]->PosX, 100, 1e-9);
    EXPECT_NEAR(parts[0]->PosY, 200, 1e-9);
    EXPECT_DOUBLE_EQ(parts[0]->Rotation, 90);
    EXPECT_DOUBLE_EQ(parts[0]->Width, 50);
    EXPECT_DOUBLE_EQ(parts[0]->Height, 1.0);
}

}  // namespace
