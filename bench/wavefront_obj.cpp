// Reading a large Wavefront OBJ file (positions, texture coordinates,
// normals and triangles of v/t/n tokens) into its node graph, beside a
// plain read of the same file measured in the same run; the file of twice
// the size shows how the reader scales. All report bytes per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/figure.h"
#include "bench/scratch_folder.h"
#include "viewer/engine/base/download.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/loaders/wavefront_obj.h"

namespace {

// About sizeMb megabytes of a mesh with 1000 vertices per face block.
std::string ObjText(std::size_t sizeMb)
{
    std::string s = "# generated for the benchmark\n";
    s.reserve((sizeMb + 2) << 20);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    char buffer[96];
    std::uint32_t vertices = 0;
    while (s.size() < (sizeMb << 20)) {
        for (int i = 0; i < 1000; ++i) {
            std::snprintf(buffer, sizeof buffer, "v %.6f %.6f %.6f\nvt %.4f %.4f\nvn 0 0 1\n",
                          (next() % 2000000) / 1e4 - 100, (next() % 300000) / 1e4, (next() % 2000000) / 1e4 - 100,
                          (next() % 10000) / 1e4, (next() % 10000) / 1e4);
            s += buffer;
        }
        vertices += 1000;
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t a = vertices - next() % 1000, b = vertices - next() % 1000,
                                c = vertices - next() % 1000;
            std::snprintf(buffer, sizeof buffer, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a, a, a, b, b, b, c, c, c);
            s += buffer;
        }
    }
    return s;
}

// The file of about 50 MB times the factor, written once per run.
const std::string& ObjFile(int factor)
{
    static std::string paths[3];
    std::string& path = paths[factor];
    if (path.empty()) {
        path = bench::Folder() + "/mesh" + std::to_string(factor) + ".obj";
        std::ofstream(path, std::ios::binary) << ObjText(50u * std::size_t(factor));
    }
    return path;
}

std::int64_t FileSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return std::int64_t(file.tellg());
}

void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = ObjFile(int(state.range(0)));
    std::string buffer(1 << 20, '\0');
    for (auto _ : state) {
        std::unique_ptr<TStream> stream = Download(path);
        std::uint64_t sum = 0;
        for (;;) {
            const std::int64_t n = stream->Read(buffer.data(), std::int64_t(buffer.size()));
            if (n <= 0)
                break;
            for (std::int64_t i = 0; i < n; ++i)
                sum += std::uint8_t(buffer[std::size_t(i)]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void BM_LoadWavefrontOBJ(benchmark::State& state)
{
    const std::string& path = ObjFile(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TX3DRootNode> root(LoadWavefrontOBJ(path));
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

}  // namespace

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_LoadWavefrontOBJ/1", "BM_PlainRead/1",
                              "reading a 50 MB Wavefront OBJ file into nodes", "15x");
const bench::SFigure kFigure2("BM_LoadWavefrontOBJ/2", "BM_LoadWavefrontOBJ/1", "twice that file, beside the file",
                              "2.1x");

BENCHMARK(BM_PlainRead)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWavefrontOBJ)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
