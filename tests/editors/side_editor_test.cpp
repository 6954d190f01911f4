// The side view mode on a core of the test's own: entering, the scratch view, the merge
// back on accept, discarding, the mode's undo and keys, and the properties dialog on
// plan values.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "editors/side_editor.h"
#include "objects/side_view.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

// Records the values the properties dialog is filled with.
class SideHelper : public RecordingHelper {
public:
    using RecordingHelper::RecordingHelper;
    void FillPropertiesDialog(bool label, CPlPart* object) override
    {
        RecordingHelper::FillPropertiesDialog(label, object);
        if (object != nullptr)
            filled.push_back(*object);
    }
    void ReadPropertiesIntoObject(bool, CPlPart* object, int) override
    {
        if (object != nullptr && onRead)
            onRead(*object);
    }
    std::vector<CPlPart> filled;
    std::function<void(CPlPart&)> onRead;
};

class SideEditorTest : public CoreTest {
protected:
    void SetUp() override
    {
        InstallSideEditor();
        CoreTest::SetUp();
        SetAppHelperCallback(&tools);
        core->m_project.Width = 700;
        core->m_project.Height = 500;
        SetWalls({{0, 0, 700, 0}, {700, 0, 700, 500}, {700, 500, 0, 500}, {0, 500, 0, 0}});
    }
    void TearDown() override
    {
        CoreTest::TearDown();
        RegisterSideEditorMaker(nullptr);
    }

    CPlSideEditor& Editor() { return static_cast<CPlSideEditor&>(*core->m_sideEditor); }
    int AddBox(double x, double y, double width, double depth, double rotation = 0.0)
    {
        const int index = AddObject(EPlPartType::Rectangle, x, y, width, depth);
        Floor().Parts[index].ZHeight = 90;
        Floor().Parts[index].Rotation = rotation;
        return index;
    }
    // The present objects of the current floor.
    std::vector<CPlPart*> Present()
    {
        std::vector<CPlPart*> parts;
        for (CPlPart& part : Floor().Parts) {
            if (part.Present)
                parts.push_back(&part);
        }
        return parts;
    }
    CPlPart* Linked(int index)
    {
        for (CPlPart& part : Floor().Parts) {
            if (part.Present && (part.AppTag == index + 1 || part.AppTag == -(index + 1)))
                return &part;
        }
        return nullptr;
    }
    std::string SavedBytes(const std::string& name)
    {
        const std::string path = root / name;
        EXPECT_TRUE(core->m_project.Save(Wide(path), false));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Enter(int side) { ASSERT_EQ(core->SetSideEditorMode(true, false, side), 1); }

    SideHelper tools{root};
};

TEST_F(SideEditorTest, OnlyQuarterTurnsEnterTheView)
{
    struct SCase {
        double rotation;
        bool enters;
    } cases[] = {{89.96, true}, {90.9, true}, {359.96, true}, {-270, true}, {89.94, false}};
    for (const SCase& c : cases) {
        core->ResetProject();
        const int box = AddBox(100, 100, 80, 60, c.rotation);
        Select({box});
        tools.boxes.clear();
        EXPECT_EQ(core->IsCommandEnabled(kPlCmdEditFromSideMenu), c.enters) << c.rotation;
        EXPECT_EQ(core->SetSideEditorMode(true, false, 2), c.enters ? 1 : 0) << c.rotation;
        EXPECT_EQ(core->ActiveEditor() != nullptr, c.enters) << c.rotation;
        if (c.enters) {
            EXPECT_TRUE(tools.boxes.empty()) << c.rotation;
            EXPECT_EQ(core->LeaveSpecialEditor(true), 1);
        } else {
            ASSERT_EQ(tools.boxes.size(), 1u) << c.rotation;
            EXPECT_EQ(tools.boxes[0].text, "Only objects with rotation 0, 90, 180 or 270 deg are allowed.");
            EXPECT_EQ(tools.boxes[0].caption, "Side Editor");
            EXPECT_EQ(tools.boxes[0].flags, kPlMsgIconWarning | kPlMsgOk);
        }
        EXPECT_DOUBLE_EQ(Floor().Parts[box].Rotation, c.rotation) << "the plan keeps its angle";
    }
}

TEST_F(SideEditorTest, OnlyLinesAndLabelsSelectedGiveNoMode)
{
    const int line = AddObject(EPlPartType::Line, 10, 10, 100, 0);
    const int meas = AddObject(EPlPartType::MeasLine, 10, 40, 100, 0);
    const int label = AddObject(EPlPartType::Label, 10, 80, 40, 20);
    Select({line, meas, label});
    EXPECT_FALSE(core->IsCommandEnabled(kPlCmdEditFromSideMenu));
    EXPECT_EQ(core->SetSideEditorMode(true, false, 0), 0);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(tools.boxes.size(), 1u) << "the warning tells why";
    EXPECT_EQ(Present().size(), 3u) << "the plan is back untouched";
    EXPECT_EQ(core->m_axisX, 1);
}

TEST_F(SideEditorTest, AxisCodesFollowTheSideAndComeBackAfterwards)
{
    struct SCase {
        int side;
        int axes[3];
    } cases[] = {{0, {-1, -3, -2}}, {1, {2, -3, -1}}, {2, {1, -3, 2}}, {3, {-2, -3, 1}}};
    const int box = AddBox(100, 100, 80, 60);
    for (const SCase& c : cases) {
        Select({box});
        Enter(c.side);
        EXPECT_EQ(core->m_axisX, c.axes[0]) << c.side;
        EXPECT_EQ(core->m_axisY, c.axes[1]) << c.side;
        EXPECT_EQ(core->m_axisZ, c.axes[2]) << c.side;
        EXPECT_EQ(Editor().Side(), c.side);
        EXPECT_EQ(core->LeaveSpecialEditor(false), 1);
        EXPECT_EQ(core->m_axisX, 1);
        EXPECT_EQ(core->m_axisY, 2);
        EXPECT_EQ(core->m_axisZ, 3);
    }
}

TEST_F(SideEditorTest, ViewStartsAtTheLeftmostObjectInsideAFrameAsTallAsTheWalls)
{
    // Left ends 70 and 50 along the view from the bottom, in this order in the floor.
    const int second = AddBox(70, 300, 40, 30);
    const int first = AddBox(50, 100, 10, 30);
    Select({second, first});
    Enter(2);
    ASSERT_NE(Linked(first), nullptr);
    ASSERT_NE(Linked(second), nullptr);
    EXPECT_DOUBLE_EQ(Linked(first)->PosX - Linked(first)->Width, 0);
    EXPECT_DOUBLE_EQ(Linked(second)->PosX - Linked(second)->Width, 20);
    EXPECT_DOUBLE_EQ(Editor().HorizontalOffset(), 50);
    EXPECT_DOUBLE_EQ(Editor().ReferenceHeight(), 265);
    EXPECT_DOUBLE_EQ(Linked(first)->PosY, 265) << "standing on the floor line";
    // The frame spans the selection across the view and the wall height.
    EXPECT_EQ(Floor().RoomWalls.wallCount, 4);
    EXPECT_DOUBLE_EQ(core->m_project.Width, 60);
    EXPECT_DOUBLE_EQ(core->m_project.Height, 265);
    EXPECT_NEAR(core->m_project.SpaceAround[1], 132.5, 1e-12);
    // Seen from the bottom, the object farther away (smaller plan y) is drawn first.
    EXPECT_EQ(Present().front()->AppTag, first + 1);
    EXPECT_TRUE(core->m_project.Floors[0]->RoomWalls.holes.empty());
}

TEST_F(SideEditorTest, TallObjectsWidenTheMarginsAboveTheFrame)
{
    const int tall = AddBox(100, 100, 80, 60);
    Floor().Parts[tall].PosZ = 200;
    Floor().Parts[tall].ZHeight = 200;
    Select({tall});
    Enter(2);
    // Top 400 + 10 stands 145 above the walls: the margin is at least 15 more.
    EXPECT_NEAR(core->m_project.SpaceAround[1], 160, 1e-9);
    EXPECT_NEAR(core->m_project.SpaceAround[3], 160, 1e-9);
}

TEST_F(SideEditorTest, FloorWithoutWallsIsFramedAtItsDefaultWallHeight)
{
    Floor().RoomWalls.walls.clear();
    Floor().RoomWalls.wallCount = 0;
    const int box = AddBox(100, 100, 80, 60);
    Select({box});
    Enter(2);
    EXPECT_DOUBLE_EQ(Editor().ReferenceHeight(), Floor().WallZHeight);
    EXPECT_GT(Editor().ReferenceHeight(), 0);
    EXPECT_DOUBLE_EQ(Linked(box)->PosY, Editor().ReferenceHeight());
}

TEST_F(SideEditorTest, AcceptWritesMovesAndSizesBackIntoThePlan)
{
    const int box = AddBox(100, 100, 80, 60);
    const int other = AddBox(300, 200, 50, 50, 45);
    Select({box, other});
    Enter(2);
    ASSERT_EQ(tools.boxes.size(), 1u) << "the turned object is left out with a warning";
    CPlPart& seen = *Linked(box);
    core->RecordUndo(true);
    seen.PosX += 30;  // along the view
    seen.PosY -= 40;  // up
    seen.Height += 10;  // taller
    EXPECT_EQ(core->LeaveSpecialEditor(false), 1);
    const CPlPart& plan = Floor().Parts[box];
    EXPECT_DOUBLE_EQ(plan.PosX, 130);
    EXPECT_DOUBLE_EQ(plan.PosY, 100);
    EXPECT_DOUBLE_EQ(plan.PosZ, 40);
    EXPECT_DOUBLE_EQ(plan.ZHeight, 100);
    EXPECT_DOUBLE_EQ(plan.Width, 80);
    EXPECT_TRUE(plan.Selected);
    EXPECT_EQ(plan.AppTag, 0);
    EXPECT_FALSE(Floor().Parts[other].Selected) << "rejected objects leave the selection";
    EXPECT_DOUBLE_EQ(Floor().Parts[other].Rotation, 45);
    EXPECT_EQ(Present().size(), 2u);
    EXPECT_EQ(Floor().RoomWalls.wallCount, 4);
    EXPECT_DOUBLE_EQ(core->m_project.Width, 700);
    // One step of the project's undo brings the plan before the side view back.
    EXPECT_TRUE(core->m_project.Modified);
    core->Undo();
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 100);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosZ, 0);
}

TEST_F(SideEditorTest, WallMountedObjectsStayButTheirDeletionCounts)
{
    const int kept = AddObject(EPlPartType::Door, 100, 0, 80, 10);
    const int gone = AddObject(EPlPartType::Door, 300, 0, 80, 10);
    for (int index : {kept, gone}) {
        Floor().Parts[index].SnapToWall = true;
        Floor().Parts[index].ZHeight = 200;
    }
    const CPlPart before = Floor().Parts[kept];
    Select({kept, gone});
    Enter(2);
    ASSERT_NE(Linked(kept), nullptr);
    EXPECT_LT(Linked(kept)->AppTag, 0);
    EXPECT_FALSE(Linked(kept)->SnapToWall) << "shown without snapping";
    core->RecordUndo(true);
    Linked(kept)->PosX += 50;
    Linked(kept)->Height = 100;
    Linked(gone)->Present = false;
    // A measurement line and a new box drawn in the view.
    const int meas = AddObject(EPlPartType::MeasLine, 0, 100, 50, 0);
    Floor().Parts[meas].AppTag = 0;
    const int added = AddBox(20, 200, 30, 40);
    Floor().Parts[added].Rotation = 180;
    core->LeaveSpecialEditor(false);
    EXPECT_TRUE(Floor().Parts[kept].Present);
    EXPECT_DOUBLE_EQ(Floor().Parts[kept].PosX, before.PosX) << "moving it in the view has no effect";
    EXPECT_DOUBLE_EQ(Floor().Parts[kept].ZHeight, before.ZHeight);
    EXPECT_TRUE(Floor().Parts[kept].SnapToWall);
    int measLines = 0;
    int boxes = 0;
    int doors = 0;
    for (CPlPart* part : Present()) {
        measLines += part->Type == EPlPartType::MeasLine;
        boxes += part->Type == EPlPartType::Rectangle;
        doors += part->Type == EPlPartType::Door;
    }
    EXPECT_EQ(doors, 1) << "deleting it in the view deletes it";
    EXPECT_EQ(measLines, 0) << "measurement lines of the view are dropped";
    EXPECT_EQ(boxes, 1) << "an object made in the view joins the plan";
}

TEST_F(SideEditorTest, DiscardSavesTheProjectByteIdentically)
{
    const int box = AddBox(100, 100, 80, 60, -270);
    const int turned = AddBox(300, 100, 80, 60, 45);
    Select({box, turned});
    const std::string before = SavedBytes("before.mvp");
    Enter(1);
    core->RecordUndo(true);
    Linked(box)->PosX += 40;
    Floor().ViewLayers.Active = 3;
    tools.boxAnswers.push_back(kPlMsgResultYes);
    EXPECT_EQ(core->LeaveSpecialEditor(true), 1);
    EXPECT_EQ(SavedBytes("after.mvp"), before);
    EXPECT_TRUE(Floor().Parts[turned].Selected) << "discarding keeps the selection too";
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Rotation, -270);
}

TEST_F(SideEditorTest, LayerChangesComeBackOnAcceptOnly)
{
    Floor().ViewLayers.Layers.resize(2);
    const int box = AddBox(100, 100, 80, 60);
    for (bool discard : {true, false}) {
        Select({box});
        Enter(0);
        core->RecordUndo(true);
        Floor().ViewLayers.Active = 1;
        tools.boxAnswers.push_back(kPlMsgResultYes);
        core->LeaveSpecialEditor(discard);
        EXPECT_EQ(Floor().ViewLayers.Active, discard ? 0 : 1) << discard;
    }
}

TEST_F(SideEditorTest, SideSwitchWhileModifiedIsOneMainUndoStep)
{
    const int box = AddBox(100, 100, 80, 60);
    Select({box});
    Enter(2);
    const int snapshots = Snapshots();
    EXPECT_EQ(core->SwitchSideEditorSide(1), 1);
    EXPECT_EQ(Snapshots(), snapshots) << "no change, no step";
    core->RecordUndo(true);
    Linked(box)->PosY -= 25;
    EXPECT_EQ(core->SwitchSideEditorSide(3), 1);
    EXPECT_EQ(Snapshots(), snapshots + 1);
    EXPECT_EQ(Editor().Side(), 3);
    EXPECT_FALSE(Editor().IsModified()) << "the new side starts afresh";
    core->LeaveSpecialEditor(false);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosZ, 25);
    core->Undo();
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosZ, 0);
}

TEST_F(SideEditorTest, UndoStepsTheViewAndDoesNothingWithoutASnapshot)
{
    const int box = AddBox(100, 100, 80, 60);
    EXPECT_EQ(Editor().Undo(), 0) << "not active";
    Select({box});
    Enter(2);
    EXPECT_FALSE(Editor().CanUndo());
    const double x = Linked(box)->PosX;
    EXPECT_EQ(Editor().Redo(), 0);
    EXPECT_EQ(Editor().Undo(), 0);
    EXPECT_DOUBLE_EQ(Linked(box)->PosX, x);
    core->RecordUndo(false);  // the first move of a drag ...
    Linked(box)->PosX += 15;
    core->RecordUndo(true);  // ... and its end: one snapshot
    Linked(box)->PosX += 15;
    EXPECT_TRUE(Editor().CanUndo());
    core->Undo();
    EXPECT_DOUBLE_EQ(Linked(box)->PosX, x);
    EXPECT_TRUE(Editor().CanRedo());
    core->Redo();
    EXPECT_DOUBLE_EQ(Linked(box)->PosX, x + 30);
}

TEST_F(SideEditorTest, KeysLeaveTheModeOrAreSwallowed)
{
    const int box = AddBox(100, 100, 80, 60);
    Select({box});
    Enter(2);
    for (int key : {71, 76, 82})
        EXPECT_TRUE(Editor().OnCommandKey(key, kPlCtrlBit)) << key;
    EXPECT_FALSE(Editor().OnCommandKey(kPlKeyEnter, 0));
    core->m_mouseMode = kPlMouseModeMeasuring;
    EXPECT_FALSE(Editor().OnCommandKey(kPlKeyEsc, 0)) << "a tool at work takes Esc";
    core->m_mouseMode = kPlMouseModeNormal;
    // Esc on a modified view asks; No keeps the mode.
    core->RecordUndo(true);
    tools.boxAnswers.push_back(kPlMsgResultNo);
    EXPECT_TRUE(Editor().OnCommandKey(kPlKeyEsc, 0));
    EXPECT_TRUE(Editor().IsActive());
    EXPECT_TRUE(Editor().OnCommandKey(kPlKeyEnter, kPlCtrlBit));
    EXPECT_FALSE(Editor().IsActive());
    EXPECT_TRUE(tools.Called("SwitchEditorMode 0 leave"));
}

TEST_F(SideEditorTest, CommandsAllowedInTheView)
{
    const int allowed[] = {6, 12, 13, 14, 15, 16, 23, 24, 25, 27, 28, 31};
    for (int command = 0; command < 200; ++command) {
        const bool expected = std::find(std::begin(allowed), std::end(allowed), command) != std::end(allowed);
        EXPECT_EQ(Editor().IsCommandAllowed(command), expected) << command;
    }
    EXPECT_EQ(Narrow(Editor().GetName()), "Side Editor");
}

TEST_F(SideEditorTest, PropertiesDialogAndListSeeTruePlanValues)
{
    const int box = AddBox(120, 100, 80, 60, 90);
    Floor().Parts[box].PosZ = 30;
    const CPlPart plan = Floor().Parts[box];
    Select({box});
    Enter(3);
    CPlPart& seen = *Linked(box);
    const double sideX = seen.PosX;
    // The object list converts a copy.
    CPlPart copy = seen;
    Editor().PartSideViewToPlan(copy);
    EXPECT_NEAR(copy.PosX, plan.PosX, 1e-9);
    EXPECT_NEAR(copy.PosY, plan.PosY, 1e-9);
    EXPECT_NEAR(copy.PosZ, plan.PosZ, 1e-9);
    EXPECT_DOUBLE_EQ(copy.Rotation, 90);
    // The dialog is filled with plan values and its new elevation lands in the view.
    int index = 0;
    for (int i = 0; i < static_cast<int>(Floor().Parts.size()); ++i)
        index = &Floor().Parts[i] == &seen ? i : index;
    core->m_currentPart = index;
    tools.onRead = [](CPlPart& part) { part.PosZ = 50; };
    ASSERT_TRUE(core->ShowProperties(nullptr));
    ASSERT_EQ(tools.filled.size(), 1u);
    EXPECT_NEAR(tools.filled[0].PosX, plan.PosX, 1e-9);
    EXPECT_NEAR(tools.filled[0].PosY, plan.PosY, 1e-9);
    EXPECT_NEAR(tools.filled[0].PosZ, 30, 1e-9);
    EXPECT_NEAR(seen.PosX, sideX, 1e-9) << "back in side values";
    EXPECT_NEAR(seen.PosY, Editor().ReferenceHeight() - 50, 1e-9);
    EXPECT_TRUE(Editor().IsModified());
}

}  // namespace
}  // namespace mirvale_test
