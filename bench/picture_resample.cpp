// Picture resampling of a 4000 × 3000 picture beside the image library's own smooth
// scaling of the same pixels in the same run, and point sampling beside its fast scaling.

#include <benchmark/benchmark.h>

#include <QImage>

#include "bench/figure.h"
#include "drawing/pic_buf.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A picture with some structure, so neither side can skip work.
CPlPicBuf* MakePicture()
{
    CPlPicBuf* picture = CreatePicBuf();
    picture->Allocate(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = picture->Pixels() + static_cast<size_t>(y) * picture->RowLength();
        for (int x = 0; x < kWidth; ++x) {
            row[x * 3] = static_cast<uint8_t>(x * 7 + y);
            row[x * 3 + 1] = static_cast<uint8_t>(x ^ y);
            row[x * 3 + 2] = static_cast<uint8_t>(y * 3);
        }
    }
    return picture;
}

const CPlPicBuf& Source()
{
    static CPlPicBuf* picture = MakePicture();
    return *picture;
}

// The same pixels as the image library's 24-bit image (a copy it owns).
const QImage& SourceImage()
{
    static const QImage image =
        QImage(Source().Pixels(), kWidth, kHeight, Source().RowLength(), QImage::Format_BGR888).copy();
    return image;
}

void BM_ResampleFrom(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    CPlPicBuf* target = CreatePicBuf();
    target->Allocate(width, height);
    for (auto _ : state) {
        target->ResampleFrom(Source(), 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(target->Pixels());
    }
    target->Release();
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_ResampleFrom", "BM_QImageSmoothScaled",
                              "resampling a 4000x3000 picture (to 1000 and 256 pixels wide), beside Qt smooth scaling");
const bench::SFigure kFigure2("BM_ScaleFromPointSampling", "BM_QImageFastScaled",
                              "point sampling of that picture, beside Qt fast scaling");

BENCHMARK(BM_ResampleFrom)->Arg(1000)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

// The image library's 32-bit form of the same pixels, its fastest smooth-scaling input.
const QImage& SourceImage32()
{
    static const QImage image = SourceImage().convertToFormat(QImage::Format_RGB32);
    return image;
}

// The image library may scale on several threads: these are timed by the clock on the wall.
void SmoothScaled(benchmark::State& state, const QImage& source)
{
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    for (auto _ : state) {
        QImage scaled = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_QImageSmoothScaled(benchmark::State& state)
{
    SmoothScaled(state, SourceImage());
}
BENCHMARK(BM_QImageSmoothScaled)->Arg(1000)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageSmoothScaledRgb32(benchmark::State& state)
{
    SmoothScaled(state, SourceImage32());
}
BENCHMARK(BM_QImageSmoothScaledRgb32)->Arg(1000)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScaleFromPointSampling(benchmark::State& state)
{
    CPlPicBuf* target = CreatePicBuf();
    target->Allocate(1000, 750);
    for (auto _ : state) {
        target->ScaleFrom(Source());
        benchmark::DoNotOptimize(target->Pixels());
    }
    target->Release();
}
BENCHMARK(BM_ScaleFromPointSampling)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageFastScaled(benchmark::State& state)
{
    for (auto _ : state) {
        QImage scaled = SourceImage().scaled(1000, 750, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QImageFastScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
