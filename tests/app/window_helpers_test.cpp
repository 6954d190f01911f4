#include "app/window_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// One widget application for the whole run (offscreen platform, no display).
class WidgetEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        if (qApp == nullptr)
            m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

const ::testing::Environment* const g_widgets = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

TEST(DisabledImages, GreyFollowsTheAverageOfTheChannels)
{
    const struct {
        uint8_t red, green, blue, grey;
    } rows[] = {
        {255, 255, 255, 240},
        {0, 0, 0, 130},
        {255, 0, 0, 85 * 110 / 255 + 130},
        {10, 20, 31, 20 * 110 / 255 + 130},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DisabledGrey(row.red, row.green, row.blue), row.grey) << int(row.red) << "," << int(row.green);
}

TEST(DisabledImages, CopiesAreAppendedGreyWithTheirAlpha)
{
    QImage opaque(4, 5, QImage::Format_RGB888);
    opaque.fill(QColor(255, 255, 255));
    QImage translucent(3, 3, QImage::Format_ARGB32);
    translucent.fill(QColor(0, 0, 0, 77));
    QImage premultiplied(2, 2, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(QColor(255, 255, 255, 128));

    QList<QImage> disabled{QImage(1, 1, QImage::Format_RGB32)};
    ASSERT_TRUE(MakeDisabledImages({opaque, translucent, premultiplied}, disabled));
    ASSERT_EQ(disabled.size(), 4);
    EXPECT_EQ(disabled[1].size(), opaque.size());
    EXPECT_EQ(disabled[1].pixelColor(3, 4), QColor(240, 240, 240));
    EXPECT_EQ(disabled[2].pixelColor(1, 1), QColor(130, 130, 130, 77));
    // Premultiplied white at half alpha is still white, so its grey is 240.
    QColor grey = disabled[3].pixelColor(0, 0);
    EXPECT_NEAR(grey.red(), 240, 1);
    EXPECT_NEAR(grey.alpha(), 128, 1);
    // The sources are not touched.
    EXPECT_EQ(opaque.pixelColor(0, 0), QColor(255, 255, 255));
}

TEST(DisabledImages, LowColourImagesAreRefused)
{
    QImage indexed(4, 4, QImage::Format_Indexed8);
    QImage sixteen(4, 4, QImage::Format_RGB16);
    QImage full(4, 4, QImage::Format_RGB32);
    for (const QImage& low : {indexed, sixteen}) {
        QList<QImage> disabled;
        EXPECT_FALSE(MakeDisabledImages({full, low}, disabled));
        EXPECT_TRUE(disabled.isEmpty());
    }
    QList<QImage> disabled;
    EXPECT_FALSE(MakeDisabledImages({}, disabled));
}

TEST(DpiScaling, ValuesGrowOnlyAboveNinetySixDotsAndTenPercent)
{
    const struct {
        int value;
        double dpi, factor;
        int scaled;
    } rows[] = {
        {16, 96, 1.5, 16},   {16, 120, 1.1, 16},  {16, 144, 1.5, 24},
        {16, 120, 1.25, 20}, {15, 144, 1.25, 19},  // 18.75 + 0.5 truncated
        {-3, 144, 1.5, -4},  // -4.5 + 0.5 truncated towards zero
    };
    for (const auto& row : rows)
        EXPECT_EQ(ScaleForDpi(row.value, row.dpi, row.factor), row.scaled) << row.value << " " << row.dpi;
}

TEST(DpiScaling, ProcessFactorStartsAtOne)
{
    EXPECT_EQ(DpiScaleFactor(), 1.0);
    EXPECT_EQ(ScaleForDpi(16), 16);
}

TEST(DpiScaling, AlignedToolBarKeepsItsPlaceAndScalesItsButtons)
{
    QMainWindow window;
    auto* bar = new QToolBar(&window);
    window.addToolBar(Qt::TopToolBarArea, bar);
    bar->setIconSize(QSize(16, 16));
    bar->setContentsMargins(4, 1, 1, 1);
    bar->move(7, 9);
    const QPoint place = bar->pos();
    ScaleToolBarForDpi(bar, 144, 1.5);
    EXPECT_EQ(bar->pos(), place);
    EXPECT_EQ(bar->iconSize(), QSize(24, 24));
    EXPECT_EQ(bar->contentsMargins().left(), 6);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST(DpiScaling, FreeToolBarAlsoMovesAndAFixedOneGrows)
{
    QWidget form;
    auto* bar = new QToolBar(&form);
    bar->move(10, 20);
    bar->setFixedSize(100, 30);
    bar->setProperty(kPlToolBarGradientProperty, true);
    ScaleToolBarForDpi(bar, 144, 1.5);
    EXPECT_EQ(bar->pos(), QPoint(15, 30));
    EXPECT_EQ(bar->size(), QSize(150, 45));
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    // In a layout the position belongs to the layout.
    QWidget other;
    auto* layout = new QHBoxLayout(&other);
    auto* laidOut = new QToolBar(&other);
    layout->addWidget(laidOut);
    laidOut->move(10, 20);
    const QSize before = laidOut->iconSize();
    ScaleToolBarForDpi(laidOut, 96, 1.5);  // 96 dots: nothing at all
    EXPECT_EQ(laidOut->iconSize(), before);
    ScaleToolBarForDpi(laidOut, 144, 1.5);
    EXPECT_EQ(laidOut->pos(), QPoint(10, 20));
}

TEST(WorkArea, FormsAreFittedIntoTheirMonitor)
{
    const QRect primary(0, 0, 1280, 1024);
    const QRect second(1280, 0, 1920, 1080);
    const struct {
        const char* what;
        QRect form;
        QList<QRect> monitors;
        QRect fitted;
    } rows[] = {
        {"too large for the screen", {100, 50, 2000, 1200}, {primary}, {0, 0, 1280, 1024}},
        {"inside stays", {100, 100, 400, 300}, {primary}, {100, 100, 400, 300}},
        {"left of the area", {-50, -20, 400, 300}, {primary}, {0, 0, 400, 300}},
        {"past the right edge", {1100, 900, 400, 300}, {primary}, {880, 724, 400, 300}},
        {"centre on the second monitor", {2900, 500, 400, 800}, {primary, second}, {2800, 280, 400, 800}},
        {"centre on no monitor", {5000, 100, 400, 300}, {primary, second}, {880, 100, 400, 300}},
        // The centre x = 1280 belongs to the second monitor (the right edge is excluded).
        {"centre on the shared edge", {1080, 0, 400, 300}, {primary, second}, {1280, 0, 400, 300}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FitRectToWorkArea(row.form, row.monitors, primary), row.fitted) << row.what;
}

TEST(WorkArea, WidgetEndsInsideTheScreen)
{
    QWidget form;
    form.setGeometry(-300, -200, 5000, 4000);
    FitFormToWorkArea(&form);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(form.frameGeometry())) << form.frameGeometry().width();
}

TEST(ToolBarGradient, ColoursFollowTheSystemVersionAndStyle)
{
    int asked = 0;
    auto active = [&asked] {
        ++asked;
        return true;
    };
    uint32_t start = 1;
    uint32_t end = 2;
    EXPECT_FALSE(ToolBarGradientColorsFor(5, 0, active, start, end));
    EXPECT_EQ(asked, 0);  // below 5.1 nothing is loaded or asked
    EXPECT_FALSE(ToolBarGradientColorsFor(5, 1, active, start, end));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(ToolBarGradientColorsFor(
        6, 1, [] { return false; }, start, end));
    EXPECT_EQ(start, 1u);

    ASSERT_TRUE(ToolBarGradientColorsFor(6, 2, active, start, end));
    EXPECT_EQ(start, 0xF7F6F5u);
    EXPECT_EQ(end, start);
    ASSERT_TRUE(ToolBarGradientColorsFor(6, 1, active, start, end));
    EXPECT_EQ(start, 0xEDDAD3u);
    EXPECT_EQ(end, 0xF6E6E1u);
}

TEST(ToolBarGradient, NoVisualStylesHereKeepsTheToolkitLook)
{
    uint32_t start = 7;
    uint32_t end = 7;
    EXPECT_FALSE(GetToolBarGradientColors(nullptr, start, end));
    EXPECT_EQ(start, 7u);
    CVisualStylesXP styles;
    EXPECT_FALSE(styles.IsThemeActive());
    EXPECT_EQ(styles.CloseThemeData(nullptr), kPlVisualStylesFail);
    int fallback = 0;
    EXPECT_EQ(GetVisualStylesProc("IsThemeActive", &fallback), &fallback);
}

}  // namespace
