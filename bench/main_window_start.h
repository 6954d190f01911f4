// The plan editor's main window started in a benchmark: the application on the offscreen
// platform (unless another is asked for) with the settings of a program that ran before,
// all in the run's scratch folder; and the window made on a project, shown and timed up to
// its first finished plan paint.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/plan_view.h"
#include "bench/scratch_folder.h"
#include "foundation/options.h"

namespace bench {

inline void EnsureWindowApplication()
{
    static int argc = 1;
    static char name[] = "mirvale_bench";
    static char* argv[] = {name, nullptr};
    if (qApp != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's own settings are neither read nor changed.
    const std::string home = Folder();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    // Never destroyed: at exit Qt's clean-up would meet the program's own static objects
    // already gone.
    new QApplication(argc, argv);
    CPlOptions settings;
    settings.Language = 0x409;
    settings.LastVersion = 740;  // a program that ran before: no first-run steps
    settings.Country = u"US";  // nor the question for the country
    settings.Save();
}

// Runs the events until done answers true; false past the deadline.
template <class Done>
bool WaitFor(Done done, int deadlineMs)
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
    EnsureWindowApplication();
    SPlStartHooks hooks;
    hooks.measureDrawingSpeed = [] { return 100000; };
    hooks.answerMessageBox = [](const CPlStringW&, const CPlStringW&, int) { return 3; };
    for (auto _ : state) {
        auto window = std::make_unique<TForm1>(QStringList {project}, hooks);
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
