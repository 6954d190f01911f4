// Exporting the 3D scene of a generated three-floor project (60 walls a floor with doors
// and windows in them, 500 objects in all) beside a plain write of the same bytes to the
// same folder, in MB/s, measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/figure.h"
#include "bench/generated_project.h"
#include "bench/scratch_folder.h"
#include "core/application_core.h"
#include "foundation/code_page.h"

namespace {

struct SFixture {
    SFixture()
    {
        core.InstallServices();
        bench::GenerateThreeFloorProject(core);
        path = bench::Folder() + "/scene.wrl";
    }
    CPlAppCore core;
    std::string path;
};

SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
}

std::string SceneBytes()
{
    SFixture& f = Fixture();
    if (!f.core.ExportVrmlScene(Utf8ToWide(CPlStringA(f.path)), u"library.wrl", 0, true, CPlStringW()))
        return std::string();
    std::ifstream in(f.path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ExportVrmlScene(benchmark::State& state)
{
    SFixture& f = Fixture();
    const CPlStringW path = Utf8ToWide(CPlStringA(f.path));
    const size_t bytes = SceneBytes().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.core.ExportVrmlScene(path, u"library.wrl", 0, true, CPlStringW()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_ExportVrmlScene", "BM_PlainWriteOfTheSameBytes",
                             "exporting the 3D scene of a 3-floor project of 500 objects");

BENCHMARK(BM_ExportVrmlScene)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes written to a file in the same folder and renamed.
void BM_PlainWriteOfTheSameBytes(benchmark::State& state)
{
    const std::string bytes = SceneBytes();
    const std::string path = Fixture().path + ".plain";
    for (auto _ : state) {
        std::FILE* file = std::fopen((path + ".part").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        std::rename((path + ".part").c_str(), path.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
