// The wall editing mode: entering and leaving with accept or discard, the measurement
// lines it edits, its own undo, and the wizard's use without a view.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "editors/wall_editor.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two floors, each a room of four walls with a door, a window and a table.
void BuildTwoFloors(CPlAppCore& core)
{
    CPlProject& project = core.m_project;
    project.Width = 800;
    project.Height = 500;
    project.AddFloor();
    for (int i = 0; i < project.GetFloorCount(); ++i) {
        CPlFloor& floor = *project.GetFloor(i);
        floor.RoomWalls.MakeRectangle(800, 500, 10, 265);
        floor.RoomWalls.isDefaultRoom = false;
        floor.RoomWalls.AppendWall().Set(400, 0, 400, 500, kPlWallBodyCentred, 10, 265, 265);
        floor.RoomWalls.UpdateJoins();
        const EPlPartType types[3] = {EPlPartType::Door, EPlPartType::Window, EPlPartType::Circle};
        for (EPlPartType type : types) {
            int index = 0;
            CPlPart& part = *floor.AddPart(&index, true);
            part.Type = type;
            part.PosX = 100 + 100 * index;
            part.PosY = 200;
            part.Width = 80;
            part.Height = 10;
            part.Present = true;
        }
    }
}

class WallEditorTest : public CoreTest {
protected:
    void SetUp() override
    {
        InstallWallEditor();
        CoreTest::SetUp();
        BuildTwoFloors(*core);
        core->RebuildFloorPlan();
        helper.calls.clear();
    }
    void TearDown() override
    {
        CoreTest::TearDown();
        RegisterWallEditorMaker(nullptr);
    }

    CPlWallEditor& Editor() { return static_cast<CPlWallEditor&>(*core->m_wallEditor); }

    int AddLine(double x, int32_t appTag)
    {
        const int index = AddObject(EPlPartType::MeasLine, x, 10, 25, 100);
        Floor().Parts[index].AppTag = appTag;
        return index;
    }

    // The present measurement lines of the current floor with the given AppTag.
    int LinesTagged(int32_t appTag)
    {
        int count = 0;
        for (const CPlPart& part : Floor().Parts)
            if (part.Present && part.Type == EPlPartType::MeasLine && part.AppTag == appTag)
                ++count;
        return count;
    }

    int PresentParts()
    {
        int count = 0;
        for (const CPlPart& part : Floor().Parts)
            count += part.Present ? 1 : 0;
        return count;
    }
};

TEST_F(WallEditorTest, CoreMakesTheRegisteredEditor)
{
    EXPECT_NE(dynamic_cast<CPlWallEditor*>(core->m_wallEditor.get()), nullptr);
    EXPECT_EQ(Editor().GetName(), CPlStringW(u"Wall Editor"));
}

TEST_F(WallEditorTest, AcceptWithoutChangeRecordsNoUndoStep)
{
    const int before = Snapshots();
    ASSERT_EQ(core->SetWallEditorMode(true, false, false), 1);
    EXPECT_EQ(core->ActiveEditor(), &Editor());
    EXPECT_EQ(PresentParts(), 0) << "the objects are all out while the mode runs";
    EXPECT_EQ(core->SetWallEditorMode(false, false, false), 1);
    EXPECT_EQ(Snapshots(), before);
    EXPECT_FALSE(core->m_project.IsModified());
    EXPECT_EQ(PresentParts(), 3) << "the objects are back";
}

TEST_F(WallEditorTest, AcceptedChangeIsOneUndoStepThatRestoresEverything)
{
    const std::string path = root / "before.mvp";
    ASSERT_TRUE(core->m_project.Save(Wide(path), false));
    const int before = Snapshots();
    core->SetWallEditorMode(true, false, false);
    const int split = Floor().RoomWalls.wallCount;
    EXPECT_EQ(split, 7) << "the middle wall cuts the top and bottom walls";
    core->RecordUndo(true);
    Floor().RoomWalls.walls[0].end.x = 900;
    Floor().RoomWalls.walls[0].UpdateDirection();
    core->RecordUndo(true);
    Floor().RoomWalls.RemoveWall(4);
    core->SetWallEditorMode(false, false, false);

    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_TRUE(core->m_project.IsModified());
    EXPECT_EQ(Floor().RoomWalls.wallCount, split - 1) << "the edited walls stay";
    EXPECT_EQ(PresentParts(), 3);
    core->Undo();
    const std::string after = root / "after.mvp";
    ASSERT_TRUE(core->m_project.Save(Wide(after), false));
    EXPECT_EQ(FileBytes(after), FileBytes(path));
}

TEST_F(WallEditorTest, DiscardRestoresEveryFloorToTheSavedBytes)
{
    const std::string path = root / "before.mvp";
    ASSERT_TRUE(core->m_project.Save(Wide(path), false));
    const int before = Snapshots();
    core->SetWallEditorMode(true, false, false);
    core->RecordUndo(true);
    for (int i = 0; i < core->m_project.GetFloorCount(); ++i) {
        CPlFloor& floor = *core->m_project.GetFloor(i);
        floor.RoomWalls.walls[0].start.y = -40;
        floor.RoomWalls.holes.emplace_back();
        floor.FloorPlanDef.Items.clear();
    }
    EXPECT_EQ(core->LeaveSpecialEditor(true), 1);
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Walls were modified. Do you really want to lose all changes?");
    EXPECT_EQ(helper.boxes[0].flags, 20);

    EXPECT_EQ(Snapshots(), before);
    const std::string after = root / "after.mvp";
    ASSERT_TRUE(core->m_project.Save(Wide(after), false));
    EXPECT_EQ(FileBytes(after), FileBytes(path));
}

TEST_F(WallEditorTest, AcceptMergesTheEditedMeasurementLines)
{
    const int moved = AddLine(100, 0);
    const int deleted = AddLine(200, 4);
    const int wallLine = AddLine(300, 1);
    const int odd = AddLine(400, 3);
    const int negative = AddLine(500, -2);
    core->SetWallEditorMode(true, false, false);
    ASSERT_EQ(PresentParts(), 4) << "movable lines only: not the wall dimension line";

    for (CPlPart& part : Floor().Parts) {
        if (part.AppTag == 100 + moved)
            part.PosX = 150;
        if (part.AppTag == 100 + deleted)
            part.Present = false;
    }
    AddLine(600, 0);
    core->RecordUndo(true);
    core->SetWallEditorMode(false, false, false);

    EXPECT_DOUBLE_EQ(Floor().Parts[moved].PosX, 150);
    EXPECT_EQ(Floor().Parts[moved].AppTag, 0);
    for (const CPlPart& part : Floor().Parts)
        EXPECT_FALSE(part.Present && part.Type == EPlPartType::MeasLine && part.PosX == 200)
            << "the deleted line is gone";
    EXPECT_DOUBLE_EQ(Floor().Parts[deleted].PosX, 600) << "its free slot took the drawn line";
    EXPECT_TRUE(Floor().Parts[wallLine].Present);
    EXPECT_DOUBLE_EQ(Floor().Parts[wallLine].PosX, 300);
    EXPECT_EQ(LinesTagged(3), 1) << "an odd tag is matched back, not duplicated";
    EXPECT_EQ(LinesTagged(-2), 1);
    EXPECT_EQ(Floor().Parts[odd].AppTag, 3);
    EXPECT_EQ(Floor().Parts[negative].AppTag, -2);
    EXPECT_EQ(LinesTagged(0), 2) << "the moved line and the one drawn in the mode";
    EXPECT_EQ(PresentParts(), 3 + 4 + 1);
}

TEST_F(WallEditorTest, UndoKeepsAtMostFortySnapshots)
{
    core->SetWallEditorMode(true, false, false);
    for (int i = 0; i < 60; ++i) {
        core->RecordUndo(true);
        core->m_project.Width = 500 + i;
    }
    int undos = 0;
    while (Editor().CanUndo() && undos < 100) {
        Editor().Undo();
        ++undos;
    }
    EXPECT_LT(undos, 40);
    EXPECT_GT(undos, 30);
    EXPECT_DOUBLE_EQ(core->m_project.Width, 500 + 60 - 1 - undos);
}

TEST_F(WallEditorTest, UndoAnswersWhetherTheExtentsMoved)
{
    core->SetWallEditorMode(true, false, false);
    core->RecordUndo(true);
    core->m_project.Width += 1e-8;
    EXPECT_EQ(Editor().Undo(), 0);
    core->RecordUndo(true);
    core->m_project.SpaceAround[3] += 0.5;
    EXPECT_EQ(Editor().Undo(), 1);
    EXPECT_EQ(Editor().Redo(), 1);
}

TEST_F(WallEditorTest, HiddenStartLeavesTheFloorsAndHasNoUndo)
{
    CPlProject wizard;
    CPlFloorPlan plan;
    Editor().Start(true, true);
    Editor().SetTarget(&wizard, &plan);
    EXPECT_EQ(PresentParts(), 3);
    Editor().RecordUndo(true);
    EXPECT_FALSE(Editor().CanUndo());
    wizard.Width = 640;
    Editor().CommitToCore();
    EXPECT_DOUBLE_EQ(core->m_project.Width, 640);
    EXPECT_TRUE(helper.Called("UpdatePlanView 11"));
    EXPECT_TRUE(Editor().EndEditing(true));
    EXPECT_DOUBLE_EQ(core->m_project.Width, 800) << "cancel gives the core its project back";
    EXPECT_EQ(core->ActiveEditor(), nullptr);
}

}  // namespace
