// How the polygon editor answers the mouse and the keys: drawing click by click with
// snapping and angle steps, dragging and inserting points, the context menu, the cursor
// and leaving the mode.
#include <cmath>

#include "tests/editors/polygon_editor_fixture.h"

using namespace mirvale_test;

TEST_F(PolygonEditorTest, DrawingSequencesFinishAsTheyShould)
{
    struct Case {
        const char* name;
        std::vector<CPlDPoint> clicks;
        bool finishWithEsc;  // else a double click at the last click
        int points;
        int state;
    };
    const Case cases[] = {
        {"first click, double click elsewhere", {{100, 100}, {200, 100}}, false, 0, kPlPolyStateWaiting},
        {"three clicks and Esc", {{100, 100}, {200, 100}, {200, 200}}, true, 3, kPlPolyStateEditing},
        {"three clicks and a double click",
         {{100, 100}, {200, 100}, {200, 200}, {100, 200}},
         false,
         4,
         kPlPolyStateEditing},
        {"repeated clicks on one spot",
         {{100, 100}, {200, 100}, {200, 100}, {200, 100}, {200, 200}},
         false,
         3,
         kPlPolyStateEditing},
    };
    for (const Case& c : cases) {
        const int index = AddPolygon(0, 0, 50, 50);
        Enter(index);
        const size_t clicked = c.finishWithEsc ? c.clicks.size() : c.clicks.size() - 1;
        for (size_t i = 0; i < clicked; ++i)
            Click(c.clicks[i].x, c.clicks[i].y);
        if (c.finishWithEsc) {
            Move(150, 300);  // the rubber point, dropped by Esc
            Key(kPlKeyEsc);
        } else {
            DoubleClick(c.clicks.back().x, c.clicks.back().y);
        }
        EXPECT_EQ(Outline().Count(), c.points) << c.name;
        EXPECT_EQ(Editor().State(), c.state) << c.name;
        EXPECT_EQ(core->ActiveEditor(), &Editor()) << c.name << ": finishing does not leave the mode";
        if (c.points > 0) {
            EXPECT_EQ(Outline().Flags.size(), static_cast<size_t>(c.points)) << c.name;
            EXPECT_EQ(Outline().Orientation, 2) << c.name << ": clockwise on the screen";
            EXPECT_TRUE(tools.Called("SetStatusText ")) << c.name;
        }
        core->SetPolygonEditorMode(false, true, -1, nullptr);
    }
}

TEST_F(PolygonEditorTest, FirstClickShowsTheDrawingHints)
{
    Enter(AddPolygon(0, 0, 50, 50));
    Click(100, 100);
    EXPECT_EQ(Editor().State(), kPlPolyStateDrawing);
    EXPECT_TRUE(tools.Called("SetStatusText Use Esc or double click to finish the polygon. Right click to remove "
                             "last point. Use Shift to rotate the object in 45deg multiples."));
}

TEST_F(PolygonEditorTest, RightClickWhileDrawingDropsTheLastFixedPoint)
{
    Enter(AddPolygon(0, 0, 50, 50));
    Click(100, 100);
    Move(150, 100);
    Press(150, 100, kPlButtonRight);
    EXPECT_EQ(Outline().Count(), 2) << "only the first point and the rubber point: nothing changes";
    Click(200, 100);
    Move(200, 200);
    Press(220, 220, kPlButtonRight);
    ASSERT_EQ(Outline().Count(), 2);
    EXPECT_NEAR(Outline().Points[1].x, 220, 1e-9) << "the rubber point goes on from the first point";
}

TEST_F(PolygonEditorTest, ShiftStepsTheRubberSegmentBy22AndAHalfDegrees)
{
    core->m_zoom = 2.0;
    core->UpdateZoom();
    struct Case {
        CPlDPoint mouse;
        CPlDPoint expected;
    };
    const Case cases[] = {
        {{110, 97}, {109.205, 96.093}},  // A 73, B 67, H 10
        {{103, 150}, {100, 150}},  // A 176, B 180: straight below
        {{60, 103}, {60, 100}},  // A -94, B -90: straight left
    };
    for (const Case& c : cases) {
        Enter(AddPolygon(0, 0, 50, 50));
        Click(20, 300);
        Click(100, 100);
        Move(c.mouse.x, c.mouse.y, kPlShiftBit);
        const CPlDPoint& rubber = Outline().Points.back();
        EXPECT_NEAR(rubber.x, c.expected.x, 0.006) << c.mouse.x << "," << c.mouse.y;
        EXPECT_NEAR(rubber.y, c.expected.y, 0.006) << c.mouse.x << "," << c.mouse.y;
        core->SetPolygonEditorMode(false, true, -1, nullptr);
    }
}

TEST_F(PolygonEditorTest, RubberPointSnapsEachAxisByItself)
{
    Enter(AddPolygon(0, 0, 50, 50));
    Click(100, 100);
    Click(300, 180);
    Move(102, 250);
    EXPECT_DOUBLE_EQ(Outline().Points.back().x, 100) << "within 3 pixels of point 0";
    EXPECT_DOUBLE_EQ(Outline().Points.back().y, 250);
    Move(98.5, 182);
    EXPECT_DOUBLE_EQ(Outline().Points.back().x, 100);
    EXPECT_DOUBLE_EQ(Outline().Points.back().y, 180) << "the last fixed point wins its axis";
}

TEST_F(PolygonEditorTest, PressOnASegmentInsertsAPointAndDragsIt)
{
    const int index = AddBox();
    Floor().Parts[index].Polygon.Flags[0] = true;
    Enter(index);
    EXPECT_EQ(Editor().GetCursorKind(0, X(200), Y(200)), 3) << "over a segment";
    EXPECT_EQ(Editor().GetCursorKind(0, X(200), Y(150)), 2) << "inside, off the outline";
    Move(200, 200);
    Press(200, 200);
    ASSERT_EQ(Outline().Count(), 5);
    EXPECT_EQ(Editor().State(), kPlPolyStateDragging);
    EXPECT_EQ(Outline().Flags, (std::vector<bool>{true, false, false, false, false}));
    Move(210, 230);
    EXPECT_NEAR(Outline().Points[3].x, 210, 1e-9) << "the new point follows in the same gesture";
    EXPECT_NEAR(Outline().Points[3].y, 230, 1e-9);
    Release(210, 230);
    EXPECT_EQ(Editor().State(), kPlPolyStateEditing);

    // A release outside the view: the next move without the button ends the drag.
    Move(300, 200);
    Press(300, 200);
    tools.leftDown = false;
    Move(320, 220);
    EXPECT_EQ(Editor().State(), kPlPolyStateEditing);
    EXPECT_DOUBLE_EQ(Outline().Points[2].x, 300);
}

TEST_F(PolygonEditorTest, DraggedPointSnapsToItsNeighbours)
{
    Enter(AddBox());
    Drag({300, 200}, {302, 150});
    EXPECT_DOUBLE_EQ(Outline().Points[2].x, 300) << "x of the point before";
    EXPECT_DOUBLE_EQ(Outline().Points[2].y, 150);
    // Within reach of both neighbours on one axis, the following one wins.
    Editor().Outline().Points[3] = CPlDPoint(302.5, 300);
    Editor().OnViewChanged();
    Drag({300, 150}, {301.5, 160});
    EXPECT_DOUBLE_EQ(Outline().Points[2].x, 302.5);
}

TEST_F(PolygonEditorTest, RightClickChoosesAPointOrASegmentForTheMenu)
{
    const int index = AddBox();
    Floor().Parts[index].Polygon.Flags[1] = true;
    Enter(index);
    Move(300, 100);
    Press(300, 100, kPlButtonRight);
    ASSERT_EQ(tools.menus.size(), 1u);
    EXPECT_TRUE(tools.menus[0].point);
    EXPECT_FALSE(tools.menus[0].curved);
    EXPECT_EQ(Editor().SelectionKind(), kPlPolySelectPoint);
    EXPECT_EQ(Editor().SelectedIndex(), 1);

    const CPlDPoint onCurve = Outline().PointOnEdge(1, 0.5);
    Move(onCurve.x, onCurve.y);
    Press(onCurve.x, onCurve.y, kPlButtonRight);
    ASSERT_EQ(tools.menus.size(), 2u);
    EXPECT_FALSE(tools.menus[1].point);
    EXPECT_TRUE(tools.menus[1].curved);
    EXPECT_EQ(Editor().SelectionKind(), kPlPolySelectSegment);

    Press(200, 150, kPlButtonRight);
    EXPECT_EQ(tools.menus.size(), 2u) << "nothing there: no menu";
    EXPECT_EQ(Editor().SelectionKind(), kPlPolySelectSegment) << "the earlier choice stays";
}

TEST_F(PolygonEditorTest, KeysLeaveTheModeOnlyWhenTheCoreIsIdle)
{
    const int index = AddBox();
    Enter(index);
    Drag({300, 100}, {320, 100});
    core->m_mouseMode = kPlMouseModeMeasuring;
    EXPECT_TRUE(Editor().OnCommandKey(kPlKeyEnter, kPlCtrlBit));
    EXPECT_EQ(core->ActiveEditor(), &Editor()) << "a core tool is at work";
    EXPECT_TRUE(Editor().OnCommandKey('A', 0)) << "every key is consumed";
    EXPECT_TRUE(Editor().OnKeyDown(kPlKeyLeft, 0));
    core->m_mouseMode = kPlMouseModeNormal;
    tools.boxAnswers = {kPlMsgResultNo};
    Key(kPlKeyEsc);
    EXPECT_EQ(core->ActiveEditor(), &Editor()) << "No keeps the mode";
    Key(kPlKeyEnter, kPlCtrlBit);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_DOUBLE_EQ(Floor().Parts[index].Width, 220);
}

TEST_F(PolygonEditorTest, CancelFinishesADrawingOrADragAndNothingElse)
{
    Enter(AddBox());
    Move(0, 0);
    // Editing: no press at the plan origin, so nothing is inserted.
    EXPECT_EQ(Editor().CancelAction(0), 1);
    EXPECT_EQ(Outline().Count(), 4);
    Move(300, 100);
    Press(300, 100);
    ASSERT_EQ(Editor().State(), kPlPolyStateDragging);
    core->CancelCurrentTool(1);
    EXPECT_EQ(Editor().State(), kPlPolyStateEditing);

    core->SetPolygonEditorMode(false, true, -1, nullptr);
    Enter(AddPolygon(0, 0, 50, 50));
    Click(100, 100);
    Click(200, 100);
    Move(200, 200);
    Editor().CancelAction(0);
    EXPECT_EQ(Outline().Count(), 3) << "the rubber point stays as the last point";
    EXPECT_EQ(Editor().State(), kPlPolyStateEditing);
}
