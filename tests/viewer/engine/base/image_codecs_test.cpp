#include "viewer/engine/base/image_codecs.h"

#include "tests/viewer/engine/base/image_test_support.h"
#include "viewer/engine/base/logging.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::string Contents(TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

void PutLE(std::string& s, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// A BMP file with the given header fields, palette and pixel rows (rows as stored).
std::string Bmp(std::int32_t width, std::int32_t height, int bits, const std::string& palette,
                const std::string& pixels, std::uint32_t compression = 0, std::uint32_t colorsUsed = 0)
{
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    PutLE(s, 2, static_cast<std::uint32_t>(54 + palette.size() + pixels.size()), 4);
    PutLE(s, 10, static_cast<std::uint32_t>(54 + palette.size()), 4);
    PutLE(s, 14, 40, 4);
    PutLE(s, 18, static_cast<std::uint32_t>(width), 4);
    PutLE(s, 22, static_cast<std::uint32_t>(height), 4);
    PutLE(s, 26, 1, 2);
    PutLE(s, 28, static_cast<std::uint32_t>(bits), 2);
    PutLE(s, 30, compression, 4);
    PutLE(s, 46, colorsUsed, 4);
    return s + palette + pixels;
}

std::string PaletteEntry(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return std::string{char(b), char(g), char(r), '\0'};
}

std::unique_ptr<TRGBImage> Gradient(std::uint32_t w, std::uint32_t h)
{
    auto result = std::make_unique<TRGBImage>(w, h);
    TRGBImage& image = *result;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            *image.PixelPtr(x, y) = {{std::uint8_t(x * 40), std::uint8_t(y * 60), std::uint8_t(x + y)}};
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// BMP

TEST(ImageBmp, RowsArePaddedAndNegativeHeightReadsTopDown)
{
    // 24-bit, width 3: 9 bytes per row and 3 padding bytes.
    const std::string bottom = "\x01\x02\x03\x04\x05\x06\x07\x08\x09"s + std::string(3, '\0');
    const std::string top = "\x11\x12\x13\x14\x15\x16\x17\x18\x19"s + std::string(3, '\0');
    TMemoryStream up;
    Fill(up, Bmp(3, 2, 24, "", bottom + top));
    TMemoryStream down;
    Fill(down, Bmp(3, -2, 24, "", top + bottom));
    auto a = LoadBMP(up, AnyClass);
    auto b = LoadBMP(down, AnyClass);
    ASSERT_EQ(TRGBImage::Class(), a->ImageClass());
    EXPECT_EQ(Bytes(*a), Bytes(*b));
    EXPECT_EQ((TVector3Byte{{3, 2, 1}}).Data[0], static_cast<TRGBImage&>(*a).PixelPtr(0, 0)[0][0]);
    EXPECT_EQ(0x17, static_cast<TRGBImage&>(*a).PixelPtr(2, 1)[0][2]);
}

TEST(ImageBmp, PixelDepthsDecodeToRGB)
{
    struct TRow {
        const char* Name;
        int Bits;
        std::string Palette;
        std::string Row;
        std::uint32_t ColorsUsed;
        std::vector<std::uint8_t> Expected;  // RGB of the pixels
    };
    const std::string red = PaletteEntry(255, 0, 0), blue = PaletteEntry(0, 0, 255);
    const TRow rows[] = {
        {"1 bit", 1, red + blue, "\x80\0\0\0"s, 0, {0, 0, 255, 255, 0, 0}},
        {"4 bits", 4, red + blue + std::string(14 * 4, '\0'), "\x10\0\0\0"s, 0, {0, 0, 255, 255, 0, 0}},
        {"8 bits, colours used 2", 8, red + blue, "\x01\x00\0\0"s, 2, {0, 0, 255, 255, 0, 0}},
        {"16 bits 5-5-5", 16, "", "\xFF\x7F\x00\x7C"s, 0, {255, 255, 255, 255, 0, 0}},
    };
    for (const TRow& row : rows) {
        std::string palette = row.Palette;
        if (row.Bits == 1)
            palette.resize(8, '\0');
        if (row.Bits == 8 && row.ColorsUsed == 0)
            palette.resize(256 * 4, '\0');
        TMemoryStream stream;
        Fill(stream, Bmp(2, 1, row.Bits, palette, row.Row, 0, row.ColorsUsed));
        auto image = LoadBMP(stream, AnyClass);
        EXPECT_EQ(row.Expected, Bytes(*image)) << row.Name;
    }
}

TEST(ImageBmp, ThirtyTwoBitsCarryAlphaUnlessOnlyRGBIsAllowed)
{
    TMemoryStream stream;
    Fill(stream, Bmp(1, 1, 32, "", "\x01\x02\x03\x80"s));
    auto rgba = LoadBMP(stream, AnyClass);
    ASSERT_EQ(TRGBAlphaImage::Class(), rgba->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{3, 2, 1, 0x80}), Bytes(*rgba));
    stream.SetPosition(0);
    auto rgb = LoadBMP(stream, {TRGBImage::Class()});
    ASSERT_EQ(TRGBImage::Class(), rgb->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{3, 2, 1}), Bytes(*rgb));

    TMemoryStream opaque;
    Fill(opaque, Bmp(1, 1, 24, "", "\x01\x02\x03\0"s));
    auto asAlpha = LoadBMP(opaque, {TRGBAlphaImage::Class()});
    EXPECT_EQ((std::vector<std::uint8_t>{3, 2, 1, 255}), Bytes(*asAlpha));
    opaque.SetPosition(0);
    EXPECT_EQ("Cannot load BMP file (without alpha channel) to required class [TGrayscaleImage]",
              MessageOf<EUnableToLoadImage>([&] { LoadBMP(opaque, {TGrayscaleImage::Class()}); }));
}

TEST(ImageBmp, BadFilesFailWithTheBitmapError)
{
    struct TRow {
        const char* Name;
        std::string File;
        const char* Message;
    };
    std::string wrongSignature = Bmp(1, 1, 24, "", std::string(4, '\0'));
    wrongSignature[0] = 'X';
    const TRow rows[] = {
        {"signature", wrongSignature, "Wrong bitmap: not a bitmap file (first two bytes <> BM)"},
        {"bit count", Bmp(1, 1, 7, "", std::string(4, '\0')),
         "Wrong bitmap : biBitCount doesn't match any allowed value"},
        {"compression", Bmp(1, 1, 24, "", std::string(4, '\0'), 1),
         "TODO: RLE compressed and bitfields bitmaps not implemented yet"},
        {"truncated header", "BM\0\0"s, "Read error: Stream read error"},
        {"palette index", Bmp(2, 1, 8, PaletteEntry(1, 2, 3), "\x00\x05\0\0"s, 0, 1),
         "Wrong bitmap: palette index 5 is outside the palette of 1 colours"},
        {"rows missing", Bmp(100, 100, 24, "", std::string(12, '\0')),
         "Wrong bitmap: image of 100 x 100 does not fit in the file"},
        {"size beyond 32 bits", Bmp(0x7FFFFFFF, -0x7FFFFFFF, 32, "", std::string(16, '\0')),
         "Wrong bitmap: image of 2147483647 x 2147483647 does not fit in the file"},
    };
    for (const TRow& row : rows) {
        TMemoryStream stream;
        Fill(stream, row.File);
        EXPECT_EQ(row.Message, MessageOf<EInvalidBMP>([&] { LoadBMP(stream, AnyClass); })) << row.Name;
    }
}

TEST(ImageBmp, WrongHeaderSizeOnlyWarns)
{
    static std::vector<std::string> warnings;
    warnings.clear();
    TWarningProc old =
        SetOnWarning([](int, const std::string& c, const std::string& m) { warnings.push_back(c + ": " + m); });
    std::string file = Bmp(1, 1, 24, "", "\x01\x02\x03\0"s);
    PutLE(file, 14, 108, 4);
    TMemoryStream stream;
    Fill(stream, file);
    auto image = LoadBMP(stream, AnyClass);
    SetOnWarning(old);
    EXPECT_EQ((std::vector<std::uint8_t>{3, 2, 1}), Bytes(*image));
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("BMP: Wrong size of a bitmap header --- should be 40, is 108", warnings[0]);
}

TEST(ImageBmp, SavedFileHasTheStatedHeaderAndLoadsBack)
{
    auto gradient = Gradient(3, 2);
    TRGBImage& image = *gradient;
    TMemoryStream stream;
    SaveBMP(image, stream);
    const std::string file = Contents(stream);
    ASSERT_EQ(54u + 2 * 12, file.size());
    EXPECT_EQ('B', file[0]);
    EXPECT_EQ(54 + 24, static_cast<unsigned char>(file[2]));
    EXPECT_EQ(24, file[28]);
    // The first stored row is image row 0, blue first.
    EXPECT_EQ(static_cast<char>(image.PixelPtr(0, 0)[0][2]), file[54]);
    stream.SetPosition(0);
    EXPECT_EQ(Bytes(image), Bytes(*LoadBMP(stream, AnyClass)));
    TGrayscaleImage gray(1, 1);
    EXPECT_EQ("Saving to BMP image class TGrayscaleImage not possible",
              MessageOf<EImageSaveError>([&] { SaveBMP(gray, stream); }));
}

// ---------------------------------------------------------------------------
// PPM

TEST(ImagePpm, HeaderTokensCommentsAndSampleSizes)
{
    struct TRow {
        const char* Name;
        std::string File;
        std::vector<std::uint8_t> Expected;  // image row 0 (the last file row) first
    };
    const TRow rows[] = {
        {"binary, comment", "P6 # made by hand\n1 2\n255\n\x01\x02\x03\x04\x05\x06"s, {4, 5, 6, 1, 2, 3}},
        {"maximum 15 scales by 17", "P6\n1 1\n15\n\x01\x0F\x02"s, {17, 255, 34}},
        {"two-byte samples", "P6\n1 1\n65535\n\xFF\xFF\x80\x00\x00\xFF"s, {255, 127, 0}},
        {"ascii", "P3\n2 1\n255\n1 2 3  4 5 6\n", {1, 2, 3, 4, 5, 6}},
        {"ascii above the maximum clamps", "P3 1 1 10 20 5 0 ", {255, 127, 0}},
    };
    for (const TRow& row : rows) {
        TMemoryStream stream;
        Fill(stream, row.File);
        auto image = LoadPPM(stream, AnyClass);
        ASSERT_EQ(TRGBImage::Class(), image->ImageClass()) << row.Name;
        EXPECT_EQ(row.Expected, Bytes(*image)) << row.Name;
    }
}

TEST(ImagePpm, BadFilesFailWithThePpmError)
{
    struct TRow {
        const char* Name;
        std::string File;
        const char* Message;
    };
    const TRow rows[] = {
        {"signature P5", "P5\n1 1\n255\n\x01"s, "Wrong PPM file : Not a PPM beginning : signature is P5 (#80 #53)"},
        {"no white space", "P61 1 255 ", "Wrong PPM file : no whitespace after PPM signature"},
        {"maximum 0", "P6\n1 1\n0\n\x01\x02\x03", "Wrong PPM file : maximum value 0 is outside 1..65535"},
        {"not a number", "P3\n1 x\n255\n", nullptr},
        {"truncated", "P6\n4 4\n255\n\x01", "Wrong PPM file : image of 4 x 4 does not fit in the file"},
        {"size beyond 32 bits", "P6\n2000000000 2000000000\n255\n", nullptr},
    };
    for (const TRow& row : rows) {
        TMemoryStream stream;
        Fill(stream, row.File);
        std::string message = MessageOf<EInvalidPPM>([&] { LoadPPM(stream, AnyClass); });
        if (row.Message) {
            EXPECT_EQ(row.Message, message) << row.Name;
        } else {
            EXPECT_NE("(no exception)", message) << row.Name;
        }
    }
    TMemoryStream notNumber;
    Fill(notNumber, "P3\n1 x\n255\n");
    EXPECT_EQ(0u, MessageOf<EInvalidPPM>([&] { LoadPPM(notNumber, AnyClass); }).find("Convert error : "));
}

TEST(ImagePpm, AsciiRowsBreakAfterEveryFifthPixel)
{
    TRGBImage image(12, 1);
    image.Clear({{1, 2, 3, 0}});
    TMemoryStream stream;
    SavePPM(image, stream, false);
    const std::string text = Contents(stream);
    const std::string pixel = "1 2 3 ";
    const std::string five = pixel + pixel + pixel + pixel + pixel;
    EXPECT_EQ("P3\n12 1\n255\n" + five + "\n" + five + "\n" + pixel + pixel, text);
    stream.SetPosition(0);
    EXPECT_EQ(Bytes(image), Bytes(*LoadPPM(stream, AnyClass)));
}

TEST(ImagePpm, BinaryWriteStartsWithTheTopRow)
{
    auto gradient = Gradient(2, 3);
    TRGBImage& image = *gradient;
    TMemoryStream stream;
    SavePPM(image, stream, true);
    const std::string file = Contents(stream);
    ASSERT_EQ(std::string("P6\n2 3\n255\n").size() + 18, file.size());
    EXPECT_EQ(static_cast<char>(image.PixelPtr(0, 2)[0][1]), file[11 + 1]);
    stream.SetPosition(0);
    EXPECT_EQ(Bytes(image), Bytes(*LoadPPM(stream, AnyClass)));
}

// ---------------------------------------------------------------------------
// IPLab

TEST(ImageIPLab, TakesTheHighByteOfEachSample)
{
    std::string file(2120, '\0');
    PutLE(file, 5, 6, 2);
    PutLE(file, 7, 2, 4);
    PutLE(file, 11, 2, 4);
    file += "\x00\x10\x00\x20\x00\x30\x00\x40"s;
    TMemoryStream stream;
    Fill(stream, file);
    auto image = LoadIPLab(stream, AnyClass);
    ASSERT_EQ(2u, image->Width());
    // The first file row is the top row.
    EXPECT_EQ((std::vector<std::uint8_t>{0x30, 0x30, 0x30, 0x40, 0x40, 0x40, 0x10, 0x10, 0x10, 0x20, 0x20, 0x20}),
              Bytes(*image));
    std::string wrongType = file;
    PutLE(wrongType, 5, 7, 2);
    TMemoryStream bad;
    Fill(bad, wrongType);
    EXPECT_EQ("IPLab file typeflag not supported", MessageOf<ECheckFailed>([&] { LoadIPLab(bad, AnyClass); }));
}

// ---------------------------------------------------------------------------
// RGBE

TEST(ImageRgbe, PixelConversionsBothWays)
{
    TVector3Single c = RGBEToFloat({{128, 64, 0, 129}});
    EXPECT_FLOAT_EQ(1.0f, c[0]);
    EXPECT_FLOAT_EQ(0.5f, c[1]);
    EXPECT_FLOAT_EQ(0.0f, c[2]);
    EXPECT_FLOAT_EQ(0.0f, RGBEToFloat({{200, 200, 200, 0}})[0]);
    const TVector4Byte e = FloatToRGBE({{1, 0.5f, 0}});
    EXPECT_EQ((std::vector<int>{128, 64, 0, 129}), (std::vector<int>{e[0], e[1], e[2], e[3]}));
    const TVector4Byte black = FloatToRGBE({{1e-8f, 0, 0}});
    EXPECT_EQ(0, black[3]);
    const TVector4Byte huge = FloatToRGBE({{1e38f, 0, 0}});
    EXPECT_EQ(255, huge[3]);
}

TEST(ImageRgbe, FlatAndRunLengthRowsDecode)
{
    // 2 rows of 3 pixels: the top row run-length encoded, the bottom one flat with a repeat marker.
    std::string file = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n";
    file += "\x02\x02\x00\x03"s;
    file += "\x83\x80"s;  // red: 128 three times
    file += "\x03\x40\x20\x00"s;  // green: 64, 32, 0 literally
    file += "\x83\x00"s;  // blue: 0
    file += "\x83\x81"s;  // exponent 129
    file += "\x80\x80\x80\x81"s;  // bottom row: pixel 0
    file += "\x01\x01\x01\x02"s;  // repeated twice
    TMemoryStream stream;
    Fill(stream, file);
    auto image = LoadRGBE(stream, AnyClass);
    ASSERT_EQ(TRGBFloatImage::Class(), image->ImageClass());
    auto& floats = static_cast<TRGBFloatImage&>(*image);
    EXPECT_FLOAT_EQ(1.0f, floats.PixelPtr(2, 0)[0][2]);
    EXPECT_FLOAT_EQ(0.5f, floats.PixelPtr(0, 1)[0][1]);
    EXPECT_FLOAT_EQ(0.25f, floats.PixelPtr(1, 1)[0][1]);
    stream.SetPosition(0);
    auto bytes = LoadRGBE(stream, {TRGBImage::Class()});
    EXPECT_EQ(TRGBImage::Class(), bytes->ImageClass());
    EXPECT_EQ(128, static_cast<TRGBImage&>(*bytes).PixelPtr(0, 1)[0][1]);  // 0.5 × 255 = 127.5 → 128
}

TEST(ImageRgbe, BadFilesFail)
{
    const std::string header = "#?RADIANCE\n\n-Y 1 +X 2\n";
    struct TRow {
        const char* Name;
        std::string File;
        const char* Message;
    };
    const TRow rows[] = {
        {"zero marker", header + "\x02\x02\x00\x02\x00"s, "ByteMarker starting RLE run is = 0"},
        {"literal past the row", header + "\x02\x02\x00\x02\x05\x01\x02\x03\x04\x05"s,
         "RLE run of 5 pixels passes the end of the row (2 pixels left)"},
        {"repeat past the row", header + "\x02\x02\x00\x02\xFF\x01"s,
         "RLE run of 127 pixels passes the end of the row (2 pixels left)"},
        {"old repeat past the row", header + "\x10\x10\x10\x80\x01\x01\x01\x09"s,
         "Repeated pixels pass the end of the row (1 pixels left)"},
        {"size beyond the file", "#?RADIANCE\n\n-Y 100000 +X 100000\n\x01\x01\x01\x01",
         "RGBE image of 100000 x 100000 does not fit in the file"},
    };
    for (const TRow& row : rows) {
        TMemoryStream stream;
        Fill(stream, row.File);
        EXPECT_EQ(row.Message, MessageOf<EInvalidRGBE>([&] { LoadRGBE(stream, AnyClass); })) << row.Name;
    }
    TMemoryStream xyze;
    Fill(xyze, "#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n");
    EXPECT_EQ(0u, MessageOf<ECheckFailed>([&] {
                      LoadRGBE(xyze, AnyClass);
                  }).find("TODO: reading XYZE images not implemented yet."));
    TMemoryStream plain;
    Fill(plain, header + std::string(8, '\x01'));
    EXPECT_EQ("Cannot load RGBE file to required class [TGrayscaleImage]",
              MessageOf<EUnableToLoadImage>([&] { LoadRGBE(plain, {TGrayscaleImage::Class()}); }));
}

TEST(ImageRgbe, SavedFileLoadsBackWithTheSameFloats)
{
    TRGBFloatImage image(2, 2);
    image.RGBFloatPixels()[0] = {{1, 0.5f, 0}};
    image.RGBFloatPixels()[1] = {{4, 2, 1}};
    image.RGBFloatPixels()[2] = {{0, 0, 0}};
    image.RGBFloatPixels()[3] = {{0.125f, 0.25f, 0.0625f}};
    TMemoryStream stream;
    SaveRGBE(image, stream);
    const std::string file = Contents(stream);
    EXPECT_EQ(0u, file.find("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\nSOFTWARE="));
    EXPECT_NE(std::string::npos, file.find("\n\n-Y 2 +X 2\n"));
    stream.SetPosition(0);
    auto back = LoadRGBE(stream, AnyClass);
    EXPECT_EQ(Bytes(image), Bytes(*back));
    TGrayscaleImage gray(1, 1);
    EXPECT_EQ("Saving to RGBE image class TGrayscaleImage not possible",
              MessageOf<EImageSaveError>([&] { SaveRGBE(gray, stream); }));
}
