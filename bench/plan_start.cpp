// Start of the plan editor: the main window made on the sample project and shown, up to
// its first finished plan paint, beside a bare window's start to its first paint in the
// same run. Settings and data folders live in the run's scratch folder.

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/figure.h"
#include "bench/main_window_start.h"

namespace {

constexpr int kDeadlineMs = 10000;

// MIRVALE_SAMPLE_PROJECT, else the sample of the source tree above the build folder.
QString SampleProject()
{
    if (const char* given = std::getenv("MIRVALE_SAMPLE_PROJECT"))
        return QString::fromUtf8(given);
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        const std::filesystem::path candidate = folder / "data/projects/sample.mvp";
        if (std::filesystem::exists(candidate))
            return QString::fromStdString(candidate.string());
    }
    return QString();
}

void BM_MainWindowStartToFirstPlanPaint(benchmark::State& state)
{
    const QString sample = SampleProject();
    if (sample.isEmpty()) {
        state.SkipWithError("sample project not found (set MIRVALE_SAMPLE_PROJECT)");
        return;
    }
    bench::TimeStartToFirstPlanPaint(state, sample, kDeadlineMs);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_MainWindowStartToFirstPlanPaint", "BM_BareWindowStartToFirstPaint",
                             "starting the editor on the sample to its first finished plan paint");

BENCHMARK(BM_MainWindowStartToFirstPlanPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The baseline: a bare window of the same size shown until its first paint.
class CBareWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painted = true;
    }
};

void BM_BareWindowStartToFirstPaint(benchmark::State& state)
{
    bench::Application();
    for (auto _ : state) {
        auto window = std::make_unique<CBareWindow>();
        window->resize(1280, 800);
        window->show();
        if (!bench::WaitFor([&] { return window->painted; }, kDeadlineMs)) {
            state.SkipWithError("no paint within the deadline");
            break;
        }
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindowStartToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
