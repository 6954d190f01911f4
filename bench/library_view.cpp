// Rebuilding the library panel's object view for a search that matches every library
// object (captions, thumbnails, items), beside drawing the same thumbnails alone into one
// picture in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <cstdlib>
#include <memory>

#include "app/library_panel.h"
#include "app/main_window.h"
#include "bench/application.h"
#include "bench/figure.h"
#include "core/application_core.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/library_pages.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

constexpr int kObjects = 400;

// A started window whose library holds the generated objects, all on the kitchen page,
// of mixed plan symbols.
TForm1& Window()
{
    static std::unique_ptr<TForm1> window = [] {
        bench::Application();
        SPlStartHooks hooks;
        hooks.measureDrawingSpeed = [] { return 100000; };
        hooks.answerMessageBox = [](const CPlStringW&, const CPlStringW&, int) { return 3; };
        auto made = std::make_unique<TForm1>(QStringList(), hooks);
        CPlAppCore& core = made->Core();
        core.m_userLibrary.Parts.clear();
        for (int i = 0; i < kObjects; ++i) {
            CPlPart& part = core.m_userLibrary.Parts.emplace_back();
            part.Present = true;
            part.Type = i % 3 == 0 ? EPlPartType::Ellipse : EPlPartType::Rectangle;
            part.Caption = CPlStringW(u"Object ") + CPlStringW(i);
            part.Width = 40.0 + i % 50;
            part.Height = 60.0;
            part.LibObjID = 20 + i % 100;
            part.LibraryPageTypes = 1u << kPlLibraryPageKitchen;
        }
        CPlOptions::GetInstance()->Lib3DChecked = false;
        return made;
    }();
    return *window;
}

void RebuildSearchView(benchmark::State& state)
{
    CPlLibraryPanel& panel = *Window().LibraryPanel();
    panel.LibSearchMuted = true;
    panel.LibSearchActive = true;
    panel.EdLibSearch->setText(QStringLiteral("object"));
    panel.LibSearchMuted = false;
    panel.RebuildLibraryView();
    for (auto _ : state) {
        panel.RebuildLibraryView();
        benchmark::DoNotOptimize(panel.LibView->count());
    }
}

void DrawThumbnailsAlone(benchmark::State& state)
{
    CPlAppCore& core = Window().Core();
    const int side = Window().LibraryPanel()->LibView->iconSize().width();
    QImage picture(side * 20, side * ((kObjects + 19) / 20), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        picture.fill(Qt::transparent);
        CPlDeviceContext device(&picture);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        for (int i = 0; i < kObjects; ++i)
            core.DrawLibraryObjectPreview(*dc, core.m_userLibrary.Parts[i], false, (i % 20) * side, (i / 20) * side,
                                          side, side);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

}  // namespace

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("LibraryViewSearch", "ThumbnailsAlone",
                             "rebuilding the library view for a search that matches all 400 objects");

BENCHMARK(DrawThumbnailsAlone)->Name("ThumbnailsAlone")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(RebuildSearchView)->Name("LibraryViewSearch")->Unit(benchmark::kMillisecond)->Repetitions(3);
