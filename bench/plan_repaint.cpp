// Repainting the plan view: a generated floor of 500 mixed objects (library symbols,
// textured polygons, captioned shapes), 40 walls and 12 rooms painted by the core into a
// 1920 × 1080 back buffer, anti-aliased and aliased, beside a plain painter filling the
// same area in the same run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "bench/scratch_folder.h"
#include "core/application_core.h"
#include "document/project/floor.h"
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

// Text layout needs a GUI application; the offscreen platform needs no display.
void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "bench_plan_repaint";
    static char* argv[] = {name, nullptr};
    if (qGuiApp == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

std::string WriteTexture()
{
    CPlPicBuf* picture = CreatePicBuf();
    picture->Allocate(64, 64);
    picture->FillRect(0, 0, 64, 64, 0x3070B0, 255);
    picture->FillRect(0, 0, 32, 32, 0xD0D0D0, 255);
    picture->FillRect(32, 32, 32, 32, 0xD0D0D0, 255);
    const std::string path = bench::Folder() + "/tiles.png";
    picture->SavePng(Utf8ToWide(CPlStringA(path)).CStr());
    picture->Release();
    return path;
}

// A 4 × 3 grid of rooms (31 walls) with 9 short partition stubs, and the objects spread
// over it: a third library symbols, a third textured polygons, a third captioned shapes.
void BuildFloor(CPlAppCore& core)
{
    CPlProject& project = core.m_project;
    project.Width = 1800;
    project.Height = 960;
    project.BaseZoom = 1.0;
    CPlFloor& floor = core.CurrentFloor();
    floor.RoomWalls.walls.clear();
    const double cellW = 450;
    const double cellH = 320;
    const auto add = [&](double x1, double y1, double x2, double y2) {
        CPlWall wall;
        wall.Set(x1, y1, x2, y2, kPlWallBodyCentred, 12, 265, 265);
        floor.RoomWalls.walls.push_back(wall);
    };
    for (int row = 0; row <= 3; ++row)
        for (int col = 0; col < 4; ++col)
            add(col * cellW, row * cellH, (col + 1) * cellW, row * cellH);
    for (int col = 0; col <= 4; ++col)
        for (int row = 0; row < 3; ++row)
            add(col * cellW, row * cellH, col * cellW, (row + 1) * cellH);
    for (int stub = 0; stub < 9; ++stub) {
        const double x = (stub % 4) * cellW + 150;
        const double y = (stub / 4) * cellH;
        add(x, y, x, y + 80);
    }
    floor.RoomWalls.UpdateJoins();
    core.RebuildFloorPlan();

    const std::string texture = WriteTexture();
    const int library[] = {25, 26, 27, 33, 50, 51, 68, 69, 81, 95, 101, 102};
    const int shapes[] = {kPlPartRectangle, kPlPartCircle, kPlPartEllipse, kPlPartHexagon, kPlPartOctagon};
    for (int i = 0; i < kObjects; ++i) {
        int index = 0;
        floor.AddPart(&index, true);
        CPlPart& part = floor.Parts[index];
        part.PosX = 20 + (i * 37) % 1740;
        part.PosY = 20 + (i * 53) % 900;
        part.Width = 40 + (i % 7) * 10;
        part.Height = 30 + (i % 5) * 10;
        part.ZHeight = 80;
        part.Rotation = (i % 4) * 15;
        part.Present = true;
        part.LineColor = 0x202020;
        part.TextColor = 0x000000;
        part.AppearFill.color = 0xC0E0F0;
        part.Caption = Utf8ToWide(CPlStringA("Object " + std::to_string(i)));
        switch (i % 3) {
        case 0:
            part.Type = kPlPartLibrary;
            part.LibObjID = library[(i / 3) % 12];
            break;
        case 1:
            part.Type = kPlPartPolygon;
            part.Polygon.Points = {{0, 0}, {1000, 0}, {1000, 600}, {500, 1000}, {0, 600}};
            part.AppearFill.texture = Utf8ToWide(CPlStringA(texture));
            part.AppearFill.tileWidth = 20;
            break;
        default:
            part.Type = static_cast<int16_t>(shapes[(i / 3) % 5]);
            break;
        }
        part.InvalidateCache();
    }
}

struct SPlanFixture {
    SPlanFixture()
    {
        EnsureGuiApplication();
        SetAppHelperCallback(&helper);
        core = std::make_unique<CPlAppCore>();
        core->InstallServices();
        core->ResetProject();
        CPlOptions::GetInstance()->ShowGrid = true;
        CPlOptions::GetInstance()->DrawFloorTextures = true;
        BuildFloor(*core);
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
