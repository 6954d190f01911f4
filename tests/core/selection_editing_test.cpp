// Ordering, nudging, duplicating, dimensioning and grid references of the selection.

#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class SelectionEditingTest : public CoreTest {
protected:
    // Objects 0..count-1 side by side (PosX = 100 × id), none overlapping another.
    void AddRow(int count)
    {
        for (int i = 0; i < count; ++i)
            AddObject(EPlPartType::Rectangle, 100.0 * i, 0, 50, 50);
    }
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (const CPlPart& part : Floor().Parts)
            ids.push_back(part.Present ? static_cast<int>(part.PosX / 100.0) : -1);
        return ids;
    }
    // A new project for the next case of a table.
    void Renew()
    {
        core->ResetProject();
        core->m_currentPart = -1;
        core->m_lastNudgedPart = -1;
    }
    int CurrentId() { return static_cast<int>(Floor().Parts[core->m_currentPart].PosX / 100.0); }
};

TEST_F(SelectionEditingTest, FrontAndBackMoveTheSelectionInItsOrder)
{
    struct SCase {
        int command;
        std::vector<int> order;
    };
    for (const SCase& c : {SCase{138, {0, 2, 4, 1, 3}}, SCase{141, {1, 3, 0, 2, 4}}}) {
        Renew();
        AddRow(5);
        Select({3, 1});
        ASSERT_TRUE(core->ExecuteCommand(c.command));
        EXPECT_EQ(Ids(), c.order) << c.command;
        EXPECT_EQ(CurrentId(), 3) << c.command;
    }
}

TEST_F(SelectionEditingTest, OrderingCompactsRemovedSlots)
{
    AddRow(6);
    Floor().Parts[2].Present = false;
    Floor().Parts[5].Present = false;
    Select({1});
    core->BringToFront();
    EXPECT_EQ(Ids(), (std::vector<int>{0, 3, 4, 1}));
    EXPECT_EQ(Floor().PartCount, 4);
    EXPECT_EQ(core->m_currentPart, 3);
}

TEST_F(SelectionEditingTest, ForwardAndBackwardStepPastTheNearestOverlap)
{
    AddRow(4);
    // Object 3 lies over object 1; object 0 under it too.
    Floor().Parts[3].PosX = 120;
    Floor().Parts[0].PosX = 90;
    Select({1});
    core->BringForward();
    // 0 (at 90), 2, 3 (at 120) overlap test: 2 is at 200, clear of object 1.
    std::vector<double> xs;
    for (const CPlPart& part : Floor().Parts)
        xs.push_back(part.PosX);
    EXPECT_EQ(xs, (std::vector<double>{90, 200, 120, 100}));
    EXPECT_EQ(core->m_currentPart, 3);

    core->SendBackward();
    xs.clear();
    for (const CPlPart& part : Floor().Parts)
        xs.push_back(part.PosX);
    EXPECT_EQ(xs, (std::vector<double>{90, 200, 100, 120}));
}

TEST_F(SelectionEditingTest, ForwardMovesTheWholeSelectionAboveTheFirstOverlap)
{
    AddRow(6);
    Floor().Parts[4].PosX = 120;  // over object 1
    Select({0, 1});
    core->BringForward();
    // Objects 2 and 3 lie above the selection without touching it and go below it too.
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1, 0, 1, 5}));
    EXPECT_DOUBLE_EQ(Floor().Parts[core->m_currentPart].PosX, 100);
}

TEST_F(SelectionEditingTest, ForwardWithNothingOverlappingAboveChangesNothing)
{
    AddRow(3);
    Select({0});
    const int before = Snapshots();
    core->BringForward();
    core->SelectOnly(2, false);
    core->SendBackward();
    EXPECT_EQ(Snapshots(), before);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2}));
}

TEST_F(SelectionEditingTest, OrderByZPositionSortsStablyWithinTheSelectedSlots)
{
    AddRow(5);
    const double tops[5] = {10, 200, 999, 80, 80};
    for (int i = 0; i < 5; ++i)
        Floor().Parts[i].ZHeight = tops[i];
    Floor().Parts[4].PosZ = 0;
    Select({1, 3, 4});
    core->ExecuteCommand(kPlCmdOrderByZPosition);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 3, 2, 4, 1}));
}

TEST_F(SelectionEditingTest, ArrowRunOnOneObjectIsOneUndoStep)
{
    AddObject(EPlPartType::Rectangle, 10, 10, 40, 40);
    Select({0});
    const int before = Snapshots();
    for (int i = 0; i < 3; ++i)
        core->NudgeSelection(kPlKeyRight, 0);
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 13);
    EXPECT_EQ(Snapshots(), before + 1);
    core->Undo();
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 10);
}

TEST_F(SelectionEditingTest, ArrowStepsFollowTheModifiers)
{
    struct SCase {
        int key;
        int modifiers;
        double zoom;
        bool subUnits;
        double dx;
        double dy;
    };
    const SCase cases[] = {
        {kPlKeyDown, kPlShiftBit, 1.0, false, 0, 5},
        {kPlKeyLeft, kPlCtrlBit, 4.0, false, -1, 0},
        {kPlKeyUp, kPlCtrlBit, 4.0, true, 0, -0.25},
        {kPlKeyLeft, kPlCtrlBit, 0.5, false, -2, 0},
    };
    for (const SCase& c : cases) {
        Renew();
        AddObject(EPlPartType::Rectangle, 10, 10, 40, 40);
        Select({0});
        core->m_zoom = c.zoom;
        core->m_project.SubUnitMoves = c.subUnits;
        core->NudgeSelection(c.key, c.modifiers);
        EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 10 + c.dx) << c.key << " " << c.modifiers << " " << c.zoom;
        EXPECT_DOUBLE_EQ(Floor().Parts[0].PosY, 10 + c.dy) << c.key << " " << c.modifiers << " " << c.zoom;
    }
}

TEST_F(SelectionEditingTest, AltArrowAlignsInsteadOfMoving)
{
    AddObject(EPlPartType::Rectangle, 10, 10, 40, 40);
    AddObject(EPlPartType::Rectangle, 70, 90, 40, 40);
    Select({0, 1});
    CPlOptions::GetInstance()->AlignWithRespectToRoom = false;
    core->NudgeSelection(kPlKeyLeft, kPlAltBit);
    EXPECT_DOUBLE_EQ(Floor().Parts[1].PosX, 10);
    EXPECT_DOUBLE_EQ(Floor().Parts[1].PosY, 90);
}

TEST_F(SelectionEditingTest, DuplicatesAreUnlockedAndFollowThePointer)
{
    const int locked = AddObject(EPlPartType::Rectangle, 10, 10, 40, 20);
    Floor().Parts[locked].Locked = 1;
    Floor().Parts[locked].AppTag = 3;
    Select({locked});
    helper.cursor = CPlDPoint(200, 100);
    const int before = Snapshots();
    core->ExecuteCommand(kPlCmdDuplicateObject);
    ASSERT_EQ(Floor().Parts.size(), 2u);
    const CPlPart& source = Floor().Parts[0];
    const CPlPart& copy = Floor().Parts[1];
    EXPECT_EQ(source.Locked, 1);
    EXPECT_FALSE(source.Selected);
    EXPECT_EQ(copy.Locked, 0);
    EXPECT_EQ(copy.AppTag, 0);
    EXPECT_TRUE(copy.Selected);
    EXPECT_EQ(core->m_currentPart, 1);
    // The copy's centre lies under the pointer.
    EXPECT_DOUBLE_EQ(copy.PosX, 180);
    EXPECT_DOUBLE_EQ(copy.PosY, 90);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModePlacing);
    EXPECT_EQ(core->m_heldPart, 1);
    EXPECT_TRUE(helper.Called("SetStatusText Click or press Enter to fix the object."));
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_FALSE(core->m_undoArmed) << "the placing completes the step";
}

TEST_F(SelectionEditingTest, DuplicatingAPageAreaDoesNothing)
{
    const int page = AddObject(EPlPartType::PageArea, 10, 10, 40, 20);
    Select({page});
    core->DuplicateSelection();
    EXPECT_EQ(Floor().Parts.size(), 1u);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
}

TEST_F(SelectionEditingTest, LabelsGoToANewLayerEachTime)
{
    const int label = AddObject(EPlPartType::Label, 0, 0, 10, 10);
    AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    const int layers = Floor().ViewLayers.GetCount();
    core->ExecuteCommand(kPlCmdMoveLabelsToNewLayer);
    core->MoveLabelsToNewLayer();
    ASSERT_EQ(Floor().ViewLayers.GetCount(), layers + 2);
    EXPECT_EQ(Narrow(Floor().ViewLayers.GetLayerName(layers + 1)), "Labels");
    EXPECT_EQ(Floor().Parts[label].Layer, layers + 1);
    EXPECT_EQ(Floor().Parts[1].Layer, 0);
}

TEST_F(SelectionEditingTest, DimensionLinesSurroundTheObject)
{
    const int box = AddObject(EPlPartType::Rectangle, 100, 50, 80, 30);
    Select({box});
    core->ExecuteCommand(kPlCmdDimensionObject);
    ASSERT_EQ(Floor().Parts.size(), 5u);
    struct SLine {
        double x, y, rotation, length;
    };
    const SLine expected[4] = {{100, 50, -90, 80}, {180, 50, 0, 30}, {180, 80, 90, 80}, {100, 80, 180, 30}};
    for (int i = 0; i < 4; ++i) {
        const CPlPart& line = Floor().Parts[1 + i];
        EXPECT_EQ(line.Type, EPlPartType::MeasLine);
        EXPECT_EQ(Narrow(line.Caption), "~~");
        EXPECT_FALSE(line.Selected);
        EXPECT_EQ(line.AppTag, 0);
        EXPECT_DOUBLE_EQ(line.PosX, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(line.PosY, expected[i].y) << i;
        EXPECT_DOUBLE_EQ(line.Rotation, expected[i].rotation) << i;
        EXPECT_DOUBLE_EQ(line.Height, expected[i].length) << i;
    }
    // A door measures its width both ways.
    Renew();
    const int door = AddObject(EPlPartType::Door, 0, 0, 90, 10);
    Select({door});
    core->DimensionSelectedObjects();
    ASSERT_EQ(Floor().Parts.size(), 5u);
    EXPECT_DOUBLE_EQ(Floor().Parts[2].Height, 90);
    EXPECT_DOUBLE_EQ(Floor().Parts[4].Height, 90);
}

TEST_F(SelectionEditingTest, GridReferencesCountFromTheMarginCell)
{
    core->m_project.GridSize = 50;
    core->m_project.SpaceAround[0] = 60;
    core->m_project.SpaceAround[1] = 60;
    EXPECT_EQ(Narrow(core->GetGridCellName(-50, 0)), "A2");
    EXPECT_EQ(Narrow(core->GetGridCellName(0, -50)), "B1");
    EXPECT_EQ(Narrow(core->GetGridCellName(-101, 0)), "");
    EXPECT_EQ(Narrow(core->GetGridCellName(0, -101)), "");
    // Column 701 starts at x0 + 701 × 50.
    EXPECT_EQ(Narrow(core->GetGridCellName(-50 + 701 * 50, 0)), "ZZ2");
    EXPECT_EQ(Narrow(core->GetGridCellName(-50 + 702 * 50, 0)), "AAA2");
    EXPECT_EQ(Narrow(core->GetGridCellName(-50 + 26 * 50, 0)), "AA2");
    core->m_project.GridSize = 0;
    EXPECT_EQ(Narrow(core->GetGridCellName(10, 10)), "");
}

TEST_F(SelectionEditingTest, PropertiesOfTwoLabelsUseTheLabelDialogFromTheLast)
{
    AddObject(EPlPartType::Label, 0, 0, 10, 10);
    AddObject(EPlPartType::Label, 50, 0, 10, 10);
    Select({0, 1});
    EXPECT_EQ(core->GetMultiSelectionPart(), &Floor().Parts[1]);
    AddObject(EPlPartType::Rectangle, 90, 0, 10, 10);
    Floor().Parts[2].Selected = true;
    EXPECT_EQ(core->GetMultiSelectionPart(), &Floor().Parts[2]);
}

TEST_F(SelectionEditingTest, CancelledPropertiesRecordNothing)
{
    AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    Select({0});
    const int before = Snapshots();
    helper.dialogAnswers.push_back(kPlDialogCancel);
    EXPECT_FALSE(core->ShowProperties(nullptr));
    EXPECT_EQ(Snapshots(), before);
    EXPECT_FALSE(helper.Called("ReadIntoObject"));
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdProperties));
    EXPECT_TRUE(helper.Called("ReadIntoObject"));
    EXPECT_EQ(Snapshots(), before) << "OK read nothing new";
}

TEST_F(SelectionEditingTest, PropertiesRecordAStepOnlyForAChange)
{
    AddObject(EPlPartType::Label, 0, 0, 10, 10);
    Select({0});
    const int before = Snapshots();
    // The dialog's reading gives the label a caption and a new size.
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdProperties));
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_DOUBLE_EQ(Floor().Parts[0].Width, 40.0);
    // The same reading once more changes nothing.
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdProperties));
    EXPECT_EQ(Snapshots(), before + 1);
}

}  // namespace
