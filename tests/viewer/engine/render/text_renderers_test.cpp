// Text drawn with the outline fonts: where the justified lines land on the
// screen, the extrusion of Text3D, and the events X3D Text sends about its
// layout, checked against the font's own widths.
#include "tests/viewer/engine/render/render_test_support.h"
#include "tests/viewer/engine/x3d/x3d_sent_values.h"
#include "viewer/engine/render/text_renderers.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"

#include <utility>

using namespace render_test;

namespace {

class TextDrawing : public GLTest {
protected:
    void Render(const std::string& body)
    {
        scene.Load(body);
        scene.RenderFrame(*Context);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        picture = GrabPicture(*Context);
    }
    // Pixels the white text covers, left and right of the picture's middle column.
    std::pair<int, int> LitLeftAndRight() const
    {
        std::pair<int, int> lit{0, 0};
        for (std::uint32_t y = 0; y < picture->Height(); ++y)
            for (std::uint32_t x = 0; x < picture->Width(); ++x)
                if (PixelAt(*picture, x, y)[0] > 200)
                    (x < picture->Width() / 2 ? lit.first : lit.second) += 1;
        return lit;
    }
    TTextNode& TextNode()
    {
        return *static_cast<TTextNode*>(scene.RootNode()->FindNode(&TTextNode::ClassInfo, "T", false));
    }

    TRenderScene scene;
    std::unique_ptr<TRGBImage> picture;
};

TEST_F(TextDrawing, JustificationPlacesTheLineAgainstTheOrigin)
{
    struct Case {
        const char* Justify;
        bool Left, Right;
    };
    for (const Case& c : {Case{"BEGIN", false, true}, Case{"END", true, false}, Case{"MIDDLE", true, true}}) {
        SCOPED_TRACE(c.Justify);
        Render(std::string("Shape { geometry Text { string \"MMM\" fontStyle FontStyle { size 2 justify \"") + c.Justify
               + "\" } } }");
        const auto [left, right] = LitLeftAndRight();
        EXPECT_EQ(left > 0, c.Left) << left;
        EXPECT_EQ(right > 0, c.Right) << right;
    }
}

TEST_F(TextDrawing, AnEmptyStringDrawsNothingAndReportsAnEmptyBlock)
{
    Render("Shape { geometry DEF T Text { } }");
    TSentValues<TSFVec2f, TVector2Single> textBounds(*TextNode().EventTextBounds);
    scene.RenderFrame(*Context);
    picture = GrabPicture(*Context);
    EXPECT_EQ(LitLeftAndRight(), std::make_pair(0, 0));
    ASSERT_FALSE(textBounds.Values.empty());
    EXPECT_EQ(textBounds.Values.back()[0], 0);
    EXPECT_EQ(textBounds.Values.back()[1], 0);
}

TEST_F(TextDrawing, MiddleLinesReportTheirRightEndsFromTheBlockEdge)
{
    Render("Shape { geometry DEF T Text { string [ \"I\", \"III\" ] "
           "fontStyle FontStyle { size 2 spacing 1.5 justify \"MIDDLE\" } } }");
    TTextNode& text = TextNode();
    TSentValues<TSFVec3f, TVector3Single> origin(*text.EventOrigin);
    TSentValues<TMFVec2f, std::vector<TVector2Single>> lineBounds(*text.EventLineBounds);
    TSentValues<TSFVec2f, TVector2Single> textBounds(*text.EventTextBounds);
    scene.RenderFrame(*Context);

    const TOutlineFontData& data = FontFromStyle(ffSerif, false, false);
    const float row = SharedContextCache().OutlineFont(data).RowHeight;
    const float s = 2 / row;
    const float one = data.TextWidth("I") * s, three = data.TextWidth("III") * s;
    const float line = 1.5f * row * s;
    ASSERT_FALSE(origin.Values.empty());
    ASSERT_FALSE(lineBounds.Values.empty());
    ASSERT_FALSE(textBounds.Values.empty());
    EXPECT_NEAR(origin.Values.back()[0], -three / 2, 1e-4f);
    EXPECT_NEAR(origin.Values.back()[1], -line, 1e-4f);
    ASSERT_EQ(lineBounds.Values.back().size(), 2u);
    EXPECT_NEAR(lineBounds.Values.back()[0][0], (one + three) / 2, 1e-4f);
    EXPECT_NEAR(lineBounds.Values.back()[1][0], three, 1e-4f);
    EXPECT_NEAR(lineBounds.Values.back()[0][1], line, 1e-4f);
    EXPECT_NEAR(textBounds.Values.back()[0], three, 1e-4f);
    EXPECT_NEAR(textBounds.Values.back()[1], 2 * line, 1e-4f);
}

TEST_F(TextDrawing, Text3DSeenEdgeOnShowsOnlyItsExtrusion)
{
    // From +X the letters' faces are edge-on: only the sides cover pixels.
    const std::string view = "Viewpoint { position 10 0 -1 orientation 0 1 0 1.5708 } ";
    Render(view + "Shape { geometry Text3D { string \"MMM\" depth 0 fontStyle FontStyle { size 2 } } }");
    const auto flat = LitLeftAndRight();
    Render(view + "Shape { geometry Text3D { string \"MMM\" depth 2 fontStyle FontStyle { size 2 } } }");
    const auto deep = LitLeftAndRight();
    EXPECT_EQ(flat.first + flat.second, 0);
    EXPECT_GT(deep.first + deep.second, 100);
}

TEST_F(TextDrawing, AsciiTextDrawsWithTheLastFontStyle)
{
    scene.LoadRootNode(
        LoadX3DClassicStream(
            *std::make_unique<TBufferedReadStream>(
                MemoryStreamLoadFromString(
                    "#VRML V1.0 ascii\nSeparator { Material { emissiveColor 1 1 1 } FontStyle { size 2 } "
                    "AsciiText { string \"MMM\" justification RIGHT } }",
                    true),
                true, 4096),
            ""),
        true);
    scene.RenderFrame(*Context);
    picture = GrabPicture(*Context);
    const auto [left, right] = LitLeftAndRight();
    EXPECT_GT(left, 0);
    EXPECT_EQ(right, 0);
}

TEST_F(TextDrawing, TheRendererHoldsEachFontOnceAndGivesItBack)
{
    // A font no other case draws in, so that the shared cache starts without it.
    const std::string text = "Shape { geometry Text { string \"M\" fontStyle FontStyle { family \"TYPEWRITER\" "
                             "style \"BOLDITALIC\" } } }";
    const std::int32_t before = SharedContextCache().OutlineFontCount();
    Render(text);
    EXPECT_EQ(SharedContextCache().OutlineFontCount(), before + 1);
    EXPECT_EQ(scene.Renderer.HeldFontCount(), 1);
    scene.Renderer.UnprepareAll();
    EXPECT_EQ(scene.Renderer.HeldFontCount(), 0);
    EXPECT_EQ(SharedContextCache().OutlineFontCount(), before);

    // Prepared twice, one reference; unprepared twice, the second gives nothing back.
    TGLRendererContextCache cache;
    TGLRenderer renderer(&TRenderingAttributes::Create, &cache);
    ASSERT_EQ(scene.Shapes().size(), 1u);
    TX3DGraphTraverseState& state = *scene.Shapes()[0]->State(true);
    renderer.PrepareShapeForDrawing(state);
    renderer.PrepareShapeForDrawing(state);
    EXPECT_EQ(cache.OutlineFontCount(), 1);
    EXPECT_EQ(&renderer.HeldFont(FontFromStyle(ffTypewriter, true, true)),
              &cache.OutlineFont(FontFromStyle(ffTypewriter, true, true)));
    renderer.UnprepareAll();
    EXPECT_EQ(cache.OutlineFontCount(), 0);
    EXPECT_NO_THROW(renderer.UnprepareAll());
    EXPECT_EQ(cache.OutlineFontCount(), 0);
}

TEST_F(TextDrawing, LettersOutsideAsciiDrawEveryGlyph)
{
    // The built-in fonts hold the Windows-1252 codes: é 0xE9, ü 0xFC, ß 0xDF, € 0x80.
    const std::string codes = "caf\xE9 Gr\xFC\xDF"
                              "e \x80";
    const TOutlineFontData& data = FontFromStyle(ffSerif, false, false);
    scene_test::TWarningCatcher warnings;
    Render("Shape { geometry DEF T Text { string \"caf\u00e9 Gr\u00fc\u00dfe \u20ac\" "
           "fontStyle FontStyle { size 1 justify \"MIDDLE\" } } }");
    EXPECT_TRUE(scene_test::Warnings().empty()) << scene_test::Warnings().front();

    // The box is as wide as the advances of the twelve glyphs.
    const float scale = 1 / data.RowHeight();
    float advances = 0;
    for (const char c : codes)
        advances += data.Glyphs[static_cast<unsigned char>(c)]->AdvanceX;
    const TBox3D box = TextNode().LocalBoundingBox(*scene.Shapes()[0]->State(true), nullptr, nullptr);
    EXPECT_NEAR(box.Data[1][0] - box.Data[0][0], advances * scale, 1e-4f);

    // From (0, 0, 10) with a 45 degree view the plane z = 0 shows x in ±10 tan 22.5°:
    // the middle of every glyph with outlines has lit pixels.
    const float halfView = 10 * std::tan(3.14159265f / 8);
    const auto column = [&](float x) {
        return static_cast<std::uint32_t>((x / halfView + 1) / 2 * static_cast<float>(picture->Width()));
    };
    float pen = -advances * scale / 2;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const TOutlineGlyph& glyph = *data.Glyphs[static_cast<unsigned char>(codes[i])];
        const float left = pen + glyph.AdvanceX * scale * 0.3f, right = pen + glyph.AdvanceX * scale * 0.7f;
        pen += glyph.AdvanceX * scale;
        if (codes[i] == ' ')
            continue;
        SCOPED_TRACE(i);
        ASSERT_GT(glyph.ContourCount, 0);
        int lit = 0;
        for (std::uint32_t x = column(left); x <= column(right); ++x)
            for (std::uint32_t y = 0; y < picture->Height(); ++y)
                if (PixelAt(*picture, x, y)[0] > 200)
                    ++lit;
        EXPECT_GT(lit, 0);
    }
}

TEST(TextCodes, Utf8BecomesTheFontCodesAndOtherCharactersAQuestionMark)
{
    struct Case {
        const char* Name;
        std::string Text, Codes;
        bool Warns;
    };
    const std::vector<Case> cases = {
        {"ascii", "Room 12", "Room 12", false},
        {"latin-1", "caf\u00e9 Gr\u00fc\u00dfe",
         "caf\xE9 Gr\xFC\xDF"
         "e",
         false},
        {"windows-1252 extras", "\u20ac \u2013 \u201e\u201c \u0152", "\x80 \x96 \x84\x93 \x8C", false},
        {"no code", "a\u4e2db", "a?b", true},
        {"outside the first plane", "\U0001F600", "?", true},
        {"bytes that are no UTF-8 keep their value", "caf\xE9", "caf\xE9", false},
        {"a cut sequence", "ab\xC3", "ab\xC3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        scene_test::TWarningCatcher warnings;
        EXPECT_EQ(OutlineFontCodes(c.Text), c.Codes);
        EXPECT_EQ(!scene_test::Warnings().empty(), c.Warns);
        // One warning for a character, however often it comes.
        EXPECT_TRUE(OutlineFontCodes(c.Text) == c.Codes && scene_test::Warnings().size() <= 1);
    }
}

TEST(TextLayout, LineEndsFollowTheJustification)
{
    struct Case {
        TX3DFontJustify Justify;
        float OriginX, FirstRight, SecondRight;
    };
    // Widths 1 and 3 at scale 2: the block is 6 wide.
    for (const Case& c : {Case{fjBegin, 0, 2, 6}, Case{fjMiddle, -3, 4, 6}, Case{fjEnd, -6, 6, 6}}) {
        SCOPED_TRACE(c.Justify);
        const TTextLayout layout = LayoutTextLines({1, 3}, 2, 0.5f, 1.5f, c.Justify);
        EXPECT_FLOAT_EQ(layout.Origin[0], c.OriginX);
        EXPECT_FLOAT_EQ(layout.Origin[1], -1.5f);
        ASSERT_EQ(layout.LineBounds.size(), 2u);
        EXPECT_FLOAT_EQ(layout.LineBounds[0][0], c.FirstRight);
        EXPECT_FLOAT_EQ(layout.LineBounds[1][0], c.SecondRight);
        EXPECT_FLOAT_EQ(layout.TextBounds[0], 6);
        EXPECT_FLOAT_EQ(layout.TextBounds[1], 3);
    }
    try {
        LayoutTextLines({1}, 1, 1, 1, static_cast<TX3DFontJustify>(3));
        FAIL() << "no error";
    } catch (const EInternalError& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid font justify value"), std::string::npos) << e.what();
    }
}

}  // namespace
