#include "viewer/engine/base/images.h"

#include "tests/viewer/engine/base/base_test_support.h"
#include "viewer/engine/base/logging.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Warnings;
void RecordWarning(int, const std::string& category, const std::string& message)
{
    Warnings.push_back(category + ": " + message);
}

// An RGBA image of n pixels in a row whose alpha values are given.
std::unique_ptr<TRGBAlphaImage> AlphaRow(const std::vector<std::uint8_t>& alphas)
{
    auto image = std::make_unique<TRGBAlphaImage>(static_cast<std::uint32_t>(alphas.size()), 1);
    for (std::size_t i = 0; i < alphas.size(); ++i)
        image->AlphaPixels()[i] = {{0, 0, 0, alphas[i]}};
    return image;
}

}  // namespace

TEST(ImageClasses, PixelAddressFollowsTheLayoutFormula)
{
    TRGBImage image(4, 3, 2);
    EXPECT_EQ(63, image.TZidariImage::PixelPtr(1, 2, 1) - static_cast<std::uint8_t*>(image.RawPixels()));
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(image.RowPtr(2, 1)), image.TZidariImage::PixelPtr(0, 2, 1));
    EXPECT_EQ(4u * 3 * 2 * 3, image.Size());
    TRGBFloatImage floats(2, 2);
    EXPECT_EQ(12u * 3,
              static_cast<std::size_t>(floats.TZidariImage::PixelPtr(1, 1) - floats.TZidariImage::PixelPtr(0, 0)));
}

TEST(ImageClasses, AnyZeroDimensionMakesANullImage)
{
    TRGBImage image(0, 5, 1);
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(0u, image.Size());
    std::unique_ptr<TZidariImage> copy = image.MakeCopy();
    EXPECT_TRUE(copy->IsNull());
    EXPECT_EQ(TRGBImage::Class(), copy->ImageClass());
}

TEST(ImageClasses, SetSizeKeepsTheBlockOnlyForTheSameDimensions)
{
    TGrayscaleImage image(2, 2);
    std::memset(image.RawPixels(), 7, 4);
    void* block = image.RawPixels();
    image.SetSize(2, 2, 1);
    EXPECT_EQ(block, image.RawPixels());
    EXPECT_EQ(7, image.GrayscalePixels()[3]);
    image.SetSize(3, 2, 1);
    EXPECT_EQ(3u, image.Width());
    EXPECT_EQ(6u, image.Size());
    image.SetNull();
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(0u, image.Width());
}

TEST(ImageClasses, EveryPixelKindIsMadeFromItsClassValue)
{
    struct TRow {
        TImageClass Class;
        std::size_t PixelSize;
        int Components;
        bool HasAlpha;
    };
    const TRow rows[] = {
        {TGrayscaleImage::Class(), 1, 1, false}, {TGrayscaleAlphaImage::Class(), 2, 2, true},
        {TRGBImage::Class(), 3, 3, false},       {TRGBAlphaImage::Class(), 4, 4, true},
        {TRGBFloatImage::Class(), 12, 3, false},
    };
    for (const TRow& row : rows) {
        std::unique_ptr<TZidariImage> image = row.Class->Create(3, 2, 1);
        EXPECT_EQ(row.Class, image->ImageClass()) << row.Class->Name;
        EXPECT_STREQ(row.Class->Name, image->ClassName());
        EXPECT_EQ(row.PixelSize, image->PixelSize());
        EXPECT_EQ(row.Components, image->ColorComponentsCount());
        EXPECT_EQ(row.HasAlpha, image->HasAlpha());
        EXPECT_EQ(6 * row.PixelSize, image->Size());
        EXPECT_TRUE(row.Class->InheritsFrom(TZidariImage::Class()));
    }
    EXPECT_THROW(TZidariImage::Class()->Create(), EInternalError);
}

TEST(ImageClasses, AllowedClassesMatchByDescentAndReadAsText)
{
    EXPECT_TRUE(ImageClassAllowed(TRGBImage::Class(), {}));
    EXPECT_TRUE(ImageClassAllowed(TRGBImage::Class(), {TZidariImage::Class()}));
    EXPECT_FALSE(ImageClassAllowed(TS3TCImage::Class(), {TZidariImage::Class()}));
    EXPECT_FALSE(ImageClassAllowed(TRGBImage::Class(), {TRGBAlphaImage::Class(), TGrayscaleImage::Class()}));
    EXPECT_EQ("required class [all]", AllowedClassesText({}));
    EXPECT_EQ("required class [TRGBImage, TRGBAlphaImage]",
              AllowedClassesText({TRGBImage::Class(), TRGBAlphaImage::Class()}));
}

TEST(ImageClasses, AlphaClassificationCountsPartialPixels)
{
    struct TRow {
        int Partial;
        std::uint8_t Tolerance;
        float WrongPixels;
        std::uint8_t PartialAlpha;
        TAlphaChannel Expected;
    };
    const TRow rows[] = {
        {0, 0, 0, 128, acSimpleYesNo},  // only 0 and 255
        {1, 0, 0, 128, acFullRange},  // one partial pixel with no tolerance
        {1, 128, 0, 128, acSimpleYesNo},  // A > 128 and A < 127 cannot both hold
        {10, 5, 0.1f, 100, acSimpleYesNo},  // 10 of 100 within 0.1
        {11, 5, 0.1f, 100, acFullRange},   {100, 5, 1.0f, 100, acSimpleYesNo},
    };
    for (const TRow& row : rows) {
        std::vector<std::uint8_t> alphas(100);
        for (int i = 0; i < 100; ++i)
            alphas[static_cast<std::size_t>(i)] = i < row.Partial ? row.PartialAlpha : (i % 2 ? 255 : 0);
        EXPECT_EQ(row.Expected, AlphaRow(alphas)->AlphaChannel(row.Tolerance, row.WrongPixels))
            << row.Partial << " partial, tolerance " << int(row.Tolerance);
    }
    TRGBAlphaImage empty;
    EXPECT_EQ(acSimpleYesNo, empty.AlphaChannel(0, 0));
}

TEST(ImageClasses, AlphaClassificationOfEachClass)
{
    TGrayscaleImage gray(2, 1);
    gray.GrayscalePixels()[0] = 0;
    gray.GrayscalePixels()[1] = 128;
    EXPECT_EQ(acNone, gray.AlphaChannel(0, 0));
    gray.TreatAsAlpha = true;
    EXPECT_EQ(acFullRange, gray.AlphaChannel(0, 0));
    TGrayscaleAlphaImage grayAlpha(1, 1);
    grayAlpha.GrayscaleAlphaPixels()[0] = {{128, 255}};
    EXPECT_EQ(acSimpleYesNo, grayAlpha.AlphaChannel(0, 0));
    EXPECT_EQ(acNone, TRGBImage(1, 1).AlphaChannel(0, 0));
    EXPECT_EQ(acNone, TS3TCImage(4, 4, 1, TS3TCCompression::Dxt1Opaque).AlphaChannel(0, 0));
    EXPECT_EQ(acSimpleYesNo, TS3TCImage(4, 4, 1, TS3TCCompression::Dxt1Alpha).AlphaChannel(0, 0));
    EXPECT_EQ(acFullRange, TS3TCImage(4, 4, 1, TS3TCCompression::Dxt5).AlphaChannel(0, 0));
    EXPECT_FALSE(TS3TCImage(4, 4, 1, TS3TCCompression::Dxt1Opaque).HasAlpha());
    EXPECT_TRUE(TS3TCImage(4, 4, 1, TS3TCCompression::Dxt3).HasAlpha());

    TAlphaChannel a = acNone;
    AlphaMaxVar(a, acFullRange);
    AlphaMaxVar(a, acSimpleYesNo);
    EXPECT_EQ(acFullRange, a);
}

TEST(ImageClasses, AlphaChannelTextWarnsOncePerFlag)
{
    TWarningProc old = SetOnWarning(&RecordWarning);
    Warnings.clear();
    bool warned = false;
    EXPECT_EQ(acFullRange, StringToAutoAlphaChannel("full_range", warned));
    EXPECT_EQ(acSimpleYesNo, StringToAutoAlphaChannel("SIMPLE_YES_NO", warned));
    EXPECT_EQ(acNone, StringToAutoAlphaChannel("None", warned));
    EXPECT_EQ(acAuto, StringToAutoAlphaChannel("auto", warned));
    EXPECT_FALSE(warned);
    EXPECT_EQ(acAuto, StringToAutoAlphaChannel("BLEND", warned));
    EXPECT_EQ(acAuto, StringToAutoAlphaChannel("BLEND", warned));
    SetOnWarning(old);
    ASSERT_EQ(1u, Warnings.size());
    EXPECT_EQ("VRML/X3D: Invalid \"alphaChannel\" field value \"BLEND\"", Warnings[0]);
}

TEST(ImageClasses, ConversionsBetweenPixelKinds)
{
    TRGBImage rgb(2, 1);
    rgb.RGBPixels()[0] = {{255, 0, 0}};
    rgb.RGBPixels()[1] = {{10, 20, 30}};

    auto rgba = rgb.ToRGBAlphaImage(77);
    EXPECT_EQ((TVector4Byte{{10, 20, 30, 77}}).Data[3], rgba->AlphaPixels()[1][3]);
    EXPECT_EQ(10, rgba->AlphaPixels()[1][0]);
    auto gray = rgb.ToGrayscale();
    EXPECT_EQ((54 * 255) >> 8, gray->GrayscalePixels()[0]);
    EXPECT_EQ((54 * 10 + 183 * 20 + 19 * 30) >> 8, gray->GrayscalePixels()[1]);
    auto floats = rgb.ToRGBFloat();
    EXPECT_FLOAT_EQ(1.0f, floats->RGBFloatPixels()[0][0]);
    EXPECT_FLOAT_EQ(20 / 255.0f, floats->RGBFloatPixels()[1][1]);
    auto grayAlpha = gray->ToGrayscaleAlphaImage(9);
    EXPECT_EQ(9, grayAlpha->GrayscaleAlphaPixels()[0][1]);
    EXPECT_EQ(rgb.RGBPixels()[1][2], rgba->ToRGBImage()->RGBPixels()[1][2]);

    // Floats become bytes rounded to nearest with ties to even, clamped.
    TRGBFloatImage hdr(1, 1);
    hdr.RGBFloatPixels()[0] = {{2.5f, 0.5f / 255.0f * 3, -1.0f}};
    auto bytes = hdr.ToRGBImage();
    EXPECT_EQ(255, bytes->RGBPixels()[0][0]);
    EXPECT_EQ(2, bytes->RGBPixels()[0][1]);  // 1.5 rounds to 2
    EXPECT_EQ(0, bytes->RGBPixels()[0][2]);
    hdr.RGBFloatPixels()[0] = {{2.5f / 255.0f, 0, 0}};
    EXPECT_EQ(2, hdr.ToRGBImage()->RGBPixels()[0][0]);  // 2.5 rounds to 2
}

TEST(ImageClasses, AssignCopiesOnlyWhatTheClassAccepts)
{
    TRGBAlphaImage rgba(1, 1);
    rgba.AlphaPixels()[0] = {{1, 2, 3, 4}};
    TRGBImage rgb;
    rgb.Assign(rgba);
    EXPECT_EQ(3, rgb.RGBPixels()[0][2]);

    TGrayscaleImage gray(3, 3);
    EXPECT_EQ("Cannot copy image contents from TRGBImage to TGrayscaleImage",
              MessageOf<EImageAssignmentError>([&] { gray.Assign(rgb); }));
    EXPECT_EQ(3u, gray.Width());
    TRGBAlphaImage other;
    EXPECT_THROW(other.Assign(rgb), EImageAssignmentError);
    other.Assign(rgba);
    EXPECT_EQ(4, other.AlphaPixels()[0][3]);
}

TEST(ImageClasses, AlphaConstToFirstReplacesOnlyImagesWithoutAlpha)
{
    std::unique_ptr<TZidariImage> image = std::make_unique<TRGBImage>(1, 1);
    ImageAlphaConstTo1st(image, 200);
    ASSERT_EQ(TRGBAlphaImage::Class(), image->ImageClass());
    EXPECT_EQ(200, static_cast<TRGBAlphaImage&>(*image).AlphaPixels()[0][3]);
    static_cast<TRGBAlphaImage&>(*image).AlphaPixels()[0][3] = 5;
    ImageAlphaConstTo1st(image, 200);
    EXPECT_EQ(5, static_cast<TRGBAlphaImage&>(*image).AlphaPixels()[0][3]);

    std::unique_ptr<TZidariImage> gray = std::make_unique<TGrayscaleImage>(1, 1);
    ImageAlphaConstTo1st(gray, 1);
    EXPECT_EQ(TGrayscaleAlphaImage::Class(), gray->ImageClass());
    std::unique_ptr<TZidariImage> floats = std::make_unique<TRGBFloatImage>(1, 1);
    EXPECT_NE(std::string::npos,
              MessageOf<EInternalError>([&] {
                  ImageAlphaConstTo1st(floats, 1);
              }).find("ImageAlphaConstTo1st not possible for this TZidariImage descendant: TRGBFloatImage"));
}

TEST(ImageClasses, OperationsAClassLacksAreRefusedByName)
{
    TGrayscaleImage gray(1, 1);
    EXPECT_NE(std::string::npos, MessageOf<EInternalError>([&] {
                                     gray.InvertRGBColors();
                                 }).find("InvertRGBColors method not implemented for this TZidariImage descendant"));
    EXPECT_THROW(gray.Clear({{0, 0, 0, 0}}), EInternalError);
    TRGBFloatImage floats(1, 1);
    EXPECT_NE(std::string::npos, MessageOf<EInternalError>([&] { floats.TransformRGB({}); }).find("TransformRGB"));
    EXPECT_EQ("Mixing colors (TZidariImage.MixColors) not possible with the base TZidariImage class",
              MessageOf<EImageLerpInvalidClasses>(
                  [&] { TZidariImage::MixColors(nullptr, {}, nullptr, nullptr, nullptr, nullptr); }));
}

TEST(ImageClasses, S3TCSizeIsCountedInWholeBlocks)
{
    TS3TCImage image(5, 5, 1, TS3TCCompression::Dxt5);
    EXPECT_EQ(64u, image.Size());
    EXPECT_EQ(8u * 2, TS3TCImage(1, 5, 1, TS3TCCompression::Dxt1Opaque).Size());
    EXPECT_EQ(16u * 3, TS3TCImage(4, 4, 3, TS3TCCompression::Dxt3).Size());
    EXPECT_THROW(TS3TCImage(4, 4, 1, static_cast<TS3TCCompression>(7)), EInternalError);
    std::memset(image.RawPixels(), 0x5A, image.Size());
    auto copy = image.MakeCopy();
    EXPECT_EQ(0, std::memcmp(copy->RawPixels(), image.RawPixels(), image.Size()));
    EXPECT_EQ(TS3TCCompression::Dxt5, copy->Compression());
}

TEST(ImageClasses, S3TCFlipExchangesBlockRowsAndReversesIndexRows)
{
    // DXT1, 4 x 8: two block rows of one block; index rows hold their own number.
    TS3TCImage image(4, 8, 1, TS3TCCompression::Dxt1Alpha);
    auto* p = static_cast<std::uint8_t*>(image.RawPixels());
    const std::uint8_t blocks[16] = {1, 1, 1, 1, 10, 11, 12, 13, 2, 2, 2, 2, 20, 21, 22, 23};
    std::memcpy(p, blocks, 16);
    image.FlipVertical();
    const std::uint8_t flipped[16] = {2, 2, 2, 2, 23, 22, 21, 20, 1, 1, 1, 1, 13, 12, 11, 10};
    EXPECT_EQ(0, std::memcmp(p, flipped, 16));

    // Height 12: the middle block row stays, reversed.
    TS3TCImage tall(4, 12, 1, TS3TCCompression::Dxt1Opaque);
    auto* q = static_cast<std::uint8_t*>(tall.RawPixels());
    std::memset(q, 0, 24);
    q[8 + 4] = 1;
    q[8 + 7] = 4;
    tall.FlipVertical();
    EXPECT_EQ(4, q[8 + 4]);
    EXPECT_EQ(1, q[8 + 7]);

    // Height 3: rows 0 and 2 change places; DXT3 alpha rows and DXT5 12-bit rows too.
    TS3TCImage dxt3(4, 3, 1, TS3TCCompression::Dxt3);
    auto* d3 = static_cast<std::uint8_t*>(dxt3.RawPixels());
    const std::uint8_t d3in[16] = {0xA0, 0xA1, 0xB0, 0xB1, 0xC0, 0xC1, 0xD0, 0xD1, 0, 0, 0, 0, 1, 2, 3, 4};
    std::memcpy(d3, d3in, 16);
    dxt3.FlipVertical();
    const std::uint8_t d3out[16] = {0xC0, 0xC1, 0xB0, 0xB1, 0xA0, 0xA1, 0xD0, 0xD1, 0, 0, 0, 0, 3, 2, 1, 4};
    EXPECT_EQ(0, std::memcmp(d3, d3out, 16));

    TS3TCImage dxt5(4, 4, 1, TS3TCCompression::Dxt5);
    auto* d5 = static_cast<std::uint8_t*>(dxt5.RawPixels());
    std::memset(d5, 0, 16);
    // 12-bit rows 0x123, 0x456, 0x789, 0xABC, row 0 lowest.
    const std::uint64_t bits = 0x123ull | (0x456ull << 12) | (0x789ull << 24) | (0xABCull << 36);
    for (int i = 0; i < 6; ++i)
        d5[2 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    dxt5.FlipVertical();
    std::uint64_t out = 0;
    for (int i = 0; i < 6; ++i)
        out |= std::uint64_t(d5[2 + i]) << (8 * i);
    EXPECT_EQ(0xABCull | (0x789ull << 12) | (0x456ull << 24) | (0x123ull << 36), out);

    TS3TCImage odd(4, 5, 1, TS3TCCompression::Dxt1Opaque);
    EXPECT_EQ("Cannot flip image compressed with S3TC when image height is not a multiple of 4 (or 1, 2, 3). "
              "Image height is 5",
              MessageOf<ECannotFlipS3TCImage>([&] { odd.FlipVertical(); }));
}

TEST(ImageClasses, ImageListFreesWhatItOwns)
{
    TEncodedImageList list(true);
    list.Add(new TRGBImage(2, 2));
    list.SetCount(3);
    EXPECT_EQ(3, list.Count());
    EXPECT_EQ(nullptr, list[2]);
    list.SetCount(1);
    EXPECT_EQ(1, list.Count());
    EXPECT_EQ(2u, list[0]->Width());
}
