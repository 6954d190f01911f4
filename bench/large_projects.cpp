// Large projects: a project of 100,000 walls opened in the main window up to its first
// finished plan paint, beside reading the same file alone; Project Properties on it from
// the menu command to the plan painted again, beside building its floor plan once; the
// real program started on
// it under a private X server up to its painted plan, beside the same start on the sample;
// Project Properties used there from Ctrl+Q, first and once more, beside the plan's build;
// a listing of 200,000 rows imported onto the current floor, beside reading and splitting
// its lines alone, and the same listing imported through the window's menu up to the
// message that counts the objects. Each pair runs in the same run; the settings and the
// files live in the run's scratch folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <deque>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/figure.h"
#include "bench/main_window_start.h"
#include "bench/wall_grid.h"
#include "core/application_core.h"
#include "foundation/code_page.h"
#include "foundation/ini_reader.h"
#include "libraries/listing_import.h"
#include "project/floor.h"
#include "project/project.h"
#include "walls/floor_plan.h"
#include "tests/app/listing_dialog.h"
#include "tests/end_to_end/programs/program_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDeadlineMs = 60000;
constexpr int kGridRooms = 223;  // 2 x 223 x 224 = 99,904 walls
constexpr int kListingRows = 200000;

CPlStringW Wide(const std::string& text)
{
    return Utf8ToWide(CPlStringA(text));
}

// A grid of rooms of 300 x 200, every room side its own wall, saved once.
const std::string& LargeProject()
{
    static const std::string path = [] {
        bench::Application();
        CPlProject project;
        project.Reset();
        project.Width = kGridRooms * 300.0;
        project.Height = kGridRooms * 200.0;
        CPlRoomWalls& walls = project.GetFloor(0)->RoomWalls;
        walls.walls.clear();
        walls.isDefaultRoom = false;
        bench::AppendWallGrid(walls, kGridRooms);
        const std::string file = bench::Folder() + "/walls.mvp";
        if (!project.Save(Wide(file), false))
            std::abort();
        project.DeleteTempFolder();
        return file;
    }();
    return path;
}

void BM_LargeProjectStartToFirstPlanPaint(benchmark::State& state)
{
    bench::TimeStartToFirstPlanPaint(state, QString::fromStdString(LargeProject()), kDeadlineMs);
}
BENCHMARK(BM_LargeProjectStartToFirstPlanPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the same file read into a project.
void BM_LargeProjectFileRead(benchmark::State& state)
{
    const CPlStringW path = Wide(LargeProject());
    for (auto _ : state) {
        CPlProject project;
        if (!project.Load(path)) {
            state.SkipWithError("the project could not be read");
            break;
        }
        benchmark::DoNotOptimize(project.GetFloor(0)->RoomWalls.wallCount);
        state.PauseTiming();
        project.DeleteTempFolder();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeProjectFileRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const bench::SFigure kLargeProject("BM_LargeProjectStartToFirstPlanPaint", "BM_LargeProjectFileRead",
                                   "a project of 100,000 walls from the window's start to its first painted plan",
                                   "5 s");

// Per iteration: Project Properties (Ctrl+Q) from its menu command on the window of the
// large project, the dialog shown and taken with its OK, up to the plan painted again.
void BM_ProjectPropertiesToPaintedPlan(benchmark::State& state)
{
    bench::Application();
    SPlStartHooks hooks;
    hooks.measureDrawingSpeed = [] { return 100000; };
    hooks.answerMessageBox = [](const CPlStringW&, const CPlStringW&, int) { return 3; };
    auto window = std::make_unique<TForm1>(QStringList{QString::fromStdString(LargeProject())}, hooks);
    window->resize(1280, 800);
    window->show();
    if (!bench::WaitFor([&] { return window->StartUpFinished() && window->PlanView()->PaintCount() >= 1; },
                        kDeadlineMs)) {
        state.SkipWithError("the window did not start");
        return;
    }
    for (auto _ : state) {
        const int painted = window->PlanView()->PaintCount();
        QTimer taker;
        QObject::connect(&taker, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget())
                if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("BtnOK")))
                    ok->click();
        });
        taker.start(1);
        window->Action(EPlAction::ProjectProperties1)->trigger();
        taker.stop();
        if (!bench::WaitFor([&] { return window->PlanView()->PaintCount() > painted; }, kDeadlineMs)) {
            state.SkipWithError("no plan paint within the deadline");
            break;
        }
    }
    state.counters["walls"] = static_cast<double>(window->Core().CurrentFloor().RoomWalls.wallCount);
}
BENCHMARK(BM_ProjectPropertiesToPaintedPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the floor plan of the same walls built once.
void BM_LargeProjectPlanRebuild(benchmark::State& state)
{
    CPlProject project;
    if (!project.Load(Wide(LargeProject()))) {
        state.SkipWithError("the project could not be read");
        return;
    }
    const CPlFloor& floor = *project.GetFloor(0);
    for (auto _ : state) {
        CPlFloorPlan plan;
        floor.RebuildPlan(plan);
        benchmark::DoNotOptimize(plan.edges.size());
    }
    project.DeleteTempFolder();
}
BENCHMARK(BM_LargeProjectPlanRebuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const bench::SFigure kProjectProperties("BM_ProjectPropertiesToPaintedPlan", "BM_LargeProjectPlanRebuild",
                                        "Project Properties on 100,000 walls, from the menu command to the "
                                        "painted plan",
                                        "2 s");

// Caption, width, depth and position of a chair per row.
const std::string& Listing()
{
    static const std::string path = [] {
        const std::string file = bench::Folder() + "/listing.csv";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr)
            std::abort();
        for (int i = 0; i < kListingRows; ++i)
            std::fprintf(out, "Chair %d;%d;%d;%d;%d\r\n", i, 40 + i % 30, 45, (i % 500) * 60, (i / 500) * 60);
        std::fclose(out);
        return file;
    }();
    return path;
}

SPlListingSettings ListingSettings()
{
    SPlListingSettings settings;
    settings.sourcePath = Wide(Listing());
    settings.columns = {kPlListCaption, kPlListWidth, kPlListLength, kPlListPosX, kPlListPosY};
    return settings;
}

void BM_ListingImportOntoFloor(benchmark::State& state)
{
    bench::Application();
    const SPlListingSettings settings = ListingSettings();
    auto core = std::make_unique<CPlAppCore>();
    core->InstallServices();
    for (auto _ : state) {
        state.PauseTiming();
        core->ResetProject();
        state.ResumeTiming();
        CPlListingImport import(*core, settings);
        if (!import.ImportListing(&core->m_project, nullptr, u"Import")) {
            state.SkipWithError("nothing imported");
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(core->CurrentFloor().PartCount);
}
BENCHMARK(BM_ListingImportOntoFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the listing's lines read and split into their fields alone.
void BM_ListingLinesReadAndSplit(benchmark::State& state)
{
    const SPlListingSettings settings = ListingSettings();
    for (auto _ : state) {
        CPlIniFileReader reader(settings.sourcePath, 0);
        CPlStringW line;
        std::vector<CPlStringW> fields;
        int rows = 0;
        while (CPlListingImport::ReadListingLine(reader, line)) {
            CPlListingImport::SplitListingLine(fields, line, settings.separators);
            rows += static_cast<int>(fields.size() > 0);
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ListingLinesReadAndSplit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const bench::SFigure kListing("BM_ListingImportOntoFloor", "BM_ListingLinesReadAndSplit",
                              "a listing of 200,000 rows imported onto the floor", "2 s");

// ---- As a user waits: the peak memory of a process and the real program's start

// A memory figure of the process's status in MB: "VmHWM:" its peak, "VmRSS:" what it holds
// now; 0 when it cannot be read.
double StatusMb(pid_t pid, const std::string& figure)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == figure) {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// The peak of this process starts again from what it holds now.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Per iteration: the window on a new project, the listing imported through the menu and the
// dialog, from the command to the message that counts the objects. The message's time and
// the memory added at the peak are the window's.
void BM_ListingImportInWindow(benchmark::State& state)
{
    bench::Application();
    Clock::time_point counted;
    CPlStringW message;
    SPlStartHooks hooks;
    hooks.measureDrawingSpeed = [] { return 100000; };
    hooks.answerMessageBox = [&](const CPlStringW& text, const CPlStringW&, int) {
        counted = Clock::now();
        message = text;
        return kPlMsgResultOk;
    };
    const SPlListingSettings settings = ListingSettings();
    double peakMb = 0;
    for (auto _ : state) {
        auto window = std::make_unique<TForm1>(QStringList{}, hooks);
        window->resize(1280, 800);
        window->show();
        if (!bench::WaitFor([&] { return window->StartUpFinished() && window->PlanView()->PaintCount() >= 1; },
                            kDeadlineMs)) {
            state.SkipWithError("the window did not start");
            break;
        }
        TFormImportListing& form = window->ImportListingForm();
        QTimer::singleShot(0, &form, [&] {
            apptest::FillListingDialog(form, settings.sourcePath, settings.columns);
            form.accept();
        });
        ResetPeakResident();
        const double before = StatusMb(::getpid(), "VmRSS:");
        message.Clear();
        const Clock::time_point start = Clock::now();
        window->Action(EPlAction::ImportObjectListing1)->trigger();
        if (message.IsEmpty()) {
            state.SkipWithError("no message counted the objects");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(counted - start).count());
        peakMb = std::max(peakMb, StatusMb(::getpid(), "VmHWM:") - before);
        state.counters["objects"] = static_cast<double>(window->Core().CurrentFloor().PartCount);
        window.reset();
        QCoreApplication::processEvents();
    }
    state.counters["peak_MB_added"] = peakMb;
}
BENCHMARK(BM_ListingImportInWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

const bench::SFigure
    kListingInWindow("BM_ListingImportInWindow", "BM_ListingLinesReadAndSplit",
                     "the listing of 200,000 rows imported in the window, from the menu to the message", "2 s");

// The real plan editor under one private X server for the whole run.
struct SProgramSession {
    e2e::TXSession x;
    std::string failure;

    SProgramSession()
    {
        bench::Application();  // the private home and the settings of a program that ran before
        if (x.Start(1280, 1024, failure))
            e2e::UseSessionForPrograms(x, bench::Folder() + "/runtime");
    }
};

SProgramSession& ProgramSession()
{
    static SProgramSession session;
    return session;
}

// The processor time the process has used so far, in seconds; 0 when it cannot be read.
double ProcessorSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's name, which is in parentheses: user time is the 12th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12)
            ticks += std::atof(field.c_str());
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The picture of the main window, as a number that tells pictures apart.
size_t PictureHash(const e2e::SPicture& picture)
{
    size_t hash = static_cast<size_t>(picture.Width) * 31 + static_cast<size_t>(picture.Height);
    for (std::uint32_t pixel : picture.Pixels)
        hash = hash * 1000003u ^ pixel;
    return hash;
}

// Per iteration: Mirval started on the project up to the first picture of its main window
// that then stays as it is while the program rests (a second with less than a tenth of a
// second of processor time): the painted plan. The peak memory is the program's.
void TimeProcessStartToPaintedPlan(benchmark::State& state, const std::string& project)
{
    SProgramSession& session = ProgramSession();
    if (!session.failure.empty()) {
        state.SkipWithError(session.failure.c_str());
        return;
    }
    double peakMb = 0;
    for (auto _ : state) {
        e2e::TProgram editor;
        const Clock::time_point start = Clock::now();
        if (!editor.Start({MIRVALE_PLAN_EDITOR, project}, bench::Folder() + "/editor.log")) {
            state.SkipWithError("the plan editor did not start");
            return;
        }
        // The last picture and the look that first found it; the processor time at each look.
        size_t shown = 0;
        Clock::time_point since = start;
        std::deque<std::pair<Clock::time_point, double>> busy;
        const bool settled = e2e::WaitUntil(
            [&] {
                const std::optional<e2e::SWindowInfo> window = session.x.MainWindowOf(editor.Pid());
                const Clock::time_point now = Clock::now();
                if (!window || window->Width < 400)
                    return false;
                const e2e::SPicture picture = session.x.Picture(*window);
                if (picture.LargestColourShare() >= e2e::BlankShare)
                    return false;
                const size_t hash = PictureHash(picture);
                if (hash != shown) {
                    shown = hash;
                    since = now;
                }
                busy.emplace_back(now, ProcessorSeconds(editor.Pid()));
                while (busy.size() > 2 && now - busy[1].first >= std::chrono::seconds(1))
                    busy.pop_front();
                return now - since >= std::chrono::seconds(1) && now - busy.front().first >= std::chrono::seconds(1)
                    && busy.back().second - busy.front().second < 0.1;
            },
            kDeadlineMs);
        if (!settled) {
            state.SkipWithError("the plan never settled");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(since - start).count());
        peakMb = std::max(peakMb, StatusMb(editor.Pid(), "VmHWM:"));
        editor.Stop();
    }
    state.counters["peak_MB"] = peakMb;
}

void BM_LargeProjectProcessStartToPaintedPlan(benchmark::State& state)
{
    TimeProcessStartToPaintedPlan(state, LargeProject());
}
BENCHMARK(BM_LargeProjectProcessStartToPaintedPlan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The baseline: the same start on the sample project.
void BM_SampleProcessStartToPaintedPlan(benchmark::State& state)
{
    const std::string sample = bench::Folder() + "/sample.mvp";
    std::string failure;
    if (!bench::CopySampleProject(sample, failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    TimeProcessStartToPaintedPlan(state, sample);
}
BENCHMARK(BM_SampleProcessStartToPaintedPlan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The look at which the process last worked (more than a tick of processor time since
// the look before), once it then rests for a second and done answers true; none past the
// deadline.
std::optional<Clock::time_point> LastWorkBeforeRest(pid_t pid, const std::function<bool()>& done)
{
    Clock::time_point worked = Clock::now();
    double used = ProcessorSeconds(pid);
    const bool rested = e2e::WaitUntil(
        [&] {
            const double now = ProcessorSeconds(pid);
            if (now - used > 0.015)
                worked = Clock::now();
            used = now;
            return done() && Clock::now() - worked >= std::chrono::seconds(1);
        },
        kDeadlineMs);
    if (!rested)
        return std::nullopt;
    return worked;
}

// The files the editor autosaved the changed project into before it was ended: the next
// start would offer them first.
void RemoveAutosavedProjects()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bench::Folder(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("MVSave") && name.ends_with(".mvp"))
            std::filesystem::remove(entry.path(), error);
    }
}

// Where the wall thickness field of Project Properties lies in the dialog, from its top
// right corner (the field tops the dialog's right column): a click there puts the caret
// into it.
constexpr int kThicknessFieldFromRight = 60, kThicknessFieldY = 50;

// One use of Project Properties in the running editor from Ctrl+Q: the seconds to the
// dialog shown, and to the plan painted after its OK (Return), the project's wall thickness
// typed first when thickness is given. False, with the reason, when a step never came.
bool UseProjectProperties(e2e::TXSession& x, const e2e::TProgram& editor, const std::string& thickness,
                          double& shownSeconds, double& doneSeconds, std::string& failure)
{
    const pid_t pid = editor.Pid();
    const size_t windows = x.WindowsOf(pid).size();
    const std::optional<e2e::SWindowInfo> main = x.MainWindowOf(pid);
    if (!main) {
        failure = "the editor shows no window";
        return false;
    }
    x.Focus(*main);
    e2e::Pause(200);
    const Clock::time_point start = Clock::now();
    x.Chord(e2e::KeyControl, 'q');
    std::vector<e2e::SWindowInfo> shown;
    if (!e2e::WaitUntil([&] { return (shown = x.WindowsOf(pid)).size() > windows; }, kDeadlineMs)) {
        failure = "Ctrl+Q showed no dialog";
        return false;
    }
    shownSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!thickness.empty()) {
        const e2e::SWindowInfo& dialog = shown.back();
        x.Click(dialog.X + dialog.Width - kThicknessFieldFromRight, dialog.Y + kThicknessFieldY);
        x.Chord(e2e::KeyControl, 'a');
        x.Type(thickness);
        x.Key(0xFF09);  // Tab out of the field
    }
    const Clock::time_point ok = Clock::now();
    x.Key(e2e::KeyReturn);
    const std::optional<Clock::time_point> done =
        LastWorkBeforeRest(pid, [&] { return x.WindowsOf(pid).size() <= windows; });
    if (!done) {
        failure = "the dialog never closed or the editor never rested";
        return false;
    }
    // The typing is the user's time, not the program's.
    doneSeconds = shownSeconds + std::chrono::duration<double>(*done - ok).count();
    return true;
}

// Per iteration: Mirval started afresh on the large project, as a user meets it; once its
// plan rests, Project Properties from Ctrl+Q taken with its OK up to the plan painted
// again, the first use (the iteration's time) and a second one. With the argument 1 a new
// wall thickness is typed into the dialog each time (the walls then change). The peak
// memory is the program's.
void BM_ProjectPropertiesInProgram(benchmark::State& state)
{
    SProgramSession& session = ProgramSession();
    if (!session.failure.empty()) {
        state.SkipWithError(session.failure.c_str());
        return;
    }
    const bool typed = state.range(0) == 1;
    double peakMb = 0, shownFirst = 0, shownLater = 0, later = 0;
    for (auto _ : state) {
        RemoveAutosavedProjects();
        e2e::TProgram editor;
        if (!editor.Start({MIRVALE_PLAN_EDITOR, LargeProject()}, bench::Folder() + "/editor.log")) {
            state.SkipWithError("the plan editor did not start");
            return;
        }
        const std::optional<Clock::time_point> started = LastWorkBeforeRest(editor.Pid(), [&] {
            const std::optional<e2e::SWindowInfo> window = session.x.MainWindowOf(editor.Pid());
            return window && window->Width >= 400;
        });
        std::string failure;
        double first = 0;
        if (!started || !UseProjectProperties(session.x, editor, typed ? "12" : "", shownFirst, first, failure)
            || !UseProjectProperties(session.x, editor, typed ? "14" : "", shownLater, later, failure)) {
            state.SkipWithError(failure.empty() ? "the editor never rested after its start" : failure.c_str());
            return;
        }
        state.SetIterationTime(first);
        peakMb = std::max(peakMb, StatusMb(editor.Pid(), "VmHWM:"));
        editor.Stop();
    }
    state.counters["first_shown_s"] = shownFirst;
    state.counters["later_s"] = later;
    state.counters["later_shown_s"] = shownLater;
    state.counters["peak_MB"] = peakMb;
}
BENCHMARK(BM_ProjectPropertiesInProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Arg(0)->Arg(1);

const bench::SFigure kProjectPropertiesInProgram("BM_ProjectPropertiesInProgram", "BM_LargeProjectPlanRebuild",
                                                 "Project Properties on 100,000 walls in the real program, its "
                                                 "first use from Ctrl+Q to the painted plan (/1: a wall thickness "
                                                 "typed)",
                                                 "1.5 s");

const bench::SFigure
    kLargeProjectFromProcessStart("BM_LargeProjectProcessStartToPaintedPlan", "BM_SampleProcessStartToPaintedPlan",
                                  "a project of 100,000 walls from the process's start to its painted plan", "3 s");

}  // namespace
