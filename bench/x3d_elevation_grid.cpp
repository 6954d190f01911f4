// The proxy of a 1000 x 1000 ElevationGrid (points, texture points and the
// two triangles of every cell) beside a plain loop filling the same points,
// texture points and indexes into std::vector, measured in the same run.
// Both report grid points per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/figure.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

namespace {

constexpr std::int32_t Side = 1000;

float HeightAt(std::int32_t i)
{
    return float(i % 37) * 0.25f;
}

TElevationGridNode& Grid()
{
    static TElevationGridNode* grid = [] {
        auto* g = new TElevationGridNode();
        g->FdXDimension->SetValue(Side);
        g->FdZDimension->SetValue(Side);
        TSingleList& heights = g->FdHeight->Items();
        heights.SetCount(Side * Side);
        for (std::int32_t i = 0; i < Side * Side; ++i)
            heights.L()[i] = HeightAt(i);
        return g;
    }();
    return *grid;
}

void ElevationGridProxy(benchmark::State& state)
{
    TElevationGridNode& grid = Grid();
    TX3DGraphTraverseState traverse;
    for (auto _ : state) {
        TX3DGraphTraverseState* used = &traverse;
        TAbstractGeometryNode* proxy = grid.Proxy(used, false);
        benchmark::DoNotOptimize(proxy);
        TX3DNode::FreeWhenUnreferenced(proxy);
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("ElevationGridProxy", "PlainArrays", "the proxy of a 1000x1000 ElevationGrid");

BENCHMARK(ElevationGridProxy)->Unit(benchmark::kMillisecond);

void PlainArrays(benchmark::State& state)
{
    const TSingleList& heights = Grid().FdHeight->Items();
    for (auto _ : state) {
        std::vector<TVector3Single> points(std::size_t(Side) * Side);
        std::vector<TVector2Single> texture(points.size());
        std::vector<std::int32_t> index(std::size_t(8) * (Side - 1) * (Side - 1));
        for (std::int32_t z = 0; z < Side; ++z)
            for (std::int32_t x = 0; x < Side; ++x) {
                const std::int32_t k = z * Side + x;
                points[k] = {float(x), heights.L()[k], float(z)};
                texture[k] = {float(x) / (Side - 1), float(z) / (Side - 1)};
            }
        std::int32_t* out = index.data();
        for (std::int32_t z = 1; z < Side; ++z)
            for (std::int32_t x = 1; x < Side; ++x) {
                const std::int32_t a = (z - 1) * Side + x, b = z * Side + x, c = b - 1, d = a - 1;
                const bool ac = PointsDistanceSqr(points[a], points[c]) < PointsDistanceSqr(points[b], points[d]);
                const std::int32_t cell[8] = {a, d, ac ? c : b, -1, ac ? c : d, ac ? b : c, ac ? a : b, -1};
                for (std::int32_t v : cell)
                    *out++ = v;
            }
        benchmark::DoNotOptimize(index.data());
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(PlainArrays)->Unit(benchmark::kMillisecond);

}  // namespace
