// The selection tool of the wall editor: drags of control points, walls and opening
// points with their threshold and magnets, the context element and the cursors.
#include <cmath>

#include <gtest/gtest.h>

#include "project/floor.h"
#include "editors/wall_tool_states.h"
#include "tests/editors/wall_editor_fixture.h"

using namespace mirvale_test;

namespace {

class WallSelectionTest : public WallEditorTest {
protected:
    // Presses on the plan point after hovering there, as the window does.
    void Grab(double x, double y, int shift = 0)
    {
        Hover(x, y);
        Press(x, y, kPlButtonLeft, shift);
    }
    void Drag(double x1, double y1, double x2, double y2)
    {
        Grab(x1, y1);
        Move(x2, y2);
        Release(x2, y2);
    }
    CPlHoleInFloor& AddSquareOpening()
    {
        CPlHoleInFloor hole;
        hole.kind = kPlHolePolygon;
        hole.polygon.Points = {CPlDPoint(400, 300), CPlDPoint(500, 300), CPlDPoint(500, 400), CPlDPoint(400, 400)};
        Walls().holes.push_back(hole);
        return Walls().holes.back();
    }
};

TEST_F(WallSelectionTest, ControlPointClickWithinThresholdRecordsNothing)
{
    AddWall(100, 100, 300, 100);
    Enter();
    Grab(300, 100);
    EXPECT_EQ(Editor().m_state, kPlWallStateDragVertex);
    Move(302, 101);
    Release(302, 101);
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_TRUE(HasWall(100, 100, 300, 100));
}

TEST_F(WallSelectionTest, FreeEndAlignsWithTheOtherEndBelowThreePixels)
{
    const struct {
        double x;
        double expected;
    } rows[] = {{102.9, 100}, {103.0, 103}, {97.1, 100}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        Walls().walls.clear();
        Walls().wallCount = 0;
        AddWall(100, 100, 300, 300);
        Enter();
        Drag(300, 300, row.x, 300);
        EXPECT_TRUE(Editor().CanUndo());
        EXPECT_TRUE(HasWall(100, 100, row.expected, 300));
        core->SetWallEditorMode(false, false, false);
    }
}

TEST_F(WallSelectionTest, HorizontalWallDraggedTenPixelsUpAtZoomTwoMovesFive)
{
    AddWall(100, 100, 300, 100);
    core->m_zoom = 2.0;
    core->UpdateZoom();
    Enter();
    Grab(200, 100);
    EXPECT_EQ(Editor().m_state, kPlWallStateDragWall);
    Move(200, 95);
    Release(200, 95);
    EXPECT_TRUE(HasWall(100, 95, 300, 95));
}

TEST_F(WallSelectionTest, FreeEndDroppedOnAWallsMiddleSplitsItWithInterpolatedHeights)
{
    AddWall(0, 0, 400, 0, 200, 300);
    AddWall(100, 200, 100, 300);
    Enter();
    Drag(100, 200, 100, 4);
    EXPECT_TRUE(HasWall(100, 0, 100, 300));
    ASSERT_TRUE(HasWall(0, 0, 100, 0));
    ASSERT_TRUE(HasWall(100, 0, 400, 0));
    for (const CPlWall& wall : Walls().walls) {
        if (wall.start.y == 0 && wall.end.y == 0) {
            const double atSplit = wall.start.x == 100 ? wall.startHeight : wall.endHeight;
            EXPECT_DOUBLE_EQ(atSplit, 225);
        }
    }
}

TEST_F(WallSelectionTest, LostReleaseRestoresTheWallsAndSplitsNothing)
{
    AddWall(0, 0, 400, 0);
    AddWall(100, 200, 100, 300);
    Enter();
    Grab(100, 200);
    Move(100, 4);
    EXPECT_TRUE(HasWall(100, 0, 100, 300));
    tools.leftDown = false;
    Move(100, 50);
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);
    EXPECT_EQ(Walls().wallCount, 2);
    EXPECT_TRUE(HasWall(0, 0, 400, 0));
    EXPECT_TRUE(HasWall(100, 200, 100, 300));
    EXPECT_FALSE(Editor().IsModified());
}

TEST_F(WallSelectionTest, PressNearAPolygonalOpeningsEdgeInsertsAPointWithItsSnapshot)
{
    AddSquareOpening();
    Enter();
    Hover(450, 302);
    Press(450, 302);
    EXPECT_EQ(Editor().m_state, kPlWallStateDragOpeningVertex);
    ASSERT_EQ(Walls().holes[0].polygon.Count(), 5);
    EXPECT_EQ(Walls().holes[0].polygon.Points[1].x, 450);
    EXPECT_EQ(Walls().holes[0].polygon.Points[1].y, 302);
    Release(450, 302);
    EXPECT_TRUE(Editor().CanUndo());
    Editor().Undo();
    EXPECT_EQ(Walls().holes[0].polygon.Count(), 4);
}

TEST_F(WallSelectionTest, OpeningPointSnapsToItsNeighboursAndTheOpeningMovesWhole)
{
    AddSquareOpening();
    Enter();
    Drag(500, 400, 520, 302);
    const CPlDPolygon& polygon = Walls().holes[0].polygon;
    EXPECT_EQ(polygon.Points[2].x, 520);
    EXPECT_EQ(polygon.Points[2].y, 300) << "within 3 pixels of the previous point's y";
    Drag(450, 350, 460, 370);
    EXPECT_EQ(Walls().holes[0].polygon.Points[0].x, 410);
    EXPECT_EQ(Walls().holes[0].polygon.Points[0].y, 320);
}

TEST_F(WallSelectionTest, CursorAcrossAWallFollowsItsDirection)
{
    // The plan's y grows downwards: (100, 100) to (300, 300) runs at +45 degrees.
    const struct {
        double x2;
        double y2;
        int cursor;
    } rows[] = {{300, 100, 5}, {300, 300, 7}, {300, -100, 8}, {100, 300, 6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cursor);
        Walls().walls.clear();
        Walls().wallCount = 0;
        AddWall(100, 100, row.x2, row.y2);
        Enter();
        const double mx = (100 + row.x2) / 2;
        const double my = (100 + row.y2) / 2;
        EXPECT_EQ(Hover(mx, my), row.cursor) << "wall angle " << Walls().walls[0].angle;
        core->SetWallEditorMode(false, false, false);
    }
}

TEST_F(WallSelectionTest, DoubleClickOpensTheDialogOfWallsButNotOfPolygonalOpenings)
{
    AddWall(100, 100, 300, 100);
    AddSquareOpening();
    Enter();
    int wallDialogs = 0;
    tools.onWallDialog = [&](CPlWall&) { ++wallDialogs; };
    EXPECT_TRUE(core->m_wallEditor->OnDoubleClick(X(200), Y(105)));
    EXPECT_EQ(wallDialogs, 1);
    EXPECT_FALSE(core->m_wallEditor->OnDoubleClick(X(450), Y(350)));
    EXPECT_FALSE(core->m_wallEditor->OnDoubleClick(X(700), Y(500)));
    EXPECT_TRUE(core->m_wallEditor->OnDoubleClick(X(300), Y(100)));
    EXPECT_EQ(Editor().m_contextKind, 1);
}

TEST_F(WallSelectionTest, RightPressChoosesTheContextElementAndShowsTheMenu)
{
    AddWall(100, 100, 300, 100);
    AddSquareOpening();
    Enter();
    Press(200, 110, kPlButtonRight);
    EXPECT_EQ(Editor().m_contextKind, 2);
    EXPECT_EQ(Editor().m_contextIndex, 0);
    Press(400, 300, kPlButtonRight);
    EXPECT_EQ(Editor().m_contextKind, 4);
    Press(450, 350, kPlButtonRight);
    EXPECT_EQ(Editor().m_contextKind, 3);
    EXPECT_EQ(tools.menus, 3);
    EXPECT_FALSE(core->m_wallEditor->OnMouseDown(kPlButtonRight, 0, X(700), Y(500)));
}

}  // namespace
