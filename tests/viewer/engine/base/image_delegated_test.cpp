#include "viewer/engine/base/image_delegated.h"

#include "tests/platform/scratch_folder.h"
#include "tests/viewer/engine/base/image_test_support.h"
#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/image_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace std::string_literals;

// ---------------------------------------------------------------------------
// JPEG

TEST(ImageJpeg, SaveThenLoadKeepsPixelsWithinTheLossOfCompression)
{
    TRGBImage image(16, 8);
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 16; ++x)
            *image.PixelPtr(x, y) = {{std::uint8_t(y < 4 ? 240 : 20), std::uint8_t(x * 8), 100}};
    TMemoryStream stream;
    SaveJPEG(image, stream);
    stream.SetPosition(0);
    auto back = LoadJPEG(stream, {TRGBAlphaImage::Class(), TRGBImage::Class()});
    ASSERT_EQ(TRGBImage::Class(), back->ImageClass());
    ASSERT_EQ(16u, back->Width());
    long difference = 0;
    for (std::size_t i = 0; i < image.Size(); ++i)
        difference += std::abs(int(Bytes(image)[i]) - int(Bytes(*back)[i]));
    EXPECT_LT(difference / long(image.Size()), 12);
    // Rows keep their places: bright red in the lower half.
    EXPECT_GT(static_cast<TRGBImage&>(*back).PixelPtr(0, 0)[0][0], 200);
    EXPECT_LT(static_cast<TRGBImage&>(*back).PixelPtr(0, 7)[0][0], 60);
}

TEST(ImageJpeg, BrokenDataFailsWithALoadError)
{
    TMemoryStream garbage;
    Fill(garbage, "not a jpeg");
    EXPECT_EQ(0u, MessageOf<EImageLoadError>([&] { LoadJPEG(garbage, AnyClass); }).find("JPEG error: "));

    TRGBImage image(8, 8);
    image.Clear({{10, 20, 30, 0}});
    TMemoryStream whole;
    SaveJPEG(image, whole);
    // A file cut inside its tables holds no image.
    TMemoryStream cut;
    cut.WriteBuffer(whole.Memory(), 20);
    cut.SetPosition(0);
    EXPECT_EQ(0u, MessageOf<EImageLoadError>([&] { LoadJPEG(cut, AnyClass); }).find("JPEG error: "));
    TGrayscaleImage gray(1, 1);
    EXPECT_EQ("Cannot save non-RGB image", MessageOf<EImageSaveError>([&] { SaveJPEG(gray, whole); }));
}

// ---------------------------------------------------------------------------
// GIF through giflib

TEST(ImageGif, TransparentColourGivesRGBA)
{
    TMemoryStream stream;
    stream.LoadFromFile(Fixture("transparent.gif"));
    auto image = LoadGIF(stream, AnyClass);
    ASSERT_EQ(TRGBAlphaImage::Class(), image->ImageClass());
    ASSERT_EQ(3u, image->Width());
    // File row 0 is the top row: red, green, blue; row 1: transparent, transparent, red.
    EXPECT_EQ((std::vector<std::uint8_t>{0,   0, 0, 0,   0, 0,   0, 0,   255, 0, 0,   255,
                                         255, 0, 0, 255, 0, 255, 0, 255, 0,   0, 255, 255}),
              Bytes(*image));
    stream.SetPosition(0);
    EXPECT_EQ(TRGBImage::Class(), LoadGIF(stream, {TRGBImage::Class()})->ImageClass());

    TMemoryStream opaque;
    opaque.LoadFromFile(Fixture("opaque.gif"));
    auto rgb = LoadGIF(opaque, AnyClass);
    ASSERT_EQ(TRGBImage::Class(), rgb->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}),
              Bytes(*rgb));

    TMemoryStream garbage;
    Fill(garbage, "GIF89a");
    EXPECT_EQ(0u, MessageOf<EImageLoadError>([&] { LoadGIF(garbage, AnyClass); }).find("GIF error: "));
}

// ---------------------------------------------------------------------------
// Our own small readers

TEST(ImageSmallReaders, TargaTrueColourRunLengthAndColourMapped)
{
    // 2 x 2 true colour 24-bit, bottom-up, uncompressed.
    std::string tga = "\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x02\0\x18\0"s;
    tga += "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C"s;
    TMemoryStream stream;
    Fill(stream, tga);
    auto image = LoadTGA(stream, AnyClass);
    ASSERT_EQ(TRGBImage::Class(), image->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}), Bytes(*image));

    // 3 x 1 32-bit with 8 alpha bits, run-length: one run of 2, one raw pixel; top-down.
    std::string rle = "\0\0\x0A\0\0\0\0\0\0\0\0\0\x03\0\x01\0\x20\x28"s;
    rle += "\x81\x10\x20\x30\x80\x00\x40\x50\x60\xFF"s;
    TMemoryStream rleStream;
    Fill(rleStream, rle);
    auto rgba = LoadTGA(rleStream, AnyClass);
    ASSERT_EQ(TRGBAlphaImage::Class(), rgba->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0x80, 0x30, 0x20, 0x10, 0x80, 0x60, 0x50, 0x40, 0xFF}),
              Bytes(*rgba));

    // Colour-mapped with an index outside the map.
    std::string mapped = "\0\x01\x01\0\0\x02\0\x18\0\0\0\0\x02\0\x01\0\x08\0"s;
    mapped += "\x00\x00\xFF\x00\xFF\x00"s;
    TMemoryStream good;
    Fill(good, mapped + "\x01\x00"s);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 255, 0, 255, 0, 0}), Bytes(*LoadTGA(good, AnyClass)));
    TMemoryStream bad;
    Fill(bad, mapped + "\x01\x07"s);
    EXPECT_EQ("TGA: colour index outside the colour map", MessageOf<EImageLoadError>([&] { LoadTGA(bad, AnyClass); }));
    TMemoryStream huge;
    Fill(huge, "\0\0\x02\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF\x20\0"s);
    EXPECT_EQ("TGA: image of 65535 x 65535 does not fit in the file",
              MessageOf<EImageLoadError>([&] { LoadTGA(huge, AnyClass); }));
}

TEST(ImageSmallReaders, PcxPaletteAndTrueColour)
{
    // 2 x 1, 8 bits, one plane, run-length encoded, with the 256-colour palette at the end.
    std::string header(128, '\0');
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    header[8] = 1;  // xMax
    header[65] = 1;
    header[66] = 2;  // bytes per line
    std::string palette(769, '\0');
    palette[0] = 12;
    palette[1 + 3 * 1] = '\x11';
    palette[1 + 3 * 0xC5 + 2] = '\x22';
    TMemoryStream stream;
    Fill(stream, header + "\xC1\x01\xC1\xC5"s + palette);
    auto image = LoadPCX(stream, AnyClass);
    EXPECT_EQ((std::vector<std::uint8_t>{0x11, 0, 0, 0, 0, 0x22}), Bytes(*image));

    // 1 x 2, 8 bits, three planes, not encoded.
    std::string rgb = header;
    rgb[2] = 0;
    rgb[8] = 0;
    rgb[10] = 1;  // yMax
    rgb[65] = 3;
    rgb[66] = 1;
    TMemoryStream rgbStream;
    Fill(rgbStream, rgb + "\x01\x02\x03\x04\x05\x06"s);
    EXPECT_EQ((std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3}), Bytes(*LoadPCX(rgbStream, AnyClass)));

    std::string big = header;
    big[8] = '\xFE';
    big[9] = '\xFF';
    big[10] = '\xFF';
    big[11] = '\xFF';
    big[66] = '\xFF';
    big[67] = '\xFF';
    TMemoryStream bigStream;
    Fill(bigStream, big + "\x01"s);
    EXPECT_EQ("PCX: image of 65535 x 65536 does not fit in the file",
              MessageOf<EImageLoadError>([&] { LoadPCX(bigStream, AnyClass); }));
}

TEST(ImageSmallReaders, PsdMergedImageRawAndPacked)
{
    auto psd = [](std::uint16_t channels, std::uint16_t mode, std::uint16_t compression, const std::string& data) {
        std::string s = "8BPS\0\x01\0\0\0\0\0\0"s;
        s += std::string{'\0', char(channels)};
        s += "\0\0\0\x01\0\0\0\x02"s;  // height 1, width 2
        s += "\0\x08"s;
        s += std::string{'\0', char(mode)};
        s += "\0\0\0\0\0\0\0\0\0\0\0\0"s;  // mode data, resources, layers: all empty
        s += std::string{'\0', char(compression)};
        return s + data;
    };
    TMemoryStream raw;
    Fill(raw, psd(4, 3, 0, "\x01\x02\x03\x04\x05\x06\xFF\x00"s));
    auto rgba = LoadPSD(raw, AnyClass);
    ASSERT_EQ(TRGBAlphaImage::Class(), rgba->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{1, 3, 5, 255, 2, 4, 6, 0}), Bytes(*rgba));

    // Packed gray: counts per row, then one repeat run of 2.
    TMemoryStream packed;
    Fill(packed, psd(1, 1, 1, "\0\x02\xFF\x7F"s));
    EXPECT_EQ((std::vector<std::uint8_t>{0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}), Bytes(*LoadPSD(packed, AnyClass)));

    TMemoryStream shortRow;
    Fill(shortRow, psd(1, 1, 1, "\0\x01\x00"s));
    EXPECT_EQ("PSD: unexpected end of data", MessageOf<EImageLoadError>([&] { LoadPSD(shortRow, AnyClass); }));
    TMemoryStream lab;
    Fill(lab, psd(3, 9, 0, ""));
    EXPECT_EQ("PSD: colour mode 9 not supported", MessageOf<EImageLoadError>([&] { LoadPSD(lab, AnyClass); }));
}

TEST(ImageSmallReaders, XpmColoursAndTransparency)
{
    const std::string xpm =
        "/* XPM */\nstatic char * x[] = {\n\"3 2 3 1\",\n/* colours */\n\". c None\",\n\"r c #FF0000\",\n"
        "\"g s green c #0f0\",\n\"r.g\",\n\"grr\"};\n";
    TMemoryStream stream;
    Fill(stream, xpm);
    auto image = LoadXPM(stream, AnyClass);
    ASSERT_EQ(TRGBAlphaImage::Class(), image->ImageClass());
    // Row 0 of the image is the last pixel row of the file.
    EXPECT_EQ((std::vector<std::uint8_t>{0,   255, 0, 255, 255, 0, 0, 255, 255, 0,   0, 255,
                                         255, 0,   0, 255, 0,   0, 0, 0,   0,   255, 0, 255}),
              Bytes(*image));
    TMemoryStream undefined;
    Fill(undefined, "/* XPM */ \"1 1 1 1\" \"a c black\" \"b\"");
    EXPECT_EQ("XPM: pixel of an undefined colour", MessageOf<EImageLoadError>([&] { LoadXPM(undefined, AnyClass); }));
}

TEST(ImageSmallReaders, PnmBitmapsGraymapsAndPixmaps)
{
    struct TRow {
        const char* Name;
        std::string File;
        std::vector<std::uint8_t> Expected;  // image row 0 first
    };
    const TRow rows[] = {
        {"P1 without separators", "P1\n2 1\n01", {255, 255, 255, 0, 0, 0}},
        {"P2", "P2 2 1 4 # comment\n4 2", {255, 255, 255, 127, 127, 127}},
        {"P4", "P4\n3 1\n\x40"s, {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"P5 16-bit", "P5\n1 1\n65535\n\x80\x00"s, {127, 127, 127}},
        {"P6 two rows", "P6\n1 2\n255\n\x01\x02\x03\x04\x05\x06"s, {4, 5, 6, 1, 2, 3}},
    };
    for (const TRow& row : rows) {
        TMemoryStream stream;
        Fill(stream, row.File);
        auto image = LoadPNM(stream, AnyClass);
        EXPECT_EQ(TRGBImage::Class(), image->ImageClass()) << row.Name;
        EXPECT_EQ(row.Expected, Bytes(*image)) << row.Name;
    }
    TMemoryStream zero;
    Fill(zero, "P2 1 1 0 0");
    EXPECT_EQ("PNM: maximum value outside 1..65535", MessageOf<EImageLoadError>([&] { LoadPNM(zero, AnyClass); }));
}

// ---------------------------------------------------------------------------
// Converter and DDS bridges

TEST(ImageConverter, RunsConvertFromPathWithAnArgumentVector)
{
    mirvale_test::ScratchFolder folder;
    // A stand-in converter: the input already is a PNG, so it copies its argument vector's files.
    const std::string script = folder.Path() + "/convert";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\n"
               "echo \"$1|$2\" > \""
            << folder.Path()
            << "/arguments\"\n"
               "in=${1#tiff:}\nout=${2#png:}\ncp \"$in\" \"$out\"\n";
    }
    ::chmod(script.c_str(), 0755);
    TMemoryStream png;
    png.LoadFromFile(Fixture("rgba.png"));
    std::unique_ptr<TZidariImage> image;
    {
        mirvale_test::EnvironmentGuard environment;
        environment.Set("PATH", folder.Path() + ":/usr/bin:/bin");
        image = LoadTIFF(png, AnyClass);
    }
    ASSERT_EQ(TRGBAlphaImage::Class(), image->ImageClass());
    std::ifstream arguments(folder.Path() + "/arguments");
    std::string line;
    std::getline(arguments, line);
    EXPECT_EQ(0u, line.find("tiff:"));
    EXPECT_NE(std::string::npos, line.find("|png:"));
    // Both temporary files are gone.
    const std::string input = line.substr(5, line.find('|') - 5);
    const std::string output = line.substr(line.find("|png:") + 5);
    struct stat st;
    EXPECT_NE(0, ::stat(input.c_str(), &st));
    EXPECT_NE(0, ::stat(output.c_str(), &st));
}

TEST(ImageConverter, MissingConvertNamesTheFormat)
{
    mirvale_test::ScratchFolder folder;
    TMemoryStream stream;
    Fill(stream, "II*\0"s);
    mirvale_test::EnvironmentGuard environment;
    environment.Set("PATH", folder.Path());
    EXPECT_EQ("You must have \"convert\" program from ImageMagick package (available on $PATH) to be able to load "
              "image format \"tiff\"",
              MessageOf<EImageLoadError>([&] { LoadTIFF(stream, AnyClass); }));
}

TEST(ImageDdsBridge, FirstImageIsTakenAndCompressedOnesAreRefused)
{
    TRGBImage image(2, 2);
    image.Clear({{9, 8, 7, 0}});
    TMemoryStream stream;
    SaveDDSOneImage(image, stream);
    stream.SetPosition(0);
    auto back = LoadDDSFirstImage(stream, AnyClass);
    EXPECT_EQ(Bytes(image), Bytes(*back));

    TDDSImage dds;
    dds.Width = 4;
    dds.Height = 4;
    auto* s3tc = new TS3TCImage(4, 4, 1, TS3TCCompression::Dxt1Alpha);
    std::memset(s3tc->RawPixels(), 0, s3tc->Size());
    dds.Images.Add(s3tc);
    TMemoryStream compressed;
    dds.SaveToStream(compressed);
    compressed.SetPosition(0);
    EXPECT_EQ("Cannot load this way image class TS3TCImage",
              MessageOf<EImageLoadError>([&] { LoadDDSFirstImage(compressed, AnyClass); }));
}
