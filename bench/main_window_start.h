// The plan editor's main window started in a benchmark (on the application of
// bench/application.h): made on a project, shown and timed up to its first plan paint.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/plan_view.h"
#include "bench/application.h"

namespace bench {

// Runs the events until done answers true; false past the deadline.
template <class Done> bool WaitFor(Done done, int deadlineMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadlineMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Per iteration: the main window made on the project and shown, up to its first plan paint.
inline void TimeStartToFirstPlanPaint(benchmark::State& state, const QString& project, int deadlineMs)
{
    Application();
    SPlStartHooks hooks;
    hooks.measureDrawingSpeed = [] { return 100000; };
    hooks.answerMessageBox = [](const CPlStringW&, const CPlStringW&, int) { return 3; };
    for (auto _ : state) {
        auto window = std::make_unique<TForm1>(QStringList{project}, hooks);
        window->resize(1280, 800);
        window->show();
        if (!WaitFor([&] { return window->PlanView()->PaintCount() >= 1; }, deadlineMs)) {
            state.SkipWithError("no plan paint within the deadline");
            break;
        }
        state.PauseTiming();
        WaitFor([&] { return window->StartUpFinished(); }, deadlineMs);
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

}  // namespace bench
