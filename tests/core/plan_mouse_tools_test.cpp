// The plan's mouse tools driven through the core: picking and dragging objects, handle
// drags, rubber bands, measuring, placing, Esc, the cursor and the distance lines along
// the wall of a dragged window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/core/core_test_support.h"
#include "walls/floor_plan.h"

using namespace mirvale_test;

namespace {

// The recording services that also report the button and the scroll bars and log the
// overlays the tools draw.
class MouseHelper : public RecordingHelper {
public:
    using RecordingHelper::RecordingHelper;
    bool IsMouseButtonDown(int button) override { return button == kPlMouseButtonLeft && leftDown; }
    bool IsScrollBarVisible(bool horizontal) override { return horizontal ? hScroll : vScroll; }
    bool DrawOverlayLine(const CPlDPoint& from, const CPlDPoint& to, bool) override
    {
        Log("Line " + std::to_string(int(from.x)) + "," + std::to_string(int(from.y)) + " " + std::to_string(int(to.x))
            + "," + std::to_string(int(to.y)));
        return canInvert;
    }
    bool DrawOverlayRect(const CPlDRect& r, bool) override
    {
        Log("Rect " + std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + " "
            + std::to_string(int(r.right)) + "," + std::to_string(int(r.bottom)));
        return canInvert;
    }
    int PopupContextMenu(int index) override
    {
        Log("PopupContextMenu " + std::to_string(index));
        return 0;
    }

    bool leftDown = true;
    bool hScroll = true;
    bool vScroll = false;
    bool canInvert = true;
};

// The plan origin lies at (10, 20) of the paint box; the zoom is 1.
class MouseToolsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        SetAppHelperCallback(&mouse);
        core->m_zoom = 1.0;
        core->m_originPx[0] = 10;
        core->m_originPx[1] = 20;
        core->m_started = true;
        core->RecordUndo(true);
    }
    // Paint-box positions of plan pixels.
    bool Down(double x, double y, int modifiers = 0, int button = kPlButtonLeft)
    {
        mouse.leftDown = button == kPlButtonLeft;
        return core->OnMouseDown(button, modifiers, x + 10, y + 20);
    }
    bool Move(double x, double y, int modifiers = 0) { return core->OnMouseMove(modifiers, x + 10, y + 20); }
    bool Up(double x, double y, int modifiers = 0)
    {
        mouse.leftDown = false;
        return core->OnMouseUp(kPlButtonLeft, modifiers, x + 10, y + 20);
    }
    bool Selected(int index) { return Floor().Parts[index].Selected; }

    MouseHelper mouse{root};
};

}  // namespace

TEST_F(MouseToolsTest, RubberBandStartsAfterASquaredMoveAboveSix)
{
    const int box = AddObject(EPlPartType::Rectangle, 100, 100, 20, 20);
    EXPECT_TRUE(Down(50, 50));
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeSelectRect);
    Move(52, 50);
    EXPECT_FALSE(core->m_dragStarted) << "2 pixels do not start the band";
    Move(53, 50);
    EXPECT_TRUE(core->m_dragStarted) << "3 pixels do";
    EXPECT_TRUE(mouse.Called("Rect 60,70 63,70")) << "drawn in paint-box pixels";
    Move(130, 130);
    Up(130, 130);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    EXPECT_TRUE(Selected(box));
}

TEST_F(MouseToolsTest, RubberBandFallsBackToTheRecordedOverlay)
{
    mouse.canInvert = false;
    Down(50, 50);
    Move(80, 90);
    EXPECT_EQ(core->m_toolLineKind, kPlToolLineRect);
    EXPECT_DOUBLE_EQ(core->m_toolLine[1].x, 80);
    EXPECT_DOUBLE_EQ(core->m_toolLine[1].y, 90);
    Up(80, 90);
    EXPECT_EQ(core->m_toolLineKind, kPlToolLineNone);
}

TEST_F(MouseToolsTest, ObjectDragStartsAfterSixPixelsAndIsOneUndoStep)
{
    const int box = AddObject(EPlPartType::Rectangle, 100, 100, 50, 50);
    const int other = AddObject(EPlPartType::Rectangle, 300, 100, 50, 50);
    Select({other, box});
    const int before = Snapshots();
    Down(120, 120);
    EXPECT_EQ(core->m_heldPart, box);
    Move(126, 120);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 100) << "6 pixels: not yet";
    EXPECT_EQ(Snapshots(), before);
    Move(127, 120);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 107);
    EXPECT_DOUBLE_EQ(Floor().Parts[other].PosX, 307) << "the whole selection moves";
    EXPECT_EQ(Snapshots(), before + 1);
    Move(140, 125);
    Move(150, 130);
    EXPECT_EQ(Snapshots(), before + 1) << "one snapshot for the whole drag";
    EXPECT_FALSE(core->m_undoArmed);
    Up(150, 130);
    EXPECT_TRUE(core->m_undoArmed);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 130);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosY, 110);
    EXPECT_TRUE(Selected(other)) << "a drag keeps the selection";
    core->Undo();
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 100);
}

TEST_F(MouseToolsTest, ShiftDragMovesAlongTheLongerAxisTiesHorizontally)
{
    const int box = AddObject(EPlPartType::Rectangle, 100, 100, 50, 50);
    Select({box});
    Down(120, 120);
    Move(140, 140, kPlShiftBit);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 120);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosY, 100);
    Move(125, 150, kPlShiftBit);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 100);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosY, 130);
}

TEST_F(MouseToolsTest, ClickOnOneOfSeveralSelectedLeavesItAloneUnlessShiftOrCtrl)
{
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 50, 50);
    const int b = AddObject(EPlPartType::Rectangle, 100, 0, 50, 50);
    Select({a, b});
    Down(20, 20);
    Up(20, 20, kPlShiftBit);
    EXPECT_TRUE(Selected(a) && Selected(b));
    Down(20, 20);
    Up(20, 20);
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(Selected(b));
    EXPECT_EQ(core->m_heldPart, -1);
}

TEST_F(MouseToolsTest, ClicksPickToggleAndClear)
{
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 50, 50);
    const int b = AddObject(EPlPartType::Rectangle, 100, 0, 50, 50);
    Down(20, 20);
    Up(20, 20);
    EXPECT_TRUE(Selected(a));
    Down(120, 20, kPlShiftBit);
    Up(120, 20, kPlShiftBit);
    EXPECT_TRUE(Selected(a) && Selected(b)) << "Shift adds";
    Down(120, 20, kPlShiftBit);
    Up(120, 20, kPlShiftBit);
    EXPECT_FALSE(Selected(b)) << "and takes away";
    Down(120, 20, kPlCtrlBit);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeSelectRectAdd);
    Up(120, 20, kPlCtrlBit);
    EXPECT_TRUE(Selected(a) && Selected(b)) << "a Ctrl click toggles through the band";
    EXPECT_FALSE(Down(300, 300, 0, kPlButtonRight)) << "a right click on empty plan is not consumed";
    EXPECT_TRUE(mouse.Called("PopupContextMenu -1"));
    EXPECT_FALSE(Selected(a));
}

TEST_F(MouseToolsTest, EscDuringADragRestoresThePositionsAndLeavesNoRedo)
{
    const int box = AddObject(EPlPartType::Rectangle, 100, 100, 50, 50);
    Select({box});
    Down(120, 120);
    Move(160, 150);
    ASSERT_DOUBLE_EQ(Floor().Parts[box].PosX, 140);
    core->OnEscape();
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 100);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosY, 100);
    EXPECT_FALSE(core->m_undoManager->CanRedo());
    EXPECT_EQ(core->m_heldPart, -1);
    Move(170, 150);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 100) << "the drag is over";
}

TEST_F(MouseToolsTest, EscWhilePlacingRemovesThePlacedObjects)
{
    const int placed = AddObject(EPlPartType::Rectangle, 0, 0, 50, 50);
    Select({placed});
    core->m_heldPart = placed;
    core->m_mouseMode = kPlMouseModePlacing;
    core->OnEscape();
    EXPECT_FALSE(Floor().Parts[placed].Present);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
}

TEST_F(MouseToolsTest, PlacedObjectFollowsThePointerUntilEnterFixesIt)
{
    const int placed = AddObject(EPlPartType::Rectangle, 0, 0, 50, 50);
    Select({placed});
    core->m_heldPart = placed;
    core->m_dragStarted = true;
    core->m_grabOffset = {25, 25};
    core->m_mouseMode = kPlMouseModePlacing;
    core->RecordUndo(false);
    mouse.leftDown = false;
    Move(225, 125);
    EXPECT_DOUBLE_EQ(Floor().Parts[placed].PosX, 200) << "follows without a pressed button";
    EXPECT_TRUE(Down(225, 125)) << "a press is taken on release";
    EXPECT_TRUE(core->OnMouseUp(kPlButtonLeft, 0, 0, 0));  // Enter
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    EXPECT_EQ(core->m_heldPart, -1);
    EXPECT_TRUE(core->m_undoArmed);
    EXPECT_TRUE(Floor().Parts[placed].Present);
    EXPECT_DOUBLE_EQ(Floor().Parts[placed].PosY, 100);
}

TEST_F(MouseToolsTest, ShiftMeasuringSnapsToMultiplesOf45)
{
    struct Case {
        int dx;
        int dy;
        int endX;
        int endY;
    };
    // 21.8 degrees off the vertical snaps to 0 (length |dy|); 23.3 to 45 (length kept).
    const Case cases[] = {{40, -100, 0, -100}, {43, -100, 77, -77}, {100, 3, 100, 0}};
    for (const Case& c : cases) {
        core->m_mouseMode = kPlMouseModeMeasureArmed;
        Down(100, 300);
        Move(100 + c.dx, 300 + c.dy, kPlShiftBit);
        EXPECT_DOUBLE_EQ(core->m_toolPoint.x - core->m_anchorPoint.x, c.endX) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(core->m_toolPoint.y - core->m_anchorPoint.y, c.endY) << c.dx << "," << c.dy;
        core->OnEscape();
        EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    }
}

TEST_F(MouseToolsTest, DistantReleaseEndsTheMeasurementWithAMeasuringLine)
{
    core->m_mouseMode = kPlMouseModeMeasureArmed;
    core->m_project.BaseZoom = 2;
    Down(100, 100);
    Move(102, 120);
    Up(102, 120);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeMeasuring) << "20 pixels: still measuring";
    mouse.leftDown = true;
    Move(100, 140);
    ASSERT_FALSE(mouse.calls.empty());
    bool shown = false;
    for (const std::string& call : mouse.calls)
        shown = shown || call.rfind("SetStatusText Measurement: 40", 0) == 0;
    EXPECT_TRUE(shown) << "the measured length in the status bar";
    Up(100, 140);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    ASSERT_EQ(core->m_currentPart, static_cast<int>(Floor().Parts.size()) - 1);
    const CPlPart& line = Floor().Parts[core->m_currentPart];
    EXPECT_EQ(line.Type, EPlPartType::MeasLine);
    EXPECT_DOUBLE_EQ(line.Width, 12.5);
    EXPECT_EQ(line.Caption, CPlStringW(u"~"));
    EXPECT_DOUBLE_EQ(line.Height, 40);
    EXPECT_DOUBLE_EQ(line.Rotation, 0) << "downwards";
}

TEST_F(MouseToolsTest, HandleDragResizesAndEndsOnRelease)
{
    const int box = AddObject(EPlPartType::Rectangle, 0, 0, 100, 50);
    core->SelectOnly(box, false);
    const int before = Snapshots();
    Down(104, 25);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeHandleDrag);
    Move(124, 25);
    Move(134, 25);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Width, 130);
    EXPECT_EQ(Snapshots(), before + 1);
    Up(134, 25);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    EXPECT_TRUE(core->m_undoArmed);
    EXPECT_FALSE(core->m_selection.IsDragging());
}

TEST_F(MouseToolsTest, CursorTellsHandlesObjectsLocksAndModes)
{
    const int box = AddObject(EPlPartType::Rectangle, 0, 0, 100, 50);
    const int locked = AddObject(EPlPartType::Rectangle, 200, 0, 50, 50);
    Floor().Parts[locked].Locked = 1;
    core->SelectOnly(box, false);
    auto kind = [&](int x, int y, int modifiers = 0) {
        mouse.calls.clear();
        const int result = core->GetCursorKind(modifiers, x + 10, y + 20);
        return std::make_pair(result, mouse.calls.back());
    };
    EXPECT_EQ(kind(104, 25), std::make_pair(-1, std::string("SetPlanCursor 6")));
    EXPECT_EQ(kind(104, -4), std::make_pair(-1, std::string("SetPlanCursor 13")));
    EXPECT_EQ(kind(50, 20), std::make_pair(box, std::string("SetPlanCursor 4")));
    EXPECT_EQ(kind(220, 20), std::make_pair(locked, std::string("SetPlanCursor 12")));
    EXPECT_EQ(kind(500, 500), std::make_pair(-1, std::string("SetPlanCursor 1")));
    EXPECT_EQ(kind(500, 500, kPlCtrlBit), std::make_pair(-1, std::string("SetPlanCursor 11")));
    core->m_mouseMode = kPlMouseModeMeasureArmed;
    EXPECT_EQ(kind(50, 20).second, "SetPlanCursor 9");
    core->m_mouseMode = kPlMouseModePanning;
    EXPECT_EQ(kind(50, 20).second, "SetPlanCursor 6");
}

TEST_F(MouseToolsTest, MiddleButtonPansOnlyWithAScrollBar)
{
    EXPECT_TRUE(Down(50, 50, 0, kPlButtonMiddle));
    EXPECT_EQ(core->m_mouseMode, kPlMouseModePanning);
    EXPECT_TRUE(Down(50, 50, 0, kPlButtonMiddle));
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal) << "the next press ends it";
    mouse.hScroll = false;
    Down(50, 50, 0, kPlButtonMiddle);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
}

namespace {

// A 400 × 300 room; a window in its top wall.
class WallDistanceTest : public MouseToolsTest {
protected:
    void SetUp() override
    {
        MouseToolsTest::SetUp();
        CPlRoomWalls& walls = Floor().RoomWalls;
        walls.walls.clear();
        walls.wallCount = 0;
        walls.isDefaultRoom = false;
        auto put = [&](double x1, double y1, double x2, double y2, int alignment) {
            walls.AppendWall().Set(x1, y1, x2, y2, alignment, 10, 265, 265);
        };
        put(0, 0, 400, 0, kPlWallBodyLeft);
        put(400, 0, 400, 300, kPlWallBodyRight);
        put(0, 300, 400, 300, kPlWallBodyRight);
        put(0, 0, 0, 300, kPlWallBodyLeft);
        walls.UpdateJoins();
        Floor().RebuildPlan(*core->m_floorPlan);
    }
    int AddWindow(double x, double width)
    {
        const int index = AddObject(EPlPartType::Window, x, -5, width, 10);
        CPlPart& window = Floor().Parts[index];
        window.SnapToWall = true;
        window.ZHeight = 100;
        window.SnapToWalls(Floor().RoomWalls);
        return index;
    }
    std::vector<double> Lengths()
    {
        std::vector<double> lengths;
        for (const CPlPart& part : Floor().Parts) {
            if (part.Present && part.Type == EPlPartType::MeasLine && (part.AppTag & 2) != 0)
                lengths.push_back(part.Height);
        }
        return lengths;
    }
};

}  // namespace

TEST_F(WallDistanceTest, WindowAloneGetsLinesToTheEndsOfItsRun)
{
    const int window = AddWindow(100, 80);
    ASSERT_NE(Floor().Parts[window].WallLink, -1);
    core->SelectOnly(window, false);
    const double x0 = Floor().Parts[window].PosX;
    Down(x0 + 40, 5);
    Move(x0 + 60, 5);
    const double start = Floor().Parts[window].PosX;
    ASSERT_GT(start, x0);
    const auto lengths = Lengths();
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_NEAR(lengths[0], start, 1) << "from the run's start to the window";
    EXPECT_NEAR(lengths[1], 400 - start - 80, 1) << "from the window to the run's end";

    Move(x0 + 340, 5);
    const auto past = Lengths();
    ASSERT_EQ(past.size(), 2u);
    EXPECT_DOUBLE_EQ(past[1], 0) << "dragged past the run's end, at " << Floor().Parts[window].PosX;

    Up(x0 + 340, 5);
    EXPECT_TRUE(Lengths().empty());
    core->Undo();
    EXPECT_TRUE(Lengths().empty()) << "undo never brings them back";
}

TEST_F(WallDistanceTest, NoLinesForTwoSelectedObjects)
{
    const int window = AddWindow(100, 80);
    const int other = AddObject(EPlPartType::Rectangle, 100, 100, 20, 20);
    Select({other, window});
    const double x0 = Floor().Parts[window].PosX;
    Down(x0 + 40, 5);
    Move(x0 + 60, 5);
    EXPECT_TRUE(Lengths().empty());
}
