#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "viewer/engine/base/gl/gl_textures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const TTextureWrap2D Repeat2D{{GL_REPEAT, GL_REPEAT}};

TEST(TextureSizes, RequiredSizeByModeAndCapabilities)
{
    struct Row {
        std::uint32_t Size;
        TTextureSizeMode Mode;
        bool NonPowerOfTwo;
        std::uint32_t Expected;
    };
    const Row rows[] = {
        {300, tsmScalablePowerOfTwo, true, 512},  // ordinary textures stay powers of two
        {300, tsmPowerOfTwo, true, 512},
        {300, tsmAny, true, 300},
        {300, tsmAny, false, 512},
        {256, tsmScalablePowerOfTwo, false, 256},
        {1, tsmPowerOfTwo, false, 1},
        {0, tsmPowerOfTwo, false, 1},
        {3000, tsmAny, true, 2048},  // clamped to the maximum
        {4096, tsmPowerOfTwo, false, 2048},  // even a power of two
        {1025, tsmPowerOfTwo, false, 2048},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Size << " mode " << int(row.Mode) << " npot " << row.NonPowerOfTwo);
        EXPECT_EQ(RequiredTextureSize(row.Size, row.Mode, FakeFeatures(row.NonPowerOfTwo, true)), row.Expected);
    }
    const TGLFeatures npot = FakeFeatures(true, true);
    EXPECT_TRUE(IsTextureSized(300, 200, tsmAny, npot));
    EXPECT_FALSE(IsTextureSized(300, 256, tsmScalablePowerOfTwo, npot));
    EXPECT_TRUE(IsTextureSized(512, 256, tsmScalablePowerOfTwo, npot));
}

TEST(TextureSizes, ResizeToTextureSizeLogsAndResamples)
{
    TRGBImage image(300, 200);
    image.Clear({10, 20, 30, 255});
    TLogCatcher log;
    std::unique_ptr<TZidariImage> resized = ResizeToTextureSize(image, tsmScalablePowerOfTwo, FakeFeatures(true, true));
    EXPECT_EQ(resized->Width(), 512u);
    EXPECT_EQ(resized->Height(), 256u);
    EXPECT_EQ(resized->ImageClass(), TRGBImage::Class());
    EXPECT_EQ(static_cast<TRGBImage&>(*resized).PixelPtr(400, 100)->Data[1], 20);
    EXPECT_NE(log.Text().find("Textures: Resizing 2D texture from 300x200 to 512x256"), std::string::npos);
}

TEST(TextureSizes, CubeMapFacesAreSquarePowersOfTwo)
{
    const TGLFeatures f = FakeFeatures(true, true);
    struct Row {
        std::uint32_t Size, Expected;
    };
    const Row rows[] = {{0, 1}, {1, 1}, {64, 64}, {100, 128}, {1000, 1024}, {1024, 1024}, {5000, 1024}};
    for (const Row& row : rows)
        EXPECT_EQ(ResizeToCubeMapTextureSize(row.Size, f), row.Expected) << row.Size;
    EXPECT_TRUE(IsCubeMapTextureSized(64, f));
    EXPECT_FALSE(IsCubeMapTextureSized(0, f));
    EXPECT_FALSE(IsCubeMapTextureSized(2048, f));

    TRGBImage face(100, 60);
    face.Clear({1, 2, 3, 255});
    EXPECT_FALSE(IsCubeMapTextureSized(face, f));
    EXPECT_FALSE(IsCubeMapTextureSized(TRGBImage(64, 32), f));
    EXPECT_TRUE(IsCubeMapTextureSized(TRGBImage(64, 64), f));
    std::unique_ptr<TZidariImage> resized = ResizeToCubeMapTextureSize(face, f);
    EXPECT_EQ(resized->Width(), 128u);
    EXPECT_EQ(resized->Height(), 128u);

    // Without cube maps nothing is checked and nothing is scaled.
    TGLFeatures none = f;
    none.CubeMapSupport = TGLSupportLevel::None;
    EXPECT_EQ(ResizeToCubeMapTextureSize(100, none), 100u);
    EXPECT_TRUE(IsCubeMapTextureSized(100, none));
    EXPECT_EQ(ResizeToCubeMapTextureSize(face, none)->Width(), 100u);
}

TEST(TextureSizes, Texture3DNeedsPowersOfTwoUpToTheMaximum)
{
    const TGLFeatures f = FakeFeatures(true, true);
    EXPECT_FALSE(IsTexture3DSized(TRGBImage(64, 64, 3), f));
    EXPECT_TRUE(IsTexture3DSized(TRGBImage(64, 64, 4), f));
    EXPECT_FALSE(IsTexture3DSized(TRGBImage(512, 64, 4), f));
    TGLFeatures none = f;
    none.Texture3DSupport = TGLSupportLevel::None;
    EXPECT_TRUE(IsTexture3DSized(TRGBImage(64, 64, 3), none));
}

// A pixel kind OpenGL has no format for.
class TOddImage : public TZidariImage {
public:
    std::size_t PixelSize() const override { return 5; }
    int ColorComponentsCount() const override { return 5; }
};

TEST(TextureFormats, EachImageClassHasItsFormat)
{
    TRGBImage rgb(1, 1);
    TRGBAlphaImage rgba(1, 1);
    TGrayscaleImage gray(1, 1);
    TGrayscaleImage alpha(1, 1);
    alpha.TreatAsAlpha = true;
    TGrayscaleAlphaImage grayAlpha(1, 1);
    TRGBFloatImage rgbFloat(1, 1);
    struct Row {
        const TEncodedImage* Image;
        GLenum Format;
        GLint Internal;
        GLenum Type;
    };
    const Row rows[] = {
        {&rgb, GL_RGB, 3, GL_UNSIGNED_BYTE},
        {&rgba, GL_RGBA, 4, GL_UNSIGNED_BYTE},
        {&gray, GL_LUMINANCE, 1, GL_UNSIGNED_BYTE},
        {&alpha, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE},
        {&grayAlpha, GL_LUMINANCE_ALPHA, 2, GL_UNSIGNED_BYTE},
        {&rgbFloat, GL_RGB, 3, GL_FLOAT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Image->ClassName());
        EXPECT_EQ(ImageGLFormat(*row.Image), row.Format);
        EXPECT_EQ(ImageGLInternalFormat(*row.Image), row.Internal);
        EXPECT_EQ(ImageGLType(*row.Image), row.Type);
    }

    EXPECT_EQ(ImageGLInternalFormat(TS3TCImage(4, 4, 1, TS3TCCompression::Dxt1Opaque)),
              GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
    EXPECT_EQ(ImageGLInternalFormat(TS3TCImage(4, 4, 1, TS3TCCompression::Dxt1Alpha)),
              GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
    EXPECT_EQ(ImageGLInternalFormat(TS3TCImage(4, 4, 1, TS3TCCompression::Dxt3)), GL_COMPRESSED_RGBA_S3TC_DXT3_EXT);
    EXPECT_EQ(ImageGLInternalFormat(TS3TCImage(4, 4, 1, TS3TCCompression::Dxt5)), GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);

    TOddImage odd;
    try {
        ImageGLFormat(odd);
        FAIL();
    } catch (const EImageClassNotSupportedForOpenGL& e) {
        EXPECT_EQ(e.Message(), "Image class TZidariImage cannot be loaded to OpenGL");
    }
    EXPECT_THROW(ImageGLInternalFormat(odd), EImageClassNotSupportedForOpenGL);
    EXPECT_THROW(ImageGLFormat(TS3TCImage(4, 4, 1, TS3TCCompression::Dxt5)), EImageClassNotSupportedForOpenGL);
}

TEST(TextureFilters, MipmapsAndArgumentOrder)
{
    TTextureFilter f = TextureFilter(minLinearMipmapLinear, magNearest);
    EXPECT_EQ(f.Minification, minLinearMipmapLinear);
    EXPECT_EQ(f.Magnification, magNearest);
    EXPECT_TRUE(f.NeedsMipmaps());
    EXPECT_FALSE(TextureFilter(minLinear, magLinear).NeedsMipmaps());
    EXPECT_FALSE(TextureFilter(minNearest, magLinear).NeedsMipmaps());
    EXPECT_TRUE(TextureFilter(minNearestMipmapNearest, magLinear).NeedsMipmaps());
    EXPECT_EQ(f, TextureFilter(minLinearMipmapLinear, magNearest));
    EXPECT_FALSE(f == TextureFilter(minLinearMipmapLinear, magLinear));
    EXPECT_EQ(MinFilterGL(minNearestMipmapLinear), static_cast<GLenum>(GL_NEAREST_MIPMAP_LINEAR));
}

TEST(TextureMipmaps, GenerationNeedsFramebuffersAndATrustedDriver)
{
    TGLVersion oldMesa("1.4 (2.1 Mesa 7.0.4)", "x", "y");
    TGLVersion newMesa("2.1 Mesa 7.5.1", "x", "y");
    EXPECT_FALSE(CanGenerateMipmap(FakeFeatures(true, true), oldMesa));
    EXPECT_TRUE(CanGenerateMipmap(FakeFeatures(true, true), newMesa));
    EXPECT_FALSE(CanGenerateMipmap(FakeFeatures(true, false), newMesa));
}

// ---------------------------------------------------------------------------
// Uploads on Mesa

class TextureUploadTest : public GLTest {
protected:
    void TearDown() override
    {
        for (GLuint& t : Textures)
            GLFreeTexture(t);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    GLuint NewTexture()
    {
        GLuint t = 0;
        glGenTextures(1, &t);
        Textures.push_back(t);
        return t;
    }
    static GLint LevelWidth(GLenum target, GLint level)
    {
        GLint w = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
        return w;
    }
    std::vector<GLuint> Textures;
};

TEST_F(TextureUploadTest, MipmappedImageIsResizedThenGeneratedOnTheGPU)
{
    TRGBImage image(300, 200);
    image.Clear({200, 100, 50, 255});
    TLogCatcher log;
    LoadGLTexture(NewTexture(), image, TextureFilter(minLinearMipmapLinear, magLinear), Repeat2D);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 0), 512);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 1), 256);
    EXPECT_NE(log.Text().find("Resizing 2D texture from 300x200 to 512x256"), std::string::npos);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    GLint min = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(min, GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(TextureUploadTest, WithoutFramebuffersGLUBuildsMipmapsFromTheUnresizedImage)
{
    TFeaturesOverride fake(FakeFeatures(false, false));
    TRGBImage image(300, 200);
    image.Clear({200, 100, 50, 255});
    TLogCatcher log;
    LoadGLTexture(NewTexture(), image, TextureFilter(minLinearMipmapLinear, magLinear), Repeat2D);
    // GLU picks the power of two nearest to 300 itself; the engine did not resize.
    EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 0), 256);
    EXPECT_GT(LevelWidth(GL_TEXTURE_2D, 1), 0);
    EXPECT_EQ(log.Text().find("Resizing"), std::string::npos);
}

TEST_F(TextureUploadTest, PlainUploadKeepsPixelsAndAnOddRowWidth)
{
    TRGBImage image(3, 2);  // 9-byte rows need alignment 1
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            *image.PixelPtr(x, y) = {static_cast<std::uint8_t>(x * 80), static_cast<std::uint8_t>(y * 200), 7};
    TFeaturesOverride fake(FakeFeatures(true, true));
    // tsmScalablePowerOfTwo resizes 3 x 2 to 4 x 2; read back the resized level.
    LoadGLTexture(NewTexture(), image, TextureFilter(minNearest, magNearest), Repeat2D);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 0), 4);
    EXPECT_EQ(GLGetInt(GL_UNPACK_ALIGNMENT), 4);

    TRGBImage exact(4, 2);
    exact.Clear({9, 8, 7, 255});
    *exact.PixelPtr(3, 1) = {250, 1, 2};
    LoadGLTexture(NewTexture(), exact, TextureFilter(minNearest, magNearest), Repeat2D);
    std::vector<std::uint8_t> back(4 * 2 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(0, std::memcmp(back.data(), exact.RawPixels(), back.size()));
}

TEST_F(TextureUploadTest, GrayscaleTreatedAsAlphaUploadsAsAlpha)
{
    TGrayscaleImage image(4, 4);
    image.TreatAsAlpha = true;
    std::memset(image.RawPixels(), 128, image.Size());
    LoadGLTexture(NewTexture(), image, TextureFilter(minNearest, magNearest), Repeat2D);
    GLint alphaSize = 0, redSize = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaSize);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &redSize);
    EXPECT_GT(alphaSize, 0);
    EXPECT_EQ(redSize, 0);
}

TEST_F(TextureUploadTest, S3TCNeedsSupportAndPowerOfTwoSizes)
{
    TS3TCImage dxt5(256, 256, 1, TS3TCCompression::Dxt5);
    std::memset(dxt5.RawPixels(), 0, dxt5.Size());
    {
        TFeaturesOverride fake(FakeFeatures(true, true, false));
        EXPECT_THROW(LoadGLTexture(NewTexture(), dxt5, TextureFilter(minLinear, magLinear), Repeat2D),
                     ECannotLoadS3TCTexture);
    }
    TS3TCImage dxt1(300, 200, 1, TS3TCCompression::Dxt1Opaque);
    std::memset(dxt1.RawPixels(), 0, dxt1.Size());
    TFeaturesOverride fake(FakeFeatures(true, true, true));
    try {
        LoadGLTexture(NewTexture(), dxt1, TextureFilter(minLinear, magLinear), Repeat2D);
        FAIL();
    } catch (const ECannotLoadS3TCTexture& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot load S3TC compressed textures: texture size is 300 x 200, it's not correct for "
                  "OpenGL, and we cannot resize on CPU compressed textures");
    }
}

TEST_F(TextureUploadTest, S3TCMipmapsWithoutGenerationFallBackToLinear)
{
    if (!GLFeatures->HasS3TC)
        GTEST_SKIP() << "this Mesa build has no S3TC";
    TS3TCImage dxt1(8, 8, 1, TS3TCCompression::Dxt1Opaque);
    std::memset(dxt1.RawPixels(), 0, dxt1.Size());
    LoadGLTexture(NewTexture(), dxt1, TextureFilter(minLinearMipmapLinear, magLinear), Repeat2D);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 1), 4);

    TGLFeatures noFramebuffers = *GLFeatures;
    noFramebuffers.FramebufferSupport = TGLSupportLevel::None;
    TFeaturesOverride fake(noFramebuffers);
    TWarningCatcher warnings;
    LoadGLTexture(NewTexture(), dxt1, TextureFilter(minLinearMipmapLinear, magLinear), Repeat2D);
    GLint min = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(min, GL_LINEAR);
    ASSERT_EQ(TWarningCatcher::Messages().size(), 1u);
    EXPECT_EQ(TWarningCatcher::Messages()[0],
              "Texture: Creating mipmaps for S3TC compressed textures requires GenerateMipmap functionality, will "
              "fallback to GL_LINEAR minification: Framebuffer not supported, glGenerateMipmap[EXT] not available");
}

TEST_F(TextureUploadTest, DDSLevelsAreUsedForA2DTextureAndRefusedForOtherTypes)
{
    TDDSImage dds;
    dds.DDSType = TDDSType::dtTexture;
    dds.Mipmaps = true;
    dds.MipmapsCount = 2;
    auto* level0 = new TRGBImage(4, 4);
    level0->Clear({10, 10, 10, 255});
    auto* level1 = new TRGBImage(2, 2);
    level1->Clear({90, 91, 92, 255});
    dds.Images.Add(level0);
    dds.Images.Add(level1);
    LoadGLTexture(NewTexture(), *level0, TextureFilter(minNearestMipmapNearest, magNearest), Repeat2D, &dds);
    std::uint8_t back[2 * 2 * 3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGB, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(back[0], 90);
    EXPECT_EQ(back[11], 92);
    EXPECT_EQ(GLGetInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(Textures.back()));
    GLint maxLevel = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 1);

    dds.DDSType = TDDSType::dtVolume;
    TWarningCatcher warnings;
    LoadGLTexture(NewTexture(), *level0, TextureFilter(minNearestMipmapNearest, magNearest), Repeat2D, &dds);
    ASSERT_EQ(TWarningCatcher::Messages().size(), 1u);
    EXPECT_EQ(TWarningCatcher::Messages()[0], "Texture: DDS image contains mipmaps, but not for 2D texture");
    // The fall-back generated the levels instead.
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGB, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(back[0], 10) << "texture " << GLGetInt(GL_TEXTURE_BINDING_2D) << " error " << glGetError();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

TEST_F(TextureUploadTest, CubeMapFacesAreResizedAndDDSLevelsSwapY)
{
    GLuint cube = NewTexture();
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    TRGBImage face(100, 60);
    face.Clear({1, 2, 3, 255});
    LoadGLCubeMapTexture(face, face, face, face, face, face, nullptr, false);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0), 128);
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(height, 128);

    // Level 1 of every face has its own colour: the side number × 10.
    TDDSImage dds;
    dds.DDSType = TDDSType::dtCubeMap;
    dds.Mipmaps = true;
    dds.MipmapsCount = 2;
    dds.CubeMapSides = AllDDSCubeMapSides;
    std::vector<TRGBImage*> level0;
    for (int side = 0; side < 6; ++side) {
        auto* l0 = new TRGBImage(2, 2);
        l0->Clear({0, 0, 0, 255});
        auto* l1 = new TRGBImage(1, 1);
        l1->Clear({static_cast<std::uint8_t>(side * 10), 0, 0, 255});
        dds.Images.Add(l0);
        dds.Images.Add(l1);
        level0.push_back(l0);
    }
    GLuint cube2 = NewTexture();
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube2);
    LoadGLCubeMapTexture(*level0[0], *level0[1], *level0[2], *level0[3], *level0[4], *level0[5], &dds, true);
    auto level1Red = [](GLenum target) {
        std::uint8_t pixel[4] = {};
        glGetTexImage(target, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return pixel[0];
    };
    EXPECT_EQ(level1Red(GL_TEXTURE_CUBE_MAP_POSITIVE_X), 0);
    EXPECT_EQ(level1Red(GL_TEXTURE_CUBE_MAP_NEGATIVE_X), 10);
    EXPECT_EQ(level1Red(GL_TEXTURE_CUBE_MAP_POSITIVE_Y), 30);  // from the DDS -Y face
    EXPECT_EQ(level1Red(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y), 20);
    EXPECT_EQ(level1Red(GL_TEXTURE_CUBE_MAP_POSITIVE_Z), 40);
    EXPECT_EQ(level1Red(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z), 50);
}

TEST_F(TextureUploadTest, Texture3DIsNeverResized)
{
    GLuint t = NewTexture();
    glBindTexture(GL_TEXTURE_3D, t);
    TFeaturesOverride fake(FakeFeatures(true, true));
    TRGBImage badly(64, 64, 3);
    badly.Clear({0, 0, 0, 255});
    try {
        LoadGLTexture3D(badly, TextureFilter(minLinear, magLinear));
        FAIL();
    } catch (const ETextureLoadError& e) {
        EXPECT_EQ(e.Message(),
                  "Image is not properly sized for a 3D texture, sizes must be a power-of-two and <= "
                  "GL_MAX_3D_TEXTURE_SIZE (256). Sizes are: 64 x 64 x 3");
    }
    EXPECT_THROW(
        LoadGLTexture3D(TS3TCImage(4, 4, 1, TS3TCCompression::Dxt1Opaque), TextureFilter(minLinear, magLinear)),
        ETextureLoadError);

    TRGBImage good(8, 8, 4);
    good.Clear({5, 6, 7, 255});
    LoadGLTexture3D(good, TextureFilter(minLinearMipmapLinear, magLinear));
    GLint depth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_3D, 1, GL_TEXTURE_DEPTH, &depth);
    EXPECT_EQ(depth, 2);
    GLint min = 0;
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(min, GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(TextureUploadTest, Texture3DWithoutMipmapGenerationFallsBackToLinear)
{
    GLuint t = NewTexture();
    glBindTexture(GL_TEXTURE_3D, t);
    TGLFeatures f = *GLFeatures;
    f.FramebufferSupport = TGLSupportLevel::None;
    TFeaturesOverride fake(f);
    TWarningCatcher warnings;
    TRGBImage good(4, 4, 4);
    good.Clear({5, 6, 7, 255});
    LoadGLTexture3D(good, TextureFilter(minLinearMipmapLinear, magLinear));
    GLint min = 0;
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(min, GL_LINEAR);
    ASSERT_EQ(TWarningCatcher::Messages().size(), 1u);
    EXPECT_EQ(TWarningCatcher::Messages()[0].find(
                  "Texture: Creating mipmaps for 3D textures requires GenerateMipmap functionality, will fallback to "
                  "GL_LINEAR minification: "),
              0u);
}

TEST_F(TextureUploadTest, UnsupportedClassesAreRefused)
{
    TOddImage odd;
    EXPECT_THROW(LoadGLTexture(NewTexture(), odd, TextureFilter(minLinear, magLinear), Repeat2D),
                 EImageClassNotSupportedForOpenGL);
    TFeaturesOverride fake(FakeFeatures(true, false));
    EXPECT_THROW(GenerateMipmap(GL_TEXTURE_2D), EGenerateMipmapNotAvailable);
}

TEST_F(TextureUploadTest, AnisotropyIsClampedToTheMaximum)
{
    GLuint t = NewTexture();
    glBindTexture(GL_TEXTURE_2D, t);
    if (!GLFeatures->HasAnisotropicFiltering)
        GTEST_SKIP() << "no anisotropic filtering";
    SetTextureAnisotropy(GL_TEXTURE_2D, 1e6f);
    GLfloat value = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    EXPECT_FLOAT_EQ(value, GLFeatures->MaxAnisotropy);
}

}  // namespace
