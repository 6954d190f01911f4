#include "viewer/engine/base/image_dds.h"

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

constexpr std::uint32_t Caps = 0x1, HeightFlag = 0x2, WidthFlag = 0x4, Pitch = 0x8, PixelFormat = 0x1000;
constexpr std::uint32_t MipmapCountFlag = 0x20000, LinearSize = 0x80000, DepthFlag = 0x800000;
constexpr std::uint32_t Required = Caps | HeightFlag | WidthFlag | PixelFormat;
constexpr std::uint32_t AlphaPixels = 0x1, FourCC = 0x4, Rgb = 0x40, Luminance = 0x20000;
constexpr std::uint32_t Complex = 0x8, Mipmap = 0x400000;
constexpr std::uint32_t CubeMap = 0x200, PositiveX = 0x400, NegativeZ = 0x8000, Volume = 0x200000;

// The header fields a test sets; the rest stay 0.
struct TDdsHeader {
    std::uint32_t Flags = Required;
    std::uint32_t Width = 1, Height = 1, PitchOrLinear = 0, Depth = 0, MipmapCount = 0;
    std::uint32_t PfFlags = Rgb, BitCount = 24;
    const char* FourCCText = "";
    std::uint32_t Masks[4] = {0xFF0000, 0xFF00, 0xFF, 0};
    std::uint32_t Caps1 = 0, Caps2 = 0;
    std::uint32_t HeaderSize = 124, PixelFormatSize = 32;
};

void PutLE(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

std::string Dds(const TDdsHeader& h, const std::string& data)
{
    std::string s(128, '\0');
    std::memcpy(&s[0], "DDS ", 4);
    PutLE(s, 4, h.HeaderSize);
    PutLE(s, 8, h.Flags);
    PutLE(s, 12, h.Height);
    PutLE(s, 16, h.Width);
    PutLE(s, 20, h.PitchOrLinear);
    PutLE(s, 24, h.Depth);
    PutLE(s, 28, h.MipmapCount);
    PutLE(s, 76, h.PixelFormatSize);
    PutLE(s, 80, h.PfFlags);
    std::memcpy(&s[84], h.FourCCText, std::strlen(h.FourCCText));
    PutLE(s, 88, h.BitCount);
    for (int i = 0; i < 4; ++i)
        PutLE(s, 92 + 4 * i, h.Masks[i]);
    PutLE(s, 108, h.Caps1);
    PutLE(s, 112, h.Caps2);
    return s + data;
}

void Load(TDDSImage& dds, const std::string& file)
{
    TMemoryStream stream;
    MemoryStreamLoadFromString(stream, file, true);
    dds.LoadFromStream(stream);
}

std::vector<std::uint8_t> Bytes(const TEncodedImage* image, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(image->RawPixels());
    return std::vector<std::uint8_t>(p, p + size);
}

}  // namespace

TEST(ImageDds, ChannelMasksDecodeToBytes)
{
    // 16-bit 565: white, pure red.
    TDdsHeader h;
    h.Width = 2;
    h.BitCount = 16;
    h.Masks[0] = 0xF800;
    h.Masks[1] = 0x07E0;
    h.Masks[2] = 0x001F;
    TDDSImage dds;
    Load(dds, Dds(h, std::string("\xFF\xFF\x00\xF8", 4)));
    ASSERT_EQ(1, dds.Images.Count());
    ASSERT_EQ(TRGBImage::Class(), dds.Images[0]->ImageClass());
    EXPECT_EQ((std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0}), Bytes(dds.Images[0], 6));

    // 5-bit 10000 widens to 128: the lowest bit is not set.
    TDDSPixelFormat pf;
    pf.RGBBitCount = 16;
    pf.RBitMask = 0xF800;
    TDDSRowReader reader(pf, 1, 0);
    TMemoryStream row;
    MemoryStreamLoadFromString(row, std::string("\x00\x80", 2), true);
    reader.ReadRow(row);
    EXPECT_EQ(128, reader.Channel(TDDSRowReader::ChannelRed));
}

TEST(ImageDds, UncompressedLayoutsGiveTheirClasses)
{
    struct TRow {
        const char* Name;
        std::uint32_t PfFlags, BitCount, R, G, B, A;
        std::string Pixel;
        TImageClass Class;
        std::vector<std::uint8_t> Expected;
    };
    const TRow rows[] = {
        {"BGRA copied and swapped",
         Rgb | AlphaPixels,
         32,
         0xFF0000,
         0xFF00,
         0xFF,
         0xFF000000,
         std::string("\x01\x02\x03\x04", 4),
         TRGBAlphaImage::Class(),
         {3, 2, 1, 4}},
        {"RGBA copied",
         Rgb | AlphaPixels,
         32,
         0xFF,
         0xFF00,
         0xFF0000,
         0xFF000000,
         std::string("\x01\x02\x03\x04", 4),
         TRGBAlphaImage::Class(),
         {1, 2, 3, 4}},
        {"32-bit without alpha decodes 4 bytes",
         Rgb,
         32,
         0xFF0000,
         0xFF00,
         0xFF,
         0,
         std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8),
         TRGBImage::Class(),
         {3, 2, 1, 7, 6, 5}},
        {"luminance", Luminance, 8, 0xFF, 0, 0, 0, std::string("\x33\x44", 2), TGrayscaleImage::Class(), {0x33, 0x44}},
        {"luminance alpha",
         Luminance | AlphaPixels,
         16,
         0xFF,
         0,
         0,
         0xFF00,
         std::string("\x33\x44\x55\x66", 4),
         TGrayscaleAlphaImage::Class(),
         {0x33, 0x44, 0x55, 0x66}},
        {"luminance 4-4",
         Luminance | AlphaPixels,
         8,
         0x0F,
         0,
         0,
         0xF0,
         std::string("\x1F\xF1", 2),
         TGrayscaleAlphaImage::Class(),
         {0xFF, 0x1F, 0x1F, 0xFF}},
        {"pure alpha",
         AlphaPixels,
         8,
         0,
         0,
         0,
         0xFF,
         std::string("\x10\x20", 2),
         TGrayscaleAlphaImage::Class(),
         {255, 0x10, 255, 0x20}},
    };
    for (const TRow& row : rows) {
        TDdsHeader h;
        h.Width = 2;
        h.PfFlags = row.PfFlags;
        h.BitCount = row.BitCount;
        h.Masks[0] = row.R;
        h.Masks[1] = row.G;
        h.Masks[2] = row.B;
        h.Masks[3] = row.A;
        std::string pixels = row.Pixel;
        if (pixels.size() < 2 * row.BitCount / 8)
            pixels += pixels;
        TDDSImage dds;
        Load(dds, Dds(h, pixels));
        ASSERT_EQ(row.Class, dds.Images[0]->ImageClass()) << row.Name;
        const auto& image = static_cast<const TZidariImage&>(*dds.Images[0]);
        std::vector<std::uint8_t> expected = row.Expected;
        if (expected.size() < image.Size())
            expected.insert(expected.end(), row.Expected.begin(), row.Expected.end());
        EXPECT_EQ(expected, Bytes(&image, image.Size())) << row.Name;
    }
}

TEST(ImageDds, RowsRunTopDownAndPitchPaddingIsSkippedOnLevelZeroOnly)
{
    // 1 x 2 RGB with a pitch of 4 bytes, then a 1 x 1 mipmap without padding.
    TDdsHeader h;
    h.Flags |= Pitch | MipmapCountFlag;
    h.Height = 2;
    h.Width = 1;
    h.PitchOrLinear = 4;
    h.Caps1 = Complex | Mipmap;
    h.MipmapCount = 2;
    h.Masks[0] = 0xFF;
    h.Masks[2] = 0xFF0000;
    TDDSImage dds;
    Load(dds, Dds(h, std::string("\x01\x02\x03\xEE\x04\x05\x06\xEE\x07\x08\x09", 11)));
    ASSERT_EQ(2, dds.Images.Count());
    EXPECT_TRUE(dds.Mipmaps);
    // The first file row is the top row.
    EXPECT_EQ((std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3}), Bytes(dds.Images[0], 6));
    EXPECT_EQ((std::vector<std::uint8_t>{7, 8, 9}), Bytes(dds.Images[1], 3));
}

TEST(ImageDds, MipmapChainsHalveDownToOnePixel)
{
    TDdsHeader h;
    h.Flags |= MipmapCountFlag;
    h.Caps1 = Complex | Mipmap;
    h.Width = 256;
    h.Height = 1;
    h.MipmapCount = 9;
    h.PfFlags = Luminance;
    h.BitCount = 8;
    h.Masks[0] = 0xFF;
    h.Masks[1] = h.Masks[2] = 0;
    TDDSImage dds;
    Load(dds, Dds(h, std::string(511, 'x')));
    ASSERT_EQ(9, dds.Images.Count());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(256u >> i, dds.Images[i]->Width());

    h.Width = 300;
    h.Height = 200;
    EXPECT_EQ("DDS image has mipmaps, but width or height are not a power of 2: 300 x 200",
              MessageOf<EInvalidDDS>([&] { Load(dds, Dds(h, std::string(60000, 'x'))); }));
}

TEST(ImageDds, PartialCubeMapHoldsOnlyItsFaces)
{
    TDdsHeader h;
    h.Caps1 = Complex;
    h.Caps2 = CubeMap | PositiveX | NegativeZ;
    h.PfFlags = Luminance;
    h.BitCount = 8;
    h.Masks[0] = 0xFF;
    h.Masks[1] = h.Masks[2] = 0;
    TDDSImage dds;
    Load(dds, Dds(h, std::string("\x0A\x0B", 2)));
    EXPECT_EQ(TDDSType::dtCubeMap, dds.DDSType);
    ASSERT_EQ(2, dds.Images.Count());
    ASSERT_NE(nullptr, dds.CubeMapImage(dcsPositiveX, 0));
    ASSERT_NE(nullptr, dds.CubeMapImage(dcsNegativeZ, 0));
    EXPECT_EQ(0x0A, static_cast<const std::uint8_t*>(dds.CubeMapImage(dcsPositiveX, 0)->RawPixels())[0]);
    EXPECT_EQ(0x0B, static_cast<const std::uint8_t*>(dds.CubeMapImage(dcsNegativeZ, 0)->RawPixels())[0]);
    EXPECT_EQ(nullptr, dds.CubeMapImage(dcsPositiveY, 0));
}

TEST(ImageDds, S3TCDataIsFlippedAndLinearSizeOnlyWarns)
{
    Warnings.clear();
    TWarningProc old = SetOnWarning(&RecordWarning);
    TDdsHeader h;
    h.Flags |= LinearSize;
    h.PitchOrLinear = 99;
    h.Width = 4;
    h.Height = 2;
    h.PfFlags = FourCC;
    h.FourCCText = "DXT1";
    TDDSImage dds;
    Load(dds, Dds(h, std::string("\x01\x02\x03\x04\x10\x20\x30\x40", 8)));
    SetOnWarning(old);
    ASSERT_EQ(TS3TCImage::Class(), dds.Images[0]->ImageClass());
    auto& s3tc = static_cast<TS3TCImage&>(*dds.Images[0]);
    EXPECT_EQ(TS3TCCompression::Dxt1Alpha, s3tc.Compression());
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4, 0x20, 0x10, 0x30, 0x40}), Bytes(&s3tc, 8));
    ASSERT_EQ(1u, Warnings.size());
    EXPECT_EQ("DDS: DDS header indicates different S3TC compressed image size (99) than our image unit (8)",
              Warnings[0]);
}

TEST(ImageDds, SavedFilesLoadAgainWithTheSameImages)
{
    struct TRow {
        TDDSType Type;
        bool Mipmaps;
        TDDSCubeMapSides Sides;
        std::uint32_t Depth;
    };
    const TRow rows[] = {
        {TDDSType::dtTexture, true, 0, 1}, {TDDSType::dtCubeMap, false, 0x21, 1}, {TDDSType::dtVolume, false, 0, 3}};
    for (TImageClass c :
         {TGrayscaleImage::Class(), TGrayscaleAlphaImage::Class(), TRGBImage::Class(), TRGBAlphaImage::Class()}) {
        for (const TRow& row : rows) {
            TDDSImage dds;
            dds.Width = 4;
            dds.Height = 2;
            dds.DDSType = row.Type;
            dds.Mipmaps = row.Mipmaps;
            dds.MipmapsCount = row.Mipmaps ? 3 : 1;
            dds.CubeMapSides = row.Sides;
            dds.Depth = row.Depth;
            const int count = row.Mipmaps ? 3 : (row.Sides ? 2 : 1);
            for (int i = 0; i < count; ++i) {
                const std::uint32_t w = row.Mipmaps ? 4u >> i : 4, hh = row.Mipmaps ? std::max(1u, 2u >> i) : 2;
                std::unique_ptr<TZidariImage> image = c->Create(w, hh, row.Depth);
                auto* p = static_cast<std::uint8_t*>(image->RawPixels());
                for (std::size_t k = 0; k < image->Size(); ++k)
                    p[k] = static_cast<std::uint8_t>(k * 7 + i);
                dds.Images.Add(image.release());
            }
            TMemoryStream stream;
            dds.SaveToStream(stream);
            stream.SetPosition(0);
            TDDSImage back;
            back.LoadFromStream(stream);
            ASSERT_EQ(dds.Images.Count(), back.Images.Count()) << c->Name;
            EXPECT_EQ(row.Type, back.DDSType);
            EXPECT_EQ(row.Sides, back.CubeMapSides);
            for (int i = 0; i < count; ++i) {
                const auto& a = static_cast<const TZidariImage&>(*dds.Images[i]);
                ASSERT_EQ(c, back.Images[i]->ImageClass());
                EXPECT_EQ(Bytes(&a, a.Size()), Bytes(back.Images[i], a.Size())) << c->Name << " " << i;
                EXPECT_EQ(a.Depth(), back.Images[i]->Depth());
            }
        }
    }

    // S3TC data is written flipped back, so it loads as it was.
    TDDSImage dds;
    dds.Width = 4;
    dds.Height = 4;
    auto* s3tc = new TS3TCImage(4, 4, 1, TS3TCCompression::Dxt5);
    std::memset(s3tc->RawPixels(), 0, 16);
    static_cast<std::uint8_t*>(s3tc->RawPixels())[12] = 0x5A;
    dds.Images.Add(s3tc);
    TMemoryStream stream;
    dds.SaveToStream(stream);
    stream.SetPosition(0);
    TDDSImage back;
    back.LoadFromStream(stream);
    EXPECT_EQ(Bytes(s3tc, 16), Bytes(back.Images[0], 16));
}

TEST(ImageDds, HostileHeadersFailWithTheDdsError)
{
    struct TRow {
        const char* Name;
        TDdsHeader Header;
        std::string Data;
        const char* Message;
    };
    std::vector<TRow> rows;
    auto add = [&rows](const char* name, auto change, const char* message, std::string data = std::string(64, 'x')) {
        TDdsHeader h;
        change(h);
        rows.push_back({name, h, data, message});
    };
    add(
        "header size", [](TDdsHeader& h) { h.HeaderSize = 100; }, "Wrong DDS file: DDS header size incorrect");
    add(
        "no width", [](TDdsHeader& h) { h.Flags &= ~WidthFlag; }, "Wrong DDS file: Missing DDSD_WIDTH");
    add(
        "mipmap count zero",
        [](TDdsHeader& h) {
            h.Flags |= MipmapCountFlag;
            h.Caps1 = Complex | Mipmap;
        },
        "Wrong DDS file: Specified mipmaps, but mipmap count is zero");
    add(
        "mipmap count 0xFFFFFFFF",
        [](TDdsHeader& h) {
            h.Flags |= MipmapCountFlag;
            h.Caps1 = Complex | Mipmap;
            h.Width = 4;
            h.Height = 4;
            h.MipmapCount = 0xFFFFFFFF;
        },
        "Wrong DDS file: Mipmap count 4294967295 is larger than the 3 levels of a 4 x 4 image");
    add(
        "cube and volume", [](TDdsHeader& h) { h.Caps2 = CubeMap | Volume; },
        "Wrong DDS file: DDS capabilities indicate CUBEMAP and VOLUME texture at the same time");
    add(
        "cube without faces", [](TDdsHeader& h) { h.Caps2 = CubeMap; },
        "Wrong DDS file: DDS file is a cube map, but all six sides of the cube are missing");
    add(
        "volume without depth flag", [](TDdsHeader& h) { h.Caps2 = Volume; },
        "Wrong DDS file: Missing DDSD_DEPTH, but DDS is a VOLUME texture");
    add(
        "pixel format size", [](TDdsHeader& h) { h.PixelFormatSize = 31; },
        "Wrong DDS file: Incorrect size of DDS pixel format record");
    add(
        "bit count not bytes", [](TDdsHeader& h) { h.BitCount = 12; },
        "Wrong DDS file: Invalid DDS pixel format: only RGBBitCount being multiple of 8 is supported. Please "
        "report with sample image");
    add(
        "bit count over 32", [](TDdsHeader& h) { h.BitCount = 40; },
        "Unsupported DDS pixel format: more than 32 bits per pixel (RGBitCount is 40). Please report with sample "
        "image");
    add(
        "palette", [](TDdsHeader& h) { h.PfFlags = 0x20; },
        "TODO: Unsupported pixel format for DDS: palette images not supported now, please report with sample "
        "image");
    add(
        "unknown FourCC",
        [](TDdsHeader& h) {
            h.PfFlags = FourCC;
            h.FourCCText = "AB\x01";
        },
        "Unsupported texture compression for DDS: FourCC is \"AB#1#0\"");
    add(
        "float FourCC",
        [](TDdsHeader& h) {
            h.PfFlags = FourCC;
            h.FourCCText = "\x71";
        },
        "Unsupported texture compression for DDS: FourCC indicates float texture, not supported yet");
    add(
        "data missing",
        [](TDdsHeader& h) {
            h.Width = 100;
            h.Height = 100;
        },
        "Wrong DDS file: DDS image of 100 x 100 x 1 with 1 images does not fit in the file");
    add(
        "size beyond 32 bits",
        [](TDdsHeader& h) {
            h.Width = 0xFFFFFFFF;
            h.Height = 0xFFFFFFFF;
            h.Flags |= Pitch;
            h.PitchOrLinear = 0xFFFFFFFF;
        },
        "Wrong DDS file: DDS image of 4294967295 x 4294967295 x 1 with 1 images does not fit in the file");
    add(
        "huge volume",
        [](TDdsHeader& h) {
            h.Flags |= DepthFlag;
            h.Caps1 = Complex;
            h.Caps2 = Volume;
            h.Width = 65536;
            h.Height = 65536;
            h.Depth = 65536;
            h.PfFlags = FourCC;
            h.FourCCText = "DXT5";
        },
        "Wrong DDS file: DDS image of 65536 x 65536 x 65536 with 1 images does not fit in the file");
    for (const TRow& row : rows) {
        TDDSImage dds;
        EXPECT_EQ(row.Message, MessageOf<EInvalidDDS>([&] { Load(dds, Dds(row.Header, row.Data)); })) << row.Name;
    }
    TDDSImage dds;
    EXPECT_EQ("Wrong DDS file: DDS file beginning (magic number) invalid, maybe this is not really a DDS file",
              MessageOf<EInvalidDDS>([&] { Load(dds, "PNG?"); }));
    EXPECT_EQ("Read error: Stream read error", MessageOf<EInvalidDDS>([&] { Load(dds, "DDS "); }));
}

TEST(ImageDds, AlphaOnlyWithoutFlagsWarnsAndLoads)
{
    Warnings.clear();
    TWarningProc old = SetOnWarning(&RecordWarning);
    TDdsHeader h;
    h.PfFlags = 0;
    h.BitCount = 8;
    h.Masks[0] = h.Masks[1] = h.Masks[2] = 0;
    h.Masks[3] = 0xFF;
    TDDSImage dds;
    Load(dds, Dds(h, std::string("\x42", 1)));
    SetOnWarning(old);
    EXPECT_EQ((std::vector<std::uint8_t>{255, 0x42}), Bytes(dds.Images[0], 2));
    ASSERT_EQ(1u, Warnings.size());
    EXPECT_EQ(0u, Warnings[0].find("DDS image: Invalid DDS pixel format: no flag specified"));
}

TEST(ImageDds, FirstImageCanOutliveTheDds)
{
    TEncodedImage* first;
    {
        TDdsHeader h;
        TDDSImage dds;
        Load(dds, Dds(h, std::string("\x01\x02\x03", 3)));
        first = dds.Images[0];
        dds.OwnsFirstImage = false;
    }
    EXPECT_EQ(1u, first->Width());
    delete first;
    EXPECT_TRUE(TDDSImage::MatchesURL("texture.dds"));
    EXPECT_TRUE(TDDSImage::MatchesURL("file:///a/b/TEXTURE.DDS"));
    EXPECT_FALSE(TDDSImage::MatchesURL("texture.png"));
}
