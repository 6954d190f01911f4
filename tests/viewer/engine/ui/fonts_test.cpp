#include "viewer/engine/ui/builtin_fonts.h"
#include "viewer/engine/ui/fonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

TEST(ColorTag, WholeLineTagsAreRecognisedAndStripped)
{
    struct Row {
        std::string Line;
        bool UsesTag;
        TZidariColor Color;
        std::string Stripped;
    };
    const TZidariColor none{0, 0, 0, 0};
    const Row rows[] = {
        {"<font color=\"#FF000080\">red</font>", true, {1, 0, 0, 128 / 255.0f}, "red"},
        {"<font color=\"#00ff00\">green</font>", true, {0, 1, 0, 1}, "green"},
        {"<font color=\"#0000FF\"></font>", true, {0, 0, 1, 1}, ""},
        {"<font color=\"#FF000080\">red", false, none, "<font color=\"#FF000080\">red"},
        {"<font color=\"#FF00008\">x</font>", false, none, "<font color=\"#FF00008\">x</font>"},
        {"<font color=\"#GG0000\">x</font>", false, none, "<font color=\"#GG0000\">x</font>"},
        {"<font color=\"#FF0000\">", false, none, "<font color=\"#FF0000\">"},
        {"<font color=\"#FF", false, none, "<font color=\"#FF"},
        {"plain </font>", false, none, "plain </font>"},
    };
    for (const Row& row : rows) {
        bool usesTag = !row.UsesTag;
        TZidariColor color{0, 0, 0, 0};
        std::string stripped;
        ExtractColorTag(row.Line, usesTag, color, stripped);
        EXPECT_EQ(usesTag, row.UsesTag) << row.Line;
        EXPECT_EQ(stripped, row.Stripped) << row.Line;
        if (row.UsesTag) {
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(color[i], row.Color[i]) << row.Line;
        }
    }
}

// Glyphs of a made-up font: "a" to "z" 10 wide and 8 high, "y" reaching
// 3 below the baseline, "W" 12 high, the space 4 wide without pixels, and
// a glyph that moves the pen up.
std::unique_ptr<TTextureFontData> MakeFontData()
{
    TTextureFontData::TGlyphs glyphs;
    const auto add = [&glyphs](char c, std::int32_t y, std::int32_t advance, std::int32_t w, std::int32_t h) {
        auto g = std::make_unique<TTextureFontData::TGlyph>();
        g->Y = y;
        g->AdvanceX = advance;
        g->Width = w;
        g->Height = h;
        glyphs[static_cast<std::uint8_t>(c)] = std::move(g);
    };
    for (char c = 'a'; c <= 'z'; ++c)
        add(c, 0, 10, 9, 8);
    add('y', 3, 10, 9, 11);
    add('W', 0, 14, 13, 12);
    add(' ', 0, 4, 0, 0);
    add('^', 0, 0, 0, 0);
    glyphs['^']->AdvanceY = 5;
    auto atlas = std::make_unique<TGrayscaleImage>(16, 16);
    return std::make_unique<TTextureFontData>(std::move(glyphs), std::move(atlas), 10, false);
}

class TextureFontMetrics : public ::testing::Test {
protected:
    TTextureFont font{MakeFontData().release(), true};
};

TEST_F(TextureFontMetrics, MeasuresFromGlyphsAndSkipsTheMissingOnes)
{
    EXPECT_EQ(font.TextWidth("ab"), 20);
    EXPECT_EQ(font.TextWidth("a\x01"
                             "b\xff"),
              20);
    EXPECT_EQ(font.TextWidth("\x01\x02"), 0);
    const TVector2Integer move = font.TextMove("a^a");
    EXPECT_EQ(move[0], 20);
    EXPECT_EQ(move[1], 5);
    EXPECT_EQ(font.TextHeight(""), 0);
    EXPECT_EQ(font.TextHeight(" "), 0);
    EXPECT_EQ(font.TextHeight("a"), 8);
    EXPECT_EQ(font.TextHeight("ay"), 11);  // 8 above, 3 below the baseline
    EXPECT_EQ(font.TextHeightBase("ay"), 8);
    EXPECT_EQ(font.Descend(), 3);
    EXPECT_EQ(font.RowHeight(), 12 + 3 + 2);
    EXPECT_EQ(font.RowHeightBase(), 12);
    TZidariStringList lines{"ab", "<font color=\"#FFFFFF\">abcd</font>", "abc"};
    EXPECT_EQ(font.MaxTextWidth(lines, true), 40);
    // Untagged, the small letters of the tags count too (17 of them and a space).
    EXPECT_EQ(font.MaxTextWidth(lines, false), 17 * 10 + 4);
    EXPECT_EQ(font.MaxTextWidth(TZidariStringList(), false), 0);
}

TEST_F(TextureFontMetrics, BreaksAtWhiteSpaceOrElseBetweenCharacters)
{
    struct Row {
        std::string Line;
        std::int32_t Width;
        std::vector<std::string> Expected;
    };
    const Row rows[] = {
        {"aaaa bbbb", 60, {"aaaa", "bbbb"}},
        {"aaaa bbbb", 94, {"aaaa bbbb"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},
        {"abcdefgh", 5, {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"aa bb cc", 55, {"aa bb", "cc"}},
        {" aaaaaa", 30, {" aa", "aaa", "a"}},
        {"", 10, {""}},
    };
    for (const Row& row : rows) {
        TZidariStringList source{row.Line};
        TZidariStringList dest{"kept as it is, however long"};
        font.BreakLines(source, dest, row.Width);
        std::vector<std::string> expected{"kept as it is, however long"};
        expected.insert(expected.end(), row.Expected.begin(), row.Expected.end());
        EXPECT_EQ(dest.ToVector(), expected) << row.Line << " at " << row.Width;
    }
}

// Records what PrintStrings asks of Print.
class TRecordingFont : public TZidariFont {
public:
    struct TCall {
        std::int32_t X, Y;
        TZidariColor Color;
        std::string S;
    };
    std::vector<TCall> Calls;
    void Print(std::int32_t x, std::int32_t y, const TZidariColor& color, const std::string& s) override
    {
        Calls.push_back({x, y, color, s});
    }
    std::int32_t TextWidth(const std::string& s) override { return static_cast<std::int32_t>(s.size()); }
    std::int32_t TextHeight(const std::string& s) override { return 10; }
    std::int32_t TextHeightBase(const std::string& s) override { return 8; }
    TVector2Integer TextMove(const std::string& s) override { return {TextWidth(s), 0}; }
};

TEST(ZidariFont, PrintStringsStacksLinesFromTheTopDown)
{
    TRecordingFont font;
    const TZidariColor white{1, 1, 1, 1};
    font.PrintStrings(5, 100, white, TZidariStringList{"one", "<font color=\"#FF0000\">two</font>", "three"}, true, 2);
    ASSERT_EQ(font.Calls.size(), 3u);
    EXPECT_EQ(font.RowHeight(), 12);
    EXPECT_EQ(font.Calls[0].Y, 100 + 2 * (12 + 2));
    EXPECT_EQ(font.Calls[1].Y, 100 + 12 + 2);
    EXPECT_EQ(font.Calls[2].Y, 100);
    EXPECT_EQ(font.Calls[1].S, "two");
    EXPECT_FLOAT_EQ(font.Calls[1].Color[1], 0);
    EXPECT_FLOAT_EQ(font.Calls[2].Color[1], 1);
    EXPECT_EQ(font.Calls[0].X, 5);
}

TEST(BuiltInFont, HoldsThePrintableAsciiGlyphs)
{
    TTextureFontData& data = TextureFontSans20();
    EXPECT_EQ(data.Size(), 20);
    EXPECT_TRUE(data.AntiAliased());
    EXPECT_EQ(data.Image().Width(), 256u);
    EXPECT_EQ(data.Image().Height(), 256u);
    int count = 0;
    for (int c = 0; c < 256; ++c)
        if (data.Glyph(static_cast<char>(c))) {
            ++count;
            EXPECT_TRUE(c >= 32 && c <= 126) << c;
            const TTextureFontData::TGlyph& g = *data.Glyph(static_cast<char>(c));
            EXPECT_LE(g.ImageX + g.Width, 256) << c;
            EXPECT_LE(g.ImageY + g.Height, 256) << c;
        }
    EXPECT_EQ(count, 95);
    EXPECT_EQ(data.Glyph(' ')->Width, 0);
    EXPECT_EQ(data.Glyph(' ')->Height, 0);
    EXPECT_GT(data.Glyph(' ')->AdvanceX, 0);
    TTextureFont font(&data, false);
    EXPECT_EQ(font.TextHeight(" "), 0);
    EXPECT_GT(font.Descend(), 0);
    EXPECT_GT(font.TextWidth("W"), font.TextWidth("i"));
    EXPECT_GE(font.RowHeight(), 20);
    // "W" stands on the baseline with its top row filled somewhere.
    const TTextureFontData::TGlyph& w = *data.Glyph('W');
    EXPECT_EQ(w.Y, 0);
    const auto* pixels = static_cast<const std::uint8_t*>(data.Image().RawPixels());
    int ink = 0;
    for (int x = 0; x < w.Width; ++x)
        ink += pixels[(w.ImageY + w.Height - 1) * 256 + w.ImageX + x] > 128;
    EXPECT_GT(ink, 0);
}

}  // namespace

TEST(BuiltInFont, SmallFixedPitchFontFitsItsAtlas)
{
    TTextureFontData& data = TextureFontMono15();
    EXPECT_EQ(data.Size(), 15);
    EXPECT_TRUE(data.AntiAliased());
    EXPECT_EQ(data.Image().Width(), 128u);
    EXPECT_EQ(data.Image().Height(), 128u);
    for (int c = 0; c < 256; ++c) {
        const TTextureFontData::TGlyph* g = data.Glyph(static_cast<char>(c));
        EXPECT_EQ(g != nullptr, c >= 32 && c <= 126) << c;
        if (!g)
            continue;
        // Fixed pitch: every glyph advances 9 pixels.
        EXPECT_EQ(g->AdvanceX, 9) << c;
        EXPECT_LE(g->ImageX + g->Width, 128) << c;
        EXPECT_LE(g->ImageY + g->Height, 128) << c;
    }
    EXPECT_EQ(data.Glyph(' ')->Width, 0);
    EXPECT_EQ(data.Glyph(' ')->Height, 0);
    TTextureFont font(&data, false);
    EXPECT_EQ(font.TextWidth("Wi"), 18);
    EXPECT_GT(font.Descend(), 0);
}
