// The drawing-speed test's ellipse loop on both drawing back ends, beside the same
// ellipses drawn with a plain painter (anti-aliased and aliased) in the same run.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "bench/figure.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/drawing_speed.h"

namespace {

// One ellipse of the speed test per iteration, on a 500 × 500 memory bitmap.
void EllipsesThroughContext(benchmark::State& state, bool gdiPlus)
{
    CPlDeviceContext* memory = CPlDeviceContext::CreateMemory();
    CPlBitmap* bitmap = new CPlBitmap(500, 500);
    CPlBitmap* previous = memory->SelectBitmap(bitmap);
    CPlDC* dc = CPlDC::Create(memory, gdiPlus, false);
    for (auto _ : state) {
        dc->PushPen(0, 0, 0x000000, 255);
        dc->PushBrush(0, 0xFFFFFF, 0, 255);
        dc->Ellipse(10, 10, 450, 450);
        dc->PopBrush();
        dc->PopPen();
    }
    state.SetItemsProcessed(state.iterations());
    delete dc;
    memory->SelectBitmap(previous);
    delete bitmap;
    delete memory;
}

void BM_GdiPlusContextEllipses(benchmark::State& state)
{
    EllipsesThroughContext(state, true);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_GdiPlusContextEllipses", "BM_PlainPainterEllipsesAntialiased",
                              "anti-aliased ellipses of the drawing-speed test");
const bench::SFigure kFigure2("BM_GdiContextEllipses", "BM_PlainPainterEllipsesAliased",
                              "aliased ellipses of the drawing-speed test");

BENCHMARK(BM_GdiPlusContextEllipses);

void BM_GdiContextEllipses(benchmark::State& state)
{
    EllipsesThroughContext(state, false);
}
BENCHMARK(BM_GdiContextEllipses);

// The baseline: the painter alone, with the same pen, brush and box.
void PlainPainterEllipses(benchmark::State& state, bool antialias)
{
    QImage image(500, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    for (auto _ : state) {
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(10, 10, 439, 439));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainPainterEllipsesAntialiased(benchmark::State& state)
{
    PlainPainterEllipses(state, true);
}
BENCHMARK(BM_PlainPainterEllipsesAntialiased);

void BM_PlainPainterEllipsesAliased(benchmark::State& state)
{
    PlainPainterEllipses(state, false);
}
BENCHMARK(BM_PlainPainterEllipsesAliased);

// The start-up test itself: its rate as a counter (ellipses per second).
void BM_MeasureGdiPlusSpeed(benchmark::State& state)
{
    int rate = 0;
    for (auto _ : state)
        rate = MeasureGdiPlusSpeed();
    state.counters["ellipses_per_s"] = rate;
    state.counters["antialias_kept"] = rate >= kPlMinAntialiasEllipsesPerSecond ? 1 : 0;
}
BENCHMARK(BM_MeasureGdiPlusSpeed)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
