// One set_fraction of a CoordinateInterpolator of 100 000 points per key
// (two keys, someone listening to value_changed), beside a plain loop
// lerping the same two arrays into a third, measured in the same run.
// Both report points per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/figure.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"

namespace {

constexpr std::int32_t PointsPerKey = 100000;

// The interpolator, with its keys, key values and a listener.
TCoordinateInterpolatorNode& Interpolator()
{
    static TCoordinateInterpolatorNode* node = [] {
        auto* n = new TCoordinateInterpolatorNode();
        n->FdKey->Items().Add(0);
        n->FdKey->Items().Add(1);
        TVector3SingleList& values = n->FdKeyValue->Items();
        values.SetCount(2 * PointsPerKey);
        for (std::int32_t i = 0; i < 2 * PointsPerKey; ++i)
            values.L()[i] = {float(i % 977), float(i % 31) * 0.5f, float(i % 7) - 3};
        TX3DEventReceive listener;
        listener.Code = [](void*, TX3DEvent*, const TX3DField& value, const TX3DTime&) {
            benchmark::DoNotOptimize(&value);
        };
        n->EventValue_changed->OnReceive().Add(listener);
        return n;
    }();
    return *node;
}

// Fractions inside the key range, so that every call interpolates.
float FractionOf(std::int64_t iteration)
{
    return 0.25f + float(iteration % 100) / 200;
}

void BM_PlainLerpLoop(benchmark::State& state)
{
    const TVector3SingleList& values = Interpolator().FdKeyValue->Items();
    const TVector3Single* a = values.L();
    const TVector3Single* b = values.L() + PointsPerKey;
    std::vector<TVector3Single> result;
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const float t = FractionOf(iteration++);
        result.resize(PointsPerKey);
        for (std::int32_t i = 0; i < PointsPerKey; ++i)
            for (int c = 0; c < 3; ++c)
                result[i][c] = a[i][c] + (b[i][c] - a[i][c]) * t;
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PointsPerKey);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_CoordinateInterpolatorSetFraction", "BM_PlainLerpLoop",
                             "one set_fraction of a CoordinateInterpolator of 100,000 points");

BENCHMARK(BM_PlainLerpLoop)->Unit(benchmark::kMicrosecond);

void BM_CoordinateInterpolatorSetFraction(benchmark::State& state)
{
    TCoordinateInterpolatorNode& node = Interpolator();
    TSFFloat fraction(nullptr, "set_fraction", 0);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        fraction.SetValue(FractionOf(iteration++));
        node.EventSet_fraction->Send(fraction, TX3DTime{double(iteration), 0});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PointsPerKey);
}
BENCHMARK(BM_CoordinateInterpolatorSetFraction)->Unit(benchmark::kMicrosecond);

}  // namespace
