// 100 frames of a precalculated animation from two key models of 2 000
// shapes that differ in one translation, beside loading one such key model
// into a scene, measured in the same run. Both include reading the key
// model text and end ready to show a frame (frames build their scene when
// first used). The animation reports how many nodes each frame adds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "bench/figure.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/extras/game/precalculated_animation.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"

namespace {

constexpr int Shapes = 2000;
constexpr std::uint32_t FramesPerSecond = 99;  // 1 s: 100 positions

// One moving Transform holding a shape, and 1 999 shapes that stay.
std::string KeyText(float x)
{
    std::string text = "#VRML V2.0 utf8\nGroup { children [\n";
    text += "DEF Mover Transform { translation " + std::to_string(x) + " 0 0 children Shape { geometry Box { } } }\n";
    for (int i = 1; i < Shapes; ++i)
        text += "Transform { translation " + std::to_string(i % 50) + " " + std::to_string(i / 50)
            + " 0 children Shape { geometry Box { size 0.8 0.8 0.8 } } }\n";
    return text + "] }\n";
}

const std::string& Key(int index)
{
    static const std::string keys[2] = {KeyText(0), KeyText(10)};
    return keys[index];
}

TX3DRootNode* Read(const std::string& text)
{
    std::unique_ptr<TPeekCharStream> stream(
        new TBufferedReadStream(MemoryStreamLoadFromString(text, true), true, 1 << 16));
    return LoadX3DClassicStream(*stream, "");
}

void BM_LoadOneKeyModel(benchmark::State& state)
{
    for (auto _ : state) {
        TZidariScene scene(nullptr);
        scene.LoadRootNode(Read(Key(0)), true);
        benchmark::DoNotOptimize(scene.RootNode());
    }
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_Animation100FramesFromTwoKeys", "BM_LoadOneKeyModel",
                             "100 frames of a precalculated animation from two key models of 2,000 shapes");

BENCHMARK(BM_LoadOneKeyModel)->Unit(benchmark::kMillisecond);

void BM_Animation100FramesFromTwoKeys(benchmark::State& state)
{
    std::int64_t newNodesPerFrame = 0;
    for (auto _ : state) {
        TZidariPrecalculatedAnimation animation(nullptr);
        TX3DNodeList roots(true);
        roots.Add(Read(Key(0)));
        roots.Add(Read(Key(1)));
        TSingleList times;
        times.Add(0);
        times.Add(1);
        animation.Load(roots, true, times, FramesPerSecond, 0.001f);
        // Ready to show its first frame, as the one key model is.
        benchmark::DoNotOptimize(animation.CurrentScene()->RootNode());
        state.PauseTiming();
        // Nodes beyond those of the first frame, over the frames after it.
        // Counted on the graphs: building every frame's scene here would
        // put their teardown into the measured time.
        std::unordered_set<TX3DNode*> first, all;
        animation.Frame(0)->Graph()->EnumerateNodes([&](TX3DNode* n) { first.insert(n); }, false);
        for (std::int32_t i = 0; i < animation.ScenesCount(); ++i)
            animation.Frame(i)->Graph()->EnumerateNodes([&](TX3DNode* n) { all.insert(n); }, false);
        newNodesPerFrame = std::int64_t(all.size() - first.size()) / (animation.ScenesCount() - 1);
        state.ResumeTiming();
    }
    state.counters["new_nodes_per_frame"] = double(newNodesPerFrame);
}
BENCHMARK(BM_Animation100FramesFromTwoKeys)->Unit(benchmark::kMillisecond);

}  // namespace
