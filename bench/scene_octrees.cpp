// The scene's bounding box and its collidable-triangle octree over generated
// scenes of 250,000 and 1,000,000 triangles, on one thread and on all cores,
// beside a plain loop over the same triangles computing their box, measured
// in the same run. All report triangles per second: the octree's rate
// falling no faster than 1 / log n between the sizes shows an n log n build.
// Then the own triangle octrees of 2,000 separate shapes of 500 triangles
// each, as switching dynamic collisions on builds them, on one thread and
// on all cores.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>

#include "bench/figure.h"
#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/x3d_root_node.h"

namespace {

// Small triangles scattered at a constant density: the volume grows with the count.
void FillTriangles(TVector3SingleList& points, std::int64_t count, unsigned seed = 42)
{
    std::mt19937 random(seed);
    const float side = 4 * std::cbrt(float(count));
    std::uniform_real_distribution<float> place(0, side), offset(-1, 1);
    points.SetCount(static_cast<std::int32_t>(count * 3));
    for (std::int64_t t = 0; t < count; ++t) {
        const TVector3Single a{place(random), place(random), place(random)};
        for (int c = 0; c < 3; ++c)
            points.L()[t * 3 + c] = a + TVector3Single{offset(random), offset(random), offset(random)};
    }
}

TZidariSceneCore& SceneOf(std::int64_t count)
{
    static std::map<std::int64_t, std::unique_ptr<TZidariSceneCore>> scenes;
    std::unique_ptr<TZidariSceneCore>& scene = scenes[count];
    if (!scene) {
        std::unique_ptr<TPeekCharStream> stream(new TBufferedReadStream(
            MemoryStreamLoadFromString("#VRML V2.0 utf8\nShape { geometry TriangleSet { coord DEF C Coordinate {} } }",
                                       true),
            true, 4096));
        TX3DRootNode* root = LoadX3DClassicStream(*stream, "");
        auto* coordinate = static_cast<TCoordinateNode*>(root->FindNode(&TCoordinateNode::ClassInfo, "C", false));
        FillTriangles(coordinate->FdPoint->Items(), count);
        scene = std::make_unique<TZidariSceneCore>(nullptr);
        scene->LoadRootNode(root, true);
    }
    return *scene;
}

// The second argument: the threads, 0 for all cores.
void UseThreads(benchmark::State& state)
{
    SetWorkerThreadLimit(state.range(1) > 0 ? static_cast<std::int32_t>(state.range(1)) : 1 << 20);
    state.counters["threads"] = WorkerThreadCount();
}

void SceneBoxAndCollidableOctree(benchmark::State& state)
{
    TZidariSceneCore& scene = SceneOf(state.range(0));
    UseThreads(state);
    for (auto _ : state) {
        scene.SetSpatial(0);
        scene.GeometryChanged(gcEverything, nullptr);
        benchmark::DoNotOptimize(scene.BoundingBox());
        scene.SetSpatial(1u << ssCollidableTriangles);
        benchmark::DoNotOptimize(scene.OctreeCollidableTriangles());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("SceneBoxAndCollidableOctree/1000000/0", "PlainTriangleBoxes/1000000",
                              "scene box and collidable octree of 1,000,000 triangles on one thread", "8x");
const bench::SFigure kFigure2("SceneBoxAndCollidableOctree/1000000/1", "PlainTriangleBoxes/1000000",
                              "scene box and collidable octree of 1,000,000 triangles on all cores");
const bench::SFigure kFigure3("SceneBoxAndCollidableOctree/250000/1", "PlainTriangleBoxes/250000",
                              "scene box and collidable octree of 250,000 triangles on all cores");

BENCHMARK(SceneBoxAndCollidableOctree)
    ->Args({250000, 1})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Separate shapes of their own triangles, each under its own Transform.
TZidariSceneCore& SceneOfShapes(std::int32_t shapes, std::int64_t trianglesEach)
{
    static std::unique_ptr<TZidariSceneCore> scene;
    if (!scene) {
        std::string text = "#VRML V2.0 utf8\n";
        for (std::int32_t s = 0; s < shapes; ++s)
            text += "Transform { translation " + std::to_string(s % 50 * 40) + " 0 " + std::to_string(s / 50 * 40)
                + " children Shape { geometry TriangleSet { coord Coordinate {} } } }\n";
        std::unique_ptr<TPeekCharStream> stream(
            new TBufferedReadStream(MemoryStreamLoadFromString(text, true), true, 4096));
        TX3DRootNode* root = LoadX3DClassicStream(*stream, "");
        unsigned seed = 1;
        root->EnumerateNodes(
            &TCoordinateNode::ClassInfo,
            [&](TX3DNode* node) {
                FillTriangles(static_cast<TCoordinateNode*>(node)->FdPoint->Items(), trianglesEach, seed++);
            },
            false);
        scene = std::make_unique<TZidariSceneCore>(nullptr);
        scene->LoadRootNode(root, true);
    }
    return *scene;
}

void ShapesOwnTriangleOctrees(benchmark::State& state)
{
    constexpr std::int32_t Shapes = 2000;
    constexpr std::int64_t TrianglesEach = 500;
    TZidariSceneCore& scene = SceneOfShapes(Shapes, TrianglesEach);
    UseThreads(state);
    for (auto _ : state) {
        scene.SetSpatial(0);
        scene.SetSpatial(1u << ssDynamicCollisions);
    }
    state.SetItemsProcessed(state.iterations() * Shapes * TrianglesEach);
}
BENCHMARK(ShapesOwnTriangleOctrees)->Args({0, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainTriangleBoxes(benchmark::State& state)
{
    TVector3SingleList points;
    FillTriangles(points, state.range(0));
    for (auto _ : state) {
        TBox3D box = EmptyBox3D;
        for (std::int64_t t = 0; t < state.range(0); ++t)
            box.Add(TriangleBoundingBox({{points.L()[t * 3], points.L()[t * 3 + 1], points.L()[t * 3 + 2]}}));
        benchmark::DoNotOptimize(box);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlainTriangleBoxes)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
