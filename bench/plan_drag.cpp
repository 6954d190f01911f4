// Dragging one object over a floor of 500 mixed objects, all visible, through the
// offscreen main window: every mouse move goes through the window system to the plan
// view (core move, plan repainted into the back buffer and shown). Reported: the mean time
// per move and its 95th percentile, beside a plain painter filling the same view size.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/plan_view.h"
#include "bench/application.h"
#include "bench/figure.h"
#include "bench/plan_floor.h"
#include "foundation/options.h"

namespace {

constexpr int kObjects = 500;

struct SWindowFixture {
    SWindowFixture()
    {
        bench::Application();
        CPlOptions settings = apptest::UsualSettings();
        settings.ShowGrid = true;
        bench::SaveSettings(settings);
        SPlStartHooks hooks;
        hooks.measureDrawingSpeed = [] { return 100000; };
        hooks.chooseFile = [](bool, const CPlStringW&, const CPlStringW&) { return CPlStringW(); };
        hooks.answerMessageBox = [](const CPlStringW&, const CPlStringW&, int) { return 3; };
        window = std::make_unique<TForm1>(QStringList(), hooks);
        window->resize(1280, 900);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowExposed(window.get(), 2000);
        // The start timer's work (menus, languages, the viewer link) done before the floor
        // is built, not in the middle of the moves.
        started = QTest::qWaitFor([this] { return window->StartUpFinished(); }, 10000);
        CPlAppCore& core = window->Core();
        bench::BuildFloor(core, kObjects);
        // The whole floor in view: every object is painted at every move.
        window->PlanView()->BestFit();
        // The layout settles (docks, the view's offsets) before points are computed.
        QApplication::processEvents();
    }
    // The viewport point of a plan point.
    QPoint At(double x, double y) const
    {
        const CPlAppCore& core = window->Core();
        const CPlPlanView& view = *window->PlanView();
        return QPoint(static_cast<int>(x * core.m_zoom + core.m_originPx[0] - view.ScrollX() + view.PlanOffsetX()),
                      static_cast<int>(y * core.m_zoom + core.m_originPx[1] - view.ScrollY() + view.PlanOffsetY()));
    }
    // Through the window system, so that the button counts as held while moving.
    QWidget* Viewport() const { return window->PlanView()->viewport(); }
    std::unique_ptr<TForm1> window;
    bool started = false;
};

int DraggableObject(CPlAppCore& core)
{
    const auto& parts = core.CurrentFloor().Parts;
    for (int i = kObjects / 2; i < static_cast<int>(parts.size()); ++i) {
        const CPlDRect bounds = parts[i].GetBounds(core.m_zoom);
        if (core.FindPartAt(static_cast<int>((bounds.left + bounds.right) / 2),
                            static_cast<int>((bounds.top + bounds.bottom) / 2))
            == i)
            return i;
    }
    return kObjects / 2;
}

void BM_PlanRepaintPerDragMove(benchmark::State& state)
{
    SWindowFixture fixture;
    if (!fixture.started) {
        state.SkipWithError("the main window did not finish its start");
        return;
    }
    CPlAppCore& core = fixture.window->Core();
    // The middle object, or the next one that lies on top at its own centre: a press there
    // must hold that object, not a neighbour painted over it.
    const int held = DraggableObject(core);
    const CPlDRect bounds = core.CurrentFloor().Parts[held].GetBounds(1.0);
    const QPoint start = fixture.At((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    const double startX = core.CurrentFloor().Parts[held].PosX;
    // Selected first: a press on an unselected object only selects it. The process-wide
    // core outlives the windows and a new project keeps its current-object index, which
    // would make SelectOnly of the same index in a later repetition do nothing.
    core.DeselectAll(false);
    core.SelectOnly(held, true);
    const CPlPlanView& view = *fixture.window->PlanView();
    QTest::mousePress(fixture.Viewport(), Qt::LeftButton, Qt::NoModifier, start);
    std::vector<double> milliseconds;
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, so the object stays in view.
        const int offset = (step / 40) % 2 == 0 ? step % 40 : 40 - step % 40;
        ++step;
        const int painted = view.PaintCount();
        const auto begin = std::chrono::steady_clock::now();
        QTest::mouseMove(fixture.Viewport(), start + QPoint(offset + 4, offset / 2));
        const auto end = std::chrono::steady_clock::now();
        // Moves that changed nothing (the object already there) paint nothing.
        if (view.PaintCount() != painted)
            milliseconds.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
    // Read before the release: a release at another point moves the object there too.
    const bool dragged = core.CurrentFloor().Parts[held].PosX != startX;
    QTest::mouseRelease(fixture.Viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // A figure only when the object was dragged and nearly every move painted the plan.
    if (!dragged || milliseconds.size() < static_cast<size_t>(state.iterations()) * 9 / 10)
        state.SkipWithError("the moves did not drag the object and repaint the plan");
    state.counters["painted_moves"] = static_cast<double>(milliseconds.size());
    std::sort(milliseconds.begin(), milliseconds.end());
    if (!milliseconds.empty()) {
        const size_t p95 = std::min(milliseconds.size() - 1, milliseconds.size() * 95 / 100);
        state.counters["p95_ms"] = milliseconds[p95];
    }
    state.counters["view_w"] = view.viewport()->width();
    state.counters["view_h"] = view.viewport()->height();
    state.SetItemsProcessed(state.iterations());
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure
    kFigure("BM_PlanRepaintPerDragMove", "BM_PlainPainterFillOfTheView",
            "one mouse move dragging an object over 500 objects in the offscreen main window (p95 in its output)");

BENCHMARK(BM_PlanRepaintPerDragMove)->Unit(benchmark::kMillisecond)->Iterations(300);

// The baseline: a plain painter filling an image of the same view size.
void BM_PlainPainterFillOfTheView(benchmark::State& state)
{
    SWindowFixture fixture;
    const QSize view = fixture.window->PlanView()->viewport()->size();
    QImage image(view, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainPainterFillOfTheView)->Unit(benchmark::kMillisecond);

}  // namespace
