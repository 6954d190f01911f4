#include "app/plan_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include "app/app_helper_vcl.h"
#include "app/plan_zoom.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "document/project/floor.h"

namespace {

TEST(PlanZoom, StepsInAndOut)
{
    const double b = 2.5;
    const struct {
        double zoom;
        bool in;
        bool moves;
        double next;
    } rows[] = {
        {50.0 * b, true, false, 0.0},  // the largest step
        {0.025 * b, false, false, 0.0},  // the smallest step
        {1.1 * b, true, true, 1.3 * b},
        {1.1 * b, false, true, 1.0 * b},
        {1.0 * b, true, true, 1.3 * b},
        {1.0 * b, false, true, 0.75 * b},
        {1.0000000001 * b, true, true, 1.3 * b},  // equal within five decimals
    };
    for (const auto& row : rows) {
        double next = 0.0;
        EXPECT_EQ(NextZoomStep(row.zoom, b, row.in, next), row.moves) << row.zoom;
        if (row.moves)
            EXPECT_DOUBLE_EQ(next, row.next) << row.zoom;
    }
}

TEST(PlanZoom, BestFitNeverEnlargesBeyondHundredPercentOrTheCurrentZoom)
{
    const double b = 2.0;
    double fitted = 0.0;
    // A 100 x 50 plan in a 1000 x 1000 view.
    ASSERT_TRUE(BestFitZoom(100, 50, 1.0 * b, b, 1000, 1000, fitted));
    EXPECT_DOUBLE_EQ(fitted, 1.0 * b);
    ASSERT_TRUE(BestFitZoom(100, 50, 3.0 * b, b, 1000, 1000, fitted));
    EXPECT_DOUBLE_EQ(fitted, 3.0 * b);
    ASSERT_TRUE(BestFitZoom(100, 50, 0.5 * b, b, 1000, 1000, fitted));
    EXPECT_DOUBLE_EQ(fitted, 1.0 * b);
    // A plan larger than the view shrinks to it.
    ASSERT_TRUE(BestFitZoom(1000, 500, 1.0 * b, b, 500, 500, fitted));
    EXPECT_DOUBLE_EQ(fitted, 0.25 * b);
    EXPECT_FALSE(BestFitZoom(0.1, 50, 1.0, 1.0, 500, 500, fitted));
}

TEST(PlanZoom, WheelPanAndPixelArithmetic)
{
    EXPECT_EQ(WheelScrollPixels(120), 40);
    EXPECT_EQ(WheelScrollPixels(-120), -40);
    EXPECT_EQ(WheelScrollPixels(2), 0);
    EXPECT_EQ(PanStep(109, 100), 0);
    EXPECT_EQ(PanStep(130, 100), 3);
    EXPECT_EQ(PanStep(70, 100), -3);
    // 1 000 000 plan units at the largest zoom: beyond 32 bits.
    EXPECT_EQ(PlanPixels(1000000.0, kPlMaxZoom), int64_t(10000000000));
    EXPECT_EQ(CenteringOffset(500, 300), 100);
    EXPECT_EQ(CenteringOffset(500, 700), 0);
}

TEST(PlanZoom, SelectionZoomFitsTheGrownBoundsAndScrollCentresThem)
{
    const struct {
        double left, top, right, bottom;
        int width, height;
        bool zooms;
        double zoom;
    } rows[] = {
        // 200 x 100 grows to 300 x 150: the width decides in a 600 x 600 view.
        {100, 100, 300, 200, 600, 600, true, 2.0},
        // The height decides.
        {0, 0, 100, 100, 600, 300, true, 2.0},
        // At most the largest zoom.
        {0, 0, 0.001, 0.001, 600, 600, true, kPlMaxZoom},
        // Empty bounds do nothing.
        {50, 50, 50, 80, 600, 600, false, 0.0},
        {50, 80, 60, 80, 600, 600, false, 0.0},
        {60, 50, 50, 80, 600, 600, false, 0.0},
    };
    for (const auto& row : rows) {
        double zoom = 0.0;
        double cx = 0.0;
        double cy = 0.0;
        ASSERT_EQ(SelectionZoom(row.left, row.top, row.right, row.bottom, row.width, row.height, kPlMaxZoom, zoom,
                      cx, cy),
            row.zooms)
            << row.left << " " << row.right;
        if (!row.zooms)
            continue;
        EXPECT_DOUBLE_EQ(zoom, row.zoom) << row.left;
        EXPECT_DOUBLE_EQ(cx, (row.left + row.right) / 2);
        EXPECT_DOUBLE_EQ(cy, (row.top + row.bottom) / 2);
    }
    // trunc(200 x 2 + 60 - 601 / 2), the half size in whole pixels; never below 0.
    EXPECT_EQ(ScrollToCentre(200.0, 2.0, 60.0, 601), 160);
    EXPECT_EQ(ScrollToCentre(10.0, 1.0, 5.0, 600), 0);
}

TEST(PlanView, CtrlZeroZoomsOntoTheSelectionAndCentresIt)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    TForm1& window = *run->window;
    CPlAppCore& core = window.Core();
    CPlPlanView& view = *window.PlanView();
    const double zoomBefore = core.m_zoom;
    // Nothing selected: nothing happens.
    core.DeselectAll(false);
    window.FormKeyDown('0', kPlCtrlBit, false);
    EXPECT_DOUBLE_EQ(core.m_zoom, zoomBefore);

    int index = 0;
    CPlFloor& floor = core.CurrentFloor();
    floor.AddPart(&index, true);
    CPlPart& part = floor.Parts[index];
    part.Type = 0;
    part.PosX = 300;
    part.PosY = 200;
    part.Width = 40;
    part.Height = 20;
    part.Present = true;
    core.SelectOnly(index, false);
    const CPlDRect bounds = core.GetSelectionBounds();
    // Ctrl with Shift is not the command.
    window.FormKeyDown('0', kPlCtrlBit | kPlShiftBit, false);
    EXPECT_DOUBLE_EQ(core.m_zoom, zoomBefore);
    window.FormKeyDown('0', kPlCtrlBit, false);
    const int w = view.viewport()->width();
    const int h = view.viewport()->height();
    const double expected = std::min(w / ((bounds.right - bounds.left) * 1.5), h / ((bounds.bottom - bounds.top) * 1.5));
    EXPECT_DOUBLE_EQ(core.m_zoom, expected);
    // The selection's middle is in the middle of the view.
    const double cx = (bounds.left + bounds.right) / 2 * core.m_zoom + core.m_originPx[0] - view.ScrollX()
        + view.PlanOffsetX();
    const double cy = (bounds.top + bounds.bottom) / 2 * core.m_zoom + core.m_originPx[1] - view.ScrollY()
        + view.PlanOffsetY();
    EXPECT_NEAR(cx, w / 2.0, 1.5);
    EXPECT_NEAR(cy, h / 2.0, 1.5);
}

TEST(PlanView, WheelScrollsFortyPixelsPerNotch)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    CPlPlanView& view = *run->window->PlanView();
    view.SetZoomAt(false, run->window->Core().m_project.BaseZoom * 8.0);
    ASSERT_TRUE(view.IsScrollBarVisible(false));
    view.SetScroll(view.ScrollX(), 200);
    ASSERT_TRUE(view.HandleWheel(-120, Qt::NoModifier));
    EXPECT_EQ(view.ScrollY(), 240);
    ASSERT_TRUE(view.HandleWheel(120, Qt::NoModifier));
    EXPECT_EQ(view.ScrollY(), 200);
    ASSERT_TRUE(view.HandleWheel(-120, Qt::ShiftModifier));
    EXPECT_EQ(view.ScrollY(), 200);
}

TEST(PlanView, LargeZoomKeepsSizesIn64BitsAndTheWidgetSmall)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    CPlAppCore& core = run->window->Core();
    CPlPlanView& view = *run->window->PlanView();
    core.m_project.Width = 1000000.0;
    view.SetZoomAt(false, 20000.0);  // limited to the largest zoom
    EXPECT_DOUBLE_EQ(core.m_zoom, kPlMaxZoom);
    EXPECT_GT(view.PlanPixelWidth(), int64_t(1) << 33);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), INT_MAX);
    EXPECT_LE(view.BackBuffer().width(), view.viewport()->width());
    core.ResetProject();
}

TEST(PlanView, InvertingRectangleDrawnTwiceLeavesNoOverlay)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    CPlAppHelperVCL helper(*run->window);
    CPlPlanView& view = *run->window->PlanView();
    const QImage before = view.ComposeFrame();
    const CPlDRect rect(10.2, 10.6, 80.0, 60.0);
    ASSERT_TRUE(helper.DrawOverlayRect(rect, true));
    EXPECT_EQ(view.Overlays().Items().size(), 1u);
    EXPECT_NE(view.ComposeFrame(), before);
    ASSERT_TRUE(helper.DrawOverlayRect(rect, true));
    EXPECT_TRUE(view.Overlays().Items().empty());
    EXPECT_EQ(view.ComposeFrame(), before);
}

// Presses a button of the next modal message box, or Escape on it.
void AnswerNextBox(QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(button)->click();
    });
}

TEST(PlatformServices, MessageBoxAnswersTheCodesOfThePortableCode)
{
    // The window's own box, without the recording hook.
    apptest::UsualSettings().Save();
    TForm1 window({}, SPlStartHooks());
    CPlAppHelperVCL helper(window);
    AnswerNextBox(QMessageBox::Yes);
    EXPECT_EQ(helper.ShowMessageBox(u"Save?", u"Warning", 0x12, nullptr), 2);
    AnswerNextBox(QMessageBox::No);
    EXPECT_EQ(helper.ShowMessageBox(u"Save?", u"Warning", 0x12, nullptr), 3);
    AnswerNextBox(QMessageBox::NoButton);
    EXPECT_EQ(helper.ShowMessageBox(u"Save?", u"Warning", 0x22, nullptr), 1);

    EXPECT_EQ(MessageBoxButtonsForFlags(0x01), QMessageBox::Ok);
    EXPECT_EQ(MessageBoxButtonsForFlags(0x84), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(MessageBoxIconForFlags(0x14), QMessageBox::Warning);
    EXPECT_EQ(MessageBoxAnswerCode(QMessageBox::Retry), 0);
}

}  // namespace
