// Writing and reading a project package with 50 MB of embedded files, beside zlib level 1
// deflating and inflating the same bytes in memory, measured in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "bench/figure.h"
#include "bench/scratch_folder.h"
#include "foundation/code_page.h"
#include "foundation/compress_ini.h"

namespace {

constexpr int kFiles = 10;
constexpr size_t kFileBytes = 5u << 20;

using bench::Folder;

CPlStringW Path(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

// Sound clips and bitmaps: the kinds a package compresses. 16-bit samples of a tone
// with noise, and bitmap rows of a gradient with grain.
std::string Content(int index)
{
    std::mt19937 generator(static_cast<unsigned>(index));
    std::string bytes(kFileBytes, '\0');
    if (index % 2 == 0) {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const int sample =
                static_cast<int>(8000 * std::sin(i * 0.01 * (index + 1))) + static_cast<int>(generator() % 64);
            bytes[i] = static_cast<char>(sample & 0xFF);
            bytes[i + 1] = static_cast<char>((sample >> 8) & 0xFF);
        }
    } else {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i % 3072) / 12 + generator() % 8);
    }
    return bytes;
}

struct SFiles {
    std::vector<std::string> paths;
    std::vector<std::string> contents;
    size_t total = 0;
};

const SFiles& Files()
{
    static const SFiles files = [] {
        SFiles f;
        std::filesystem::create_directories(Folder() + "/src");
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = Folder() + "/src/file" + std::to_string(i) + (i % 2 == 0 ? ".wav" : ".bmp");
            f.contents.push_back(Content(i));
            std::ofstream(path, std::ios::binary) << f.contents.back();
            f.paths.push_back(path);
            f.total += f.contents.back().size();
        }
        return f;
    }();
    return files;
}

bool WritePackage(const std::string& package)
{
    CPlCompressIniWriter writer(Path(package), Path(Folder() + "/project.mvp"), 720, nullptr);
    writer.WriteSection("Room");
    writer.WriteInt("FileVersion", 720);
    for (const std::string& file : Files().paths) {
        writer.WriteSection("Part");
        CPlStringW path = Path(file);
        writer.WriteString("Sound", writer.MapFileName(path));
    }
    return writer.Close();
}

void BM_PackageWrite(benchmark::State& state)
{
    const std::string package = Folder() + "/house.mvp";
    Files();
    for (auto _ : state) {
        if (!WritePackage(package))
            state.SkipWithError("package not written");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files().total));
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_PackageWrite", "BM_ZlibLevel1Deflate",
                              "writing a project package with 50 MB of embedded files");
const bench::SFigure kFigure2("BM_PackageRead", "BM_ZlibInflate",
                              "reading a project package with 50 MB of embedded files");

BENCHMARK(BM_PackageWrite)->Unit(benchmark::kMillisecond);

// zlib level 1 (window 15, memory level 8) over the same bytes, memory to memory.
void BM_ZlibLevel1Deflate(benchmark::State& state)
{
    const SFiles& files = Files();
    std::vector<unsigned char> out(compressBound(kFileBytes));
    for (auto _ : state) {
        size_t produced = 0;
        for (const std::string& content : files.contents) {
            z_stream stream{};
            deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
            stream.avail_in = static_cast<uInt>(content.size());
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, Z_FINISH);
            produced += stream.total_out;
            deflateEnd(&stream);
        }
        benchmark::DoNotOptimize(produced);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.total));
}
BENCHMARK(BM_ZlibLevel1Deflate)->Unit(benchmark::kMillisecond);

void BM_PackageRead(benchmark::State& state)
{
    const std::string package = Folder() + "/read.mvp";
    if (!WritePackage(package))
        state.SkipWithError("package not written");
    // A fresh folder each time, as a project unpacks into its own; the clean-up is not timed.
    const std::string out = Folder() + "/unpacked";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        state.ResumeTiming();
        CPlCompressIniReader reader;
        if (!reader.Extract(Path(package), Path(out)))
            state.SkipWithError("package not read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files().total));
}
BENCHMARK(BM_PackageRead)->Unit(benchmark::kMillisecond);

// zlib inflate of the same streams, memory to memory.
void BM_ZlibInflate(benchmark::State& state)
{
    const SFiles& files = Files();
    std::vector<std::vector<unsigned char>> zipped;
    for (const std::string& content : files.contents) {
        uLongf size = compressBound(static_cast<uLong>(content.size()));
        std::vector<unsigned char> z(size);
        compress2(z.data(), &size, reinterpret_cast<const Bytef*>(content.data()), static_cast<uLong>(content.size()),
                  1);
        z.resize(size);
        zipped.push_back(std::move(z));
    }
    std::vector<unsigned char> out(kFileBytes);
    for (auto _ : state) {
        size_t produced = 0;
        for (auto& z : zipped) {
            uLongf size = static_cast<uLongf>(out.size());
            uncompress(out.data(), &size, z.data(), static_cast<uLong>(z.size()));
            produced += size;
        }
        benchmark::DoNotOptimize(produced);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.total));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace
