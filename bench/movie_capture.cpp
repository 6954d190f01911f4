// A movie of 250 frames of 1024 x 768 written as a Motion-JPEG AVI the way
// the viewer's capture writes it (view copied into the bitmap buffer, frame
// compressed, chunk and indexes written, file renamed), beside libjpeg alone
// compressing the same frames into memory at the same quality.

#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/figure.h"
#include "viewer/app/avi_compressor.h"
#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/images.h"

namespace {

constexpr std::uint32_t Width = 1024, Height = 768;
constexpr int Frames = 250, Distinct = 8, JpegQuality = 80;

// Views of a walk: smooth shading that moves from frame to frame, some noise.
const std::vector<std::unique_ptr<TRGBImage>>& Views()
{
    static const std::vector<std::unique_ptr<TRGBImage>> views = [] {
        std::vector<std::unique_ptr<TRGBImage>> result;
        std::mt19937 random(11);
        for (int f = 0; f < Distinct; ++f) {
            auto image = std::make_unique<TRGBImage>(Width, Height);
            for (std::uint32_t y = 0; y < Height; ++y) {
                auto* row = reinterpret_cast<std::uint8_t*>(image->RowPtr(y));
                for (std::uint32_t x = 0; x < Width; ++x) {
                    const auto noise = static_cast<std::uint8_t>(random() & 7);
                    row[3 * x] = static_cast<std::uint8_t>(((x + 9 * f) >> 2) + noise);
                    row[3 * x + 1] = static_cast<std::uint8_t>((y >> 2) ^ ((x + f) >> 5));
                    row[3 * x + 2] = static_cast<std::uint8_t>(((x ^ y) >> 3) + 4 * f);
                }
            }
            result.push_back(std::move(image));
        }
        return result;
    }();
    return views;
}

void MotionJpegAvi(benchmark::State& state)
{
    const auto& views = Views();
    const std::string file = GetTempFname() + ".avi";
    TAVICompressOptions options;
    DefaultAVIOptions(options);
    options.Width = Width;
    options.Height = Height;
    options.FrameRate = 25;
    options.Quality = JpegQuality * 100;
    const std::size_t rowSize = BGRRowSize(Width);
    std::vector<std::uint8_t> buffer(rowSize * Height);
    for (auto _ : state) {
        TAVICompressor avi;
        if (avi.Open(file, options, nullptr) != AviOK) {
            state.SkipWithError(avi.ErrorMessage().c_str());
            break;
        }
        for (int i = 0; i < Frames; ++i) {
            CopyImageToBGR(*views[i % Distinct], buffer.data(), rowSize, Height, false);
            avi.WriteFrame(buffer.data(), buffer.size());
        }
        if (avi.Close() != AviOK) {
            state.SkipWithError(avi.ErrorMessage().c_str());
            break;
        }
    }
    std::remove(file.c_str());
}

void LibjpegAlone(benchmark::State& state)
{
    const auto& views = Views();
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    std::vector<JSAMPROW> rows(Height);
    for (auto _ : state) {
        std::size_t total = 0;
        for (int i = 0; i < Frames; ++i) {
            const TRGBImage& view = *views[i % Distinct];
            for (std::uint32_t y = 0; y < Height; ++y)
                rows[y] = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(view.RowPtr(Height - 1 - y)));
            unsigned char* out = nullptr;
            unsigned long size = 0;
            jpeg_mem_dest(&info, &out, &size);
            info.image_width = Width;
            info.image_height = Height;
            info.input_components = 3;
            info.in_color_space = JCS_RGB;
            jpeg_set_defaults(&info);
            jpeg_set_quality(&info, JpegQuality, TRUE);
            jpeg_start_compress(&info, TRUE);
            jpeg_write_scanlines(&info, rows.data(), Height);
            jpeg_finish_compress(&info);
            total += size;
            std::free(out);
        }
        benchmark::DoNotOptimize(total);
    }
    jpeg_destroy_compress(&info);
}

}  // namespace

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("MotionJpegAvi", "LibjpegAlone",
                             "250 frames of 1024x768 written as a Motion-JPEG AVI at quality 80");

BENCHMARK(MotionJpegAvi)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(LibjpegAlone)->Unit(benchmark::kMillisecond)->MinTime(2);
