// Explore in 3D to the viewer's first frame: F5 pressed in the plan editor (the real
// program on the sample project, under a private X server) until the viewer it starts
// shows the house in place of its waiting picture; beside the viewer started directly on
// the same exported scene up to its first frame, in the same run. Settings and data
// folders live in the run's scratch folder.

#include <benchmark/benchmark.h>

#include <QDate>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "bench/figure.h"
#include "bench/scratch_folder.h"
#include "foundation/options.h"
#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"
#include "tests/end_to_end/programs/program_session.h"

namespace {

constexpr int kDeadlineMs = 30000;
constexpr std::uint32_t kClose = 7;

// The viewer's window shows a frame: no longer its waiting picture, nor blank.
bool ShowsFrame(e2e::TXSession& x, pid_t viewer)
{
    const std::optional<e2e::SWindowInfo> window = x.MainWindowOf(viewer);
    return window && e2e::ShowsViewerFrame(x.Picture(*window));
}

// One X server and one plan editor for the whole run.
struct SSession {
    e2e::TXSession x;
    e2e::TProgram editor;
    std::string endpoints;
    std::uint32_t editorToken = 0;
    std::string scene;
    std::string failure;

    SSession()
    {
        const std::string home = bench::Folder();
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        const std::string runtime = home + "/runtime";
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        endpoints = runtime + "/mirvale";
        CPlOptions settings;
        settings.Language = 0x409;
        settings.Country = u"US";
        settings.LastVersion = 740;  // a program that ran before: no first-run steps
        settings.AutoCheckNewVersionLast =
            static_cast<int>(QDate::currentDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
        settings.Save();
        if (!x.Start(1280, 1024, failure))
            return;
        setenv("DISPLAY", x.DisplayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        const std::string project = home + "/sample.mvp";
        if (!bench::CopySampleProject(project, failure))
            return;
        if (!editor.Start({MIRVALE_PLAN_EDITOR, project}, home + "/editor.log")
            || !e2e::WaitUntil([&] { return EditorWindow().has_value(); }, kDeadlineMs)
            || !e2e::WaitUntil([&] { return Sockets().size() == 1; }, kDeadlineMs)) {
            failure = "the plan editor did not start";
            return;
        }
        editorToken = *platform::ParseEndpointToken(Sockets()[0]);
    }
    std::optional<e2e::SWindowInfo> EditorWindow()
    {
        std::optional<e2e::SWindowInfo> window = x.MainWindowOf(editor.Pid());
        if (window && window->Width > 400 && x.Picture(*window).LargestColourShare() < e2e::BlankShare)
            return window;
        return std::nullopt;
    }
    std::vector<std::string> Sockets() const { return e2e::EndpointNames(endpoints); }
    // Closes the viewer as the editor does, and waits until it is gone.
    bool CloseViewer(const std::string& viewerToken, pid_t viewer)
    {
        const std::optional<std::uint32_t> token = platform::ParseEndpointToken(viewerToken);
        if (token)
            platform::SendEndpointMessageTo(*token, kClose, platform::EncodeTokenPayload(editorToken), 3000);
        return e2e::WaitUntil([&] { return !e2e::ProcessRuns(viewer) && Sockets().size() == 1; }, kDeadlineMs);
    }
    std::string OtherSocket() const
    {
        for (const std::string& name : Sockets())
            if (platform::ParseEndpointToken(name) != editorToken)
                return name;
        return std::string();
    }
};

SSession& Session()
{
    static SSession session;
    return session;
}

void BM_F5ToViewersFirstFrame(benchmark::State& state)
{
    SSession& session = Session();
    if (!session.failure.empty()) {
        state.SkipWithError(session.failure.c_str());
        return;
    }
    for (auto _ : state) {
        const std::optional<e2e::SWindowInfo> window = session.EditorWindow();
        if (!window) {
            state.SkipWithError("the plan editor's window is gone");
            return;
        }
        session.x.Focus(*window);
        const auto pressed = std::chrono::steady_clock::now();
        session.x.Key(e2e::KeyF5);
        std::vector<e2e::SProcess> viewers;
        if (!e2e::WaitUntil([&] { return !(viewers = e2e::ChildrenOf(session.editor.Pid())).empty(); }, kDeadlineMs)
            || !e2e::WaitUntil([&] { return ShowsFrame(session.x, viewers[0].Pid); }, kDeadlineMs)) {
            state.SkipWithError("the viewer showed no frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count());
        session.scene = viewers[0].Arguments.size() > 1 ? viewers[0].Arguments[1] : std::string();
        e2e::WaitUntil([&] { return session.Sockets().size() == 2; }, kDeadlineMs);
        if (!session.CloseViewer(session.OtherSocket(), viewers[0].Pid)) {
            state.SkipWithError("the viewer did not close");
            return;
        }
    }
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_F5ToViewersFirstFrame", "BM_ViewerStartedDirectlyToFirstFrame",
                             "Explore in 3D on the sample: F5 in the editor to the first frame of the viewer it starts",
                             "2 s");

BENCHMARK(BM_F5ToViewersFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The baseline: the viewer started by hand on the scene the editor wrote.
void BM_ViewerStartedDirectlyToFirstFrame(benchmark::State& state)
{
    SSession& session = Session();
    if (!session.failure.empty() || session.scene.empty()) {
        state.SkipWithError("no exported scene (the editor's benchmark runs first)");
        return;
    }
    for (auto _ : state) {
        e2e::TProgram viewer;
        const auto started = std::chrono::steady_clock::now();
        if (!viewer.Start({MIRSCOPE_PROGRAM, session.scene}, std::string())
            || !e2e::WaitUntil([&] { return ShowsFrame(session.x, viewer.Pid()); }, kDeadlineMs)) {
            state.SkipWithError("the viewer showed no frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        viewer.Stop();
    }
}
BENCHMARK(BM_ViewerStartedDirectlyToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
