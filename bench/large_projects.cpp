// Large projects: a project of 100,000 walls opened in the main window up to its first
// finished plan paint, beside reading the same file alone; a listing of 200,000 rows
// imported onto the current floor, beside reading and splitting its lines alone. Each
// pair runs in the same run; the settings and the files live in the run's scratch folder.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/figure.h"
#include "bench/main_window_start.h"
#include "bench/wall_grid.h"
#include "core/application_core.h"
#include "foundation/code_page.h"
#include "foundation/ini_reader.h"
#include "libraries/listing_import.h"
#include "project/floor.h"
#include "project/project.h"

namespace {

constexpr int kDeadlineMs = 60000;
constexpr int kGridRooms = 223;  // 2 x 223 x 224 = 99,904 walls
constexpr int kListingRows = 200000;

CPlStringW Wide(const std::string& text)
{
    return Utf8ToWide(CPlStringA(text));
}

// A grid of rooms of 300 x 200, every room side its own wall, saved once.
const std::string& LargeProject()
{
    static const std::string path = [] {
        bench::Application();
        CPlProject project;
        project.Reset();
        project.Width = kGridRooms * 300.0;
        project.Height = kGridRooms * 200.0;
        CPlRoomWalls& walls = project.GetFloor(0)->RoomWalls;
        walls.walls.clear();
        walls.isDefaultRoom = false;
        bench::AppendWallGrid(walls, kGridRooms);
        const std::string file = bench::Folder() + "/walls.mvp";
        if (!project.Save(Wide(file), false))
            std::abort();
        project.DeleteTempFolder();
        return file;
    }();
    return path;
}

void BM_LargeProjectStartToFirstPlanPaint(benchmark::State& state)
{
    bench::TimeStartToFirstPlanPaint(state, QString::fromStdString(LargeProject()), kDeadlineMs);
}
BENCHMARK(BM_LargeProjectStartToFirstPlanPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the same file read into a project.
void BM_LargeProjectFileRead(benchmark::State& state)
{
    const CPlStringW path = Wide(LargeProject());
    for (auto _ : state) {
        CPlProject project;
        if (!project.Load(path)) {
            state.SkipWithError("the project could not be read");
            break;
        }
        benchmark::DoNotOptimize(project.GetFloor(0)->RoomWalls.wallCount);
        state.PauseTiming();
        project.DeleteTempFolder();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeProjectFileRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const bench::SFigure kLargeProject("BM_LargeProjectStartToFirstPlanPaint", "BM_LargeProjectFileRead",
    "a project of 100,000 walls from the window's start to its first painted plan", "5 s");

// Caption, width, depth and position of a chair per row.
const std::string& Listing()
{
    static const std::string path = [] {
        const std::string file = bench::Folder() + "/listing.csv";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr)
            std::abort();
        for (int i = 0; i < kListingRows; ++i)
            std::fprintf(out, "Chair %d;%d;%d;%d;%d\r\n", i, 40 + i % 30, 45, (i % 500) * 60, (i / 500) * 60);
        std::fclose(out);
        return file;
    }();
    return path;
}

SPlListingSettings ListingSettings()
{
    SPlListingSettings settings;
    settings.sourcePath = Wide(Listing());
    settings.columns = {kPlListCaption, kPlListWidth, kPlListLength, kPlListPosX, kPlListPosY};
    return settings;
}

void BM_ListingImportOntoFloor(benchmark::State& state)
{
    bench::Application();
    const SPlListingSettings settings = ListingSettings();
    auto core = std::make_unique<CPlAppCore>();
    core->InstallServices();
    for (auto _ : state) {
        state.PauseTiming();
        core->ResetProject();
        state.ResumeTiming();
        CPlListingImport import(*core, settings);
        if (!import.ImportListing(&core->m_project, nullptr, u"Import")) {
            state.SkipWithError("nothing imported");
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(core->CurrentFloor().PartCount);
}
BENCHMARK(BM_ListingImportOntoFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the listing's lines read and split into their fields alone.
void BM_ListingLinesReadAndSplit(benchmark::State& state)
{
    const SPlListingSettings settings = ListingSettings();
    for (auto _ : state) {
        CPlIniFileReader reader(settings.sourcePath, 0);
        CPlStringW line;
        std::vector<CPlStringW> fields;
        int rows = 0;
        while (CPlListingImport::ReadListingLine(reader, line)) {
            CPlListingImport::SplitListingLine(fields, line, settings.separators);
            rows += static_cast<int>(fields.size() > 0);
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ListingLinesReadAndSplit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const bench::SFigure kListing("BM_ListingImportOntoFloor", "BM_ListingLinesReadAndSplit",
    "a listing of 200,000 rows imported onto the floor", "2 s");

}  // namespace
