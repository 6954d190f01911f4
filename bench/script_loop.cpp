// A RedeveZudaro counting loop, for(i, 1, 10000000, s := s + i), beside the
// same loop written in C++ and built without optimisation (this file is
// compiled at -O0), measured in the same run; and the script's loop once
// more outside a budget scope, where the step budget is never looked at.

#include <benchmark/benchmark.h>

#include "bench/figure.h"
#include "viewer/engine/extras/script/script_parser.h"

#include <cstdint>
#include <memory>

namespace {

constexpr std::int64_t LoopCount = 10000000;

void BM_CxxLoopAtO0(benchmark::State& state)
{
    for (auto _ : state) {
        std::int64_t s = 0;
        for (std::int64_t i = 1; i <= LoopCount; ++i)
            s = s + i;
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * LoopCount);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_ScriptLoop", "BM_CxxLoopAtO0",
                              "the script loop for(i, 1, 10000000, s := s + i), beside C++ at -O0", "15x");
const bench::SFigure kFigure2("BM_ScriptLoopUnbudgeted", "BM_CxxLoopAtO0", "the same loop outside a step budget");

BENCHMARK(BM_CxxLoopAtO0)->Unit(benchmark::kMillisecond);

struct TLoopScript {
    TCasScriptInteger S{true, 0};
    TCasScriptInteger I{true, 0};
    std::unique_ptr<TCasScriptProgram> Program;

    TLoopScript()
    {
        S.Name = "s";
        I.Name = "i";
        Program.reset(ParseProgram("function initialize() for(i, 1, 10000000, s := s + i)", {&S, &I}));
    }
};

void BM_ScriptLoop(benchmark::State& state)
{
    TLoopScript script;
    for (auto _ : state) {
        script.S.SetValue(0);
        script.Program->ExecuteFunction("initialize", {});
    }
    if (script.S.Value() != LoopCount * (LoopCount + 1) / 2)
        state.SkipWithError("wrong sum");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * LoopCount);
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);

void BM_ScriptLoopUnbudgeted(benchmark::State& state)
{
    TLoopScript script;
    for (auto _ : state) {
        script.S.SetValue(0);
        script.Program->UserFunctions[0]->Body->ExecuteMath();
    }
    if (script.S.Value() != LoopCount * (LoopCount + 1) / 2)
        state.SkipWithError("wrong sum");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * LoopCount);
}
BENCHMARK(BM_ScriptLoopUnbudgeted)->Unit(benchmark::kMillisecond);

}  // namespace
