#include "document/texture_cache.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

#include "document/appearance.h"
#include "document/length_units.h"
#include "tests/document/document_test_support.h"

namespace {

using mirvale_test::DocumentTest;
using mirvale_test::Narrow;
using mirvale_test::ReadBytes;
using mirvale_test::Wide;
namespace fs = std::filesystem;

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kDarkJoints = 0x404040;  // joints on

// Blue, green, red (and alpha) of one pixel.
struct Pixel {
    int b, g, r, a;
    bool operator==(const Pixel&) const = default;
};

Pixel At(const CPlPicBuf* picture, int x, int y)
{
    const uint8_t* p = picture->Pixels() + y * picture->RowLength() + x * picture->BytesPerPixel();
    return {p[0], p[1], p[2], picture->HasAlpha() ? p[3] : 255};
}

Pixel Rgb(uint32_t color, int alpha = 255)
{
    return {int((color >> 16) & 0xFF), int((color >> 8) & 0xFF), int(color & 0xFF), alpha};
}

std::ostream& operator<<(std::ostream& os, const Pixel& p)
{
    return os << "(b" << p.b << " g" << p.g << " r" << p.r << " a" << p.a << ")";
}

// A picture request that the test releases when it is owned.
struct Request {
    Request(CPlAppearance& a, bool small = false, bool keepAlpha = true)
    {
        picture = a.GetGeneratedPicture(owned, small, keepAlpha);
    }
    ~Request()
    {
        if (picture != nullptr && owned)
            picture->Release();
    }
    CPlPicBuf* picture = nullptr;
    bool owned = false;
};

class TextureCacheTest : public DocumentTest {
protected:
    CPlAppearance ColourTiles(int pattern, double width, double height, uint32_t joints = 0xEFDEDEDE)
    {
        CPlAppearance a;
        a.tiles = 1;
        a.tilePattern = pattern;
        a.tileWidth = width;
        a.tileHeight = height;
        a.color = kRed;
        a.color2 = kBlue;
        a.jointColor = joints;
        return a;
    }
    int CacheFiles() const
    {
        if (!fs::exists(helper.TextureCache()))
            return 0;
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(helper.TextureCache()))
            ++count;
        return count;
    }
};

TEST_F(TextureCacheTest, ColourGridInCentimetresIsA96By32PngWithTwoPixelJoints)
{
    CPlAppearance a = ColourTiles(kPlTilePatternGrid, 30, 10);
    {
        Request r(a);
        ASSERT_NE(r.picture, nullptr);
        EXPECT_TRUE(r.owned);
        EXPECT_EQ(r.picture->Width(), 96);
        EXPECT_EQ(r.picture->Height(), 32);
        EXPECT_FALSE(r.picture->HasAlpha());
        // Joints off still show on colour tiles, in the light grey of the joint colour.
        Pixel joint = Rgb(0xDEDEDE);
        EXPECT_EQ(At(r.picture, 50, 0), joint);
        EXPECT_EQ(At(r.picture, 50, 1), joint);
        EXPECT_EQ(At(r.picture, 50, 2), Rgb(kRed));
        EXPECT_EQ(At(r.picture, 1, 20), joint);
        EXPECT_EQ(At(r.picture, 2, 20), Rgb(kRed));
        EXPECT_EQ(At(r.picture, 95, 31), Rgb(kRed));
    }
    std::string file = Narrow(a.generatedFile);
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(helper.TextureCache()));
    EXPECT_EQ(fs::path(file).extension(), ".png");
    EXPECT_EQ(ReadBytes(file).substr(1, 3), "PNG");

    // Later requests load the remembered file.
    Request again(a, true, false);
    ASSERT_NE(again.picture, nullptr);
    EXPECT_TRUE(again.owned);
    EXPECT_EQ(again.picture->Width(), 96);
    EXPECT_EQ(At(again.picture, 50, 50 % 32), Rgb(kRed));
    EXPECT_EQ(CacheFiles(), 1);
}

TEST_F(TextureCacheTest, ColourCellsFollowTheTileAspectAndUnit)
{
    struct Row {
        double width, height;
        int unit;
        int cellWidth, cellHeight, joint;
    } rows[] = {
        {30, 10, kPlUnitCm, 96, 32, 2},
        {10, 30, kPlUnitCm, 32, 96, 2},  // round(32 × 0.05) = 2
        {30, 30, kPlUnitCm, 32, 32, 1},
        {5, 5, kPlUnitCm, 32, 32, 3},  // round(3.2)
        {0.3, 0.1, kPlUnitM, 96, 32, 2},  // 0.5 cm of a 30 cm tile, as in centimetres
        {300, 100, kPlUnitMm, 96, 32, 2},
        {0.5, 0.5, kPlUnitCm, 32, 32, 3},  // 32 px exceeds half the cell: a tenth of it
    };
    for (const Row& row : rows) {
        core.unit = row.unit;
        CPlAppearance a = ColourTiles(kPlTilePatternGrid, row.width, row.height);
        Request r(a);
        ASSERT_NE(r.picture, nullptr);
        EXPECT_EQ(r.picture->Width(), row.cellWidth) << row.width << " x " << row.height;
        EXPECT_EQ(r.picture->Height(), row.cellHeight) << row.width << " x " << row.height;
        int x = row.cellWidth / 2;
        EXPECT_EQ(At(r.picture, x, row.joint - 1), Rgb(0xDEDEDE)) << row.width << " x " << row.height;
        EXPECT_EQ(At(r.picture, x, row.joint), Rgb(kRed)) << row.width << " x " << row.height;
    }
}

TEST_F(TextureCacheTest, ColourCheckeredIsTwoByTwoCellsWithJointsOnlyWhenOn)
{
    {
        CPlAppearance a = ColourTiles(kPlTilePatternCheckered, 30, 10);
        Request r(a);
        ASSERT_NE(r.picture, nullptr);
        EXPECT_EQ(r.picture->Width(), 192);
        EXPECT_EQ(r.picture->Height(), 64);
        EXPECT_EQ(At(r.picture, 0, 0), Rgb(kRed));  // joints off: none
        EXPECT_EQ(At(r.picture, 10, 10), Rgb(kRed));
        EXPECT_EQ(At(r.picture, 100, 10), Rgb(kBlue));
        EXPECT_EQ(At(r.picture, 10, 40), Rgb(kBlue));
        EXPECT_EQ(At(r.picture, 100, 40), Rgb(kRed));
    }
    CPlAppearance a = ColourTiles(kPlTilePatternCheckered, 30, 10, kDarkJoints);
    Request r(a);
    ASSERT_NE(r.picture, nullptr);
    Pixel joint = Rgb(kDarkJoints);
    EXPECT_EQ(At(r.picture, 150, 1), joint);
    EXPECT_EQ(At(r.picture, 150, 33), joint);
    EXPECT_EQ(At(r.picture, 150, 34), Rgb(kRed));
    EXPECT_EQ(At(r.picture, 97, 50), joint);
    EXPECT_EQ(At(r.picture, 98, 50), Rgb(kRed));
    EXPECT_EQ(At(r.picture, 1, 50), joint);
}

TEST_F(TextureCacheTest, TransparentColourTilesCarryAlpha)
{
    CPlAppearance a = ColourTiles(kPlTilePatternCheckered, 10, 10);
    a.transparency = 50;
    a.transparency2 = 0;
    Request r(a);
    ASSERT_NE(r.picture, nullptr);
    ASSERT_TRUE(r.picture->HasAlpha());
    EXPECT_EQ(At(r.picture, 5, 5), Rgb(kRed, 127));  // 2.55 × 50 is just below 127.5 in doubles
    EXPECT_EQ(At(r.picture, 40, 5), Rgb(kBlue, 255));

    CPlAppearance opaque = ColourTiles(kPlTilePatternGrid, 10, 10);
    opaque.transparency = 101;  // outside 1..100: no alpha
    Request o(opaque);
    ASSERT_NE(o.picture, nullptr);
    EXPECT_FALSE(o.picture->HasAlpha());
}

TEST_F(TextureCacheTest, ColourBricksAlwaysShowJointsWithTheSecondRowShifted)
{
    CPlAppearance a = ColourTiles(kPlTilePatternBricks, 10, 10);
    Request r(a);
    ASSERT_NE(r.picture, nullptr);
    EXPECT_EQ(r.picture->Width(), 64);
    EXPECT_EQ(r.picture->Height(), 64);
    Pixel joint = Rgb(0xDEDEDE);
    // t = round(32 × 0.05) = 2; row 0 joints at x 0 and 32, row 1 at 16 and 48.
    EXPECT_EQ(At(r.picture, 33, 10), joint);
    EXPECT_EQ(At(r.picture, 17, 10), Rgb(kRed));
    EXPECT_EQ(At(r.picture, 17, 40), joint);
    EXPECT_EQ(At(r.picture, 33, 40), Rgb(kRed));
    EXPECT_EQ(At(r.picture, 49, 40), joint);
    EXPECT_EQ(At(r.picture, 10, 33), joint);
}

TEST_F(TextureCacheTest, UnsetTileHeightTakesTheWidthThenTheTextureAspect)
{
    CPlAppearance off;
    off.tileWidth = 60;
    {
        Request r(off);
        EXPECT_EQ(r.picture, nullptr);
    }
    EXPECT_EQ(off.tileHeight, 60);

    std::string texture = WritePicture("wide.png", 400, 200, 10, 20, 30);
    for (int pattern : {kPlTilePatternGrid, kPlTilePatternCheckered}) {
        CPlAppearance a;
        a.tiles = 1;
        a.tilePattern = pattern;
        a.tileWidth = 60;
        a.texture = Wide(texture);
        Request r(a);
        ASSERT_NE(r.picture, nullptr);
        EXPECT_TRUE(r.owned);
        EXPECT_EQ(a.tileHeight, 30) << "pattern " << pattern;
        EXPECT_EQ(r.picture->Width(), pattern == kPlTilePatternGrid ? 400 : 800);
        if (pattern == kPlTilePatternGrid) {
            EXPECT_TRUE(a.generatedFile.IsEmpty());  // joints off: the texture itself
        }
    }

    CPlAppearance bricks;
    bricks.tiles = 1;
    bricks.tilePattern = kPlTilePatternBricks;
    bricks.tileWidth = 60;
    bricks.texture = Wide(texture);
    Request b(bricks);
    ASSERT_NE(b.picture, nullptr);
    EXPECT_EQ(bricks.tileHeight, 60);  // bricks leave it at the width
}

TEST_F(TextureCacheTest, TexturedGridWithJointsIsACopyWithJoints)
{
    std::string texture = WritePicture("t.png", 40, 20, 10, 20, 30);
    CPlAppearance a;
    a.tiles = 1;
    a.tileWidth = 40;
    a.tileHeight = 20;
    a.texture = Wide(texture);
    a.jointColor = kDarkJoints;
    Request r(a);
    ASSERT_NE(r.picture, nullptr);
    EXPECT_FALSE(a.generatedFile.IsEmpty());
    EXPECT_EQ(At(r.picture, 20, 0), Rgb(kDarkJoints));
    EXPECT_EQ(At(r.picture, 20, 10), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(a.GetExportTextureFile(), a.generatedFile);
}

TEST_F(TextureCacheTest, CheckeredTexturesFillTheSecondCellsFromTheSecondTextureOrColour)
{
    std::string first = WritePicture("first.png", 8, 4, 10, 20, 30);
    std::string second = WritePicture("second.png", 3, 3, 50, 60, 70, true, 200);  // other size and format
    CPlAppearance a;
    a.tiles = 1;
    a.tilePattern = kPlTilePatternCheckered;
    a.tileWidth = 8;
    a.tileHeight = 4;
    a.texture = Wide(first);
    a.texture2 = Wide(second);
    {
        Request r(a);
        ASSERT_NE(r.picture, nullptr);
        EXPECT_EQ(r.picture->Width(), 16);
        EXPECT_EQ(r.picture->Height(), 8);
        EXPECT_EQ(At(r.picture, 2, 2), (Pixel{10, 20, 30, 255}));
        EXPECT_EQ(At(r.picture, 10, 2), (Pixel{50, 60, 70, 255}));
        EXPECT_EQ(At(r.picture, 2, 6), (Pixel{50, 60, 70, 255}));
        EXPECT_EQ(At(r.picture, 10, 6), (Pixel{10, 20, 30, 255}));
    }
    a.generatedFile.Clear();
    a.texture2 = Wide(root / "missing.png");
    a.color2 = kBlue;
    Request r(a);
    ASSERT_NE(r.picture, nullptr);
    EXPECT_EQ(At(r.picture, 10, 2), Rgb(kBlue));
}

TEST_F(TextureCacheTest, TexturedBricksShiftTheSecondRowByHalfATile)
{
    // Four columns told apart by their blue byte.
    CPlPicBuf* source = NewGeneratedPicture(4, 2, false);
    for (int column = 0; column < 4; ++column)
        source->FillRect(column, 0, 1, 2, uint32_t(10 * (column + 1)) << 16, 255);
    std::string path = root / "columns.png";
    ASSERT_TRUE(source->SavePng(Wide(path).CStr()));
    source->Release();

    CPlAppearance a;
    a.tiles = 1;
    a.tilePattern = kPlTilePatternBricks;
    a.tileWidth = 4;
    a.tileHeight = 2;
    a.texture = Wide(path);
    Request r(a);
    ASSERT_NE(r.picture, nullptr);
    ASSERT_EQ(r.picture->Width(), 8);
    ASSERT_EQ(r.picture->Height(), 4);
    int rows[2][8] = {{1, 2, 3, 4, 1, 2, 3, 4}, {3, 4, 1, 2, 3, 4, 1, 2}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(At(r.picture, x, y).b, 10 * rows[y / 2][x]) << x << ", " << y;
    }
}

TEST_F(TextureCacheTest, TintedCheckeredUsesTheTintedTextureForTheFirstCells)
{
    std::string relief = WritePicture("r.png", 2, 2, 0, 128, 0);
    std::string small = WritePicture("small.png", 1, 1, 9, 8, 7);  // same format, other size
    CPlAppearance a;
    a.tiles = 1;
    a.tilePattern = kPlTilePatternCheckered;
    a.tileWidth = 2;
    a.tileHeight = 2;
    a.texture = Wide(relief);
    a.texture2 = Wide(small);
    a.textureOptions = kPlTextureOptionTint;
    a.color = 0x336699;
    Request r(a);
    ASSERT_NE(r.picture, nullptr);
    ASSERT_EQ(r.picture->Width(), 4);
    EXPECT_EQ(At(r.picture, 0, 0), Rgb(0x336699));
    EXPECT_EQ(At(r.picture, 3, 3), Rgb(0x336699));
    EXPECT_EQ(At(r.picture, 2, 0), (Pixel{9, 8, 7, 255}));
    EXPECT_EQ(At(r.picture, 1, 3), (Pixel{9, 8, 7, 255}));
}

TEST_F(TextureCacheTest, TintsColourTheTexture)
{
    // Silhouette: a picture with alpha keeps its pixels of exactly 1, 1, 1.
    CPlPicBuf* source = NewGeneratedPicture(4, 2, true);
    source->FillRect(0, 0, 4, 2, 0x302010, 100);
    source->FillRect(0, 0, 1, 1, 0x010101, 77);
    std::string silhouette = root / "s.png";
    ASSERT_TRUE(source->SavePng(Wide(silhouette).CStr()));
    source->Release();

    CPlAppearance a;
    a.texture = Wide(silhouette);
    a.textureOptions = kPlTextureOptionTint;
    a.color = kRed;
    {
        Request r(a);
        ASSERT_NE(r.picture, nullptr);
        ASSERT_TRUE(r.picture->HasAlpha());
        EXPECT_EQ(At(r.picture, 0, 0), (Pixel{1, 1, 1, 77}));
        EXPECT_EQ(At(r.picture, 2, 1), Rgb(kRed, 100));
        EXPECT_FALSE(a.generatedFile.IsEmpty());
    }

    // Relief: colour 1 lightened or darkened by the green channel.
    std::string relief = WritePicture("r.png", 2, 2, 0, 158, 0);
    CPlAppearance b;
    b.texture = Wide(relief);
    b.textureOptions = kPlTextureOptionTint;
    b.color = 0x80F010;
    {
        Request r(b);
        ASSERT_NE(r.picture, nullptr);
        EXPECT_EQ(At(r.picture, 1, 1), (Pixel{0x80 + 30, 255, 0x10 + 30, 255}));
    }

    // Blend: between colour 1 and colour 2 by the blue byte.
    std::string blend = WritePicture("b.png", 2, 2, 51, 0, 0);
    CPlAppearance c;
    c.texture = Wide(blend);
    c.textureOptions = kPlTextureOptionBlend;
    c.color = 0xFFFFFF;
    c.color2 = 0x000000;
    Request r(c);
    ASSERT_NE(r.picture, nullptr);
    EXPECT_EQ(At(r.picture, 0, 0), (Pixel{51, 51, 51, 255}));
    EXPECT_EQ(c.GetExportTextureFile(), c.generatedFile);

    // A tint whose texture does not load gives no picture.
    CPlAppearance d;
    d.texture = Wide(root / "missing.png");
    d.textureOptions = kPlTextureOptionTint;
    Request none(d);
    EXPECT_EQ(none.picture, nullptr);
}

TEST_F(TextureCacheTest, AForgottenCacheFileIsDeletedAndMadeAgain)
{
    CPlAppearance a = ColourTiles(kPlTilePatternGrid, 30, 10);
    {
        Request r(a);
    }
    std::string first = Narrow(a.generatedFile);
    ASSERT_TRUE(fs::exists(first));
    // A file that no longer reads as a picture.
    {
        std::ofstream(first, std::ios::binary | std::ios::trunc) << "broken";
    }
    Request r(a);
    ASSERT_NE(r.picture, nullptr);
    EXPECT_EQ(r.picture->Width(), 96);
    EXPECT_FALSE(a.generatedFile.IsEmpty());
    EXPECT_TRUE(fs::exists(Narrow(a.generatedFile)));
    EXPECT_EQ(CacheFiles(), 1);  // the broken one was deleted
}

TEST_F(TextureCacheTest, TilesWithoutAPositiveWidthAreDrawnAsPlainColourOrTexture)
{
    std::string texture = WritePicture("t.png", 4, 4, 1, 2, 3);
    for (double width : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        for (int pattern : {kPlTilePatternGrid, kPlTilePatternCheckered, kPlTilePatternBricks}) {
            CPlAppearance a = ColourTiles(pattern, width, 10, kDarkJoints);
            {
                Request r(a);
                EXPECT_EQ(r.picture, nullptr) << width;
            }
            bool owned = true;
            EXPECT_EQ(a.GetPicture(owned, false, true), nullptr);
            EXPECT_FALSE(owned);
            EXPECT_TRUE(a.GetExportTextureFile().IsEmpty());

            a.texture = Wide(texture);
            CPlPicBuf* picture = a.GetPicture(owned, false, true);
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(owned);
            EXPECT_EQ(picture->Width(), 4);
            picture->Release();
            EXPECT_EQ(a.GetExportTextureFile(), a.texture);
        }
    }
    EXPECT_EQ(CacheFiles(), 0);
}

TEST_F(TextureCacheTest, ExtremeTileValuesStayWithinBounds)
{
    double huge = 1e300;
    double tiny = 1e-300;
    struct Row {
        double width, height;
    } rows[] = {{huge, 1}, {1, huge}, {tiny, 1}, {1, tiny}, {30, -10}, {30, std::nan("")}};
    for (const Row& row : rows) {
        CPlAppearance a = ColourTiles(kPlTilePatternCheckered, row.width, row.height, kDarkJoints);
        Request r(a);
        ASSERT_NE(r.picture, nullptr);
        EXPECT_LE(r.picture->Width(), 2 * kPlTileCellMaxSide);
        EXPECT_LE(r.picture->Height(), 2 * kPlTileCellMaxSide);
        EXPECT_GE(r.picture->Width(), 2);
    }
}

TEST_F(TextureCacheTest, PictureToPaintPrefersTheGeneratedOneThenTheTexture)
{
    std::string texture = WritePicture("t.png", 4, 4, 1, 2, 3);
    CPlAppearance plain;
    bool owned = true;
    EXPECT_EQ(plain.GetPicture(owned, false, false), nullptr);
    EXPECT_FALSE(owned);
    EXPECT_TRUE(plain.GetExportTextureFile().IsEmpty());

    CPlAppearance textured;
    textured.texture = Wide(texture);
    CPlPicBuf* picture = textured.GetPicture(owned, true, false);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(owned);
    picture->Release();
    EXPECT_EQ(textured.GetExportTextureFile(), textured.texture);

    CPlAppearance tiled = ColourTiles(kPlTilePatternGrid, 30, 10);
    EXPECT_TRUE(tiled.generatedFile.IsEmpty());
    CPlStringW exported = tiled.GetExportTextureFile();
    EXPECT_FALSE(exported.IsEmpty());
    EXPECT_EQ(exported, tiled.generatedFile);
    picture = tiled.GetPicture(owned, false, false);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 96);
    picture->Release();
}

TEST(TextureCacheParts, JointThicknessAndAlpha)
{
    struct Row {
        int w, h;
        double f;
        int t;
    } rows[] = {{96, 32, 0.5 / 30, 2},
                {32, 32, 0.0001, 1},
                {32, 32, 0.6, 3},
                {32, 8, 0.3, 0},
                {32, 32, std::numeric_limits<double>::infinity(), 3},
                {1, 1, 1, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(TileJointThickness(row.w, row.h, row.f), row.t) << row.w << " x " << row.h << " f " << row.f;
    EXPECT_EQ(TransparencyAlpha(0), 255);
    EXPECT_EQ(TransparencyAlpha(50), 127);  // 2.55 × 50 is just below 127.5 in doubles
    EXPECT_EQ(TransparencyAlpha(30), 179);  // 178.5
    EXPECT_EQ(TransparencyAlpha(100), 0);
    EXPECT_EQ(TransparencyAlpha(-1), 255);
    EXPECT_EQ(TransparencyAlpha(30000), 0);
}

TEST_F(TextureCacheTest, WithoutADataFolderNothingIsStored)
{
    class NoFolders : public CPlAppHelperDesktop {
    public:
        CPlStringW GetLocalAppDataFolder() override { return CPlStringW(); }
    } none;
    SetAppHelperCallback(&none);
    ResetDataFolderCache();
    CPlAppearance a = ColourTiles(kPlTilePatternGrid, 30, 10);
    {
        Request r(a);
        ASSERT_NE(r.picture, nullptr);
        EXPECT_TRUE(r.owned);
    }
    EXPECT_TRUE(a.generatedFile.IsEmpty());
    SetAppHelperCallback(&helper);
    ResetDataFolderCache();
}

}  // namespace
