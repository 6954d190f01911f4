#include "viewer/engine/base/image_files.h"

#include "tests/platform/scratch_folder.h"
#include "tests/viewer/engine/base/image_test_support.h"
#include "viewer/engine/base/image_codecs.h"
#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/image_png.h"
#include "viewer/engine/base/urls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// An image of the class whose bytes (or floats) follow a pattern; gray
// values for RGB, so that the shared exponent of RGBE loses nothing.
std::unique_ptr<TZidariImage> Patterned(TImageClass c, std::uint32_t w, std::uint32_t h)
{
    std::unique_ptr<TZidariImage> image = c->Create(w, h, 1);
    if (c == TRGBFloatImage::Class()) {
        auto& floats = static_cast<TRGBFloatImage&>(*image);
        for (std::uint32_t i = 0; i < w * h; ++i) {
            const float v = static_cast<float>(1u << (i % 6)) / 8.0f;
            floats.RGBFloatPixels()[i] = {{v, v / 2, v / 4}};
        }
        return image;
    }
    auto* p = static_cast<std::uint8_t*>(image->RawPixels());
    const std::size_t ps = image->PixelSize();
    for (std::size_t i = 0; i < image->Size(); ++i)
        p[i] = c == TRGBImage::Class() ? static_cast<std::uint8_t>((i / ps) * 29 + 7)
                                       : static_cast<std::uint8_t>(i * 29 + 7);
    return image;
}

}  // namespace

TEST(ImageFiles, TableRowsAndMimeLookup)
{
    EXPECT_STREQ("PNG image", ImageFormatInfo(TImageFormat::ifPNG).FormatName);
    EXPECT_STREQ("EXR image", ImageFormatInfo(TImageFormat::ifEXR).FormatName);
    TImageFormat format;
    ASSERT_TRUE(FindImageFormatByMime("image/jpg", false, false, format));
    EXPECT_EQ(TImageFormat::ifJPEG, format);
    ASSERT_TRUE(FindImageFormatByMime("image/x-pcx", true, false, format));
    EXPECT_EQ(TImageFormat::ifPCX, format);
    EXPECT_FALSE(FindImageFormatByMime("image/gif", false, true, format));
    EXPECT_FALSE(FindImageFormatByMime("IMAGE/PNG", false, false, format));
    EXPECT_TRUE(FindImageFormatByMime("image/gif", true, false, format));
}

TEST(ImageFiles, FileFiltersListEveryFormatWithItsPatterns)
{
    const TFileFilterList& load = LoadImageFileFilters();
    ASSERT_EQ(2 + ImageFormatsCount, load.Count());
    EXPECT_EQ("All Files", load[0]->Name);
    EXPECT_EQ("All Images", load[1]->Name);
    EXPECT_EQ(1, load.DefaultFilter);
    EXPECT_EQ("JPEG image (*.jpg, *.jpeg, *.jpe)", load[5]->Name);
    EXPECT_EQ(3, load[5]->Patterns.Count());
    EXPECT_EQ(25, load[1]->Patterns.Count());

    const TFileFilterList& save = SaveImageFileFilters();
    std::vector<std::string> names;
    for (int i = 0; i < save.Count(); ++i)
        names.push_back(save[i]->Name);
    EXPECT_EQ((std::vector<std::string>{"All Files", "All Images", "PNG image (*.png)", "Windows BMP image (*.bmp)",
                                        "PPM image (*.ppm)", "JPEG image (*.jpg, *.jpeg, *.jpe)", "DDS image (*.dds)",
                                        "RGBE (RGB+Exponent) image (*.rgbe, *.pic, *.hdr)"}),
              names);
}

TEST(ImageFiles, SaveThenLoadGivesIdenticalPixelsForEveryWritableFormatAndClass)
{
    mirvale_test::ScratchFolder folder;
    struct TRow {
        const char* Extension;
        TImageClass Class;
    };
    const TImageClass gray = TGrayscaleImage::Class(), grayAlpha = TGrayscaleAlphaImage::Class();
    const TImageClass rgb = TRGBImage::Class(), rgba = TRGBAlphaImage::Class(), floats = TRGBFloatImage::Class();
    const TRow rows[] = {
        {"png", gray}, {"png", grayAlpha}, {"png", rgb}, {"png", rgba}, {"bmp", rgb},     {"ppm", rgb},
        {"dds", gray}, {"dds", grayAlpha}, {"dds", rgb}, {"dds", rgba}, {"rgbe", floats}, {"hdr", rgb},
    };
    for (const TRow& row : rows) {
        const std::string url = folder / (std::string("image_") + row.Class->Name + "." + row.Extension);
        auto image = Patterned(row.Class, 5, 3);
        SaveImage(*image, url);
        auto back = LoadImage(url, {row.Class});
        ASSERT_EQ(row.Class, back->ImageClass()) << url;
        EXPECT_EQ(Bytes(*image), Bytes(*back)) << url;
    }

    // JPEG is lossy: close, not identical.
    auto image = Patterned(rgb, 16, 16);
    SaveImage(*image, folder / "image.jpg");
    auto back = LoadImage(folder / "image.jpg");
    ASSERT_EQ(rgb, back->ImageClass());
    long difference = 0;
    for (std::size_t i = 0; i < image->Size(); ++i)
        difference += std::abs(int(Bytes(*image)[i]) - int(Bytes(*back)[i]));
    EXPECT_LT(difference / long(image->Size()), 16);
}

TEST(ImageFiles, LoadConvertsToTheAllowedClasses)
{
    mirvale_test::ScratchFolder folder;
    TRGBImage rgb(2, 1);
    rgb.RGBPixels()[0] = {{255, 0, 0}};
    rgb.RGBPixels()[1] = {{10, 20, 30}};
    SaveImage(rgb, folder / "a.ppm");
    SaveImage(rgb, folder / "a.hdr");
    SaveImage(rgb, folder / "a.dds");

    auto rgba = LoadImage(folder / "a.ppm", {TRGBAlphaImage::Class()});
    ASSERT_EQ(TRGBAlphaImage::Class(), rgba->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{255, 0, 0, 255, 10, 20, 30, 255}), Bytes(*rgba));
    auto floats = LoadImage(folder / "a.ppm", {TRGBFloatImage::Class()});
    EXPECT_EQ(TRGBFloatImage::Class(), floats->ImageClass());

    auto grayAlpha = LoadImage(folder / "a.hdr", {TGrayscaleAlphaImage::Class()});
    ASSERT_EQ(TGrayscaleAlphaImage::Class(), grayAlpha->ImageClass());
    EXPECT_EQ(255, Bytes(*grayAlpha)[1]);
    EXPECT_EQ(TRGBImage(1, 1).Size(), 3u);
    EXPECT_EQ((54 * 255) >> 8, Bytes(*grayAlpha)[0]);

    // A reader that gives what the file holds is still held to the allowed classes.
    auto ddsAsAlpha = LoadImage(folder / "a.dds", {TRGBAlphaImage::Class()});
    EXPECT_EQ(TRGBAlphaImage::Class(), ddsAsAlpha->ImageClass());
    EXPECT_NE(std::string::npos, MessageOf<EUnableToLoadImage>([&] {
                                     LoadImage(folder / "a.dds", {TGrayscaleAlphaImage::Class()});
                                 }).find("required class [TGrayscaleAlphaImage]"));
    auto gifAsAlpha = LoadImage(Fixture("opaque.gif"), {TRGBAlphaImage::Class()});
    EXPECT_EQ(TRGBAlphaImage::Class(), gifAsAlpha->ImageClass());

    auto resized = LoadImage(folder / "a.ppm", {}, 4, 0, TResizeInterpolation::Nearest);
    EXPECT_EQ(4u, resized->Width());
    EXPECT_EQ(1u, resized->Height());
}

TEST(ImageFiles, LoadFailuresNameTheURLAndTheRequiredClasses)
{
    mirvale_test::ScratchFolder folder;
    TRGBImage rgb(2, 2);
    rgb.Clear({{1, 2, 3, 0}});
    const std::string jpeg = folder / "photo.jpg";
    SaveImage(rgb, jpeg);
    const std::string message = MessageOf<EUnableToLoadImage>([&] { LoadImage(jpeg, {TGrayscaleImage::Class()}); });
    EXPECT_EQ(0u, message.find("Error loading image from URL \"" + URIDisplay(jpeg) + "\": "));
    const std::string ending = "required class [TGrayscaleImage]";
    ASSERT_GE(message.size(), ending.size());
    EXPECT_EQ(ending, message.substr(message.size() - ending.size()));

    TMemoryStream stream;
    EXPECT_EQ("Unrecognized image MIME type: \"image/x-unknown\"",
              MessageOf<EImageFormatNotSupported>([&] { LoadImage(stream, "image/x-unknown", {}); }));
    const std::string unknown = folder.Write("picture.xyz", "data");
    EXPECT_EQ("Error loading image from URL \"" + URIDisplay(unknown) + "\": Unrecognized image MIME type: \"\"",
              MessageOf<EImageFormatNotSupported>([&] { LoadImage(unknown); }));
    const std::string broken = folder.Write("broken.png", "not a png");
    EXPECT_NE(std::string::npos, MessageOf<EInvalidPNG>([&] { LoadImage(broken); }).find("\": PNG error "));
}

TEST(ImageFiles, SaveChecksTheFormatAndTheClass)
{
    mirvale_test::ScratchFolder folder;
    TRGBFloatImage floats(2, 1);
    floats.RGBFloatPixels()[0] = {{1, 0.5f, 0}};
    floats.RGBFloatPixels()[1] = {{2, -1, 0.25f}};
    SaveImage(floats, folder / "hdr.png");
    auto png = LoadImage(folder / "hdr.png");
    ASSERT_EQ(TRGBImage::Class(), png->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{255, 128, 0, 255, 0, 64}), Bytes(*png));

    TGrayscaleImage gray(1, 1);
    EXPECT_EQ("Saving image not possible: Cannot save image class TGrayscaleImage to this format",
              MessageOf<EImageSaveError>([&] { SaveImage(gray, folder / "gray.bmp"); }));
    const std::string gif = folder / "x.gif";
    EXPECT_EQ("Unknown image MIME type \"image/gif\", cannot save URL \"" + gif
                  + "\". Make sure the filename/URL you want to save has one of the recognized extensions",
              MessageOf<EImageSaveError>([&] { SaveImage(gray, gif); }));
    TMemoryStream stream;
    EXPECT_EQ("Saving image class TGrayscaleImage not implemented",
              MessageOf<EImageSaveError>([&] { SaveImageOfFormat(gray, TImageFormat::ifGIF, stream); }));
}

TEST(ImageFiles, HostileFilesRaiseTheFormatsLoadError)
{
    mirvale_test::ScratchFolder folder;
    auto le = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto bmp = [&](std::uint32_t w, std::uint32_t h, int bits, std::uint32_t colorsUsed, const std::string& rest) {
        std::string s = "BM"s + le(0) + le(0) + le(54 + (bits <= 8 ? 4 * colorsUsed : 0)) + le(40) + le(w) + le(h)
            + "\x01\0"s + std::string{char(bits), '\0'} + le(0) + le(0) + le(0) + le(0) + le(colorsUsed) + le(0);
        return s + rest;
    };
    auto dds = [&](std::uint32_t flags, std::uint32_t w, std::uint32_t h, std::uint32_t mipmaps, std::uint32_t caps1) {
        std::string s = "DDS "s + le(124) + le(flags) + le(h) + le(w) + le(0) + le(0) + le(mipmaps)
            + std::string(44, '\0') + le(32) + le(0x40) + le(0) + le(24) + le(0xFF) + le(0xFF00) + le(0xFF0000) + le(0)
            + le(caps1) + std::string(16, '\0');
        return s + std::string(64, '\0');
    };
    struct TRow {
        const char* Name;
        const char* Extension;
        std::string Bytes;
        std::function<bool(const std::exception&)> IsFormatError;
        const char* MessagePart;
    };
    auto is = [](auto* tag) {
        using E = std::remove_pointer_t<decltype(tag)>;
        return [](const std::exception& e) { return dynamic_cast<const E*>(&e) != nullptr; };
    };
    const TRow rows[] = {
        {"BMP palette index", "bmp", bmp(2, 1, 8, 1, "\x01\x02\x03\0\x00\x09\0\0"s), is((EInvalidBMP*)nullptr),
         "palette index 9 is outside the palette of 1 colours"},
        {"BMP size over 32 bits", "bmp", bmp(0xFFFFFFF, 0xFFFFFFF, 32, 0, ""), is((EInvalidBMP*)nullptr),
         "does not fit in the file"},
        {"RGBE run past the row end", "hdr", "#?RADIANCE\n\n-Y 1 +X 4\n\x02\x02\x00\x04\x86\x01"s,
         is((EInvalidRGBE*)nullptr), "passes the end of the row"},
        {"RGBE size over 32 bits", "hdr", "#?RADIANCE\n\n-Y 2000000000 +X 2000000000\n\x01\x01\x01\x01"s,
         is((EInvalidRGBE*)nullptr), "does not fit in the file"},
        {"PPM maximum 0", "ppm", "P6\n1 1\n0\n\x01\x02\x03"s, is((EInvalidPPM*)nullptr), "maximum value 0"},
        {"PPM size over 32 bits", "ppm", "P6 65536 65536 255 \x01"s, is((EInvalidPPM*)nullptr),
         "does not fit in the file"},
        {"DDS mipmap count 0xFFFFFFFF", "dds", dds(0x21007, 8, 8, 0xFFFFFFFF, 0x400008), is((EInvalidDDS*)nullptr),
         "Mipmap count 4294967295 is larger than the 4 levels"},
        {"DDS size over 32 bits", "dds", dds(0x1007, 0x80000000, 0x80000000, 0, 0), is((EInvalidDDS*)nullptr),
         "does not fit in the file"},
        {"PNG size over the limit", "png", "", is((EInvalidPNG*)nullptr), "too large"},
    };
    for (const TRow& row : rows) {
        std::string bytes = row.Bytes;
        if (std::string(row.Extension) == "png") {
            // A valid 1 x 1 file whose header is changed to 40000 x 40000 with its CRC fixed.
            TMemoryStream stream;
            TRGBImage small(1, 1);
            small.Clear({{0, 0, 0, 0}});
            SavePNG(small, stream, false);
            bytes.assign(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
            const char size[8] = {0, 0, char(0x9C), 0x40, 0, 0, char(0x9C), 0x40};
            std::memcpy(&bytes[16], size, 8);
            std::uint32_t crc = 0xFFFFFFFFu;
            for (int i = 12; i < 29; ++i) {
                crc ^= static_cast<std::uint8_t>(bytes[i]);
                for (int k = 0; k < 8; ++k)
                    crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
            }
            crc ^= 0xFFFFFFFFu;
            for (int i = 0; i < 4; ++i)
                bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
        }
        const std::string url = folder.Write(std::string("hostile.") + row.Extension, bytes);
        try {
            LoadImage(url);
            ADD_FAILURE() << row.Name << ": loaded";
        } catch (const EImageLoadError& e) {
            EXPECT_TRUE(row.IsFormatError(e)) << row.Name << ": " << e.ClassName();
            EXPECT_NE(std::string::npos, e.Message().find(row.MessagePart)) << row.Name << ": " << e.Message();
            EXPECT_EQ(0u, e.Message().find("Error loading image from URL")) << row.Name;
        }
    }
}
