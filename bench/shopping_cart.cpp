// The shopping cart's Fill for 2,000 textured surfaces (picture objects using 100 of the
// catalogue's textures) against a catalogue of 50,000 items, beside one plain pass over
// the same catalogue: one lookup of a texture file that the catalogue lacks, in the
// same run. The ratio is reported as "fill_per_pass".

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/application.h"
#include "bench/figure.h"
#include "core/application_core.h"
#include "dialogs/shopping_cart_form.h"
#include "project/floor.h"
#include "project/project.h"
#include "libraries/texture_library.h"
#include "objects/part.h"

namespace {

constexpr int kCatalogueItems = 50000;
constexpr int kSurfaces = 2000;
constexpr int kDistinctTextures = 100;

CPlStringW CatalogueFile(int index)
{
    CPlStringW name;
    name.Format(u"/catalogue/textures/t%05d.jpg", index);
    return name;
}

struct SCart {
    SCart()
    {
        bench::Application();
        core.InstallServices();
        core.ResetProject();
        SetTextureLibraryProject(&core.m_project);
        CPlTextureLibrary& library = *GetTextureLibrary();
        library.Build();
        CPlTextureLibPage page(true);
        page.Name = u"Catalogue";
        page.Items.resize(kCatalogueItems);
        for (int i = 0; i < kCatalogueItems; ++i) {
            page.Items[i].Name = CatalogueFile(i).ExtractFileTitle();
            page.Items[i].Appearance.texture = CatalogueFile(i);
        }
        library.Pages.push_back(std::move(page));
        CPlFloor& floor = core.CurrentFloor();
        for (int i = 0; i < kSurfaces; ++i) {
            int index = 0;
            floor.AddPart(&index, true);
            CPlPart& part = floor.Parts[index];
            part.Present = true;
            part.LibObjID = 93;
            // Spread over the whole catalogue, the last one near its end.
            part.AppearFill.texture = CatalogueFile((i % kDistinctTextures) * (kCatalogueItems / kDistinctTextures)
                                                    + kCatalogueItems / kDistinctTextures - 1);
        }
        form = std::make_unique<TFormShoppingCart>(core);
    }
    CPlAppCore core;
    std::unique_ptr<TFormShoppingCart> form;
};

SCart& Cart()
{
    static SCart cart;
    return cart;
}

void BM_CataloguePass(benchmark::State& state)
{
    SCart& cart = Cart();
    const CPlStringW missing = u"/catalogue/textures/t99999.jpg";
    for (auto _ : state)
        benchmark::DoNotOptimize(GetTextureLibrary()->FindItemByFile(missing, true, nullptr));
    (void)cart;
    state.counters["items"] = kCatalogueItems;
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_CartFill", "BM_CataloguePass",
                             "the shopping cart's Fill for 2,000 textured objects against a 50,000-item catalogue");

BENCHMARK(BM_CataloguePass)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_CartFill(benchmark::State& state)
{
    SCart& cart = Cart();
    for (auto _ : state)
        cart.form->Fill();
    if (cart.form->RowCount() != kDistinctTextures)
        state.SkipWithError("the cart did not list every texture");
    state.counters["rows"] = cart.form->RowCount();
}
BENCHMARK(BM_CartFill)->Unit(benchmark::kMillisecond)->Iterations(50);

// Both in one run, so that the ratio compares like with like.
void BM_CartFillPerPass(benchmark::State& state)
{
    SCart& cart = Cart();
    const CPlStringW missing = u"/catalogue/textures/t99999.jpg";
    double ratio = 0;
    for (auto _ : state) {
        const auto passStart = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(GetTextureLibrary()->FindItemByFile(missing, true, nullptr));
        const double pass = std::chrono::duration<double>(std::chrono::steady_clock::now() - passStart).count() / 20;
        const auto fillStart = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i)
            cart.form->Fill();
        const double fill = std::chrono::duration<double>(std::chrono::steady_clock::now() - fillStart).count() / 20;
        ratio = fill / pass;
    }
    state.counters["fill_per_pass"] = ratio;
}
BENCHMARK(BM_CartFillPerPass)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
