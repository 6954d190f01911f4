// Stored-file number text beside the plain C runtime calls it stands on, measured in
// the same run so the ratio holds on a noisy machine.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/figure.h"
#include "foundation/number_text.h"
#include "foundation/string_w.h"

namespace {

const std::vector<double>& Values()
{
    static const std::vector<double> values = {0.5, -2, 1234.5678, 0.123456789, 1e-9, 98765.4321, 3.0, -0.25};
    return values;
}

const std::vector<CPlStringW>& Texts()
{
    static const std::vector<CPlStringW> texts = {u"0.5", u"-2",         u"1234.5678", u"0.123457",
                                                  u"0",   u"98765.4321", u"3",         u"-0.25"};
    return texts;
}

void BM_FormatDoubleA(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDoubleA(Values()[i++ % Values().size()]));
    }
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_FormatDoubleA", "BM_SnprintfBaseline", "FormatDoubleA beside snprintf(\"%.8f\")");
const bench::SFigure kFigure2("BM_ScanDoubleDef", "BM_StrtodBaseline", "ScanDoubleDef beside strtod");

BENCHMARK(BM_FormatDoubleA);

void BM_SnprintfBaseline(benchmark::State& state)
{
    size_t i = 0;
    char buffer[80];
    for (auto _ : state) {
        std::snprintf(buffer, sizeof buffer, "%.8f", Values()[i++ % Values().size()]);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_SnprintfBaseline);

void BM_ScanDoubleDef(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScanDoubleDef(Texts()[i++ % Texts().size()], 0));
    }
}
BENCHMARK(BM_ScanDoubleDef);

void BM_StrtodBaseline(benchmark::State& state)
{
    // The same texts, already narrow.
    static const std::vector<const char*> texts = {"0.5", "-2",         "1234.5678", "0.123457",
                                                   "0",   "98765.4321", "3",         "-0.25"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtod(texts[i++ % texts.size()], nullptr));
    }
}
BENCHMARK(BM_StrtodBaseline);

}  // namespace
