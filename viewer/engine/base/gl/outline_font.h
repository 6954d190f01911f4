// Outline fonts for 3D text: the glyph records (closed polygonal contours
// in the glyph's plane) and the drawing of a glyph's sides, the walls that
// join its outline at z = 0 to the same outline at z = depth and turn flat
// text into extruded text. The flat faces come from display lists the
// font's tessellating constructor records; the sides are drawn here.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/vector_types.h"

#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

// One 12-byte entry of a glyph: a contour header (Count = runs), a run
// header (Kind 1 or 2, Count = points) or a point (X, Y), by position.
struct TOutlineGlyphEntry {
    std::int32_t Kind;
    std::uint32_t Word1;  // Count, or the bits of X
    std::uint32_t Word2;  // 0, or the bits of Y

    std::int32_t Count() const { return static_cast<std::int32_t>(Word1); }
    float X() const { return std::bit_cast<float>(Word1); }
    float Y() const { return std::bit_cast<float>(Word2); }

    static constexpr TOutlineGlyphEntry Contour(std::int32_t runs) { return {0, static_cast<std::uint32_t>(runs), 0}; }
    static constexpr TOutlineGlyphEntry Run(std::int32_t kind, std::int32_t points)
    {
        return {kind, static_cast<std::uint32_t>(points), 0};
    }
    static constexpr TOutlineGlyphEntry Point(float x, float y)
    {
        return {3, std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y)};
    }
};
static_assert(sizeof(TOutlineGlyphEntry) == 12);

// A glyph: for each contour its header, then for each run its header and
// points. Runs share their joining points, contours are closed, filled
// areas run clockwise and holes counter-clockwise. Constant data.
struct TOutlineGlyph {
    float AdvanceX;
    float AdvanceY;
    float Height;
    std::int32_t ContourCount;
    std::int32_t EntryCount;
    const TOutlineGlyphEntry* Entries;
};

// One glyph for every byte value.
class TOutlineFontData {
public:
    const TOutlineGlyph* Glyphs[256];

    // The sum of the advances.
    float TextWidth(const std::string& text) const;
    // The largest glyph height of the text, at least 0.
    float TextHeight(const std::string& text) const;
    float RowHeight() const { return TextHeight("Mg"); }
    float Descend() const;
};

// The glyph codes of a text for the built-in fonts, whose 256 codes are
// those of Windows-1252: each UTF-8 character becomes its code; a byte that
// does not begin a well-formed UTF-8 character keeps its own value; a
// character the set has no code for becomes "?" and is warned about once.
std::string OutlineFontCodes(const std::string& utf8);

// Where the side walls of a glyph go: OpenGL, or a recorder in tests.
class TGlyphSidesSink {
public:
    virtual ~TGlyphSidesSink() = default;
    virtual void Begin(GLenum mode) = 0;
    // The front vertex at z = 0, with whatever normal is current.
    virtual void Vertex2(float x, float y) = 0;
    virtual void Normal(const TVector3Single& normal) = 0;
    virtual void Vertex3(float x, float y, float z) = 0;
    virtual void End() = 0;
};

// The sides of the glyph: GL_LINES (one line per outline point) or a
// GL_QUAD_STRIP per contour, closed on its first point.
void WalkGlyphSides(const TOutlineGlyph& glyph, bool lines, float depth, TGlyphSidesSink& sink);

// The normal of a side wall's triangle: (T2 - T1) × (T0 - T1) normalised; a
// zero cross product stays zero.
TVector3Single GlyphSideNormal(const TVector3Single& t0, const TVector3Single& t1, const TVector3Single& t2);

// The operations every 3D text font answers.
class TGLOutlineFontAbstract {
public:
    virtual ~TGLOutlineFontAbstract() = default;
    // Under a push and pop of the modelview matrix.
    virtual void Print(const std::string& text) = 0;
    // Leaves the modelview matrix moved by the text's advances.
    virtual void PrintAndMove(const std::string& text) = 0;
    virtual float TextWidth(const std::string& text) const = 0;
    virtual float TextHeight(const std::string& text) const = 0;
    float Descend() const { return TextHeight("y") - TextHeight("a"); }
};

// The most vertices the tessellation of one glyph may use, its own and the
// ones the tessellator adds where outlines cross.
constexpr std::size_t OutlineTessellationVertexLimit = 10000;

class TGLOutlineFont : public TGLOutlineFontAbstract {
public:
    // The font data is not owned. Records no display lists: only the sides
    // can be drawn.
    explicit TGLOutlineFont(const TOutlineFontData* fontData);
    // Records one display list of filled faces at z = 0 for every code; codes
    // outside charsToPrepare (none given: all codes) get empty lists. Needs
    // a current context; this system passes depth 0 and onlyLines false.
    TGLOutlineFont(const TOutlineFontData* fontData, float depth, bool onlyLines,
                   const std::bitset<256>& charsToPrepare = {});
    ~TGLOutlineFont() override;
    TGLOutlineFont(const TGLOutlineFont&) = delete;
    TGLOutlineFont& operator=(const TGLOutlineFont&) = delete;

    void Print(const std::string& text) override;
    void PrintAndMove(const std::string& text) override;
    // PrintAndMove with object-linear texture coordinates running on along the text.
    void PrintTexturedAndMove(const std::string& text, float originX, float originY);
    float TextWidth(const std::string& text) const override { return FontData->TextWidth(text); }
    float TextHeight(const std::string& text) const override { return FontData->TextHeight(text); }

    // The largest Height among the glyphs of "Mg".
    float RowHeight = 0;
    // The first of the 256 face display lists; 0 while none are recorded.
    GLuint ListBase = 0;
    const TOutlineFontData* FontData;
    // The running offset of texture generation along a text.
    float TexGenOffset = 0;

    const TOutlineGlyph& Glyph(std::uint8_t c) const { return *FontData->Glyphs[c]; }

    // Under the current OpenGL transformation.
    void DrawGlyphSides(std::uint8_t glyph, bool lines, float depth);
    // Then moves the modelview matrix by the glyph's advance.
    void DrawGlyphSidesAndAdvance(std::uint8_t glyph, float depth);
    // Every byte of the text; the matrix stays moved by the advances.
    void DrawTextSides(const std::string& text, float depth);
    // The same with object-linear texture coordinates running on along the text.
    void DrawTextSidesTexGen(const std::string& text, float depth, float originX, float originY);

    // Saves the texture state and sets up S and T generation for a text.
    void BeginTexGen(float originX, float originY);
    // Moves the S plane on by the glyph's advance.
    void AdvanceTexGen(std::uint8_t glyph, float originX, float originY);
    void EndTexGen();
};
