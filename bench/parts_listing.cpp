// Rebuilding the objects list of 5,000 objects, plain and grouped by type (50 kinds),
// beside computing the same rows' cell texts alone in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QToolButton>
#include <cstdlib>
#include <memory>

#include "bench/application.h"
#include "bench/figure.h"
#include "core/application_core.h"
#include "project/floor.h"
#include "output/parts_list_form.h"
#include "output/parts_list_rows.h"

namespace {

constexpr int kObjects = 5000;
constexpr int kKinds = 50;

// A core whose current floor holds the objects: 50 kinds of captioned, priced objects.
CPlAppCore& Core()
{
    static std::unique_ptr<CPlAppCore> core = [] {
        bench::Application();
        auto made = std::make_unique<CPlAppCore>();
        made->InstallServices();
        made->ResetProject();
        CPlFloor& floor = made->CurrentFloor();
        for (int i = 0; i < kObjects; ++i) {
            int index = 0;
            CPlPart& part = *floor.AddPart(&index, true);
            const int kind = i % kKinds;
            part.Present = true;
            part.Type = EPlPartType::Rectangle;
            part.Width = 40 + kind;
            part.Height = 60;
            part.ZHeight = 75;
            part.PosX = (i % 100) * 13.37;
            part.PosY = (i / 100) * 11.11;
            part.Caption.Format(u"Item %d", kind);
            part.Price = 1000 + kind * 25;
        }
        return made;
    }();
    return *core;
}

TFormPartsList& Form(bool grouped)
{
    static std::unique_ptr<TFormPartsList> form = [] {
        auto made = std::make_unique<TFormPartsList>(Core());
        made->show();
        QApplication::processEvents();
        return made;
    }();
    form->BtnGroupByType->setChecked(grouped);
    return *form;
}

void RefreshListing(benchmark::State& state, bool grouped)
{
    TFormPartsList& form = Form(grouped);
    form.RefreshListing();
    for (auto _ : state) {
        form.RefreshListing();
        benchmark::DoNotOptimize(form.PartView->topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_RefreshListingPlain(benchmark::State& state)
{
    RefreshListing(state, false);
}

void BM_RefreshListingGrouped(benchmark::State& state)
{
    RefreshListing(state, true);
}

// The baseline: the cell texts of every object, without the list control.
void BM_CellTextsAlone(benchmark::State& state)
{
    CPlAppCore& core = Core();
    const CPlFloor& floor = core.CurrentFloor();
    const SPlPartsListServices services = PartsListServicesOf(core);
    for (auto _ : state) {
        size_t length = 0;
        for (int i = 0; i < kObjects; ++i)
            length += PartsListCells(floor.Parts[i], i, kObjects, false, services).Text[0].size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_RefreshListingPlain", "BM_CellTextsAlone",
                              "the objects list of 5,000 objects, plain");
const bench::SFigure kFigure2("BM_RefreshListingGrouped", "BM_CellTextsAlone",
                              "the objects list of 5,000 objects grouped in 50 kinds");

BENCHMARK(BM_RefreshListingPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshListingGrouped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellTextsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
