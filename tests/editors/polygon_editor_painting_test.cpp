// What the polygon editor paints and its own commands: the faded objects of the floor,
// the outline with its moving lengths and the first-click prompt; mirror, the point and
// segment commands, their states and texts.
#include <algorithm>
#include <string>

#include "core/command_ids.h"
#include "tests/drawing/recording_dc.h"
#include "tests/editors/polygon_editor_fixture.h"

using namespace mirvale_test;

namespace {

int CountStarting(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

int CountWith(const std::vector<std::string>& calls, const std::string& prefix, const std::string& part)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.rfind(prefix, 0) == 0 && call.find(part) != std::string::npos;
    }));
}

std::vector<std::string> Starting(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

}  // namespace

class PolygonEditorPainting : public PolygonEditorTest {
protected:
    std::vector<std::string> Below(int phase)
    {
        CPlRecordingDC dc;
        const CPlIntRect all{-1000, -1000, 5000, 5000};
        Editor().PaintBeforeObjects(dc, core->m_zoom, core->m_originPx[0], core->m_originPx[1], all, 0, phase);
        EXPECT_EQ(dc.GetColorMode(), kPlColorModeColor);
        EXPECT_TRUE(dc.FontStack().empty());
        return dc.Calls();
    }
    std::vector<std::string> Above()
    {
        CPlRecordingDC dc;
        Editor().PaintAfterObjects(dc, core->m_zoom, core->m_originPx[0], core->m_originPx[1]);
        EXPECT_TRUE(dc.FontStack().empty());
        EXPECT_TRUE(dc.PenStack().empty());
        return dc.Calls();
    }
    // The length labels drawn, "TextOutAt(text,x,y,align,colour)".
    std::vector<std::string> Labels() { return Starting(Above(), "TextOutAt("); }
    std::string Label(const std::string& text, int x, int y)
    {
        return "TextOutAt(" + text + "," + std::to_string(x + core->m_originPx[0]) + ","
            + std::to_string(y + core->m_originPx[1]) + ",37,0x000000)";
    }
};

TEST_F(PolygonEditorPainting, OtherObjectsAreFadedBelowOnlyInTheLastPass)
{
    AddObject(EPlPartType::Rectangle, 400, 400, 50, 50);
    const int edited = AddBox();
    Enter(edited);
    EXPECT_TRUE(Below(0).empty());
    EXPECT_TRUE(Below(1).empty());
    const std::vector<std::string> shown = Below(2);
    EXPECT_GT(CountWith(shown, "SelectPen(", "0xA0A0A0"), 0) << "the black line faded";
    EXPECT_EQ(CountWith(shown, "SelectPen(", "0x000000"), 0);
    CPlOptions::GetInstance()->PolyEditShowObjects = false;
    EXPECT_TRUE(Below(2).empty());
    CPlOptions::GetInstance()->PolyEditShowObjects = true;
    core->SetPolygonEditorMode(false, true, -1, nullptr);

    // Alone on its floor, the edited object is left out.
    Floor().Parts.erase(Floor().Parts.begin());
    Floor().PartCount = 1;
    Enter(0);
    EXPECT_EQ(CountStarting(Below(2), "SelectPen("), 0);
}

TEST_F(PolygonEditorPainting, OutlineIsFilledWithItsHandlesAndNoLabelsWhileEditing)
{
    const int index = AddBox();
    Floor().Parts[index].LineColor = 0xEF000000;
    Floor().Parts[index].AppearFill.color = 0x00FF00;
    Enter(index);
    const std::vector<std::string> calls = Above();
    const std::vector<std::string> pens = Starting(calls, "SelectPen(");
    ASSERT_FALSE(pens.empty());
    EXPECT_EQ(pens.front(), "SelectPen(0,1,0x000000,255)") << "no line colour paints black";
    const std::vector<std::string> brushes = Starting(calls, "SelectBrush(");
    ASSERT_FALSE(brushes.empty());
    EXPECT_NE(brushes.front().find("0x00FF00"), std::string::npos) << brushes.front();
    EXPECT_EQ(CountStarting(calls, "StrokeAndFillPath"), 1) << "closed and filled";
    EXPECT_EQ(CountStarting(calls, "LineTo("), 4);
    EXPECT_EQ(CountStarting(calls, "Rectangle("), 4) << "one handle per point";
    EXPECT_EQ(CountStarting(calls, "TextOutAt("), 0);
}

TEST_F(PolygonEditorPainting, WhileDrawingOnlyTheRubberSegmentIsLabelled)
{
    Enter(AddPolygon(0, 0, 50, 50));
    Click(100, 100);
    Move(100.004, 100);
    EXPECT_TRUE(Labels().empty()) << "under 5 pixels";
    Move(200.004, 100);
    // No orientation yet while drawing: the label goes below a rightward segment.
    EXPECT_EQ(Labels(), std::vector<std::string>{Label("100", 150, 120)});
    Click(200.004, 100);
    Move(200, 180.256);
    const std::vector<std::string> calls = Above();
    EXPECT_EQ(CountStarting(calls, "Polyline("), 1) << "open, no fill";
    EXPECT_EQ(CountStarting(calls, "Rectangle("), 0) << "no handles";
    EXPECT_EQ(Labels(), std::vector<std::string>{Label("80.26", 180, 140)});
}

TEST_F(PolygonEditorPainting, DraggingLabelsOnlyTheStraightSegmentsAtThePoint)
{
    const int index = AddBox();
    Floor().Parts[index].Polygon.Flags[0] = true;  // top edge, into point 1
    Enter(index);
    Move(300, 100);
    Press(300, 100);
    Move(300, 110);
    // Point 1 between the curved edge 0 and the straight edge 1 from (300, 110) to (300, 200).
    EXPECT_EQ(Labels(), std::vector<std::string>{Label("90", 320, 155)});
}

TEST_F(PolygonEditorPainting, WaitingShowsThePromptAtTheObjectsCorner)
{
    Enter(AddPolygon(120, 80, 50, 40));
    const std::vector<std::string> texts = Starting(Above(), "TextOutAt(");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "TextOutAt(Click to start drawing polygon," + std::to_string(120 + core->m_originPx[0]) + ","
                  + std::to_string(80 + core->m_originPx[1]) + ",0,0x000000)");
}

TEST_F(PolygonEditorPainting, GivenObjectPaintsNothingAbove)
{
    auto frame = std::make_unique<CPlPart>();
    frame->Type = EPlPartType::PageArea;
    frame->Present = true;
    ASSERT_EQ(core->SetPolygonEditorMode(true, false, -1, std::move(frame)), 1);
    EXPECT_TRUE(Above().empty());
}

TEST_F(PolygonEditorTest, OnlyTheModesCommandsStayUsable)
{
    Enter(AddBox());
    std::vector<int> allowed;
    for (int id = 0; id < 300; ++id)
        if (Editor().IsCommandAllowed(id))
            allowed.push_back(id);
    EXPECT_EQ(allowed, (std::vector<int>{12, 13, 15, 16, 25, 27, 28, 41, 42, 46}));
}

TEST_F(PolygonEditorTest, PointMenuOffersRemovalOnlyAboveThreePoints)
{
    for (int points : {3, 4}) {
        std::vector<CPlDPoint> stored = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
        stored.resize(points);
        Enter(AddPolygon(100, 100, 200, 100, stored));
        Move(300, 100);
        Press(300, 100, kPlButtonRight);
        EXPECT_TRUE(core->IsCommandEnabled(kPlCmdProperties)) << points;
        EXPECT_EQ(core->IsCommandEnabled(kPlCmdRemove), points == 4) << points;
        EXPECT_EQ(Narrow(core->GetCommandText(kPlCmdRemove, false)), "Remove Control Point");
        EXPECT_EQ(Narrow(core->GetCommandText(kPlCmdProperties, false)), "Control Point Properties...");
        EXPECT_FALSE(core->IsCommandEnabled(kPlCmdAddControlPoint)) << "a segment command";
        core->ExecuteCommand(kPlCmdRemove);
        EXPECT_EQ(Outline().Count(), 3) << "never fewer than 3 points";
        core->SetPolygonEditorMode(false, true, -1, nullptr);
    }
}

TEST_F(PolygonEditorTest, SegmentCommandsFollowTheSegmentsKind)
{
    const int index = AddBox();
    Floor().Parts[index].Polygon.Flags[1] = true;
    Enter(index);
    Editor().Select(kPlPolySelectSegment, 1);
    EXPECT_TRUE(core->IsCommandEnabled(kPlCmdStraightSegment));
    EXPECT_FALSE(core->IsCommandEnabled(kPlCmdCurvedSegment));
    EXPECT_TRUE(core->IsCommandEnabled(kPlCmdAddControlPoint));
    Editor().Select(kPlPolySelectSegment, 7);
    EXPECT_FALSE(core->IsCommandEnabled(kPlCmdAddControlPoint)) << "no such segment";
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdAddControlPoint));
    EXPECT_EQ(Outline().Count(), 4) << "out of range: nothing happens";

    Editor().Select(kPlPolySelectSegment, 1);
    const CPlDPoint middle = Outline().PointOnEdge(1, 0.5);
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdAddControlPoint));
    ASSERT_EQ(Outline().Count(), 5);
    EXPECT_NEAR(Outline().Points[2].x, middle.x, 1e-9);
    EXPECT_NEAR(Outline().Points[2].y, middle.y, 1e-9);
    EXPECT_GT(Outline().Points[2].x, 300) << "on the curve, not the chord";
    EXPECT_EQ(Outline().Flags, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(Editor().SelectionKind(), kPlPolySelectPoint);
    EXPECT_EQ(Editor().SelectedIndex(), 2);
    EXPECT_EQ(Editor().Handles().GetHandleCount(), 5);

    Editor().Select(kPlPolySelectSegment, 1);
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdStraightSegment));
    EXPECT_FALSE(Outline().Flags[1]);
    EXPECT_TRUE(Editor().CanUndo());
}

TEST_F(PolygonEditorTest, MirrorTurnsTheOutlineInsideItsBox)
{
    const int index = AddPolygon(100, 100, 200, 100, {{100, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    Enter(index);
    ASSERT_DOUBLE_EQ(Outline().Points[0].x, 120);
    ASSERT_TRUE(core->ExecuteCommand(kPlCmdMirror));
    EXPECT_DOUBLE_EQ(Outline().Points[0].x, 280);
    EXPECT_DOUBLE_EQ(Outline().Points[0].y, 100);
    EXPECT_EQ(Outline().Orientation, 1);
    EXPECT_EQ(Editor().Handles().Handles()[0].x, 280) << "handles follow";
    ASSERT_TRUE(core->ExecuteCommand(kPlCmdFlip));
    EXPECT_DOUBLE_EQ(Outline().Points[0].y, 200);
    EXPECT_EQ(Outline().Orientation, 2);

    // Drawing: mirror waits.
    core->SetPolygonEditorMode(false, true, -1, nullptr);
    Enter(AddPolygon(0, 0, 50, 50));
    Click(100, 100);
    Click(200, 100);
    Move(200, 200);
    const CPlDPolygon drawing = Outline();
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdMirror));
    EXPECT_DOUBLE_EQ(Outline().Points[0].x, drawing.Points[0].x);
    EXPECT_FALSE(Editor().CanUndo());
}

TEST_F(PolygonEditorTest, ControlPointDialogSetsTheSelectedPoint)
{
    Enter(AddBox());
    Editor().Select(kPlPolySelectPoint, 2);
    tools.onVertexDialog = [this](CPlPlanVertex& vertex) {
        EXPECT_DOUBLE_EQ(vertex.x, 300);
        EXPECT_DOUBLE_EQ(vertex.y, 200);
        Editor().SetSelectedPoint(CPlPlanVertex(310.5, 222.25));
        return 0;
    };
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdProperties));
    ASSERT_EQ(tools.vertexHeights.size(), 1u);
    EXPECT_DOUBLE_EQ(tools.vertexHeights[0], -1.0) << "no height";
    EXPECT_DOUBLE_EQ(Outline().Points[2].x, 310.5);
    EXPECT_DOUBLE_EQ(Outline().Points[2].y, 222.25);
    EXPECT_TRUE(Editor().CanUndo());

    tools.onVertexDialog = nullptr;  // cancelled
    core->Undo();
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdProperties));
    EXPECT_FALSE(Editor().CanUndo()) << "a cancelled dialog records nothing";
}
