// Filling the user-library browser's list with one page of a 20,000-object user library
// (20 pages of 1,000), beside a plain pass over the same objects that picks the page's
// objects and makes the same caption and size texts, in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "bench/application.h"
#include "bench/figure.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/prop_advanced_form.h"
#include "dialogs/prop_form.h"
#include "dialogs/thumb_select_form.h"
#include "foundation/feet_inches.h"
#include "objects/part_types.h"

namespace {

constexpr int kObjects = 20000;
constexpr int kPages = 20;
constexpr int kListedPage = 7;

// The dialog with its copy of a library of kObjects objects spread over kPages pages.
TFormProp& Browser()
{
    static std::unique_ptr<TFormProp> form = [] {
        bench::Application();
        CPlAppCore& core = *CPlAppCore::Instance();
        CPlUserLibrary& library = core.m_userLibrary;
        library.Parts.clear();
        library.Pages.clear();
        library.FirstUserPart = 0;
        for (int page = 0; page < kPages; ++page)
            library.Pages.push_back(CPlLibraryPage::FromName(CPlStringW(u"Page ") + CPlStringW(page), false));
        for (int i = 0; i < kObjects; ++i) {
            CPlPart& part = library.Parts.emplace_back();
            part.Present = true;
            part.Type = EPlPartType::Rectangle;
            part.Caption = i % 97 == 0 ? CPlStringW() : CPlStringW(u"Object ") + CPlStringW(kObjects - i);
            part.Width = 40.0 + i % 50;
            part.Height = 60.0 + i % 7;
            part.UserLibID = i % kPages;
        }
        static TFormThumbSelect picker(&core);
        static TFormPropAdvanced advanced(picker);
        auto made = std::make_unique<TFormProp>(core, advanced, picker);
        made->SetMode(kPlPropBrowseLibrary);
        made->LastPage = kListedPage;
        made->LoadLibraryFromCore();
        return made;
    }();
    return *form;
}

void FillBrowserList(benchmark::State& state)
{
    TFormProp& form = Browser();
    for (auto _ : state) {
        form.FillObjectList();
        benchmark::DoNotOptimize(form.CatList->topLevelItemCount());
    }
}

void PlainPassOverObjects(benchmark::State& state)
{
    const CPlUserLibrary& library = Browser().Library;
    for (auto _ : state) {
        QStringList captions;
        QStringList sizes;
        for (size_t i = 0; i < library.Parts.size(); ++i) {
            const CPlPart& part = library.Parts[i];
            if (!part.Present || part.UserLibID != kListedPage)
                continue;
            captions.append(part.Caption.IsEmpty() ? QStringLiteral("Object ") + QString::number(i + 1)
                                                   : QtText(part.Caption));
            sizes.append(QtText(FormatLength(std::ceil(part.Width * 100.0) * 0.01, 2, true)) + QStringLiteral(" x ")
                         + QtText(FormatLength(std::ceil(part.Height * 100.0) * 0.01, 2, true)));
        }
        captions.sort();
        benchmark::DoNotOptimize(captions.size() + sizes.size());
    }
}

}  // namespace

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BrowserList", "PlainPass",
                             "filling the user-library browser for one page of a 20,000-object library");

BENCHMARK(PlainPassOverObjects)->Name("PlainPass")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(FillBrowserList)->Name("BrowserList")->Unit(benchmark::kMillisecond)->Repetitions(3);
