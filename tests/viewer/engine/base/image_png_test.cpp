#include "viewer/engine/base/image_png.h"

#include "tests/viewer/engine/base/image_test_support.h"
#include "viewer/engine/base/logging.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::unique_ptr<TZidariImage> LoadFixture(const std::string& name, const TImageClasses& allowed)
{
    TMemoryStream stream;
    stream.LoadFromFile(Fixture(name));
    return LoadPNG(stream, allowed);
}

// A stream that fails every write.
class TFailingStream : public TMemoryStream {
public:
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
};

}  // namespace

TEST(ImagePng, LibraryIsVersionOne)
{
    EXPECT_TRUE(LibPngAvailable());
    EXPECT_EQ(0u, LibPngVersion().find("1."));
    EXPECT_NO_THROW(CheckLibPng());
}

TEST(ImagePng, ClassIsChosenByTheFileKindAndTheAllowedClasses)
{
    struct TRow {
        const char* File;
        TImageClasses Allowed;
        TImageClass Expected;
    };
    const TImageClass gray = TGrayscaleImage::Class(), grayAlpha = TGrayscaleAlphaImage::Class();
    const TImageClass rgb = TRGBImage::Class(), rgba = TRGBAlphaImage::Class();
    const TRow rows[] = {
        {"palette_trns.png", {}, rgba},
        {"palette_trns.png", {rgb}, rgb},
        {"palette_trns.png", {gray, grayAlpha}, grayAlpha},
        {"gray16.png", {}, gray},
        {"gray16.png", {rgba, grayAlpha}, grayAlpha},
        {"rgba.png", {}, rgba},
        {"rgba.png", {gray, rgb}, rgb},
        {"rgb_interlaced.png", {}, rgb},
        {"rgb_interlaced.png", {grayAlpha, gray}, gray},
    };
    for (const TRow& row : rows) {
        auto image = LoadFixture(row.File, row.Allowed);
        EXPECT_EQ(row.Expected, image->ImageClass()) << row.File << " " << AllowedClassesText(row.Allowed);
    }
    EXPECT_EQ("Cannot load PNG image to required class [TRGBFloatImage]",
              MessageOf<EUnableToLoadImage>([] { LoadFixture("rgba.png", {TRGBFloatImage::Class()}); }));
}

TEST(ImagePng, TransformsGiveTheExpectedPixels)
{
    // The file's top row is image row Height - 1.
    auto palette = LoadFixture("palette_trns.png", {});
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 128}),
              Bytes(*palette));
    auto paletteRGB = LoadFixture("palette_trns.png", {TRGBImage::Class()});
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0}), Bytes(*paletteRGB));

    auto gray16 = LoadFixture("gray16.png", {TRGBImage::Class()});
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 128, 128, 128, 255, 255, 255}), Bytes(*gray16));

    auto gray1 = LoadFixture("gray1.png", {});
    EXPECT_EQ((std::vector<std::uint8_t>{255, 0, 255, 255, 0, 0, 0, 0}), Bytes(*gray1));

    auto composited = LoadFixture("rgba_bkgd.png", {TRGBImage::Class()});
    EXPECT_EQ((std::vector<std::uint8_t>{255, 255, 255, 0, 0, 255}), Bytes(*composited));
    auto stripped = LoadFixture("rgba.png", {TRGBImage::Class()});
    EXPECT_EQ((std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255}), Bytes(*stripped));

    // Red and green by libpng's default weights.
    auto gray = LoadFixture("rgb_interlaced.png", {TGrayscaleImage::Class()});
    ASSERT_EQ(2u, gray->Size());
    EXPECT_NEAR(54, gray->PixelPtr(0, 0)[0], 2);
    EXPECT_NEAR(182, gray->PixelPtr(1, 0)[0], 2);

    auto gray8AsRGBA = LoadFixture("gray16.png", {TRGBAlphaImage::Class()});
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}), Bytes(*gray8AsRGBA));
}

TEST(ImagePng, SaveThenLoadGivesTheSamePixelsForEveryClass)
{
    for (TImageClass c :
         {TGrayscaleImage::Class(), TGrayscaleAlphaImage::Class(), TRGBImage::Class(), TRGBAlphaImage::Class()}) {
        for (bool interlaced : {false, true}) {
            std::unique_ptr<TZidariImage> image = c->Create(5, 3, 1);
            auto* p = static_cast<std::uint8_t*>(image->RawPixels());
            for (std::size_t i = 0; i < image->Size(); ++i)
                p[i] = static_cast<std::uint8_t>(i * 37 + 11);
            TMemoryStream stream;
            SavePNG(*image, stream, interlaced);
            stream.SetPosition(0);
            auto back = LoadPNG(stream, {c});
            EXPECT_EQ(c, back->ImageClass());
            EXPECT_EQ(Bytes(*image), Bytes(*back)) << c->Name;
        }
    }
    TRGBFloatImage floats(1, 1);
    TMemoryStream stream;
    EXPECT_EQ("Saving to PNG image class TRGBFloatImage not possible",
              MessageOf<EImageSaveError>([&] { SavePNG(floats, stream, false); }));
}

TEST(ImagePng, LibraryErrorsBecomeInvalidPNG)
{
    TMemoryStream garbage;
    MemoryStreamLoadFromString(garbage, "this is not a png file at all", true);
    EXPECT_EQ(0u, MessageOf<EInvalidPNG>([&] { LoadPNG(garbage, {}); }).find("PNG error "));

    // A file cut inside its image data: libpng or the stream stops the read, and nothing leaks.
    TMemoryStream whole;
    whole.LoadFromFile(Fixture("palette_trns.png"));
    for (std::int64_t size : {std::int64_t(8), std::int64_t(40), whole.Size() - 20}) {
        TMemoryStream cut;
        cut.WriteBuffer(whole.Memory(), size);
        cut.SetPosition(0);
        EXPECT_ANY_THROW(LoadPNG(cut, {})) << size;
    }

    // A CRC error is libpng's own.
    TMemoryStream corrupt;
    corrupt.WriteBuffer(whole.Memory(), whole.Size());
    corrupt.Memory()[20] ^= 0xFF;
    corrupt.SetPosition(0);
    EXPECT_EQ(0u, MessageOf<EInvalidPNG>([&] { LoadPNG(corrupt, {}); }).find("PNG error "));

    TFailingStream failing;
    TRGBImage image(2, 2);
    image.Clear({{1, 2, 3, 0}});
    EXPECT_THROW(SavePNG(image, failing, false), EWriteError);
}

TEST(ImagePng, HeaderAskingForMorePixelsThanTheFileCanHoldIsRefused)
{
    // An 8-byte signature and an IHDR chunk of 60000 x 60000 RGBA, with nothing after it.
    TMemoryStream stream;
    TRGBAlphaImage small(1, 1);
    small.Clear({{0, 0, 0, 0}});
    SavePNG(small, stream, false);
    std::uint8_t* p = stream.Memory();
    // Width and height live at bytes 16..23; the CRC after them is fixed by libpng's CRC check being told to ignore it.
    const std::uint8_t big[8] = {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60};
    std::memcpy(p + 16, big, 8);
    // Recompute the IHDR CRC over "IHDR" and its 13 data bytes.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 12; i < 12 + 17; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i)
        p[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    stream.SetPosition(0);
    EXPECT_EQ("PNG error image of 60000 x 60000 is too large", MessageOf<EInvalidPNG>([&] { LoadPNG(stream, {}); }));
}
