#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "viewer/engine/base/gl/outline_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using E = TOutlineGlyphEntry;

// A unit square walked clockwise in two runs: (0,0) (0,1) (1,1) | (1,1) (1,0) (0,0).
const TOutlineGlyphEntry SquareEntries[] = {
    E::Contour(2), E::Run(1, 3),   E::Point(0, 0), E::Point(0, 1), E::Point(1, 1),
    E::Run(2, 3),  E::Point(1, 1), E::Point(1, 0), E::Point(0, 0),
};
const TOutlineGlyph Square{1.5f, 0, 1, 1, 9, SquareEntries};

// A single edge from (0,0) to (1,0) and back.
const TOutlineGlyphEntry EdgeEntries[] = {
    E::Contour(1), E::Run(1, 3), E::Point(0, 0), E::Point(1, 0), E::Point(0, 0),
};
const TOutlineGlyph Edge{2, 0, 0.5f, 1, 5, EdgeEntries};

// A run of an unknown kind is passed over as one entry.
const TOutlineGlyphEntry OddRunEntries[] = {
    E::Contour(3),  E::Run(7, 0), E::Run(1, 2),   E::Point(0, 0),
    E::Point(2, 0), E::Run(1, 2), E::Point(2, 0), E::Point(0, 0),
};
const TOutlineGlyph OddRun{1, 0, 0, 1, 8, OddRunEntries};

const TOutlineGlyph Space{0.75f, 0, 0, 0, 0, nullptr};

TOutlineFontData MakeFont()
{
    TOutlineFontData font;
    for (auto& g : font.Glyphs)
        g = &Space;
    font.Glyphs[static_cast<unsigned char>('M')] = &Square;
    font.Glyphs[static_cast<unsigned char>('g')] = &Edge;
    font.Glyphs[static_cast<unsigned char>('#')] = &OddRun;
    font.Glyphs[200] = &Edge;
    return font;
}

// Records what the walk sends, one text per call.
class TRecorder : public TGlyphSidesSink {
public:
    void Begin(GLenum mode) override { Calls.push_back(mode == GL_LINES ? "lines" : "strip"); }
    void Vertex2(float x, float y) override { Calls.push_back("v2 " + Text(x) + " " + Text(y)); }
    void Normal(const TVector3Single& n) override
    {
        Calls.push_back("n " + Text(n[0]) + " " + Text(n[1]) + " " + Text(n[2]));
    }
    void Vertex3(float x, float y, float z) override
    {
        Calls.push_back("v3 " + Text(x) + " " + Text(y) + " " + Text(z));
    }
    void End() override { Calls.push_back("end"); }
    int CountOf(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : Calls)
            n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    std::vector<std::string> Calls;

private:
    static std::string Text(float v)
    {
        if (v == 0)
            v = 0;  // no "-0"
        return FloatToStrG(v, 6);
    }
};

TEST(GlyphSides, SquareGivesFourLinesOrFiveStripPairs)
{
    TRecorder lines;
    WalkGlyphSides(Square, true, 2, lines);
    EXPECT_EQ(lines.Calls.front(), "lines");
    EXPECT_EQ(lines.CountOf("v2"), 4);
    EXPECT_EQ(lines.CountOf("v3"), 4);
    EXPECT_EQ(lines.Calls.back(), "end");
    EXPECT_EQ(lines.Calls[1], "v2 0 0");
    EXPECT_EQ(lines.Calls[3], "v3 0 0 2");

    TRecorder strip;
    WalkGlyphSides(Square, false, 2, strip);
    EXPECT_EQ(strip.Calls.front(), "strip");
    EXPECT_EQ(strip.CountOf("v2"), 5);
    EXPECT_EQ(strip.CountOf("v3"), 5);
    // The closing pair repeats the first point.
    const std::vector<std::string> closing(strip.Calls.end() - 4, strip.Calls.end());
    EXPECT_EQ(closing[0], "v2 0 0");
    EXPECT_EQ(closing[2], "v3 0 0 2");
    EXPECT_EQ(closing[3], "end");
}

TEST(GlyphSides, NormalsFollowTheEdgeAndStartAlongX)
{
    TRecorder r;
    WalkGlyphSides(Edge, false, 1, r);
    const std::vector<std::string> expected = {
        "strip",  "v2 0 0",   "n 1 0 0",  "v3 0 0 1",  // the first back vertex of a contour: (1, 0, 0)
        "v2 1 0", "n 0 1 0",  "v3 1 0 1",  // the edge (0,0) -> (1,0)
        "v2 0 0", "n 0 -1 0", "v3 0 0 1",  // closing pair, normal of the edge back
        "end",
    };
    EXPECT_EQ(r.Calls, expected);

    TRecorder negative;
    WalkGlyphSides(Edge, false, -1, negative);
    EXPECT_EQ(negative.Calls[5], "n 0 -1 0");

    EXPECT_EQ(GlyphSideNormal({1, 1, 0}, {1, 1, 1}, {1, 1, 0})[0], 0.0f);
    const TVector3Single n = GlyphSideNormal({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_FLOAT_EQ(n[1], 1.0f);
}

TEST(GlyphSides, SquareNormalsPointAwayFromTheFilledArea)
{
    TRecorder r;
    WalkGlyphSides(Square, false, 1, r);
    // Edges (0,0)->(0,1), (0,1)->(1,1), (1,1)->(1,0), (1,0)->(0,0): left, top, right, bottom.
    std::vector<std::string> normals;
    for (const std::string& c : r.Calls)
        if (c[0] == 'n')
            normals.push_back(c);
    const std::vector<std::string> expected = {"n 1 0 0", "n -1 0 0", "n 0 1 0", "n 1 0 0", "n 0 -1 0"};
    EXPECT_EQ(normals, expected);
}

TEST(GlyphSides, UnknownRunKindsAndEmptyGlyphs)
{
    TRecorder r;
    WalkGlyphSides(OddRun, true, 1, r);
    EXPECT_EQ(r.CountOf("v2"), 2);
    EXPECT_EQ(r.Calls[1], "v2 0 0");
    EXPECT_EQ(r.Calls[4], "v2 2 0");

    TRecorder space;
    WalkGlyphSides(Space, false, 1, space);
    EXPECT_TRUE(space.Calls.empty());
}

class OutlineFontTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
    static TVector2Single Translation()
    {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        return {m[12], m[13]};
    }
    TOutlineFontData Data = MakeFont();
};

TEST_F(OutlineFontTest, RowHeightAndAdvances)
{
    TGLOutlineFont font(&Data);
    EXPECT_FLOAT_EQ(font.RowHeight, 1.0f);
    font.DrawTextSides("", 1);
    EXPECT_EQ(Translation()[0], 0.0f);
    // Sum of the advances: M 1.5, space 0.75, g 2, byte 200 2.
    font.DrawTextSides(std::string("M g") + static_cast<char>(200), 1);
    EXPECT_FLOAT_EQ(Translation()[0], 6.25f);
    glLoadIdentity();
    font.DrawGlyphSidesAndAdvance(' ', 1);
    EXPECT_FLOAT_EQ(Translation()[0], 0.75f);
    glLoadIdentity();
}

TEST_F(OutlineFontTest, LinesReachOpenGL)
{
    TGLOutlineFont font(&Data);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    // A shear that shows depth along x: (x, y, z) -> (20x + 5z + 10.5, 20y + 10.5, 0).
    const GLfloat shear[16] = {20, 0, 0, 0, 0, 20, 0, 0, 5, 0, 0, 0, 10.5f, 10.5f, 0, 1};
    glLoadMatrixf(shear);
    font.DrawGlyphSides('M', true, 1);
    glLoadIdentity();
    std::vector<std::uint8_t> pixels(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    int litRows[64] = {};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (pixels[(y * 64 + x) * 4] > 0) {
                ++lit;
                ++litRows[y];
            }
    // Four lines of 5 pixels: two at each outline corner row.
    EXPECT_EQ(litRows[10], 10);
    EXPECT_EQ(litRows[30], 10);
    EXPECT_EQ(lit, 20);
}

TEST_F(OutlineFontTest, TexGenRunsOnAlongTheTextAndRestoresTheTextureState)
{
    TGLOutlineFont font(&Data);
    glDisable(GL_TEXTURE_GEN_S);
    font.BeginTexGen(0.5f, 0.25f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    GLfloat plane[4];
    glGetTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
    EXPECT_FLOAT_EQ(plane[3], -0.5f);
    glGetTexGenfv(GL_T, GL_OBJECT_PLANE, plane);
    EXPECT_FLOAT_EQ(plane[1], 1.0f);
    EXPECT_FLOAT_EQ(plane[3], -0.25f);
    font.AdvanceTexGen('M', 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(font.TexGenOffset, 1.5f);
    glGetTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
    EXPECT_FLOAT_EQ(plane[3], 1.0f);
    font.EndTexGen();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));

    font.DrawTextSidesTexGen("Mg", 1, 0, 0);
    EXPECT_FLOAT_EQ(font.TexGenOffset, 3.5f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FLOAT_EQ(Translation()[0], 3.5f);
    glLoadIdentity();
    // An empty text still pushes and pops: the state stays balanced.
    const GLint depth = GLGetInt(GL_ATTRIB_STACK_DEPTH);
    font.DrawTextSidesTexGen("", 1, 0, 0);
    EXPECT_EQ(GLGetInt(GL_ATTRIB_STACK_DEPTH), depth);
    EXPECT_EQ(font.TexGenOffset, 0.0f);
}

}  // namespace

namespace {

// The faces the display lists draw, counted in lit pixels of the lower left 64 × 64.
class TessellatedFontTest : public OutlineFontTest {
protected:
    int LitPixels()
    {
        std::vector<std::uint8_t> pixels(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] > 127;
        return lit;
    }
    // 10 pixels a unit from (10, 10), white on black.
    int PrintedPixels(TGLOutlineFont& font, const std::string& text)
    {
        Context->BindScreen();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glColor3f(1, 1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(10, 10, 0);
        glScalef(10, 10, 1);
        font.PrintAndMove(text);
        return LitPixels();
    }
};

// A glyph of one contour with the given number of outline points, all on a
// circle (the run repeats the first point at its end).
struct TRoundGlyph {
    explicit TRoundGlyph(int points)
    {
        Entries.push_back(TOutlineGlyphEntry::Contour(1));
        Entries.push_back(TOutlineGlyphEntry::Run(1, points + 1));
        for (int i = 0; i <= points; ++i) {
            const double a = -2 * 3.14159265358979 * (i % points) / points;
            Entries.push_back(TOutlineGlyphEntry::Point(float(std::cos(a)), float(std::sin(a))));
        }
        Glyph = {2, 0, 1, 1, std::int32_t(Entries.size()), Entries.data()};
    }
    std::vector<TOutlineGlyphEntry> Entries;
    TOutlineGlyph Glyph;
};

TEST_F(TessellatedFontTest, ListsFillTheOutlineAndOnlyForTheCodesPrepared)
{
    std::bitset<256> onlyM;
    onlyM.set('M');
    TGLOutlineFont all(&Data, 0, false);
    TGLOutlineFont some(&Data, 0, false, onlyM);
    ASSERT_NE(all.ListBase, 0u);
    EXPECT_TRUE(glIsList(all.ListBase + 255));

    // The unit square of M covers 10 × 10 pixels.
    EXPECT_EQ(PrintedPixels(all, "M"), 100);
    EXPECT_EQ(PrintedPixels(some, "M"), 100);
    // g (a line there and back) encloses nothing; the space has no outline.
    EXPECT_EQ(PrintedPixels(all, "g "), 0);
    EXPECT_FLOAT_EQ(Translation()[0], 10 + 10 * (2 + 0.75f));
    // Unprepared codes draw nothing but still advance: M g M.
    EXPECT_EQ(PrintedPixels(some, std::string("\xc8") + "M"), 100);
    EXPECT_FLOAT_EQ(Translation()[0], 10 + 10 * (2 + 1.5f));
    // Without any prepared code the same text prints nothing at all.
    std::bitset<256> onlySpace;
    onlySpace.set(' ');
    TGLOutlineFont none(&Data, 0, false, onlySpace);
    EXPECT_EQ(PrintedPixels(none, "M#M"), 0);
    EXPECT_FLOAT_EQ(Translation()[0], 10 + 10 * (1.5f + 1 + 1.5f));
}

TEST_F(TessellatedFontTest, PrintRestoresTheMatrixAndPrintAndMoveKeepsIt)
{
    TGLOutlineFont font(&Data, 0, false);
    glLoadIdentity();
    font.Print("MM");
    EXPECT_EQ(Translation()[0], 0.0f);
    font.PrintAndMove("MM");
    EXPECT_FLOAT_EQ(Translation()[0], 3.0f);
    glLoadIdentity();
    font.PrintAndMove("");
    EXPECT_EQ(Translation()[0], 0.0f);
    EXPECT_EQ(font.TextWidth(""), 0.0f);
    EXPECT_EQ(font.TextHeight(""), 0.0f);
    EXPECT_FLOAT_EQ(font.TextWidth("M g"), 4.25f);
    EXPECT_FLOAT_EQ(font.TextHeight("g M"), 1.0f);
}

TEST_F(TessellatedFontTest, TexturedPrintingGeneratesCoordinatesAlongTheText)
{
    TGLOutlineFont font(&Data, 0, false);
    glLoadIdentity();
    glDisable(GL_TEXTURE_GEN_S);
    font.PrintTexturedAndMove("Mg", 0, 0);
    EXPECT_FLOAT_EQ(Translation()[0], 3.5f);
    EXPECT_FLOAT_EQ(font.TexGenOffset, 3.5f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    glLoadIdentity();
}

TEST_F(TessellatedFontTest, CrossingOutlinesGetTheirCrossingVertex)
{
    // A bow tie: one contour crossing itself in the middle, so the
    // tessellator must make a vertex there.
    using E = TOutlineGlyphEntry;
    const TOutlineGlyphEntry bowTie[] = {
        E::Contour(1), E::Run(1, 5), E::Point(0, 0), E::Point(0, 2), E::Point(2, 0), E::Point(2, 2), E::Point(0, 0),
    };
    const TOutlineGlyph glyph{2, 0, 2, 1, 7, bowTie};
    Data.Glyphs[static_cast<unsigned char>('M')] = &glyph;
    TGLOutlineFont font(&Data, 0, false);
    // Two triangles of 20 × 10 pixels each, about 200 pixels together.
    EXPECT_NEAR(PrintedPixels(font, "M"), 200, 12);
}

TEST_F(TessellatedFontTest, AGlyphBeyondTheVertexTableStopsConstruction)
{
    struct TCase {
        int Points;
        bool Fits;
    };
    for (const TCase c :
         {TCase{int(OutlineTessellationVertexLimit), true}, TCase{int(OutlineTessellationVertexLimit) + 1, false}}) {
        SCOPED_TRACE(c.Points);
        TRoundGlyph round(c.Points);
        Data.Glyphs[static_cast<unsigned char>('o')] = &round.Glyph;
        const GLuint next = glGenLists(1);
        glDeleteLists(next, 1);
        if (c.Fits) {
            TGLOutlineFont font(&Data, 0, false);
            // A disc of radius 10 pixels.
            EXPECT_NEAR(PrintedPixels(font, "o"), 314, 20);
        } else {
            try {
                TGLOutlineFont font(&Data, 0, false);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(),
                          "ZidariGLOutlineFonts: too small size of TVerticesTable.p - tesselator can't work");
            }
            // The lists reserved for the font are given back.
            EXPECT_FALSE(glIsList(next));
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Data.Glyphs[static_cast<unsigned char>('o')] = &Space;
    }
}

}  // namespace
