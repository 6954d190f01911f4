#include "app_test_support.h"

#include "editors/attachment_editor.h"
#include "editors/viewpoints_editor.h"
#include "editors/polygon_editor.h"
#include "editors/side_editor.h"
#include "editors/page_layout_editor.h"
#include "editors/wall_editor.h"

#include <QDate>
#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/application_core.h"
#include "platform/key_store.h"
#include "platform/monotonic_clock.h"

namespace apptest {

namespace {

// Before anything asks for a folder: every test of this program sees the same private home.
std::string MakeHome()
{
    char pattern[] = "/tmp/mirvale-app-tests-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    std::string home = made != nullptr ? made : "/tmp";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    return home;
}

const std::string g_home = MakeHome();

}  // namespace

const std::string& TestHome()
{
    return g_home;
}

CPlStringW SampleProject()
{
    const QString path = QDir::cleanPath(QStringLiteral(MIRVALE_TEST_DATA_DIR "/../../data/projects/sample.mvp"));
    return CPlStringW(path.toStdU16String());
}

std::string NewFolder(const std::string& name)
{
    const std::string folder = g_home + "/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void CopyFile(const CPlStringW& from, const std::string& to)
{
    std::filesystem::copy_file(QString::fromStdU16String(from).toStdString(), to,
        std::filesystem::copy_options::overwrite_existing);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::unique_ptr<CStartedWindow> StartWindow(
    const CPlOptions& settings, const QStringList& arguments, bool show, int benchmarkResult)
{
    return StartWindowPrepared(settings, arguments, show,
        [benchmarkResult](CStartedWindow& state) { state.benchmarkResult = benchmarkResult; });
}

std::unique_ptr<CStartedWindow> StartWindowPrepared(const CPlOptions& settings, const QStringList& arguments,
    bool show, const std::function<void(CStartedWindow&)>& prepare)
{
    // Each window starts from an empty key holding only these settings.
    std::filesystem::remove_all(g_home + "/config");
    settings.Save();
    *CPlOptions::GetInstance() = CPlOptions();
    // The process-wide core made here gets the wall editor the window installs.
    InstallWallEditor();
    InstallPolygonEditor();
    InstallPageLayoutEditor();
    InstallSideEditor();
    InstallAttachmentEditor();
    InstallViewpointsEditor();
    CPlAppCore::Instance()->m_projectFileName.clear();

    auto started = std::make_unique<CStartedWindow>();
    CStartedWindow* state = started.get();
    if (prepare)
        prepare(*state);
    SPlStartHooks hooks;
    hooks.measureDrawingSpeed = [state] {
        ++state->benchmarkRuns;
        return state->benchmarkResult;
    };
    hooks.tickCount = [state] { return state->clock ? state->clock() : platform::MillisecondsSinceBoot(); };
    hooks.dayNumber = [state] { return state->today ? state->today() : TodayDayNumber(); };
    hooks.chooseFile = [state](bool, const CPlStringW&, const CPlStringW&) { return state->chosen; };
    hooks.answerMessageBox = [state](const CPlStringW& text, const CPlStringW& caption, int flags) {
        state->boxes.push_back({text, caption, flags});
        return state->answer;
    };
    started->window = std::make_unique<TForm1>(arguments, hooks);
    if (show) {
        started->window->resize(900, 700);
        started->window->show();
        // Callers check the state they need; a slow start shows there.
        (void)QTest::qWaitFor([&] { return started->window->StartUpFinished(); }, 2000);
    }
    return started;
}

std::unique_ptr<CStartedWindow> StartWindowOnSample()
{
    auto run = StartWindow(UsualSettings(), {}, true);
    CPlAppCore& core = run->window->Core();
    run->answer = 2;  // Yes
    for (int i = 0; i < 6 && core.ActiveEditor() != nullptr; ++i)
        core.LeaveSpecialEditor(true);
    run->answer = 3;
    EXPECT_TRUE(run->window->OpenProjectFile(SampleProject(), false));
    core.m_mouseMode = kPlMouseModeNormal;
    run->window->activateWindow();
    return run;
}

}  // namespace apptest
