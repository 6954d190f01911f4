#include "viewer/engine/base/images.h"

#include "tests/viewer/engine/base/image_test_support.h"
#include "viewer/engine/base/progress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::unique_ptr<TGrayscaleImage> GrayRow(const std::vector<std::uint8_t>& values, std::uint32_t height = 1)
{
    auto image = std::make_unique<TGrayscaleImage>(static_cast<std::uint32_t>(values.size()) / height, height);
    for (std::size_t i = 0; i < values.size(); ++i)
        image->GrayscalePixels()[i] = values[i];
    return image;
}

class TCountingProgress : public TProgressUserInterface {
public:
    int Inits = 0, Finis = 0;
    void Init(TProgress&) override { ++Inits; }
    void Update(TProgress&) override { }
    void Fini(TProgress&) override { ++Finis; }
};

}  // namespace

TEST(ImageProcessing, NearestResizeTakesSourceColumnsByRatio)
{
    auto imageOwner = GrayRow({10, 20, 30, 40});
    TGrayscaleImage& image = *imageOwner;
    image.Resize(2, 1, TResizeInterpolation::Nearest);
    EXPECT_EQ((std::vector<std::uint8_t>{10, 30}), Bytes(image));
    auto wideOwner = GrayRow({10, 20, 30, 40});
    TGrayscaleImage& wide = *wideOwner;
    wide.Resize(8, 1, TResizeInterpolation::Nearest);
    EXPECT_EQ((std::vector<std::uint8_t>{10, 10, 20, 20, 30, 30, 40, 40}), Bytes(wide));
}

TEST(ImageProcessing, BilinearResizeMapsWithoutHalfPixelOffset)
{
    TRGBImage image(2, 1);
    image.RGBPixels()[0] = {{0, 0, 0}};
    image.RGBPixels()[1] = {{255, 255, 255}};
    image.Resize(4, 1, TResizeInterpolation::Bilinear);
    ASSERT_EQ(4u, image.Width());
    const std::uint8_t expected[4] = {0, 128, 255, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(expected[x], image.RGBPixels()[x][1]) << x;

    TRGBFloatImage floats(2, 1);
    floats.RGBFloatPixels()[0] = {{0, 0, 0}};
    floats.RGBFloatPixels()[1] = {{4, 4, 4}};
    floats.Resize(4, 1);
    EXPECT_FLOAT_EQ(2.0f, floats.RGBFloatPixels()[1][0]);  // no clamping of floats
}

TEST(ImageProcessing, ResizeToZeroOrTheSameSizeDoesNothing)
{
    auto imageOwner = GrayRow({1, 2, 3, 4}, 2);
    TGrayscaleImage& image = *imageOwner;
    void* block = image.RawPixels();
    image.Resize(0, 0);
    image.Resize(2, 2);
    EXPECT_EQ(block, image.RawPixels());
    image.Resize(0, 4, TResizeInterpolation::Nearest);
    EXPECT_EQ(2u, image.Width());
    EXPECT_EQ(4u, image.Height());
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 1, 2, 3, 4, 3, 4}), Bytes(image));
}

TEST(ImageProcessing, ResizeResamplesEverySliceOfA3DImage)
{
    TGrayscaleImage image(2, 1, 3);
    const std::uint8_t values[6] = {0, 100, 10, 110, 20, 120};
    std::memcpy(image.RawPixels(), values, 6);
    image.Resize(1, 1, TResizeInterpolation::Nearest);
    EXPECT_EQ(3u, image.Depth());
    EXPECT_EQ(3u, image.Size());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 10, 20}), Bytes(image));

    auto resized = image.MakeResized(2, 1, TResizeInterpolation::Nearest);
    EXPECT_EQ(3u, resized->Depth());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 10, 10, 20, 20}), Bytes(*resized));
    TGrayscaleImage null;
    EXPECT_TRUE(null.MakeResized(0, 0)->IsNull());
}

TEST(ImageProcessing, ResizeWithTitleReportsProgressAndEndsIt)
{
    TCountingProgress ui;
    TProgressUserInterface* old = Progress().UserInterface;
    Progress().UserInterface = &ui;
    auto imageOwner = GrayRow({1, 2});
    TGrayscaleImage& image = *imageOwner;
    image.Resize(4, 3, TResizeInterpolation::Bilinear, "Resizing");
    Progress().UserInterface = old;
    EXPECT_EQ(1, ui.Inits);
    EXPECT_EQ(1, ui.Finis);
    EXPECT_FALSE(Progress().Active());
}

TEST(ImageProcessing, UnknownInterpolationLeavesTheImageUnchanged)
{
    auto imageOwner = GrayRow({5, 6});
    TGrayscaleImage& image = *imageOwner;
    EXPECT_THROW(image.Resize(3, 3, static_cast<TResizeInterpolation>(9)), EInternalError);
    EXPECT_EQ(2u, image.Width());
    EXPECT_EQ((std::vector<std::uint8_t>{5, 6}), Bytes(image));
}

TEST(ImageProcessing, RotationTurnsClockwiseByQuarterTurns)
{
    // 3 x 2, pixel value = 10 y + x.
    auto imageOwner = GrayRow({0, 1, 2, 10, 11, 12}, 2);
    TGrayscaleImage& image = *imageOwner;
    auto once = image.MakeRotated(1);
    ASSERT_EQ(2u, once->Width());
    ASSERT_EQ(3u, once->Height());
    EXPECT_EQ(0, *once->PixelPtr(0, 2));
    EXPECT_EQ(12, *once->PixelPtr(1, 0));
    auto back = image.MakeRotated(-1);
    EXPECT_EQ(Bytes(*image.MakeRotated(3)), Bytes(*back));
    auto half = image.MakeRotated(2);
    EXPECT_EQ((std::vector<std::uint8_t>{12, 11, 10, 2, 1, 0}), Bytes(*half));
    EXPECT_EQ(Bytes(image), Bytes(*image.MakeRotated(4)));
}

TEST(ImageProcessing, FlipHorizontalMirrorsEveryRow)
{
    auto imageOwner = GrayRow({1, 2, 3, 4, 5, 6}, 2);
    TGrayscaleImage& image = *imageOwner;
    image.FlipHorizontal();
    EXPECT_EQ((std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4}), Bytes(image));
    TGrayscaleImage empty;
    empty.FlipHorizontal();
    EXPECT_TRUE(empty.IsNull());
}

TEST(ImageProcessing, DrawFromAddsRGBAOntoRGB)
{
    TRGBAlphaImage source(1, 1);
    source.AlphaPixels()[0] = {{200, 0, 0, 128}};
    TRGBImage target(1, 1);
    target.RGBPixels()[0] = {{100, 100, 100}};
    target.DrawFrom(source, 0, 0);
    EXPECT_EQ(200, target.RGBPixels()[0][0]);
    EXPECT_EQ(100, target.RGBPixels()[0][1]);
    source.PremultipliedAlpha = true;
    target.RGBPixels()[0] = {{100, 100, 100}};
    target.DrawFrom(source, 0, 0);
    EXPECT_EQ(255, target.RGBPixels()[0][0]);
    EXPECT_EQ(100, target.RGBPixels()[0][2]);
}

TEST(ImageProcessing, DrawFromClipsToBothImages)
{
    auto targetOwner = GrayRow({0, 0, 0, 0, 0, 0, 0, 0, 0}, 3);
    TGrayscaleImage& target = *targetOwner;
    auto sourceOwner = GrayRow({1, 2, 3, 4}, 2);
    TGrayscaleImage& source = *sourceOwner;
    // Lower-left corner at (2, 2): only the source pixel (0, 0) lands inside.
    target.DrawFrom(source, 2, 2);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1}), Bytes(target));
    // Negative positions and a rectangle larger than the source.
    target.DrawFrom(source, -1, -1, 0, 0, 100, 100);
    EXPECT_EQ(4, target.GrayscalePixels()[0]);
    target.DrawFrom(source, 0, 0, -5, -5, 2, 2);
    target.DrawFrom(source, 10, 10);

    TRGBImage rgb(2, 2);
    rgb.Clear({{0, 0, 0, 0}});
    TRGBAlphaImage rgba(4, 4);
    rgba.Clear({{10, 10, 10, 255}});
    rgb.DrawFrom(rgba, -3, 1);
    EXPECT_EQ(10, rgb.PixelPtr(0, 1)[0][0]);
    EXPECT_EQ(0, rgb.PixelPtr(0, 0)[0][0]);

    EXPECT_EQ("Cannot draw pixels from image class TRGBImage to TGrayscaleImage",
              MessageOf<Exception>([&] { target.DrawFrom(rgb, 0, 0); }));
}

TEST(ImageProcessing, LerpBlendsEveryChannelAndChecksItsPartner)
{
    TRGBAlphaImage a(1, 1), b(1, 1);
    a.AlphaPixels()[0] = {{0, 0, 0, 0}};
    b.AlphaPixels()[0] = {{255, 255, 255, 255}};
    a.LerpWith(0.5f, b);
    EXPECT_EQ(128, a.AlphaPixels()[0][0]);
    EXPECT_EQ(128, a.AlphaPixels()[0][3]);

    TRGBImage small(2, 2), tall(2, 3);
    EXPECT_EQ("Linear interpolation not possible, images have different sizes: first has 2 x 2, second has 2 x 3",
              MessageOf<EImageLerpDifferentSizes>([&] { small.LerpWith(0.5f, tall); }));
    TRGBImage deep(2, 2, 2);
    EXPECT_THROW(deep.LerpWith(0.5f, small), EImageLerpDifferentSizes);
    TGrayscaleImage gray(2, 2);
    EXPECT_EQ("Linear interpolation between TRGBImage and TGrayscaleImage class not possible",
              MessageOf<EImageLerpInvalidClasses>([&] { small.LerpWith(0.5f, gray); }));

    TRGBFloatImage f1(1, 1), f2(1, 1);
    f1.RGBFloatPixels()[0] = {{0, 1, 2}};
    f2.RGBFloatPixels()[0] = {{4, 1, 0}};
    f1.LerpWith(0.25f, f2);
    EXPECT_FLOAT_EQ(1.0f, f1.RGBFloatPixels()[0][0]);
    EXPECT_FLOAT_EQ(1.5f, f1.RGBFloatPixels()[0][2]);
}

TEST(ImageProcessing, MixColorsRoundsAndClampsBytes)
{
    std::uint8_t c0[2] = {100, 255}, c1[2] = {200, 255}, out[2];
    TGrayscaleAlphaImage::MixColors(out, {{0.5f, 0.5f, 0.5f, 0}}, c0, c1, c0, c1);
    EXPECT_EQ(200, out[0]);  // 50 + 100 + 50
    EXPECT_EQ(255, out[1]);  // 382.5 clamped
}

TEST(ImageProcessing, ColourOperationsKeepAlpha)
{
    TRGBAlphaImage image(2, 1);
    image.AlphaPixels()[0] = {{10, 20, 30, 40}};
    image.AlphaPixels()[1] = {{0, 255, 100, 50}};
    image.InvertRGBColors();
    EXPECT_EQ(245, image.AlphaPixels()[0][0]);
    EXPECT_EQ(40, image.AlphaPixels()[0][3]);

    // Swap red and blue: new red = M[2][0] × b.
    TMatrix3Single swap{{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}};
    image.TransformRGB(swap);
    EXPECT_EQ(155, image.AlphaPixels()[1][0]);
    EXPECT_EQ(255, image.AlphaPixels()[1][2]);
    EXPECT_EQ(50, image.AlphaPixels()[1][3]);

    image.ModulateRGB([](const TVector3Byte& c) { return TVector3Byte{{c[1], c[1], c[1]}}; });
    EXPECT_EQ(image.AlphaPixels()[0][1], image.AlphaPixels()[0][0]);
    image.ModulateRGB(nullptr);

    image.SetColorRGB(1, 0, {{1.0f, 0.5f, 2.0f}});
    EXPECT_EQ(255, image.AlphaPixels()[1][0]);
    EXPECT_EQ(128, image.AlphaPixels()[1][1]);  // 127.5 rounds to even
    EXPECT_EQ(50, image.AlphaPixels()[1][3]);

    image.Clear({{1, 2, 3, 4}});
    EXPECT_TRUE(image.IsClear({{1, 2, 3, 4}}));
    EXPECT_FALSE(image.IsClear({{1, 2, 3, 5}}));

    TRGBImage rgb(2, 1, 2);
    rgb.Clear({{9, 8, 7, 0}});
    EXPECT_TRUE(rgb.IsClear({{9, 8, 7, 99}}));
    rgb.RGBPixels()[3] = {{0, 0, 0}};
    EXPECT_FALSE(rgb.IsClear({{9, 8, 7, 0}}));
}
