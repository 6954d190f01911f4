// Opening the texture library window and painting every shipped page, beside loading the
// same pictures and scaling them to the cell size with Qt alone, in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollArea>
#include <cstdlib>
#include <memory>

#include "bench/application.h"
#include "bench/figure.h"
#include "core/application_core.h"
#include "libraries/texture_library.h"
#include "libraries/texture_library_form.h"

namespace {

struct SWindow {
    SWindow()
    {
        bench::Application();
        core.InstallServices();
        core.ResetProject();
        SetTextureLibraryProject(&core.m_project);
        GetTextureLibrary()->Build();
        form = std::make_unique<TFormTextureLibrary>(core);
    }
    CPlAppCore core;
    std::unique_ptr<TFormTextureLibrary> form;
};

SWindow& Window()
{
    static SWindow window;
    return window;
}

void ShowEveryPage(TFormTextureLibrary& form)
{
    form.SetCurrentTexture(CPlStringW(), 0, 0, CPlStringW());
    form.FormShow();
    for (int row = 0; row < form.LsCategory->count(); ++row) {
        form.LsCategory->setCurrentRow(row);
        form.CbCategoryChange();
    }
    benchmark::DoNotOptimize(form.GridImage().constBits());
}

// A window made anew each time: every thumbnail is painted from its picture.
void OpenNewWindowAndPaintEveryPage(benchmark::State& state)
{
    SWindow& window = Window();
    for (auto _ : state) {
        TFormTextureLibrary form(window.core);
        ShowEveryPage(form);
    }
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("OpenAndPaintEveryPage", "LoadAndScaleWithQt",
                              "showing every shipped page of the texture window again");
const bench::SFigure kFigure2("OpenNewWindowAndPaintEveryPage", "LoadAndScaleWithQt",
                              "opening a new texture window and painting every page");

BENCHMARK(OpenNewWindowAndPaintEveryPage)->Unit(benchmark::kMillisecond);

// The window of the whole run shown again, as the program does.
void OpenAndPaintEveryPage(benchmark::State& state)
{
    TFormTextureLibrary& form = *Window().form;
    for (auto _ : state) {
        ShowEveryPage(form);
    }
}
BENCHMARK(OpenAndPaintEveryPage)->Unit(benchmark::kMillisecond);

// The plain baseline: each shipped picture loaded and scaled to a 148-pixel cell.
void LoadAndScaleWithQt(benchmark::State& state)
{
    Window();
    std::vector<QString> files;
    for (const CPlTextureLibPage& page : GetTextureLibrary()->Pages) {
        for (const CPlTextureLibItem& item : page.Items)
            files.push_back(QString::fromStdU16String(item.Appearance.texture));
        for (const CPlTextureLibPage& sub : page.SubPages) {
            for (const CPlTextureLibItem& item : sub.Items)
                files.push_back(QString::fromStdU16String(item.Appearance.texture));
        }
    }
    for (auto _ : state) {
        for (const QString& file : files) {
            const QImage scaled = QImage(file).scaled(148, 148, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(scaled.constBits());
        }
    }
}
BENCHMARK(LoadAndScaleWithQt)->Unit(benchmark::kMillisecond);

}  // namespace
