// Reading and writing a 20 MB project text through the INI-style container, each beside a
// plain baseline on the same bytes measured in the same run: a plain read with a line
// split (the reader's floor), and a plain write of the finished text in 64 KiB and in 1 MiB
// pieces (the writer's floor).
// The CPU column counts the process's user and system time for all four, so the writer is
// compared with the plain write by the work both do, whatever the disk's write-back adds
// to the wall time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/figure.h"
#include "bench/scratch_folder.h"
#include "foundation/code_page.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"

namespace {

constexpr size_t kTextBytes = 20u << 20;

struct SKey {
    const char* key;
    int kind;  // 0 integer, 1 real, 2 text
    int number;
    double real;
    CPlStringW text;
};

// A project-like document: many sections of a dozen keys of every kind.
struct SDocument {
    std::vector<std::pair<CPlStringA, std::vector<SKey>>> sections;
};

const SDocument& Document()
{
    static const SDocument document = [] {
        SDocument d;
        size_t bytes = 0;
        for (int n = 0; bytes < kTextBytes; ++n) {
            std::vector<SKey> keys = {
                {"ObjType", 0, n % 40, 0, {}},
                {"LibObjID", 0, 1000 + n % 977, 0, {}},
                {"PosX", 1, 0, 123.456789 + n, {}},
                {"PosY", 1, 0, -45.5 + n * 0.25, {}},
                {"Width", 1, 0, 0.8, {}},
                {"Height", 1, 0, 2.1, {}},
                {"Rotation", 1, 0, (n % 360) * 1.0, {}},
                {"Caption", 2, 0, 0, u"K\u00FCchenschrank Nr. " + CPlStringW(n)},
                {"Texture", 2, 0, 0, u"{$BT}/wood/oak_light.jpg"},
                {"AppearFill", 2, 0, 0, u"16777215|oak.jpg|0|0|1|0.5|0.5|0|0"},
                {"LineColor", 0, 0x202020, 0, {}},
                {"Visible", 0, 1, 0, {}},
            };
            bytes += 8 + 12 * 24;
            d.sections.emplace_back(n % 50 == 0 ? CPlStringA("Floor") : CPlStringA("Part"), std::move(keys));
        }
        return d;
    }();
    return document;
}

void WriteDocument(CPlIniWriter& writer)
{
    for (const auto& [name, keys] : Document().sections) {
        writer.WriteSection(name);
        for (const SKey& k : keys) {
            if (k.kind == 0)
                writer.WriteInt(k.key, k.number);
            else if (k.kind == 1)
                writer.WriteDouble(k.key, k.real);
            else
                writer.WriteString(k.key, k.text);
        }
    }
}

using bench::Folder;

// The document written once by the writer; both readers read these bytes.
const std::string& TextPath()
{
    static const std::string path = [] {
        std::string p = Folder() + "/project.mvp";
        CPlIniWriter writer(Utf8ToWide(CPlStringA(p)));
        WriteDocument(writer);
        if (!writer.Close())
            std::abort();
        return p;
    }();
    return path;
}

size_t FileSize(const std::string& path)
{
    return static_cast<size_t>(std::filesystem::file_size(path));
}

class CountingClient : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&) override
    {
        sink += key.size() + value.size();
    }
    size_t sink = 0;
};

void BM_IniReaderReadsProjectText(benchmark::State& state)
{
    const std::string& path = TextPath();
    const CPlStringW widePath = Utf8ToWide(CPlStringA(path));
    for (auto _ : state) {
        CPlIniFileReader reader(widePath, 0);
        CountingClient client;
        if (reader.ReadFirstSection()) {
            while (!reader.SectionName.IsEmpty())
                reader.ReadSection(&client);
        }
        benchmark::DoNotOptimize(client.sink);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(path)));
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_IniReaderReadsProjectText", "BM_PlainReadAndLineSplit",
                              "reading a 20 MB project text (process CPU time)", "1.8x");
const bench::SFigure kFigure2("BM_IniWriterWritesProjectText", "BM_PlainWriteOfTheSameBytes/65536",
                              "writing the same project text (process CPU time)", "2x");

BENCHMARK(BM_IniReaderReadsProjectText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The floor: the same bytes read in large pieces and split into lines, nothing decoded.
void BM_PlainReadAndLineSplit(benchmark::State& state)
{
    const std::string& path = TextPath();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        size_t lines = 0;
        size_t bytes = 0;
        std::string line;
        size_t count;
        while ((count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
            const char* at = buffer.data();
            const char* end = at + count;
            while (at < end) {
                const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
                if (lf == nullptr) {
                    line.append(at, end);
                    break;
                }
                line.append(at, lf);
                bytes += line.size();
                ++lines;
                line.clear();
                at = lf + 1;
            }
        }
        std::fclose(file);
        benchmark::DoNotOptimize(lines + bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(path)));
}
BENCHMARK(BM_PlainReadAndLineSplit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_IniWriterWritesProjectText(benchmark::State& state)
{
    Document();
    const CPlStringW path = Utf8ToWide(CPlStringA(Folder() + "/written.mvp"));
    for (auto _ : state) {
        CPlIniWriter writer(path);
        WriteDocument(writer);
        if (!writer.Close())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(TextPath())));
}
BENCHMARK(BM_IniWriterWritesProjectText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The floor of writing: the finished bytes written out in large pieces, of 64 KiB and of
// 1 MiB (the largest the writer uses; the kernel does less work per byte for larger writes).
void BM_PlainWriteOfTheSameBytes(benchmark::State& state)
{
    const auto piece = static_cast<size_t>(state.range(0));
    std::FILE* in = std::fopen(TextPath().c_str(), "rb");
    std::string bytes(FileSize(TextPath()), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
        state.SkipWithError("read failed");
    std::fclose(in);
    const std::string path = Folder() + "/plain.mvp";
    for (auto _ : state) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        for (size_t at = 0; at < bytes.size(); at += piece)
            std::fwrite(bytes.data() + at, 1, std::min(piece, bytes.size() - at), out);
        std::fclose(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)
    ->Arg(1 << 16)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
