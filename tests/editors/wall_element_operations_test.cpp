// The wall editor's element operations: what the properties dialogs hand back, removing
// control points, walls and opening points, splitting a wall, and the numerical dialog.
#include <gtest/gtest.h>

#include "core/command_ids.h"
#include "project/floor.h"
#include "editors/wall_tool_states.h"
#include "tests/editors/wall_editor_fixture.h"

using namespace mirvale_test;

namespace {

class WallOperationsTest : public WallEditorTest {
protected:
    // A right click makes the element there the context element.
    void Pick(double x, double y) { Press(x, y, kPlButtonRight); }
    // The height of the wall at its end lying at the point.
    static double HeightAt(const CPlWall* wall, double x, double y)
    {
        return wall->start.x == x && wall->start.y == y ? wall->startHeight : wall->endHeight;
    }
    const CPlWall* WallBetween(double x1, double y1, double x2, double y2)
    {
        for (const CPlWall& wall : Walls().walls)
            if ((wall.start.x == x1 && wall.start.y == y1 && wall.end.x == x2 && wall.end.y == y2)
                || (wall.start.x == x2 && wall.start.y == y2 && wall.end.x == x1 && wall.end.y == y1))
                return &wall;
        return nullptr;
    }
};

TEST_F(WallOperationsTest, RemovingAControlPointJoinsStraightWallsAndTakesCornersAway)
{
    const struct {
        double x3;
        double y3;
        int wallsLeft;
    } rows[] = {{400, 108, 1}, {300, 200, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.y3);
        Walls().walls.clear();
        Walls().wallCount = 0;
        AddWall(100, 100, 300, 100, 200, 250);
        AddWall(300, 100, row.x3, row.y3, 250, 300);
        Enter();
        Pick(300, 100);
        ASSERT_EQ(Editor().m_contextKind, 1);
        EXPECT_TRUE(core->ExecuteCommand(kPlCmdRemove));
        ASSERT_EQ(Walls().wallCount, row.wallsLeft);
        if (row.wallsLeft == 1) {
            const CPlWall* joined = WallBetween(100, 100, row.x3, row.y3);
            ASSERT_NE(joined, nullptr);
            EXPECT_EQ(joined->start.x == 100 ? joined->startHeight : joined->endHeight, 200);
            EXPECT_EQ(joined->start.x == 100 ? joined->endHeight : joined->startHeight, 300);
        }
        EXPECT_TRUE(Editor().CanUndo());
        core->SetWallEditorMode(false, false, false);
    }
}

TEST_F(WallOperationsTest, RemovingAFreeEndTakesItsWallAndAJunctionOfThreeRecordsNothing)
{
    AddWall(100, 100, 300, 100);
    AddWall(300, 100, 500, 100);
    AddWall(300, 100, 300, 300);
    Enter();
    Pick(300, 100);
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdRemove));
    EXPECT_EQ(Walls().wallCount, 3);
    EXPECT_FALSE(Editor().CanUndo());
    Pick(300, 300);
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdRemove));
    EXPECT_EQ(Walls().wallCount, 2);
    EXPECT_EQ(WallBetween(300, 100, 300, 300), nullptr);
}

TEST_F(WallOperationsTest, RemovingAnOpeningPointBelowThreeRemovesTheOpening)
{
    CPlHoleInFloor hole;
    hole.kind = kPlHolePolygon;
    hole.polygon.Points = {CPlDPoint(400, 300), CPlDPoint(500, 300), CPlDPoint(500, 400), CPlDPoint(400, 400)};
    Walls().holes.push_back(hole);
    Enter();
    Pick(500, 400);
    ASSERT_EQ(Editor().m_contextKind, 4);
    core->ExecuteCommand(kPlCmdRemove);
    ASSERT_EQ(Walls().holes.size(), 1u);
    EXPECT_EQ(Walls().holes[0].polygon.Count(), 3);
    Pick(500, 300);
    core->ExecuteCommand(kPlCmdRemove);
    EXPECT_TRUE(Walls().holes.empty());
}

TEST_F(WallOperationsTest, AddControlPointSplitsAtTheRoundedPointButNotOnAnEnd)
{
    AddWall(100, 100, 300, 100, 200, 300);
    Enter();
    Pick(150.2, 104);
    core->ExecuteCommand(kPlCmdAddControlPoint);
    ASSERT_EQ(Walls().wallCount, 2);
    const CPlWall* first = WallBetween(100, 100, 150, 100);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->start.x == 150 ? first->startHeight : first->endHeight, 225.1);
    EXPECT_NE(WallBetween(150, 100, 300, 100), nullptr);

    Pick(299.8, 104);
    core->ExecuteCommand(kPlCmdAddControlPoint);
    EXPECT_EQ(Walls().wallCount, 2) << "rounds onto the wall's end";
}

TEST_F(WallOperationsTest, ControlPointDialogMovesThePointAndWritesOnlyAGivenHeight)
{
    AddWall(100, 100, 300, 100, 200, 250);
    AddWall(300, 100, 300, 300, 260, 300);
    Enter();
    double typedHeight = -1;
    tools.onVertexDialog = [&](CPlPlanVertex& vertex, double) {
        CPlPlanVertex typed(vertex.x + 10, vertex.y - 20);
        Editor().ApplyVertexProperties(typed, typedHeight);
        return 0;
    };
    Pick(300, 100);
    core->ExecuteCommand(kPlCmdProperties);
    EXPECT_EQ(tools.vertexHeights.back(), -1) << "the walls differ there";
    ASSERT_NE(WallBetween(100, 100, 310, 80), nullptr);
    EXPECT_EQ(HeightAt(WallBetween(100, 100, 310, 80), 310, 80), 250);
    EXPECT_EQ(HeightAt(WallBetween(310, 80, 300, 300), 310, 80), 260);

    typedHeight = 280;
    Pick(310, 80);
    core->ExecuteCommand(kPlCmdProperties);
    EXPECT_EQ(HeightAt(WallBetween(100, 100, 320, 60), 320, 60), 280);
    EXPECT_EQ(HeightAt(WallBetween(320, 60, 300, 300), 320, 60), 280);
}

TEST_F(WallOperationsTest, WallDialogTakesSwappedEndsNearAndKeepsWhatItDoesNotShow)
{
    AddWall(100, 100, 300, 100);
    AddWall(300, 100, 300, 300);
    Walls().walls[0].rightAppearance = 3;
    Enter();
    tools.onWallDialog = [&](CPlWall& shown) {
        // From and To typed the other way round, the From a little off the old end.
        CPlWall typed;
        typed.Init();
        typed.Set(shown.start.x, shown.start.y, shown.end.x, shown.end.y, 2, 24, 280, 280);
        typed.start = CPlDPoint(shown.end.x + 2, shown.end.y);
        typed.end = shown.start;
        Editor().ApplyWallProperties(typed);
    };
    Pick(200, 100);
    core->ExecuteCommand(kPlCmdProperties);
    const CPlWall* edited = WallBetween(302, 100, 100, 100);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->rightAppearance, 3);
    EXPECT_EQ(edited->thickness, 24);
    EXPECT_NE(WallBetween(302, 100, 300, 300), nullptr) << "the joined wall follows its control point";

    core->ExecuteCommand(kPlCmdNewWall);
    Press(100, 500);
    Move(300, 500);
    Release(300, 500);
    const CPlWall* drawn = WallBetween(100, 500, 300, 500);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->alignment, 2);
    EXPECT_EQ(drawn->thickness, 24);
    EXPECT_EQ(drawn->startHeight, 280);
}

TEST_F(WallOperationsTest, OpeningDialogKeepsAnEllipseAnEllipse)
{
    CPlHoleInFloor hole;
    hole.kind = kPlHoleEllipse;
    hole.position = CPlDPoint(400, 300);
    hole.width = 100;
    hole.depth = 50;
    Walls().holes.push_back(hole);
    Enter();
    tools.onHoleDialog = [&](CPlHoleInFloor&) {
        CPlHoleInFloor typed;
        typed.position = CPlDPoint(410, 310);
        typed.width = 120;
        typed.depth = 60;
        typed.angle = 30;
        Editor().ApplyHoleProperties(typed);
        return 0;
    };
    Pick(450, 325);
    ASSERT_EQ(Editor().m_contextKind, 3);
    core->ExecuteCommand(kPlCmdProperties);
    const CPlHoleInFloor& edited = Walls().holes[0];
    EXPECT_EQ(edited.kind, kPlHoleEllipse);
    EXPECT_EQ(edited.width, 120);
    EXPECT_EQ(edited.angle, 30);
    EXPECT_EQ(edited.position.x, 410);
}

TEST_F(WallOperationsTest, NumericalDialogRecordsOneStepOnlyWhenConfirmed)
{
    AddWall(100, 100, 300, 100);
    Enter();
    // The dialog works on its own copy; cancelled, it hands nothing back.
    tools.onNumericDialog = [](CPlProject&) { return 1; };
    core->ExecuteCommand(kPlCmdNumericalEditor);
    EXPECT_FALSE(Editor().CanUndo());
    tools.onNumericDialog = [](CPlProject& project) {
        CPlWall& wall = project.GetCurrentFloor()->RoomWalls.walls[0];
        wall.end = CPlDPoint(400, 100);
        wall.UpdateDirection();
        return 0;
    };
    core->ExecuteCommand(kPlCmdNumericalEditor);
    EXPECT_TRUE(HasWall(100, 100, 400, 100));
    ASSERT_TRUE(Editor().CanUndo());
    Editor().Undo();
    EXPECT_TRUE(HasWall(100, 100, 300, 100));
}

}  // namespace
