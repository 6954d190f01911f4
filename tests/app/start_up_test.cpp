#include "app/start_up.h"

#include "app/plan_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QProcess>
#include <QScreen>
#include <QToolBar>
#include <set>
#include <cstdlib>
#include <stdexcept>

#include "app/align_dock.h"
#include "app/align_form.h"
#include "app/library_panel.h"
#include "app/editor_application.h"
#include "app/window_helpers.h"
#include "app_test_support.h"
#include "tests/test_time.h"
#include "core/application_core.h"
#include "foundation/log_file.h"
#include "foundation/program_folders.h"

namespace {

TEST(StartUpCommandLine, SwitchesAndTheFirstFileArgument)
{
    const struct {
        std::vector<CPlStringW> arguments;
        const char16_t* folder;
        const char16_t* file;
        bool log;
        bool installer;
    } rows[] = {
        {{u"-bd", u"-bd"}, u"/opt/mv/../../", u"", false, false},
        {{u"a.mvp", u"b.mvp"}, u"/opt/mv/", u"/home/u/a.mvp", false, false},
        {{u"a.mvp", u"-log", u"b.mvp"}, u"/opt/mv/", u"/home/u/a.mvp", true, false},
        {{u"-installer", u"/tmp/f.mvp"}, u"/opt/mv/", u"/tmp/f.mvp", false, true},
        {{u"-BD", u"-Log"}, u"/opt/mv/", u"/home/u/-BD", false, false},
        {{u"sub/../../../data/./sample.mvp"}, u"/opt/mv/", u"/data/sample.mvp", false, false},
        {{u"/tmp/x/../f.mvp"}, u"/opt/mv/", u"/tmp/f.mvp", false, false},
    };
    for (const auto& row : rows) {
        const SPlCommandLine line = ParseCommandLine(row.arguments, u"/opt/mv/", u"/home/u");
        EXPECT_EQ(line.programFolder, CPlStringW(row.folder));
        EXPECT_EQ(line.fileArgument, CPlStringW(row.file));
        EXPECT_EQ(line.log, row.log);
        EXPECT_EQ(line.installer, row.installer);
    }
}

TEST(StartUpFirstFile, LastProjectArgumentInstallerAndSample)
{
    const std::set<CPlStringW> existing = {u"/p/recent.mvp", u"/p/f.mvp", u"/docs/Sample.mvp"};
    const auto exists = [&](const CPlStringW& path) { return existing.count(path) > 0; };
    const struct {
        bool autoOpen;
        const char16_t* recent0;
        const char16_t* argument;
        bool installer;
        bool firstRun;
        const char16_t* chosen;
    } rows[] = {
        {true, u"/p/recent.mvp", u"/p/f.mvp", false, false, u"/p/f.mvp"},  // a named file wins
        {true, u"/p/recent.mvp", u"/p/f.mvp", true, false, u"/p/recent.mvp"},  // the installer keeps the last one
        {false, u"/p/recent.mvp", u"/p/f.mvp", true, false, u"/p/f.mvp"},
        {true, u"/p/gone.mvp", u"/p/f.mvp", true, false, u"/p/f.mvp"},
        {true, u"/p/recent.mvp", u"/p/missing.mvp", false, false, u"/p/recent.mvp"},
        {true, u"", u"", false, true, u"/docs/Sample.mvp"},
        {true, u"", u"", false, false, u""},
        {true, u"/p/gone.mvp", u"", false, false, u""},
    };
    for (const auto& row : rows) {
        SPlFirstFileInputs inputs;
        inputs.autoOpenLastProject = row.autoOpen;
        inputs.recent0 = row.recent0;
        inputs.fileArgument = row.argument;
        inputs.installer = row.installer;
        inputs.firstRun = row.firstRun;
        inputs.userDataFolder = u"/docs/";
        EXPECT_EQ(ChooseFirstFile(inputs, exists), CPlStringW(row.chosen))
            << std::string(QString::fromStdU16String(row.recent0).toStdString());
    }
}

TEST(StartUpSettings, BenchmarkAndRightDock)
{
    EXPECT_TRUE(ShouldRunDrawingBenchmark(449));
    EXPECT_FALSE(ShouldRunDrawingBenchmark(450));
    EXPECT_FALSE(AntiAliasingAfterBenchmark(true, 79999));
    EXPECT_TRUE(AntiAliasingAfterBenchmark(true, 80000));
    EXPECT_FALSE(AntiAliasingAfterBenchmark(false, 90000));
    EXPECT_EQ(RightDockWidthFor(0), 300);
    EXPECT_EQ(RightDockWidthFor(120), 300);
    EXPECT_EQ(RightDockWidthFor(420), 420);
}

TEST(StartUpWindow, BenchmarkRunsForOldSettingsAndSwitchesAntiAliasingOff)
{
    const struct {
        int lastVersion;
        int speed;
        bool ran;
        bool antiAliasing;
    } rows[] = {{449, 79999, true, false}, {449, 80000, true, true}, {450, 1000, false, true}};
    for (const auto& row : rows) {
        CPlOptions settings = apptest::UsualSettings();
        settings.LastVersion = row.lastVersion;
        auto run = apptest::StartWindow(settings, {}, false, row.speed);
        EXPECT_EQ(run->benchmarkRuns, row.ran ? 1 : 0);
        EXPECT_EQ(CPlOptions::GetInstance()->AntiAliasing, row.antiAliasing) << row.lastVersion << " " << row.speed;
    }
}

TEST(StartUpWindow, LogTracesTheLibraryPanelSteps)
{
    CPlOptions settings = apptest::UsualSettings();
    settings.ShowLibTab = false;
    auto run = apptest::StartWindow(settings, {QStringLiteral("-log")}, false);
    ASSERT_TRUE(IsLogOn());
    CloseLogFile();
    const std::string log =
        apptest::ReadAll(QString::fromStdU16String(GetUserDataFolder() + kPlLogFileName).toStdString());
    std::size_t at = 0;
    for (const char* line : {"Init - after selecting language", "Init - after showing library tab\r\n",
                             "Init - after init object library\r\n", "Init - after creating temp default plan"}) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in\n" << log;
        at = found;
    }
    EXPECT_FALSE(CPlOptions::GetInstance()->ShowLibTab) << "the panel stays hidden as set";
}

// A palette left open in its docked form comes back as the docked bars of the library
// panel, the floating palette hidden and both menu items checked.
TEST(StartUpWindow, ThePaletteLeftDockedComesBackDocked)
{
    CPlOptions settings = apptest::UsualSettings();
    settings.ShowAlignPalette = true;
    settings.AlignPaletteDock = true;
    settings.ShowLibTab = true;
    auto run = apptest::StartWindow(settings, {}, true);
    TForm1& window = *run->window;
    EXPECT_TRUE(window.LibraryPanel()->AlignDock->IsShown());
    EXPECT_FALSE(window.AlignForm()->isVisible());
    EXPECT_TRUE(window.Action(EPlAction::ShowAlignment1)->isChecked());
    EXPECT_TRUE(window.Action(EPlAction::ShowAlignmentPalette1)->isChecked());
}

TEST(StartUpWindow, ShowingTheWindowLogsItsStepsAndBringsBackTheOpenPalette)
{
    CPlOptions settings = apptest::UsualSettings();
    settings.ShowAlignPalette = true;
    settings.AlignPaletteDock = false;
    auto run = apptest::StartWindow(settings, {QStringLiteral("-log")}, true);
    ASSERT_TRUE(IsLogOn());
    EXPECT_TRUE(run->window->AlignForm()->isVisible()) << "the palette left open at the end";
    CloseLogFile();
    const std::string log =
        apptest::ReadAll(QString::fromStdU16String(GetUserDataFolder() + kPlLogFileName).toStdString());
    std::size_t at = 0;
    for (const char* line : {"FormShow - start\r\n", "FormShow - after localizing application\r\n",
                             "FormShow - after show alignment palette\r\n", "FormShow - after left docker update\r\n",
                             "FormShow - after right docker update\r\n", "FormShow - after ObjectListing1Click\r\n",
                             "FormShow - after HasManufacturerItems\r\n", "StartTimer - after subclassing\r\n",
                             "StartTimer - after localizing application\r\n"}) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in\n" << log;
        at = found;
    }
}

TEST(StartUpWindow, MissingArgumentOpensTheLastProjectWithoutABox)
{
    const std::string folder = apptest::NewFolder("recent0");
    apptest::CopyFile(apptest::SampleProject(), folder + "/last.mvp");
    CPlOptions settings = apptest::UsualSettings();
    settings.Recent[0] = CPlStringW(QString::fromStdString(folder + "/last.mvp").toStdU16String());
    auto run = apptest::StartWindow(settings, {QStringLiteral("/nowhere/missing.mvp")}, false);
    EXPECT_TRUE(run->boxes.empty());
    EXPECT_EQ(run->window->Core().m_projectFileName, settings.Recent[0]);
}

TEST(StartUpWindow, RightDockWidthFollowsTheSetting)
{
    for (const auto& [setting, width] : {std::pair{0, 300}, std::pair{120, 300}, std::pair{420, 420}}) {
        CPlOptions settings = apptest::UsualSettings();
        settings.RightDockWidth = setting;
        auto run = apptest::StartWindow(settings, {}, false);
        EXPECT_EQ(run->window->RightDockWidth(), width);
    }
}

TEST(StartUpWindow, SampleIsLoadedAndPaintedAfterTheStartTimer)
{
    // Named as a user may name it from a terminal: relative, through a folder and back.
    const QString sample = QString::fromStdU16String(apptest::SampleProject());
    const QString argument = QStringLiteral("nowhere/../") + QDir::current().relativeFilePath(sample);
    auto run = apptest::StartWindow(apptest::UsualSettings(), {argument}, true);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.StartUpFinished());
    const QString full = QDir::cleanPath(QFileInfo(sample).absoluteFilePath());
    EXPECT_EQ(QString::fromStdU16String(window.Core().m_projectFileName.c_str()), full);
    EXPECT_TRUE(window.windowTitle().contains(full)) << window.windowTitle().toStdString();
    EXPECT_EQ(window.Core().m_project.Floors.size(), 2u);
    EXPECT_FALSE(window.PlanView()->BackBuffer().isNull());
    EXPECT_GE(window.PlanView()->PaintCount(), 1);
}

// The sizes the window takes as it is shown and laid out, and its first showing, ask for
// the plan; a large plan costs its painting each time, so they come together in one.
TEST(StartUpWindow, TheStartPaintsThePlanOnce)
{
    auto run =
        apptest::StartWindow(apptest::UsualSettings(), {QString::fromStdU16String(apptest::SampleProject())}, true);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.StartUpFinished());
    QTest::qWait(300);
    EXPECT_EQ(window.PlanView()->PaintCount(), 1);
}

// Disabled until the core's plan painting (grid, rooms, walls, objects) is called from
// the view's paint: the back buffer is still blank.
TEST(StartUpWindow, SampleShowsItsPlanAfterTheStartTimer)
{
    auto run =
        apptest::StartWindow(apptest::UsualSettings(), {QString::fromStdU16String(apptest::SampleProject())}, true);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.StartUpFinished());
    CPlAppCore& core = window.Core();

    const QImage& buffer = window.PlanView()->BackBuffer();
    ASSERT_FALSE(buffer.isNull());
    ASSERT_GE(window.PlanView()->PaintCount(), 1);
    const int64_t scrollX = window.PlanView()->ScrollX();
    const int64_t scrollY = window.PlanView()->ScrollY();
    // The pixel of a plan point in the back buffer.
    const auto pixel = [&](double x, double y) {
        return QPoint(static_cast<int>(core.m_originPx[0] + x * core.m_zoom - scrollX),
                      static_cast<int>(core.m_originPx[1] + y * core.m_zoom - scrollY));
    };
    const auto dark = [&](QPoint at) {
        if (!buffer.rect().contains(at))
            return false;
        return qGray(buffer.pixel(at)) < 160;
    };
    // The middle of each wall's body: 10 thick, on the right of its line (walls run
    // towards growing x or y), so the top and bottom walls lie above theirs and the
    // left and inner walls right of theirs. The points keep clear of the doors and
    // windows seated in the walls.
    EXPECT_TRUE(dark(pixel(5, 250))) << "left wall";
    EXPECT_TRUE(dark(pixel(405, 100))) << "inner wall at x 400";
    EXPECT_TRUE(dark(pixel(300, -5))) << "top wall";
    EXPECT_TRUE(dark(pixel(600, 495))) << "bottom wall";
    EXPECT_FALSE(dark(pixel(200, 120))) << "inside the left room";
}

// A disabled tool button shows its picture greyed the window's own way: every pixel of the
// picture a grey between 130 and 240, so that the light greys stand apart from the dark
// pictures of the buttons a user can press. Undo has nothing to undo after the start.
TEST(StartUpToolBars, DisabledButtonsShowTheirPicturesInLightGreys)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {QStringLiteral("-log")}, true);
    CloseLogFile();
    const std::string log =
        apptest::ReadAll(QString::fromStdU16String(GetUserDataFolder() + kPlLogFileName).toStdString());
    EXPECT_EQ(log.find("Init - failed to create disabled images"), std::string::npos) << log;
    for (EPlAction name : {EPlAction::ToolButtonUndo, EPlAction::ToolButtonRedo}) {
        QAction* undo = run->window->Action(name);
        ASSERT_FALSE(undo->isEnabled()) << "nothing to undo or redo after the start";
        QToolBar* bar = run->window->ToolBar(EPlToolBar::ToolBar1);
        QWidget* button = bar->widgetForAction(undo);
        ASSERT_NE(button, nullptr);
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor background = shown.pixelColor(0, 0);
        QRect picture(QPoint(0, 0), bar->iconSize() * shown.devicePixelRatio());
        picture.moveCenter(shown.rect().center());
        int drawn = 0, outOfRange = 0;
        for (int y = picture.top(); y <= picture.bottom(); ++y)
            for (int x = picture.left(); x <= picture.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                if (pixel == background)
                    continue;
                ++drawn;
                const bool grey =
                    std::abs(pixel.red() - pixel.green()) <= 2 && std::abs(pixel.green() - pixel.blue()) <= 2;
                if (!grey || pixel.red() < 128 || pixel.red() > 242)
                    ++outOfRange;
            }
        EXPECT_GT(drawn, 20) << "the button shows a picture";
        EXPECT_EQ(outOfRange, 0) << drawn << " pixels of the picture, " << outOfRange << " not a light grey";
    }
}

// Where the desktop enlarges the texts, and so the forms, by half (144 dots per inch with
// the window library's own scaling of whole windows off), the tool bars' buttons grow with
// them. Run in a program of its own, started with that desktop's environment.
TEST(StartUpToolBars, ButtonsGrowWithTheFormsOnAScreenOfMoreDotsPerInch)
{
    if (qEnvironmentVariableIsSet("MIRVALE_TEST_LARGE_TEXTS")) {
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144.0);
        auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        for (EPlToolBar bar : AllToolBars())
            EXPECT_EQ(run->window->ToolBar(bar)->iconSize(), QSize(36, 36)) << ToolBarName(bar);
        EXPECT_EQ(ScaleForDpi(16), 24) << "what the forms size in pixels grows alike";
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRVALE_TEST_LARGE_TEXTS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("144"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(self->test_suite_name()), QString::fromLatin1(self->name()))});
    ASSERT_TRUE(child.waitForFinished(testtime::Scaled(testtime::ProcessStartMs)));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(StartUpEvents, AHandlersExceptionIsLoggedAndShownAndTheEventsGoOn)
{
    const std::string folder = apptest::NewFolder("exception_log");
    OpenLogFile(CPlStringW(QString::fromStdString(folder + "/log.txt").toStdU16String()));
    ASSERT_TRUE(IsLogOn());
    QStringList shown;
    const auto show = [&](const QString& message) { shown << message; };
    EXPECT_FALSE(DeliverReportingExceptions([]() -> bool { throw std::runtime_error("no room for the wall"); }, show));
    EXPECT_TRUE(DeliverReportingExceptions([] { return true; }, show)) << "the next event is delivered as ever";
    CloseLogFile();
    EXPECT_EQ(shown, QStringList{QStringLiteral("no room for the wall")});
    const std::string log = apptest::ReadAll(folder + "/log.txt");
    EXPECT_NE(log.find(" | Exception - no room for the wall\r\n"), std::string::npos) << log;
}

TEST(StartUpEvents, HintsStayEightSecondsUnlessTheirControlAsks)
{
    QWidget plain;
    QWidget own;
    own.setToolTipDuration(2000);
    QHelpEvent hint(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    PrepareHint(&plain, &hint);
    PrepareHint(&own, &hint);
    EXPECT_EQ(plain.toolTipDuration(), 8000);
    EXPECT_EQ(own.toolTipDuration(), 2000);
}

}  // namespace
