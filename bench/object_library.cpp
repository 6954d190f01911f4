// Loading a generated library of 20,000 objects (every tenth a complex object of two
// members) with the library reader, beside reading the same sections into plain objects
// with the bare section reader in the same run.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/figure.h"
#include "bench/scratch_folder.h"
#include "project/user_library.h"
#include "foundation/code_page.h"
#include "foundation/ini_reader.h"
#include "objects/part.h"

namespace {

constexpr int kObjects = 20000;

const CPlStringW& LibraryFile()
{
    static const CPlStringW path = [] {
        const std::string file = bench::Folder() + "/generated.mvl";
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF\r\n[LibSetup]\r\nFileVersion=720\r\nEncoding=utf-8\r\nPage0=Generated\r\n";
        for (int i = 1; i <= kObjects; ++i) {
            const std::string section = "Part" + std::to_string(i);
            const bool complex = i % 10 == 0;
            out << "\r\n[" << section << "]\r\nType=" << (complex ? "ComplexObject" : "LibraryObject")
                << "\r\nCaption=Object " << i << "\r\nWidth=" << 40 + i % 100 << "\r\nHeight=60\r\nZHeight=90\r\n"
                << "PosZ=0\r\nLibObjID=" << 21 + i % 200 << "\r\nAppearFill=||0|0|0|0|-1|0|0|0|0|0|0|0xD9FFFF|\r\n";
            if (complex) {
                out << "GroupID=" << i << "\r\n";
                for (int m = 1; m <= 2; ++m)
                    out << "\r\n[" << section << "." << m << "]\r\nType=Rectangle\r\nWidth=500\r\nHeight=500\r\n"
                        << "PosX=" << (m - 1) * 500 << "\r\nPosY=0\r\nGroupID=" << i << "\r\n";
            }
        }
        return Utf8ToWide(CPlStringA(file));
    }();
    return path;
}

void LoadLibrary(const CPlStringW& path)
{
    CPlUserLibrary library;
    library.Load(path, kPlLibLoadAppend);
    benchmark::DoNotOptimize(library.Parts.data());
}

void ReadPlainSections(const CPlStringW& path)
{
    std::vector<CPlPart> parts;
    CPlIniFileReader reader(path, 0);
    reader.SourceKind = kPlSourceLibrary;
    bool more = reader.ReadFirstSection();
    while (more && !reader.SectionName.IsEmpty()) {
        if (reader.SectionName.Left(4) == "Part") {
            parts.emplace_back().LoadFromReader(reader);
            more = !reader.SectionName.IsEmpty();
        } else {
            more = reader.ReadSection(nullptr);
        }
    }
    benchmark::DoNotOptimize(parts.data());
}

// Each measurement runs once untimed first, so that neither pays for the first touch of
// the file's pages and of the allocator's memory.
template <void (*Run)(const CPlStringW&)> void Measure(benchmark::State& state)
{
    const CPlStringW& path = LibraryFile();
    Run(path);
    for (auto _ : state)
        Run(path);
}

}  // namespace

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("LibraryLoad", "PlainSections", "loading a 20,000-object library");

BENCHMARK(Measure<ReadPlainSections>)->Name("PlainSections")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(Measure<LoadLibrary>)->Name("LibraryLoad")->Unit(benchmark::kMillisecond)->Repetitions(3);
