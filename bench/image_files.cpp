// Loading a 4096 x 4096 PNG and JPEG through the engine's image dispatch
// (URL, MIME type, class negotiation, reader) beside libpng and libjpeg
// called directly on the same files in the same run, and the bilinear
// resize of that image beside a plain copy of its bytes.

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "bench/figure.h"
#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/image_files.h"

namespace {

constexpr std::uint32_t Side = 4096;

// A picture with smooth gradients and some noise, so that both formats
// compress it the way they compress photographs and renders.
const TRGBImage& Picture()
{
    static const std::unique_ptr<TRGBImage> image = [] {
        auto result = std::make_unique<TRGBImage>(Side, Side);
        std::mt19937 random(7);
        for (std::uint32_t y = 0; y < Side; ++y) {
            TVector3Byte* row = result->RowPtr(y);
            for (std::uint32_t x = 0; x < Side; ++x) {
                const std::uint8_t noise = static_cast<std::uint8_t>(random() & 15);
                row[x] = {{std::uint8_t((x >> 4) + noise), std::uint8_t((y >> 4) ^ (x >> 6)), std::uint8_t(noise * 8)}};
            }
        }
        return result;
    }();
    return *image;
}

const std::string& PngFile()
{
    static const std::string name = [] {
        std::string file = GetTempFname() + ".png";
        SaveImage(Picture(), file);
        return file;
    }();
    return name;
}

const std::string& JpegFile()
{
    static const std::string name = [] {
        std::string file = GetTempFname() + ".jpg";
        SaveImage(Picture(), file);
        return file;
    }();
    return name;
}

void BM_LoadPngThroughDispatch(benchmark::State& state)
{
    const std::string& file = PngFile();
    for (auto _ : state) {
        std::unique_ptr<TZidariImage> image = LoadImage(file, {TRGBImage::Class()});
        benchmark::DoNotOptimize(image->RawPixels());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(Side) * Side);
}

// libpng reading the file into a new RGB block, as a program would call it
// directly (a load always makes a new image, so both sides allocate one).
void BM_LoadPngWithLibpng(benchmark::State& state)
{
    const std::string& file = PngFile();
    std::vector<png_bytep> rows(Side);
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[std::size_t(Side) * Side * 3]);
        for (std::uint32_t y = 0; y < Side; ++y)
            rows[y] = pixels.get() + std::size_t(y) * Side * 3;
        std::FILE* f = std::fopen(file.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng failed");
            break;
        }
        png_init_io(png, f);
        png_read_info(png, info);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(Side) * Side);
}

void BM_LoadJpegThroughDispatch(benchmark::State& state)
{
    const std::string& file = JpegFile();
    for (auto _ : state) {
        std::unique_ptr<TZidariImage> image = LoadImage(file, {TRGBImage::Class()});
        benchmark::DoNotOptimize(image->RawPixels());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(Side) * Side);
}

// libjpeg decoding the file into a new RGB block with its standard file source.
void BM_LoadJpegWithLibjpeg(benchmark::State& state)
{
    const std::string& file = JpegFile();
    std::vector<JSAMPROW> rows(Side);
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[std::size_t(Side) * Side * 3]);
        for (std::uint32_t y = 0; y < Side; ++y)
            rows[y] = pixels.get() + std::size_t(y) * Side * 3;
        std::FILE* f = std::fopen(file.c_str(), "rb");
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, f);
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows.data() + info.output_scanline, info.output_height - info.output_scanline);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(Side) * Side);
}

void BM_ResizeBilinear(benchmark::State& state)
{
    const std::uint32_t target = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<TZidariImage> resized = Picture().MakeResized(target, target, TResizeInterpolation::Bilinear);
        benchmark::DoNotOptimize(resized->RawPixels());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(target) * target);
}

// The floor of any resize: the source bytes copied once.
void BM_CopyPixels(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<TZidariImage> copy = Picture().MakeCopy();
        benchmark::DoNotOptimize(copy->RawPixels());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(Side) * Side);
}

}  // namespace

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_LoadPngThroughDispatch", "BM_LoadPngWithLibpng",
                              "loading a 4096x4096 PNG through the image dispatch");
const bench::SFigure kFigure2("BM_LoadJpegThroughDispatch", "BM_LoadJpegWithLibjpeg",
                              "loading a 4096x4096 JPEG through the image dispatch");
const bench::SFigure kFigure3("BM_ResizeBilinear", "BM_CopyPixels",
                              "bilinear resize of that image, beside a plain copy of its bytes");

BENCHMARK(BM_LoadPngThroughDispatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPngWithLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpegThroughDispatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpegWithLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeBilinear)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPixels)->Unit(benchmark::kMillisecond);
