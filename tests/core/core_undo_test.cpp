// Undo and redo of the main document: the modified flag follows the saved file, the
// view, print and attachment state is not taken back, and modes keep their own undo.
#include <gtest/gtest.h>

#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class CoreUndoTest : public CoreTest {
protected:
    // Opens a saved project holding one object at x = 10.
    void OpenProjectWithObject()
    {
        CPlProject project;
        int index = 0;
        project.GetCurrentFloor()->AddPart(&index, true);
        CPlPart& part = project.GetCurrentFloor()->Parts[index];
        part.Present = true;
        part.PosX = 10;
        part.Width = part.Height = 50;
        path = root / "opened.mvp";
        ASSERT_TRUE(project.Save(Wide(path), true));
        ASSERT_TRUE(core->OpenProject(Wide(path), true));
    }
    void MoveObject(double x)
    {
        core->RecordUndo(true);
        Floor().Parts[0].PosX = x;
    }

    std::string path;
};

}  // namespace

TEST_F(CoreUndoTest, UndoAfterOpenAndMoveIsTheOpenedUnmodifiedState)
{
    OpenProjectWithObject();
    MoveObject(99);
    EXPECT_TRUE(core->m_project.IsModified());
    EXPECT_FALSE(core->Undo());
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 10);
    EXPECT_FALSE(core->m_project.IsModified());
    EXPECT_TRUE(helper.Called("UpdatePlanView 01")) << "an undo that moves objects keeps the zoom";
    core->Redo();
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 99);
    EXPECT_TRUE(core->m_project.IsModified());
}

// An object added last leaves the next snapshot to its first move; a project opened
// after it, quietly as the command line opens one, still takes its first change back.
TEST_F(CoreUndoTest, AQuietlyOpenedProjectTakesBackItsFirstChange)
{
    core->RecordUndo(false);
    OpenProjectWithObject();
    MoveObject(99);
    ASSERT_TRUE(core->m_undoManager->CanUndo());
    core->Undo();
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 10);
}

TEST_F(CoreUndoTest, ModifiedFlagFollowsTheSavedFile)
{
    OpenProjectWithObject();
    MoveObject(99);
    ASSERT_TRUE(core->SaveProject());
    EXPECT_FALSE(core->m_project.IsModified());
    core->Undo();
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 10);
    EXPECT_TRUE(core->m_project.IsModified()) << "the state before the save differs from the file";
    core->Redo();
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 99);
    EXPECT_FALSE(core->m_project.IsModified()) << "the saved state";
}

TEST_F(CoreUndoTest, ViewPrintAndAttachmentStateIsNotTakenBack)
{
    // The current floor's picture is loaded again after the undo; a file that cannot be
    // loaded would be dropped.
    const std::string scan = WritePicture("scan.png");
    core->m_project.AddFloor();
    core->RecordUndo(true);
    // Changes after the snapshot: one undoable, the others exempt.
    Floor().WallsColor = 0x111111;
    core->m_project.UserCoord = true;
    core->m_project.PrintSetup = u"setup";
    core->m_project.PrintTitle = u"Title";
    core->m_project.PrintNote1 = u"one";
    core->m_project.PrintNote2 = u"two";
    core->m_project.Attachments.Items.emplace_back();
    core->m_project.ImportedFiles.emplace_back(u"/a.png", u"/tmp/a.png");
    for (int i = 0; i < 2; ++i) {
        CPlFloor& floor = *core->m_project.Floors[i];
        floor.LocalCoords.Origins.emplace_back(CPlStringW(u"O"));
        floor.PrintArea[0] = 1 + i;
        floor.PrintArea[2] = 100;
        floor.PrintAreaFlag = true;
        floor.BkgScanFile = Wide(scan);
        floor.BkgScanRect[2] = 300 + i;
    }
    const size_t attachments = core->m_project.Attachments.Items.size();

    core->Undo();
    EXPECT_EQ(Floor().WallsColor, CPlFloor().WallsColor) << "undoable state comes back";
    EXPECT_TRUE(core->m_project.UserCoord);
    EXPECT_EQ(core->m_project.PrintSetup, u"setup");
    EXPECT_EQ(core->m_project.PrintTitle, u"Title");
    EXPECT_EQ(core->m_project.PrintNote1, u"one");
    EXPECT_EQ(core->m_project.PrintNote2, u"two");
    EXPECT_EQ(core->m_project.Attachments.Items.size(), attachments);
    EXPECT_EQ(core->m_project.ImportedFiles.size(), 1u);
    ASSERT_EQ(core->m_project.GetFloorCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CPlFloor& floor = *core->m_project.Floors[i];
        EXPECT_EQ(floor.LocalCoords.Origins.size(), 1u);
        EXPECT_DOUBLE_EQ(floor.PrintArea[0], 1 + i);
        EXPECT_FALSE(floor.PrintAreaFlag) << "the print area's flag follows the restored state";
        EXPECT_EQ(Narrow(floor.BkgScanFile), scan);
        EXPECT_DOUBLE_EQ(floor.BkgScanRect[2], 300 + i);
    }
    // The redo state received the same values when it was restored from.
    core->Redo();
    EXPECT_EQ(Floor().WallsColor, 0x111111u);
    EXPECT_EQ(core->m_project.PrintTitle, u"Title");
}

TEST_F(CoreUndoTest, ExemptStateIsCarriedOnlyForFloorsInBoth)
{
    core->RecordUndo(true);
    core->m_project.AddFloor()->BkgScanFile = u"/upper.png";
    const std::string scan = WritePicture("ground.png");
    Floor().BkgScanFile = Wide(scan);
    core->Undo();
    EXPECT_EQ(core->m_project.GetFloorCount(), 1) << "the new floor goes";
    EXPECT_EQ(Narrow(Floor().BkgScanFile), scan);
    EXPECT_NE(core->m_backgroundPicture.Picture, nullptr);
    EXPECT_TRUE(core->m_backgroundPicture.Present);
}

TEST_F(CoreUndoTest, UndoOfAChangedPlanAreaAsksToFit)
{
    core->RecordUndo(true);
    core->m_project.Width += 100;
    EXPECT_TRUE(core->Undo());
    EXPECT_TRUE(helper.Called("UpdatePlanView 11"));
}

TEST_F(CoreUndoTest, DisarmedRecordStoresOneSnapshotForAWholeAction)
{
    const int before = Snapshots();
    core->RecordUndo(false);
    core->RecordUndo(true);
    core->RecordUndo(true);
    EXPECT_EQ(Snapshots(), before + 2) << "the action's snapshot, then the next one";
    EXPECT_EQ(core->m_lastNudgedPart, -1);
}

TEST_F(CoreUndoTest, CommandsOnAnEmptySelectionRecordNothing)
{
    AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    const int before = Snapshots();
    core->RemoveSelected();
    core->SetLock(1);
    core->AlignSelection(1);
    core->DistributeSelection(7);
    core->PlaceToLayer(0);
    core->RemoveAllLabels();
    core->RemoveAllDimensionLines();
    EXPECT_EQ(Snapshots(), before);
    EXPECT_FALSE(core->m_project.IsModified());
    EXPECT_TRUE(Floor().Parts[0].Present);
}

TEST_F(CoreUndoTest, AnActiveModeTakesRecordUndoAndRedo)
{
    const int before = Snapshots();
    ASSERT_EQ(core->SetViewpointsEditorMode(true, false), 1);
    core->RecordUndo(true);
    core->m_project.Width = 900;
    EXPECT_EQ(Snapshots(), before) << "the main list is untouched";
    EXPECT_TRUE(core->m_viewpointsEditor->CanUndo());
    core->Undo();
    EXPECT_DOUBLE_EQ(core->m_project.Width, 500);
    core->Redo();
    EXPECT_DOUBLE_EQ(core->m_project.Width, 900);
    EXPECT_EQ(Snapshots(), before);
}
