#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/gl/gl_textures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class GLImageTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ClearScreen();
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    static std::unique_ptr<TRGBImage> Grab(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h)
    {
        return GrabScreenRGBImage(Rectangle(x, y, w, h), cbColorAttachment0);
    }
    static TVector3Byte ScreenPixel(std::int32_t x, std::int32_t y) { return *Grab(x, y, 1, 1)->PixelPtr(0, 0); }
    static bool Same(const TVector3Byte& a, const TVector3Byte& b)
    {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }
};

TEST_F(GLImageTest, DrawnImageGrabsBackToTheSamePixels)
{
    TRGBImage image(2, 2);
    *image.PixelPtr(0, 0) = {255, 0, 0};
    *image.PixelPtr(1, 0) = {0, 255, 0};
    *image.PixelPtr(0, 1) = {0, 0, 255};
    *image.PixelPtr(1, 1) = {255, 255, 0};
    TGLImage glImage(image, false);
    EXPECT_EQ(glImage.Width(), 2u);
    EXPECT_EQ(glImage.Alpha(), acNone);
    glImage.Draw(10, 20);
    std::unique_ptr<TRGBImage> back = Grab(10, 20, 2, 2);
    EXPECT_EQ(0, std::memcmp(back->RawPixels(), image.RawPixels(), image.Size()));
    // Nothing around it was touched.
    EXPECT_TRUE(Same(ScreenPixel(12, 20), {0, 0, 0}));
    EXPECT_TRUE(Same(ScreenPixel(9, 21), {0, 0, 0}));
    // Texturing and the arrays are left off.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(GLGetInt(GL_ARRAY_BUFFER_BINDING), 0);
}

TEST_F(GLImageTest, GrabHandlesOddRowsAndOtherClasses)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 3, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::unique_ptr<TRGBImage> rgb = Grab(0, 0, 5, 3);  // 15-byte rows
    EXPECT_TRUE(Same(*rgb->PixelPtr(2, 0), {255, 0, 0}));
    EXPECT_TRUE(Same(*rgb->PixelPtr(3, 0), {0, 0, 0}));
    EXPECT_TRUE(Same(*rgb->PixelPtr(0, 1), {0, 0, 0}));
    EXPECT_EQ(GLGetInt(GL_PACK_ALIGNMENT), 4);

    std::unique_ptr<TZidariImage> rgba =
        GrabScreenImage(TRGBAlphaImage::Class(), Rectangle(0, 0, 2, 1), cbColorAttachment0);
    ASSERT_EQ(rgba->ImageClass(), TRGBAlphaImage::Class());
    EXPECT_EQ(static_cast<TRGBAlphaImage&>(*rgba).PixelPtr(1, 0)->Data[3], 255);
    EXPECT_EQ(static_cast<TRGBAlphaImage&>(*rgba).PixelPtr(1, 0)->Data[0], 255);
}

TEST_F(GLImageTest, AlphaKindsDecideTestOrBlend)
{
    TRGBAlphaImage cutOut(2, 1);
    *cutOut.PixelPtr(0, 0) = {255, 255, 255, 255};
    *cutOut.PixelPtr(1, 0) = {255, 255, 255, 0};
    TGLImage yesNo(cutOut, false);
    EXPECT_EQ(yesNo.Alpha(), acSimpleYesNo);
    yesNo.Draw(0, 0);
    EXPECT_TRUE(Same(ScreenPixel(0, 0), {255, 255, 255}));
    EXPECT_TRUE(Same(ScreenPixel(1, 0), {0, 0, 0}));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    TRGBAlphaImage half(1, 1);
    *half.PixelPtr(0, 0) = {255, 255, 255, 128};
    TGLImage blended(half, false);
    EXPECT_EQ(blended.Alpha(), acFullRange);
    blended.Draw(5, 5);
    EXPECT_NEAR(ScreenPixel(5, 5)[0], 128, 2);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // The colour modulates the texture.
    TRGBImage white(1, 1);
    white.Clear({255, 255, 255, 255});
    TGLImage tinted(white, false);
    tinted.Color = {1, 0, 0, 1};
    tinted.Draw(7, 7);
    EXPECT_TRUE(Same(ScreenPixel(7, 7), {255, 0, 0}));
}

TEST_F(GLImageTest, WithoutNonPowerOfTwoTexturesTheTextureGrowsButTheImageKeepsItsSize)
{
    TFeaturesOverride fake(*GLFeatures);
    fake.Features().HasNonPowerOfTwoTextures = false;
    TRGBImage image(100, 50);
    image.Clear({255, 255, 255, 255});
    TGLImage glImage(image, false);
    EXPECT_EQ(glImage.Width(), 100u);
    EXPECT_EQ(glImage.Height(), 50u);
    glBindTexture(GL_TEXTURE_2D, glImage.Texture());
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    glImage.Draw(0, 0);
    std::unique_ptr<TRGBImage> back = Grab(0, 0, 101, 51);
    int white = 0;
    for (std::uint32_t y = 0; y < 51; ++y)
        for (std::uint32_t x = 0; x < 101; ++x)
            white += back->PixelPtr(x, y)->Data[0] == 255;
    EXPECT_EQ(white, 100 * 50);
}

TEST_F(GLImageTest, SubRectangleAndStretchedDraws)
{
    TRGBImage image(4, 1);
    for (std::uint8_t x = 0; x < 4; ++x)
        *image.PixelPtr(x, 0) = {static_cast<std::uint8_t>(60 * x), 0, 0};
    TGLImage glImage(image, false);
    // Image pixels 2..3 drawn into 4 window pixels.
    glImage.Draw(0, 0, 4, 1, 2, 0, 2, 1);
    EXPECT_EQ(ScreenPixel(0, 0)[0], 120);
    EXPECT_EQ(ScreenPixel(3, 0)[0], 180);
    glImage.Draw(Rectangle(10, 10, 8, 2));
    EXPECT_EQ(ScreenPixel(10, 11)[0], 0);
    EXPECT_EQ(ScreenPixel(17, 10)[0], 180);
}

TEST_F(GLImageTest, Draw3x3WithTooLargeCornersDrawsNothingAndLogsOnce)
{
    TRGBImage image(20, 40);
    image.Clear({255, 255, 255, 255});
    TGLImage glImage(image, false);
    {
        TLogCatcher log;
        glImage.Draw3x3(0, 0, 100, 100, 10, 10, 10, 10);
        const std::string text = log.Text();
        EXPECT_EQ(text,
                  "Draw3x3: Image corners are too large to draw it: corners are 10 10 10 10, image size is 20 "
                  "40, draw area size is 100 100\r\n");
    }
    std::unique_ptr<TRGBImage> back = Grab(0, 0, 100, 100);
    for (std::uint32_t i = 0; i < 100 * 100; ++i)
        ASSERT_EQ(back->RGBPixels()[i][0], 0) << i;

    glImage.IgnoreTooLargeCorners = true;
    TLogCatcher log;
    glImage.Draw3x3(Rectangle(0, 0, 100, 100), TVector4Integer{{10, 10, 10, 10}});
    EXPECT_EQ(log.Text(), "");
    // Corners that fit the image but not the draw area are refused as well.
    glImage.Draw3x3(0, 0, 15, 100, 5, 8, 5, 8);
    EXPECT_EQ(ScreenPixel(1, 1)[0], 0);
}

TEST_F(GLImageTest, Draw3x3KeepsCornersAndStretchesTheMiddle)
{
    // Each pixel tells where it is: red = 4x, green = 4y.
    TRGBImage image(64, 64);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
            *image.PixelPtr(x, y) = {static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y), 9};
    TGLImage glImage(image, false);
    glImage.Draw3x3(0, 0, 200, 100, 8, 8, 8, 8);
    std::unique_ptr<TRGBImage> back = Grab(0, 0, 200, 100);
    auto at = [&back](std::uint32_t x, std::uint32_t y) { return *back->PixelPtr(x, y); };
    // Corners: one window pixel per image pixel.
    EXPECT_TRUE(Same(at(3, 5), {12, 20, 9}));
    EXPECT_TRUE(Same(at(200 - 8 + 2, 100 - 8 + 3), {4 * 58, 4 * 59, 9}));
    EXPECT_TRUE(Same(at(1, 100 - 1), {4, 4 * 63, 9}));
    EXPECT_TRUE(Same(at(199, 0), {4 * 63, 0, 9}));
    // Edges keep their thickness: the bottom edge's rows are image rows 0..7.
    EXPECT_EQ(at(100, 7)[1], 4 * 7);
    // The centre samples image pixels 8..55 over 184 x 84 window pixels.
    for (std::uint32_t x = 8; x < 192; x += 13) {
        const int imageX = at(x, 50)[0] / 4;
        EXPECT_GE(imageX, 8);
        EXPECT_LE(imageX, 55);
    }
    EXPECT_EQ(at(8, 50)[0] / 4, 8);
    EXPECT_EQ(at(191, 50)[0] / 4, 55);
}

TEST_F(GLImageTest, UnsupportedImagesMakeNoTexture)
{
    TS3TCImage compressed(4, 4, 1, TS3TCCompression::Dxt1Opaque);
    EXPECT_THROW(TGLImage(compressed, true), EImageClassNotSupportedForOpenGL);
}

}  // namespace
