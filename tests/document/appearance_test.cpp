#include "document/appearance.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "foundation/file_refs.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "tests/document/document_test_support.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::Wide;

const char16_t* const kDefaultText = u"||0|0|0|0|-1|0|0|0|0|0|0|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xEFDEDEDE|0|0|0|";

// A reader over an empty text whose file version the test chooses.
struct VersionReader : CPlStringReader {
    explicit VersionReader(int version) : CPlStringReader(CPlStringA(), 0) { FileVersion = version; }
};

// An appearance with every field away from its default.
CPlAppearance Filled()
{
    CPlAppearance a;
    a.reserved0 = 7;
    a.color = 0x123456;
    a.tiles = 1;
    a.tilePattern = 2;
    a.tileWidth = 30.5;
    a.tileHeight = 12.25;
    a.tileAngle = 45;
    a.tilePoint = CPlDPoint(1.5, -2.5);
    a.tileLengthX = 3;
    a.tileCode = 9;
    a.tileColorA = 0xABCDEF;
    a.tileLengthZ = 4.75;
    a.tileColorB = 0x010203;
    a.color2 = 0x00FF00;
    a.transparency = 40;
    a.transparency2 = 60;
    a.jointColor = 0x808080;
    a.textureOptions = 5;
    a.textureKey = u"lib:oak";
    return a;
}

void ExpectSameFields(const CPlAppearance& a, const CPlAppearance& b)
{
    EXPECT_EQ(a.reserved0, b.reserved0);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.tiles, b.tiles);
    EXPECT_EQ(a.tilePattern, b.tilePattern);
    EXPECT_EQ(a.tileWidth, b.tileWidth);
    EXPECT_EQ(a.tileHeight, b.tileHeight);
    EXPECT_EQ(a.tileAngle, b.tileAngle);
    EXPECT_EQ(a.tilePoint.x, b.tilePoint.x);
    EXPECT_EQ(a.tilePoint.y, b.tilePoint.y);
    EXPECT_EQ(a.tileLengthX, b.tileLengthX);
    EXPECT_EQ(a.tileCode, b.tileCode);
    EXPECT_EQ(a.tileColorA, b.tileColorA);
    EXPECT_EQ(a.tileLengthZ, b.tileLengthZ);
    EXPECT_EQ(a.tileColorB, b.tileColorB);
    EXPECT_EQ(a.color2, b.color2);
    EXPECT_EQ(a.texture2, b.texture2);
    EXPECT_EQ(a.transparency, b.transparency);
    EXPECT_EQ(a.transparency2, b.transparency2);
    EXPECT_EQ(a.jointColor, b.jointColor);
    EXPECT_EQ(a.textureOptions, b.textureOptions);
    EXPECT_EQ(a.textureKey, b.textureKey);
}

TEST(AppearanceText, DefaultIsWrittenAsTheDocumentedLine)
{
    CPlAppearance a;
    EXPECT_EQ(a.ToText(nullptr), CPlStringW(kDefaultText));
}

TEST(AppearanceText, DefaultLineReadsBackToEveryDefaultKeepingKeyAndGeneratedFile)
{
    CPlAppearance a = Filled();
    a.generatedFile = u"/cache/tc.png";
    a.FromText(kDefaultText, nullptr);
    CPlAppearance expected;
    expected.textureKey = u"lib:oak";  // no token follows the trailing "|"
    ExpectSameFields(a, expected);
    EXPECT_EQ(a.generatedFile, CPlStringW(u"/cache/tc.png"));
}

TEST(AppearanceText, EveryFieldSurvivesWriteAndRead)
{
    CPlAppearance a = Filled();
    a.texture = u"/tex/oak.jpg";
    a.texture2 = u"/tex/pine.jpg";
    a.transparency = -1;  // the low 16 bits of negative values too
    CPlStringW text = a.ToText(nullptr);
    EXPECT_EQ(text,
              CPlStringW(u"/tex/oak.jpg|/tex/pine.jpg|7|1|2|45|9|30.5|12.25|3|1.5|-2.5|4.75|0x123456|0xABCDEF|0x010203|"
                         u"0x00FF00|0x808080|5|-1|60|lib:oak"));
    CPlAppearance b;
    b.FromText(text, nullptr);
    ExpectSameFields(a, b);
}

TEST(AppearanceText, MissingAndUnreadableTokensKeepTheirValuesAndSurplusIsIgnored)
{
    CPlAppearance a = Filled();
    a.FromText(u"|||x|||||abc|||||||zz", nullptr);
    ExpectSameFields(a, Filled());
    a.FromText(CPlStringW(kDefaultText) + u"key|surplus|more", nullptr);
    EXPECT_EQ(a.textureKey, CPlStringW(u"key"));
    EXPECT_EQ(a.color, 0xFFFFFFu);
}

TEST(AppearanceText, FourTokensWithAReaderChangeOnlyNamesReservedAndTiles)
{
    CPlAppearance a = Filled();
    VersionReader reader(720);
    a.FromText(u"a.jpg|b.jpg|0|1", &reader);
    CPlAppearance expected = Filled();
    expected.texture = reader.MapFileName(u"a.jpg");
    expected.texture2 = reader.MapFileName(u"b.jpg");
    expected.reserved0 = 0;
    expected.tiles = 1;
    ExpectSameFields(a, expected);
}

TEST(AppearanceText, ColourOnlyTilesOfOlderDocumentsGetThePhysicalSizeOption)
{
    struct Row {
        int version;  // -1: no reader
        const char16_t* texture;
        int tiles;
        int options;
        int expected;
    } rows[] = {
        {719, u"", 1, 0, 1}, {0, u"", 1, 0, 1},  // a reader whose document never set its version
        {720, u"", 1, 0, 0}, {-1, u"", 1, 0, 0},  {719, u"/t/oak.jpg", 1, 0, 0},
        {719, u"", 0, 0, 0}, {719, u"", 1, 4, 4},
    };
    for (const Row& row : rows) {
        CPlAppearance source;
        source.texture = row.texture;
        source.tiles = row.tiles;
        source.textureOptions = row.options;
        CPlAppearance a;
        VersionReader reader(row.version < 0 ? 0 : row.version);
        a.FromText(source.ToText(nullptr), row.version < 0 ? nullptr : &reader);
        EXPECT_EQ(a.textureOptions, row.expected) << "version " << row.version << " tiles " << row.tiles;
    }
}

TEST(AppearanceText, WriterStoresNamesRelativeToTheDocumentAndReaderResolvesThem)
{
    mirvale_test::ScratchFolder folder;
    CPlAppearance a;
    a.texture = Wide(folder / "oak.jpg");
    a.texture2 = u"http://example.org/a.jpg";
    CPlStringW text;
    {
        CPlIniWriter writer(Wide(folder / "doc.mvp"));
        text = a.ToText(&writer);
    }
    EXPECT_EQ(text.Left(33), CPlStringW(u"oak.jpg|http://example.org/a.jpg|"));

    std::string path = folder.Write("doc.ini", "[S]\nA=x\n");
    CPlIniFileReader reader(Wide(path), 0);
    CPlAppearance b;
    b.FromText(text, &reader);
    EXPECT_EQ(b.texture, Wide(folder / "oak.jpg"));
    EXPECT_EQ(b.texture2, CPlStringW(u"http://example.org/a.jpg"));
}

TEST(AppearanceText, NamesHoldingBarsSurviveAndOlderNamesReadUnchanged)
{
    CPlAppearance a;
    a.texture = u"/tex/a|b%7C.jpg";
    a.texture2 = u"/tex/100% grey.png";
    a.textureKey = u"key|1";
    CPlStringW text = a.ToText(nullptr);
    EXPECT_EQ(text.Left(40), CPlStringW(u"/tex/a%7Cb%257C.jpg|/tex/100% grey.png|0"));
    CPlAppearance b;
    b.FromText(text, nullptr);
    EXPECT_EQ(b.texture, a.texture);
    EXPECT_EQ(b.texture2, a.texture2);
    EXPECT_EQ(b.textureKey, a.textureKey);
    EXPECT_EQ(b.tileCode, -1);

    // A URL keeps its own escapes both ways.
    CPlAppearance url;
    url.texture = u"http://h/a%7Cb%2520c|d.jpg";
    CPlAppearance back;
    back.FromText(url.ToText(nullptr), nullptr);
    EXPECT_EQ(back.texture, CPlStringW(u"http://h/a%7Cb%2520c%7Cd.jpg"));
}

TEST(AppearanceEquality, TilesOffIgnoresTheTilingFields)
{
    struct Row {
        const char* what;
        void (*change)(CPlAppearance&);
        bool equalWithTilesOff;
        bool equalWithTilesOn;
    } rows[] = {
        {"tileWidth", [](CPlAppearance& a) { a.tileWidth = 5; }, true, false},
        {"color2", [](CPlAppearance& a) { a.color2 = 0x123; }, true, false},
        {"texture2", [](CPlAppearance& a) { a.texture2 = u"/x.jpg"; }, true, false},
        {"tilePoint within 1e-7", [](CPlAppearance& a) { a.tilePoint.x = 5e-8; }, true, true},
        {"tilePoint beyond", [](CPlAppearance& a) { a.tilePoint.x = 2e-7; }, true, false},
        {"jointColor", [](CPlAppearance& a) { a.jointColor = 0; }, true, false},
        {"color high byte", [](CPlAppearance& a) { a.color = 0x01FFFFFF; }, false, false},
        {"texture", [](CPlAppearance& a) { a.texture = u"/x.jpg"; }, false, false},
        {"transparency", [](CPlAppearance& a) { a.transparency = 1; }, false, false},
        {"textureOptions", [](CPlAppearance& a) { a.textureOptions = 4; }, true, true},
        {"textureKey", [](CPlAppearance& a) { a.textureKey = u"k"; }, true, true},
        {"reserved0", [](CPlAppearance& a) { a.reserved0 = 3; }, true, true},
        {"generatedFile", [](CPlAppearance& a) { a.generatedFile = u"/g.png"; }, true, true},
    };
    for (const Row& row : rows) {
        for (int tiles = 0; tiles <= 1; ++tiles) {
            CPlAppearance a;
            a.tiles = tiles;
            CPlAppearance b = a;
            row.change(b);
            EXPECT_EQ(a.IsEqual(b), tiles ? row.equalWithTilesOn : row.equalWithTilesOff)
                << row.what << " tiles " << tiles;
        }
    }
    CPlAppearance on;
    on.tiles = 1;
    CPlAppearance off;
    EXPECT_FALSE(on.IsEqual(off));
}

TEST(AppearanceMerge, DifferingFieldsBecomeMarkersAndColoursCompareTheirLowBytes)
{
    CPlAppearance merged;
    merged.color = 0x00FF0000;
    CPlAppearance other = merged;
    other.color = 0x01FF0000;
    merged.MergeFrom(other);
    EXPECT_EQ(merged.color, 0x00FF0000u);

    CPlAppearance a = Filled();
    CPlAppearance b = Filled();
    b.color = 0x111111;
    b.color2 = 0x222222;
    b.jointColor = 0xEF808080;  // same colour, joints switched off: not a difference
    b.transparency = 1;
    b.transparency2 = 2;
    b.texture = u"/b.jpg";
    b.texture2 = u"/b2.jpg";
    b.tiles = 0;
    b.tilePattern = 0;
    b.tileAngle = 90;
    b.tileCode = 3;
    b.tileWidth = 1;
    b.tileHeight = 2;
    b.tileLengthX = 4;
    b.tilePoint = CPlDPoint(9, 9);
    b.tileColorA = 0;
    b.tileLengthZ = 0;
    b.tileColorB = 0;
    b.textureOptions = 0;
    b.textureKey = u"other";
    b.reserved0 = 0;
    a.MergeFrom(b);
    EXPECT_EQ(a.color, kPlColorDiffers);
    EXPECT_EQ(a.color2, kPlColorDiffers);
    EXPECT_EQ(a.jointColor, 0x808080u);
    EXPECT_EQ(a.transparency, -1);
    EXPECT_EQ(a.transparency2, -1);
    EXPECT_EQ(a.texture, CPlStringW(u"?"));
    EXPECT_EQ(a.texture2, CPlStringW(u"?"));
    EXPECT_EQ(a.tiles, -1);
    EXPECT_EQ(a.tilePattern, -1);
    EXPECT_EQ(a.tileAngle, -1);
    EXPECT_EQ(a.tileCode, -1);
    EXPECT_EQ(a.tileWidth, -1.0);
    EXPECT_EQ(a.tileHeight, -1.0);
    EXPECT_EQ(a.tileLengthX, -1.0);
    // Not merged.
    EXPECT_EQ(a.tilePoint.x, 1.5);
    EXPECT_EQ(a.tileColorA, 0xABCDEFu);
    EXPECT_EQ(a.tileLengthZ, 4.75);
    EXPECT_EQ(a.tileColorB, 0x010203u);
    EXPECT_EQ(a.textureOptions, 5);
    EXPECT_EQ(a.textureKey, CPlStringW(u"lib:oak"));
    EXPECT_EQ(a.reserved0, 7);
    EXPECT_TRUE(a.HasDifferingField());
}

TEST(AppearanceMerge, ApplySkipsMarkersAndCarriesOptionsWithTheTexture)
{
    CPlAppearance merged;
    merged.color = kPlColorDiffers;
    merged.color2 = 0x00AA00;
    merged.jointColor = kPlColorDiffers;
    merged.transparency = -1;
    merged.transparency2 = 30;
    merged.tiles = -1;
    merged.tilePattern = 1;
    merged.tileAngle = -1;
    merged.tileCode = -1;
    merged.tileWidth = -1.0;
    merged.tileHeight = 20;
    merged.tileLengthX = -1.0;
    merged.texture = u"?";
    merged.texture2 = u"/two.jpg";
    merged.textureOptions = 4;
    merged.textureKey = u"merged";
    merged.tilePoint = CPlDPoint(8, 8);
    merged.generatedFile = u"/merged.png";

    CPlAppearance target = Filled();
    target.texture = u"/one.jpg";
    target.generatedFile = u"/target.png";
    merged.ApplyMergedTo(target);
    CPlAppearance expected = Filled();
    expected.texture = u"/one.jpg";
    expected.color2 = 0x00AA00;
    expected.transparency2 = 30;
    expected.tilePattern = 1;
    expected.tileHeight = 20;
    expected.texture2 = u"/two.jpg";
    ExpectSameFields(target, expected);
    EXPECT_TRUE(target.generatedFile.IsEmpty());  // a differing field: the picture is made anew

    merged.texture = u"/new.jpg";
    merged.ApplyMergedTo(target);
    EXPECT_EQ(target.texture, CPlStringW(u"/new.jpg"));
    EXPECT_EQ(target.textureOptions, 4);
    EXPECT_EQ(target.textureKey, CPlStringW(u"merged"));
}

TEST(AppearanceMerge, WithoutMarkersTheTargetTakesTheGeneratedPicture)
{
    CPlAppearance merged = Filled();
    merged.generatedFile = u"/merged.png";
    EXPECT_FALSE(merged.HasDifferingField());
    CPlAppearance target;
    target.generatedFile = u"/old.png";
    merged.ApplyMergedTo(target);
    EXPECT_EQ(target.generatedFile, CPlStringW(u"/merged.png"));
    EXPECT_EQ(target.color, merged.color);

    // Each marker alone counts as a differing field.
    void (*markers[])(CPlAppearance&) = {
        [](CPlAppearance& a) { a.color = kPlColorDiffers; },
        [](CPlAppearance& a) { a.color2 = kPlColorDiffers; },
        [](CPlAppearance& a) { a.jointColor = kPlColorDiffers; },
        [](CPlAppearance& a) { a.transparency = -1; },
        [](CPlAppearance& a) { a.transparency2 = -1; },
        [](CPlAppearance& a) { a.texture = u"?"; },
        [](CPlAppearance& a) { a.texture2 = u"?"; },
        [](CPlAppearance& a) { a.tiles = -1; },
        [](CPlAppearance& a) { a.tilePattern = -1; },
        [](CPlAppearance& a) { a.tileAngle = -1; },
        [](CPlAppearance& a) { a.tileCode = -1; },
        [](CPlAppearance& a) { a.tileWidth = -1.0; },
        [](CPlAppearance& a) { a.tileHeight = -1.0; },
        [](CPlAppearance& a) { a.tileLengthX = -1.0; },
    };
    for (auto mark : markers) {
        CPlAppearance a = Filled();
        mark(a);
        EXPECT_TRUE(a.HasDifferingField());
    }
}

TEST(AppearanceScale, TilingValuesFollowTheirAxes)
{
    CPlAppearance a = Filled();
    a.ScaleTexture(2, 3, 4);
    EXPECT_DOUBLE_EQ(a.tileWidth, 61);
    EXPECT_DOUBLE_EQ(a.tileLengthX, 6);
    EXPECT_DOUBLE_EQ(a.tilePoint.x, 3);
    EXPECT_DOUBLE_EQ(a.tileHeight, 36.75);
    EXPECT_DOUBLE_EQ(a.tilePoint.y, -7.5);
    EXPECT_DOUBLE_EQ(a.tileLengthZ, 19);
}

TEST(AppearanceReset, ForgetsTheGeneratedPictureButKeepsItsFile)
{
    mirvale_test::ScratchFolder folder;
    std::string file = folder.Write("tc.png", "x");
    CPlAppearance a = Filled();
    a.generatedFile = Wide(file);
    CPlAppearance copy = a;
    EXPECT_EQ(copy.generatedFile, a.generatedFile);
    a.Reset();
    ExpectSameFields(a, CPlAppearance());
    EXPECT_TRUE(a.generatedFile.IsEmpty());
    EXPECT_EQ(ReadBytes(file), "x");

    copy.DropGeneratedTexture(true);
    EXPECT_TRUE(copy.generatedFile.IsEmpty());
    EXPECT_EQ(ReadBytes(file), "x");
    copy.generatedFile = Wide(file);
    copy.DropGeneratedTexture(false);
    EXPECT_TRUE(copy.generatedFile.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
