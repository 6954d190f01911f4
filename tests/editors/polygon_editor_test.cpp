// The polygon editing mode: the scratch document while it runs, the outline written back
// into the object's own frame on accept, the project untouched on discard, and the
// mode's own undo.
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/command_ids.h"
#include "tests/editors/polygon_editor_fixture.h"

using namespace mirvale_test;

namespace {

// A stored point of the object on the plan.
CPlDPoint OnPlan(const CPlPart& part, const CPlDPoint& stored)
{
    const double r = part.Rotation * M_PI / 180.0;
    const double u = stored.x * part.Width / 1000.0;
    const double v = stored.y * part.Height / 1000.0;
    return CPlDPoint(part.PosX + u * std::cos(r) - v * std::sin(r), part.PosY + u * std::sin(r) + v * std::cos(r));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(PolygonEditorTest, ModeWorksOnAScratchFloorHoldingOnlyTheHiddenOutline)
{
    const int other = AddObject(EPlPartType::Rectangle, 400, 400, 50, 50);
    const int index = AddPolygon(100, 100, 200, 100, {{0, 0}, {1000, 0}, {500, 1000}}, 90);
    Floor().Parts[index].Polygon.Flags.clear();  // fewer flags than points
    Enter(index);

    EXPECT_EQ(core->ActiveEditor(), &Editor());
    EXPECT_EQ(Narrow(Editor().GetName()), "Polygon Editor");
    EXPECT_EQ(Editor().State(), kPlPolyStateEditing);
    ASSERT_EQ(Floor().Parts.size(), 1u);
    EXPECT_FALSE(Floor().Parts[0].Present) << "the editor paints the outline itself";
    EXPECT_EQ(Editor().GetWorkingProject()->GetCurrentFloor()->Parts.size(), 2u);
    ASSERT_EQ(Outline().Count(), 3);
    EXPECT_EQ(Outline().Flags, std::vector<bool>(3, false));
    // Turned by 90 degrees about (100, 100): own x runs down the plan, own y to the left.
    EXPECT_NEAR(Outline().Points[1].x, 100, 1e-9);
    EXPECT_NEAR(Outline().Points[1].y, 300, 1e-9);
    EXPECT_NEAR(Outline().Points[2].x, 0, 1e-9);
    EXPECT_NEAR(Outline().Points[2].y, 200, 1e-9);
    EXPECT_EQ(Editor().GetCursorKind(0, X(100), Y(300)), 4) << "a point handle";

    core->SetPolygonEditorMode(false, true, -1, nullptr);
    ASSERT_EQ(Floor().Parts.size(), 2u);
    EXPECT_TRUE(Floor().Parts[other].Present);
    EXPECT_DOUBLE_EQ(Floor().Parts[index].Rotation, 90);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(Editor().GetWorkingProject()->GetCurrentFloor()->Parts.size(), 0u) << "the copy is freed";
}

TEST_F(PolygonEditorTest, DrawnOutlineIsWrittenBackSpanningTheBox)
{
    const int index = AddPolygon(0, 0, 50, 50);
    const int before = Snapshots();
    Enter(index);
    ASSERT_EQ(Editor().State(), kPlPolyStateWaiting);
    Click(100, 100);
    Click(300, 100);
    DoubleClick(300, 200);
    ASSERT_EQ(Editor().State(), kPlPolyStateEditing);
    Accept();

    const CPlPart& part = Floor().Parts[index];
    EXPECT_DOUBLE_EQ(part.PosX, 100);
    EXPECT_DOUBLE_EQ(part.PosY, 100);
    EXPECT_DOUBLE_EQ(part.Width, 200);
    EXPECT_DOUBLE_EQ(part.Height, 100);
    ASSERT_EQ(part.Polygon.Count(), 3);
    const CPlDPoint expected[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(part.Polygon.Points[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(part.Polygon.Points[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_EQ(part.Polygon.Orientation, 2) << "clockwise on the screen";
    EXPECT_TRUE(part.Present);
    // Drawing records no snapshot inside the mode, yet the object changed.
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_TRUE(core->m_project.IsModified());
}

TEST_F(PolygonEditorTest, TurnedObjectKeepsItsRotationAndFitsItsCurvedOutline)
{
    const int index = AddPolygon(300, 100, 200, 100, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 90);
    Enter(index);
    Editor().Select(kPlPolySelectSegment, 1);
    ASSERT_TRUE(Editor().ExecuteCommand(kPlCmdCurvedSegment));
    const CPlDPolygon edited = Outline();
    Accept();

    const CPlPart& part = Floor().Parts[index];
    EXPECT_DOUBLE_EQ(part.Rotation, 90);
    ASSERT_EQ(part.Polygon.Count(), 4);
    EXPECT_EQ(part.Polygon.Flags, (std::vector<bool>{false, true, false, false}));
    for (int i = 0; i < 4; ++i) {
        const CPlDPoint back = OnPlan(part, part.Polygon.Points[i]);
        // Position and size are rounded after the points were scaled.
        EXPECT_NEAR(back.x, edited.Points[i].x, 0.05) << i;
        EXPECT_NEAR(back.y, edited.Points[i].y, 0.05) << i;
    }
    // The box is the outline's curved extent in the object's own frame.
    CPlDPolygon turned = edited;
    for (CPlDPoint& p : turned.Points)
        p = CPlDPoint(p.y, -p.x);  // plan onto the frame turned by 90 degrees
    const CPlDRect box = turned.CurveBoundingBox();
    EXPECT_NEAR(part.Width, box.right - box.left, 0.01);
    EXPECT_NEAR(part.Height, box.bottom - box.top, 0.01);
    EXPECT_NEAR(part.PosX, -box.top, 0.01);
    EXPECT_NEAR(part.PosY, box.left, 0.01);
    EXPECT_GT(part.Width, 200) << "the curve bulges out of the old box";
    EXPECT_LT(part.Polygon.Points[1].x, 1000) << "the points lie inside the curve's extent";
}

TEST_F(PolygonEditorTest, AcceptWithoutAnOutlineOrAChangeWritesNothing)
{
    // The stored outline does not span the box: an accept without changes keeps it as it is.
    const int index = AddPolygon(100, 100, 200, 100, {{100, 100}, {900, 100}, {500, 900}});
    const int before = Snapshots();
    Enter(index);
    Accept();
    EXPECT_DOUBLE_EQ(Floor().Parts[index].Width, 200);
    EXPECT_DOUBLE_EQ(Floor().Parts[index].Polygon.Points[0].x, 100);
    EXPECT_EQ(Snapshots(), before);
    EXPECT_FALSE(core->m_project.IsModified());

    // A first click, then a double click: 2 points, the outline is dropped.
    const int empty = AddPolygon(0, 0, 50, 40);
    Enter(empty);
    Click(100, 100);
    DoubleClick(200, 100);
    EXPECT_EQ(Outline().Count(), 0);
    Accept();
    EXPECT_EQ(Floor().Parts[empty].Polygon.Count(), 0);
    EXPECT_DOUBLE_EQ(Floor().Parts[empty].Width, 50);
}

TEST_F(PolygonEditorTest, FlatOutlineKeepsTheOldOneWithAMessage)
{
    const int index = AddBox();
    Enter(index);
    // All four points onto one horizontal line.
    for (int i = 0; i < 4; ++i)
        Editor().Outline().Points[i].y = 100;
    Accept();
    EXPECT_DOUBLE_EQ(Floor().Parts[index].Height, 100);
    EXPECT_DOUBLE_EQ(Floor().Parts[index].Polygon.Points[2].y, 1000);
    ASSERT_EQ(tools.boxes.size(), 1u);
    EXPECT_EQ(tools.boxes[0].caption, "Warning");
}

TEST_F(PolygonEditorTest, DiscardSavesTheProjectByteForByte)
{
    AddObject(EPlPartType::Rectangle, 400, 400, 50, 50);
    const int index = AddBox();
    const std::string first = root / "before.mvp";
    const std::string second = root / "after.mvp";
    ASSERT_TRUE(core->m_project.Save(Wide(first), false));
    Enter(index);
    Drag({300, 100}, {350, 80});
    ASSERT_NEAR(Outline().Points[1].x, 350, 1e-9);
    tools.boxAnswers = {kPlMsgResultYes};
    Key(kPlKeyEsc);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    ASSERT_EQ(tools.boxes.size(), 1u) << "asked before losing the drag";
    ASSERT_TRUE(core->m_project.Save(Wide(second), false));
    EXPECT_EQ(ReadFile(first), ReadFile(second));
}

TEST_F(PolygonEditorTest, GivenObjectIsEditedWithTheCoresHandlesAndHandedBack)
{
    auto frame = std::make_unique<CPlPart>();
    frame->Type = EPlPartType::PageArea;
    frame->Present = true;
    frame->Selected = true;
    frame->PosX = 10;
    frame->PosY = 20;
    frame->Width = 300;
    frame->Height = 200;
    AddObject(EPlPartType::Rectangle, 400, 400, 50, 50);
    ASSERT_EQ(core->SetPolygonEditorMode(true, false, -1, std::move(frame)), 1);
    EXPECT_EQ(Editor().StartMode(), kPlPolyStartGivenObject);
    ASSERT_EQ(Floor().Parts.size(), 1u);
    EXPECT_TRUE(Floor().Parts[0].Present);
    EXPECT_FALSE(Editor().OnMouseDown(kPlButtonLeft, 0, 5, 5)) << "the core's tools act";
    EXPECT_EQ(Editor().GetCursorKind(0, 5, 5), 1);

    // One drag through the core's undo hook is one snapshot.
    core->RecordUndo(false);
    Floor().Parts[0].PosX = 50;
    core->RecordUndo(true);
    EXPECT_TRUE(Editor().CanUndo());
    core->Undo();
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 10);
    core->Redo();
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 50);

    Key(kPlKeyEnter, kPlCtrlBit);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(Editor().EditedObject(), nullptr);
    const std::unique_ptr<CPlPart> finished = Editor().TakeFinishedObject();
    ASSERT_NE(finished, nullptr);
    EXPECT_DOUBLE_EQ(finished->PosX, 50);
    EXPECT_EQ(Floor().Parts.size(), 1u) << "the project is back";
    EXPECT_EQ(Editor().TakeFinishedObject(), nullptr) << "handed over once";
}

TEST_F(PolygonEditorTest, DragIsOneSnapshotAndUndoComesBackToIt)
{
    const int index = AddBox();
    Enter(index);
    EXPECT_FALSE(Editor().CanUndo());
    Editor().Undo();  // nothing to undo: nothing happens
    Editor().Redo();
    EXPECT_NEAR(Outline().Points[1].x, 300, 1e-9);

    Drag({300, 100}, {340, 60});
    EXPECT_NEAR(Outline().Points[1].x, 340, 1e-9);
    Editor().Select(kPlPolySelectPoint, 1);
    core->Undo();
    EXPECT_NEAR(Outline().Points[1].x, 300, 1e-9);
    EXPECT_FALSE(Editor().CanUndo()) << "the drag was one step";
    EXPECT_EQ(Editor().SelectionKind(), kPlPolySelectNone);
    EXPECT_EQ(Editor().SelectedIndex(), 1);
    core->Redo();
    EXPECT_NEAR(Outline().Points[1].x, 340, 1e-9);
    EXPECT_FALSE(Editor().CanRedo());
    Editor().Redo();  // at the newest snapshot: nothing to restore
    EXPECT_NEAR(Outline().Points[1].x, 340, 1e-9);
    core->Undo();
    EXPECT_NEAR(Outline().Points[1].x, 300, 1e-9) << "the same outline as the first undo";
}

TEST_F(PolygonEditorTest, UndoKeepsThirtyNineOfFortyFiveChanges)
{
    const int index = AddBox();
    Enter(index);
    for (int i = 0; i < 45; ++i)
        ASSERT_TRUE(Editor().ExecuteCommand(kPlCmdMirror));
    int undone = 0;
    while (Editor().CanUndo() && undone < 100) {
        core->Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 39);
}

TEST_F(PolygonEditorTest, UndoToADrawingSnapshotWaitsForANewFirstClick)
{
    const int index = AddBox();
    Enter(index);
    Editor().RecordUndo(true);
    Editor().Outline().Points.resize(2);
    Editor().Outline().Flags.resize(2);
    Editor().RecordUndo(true);
    core->Undo();
    EXPECT_EQ(Editor().State(), kPlPolyStateWaiting);
    EXPECT_EQ(Outline().Count(), 2);
}
