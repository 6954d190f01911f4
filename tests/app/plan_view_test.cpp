#include "app/plan_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/app_helper_vcl.h"
#include "app/plan_zoom.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "drawing/font.h"
#include "drawing/text_measure_cache.h"
#include "drawing/paint_helpers.h"
#include "foundation/code_page.h"
#include "project/project.h"
#include "project/floor.h"
#include "objects/part_types.h"
#include "tests/test_time.h"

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
        {1.1 * b, true, true, 1.3 * b},   {1.1 * b, false, true, 1.0 * b},         {1.0 * b, true, true, 1.3 * b},
        {1.0 * b, false, true, 0.75 * b}, {1.0000000001 * b, true, true, 1.3 * b},  // equal within five decimals
    };
    for (const auto& row : rows) {
        double next = 0.0;
        EXPECT_EQ(NextZoomStep(row.zoom, b, row.in, next), row.moves) << row.zoom;
        if (row.moves) {
            EXPECT_DOUBLE_EQ(next, row.next) << row.zoom;
        }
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
        ASSERT_EQ(
            SelectionZoom(row.left, row.top, row.right, row.bottom, row.width, row.height, kPlMaxZoom, zoom, cx, cy),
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
    part.Type = EPlPartType::Rectangle;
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
    const double expected =
        std::min(w / ((bounds.right - bounds.left) * 1.5), h / ((bounds.bottom - bounds.top) * 1.5));
    EXPECT_DOUBLE_EQ(core.m_zoom, expected);
    // The selection's middle is in the middle of the view.
    const double cx =
        (bounds.left + bounds.right) / 2 * core.m_zoom + core.m_originPx[0] - view.ScrollX() + view.PlanOffsetX();
    const double cy =
        (bounds.top + bounds.bottom) / 2 * core.m_zoom + core.m_originPx[1] - view.ScrollY() + view.PlanOffsetY();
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

// The columns and rows of the frame's pixels that differ from the frame without overlays.
QRect InkBox(const QImage& frame, const QImage& plain)
{
    QRect box;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != plain.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Hints and dimension labels over the plan are written in the project's caption font,
// whatever font the widget has.
TEST(PlanView, OverlayTextsTakeTheProjectsCaptionFont)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    CPlPlanView& view = *run->window->PlanView();
    CPlProject& project = run->window->Core().m_project;
    const QFont saved = QApplication::font();
    QFont tiny = view.font();
    tiny.setPixelSize(6);
    view.setFont(tiny);
    QApplication::setFont(tiny);
    const QImage plain = view.ComposeFrame();
    ASSERT_FALSE(plain.isNull());
    view.Overlays().DrawText(20, 20, u"MMMM", 0);
    for (double size : {12.0, 30.0}) {
        SCOPED_TRACE(size);
        project.CaptionFont.Face = u"DejaVu Sans";
        project.CaptionFont.Size = size;
        project.CaptionFont.Bold = true;
        SPlLogFont logFont;
        project.CaptionFont.ToLogFont(logFont, plain.logicalDpiY());
        const QFontMetrics expected(LogFontToQFont(logFont));
        const QRect ink = InkBox(view.ComposeFrame(), plain);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.width(), expected.horizontalAdvance(QStringLiteral("MMMM")), expected.averageCharWidth());
        EXPECT_NEAR(ink.height(), expected.capHeight(), 2);
    }
    QApplication::setFont(saved);
}

// Records the area of each paint of a widget.
class CPaintAreas : public QObject {
public:
    explicit CPaintAreas(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~CPaintAreas() override { m_widget->removeEventFilter(this); }
    QRect last;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            last = static_cast<QPaintEvent*>(event)->rect();
        return false;
    }

private:
    QWidget* m_widget;
};

// A small floor where the dragged object passes under one painted after it and over one
// painted before it, among walls, captions, grid and a door swing; smoothing on.
struct SDragFloor {
    SDragFloor()
    {
        CPlOptions settings = apptest::UsualSettings();
        settings.ShowGrid = true;
        settings.AntiAliasing = true;
        run = apptest::StartWindow(settings, {}, true);
        CPlAppCore& core = run->window->Core();
        core.m_project.Width = 600;
        core.m_project.Height = 400;
        CPlFloor& floor = core.CurrentFloor();
        CPlWall wall;
        wall.Set(50, 300, 550, 300, kPlWallBodyCentred, 12, 265, 265);
        floor.RoomWalls.walls.push_back(wall);
        floor.RoomWalls.UpdateJoins();
        core.RebuildFloorPlan();
        const struct {
            EPlPartType type;
            double x, y, w, h, rotation;
            uint32_t fill;
        } objects[] = {
            {EPlPartType::Ellipse, 230, 120, 90, 70, 0, 0x80C080},  // below the dragged one
            {EPlPartType::Rectangle, 150, 130, 80, 50, 15, 0xC0E0F0},  // dragged
            {EPlPartType::Hexagon, 270, 150, 60, 60, 30, 0xF0C0C0},  // above it
            {EPlPartType::Rectangle, 400, 60, 50, 40, 0, 0xE0E0A0},  // far away
        };
        for (const auto& o : objects) {
            int index = 0;
            floor.AddPart(&index, true);
            CPlPart& part = floor.Parts[index];
            part.Type = o.type;
            part.PosX = o.x;
            part.PosY = o.y;
            part.Width = o.w;
            part.Height = o.h;
            part.Rotation = o.rotation;
            part.Present = true;
            part.LineColor = 0x202020;
            part.TextColor = 0x000000;
            part.AppearFill.color = o.fill;
            part.Caption = CPlStringW(u"Object");
            part.InvalidateCache();
        }
        dragged = 1;
        run->window->PlanView()->BestFit();
        core.SelectOnly(dragged, true);
    }
    QPoint At(double x, double y) const
    {
        const CPlAppCore& core = run->window->Core();
        const CPlPlanView& view = *run->window->PlanView();
        return QPoint(static_cast<int>(x * core.m_zoom + core.m_originPx[0] - view.ScrollX() + view.PlanOffsetX()),
                      static_cast<int>(y * core.m_zoom + core.m_originPx[1] - view.ScrollY() + view.PlanOffsetY()));
    }
    std::unique_ptr<apptest::CStartedWindow> run;
    int dragged = 0;
};

TEST(PlanView, DraggedFrameEqualsAFullRepaintAndOnlyTheMovedAreaIsShownAnew)
{
    SDragFloor fixture;
    CPlAppCore& core = fixture.run->window->Core();
    CPlPlanView& view = *fixture.run->window->PlanView();
    QWidget* obr = view.viewport();
    CPaintAreas painted(obr);
    const struct {
        const char* name;
        bool collisions;
        std::vector<QPoint> path;  // mouse offsets from the press
    } drags[] = {
        {"under the later object", false, {{6, 2}, {20, 6}, {45, 10}, {70, 14}, {95, 18}}},
        {"back and forth", false, {{-8, 4}, {12, -6}, {-15, 9}, {3, 3}}},
        {"onto the wall", false, {{10, 40}, {20, 90}, {25, 130}}},
        {"with collisions shown", true, {{8, 3}, {30, 12}}},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        view.showCollisions = drag.collisions;
        view.RepaintPlan();
        const CPlPart& part = core.CurrentFloor().Parts[fixture.dragged];
        const QPoint start = fixture.At(part.PosX, part.PosY);
        const double startX = part.PosX;
        QTest::mousePress(obr, Qt::LeftButton, Qt::NoModifier, start);
        for (const QPoint& offset : drag.path)
            QTest::mouseMove(obr, start + offset);
        ASSERT_NE(core.CurrentFloor().Parts[fixture.dragged].PosX, startX) << "the object was not dragged";
        // Only the moved area is shown anew, unless collisions may recolour others.
        if (drag.collisions) {
            EXPECT_EQ(painted.last, obr->rect());
        } else {
            EXPECT_FALSE(painted.last.contains(obr->rect())) << painted.last.width() << "x" << painted.last.height();
        }
        const QImage dragged = view.BackBuffer().copy();
        view.RepaintPlan();
        const QImage full = view.BackBuffer().copy();
        // The buffer's top row and left column are left unfilled by a repaint and keep
        // what earlier paints blended there: they are no measure of the drag.
        ASSERT_EQ(dragged.size(), full.size());
        QPoint firstDifference(-1, -1);
        for (int y = 1; y < full.height() && firstDifference.x() < 0; ++y)
            for (int x = 1; x < full.width(); ++x)
                if (dragged.pixel(x, y) != full.pixel(x, y)) {
                    firstDifference = QPoint(x, y);
                    break;
                }
        EXPECT_EQ(firstDifference, QPoint(-1, -1));
        QTest::mouseRelease(obr, Qt::LeftButton, Qt::NoModifier, start + drag.path.back());
    }
    view.showCollisions = false;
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

namespace {

TEST(PlanView, AProjectWhoseBaseZoomNoZoomReachesOpensFittedToTheWindow)
{
    const std::string folder = apptest::NewFolder("base-zoom");
    const auto expectFitted = [](TForm1& window, const std::string& zoom) {
        CPlAppCore& core = window.Core();
        EXPECT_EQ(core.m_project.BaseZoom, 1.0) << zoom;
        EXPECT_GT(core.m_zoom, 0.0) << zoom;
        EXPECT_LT(core.m_zoom, 1.0) << zoom;  // the 5000 cm plan does not fit at 100 %
        CPlStringW left;
        CPlStringW right;
        ASSERT_TRUE(window.ComposeStatusTexts(left, right));
        EXPECT_LT(left.Find(u"Zoom: 0%"), 0) << WideToUtf8(left).c_str();
        // It is the window's own fit (fitting again may differ by the scroll bars the
        // first fit took away).
        const double opened = core.m_zoom;
        window.PlanView()->BestFit();
        EXPECT_NEAR(core.m_zoom, opened, opened * 0.05) << zoom;
    };
    CPlOptions settings = apptest::UsualSettings();
    settings.OpenInBestFit = false;  // the refused zoom alone asks for the fit
    for (const std::string zoom : {"0", "1e-300"}) {
        const std::string path = folder + "/zoom" + zoom + ".mvp";
        {
            std::ofstream out(path, std::ios::binary);
            out << "[Room]\r\nFileVersion=720\r\nWidth=5000\r\nHeight=3000\r\nUnit=cm\r\nBaseZoom=" << zoom << "\r\n";
        }
        // Named on the command line, and opened in the running window.
        auto run = apptest::StartWindow(settings, {QString::fromStdString(path)}, true);
        expectFitted(*run->window, zoom);
        auto later = apptest::StartWindow(settings, {}, true);
        ASSERT_TRUE(later->window->OpenProjectFile(CPlStringW(Utf8ToWide(CPlStringA(path.c_str()))), false));
        expectFitted(*later->window, zoom);
    }
}

// A project whose object caption is 100 MB of words, opened in the window: the plan is
// painted again at once, its caption cut to what its rectangle shows, rather than the
// whole text measured and cut at every paint.
TEST(PlanView, AHundredMegabyteCaptionIsPaintedAtOnce)
{
    const std::string path = apptest::NewFolder("long_caption") + "/long_caption.mvp";
    // Gone again however the test ends: the machine's temporary space is shared.
    struct SRemovedAtEnd {
        std::string path;
        ~SRemovedAtEnd() { std::filesystem::remove(path); }
    } removed{path};
    constexpr int kMegabytes = 100;
    {
        std::string block;
        while (block.size() < (1u << 20))
            block += "Kitchen cupboard ";
        block.resize(1u << 20);
        std::ofstream out(path, std::ios::binary);
        out << "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nWidth=800\r\nHeight=500\r\nUnit=cm\r\n"
               "CurrentFloor=0\r\n\r\n[Floor]\r\nWallThickness=10\r\nWallZHeight=265\r\n\r\n"
               "[Part1]\r\nType=Rectangle\r\nCaption=";
        for (int i = 0; i < kMegabytes; ++i)
            out << block;
        out << "\r\nWidth=240\r\nHeight=60\r\nZHeight=100\r\nPosX=100\r\nPosY=100\r\nRotation=0\r\n\r\n"
               "[EndFloor]\r\n";
    }
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(Utf8ToWide(CPlStringA(path.c_str())), false));
    const CPlFloor& floor = window.Core().CurrentFloor();
    ASSERT_GE(floor.PartCount, 1);
    ASSERT_EQ(floor.Parts[0].Caption.Length(), kMegabytes << 20);
    CPlTextMeasureCache::Clear();
    const int painted = window.PlanView()->PaintCount();
    QElapsedTimer clock;
    clock.start();
    window.PlanView()->RepaintPlan();
    ASSERT_GT(window.PlanView()->PaintCount(), painted);
    EXPECT_LT(clock.elapsed(), testtime::Scaled(testtime::ReactionMs));
    // The caption is drawn: its rectangle holds the pixels of its text.
    const QImage plan = window.PlanView()->viewport()->grab().toImage();
    const QPoint corner = apptest::PlanViewPixel(window, 100, 100);
    const QPoint far = apptest::PlanViewPixel(window, 340, 160);
    int dark = 0;
    for (int y = corner.y() + 3; y < far.y() - 3; ++y)
        for (int x = corner.x() + 3; x < far.x() - 3; ++x)
            dark += qGray(plan.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20) << "no caption drawn";
}

}  // namespace
