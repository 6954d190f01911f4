// Entering and leaving the special editing modes: one undo step per accepted stay, the
// discard question, and the shared contract of every mode.
#include <gtest/gtest.h>

#include "core/command_ids.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

// A mode with no overrides, its input pass-through switchable.
class BareMode : public IPlSpecialEditor {
public:
    explicit BareMode(CPlAppCore& core, bool passThrough = true) : IPlSpecialEditor(core)
    {
        m_passThrough = passThrough;
    }
    void MarkModified() { m_modified = true; }
};

}  // namespace

TEST_F(CoreTest, DiscardingAModifiedModeAsksAndNoKeepsIt)
{
    ASSERT_EQ(core->SetPolygonEditorMode(true, false, AddObject(EPlPartType::Polygon, 0, 0, 10, 10), nullptr), 1);
    core->RecordUndo(true);
    core->m_project.Width = 800;
    const int before = Snapshots();

    helper.boxAnswers = {kPlMsgResultNo};
    EXPECT_EQ(core->ExecuteCommand(kPlCmdDiscardChangesAndClose), true);
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Project was modified. Do you really want to lose all changes?");
    EXPECT_EQ(helper.boxes[0].caption, "Warning");
    EXPECT_EQ(helper.boxes[0].flags, 20);
    EXPECT_EQ(core->ActiveEditor(), core->m_polygonEditor.get());
    EXPECT_EQ(core->LeaveSpecialEditor(true), 1);  // the script is empty: Yes from here on

    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_DOUBLE_EQ(core->m_project.Width, 500) << "discarding restores the project";
    EXPECT_EQ(Snapshots(), before);
    EXPECT_FALSE(core->m_project.IsModified());
    EXPECT_TRUE(helper.Called("SwitchEditorMode 2 leave discard"));
}

TEST_F(CoreTest, AcceptedStayIsOneUndoStep)
{
    const int before = Snapshots();
    ASSERT_EQ(core->SetViewpointsEditorMode(true, false), 1);
    EXPECT_EQ(core->SetViewpointsEditorMode(true, false), 0) << "running already";
    core->RecordUndo(true);
    core->m_project.Width = 700;
    core->RecordUndo(true);
    core->m_project.Width = 800;
    EXPECT_EQ(core->LeaveSpecialEditor(false), 1);
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_TRUE(core->m_project.IsModified());
    EXPECT_TRUE(core->Undo());
    EXPECT_DOUBLE_EQ(core->m_project.Width, 500) << "back to before the mode";
}

TEST_F(CoreTest, AcceptingUnchangedWallEditingRecordsNothing)
{
    // A window off its wall sits in the wall again once the walls are relinked.
    const int window = AddObject(EPlPartType::Window, 100, 40, 90, 10);
    Floor().Parts[window].SnapToWall = true;
    const int before = Snapshots();
    core->SetWallEditorMode(true, false, false);
    EXPECT_TRUE(helper.Called("SwitchEditorMode 1 enter"));
    EXPECT_EQ(core->ActiveEditor(), core->m_wallEditor.get());
    EXPECT_EQ(core->m_wallEditor->GetWorkingProject()->GetFloorCount(), 1);
    core->m_wallEditor->GetWorkingProject()->AddFloor();
    EXPECT_EQ(core->SetWallEditorMode(false, false, false), 1);
    EXPECT_EQ(Snapshots(), before);
    EXPECT_FALSE(core->m_project.IsModified());
    EXPECT_EQ(core->m_wallEditor->GetWorkingProject()->GetFloorCount(), 1) << "the copy is released";
    EXPECT_LT(Floor().Parts[window].PosY, 40) << "relinked";
    EXPECT_NE(Floor().Parts[window].WallLink, -1);
    EXPECT_EQ(core->m_floorPlan->GetRoomCount(), 1) << "rebuilt";
    EXPECT_TRUE(helper.Called("SwitchEditorMode 1 leave"));
}

TEST_F(CoreTest, WallEditingForTheProjectDialogLeavesUndoToIt)
{
    const int before = Snapshots();
    core->SetWallEditorMode(true, false, true);
    core->RecordUndo(true);
    core->m_project.Width = 650;
    core->LeaveSpecialEditor(false);
    EXPECT_EQ(Snapshots(), before);
    EXPECT_EQ(core->m_wallEditor->GetWorkingProject()->Width, 500) << "still the state at the start";
    core->SetWallEditorMode(true, false, false);
    core->RecordUndo(true);
    core->m_project.Width = 700;
    core->LeaveSpecialEditor(false);
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_TRUE(core->m_project.IsModified());
}

TEST_F(CoreTest, AttachmentsAndPageLayoutRecordNoUndoStep)
{
    const int before = Snapshots();
    ASSERT_EQ(core->SetAttachmentEditorMode(true, false), 1);
    core->RecordUndo(true);
    core->m_project.Attachments.Items.emplace_back();
    core->LeaveSpecialEditor(false);
    EXPECT_EQ(Snapshots(), before);
    EXPECT_TRUE(core->m_project.IsModified());
    EXPECT_EQ(core->m_project.Attachments.Items.size(), 1u);

    core->m_project.Modified = false;
    ASSERT_EQ(core->SetPageLayoutEditorMode(true, false, CPlStringW(), SPlPageMetrics()), 1);
    core->RecordUndo(true);
    core->m_project.Width = 300;
    core->LeaveSpecialEditor(false);
    EXPECT_EQ(Snapshots(), before);
    EXPECT_DOUBLE_EQ(core->m_project.Width, 500) << "the page layout is not the project";
    EXPECT_FALSE(core->m_project.IsModified());
}

TEST_F(CoreTest, PrintAreaStartsAsTheDrawingAreaShrunk)
{
    core->m_project.Width = 500;
    core->m_project.Height = 400;
    for (double& margin : core->m_project.SpaceAround)
        margin = 60;
    struct Case {
        CPlDRect area;
        CPlDRect expected;  // left, top, width, height
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {-29, -34, 558, 468}},
        {{1000, 1000, 1200, 1200}, {-29, -34, 558, 468}},  // outside the drawing area
        {{-100, 10, 200, 100}, {-60, 10, 260, 90}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(core->EditPrintArea(c.area), 1);
        const CPlPart* area = core->m_polygonEditor->EditedObject();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->Type, EPlPartType::PageArea);
        EXPECT_NEAR(area->PosX, c.expected.left, 1e-9);
        EXPECT_NEAR(area->PosY, c.expected.top, 1e-9);
        EXPECT_NEAR(area->Width, c.expected.right, 1e-9);
        EXPECT_NEAR(area->Height, c.expected.bottom, 1e-9);
        EXPECT_EQ(core->m_currentPart, 0);
        core->LeaveSpecialEditor(false);
        EXPECT_EQ(core->m_polygonEditor->EditedObject(), nullptr);
    }
}

TEST_F(CoreTest, PolygonModeWithoutObjectKeepsTheTool)
{
    core->m_multiSelect = true;
    EXPECT_EQ(core->SetPolygonEditorMode(true, false, -1, nullptr), 0);
    EXPECT_TRUE(core->m_multiSelect);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_FALSE(helper.Called("SwitchEditorMode 2 enter"));
    EXPECT_EQ(core->SetPolygonEditorMode(true, false, 5, nullptr), 0) << "no such object";
    EXPECT_FALSE(core->m_multiSelect) << "the tool was cancelled before the failed start";
}

TEST_F(CoreTest, LeavingWithoutAModeAnswersOne)
{
    EXPECT_EQ(core->LeaveSpecialEditor(true), 1);
    BareMode stray(*core);
    stray.BeginEditing();
    EXPECT_EQ(core->LeaveSpecialEditor(false), 0) << "active, but none of the six";
    stray.EndEditing(false);
}

TEST_F(CoreTest, ModeBaseLeavesInputToTheCoreOrSwallowsIt)
{
    BareMode passing(*core, true);
    BareMode swallowing(*core, false);
    EXPECT_FALSE(passing.OnMouseDown(1, 0, 5, 5));
    EXPECT_FALSE(passing.OnKeyDown(kPlKeyLeft, 0));
    EXPECT_EQ(passing.GetCursorKind(0, 5, 5), 1);
    EXPECT_TRUE(swallowing.OnMouseDown(1, 0, 5, 5));
    EXPECT_TRUE(swallowing.OnCommandKey(kPlKeyEsc, 0));
    EXPECT_EQ(swallowing.GetCursorKind(0, 5, 5), 2);
    bool useDefault = false;
    EXPECT_FALSE(passing.IsCommandEnabled(kPlCmdRemove, useDefault));
    EXPECT_TRUE(useDefault);
    EXPECT_FALSE(passing.CanUndo());
}

TEST_F(CoreTest, ModeBaseBeginsAndEndsOnce)
{
    BareMode mode(*core);
    EXPECT_TRUE(mode.ConfirmDiscard()) << "nothing changed: no question";
    EXPECT_TRUE(helper.boxes.empty());
    EXPECT_FALSE(mode.BeginEditing());
    EXPECT_TRUE(mode.BeginEditing()) << "active already";
    EXPECT_EQ(core->ActiveEditor(), &mode);
    mode.MarkModified();
    helper.boxAnswers = {kPlMsgResultYes};
    EXPECT_TRUE(mode.ConfirmDiscard());
    EXPECT_FALSE(mode.EndEditing(false));
    BareMode other(*core);
    other.BeginEditing();
    EXPECT_TRUE(mode.EndEditing(false)) << "ended already";
    EXPECT_EQ(core->ActiveEditor(), &other) << "the second end leaves the core alone";
    other.EndEditing(false);
}
