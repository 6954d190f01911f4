// The wall editor's drawing tools: walls, wall polygons and floor openings drawn with the
// mouse, with snapping, splitting, magnets, 45-degree steps and the live length label;
// its commands, keys and context menu.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_ids.h"
#include "editors/wall_editor.h"
#include "editors/wall_editor_geometry.h"
#include "editors/wall_tool_states.h"
#include "tests/core/core_test_support.h"
#include "tests/editors/wall_editor_fixture.h"

using namespace mirvale_test;

namespace {

using WallToolsTest = WallEditorTest;

TEST_F(WallToolsTest, PressAndReleaseAtOnePointMakesNoWallAndEndsTheTool)
{
    Enter();
    core->ExecuteCommand(kPlCmdNewWall);
    EXPECT_EQ(Editor().m_state, kPlWallStateNewWall);
    Press(300, 300);
    EXPECT_EQ(Editor().m_state, kPlWallStateNewWallDrawing);
    Release(300, 300);
    EXPECT_EQ(Walls().wallCount, 0);
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);
    EXPECT_TRUE(tools.Called("SetStatusText "));
    EXPECT_EQ(tools.tools.back(), 0) << "command 33 chose the selection tool";
    EXPECT_FALSE(Editor().CanUndo());
}

TEST_F(WallToolsTest, StartNearAWallLiesOnItsCentreLineAndSplitsItWithTheInterpolatedHeight)
{
    const struct {
        double offset;
        bool snaps;
    } rows[] = {{15, true}, {16, false}, {-15, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.offset);
        Walls().walls.clear();
        Walls().wallCount = 0;
        AddWall(0, 100, 400, 100, 200, 300);
        Enter();
        core->ExecuteCommand(kPlCmdNewWall);
        Press(200, 100 + row.offset);
        Move(200, 400);
        Release(200, 400);
        if (row.snaps) {
            EXPECT_EQ(Walls().wallCount, 3);
            EXPECT_TRUE(HasWall(200, 100, 200, 400));
            EXPECT_TRUE(HasWall(0, 100, 200, 100));
            EXPECT_TRUE(HasWall(200, 100, 400, 100));
            const CPlWall* left = nullptr;
            for (const CPlWall& wall : Walls().walls)
                if (wall.start.x == 0)
                    left = &wall;
            ASSERT_NE(left, nullptr);
            EXPECT_DOUBLE_EQ(left->endHeight, 250);
            EXPECT_DOUBLE_EQ(WallFrom(200, 400)->startHeight, 250) << "the new wall starts at the split height";
        } else {
            EXPECT_EQ(Walls().wallCount, 2);
            EXPECT_TRUE(HasWall(200, 116, 200, 400));
        }
        EXPECT_TRUE(Editor().CanUndo());
        core->SetWallEditorMode(false, true, false);
    }
}

TEST_F(WallToolsTest, WallPolygonEndsByDoubleClickOrRightClick)
{
    Enter();
    core->ExecuteCommand(kPlCmdNewWallPolygon);
    Click(100, 100);
    EXPECT_EQ(Walls().wallCount, 0) << "the first point makes no wall";
    Click(300, 100);
    Click(300, 300);
    EXPECT_EQ(Editor().m_state, kPlWallStateNewWallPolygonDrawing);
    EXPECT_TRUE(Editor().OnDoubleClick(X(300), Y(300)));
    EXPECT_EQ(Walls().wallCount, 2);
    EXPECT_TRUE(HasWall(100, 100, 300, 100));
    EXPECT_TRUE(HasWall(300, 100, 300, 300));
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);

    core->SetWallEditorMode(false, true, false);
    Enter();
    core->ExecuteCommand(kPlCmdNewWallPolygon);
    Click(100, 100);
    Click(300, 100);
    Click(300, 300);
    Click(100, 300, kPlButtonRight);
    EXPECT_EQ(Walls().wallCount, 3);
    EXPECT_TRUE(HasWall(300, 300, 100, 300));
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);
}

TEST_F(WallToolsTest, RectangleOpeningIsTheSameDrawnEitherWay)
{
    Enter();
    std::vector<CPlHoleInFloor> made;
    const double corners[2][4] = {{100, 120, 250, 300}, {250, 300, 100, 120}};
    for (const auto& corner : corners) {
        core->ExecuteCommand(kPlCmdNewFloorOpening);
        Press(corner[0], corner[1]);
        Move(corner[2], corner[3]);
        Release(corner[2], corner[3]);
        ASSERT_FALSE(Walls().holes.empty());
        made.push_back(Walls().holes.back());
    }
    ASSERT_EQ(made.size(), 2u);
    for (const CPlHoleInFloor& hole : made) {
        EXPECT_EQ(hole.kind, kPlHoleRectangle);
        EXPECT_DOUBLE_EQ(hole.position.x, 100);
        EXPECT_DOUBLE_EQ(hole.position.y, 120);
        EXPECT_DOUBLE_EQ(hole.width, 150);
        EXPECT_DOUBLE_EQ(hole.depth, 180);
    }
    core->ExecuteCommand(kPlCmdNewEllipticalFloorOpening);
    Press(10, 10);
    Move(50, 30);
    Release(50, 30);
    EXPECT_EQ(Walls().holes.back().kind, kPlHoleEllipse);
}

TEST_F(WallToolsTest, FlatOpeningsAreNotMadeAndRecordNoUndo)
{
    Enter();
    core->ExecuteCommand(kPlCmdNewFloorOpening);
    Press(100, 100);
    Move(100, 300);
    Release(100, 300);
    EXPECT_TRUE(Walls().holes.empty());
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);

    // A polygon closed on its second point has two points only.
    core->ExecuteCommand(kPlCmdNewPolygonalFloorOpening);
    Press(100, 100);
    Move(200, 100);
    Press(200, 100);
    EXPECT_TRUE(Editor().OnDoubleClick(X(200), Y(100)));
    EXPECT_TRUE(Walls().holes.empty());
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);

    core->ExecuteCommand(kPlCmdNewPolygonalFloorOpening);
    Press(100, 100);
    Move(200, 100);
    Press(200, 100);
    Move(200, 200);
    Press(200, 200);
    Editor().OnDoubleClick(X(200), Y(200));
    ASSERT_EQ(Walls().holes.size(), 1u);
    EXPECT_EQ(Walls().holes[0].kind, kPlHolePolygon);
    EXPECT_EQ(Walls().holes[0].polygon.Count(), 3);
    EXPECT_TRUE(Editor().CanUndo());
}

TEST_F(WallToolsTest, ElementDropsWhenItsReleaseNeverArrived)
{
    Enter();
    core->ExecuteCommand(kPlCmdNewWall);
    Press(100, 100);
    tools.leftDown = false;
    Move(300, 100);
    EXPECT_EQ(Editor().m_state, kPlWallStateNewWall);
    EXPECT_EQ(Walls().wallCount, 0);
    EXPECT_FALSE(Editor().CanUndo());
}

TEST_F(WallToolsTest, RubberBandStepsAndMagnets)
{
    Enter();
    CPlWallEditor& editor = Editor();
    editor.m_state = kPlWallStateNewWallDrawing;
    const CPlDPoint s(200, 200);
    const struct {
        double dx, dy;
        int shift;
        double ex, ey;
    } rows[] = {
        {100, -30, kPlShiftBit, 100, 0},  // heading 90, the horizontal length
        {100, -60, kPlShiftBit, 82, -82},  // heading 45, the Euclidean length 116.6
        {-30, -100, kPlShiftBit, 0, -100},  // heading 0, the vertical length
        {2, 150, 0, 0, 150},  // the magnet to the start's x
        {-2, 150, 0, 0, 150},
        {80, 2, 0, 80, 0},  // the magnet to the start's y
        {3, 150, 0, 3, 150},  // outside the magnet
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << "," << row.dy);
        editor.m_anchorPoint = s;
        editor.TrackNewWall(row.shift, s.x + row.dx, s.y + row.dy, false);
        EXPECT_DOUBLE_EQ(editor.m_mousePoint.x - s.x, row.ex);
        EXPECT_DOUBLE_EQ(editor.m_mousePoint.y - s.y, row.ey);
    }
    EXPECT_EQ(core->m_toolLineKind, kPlToolLineLine);
    EXPECT_EQ(editor.m_tempDimensionParts.size(), 2u) << "the x and y lines are made once";
}

TEST_F(WallToolsTest, LengthLabelShowsTheHeadingOffTheAxes)
{
    Enter();
    CPlWallEditor& editor = Editor();
    editor.m_state = kPlWallStateNewWallDrawing;
    const double kRad = 3.14159265358979323846 / 180.0;
    const struct {
        double heading;
        const char* suffix;
    } rows[] = {{30.0004, " @ 30\u00B0"}, {29.97, " @ 29.9\u00B0"}, {90.5, ""}, {180, ""}, {135, " @ 135\u00B0"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.heading);
        editor.m_anchorPoint = CPlDPoint(400, 300);
        tools.labels.clear();
        editor.TrackNewWall(0, 400 + 200 * std::sin(row.heading * kRad), 300 - 200 * std::cos(row.heading * kRad),
                            false);
        ASSERT_EQ(tools.labels.size(), 1u);
        const std::string& label = tools.labels[0];
        const std::string suffix = row.suffix;
        EXPECT_EQ(label.find(" @ ") == std::string::npos, suffix.empty()) << label;
        if (!suffix.empty()) {
            ASSERT_GE(label.size(), suffix.size());
            EXPECT_EQ(label.substr(label.size() - suffix.size()), suffix);
            // The length of the end points rounded to whole units comes first.
            EXPECT_NEAR(std::stod(label.substr(0, label.find(' '))), 200, 1.0) << label;
        }
    }
}

TEST_F(WallToolsTest, PolygonalOpeningWithShiftStepsBy22AndAHalfDegrees)
{
    Enter();
    core->ExecuteCommand(kPlCmdNewPolygonalFloorOpening);
    Press(100, 400);
    EXPECT_EQ(Editor().m_state, kPlWallStateNewPolygonalOpeningDrawing);
    // 30 degrees from the first point: (100, -173.2).
    Move(200, 400 - 173.2, kPlShiftBit);
    const CPlDPoint& last = Editor().m_polygon.Points.back();
    const double kRad = 3.14159265358979323846 / 180.0;
    // Rounded to the project's whole units.
    EXPECT_DOUBLE_EQ(last.x, std::round(100 + 173.2 * std::sin(22 * kRad)));
    EXPECT_DOUBLE_EQ(last.y, std::round(400 - 173.2 * std::cos(22 * kRad)));
    // The magnet to the first point's axes.
    Move(102, 250);
    EXPECT_DOUBLE_EQ(Editor().m_polygon.Points.back().x, 100);
}

TEST_F(WallToolsTest, NewWallInLineTakesTheAlignmentAndThicknessOfTheWallItContinues)
{
    AddWall(0, 100, 200, 100, 265, 265, kPlWallBodyLeft, 30);
    AddWall(200, 100, 200, 300, 265, 265, kPlWallBodyCentred, 10);
    Enter();
    core->ExecuteCommand(kPlCmdNewWall);
    Press(200, 100);
    Move(400, 100);
    Release(400, 100);
    const CPlWall* added = nullptr;
    for (const CPlWall& wall : Walls().walls)
        if (wall.end.x == 400)
            added = &wall;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->alignment, kPlWallBodyLeft);
    EXPECT_DOUBLE_EQ(added->thickness, 30);
    EXPECT_EQ(Editor().m_newWallAlignment, kPlWallBodyLeft);
    EXPECT_EQ(Walls().wallCount, 3) << "a wall ending at a control point splits nothing";
}

TEST_F(WallToolsTest, SnapToAWallReachesFifteenPixelsAtAnyZoom)
{
    AddWall(0, 0, 400, 0);
    for (double zoom : {1.0, 0.5, 2.0}) {
        SCOPED_TRACE(zoom);
        bool snapped = false;
        int wall = -1;
        const CPlDPoint at = SnapPointToWall(Floor(), zoom, CPlDPoint(100 * zoom, 15), snapped, nullptr, wall);
        EXPECT_TRUE(snapped);
        EXPECT_EQ(wall, 0);
        EXPECT_DOUBLE_EQ(at.y, 0);
        SnapPointToWall(Floor(), zoom, CPlDPoint(100 * zoom, 16), snapped, nullptr, wall);
        EXPECT_FALSE(snapped);
        EXPECT_TRUE(IsPointNearWall(Floor(), zoom, CPlDPoint(100 * zoom, 16), 16));
        EXPECT_FALSE(IsPointNearWall(Floor(), zoom, CPlDPoint(100 * zoom, 16), 15));
    }
}

TEST_F(WallToolsTest, CommandsAllowedWhileWallsAreEdited)
{
    Enter();
    const std::vector<int> allowed = {12, 13, 15, 16, 23, 33, 34, 35, 36, 37, 38, 45, 46};
    for (int command = 0; command < 200; ++command) {
        const bool expected = std::find(allowed.begin(), allowed.end(), command) != allowed.end();
        EXPECT_EQ(Editor().IsCommandAllowed(command), expected) << command;
    }
}

TEST_F(WallToolsTest, ContextMenuOffersWhatTheElementAllows)
{
    AddWall(0, 100, 200, 100);
    AddWall(200, 100, 400, 100);
    AddWall(200, 100, 200, 300);
    CPlHoleInFloor polygonal;
    polygonal.kind = kPlHolePolygon;
    polygonal.polygon.Points = {CPlDPoint(500, 500), CPlDPoint(600, 500), CPlDPoint(600, 560)};
    Walls().holes.push_back(polygonal);
    Enter();
    CPlWallEditor& editor = Editor();
    auto shown = [&](int command) { return core->IsCommandEnabled(command); };
    auto caption = [&](int command) { return Narrow(core->GetCommandText(command, false)); };

    editor.m_contextKind = 2;
    editor.m_contextIndex = 0;
    EXPECT_TRUE(shown(kPlCmdProperties) && shown(kPlCmdRemove) && shown(kPlCmdAddControlPoint)
                && shown(kPlCmdDimensionThisWall));
    EXPECT_EQ(caption(kPlCmdProperties), "Wall Properties...");
    EXPECT_EQ(caption(kPlCmdRemove), "Remove Wall");
    EXPECT_EQ(caption(kPlCmdAddControlPoint), "Add Control Point");
    EXPECT_EQ(caption(kPlCmdDimensionThisWall), "Dimension This Wall");

    // The control point where three walls meet.
    editor.m_contextKind = 1;
    editor.m_selection.HitTest(200 * core->m_zoom, 100 * core->m_zoom);
    ASSERT_GE(editor.m_selection.CurrentObjectIndex(), 0);
    EXPECT_TRUE(shown(kPlCmdProperties));
    EXPECT_EQ(caption(kPlCmdProperties), "Control Point Properties...");
    EXPECT_FALSE(shown(kPlCmdRemove));
    // A free end of one wall.
    editor.m_selection.HitTest(0, 100 * core->m_zoom);
    EXPECT_TRUE(shown(kPlCmdRemove));
    EXPECT_EQ(caption(kPlCmdRemove), "Remove Control Point");

    editor.m_contextKind = 3;
    editor.m_contextIndex = 0;
    EXPECT_TRUE(shown(kPlCmdRemove));
    EXPECT_EQ(caption(kPlCmdRemove), "Remove Floor Opening");
    EXPECT_FALSE(shown(kPlCmdProperties)) << "a polygonal opening has no properties dialog";
    EXPECT_FALSE(shown(kPlCmdAddControlPoint));
    EXPECT_FALSE(shown(kPlCmdDimensionThisWall));
}

TEST_F(WallToolsTest, DimensionThisWallActsOnTheContextWallOnly)
{
    AddWall(0, 100, 400, 100);
    AddWall(0, 300, 400, 300);
    Enter();
    auto attached = [&](int wall) {
        int count = 0;
        for (const CPlPart& part : Floor().Parts)
            count += part.Present && part.Type == EPlPartType::MeasLine && part.WallLink == wall ? 1 : 0;
        return count;
    };
    Editor().m_contextKind = 0;
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdDimensionThisWall));
    EXPECT_EQ(attached(0) + attached(1), 0);
    Editor().m_contextKind = 2;
    Editor().m_contextIndex = 1;
    core->ExecuteCommand(kPlCmdDimensionThisWall);
    EXPECT_EQ(attached(0), 0);
    EXPECT_GE(attached(1), 1);
}

TEST_F(WallToolsTest, EscapeDependsOnTheTool)
{
    Enter();
    CPlWallEditor& editor = Editor();
    core->ExecuteCommand(kPlCmdNewWall);
    Press(100, 100);
    Move(200, 100);
    EXPECT_TRUE(editor.OnCommandKey(kPlKeyEsc, 0));
    EXPECT_EQ(editor.m_state, kPlWallStateNewWall) << "New Wall stays chosen";
    EXPECT_EQ(Walls().wallCount, 0);

    core->ExecuteCommand(kPlCmdNewWallPolygon);
    Click(100, 100);
    Click(200, 100);
    Move(200, 200);
    EXPECT_TRUE(editor.OnCommandKey(kPlKeyEsc, 0));
    EXPECT_EQ(editor.m_state, kPlWallStateSelect);
    EXPECT_EQ(tools.tools.back(), 0);
    EXPECT_EQ(Walls().wallCount, 1) << "the walls already made stay";

    // Idle and modified: the question; No keeps the mode.
    tools.boxAnswers = {kPlMsgResultNo};
    EXPECT_TRUE(editor.OnCommandKey(kPlKeyEsc, 0));
    ASSERT_EQ(tools.boxes.size(), 1u);
    EXPECT_EQ(tools.boxes[0].text, "Walls were modified. Do you really want to lose all changes?");
    EXPECT_EQ(core->ActiveEditor(), &editor);
    tools.boxAnswers = {kPlMsgResultYes};
    editor.OnCommandKey(kPlKeyEsc, 0);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(Walls().wallCount, 0) << "discarded";

    // Idle and unmodified: the mode ends at once.
    Enter();
    tools.boxes.clear();
    EXPECT_TRUE(Editor().OnCommandKey(kPlKeyEsc, 0));
    EXPECT_TRUE(tools.boxes.empty());
    EXPECT_EQ(core->ActiveEditor(), nullptr);
}

TEST_F(WallToolsTest, EnterAndTypedKeys)
{
    Enter();
    CPlWallEditor& editor = Editor();
    EXPECT_FALSE(editor.OnCommandKey(kPlKeyEnter, 0)) << "plain Enter is not consumed";
    const struct {
        char16_t key;
        int state;
    } rows[] = {{u'w', kPlWallStateNewWall}, {u'e', kPlWallStateNewWallPolygon}, {u'a', kPlWallStateSelect},
                {u'A', kPlWallStateSelect},  {u'W', kPlWallStateSelect},         {u'x', kPlWallStateSelect}};
    for (const auto& row : rows) {
        EXPECT_TRUE(editor.OnKeyPress(row.key));
        EXPECT_EQ(editor.m_state, row.state) << static_cast<char>(row.key);
    }
    for (char16_t passed : {u'+', u'-', u'*', u'/', u'l', u'm'})
        EXPECT_FALSE(editor.OnKeyPress(passed));
    EXPECT_FALSE(editor.OnKeyUp(kPlKeyShift, 0));
    EXPECT_TRUE(editor.OnKeyUp('Q', 0));

    // Ctrl+Enter during a drawing is consumed and does nothing; idle it accepts.
    core->ExecuteCommand(kPlCmdNewWall);
    Press(100, 100);
    EXPECT_TRUE(editor.OnCommandKey(kPlKeyEnter, kPlCtrlBit));
    EXPECT_EQ(core->ActiveEditor(), &editor);
    Move(300, 100);
    Release(300, 100);
    EXPECT_TRUE(editor.OnCommandKey(kPlKeyEnter, kPlCtrlBit));
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(Walls().wallCount, 1) << "accepted";
}

TEST_F(WallToolsTest, CancellingTheCoreToolFinishesThePolygonalOpening)
{
    Enter();
    core->ExecuteCommand(kPlCmdNewPolygonalFloorOpening);
    Press(100, 100);
    Move(200, 100);
    Press(200, 100);
    Move(200, 200);
    Press(200, 200);
    Move(150, 250);
    EXPECT_EQ(Editor().CancelAction(0), 1);
    ASSERT_EQ(Walls().holes.size(), 1u);
    EXPECT_EQ(Walls().holes[0].polygon.Count(), 4) << "the point that followed the mouse stays";
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);
}

TEST_F(WallToolsTest, EscapeDuringADragTakesItBack)
{
    AddWall(0, 100, 400, 100);
    Enter();
    CPlWallEditor& editor = Editor();
    const auto dragOnce = [&] {
        core->RecordUndo(true);
        Walls().walls[0].end.x += 50;
        Walls().walls[0].UpdateDirection();
        editor.m_state = kPlWallStateDragVertex;
        editor.m_actionUndoRecorded = true;
        EXPECT_TRUE(editor.OnCommandKey(kPlKeyEsc, 0));
    };
    dragOnce();
    EXPECT_DOUBLE_EQ(Walls().walls[0].end.x, 400);
    EXPECT_FALSE(editor.CanRedo()) << "the redo step is dropped";
    EXPECT_FALSE(editor.IsModified()) << "nothing earlier to undo";

    // With an earlier change the mode stays modified.
    core->RecordUndo(true);
    Walls().walls[0].start.x = -20;
    Walls().walls[0].UpdateDirection();
    dragOnce();
    EXPECT_DOUBLE_EQ(Walls().walls[0].start.x, -20);
    EXPECT_TRUE(editor.IsModified());
}

TEST_F(WallToolsTest, MovingAStraightRunCarriesItsCollinearPiecesAndStretchesTheWallsAtItsEnds)
{
    AddWall(0, 0, 200, 0);
    AddWall(200, 0, 400, 0);
    AddWall(400, 0, 400, 300);
    AddWall(0, 300, 400, 300);
    AddWall(0, 0, 0, 300);
    Enter();
    CPlWallEditor& editor = Editor();
    CPlPlanEdge* top = nullptr;
    for (CPlPlanEdge* edge : core->m_floorPlan->edges)
        if (edge->wallIndex == 0)
            top = edge;
    ASSERT_NE(top, nullptr);
    editor.CollectStraightRun(top);
    EXPECT_EQ(editor.m_runEdges.size(), 2u) << "both pieces of the top side";
    const double sideways = top->angle == 0.0 ? 20.0 : -20.0;
    EXPECT_DOUBLE_EQ(editor.MoveStraightRun(top, sideways, false), 0.0) << "nothing left over at 100 %";
    EXPECT_TRUE(HasWall(0, 20, 200, 20));
    EXPECT_TRUE(HasWall(200, 20, 400, 20));
    EXPECT_TRUE(HasWall(400, 20, 400, 300));
    EXPECT_TRUE(HasWall(0, 20, 0, 300));
    EXPECT_TRUE(HasWall(0, 300, 400, 300)) << "the far side stays";
}

TEST_F(WallToolsTest, VertexOfAZeroLengthWallMovesTheEndOnTheSideOfTheMove)
{
    AddWall(0, 0, 200, 0);
    Enter();
    CPlWallEditor& editor = Editor();
    CPlPlanVertex* end = core->m_floorPlan->FindVertex(200, 0);
    ASSERT_NE(end, nullptr);
    // A wall whose ends coincide at the vertex, filed there as the plan files an edge.
    editor.m_runEdges.clear();
    Walls().AppendWall().Set(200, 0, 200, 0, kPlWallBodyCentred, 10, 265, 265);
    end->edges.push_back(new CPlPlanEdge(end, end, 0, 1));
    end->edgeCount = static_cast<int32_t>(end->edges.size());
    core->m_floorPlan->edges.push_back(end->edges.back());
    editor.MoveVertex(end, -30, 0, false, false);
    EXPECT_DOUBLE_EQ(Walls().walls[1].start.x, 170) << "moved left: the start point";
    EXPECT_DOUBLE_EQ(Walls().walls[1].end.x, 200);
    EXPECT_DOUBLE_EQ(end->x, 170);
    EXPECT_DOUBLE_EQ(Walls().walls[0].end.x, 170) << "the wall ending there follows";
}

}  // namespace
