// A 256 x 256 RGBA image painted by image_set in two RedeveZudaro for loops,
// beside the same two loops written in C++ and built without optimisation
// (this file is compiled at -O0), measured in the same run.

#include <benchmark/benchmark.h>

#include "bench/figure.h"
#include "viewer/engine/extras/script/script_images.h"
#include "viewer/engine/extras/script/script_parser.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr int Size = 256;

std::uint8_t ToByte(double v)
{
    const double scaled = std::nearbyint(255 * v);
    if (!(scaled > 0))
        return 0;
    if (scaled > 255)
        return 255;
    return static_cast<std::uint8_t>(scaled);
}

void BM_CxxPaintAtO0(benchmark::State& state)
{
    TRGBAlphaImage image(Size, Size);
    for (auto _ : state) {
        for (int x = 0; x < Size; ++x)
            for (int y = 0; y < Size; ++y) {
                const float colour[4] = {float(x / 255.0), float(y / 255.0), 0.5f, 1.0f};
                std::uint8_t* pixel = image.PixelPtr(x, y)->Data;
                for (int c = 0; c < 4; ++c)
                    pixel[c] = ToByte(colour[c]);
            }
        benchmark::DoNotOptimize(image.PixelPtr(0, 0));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * Size * Size);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_ScriptPaint", "BM_CxxPaintAtO0",
                             "painting a 256x256 image with image_set in two script loops, beside C++ at -O0", "40x");

BENCHMARK(BM_CxxPaintAtO0)->Unit(benchmark::kMillisecond);

void BM_ScriptPaint(benchmark::State& state)
{
    TCasScriptImage img(true);
    TCasScriptInteger x(true, 0), y(true, 0);
    img.Name = "img";
    x.Name = "x";
    y.Name = "y";
    std::unique_ptr<TCasScriptProgram> program(
        ParseProgram("function initialize() img := image(256, 256, 4); "
                     "for(x, 0, 255, for(y, 0, 255, image_set(img, x, y, vector(x / 255.0, y / 255.0, 0.5, 1))))",
                     {&img, &x, &y}));
    for (auto _ : state)
        program->ExecuteFunction("initialize", {});
    if (img.Value().PixelPtr(255, 0)[0] != 255 || img.Value().PixelPtr(0, 255)[1] != 255)
        state.SkipWithError("wrong pixels");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * Size * Size);
}
BENCHMARK(BM_ScriptPaint)->Unit(benchmark::kMillisecond);

}  // namespace
