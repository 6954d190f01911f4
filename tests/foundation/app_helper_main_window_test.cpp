// The main-window half of the platform services: its portable defaults, the measuring
// switch, the cursor kinds and the overlay list the plan view paints.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/plan_cursor.h"
#include "foundation/plan_mouse_state.h"
#include "foundation/plan_overlays.h"

namespace {

// Records the main-window calls the default bodies make through the object.
class RecordingHelper : public IPlAppHelperCallback {
public:
    std::vector<std::string> calls;

    void RedrawPlan() override { calls.push_back("RedrawPlan"); }
    void SetStatusText(const CPlStringW& text) override { calls.push_back("SetStatusText " + WideToUtf8(text)); }
    int RefreshCursor() override
    {
        calls.push_back("RefreshCursor");
        return 0;
    }
    void RefreshPartsList() override { calls.emplace_back("RefreshPartsList"); }
    void UpdateSelectionCommands() override { calls.emplace_back("UpdateSelectionCommands"); }
};

// The core's side of the measuring state.
class FakeCoreMouseState : public IPlPlanMouseState {
public:
    int state = 7;
    double length = 123.0;
    int GetMouseState() override { return state; }
    void SetMouseState(int value) override { state = value; }
    double GetMeasuredLength() override { return length; }
    void SetMeasuredLength(double value) override { length = value; }
};

class MeasureModeTest : public ::testing::Test {
protected:
    void SetUp() override { SetPlanMouseState(&m_core); }
    void TearDown() override { SetPlanMouseState(nullptr); }

    FakeCoreMouseState m_core;
    RecordingHelper m_helper;
};

TEST_F(MeasureModeTest, OnStartsMeasuringWithTheBuiltInPrompt)
{
    m_helper.SetMeasureMode(true);
    EXPECT_EQ(m_core.state, kPlMouseStateMeasuring);
    EXPECT_EQ(m_core.length, 0.0);
    EXPECT_EQ(m_helper.calls, (std::vector<std::string>{"SetStatusText Click to start measurement.", "RefreshCursor"}));
}

TEST_F(MeasureModeTest, OffGoesIdleRepaintsAndClearsTheStatus)
{
    m_helper.SetMeasureMode(true);
    m_helper.calls.clear();
    m_core.length = 42.5;
    m_helper.SetMeasureMode(false);
    EXPECT_EQ(m_core.state, kPlMouseStateIdle);
    EXPECT_EQ(m_core.length, 42.5);  // the last measurement stays
    EXPECT_EQ(m_helper.calls, (std::vector<std::string>{"RedrawPlan", "SetStatusText ", "RefreshCursor"}));
}

TEST(PlanMouseState, BuiltInRecordStartsIdleWithoutMeasurement)
{
    SetPlanMouseState(nullptr);
    IPlPlanMouseState* state = CurrentPlanMouseState();
    EXPECT_EQ(state->GetMouseState(), kPlMouseStateIdle);
    EXPECT_EQ(state->GetMeasuredLength(), kPlNoMeasurement);
}

TEST(MainWindowDefaults, PartsListAndCommandsRefreshesBothInOrder)
{
    RecordingHelper helper;
    helper.RefreshPartsListAndCommands();
    EXPECT_EQ(helper.calls, (std::vector<std::string>{"UpdateSelectionCommands", "RefreshPartsList"}));
}

// Without a user interface nothing is shown: dialogs answer neither OK nor Cancel, the
// overlays report that they drew nothing and no QR picture is made.
TEST(MainWindowDefaults, WithoutUserInterfaceNothingCountsAsDone)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlStringW path = u"unchanged";
    uint8_t recreate = 9;
    EXPECT_EQ(helper->ShowPropertiesDialog(false, &recreate), kPlDialogNoDialog);
    EXPECT_EQ(recreate, 9);
    EXPECT_EQ(helper->Hook70(), kPlDialogNoDialog);
    EXPECT_EQ(helper->ShowRoomManager(-1), kPlDialogNoDialog);
    EXPECT_EQ(helper->ChooseAdvancedFile(path), kPlDialogNoDialog);
    EXPECT_EQ(path, u"unchanged");
    EXPECT_FALSE(helper->DrawOverlayLine(CPlDPoint(0, 0), CPlDPoint(10, 10), true));
    EXPECT_FALSE(helper->DrawOverlayRect(CPlDRect(0, 0, 10, 10), false));
    EXPECT_FALSE(helper->DrawOverlayEllipse(CPlDRect(0, 0, 10, 10), true));
    EXPECT_EQ(helper->MakeQrCodePicture(u"https://example.invalid/"), nullptr);
    EXPECT_TRUE(helper->GetUserName().IsEmpty());
    EXPECT_TRUE(helper->FormatCurrentDateTime(u"yyyy-mm-dd").IsEmpty());
}

TEST(PlanCursor, KindsGiveTheirCursors)
{
    const struct {
        int kind;
        EPlCursor cursor;
    } rows[] = {
        {0, EPlCursor::None},     {1, EPlCursor::Default}, {2, EPlCursor::Arrow},    {3, EPlCursor::Cross},
        {4, EPlCursor::SizeAll},  {5, EPlCursor::SizeNS},  {6, EPlCursor::SizeWE},   {7, EPlCursor::SizeNESW},
        {8, EPlCursor::SizeNWSE}, {9, EPlCursor::Own9},    {10, EPlCursor::Own10},   {11, EPlCursor::Own11},
        {12, EPlCursor::Own7},    {13, EPlCursor::Own8},   {14, EPlCursor::Default}, {-1, EPlCursor::Default},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PlanCursorForKind(row.kind), row.cursor) << row.kind;
}

TEST(PlanCursor, SetOnlyWhenTheCursorChanges)
{
    CPlPlanCursor cursor;
    EXPECT_FALSE(cursor.Set(1));  // the default already
    EXPECT_FALSE(cursor.Set(14));  // unknown kinds are the default too
    EXPECT_TRUE(cursor.Set(12));
    EXPECT_EQ(cursor.Current(), EPlCursor::Own7);
    EXPECT_FALSE(cursor.Set(12));
    EXPECT_TRUE(cursor.Set(0));
    EXPECT_EQ(cursor.Current(), EPlCursor::None);
}

TEST(PlanOverlays, InvertingItemDrawnTwiceLeavesThePlanAsItWas)
{
    CPlPlanOverlays overlays;
    int changes = 0;
    overlays.SetChangeHandler([&changes] { ++changes; });
    overlays.DrawRect(CPlDRect(10, 10, 50, 40), true);
    overlays.DrawLine(CPlDPoint(1.2, 2.2), CPlDPoint(30.4, 40.4), true);
    ASSERT_EQ(overlays.Items().size(), 2u);
    // The same line a little off still lands on the same pixels.
    overlays.DrawLine(CPlDPoint(0.9, 1.8), CPlDPoint(30.1, 39.6), true);
    overlays.DrawRect(CPlDRect(10, 10, 50, 40), true);
    EXPECT_TRUE(overlays.Items().empty());
    EXPECT_EQ(changes, 4);
}

TEST(PlanOverlays, RubberBandFollowsTheMouse)
{
    CPlPlanOverlays overlays;
    // Each move erases the old band by drawing it again and draws the new one.
    overlays.DrawRect(CPlDRect(0, 0, 10, 10), true);
    overlays.DrawRect(CPlDRect(0, 0, 10, 10), true);
    overlays.DrawRect(CPlDRect(0, 0, 20, 15), true);
    ASSERT_EQ(overlays.Items().size(), 1u);
    const SPlOverlayItem& band = overlays.Items()[0];
    EXPECT_EQ(band.kind, EPlOverlayKind::Rect);
    EXPECT_TRUE(band.invert);
    EXPECT_EQ(std::vector<int>({band.x1, band.y1, band.x2, band.y2}), std::vector<int>({0, 0, 20, 15}));
}

TEST(PlanOverlays, OpaqueItemsStayUntilThePlanIsRepainted)
{
    CPlPlanOverlays overlays;
    int changes = 0;
    overlays.SetChangeHandler([&changes] { ++changes; });
    overlays.DrawLine(CPlDPoint(0, 0), CPlDPoint(5, 5), false);
    overlays.DrawLine(CPlDPoint(0, 0), CPlDPoint(5, 5), false);  // over itself: nothing new
    overlays.DrawMarker(12, 30, 0x80FF80, kPlMarkerSquare);
    overlays.DrawText(4, 5, u"2.50 m", kPlOverlayTextLeft | 16);
    ASSERT_EQ(overlays.Items().size(), 3u);
    EXPECT_EQ(overlays.Items()[1].fill, 0x80FF80u);
    EXPECT_EQ(overlays.Items()[2].textFlags, kPlOverlayTextLeft);
    EXPECT_EQ(changes, 3);
    overlays.Clear();
    EXPECT_TRUE(overlays.Items().empty());
    EXPECT_EQ(changes, 4);
    overlays.Clear();
    EXPECT_EQ(changes, 4);
}

TEST(PlanOverlays, PixelsRoundByAddingAHalfAndTruncating)
{
    const struct {
        double value;
        int pixel;
    } rows[] = {{1.4, 1}, {1.5, 2}, {-0.4, 0}, {-0.7, 0}, {-1.6, -1}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const auto& row : rows)
        EXPECT_EQ(OverlayPixel(row.value), row.pixel) << row.value;
}

TEST(PlanOverlays, TextIsPlacedTwoPixelsFromThePointByTheFlags)
{
    const struct {
        int flags;
        int x;
        int y;
    } rows[] = {
        {0, 102, 202},
        {16 | 1, 102, 202},
        {kPlOverlayTextLeft, 100 - 2 - 40, 202},
        {kPlOverlayTextAbove, 102, 200 - 2 - 12},
        {kPlOverlayTextLeft | kPlOverlayTextAbove, 58, 186},  // bottom-right at (98, 198)
    };
    for (const auto& row : rows) {
        SPlWindowPoint origin = OverlayTextOrigin(100, 200, 40, 12, row.flags);
        EXPECT_EQ(origin.x, row.x) << row.flags;
        EXPECT_EQ(origin.y, row.y) << row.flags;
    }
}

}  // namespace
