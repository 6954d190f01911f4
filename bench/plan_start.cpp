// Start of the plan editor: the main window made on the sample project and shown, up to
// its first finished plan paint, beside a bare window's start to its first paint in the
// same run. Settings and data folders live in the run's scratch folder.

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QWidget>
#include <memory>

#include "bench/figure.h"
#include "bench/main_window_start.h"
#include "bench/scratch_folder.h"

namespace {

constexpr int kDeadlineMs = 10000;

void BM_MainWindowStartToFirstPlanPaint(benchmark::State& state)
{
    const QString sample = QString::fromStdString(bench::SampleProject());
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
