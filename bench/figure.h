#pragma once
// A row of the benchmark table that bench/run_all prints: a program names each of its
// project figures beside the plain baseline it is measured against, what it measures and
// its target. The row goes into the context of the program's output (also the JSON
// output, where the table script reads it), so a new benchmark brings its own row.
//
//     const bench::SFigure kReading("BM_Read/50", "BM_PlainRead/50", "reading a 50 MB file", "1.8x");
//
// Names are the benchmark names as reported. A family named without its arguments
// ("BM_Read") pairs each of its runs with the baseline run of the same arguments. A
// target "<n>x" is a ratio to the baseline to stay at or under; any other target ("30 fps")
// is shown as written.

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

struct SFigure {
    SFigure(const char* figure, const char* baseline, const char* what, const char* target = "")
    {
        benchmark::AddCustomContext(std::string("figure ") + figure,
                                    std::string(baseline) + " | " + target + " | " + what);
    }
};

}  // namespace bench
