// Repainting the plan view: a generated floor of 500 mixed objects (library symbols,
// textured polygons, captioned shapes), 40 walls and 12 rooms painted by the core into a
// 1920 × 1080 back buffer, anti-aliased and aliased, beside a plain painter filling the
// same area in the same run.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "bench/application.h"
#include "bench/figure.h"
#include "bench/plan_floor.h"
#include "core/application_core.h"
#include "project/floor.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kObjects = 500;

struct SPlanFixture {
    SPlanFixture()
    {
        bench::Application();
        SetAppHelperCallback(&helper);
        core = std::make_unique<CPlAppCore>();
        core->InstallServices();
        core->ResetProject();
        CPlOptions::GetInstance()->ShowGrid = true;
        CPlOptions::GetInstance()->DrawFloorTextures = true;
        bench::BuildFloor(*core, kObjects);
        core->m_zoom = 1.0;
        core->UpdateZoom();
    }
    ~SPlanFixture()
    {
        core.reset();
        SetAppHelperCallback(nullptr);
    }
    CPlAppHelperDesktop helper;
    std::unique_ptr<CPlAppCore> core;
};

// One repaint as the plan view does it: a context made for the back buffer, the caption
// font pushed, the plan painted inside a picture keep-alive pass.
void RepaintPlan(benchmark::State& state, bool smooth)
{
    SPlanFixture fixture;
    CPlAppCore& core = *fixture.core;
    CPlBitmap bitmap(kWidth, kHeight);
    std::unique_ptr<CPlDeviceContext> memory(CPlDeviceContext::CreateMemory());
    CPlBitmap* previous = memory->SelectBitmap(&bitmap);
    for (auto _ : state) {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(memory.get(), smooth, false));
        dc->PushFont(core.m_project.CaptionFont);
        dc->SetBkMode(kPlBkTransparent);
        PictureLoadCacheBeginPass();
        core.PaintPlan(*dc, kWidth, kHeight, core.m_zoom, core.m_originPx[0], core.m_originPx[1], 0, 0,
                       kPlPaintCaptions);
        dc->PopFont();
        dc.reset();
        PictureLoadCacheEndPass();
    }
    memory->SelectBitmap(previous);
    state.SetItemsProcessed(state.iterations());
}

void BM_PlanRepaintAntialiased(benchmark::State& state)
{
    RepaintPlan(state, true);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_PlanRepaintAntialiased", "BM_PlainPainterFill",
                              "repainting a floor of 500 objects, 40 walls and 12 rooms into 1920x1080, anti-aliased");
const bench::SFigure kFigure2("BM_PlanRepaintAliased", "BM_PlainPainterFill",
                              "repainting a floor of 500 objects, 40 walls and 12 rooms into 1920x1080, aliased");

BENCHMARK(BM_PlanRepaintAntialiased)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlanRepaintAliased(benchmark::State& state)
{
    RepaintPlan(state, false);
}
BENCHMARK(BM_PlanRepaintAliased)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The baseline: the same back buffer filled once by a plain painter.
void BM_PlainPainterFill(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainPainterFill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
