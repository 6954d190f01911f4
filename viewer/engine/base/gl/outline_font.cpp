#include "viewer/engine/base/gl/outline_font.h"
#include "viewer/engine/base/gl/windows_1252.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

// The character of the well-formed UTF-8 sequence at text[at], and its
// length; length 0 where none begins there.
char32_t DecodeUtf8(const std::string& text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    length = 0;
    std::size_t count;
    char32_t character;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        character = lead & 0x07;
    } else {
        return 0;
    }
    if (at + count > text.size())
        return 0;
    for (std::size_t i = 1; i < count; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (byte(at + i) & 0x3F);
    }
    // Over-long forms, surrogates and values past the last character are not characters.
    if ((count == 3 && character < 0x800) || (count == 4 && (character < 0x10000 || character > 0x10FFFF))
        || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    length = count;
    return character;
}

void WarnUnmapped(char32_t character)
{
    static std::mutex guard;
    static std::set<char32_t> warned;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!warned.insert(character).second)
            return;
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    VrmlX3DWarning(std::string("Character ") + code + " is not in the outline fonts, drawn as \"?\"");
}

const char* const VertexTableTooSmall =
    "ZidariGLOutlineFonts: too small size of TVerticesTable.p - tesselator can't work";

// The vertices of one glyph's tessellation. Reserved once, so the addresses
// the tessellator holds stay valid. The tessellator's callbacks are C code
// frames: they only record trouble, which is raised after the polygon ends.
struct TVerticesTable {
    std::vector<std::array<GLdouble, 3>> Vertices;
    bool Overflow = false;
    GLenum GLUError = 0;
    std::array<GLdouble, 3> Spare{};

    TVerticesTable() { Vertices.reserve(OutlineTessellationVertexLimit); }
    GLdouble* Append(GLdouble x, GLdouble y, GLdouble z)
    {
        if (Vertices.size() == OutlineTessellationVertexLimit) {
            Overflow = true;
            Spare = {x, y, z};
            return Spare.data();
        }
        Vertices.push_back({x, y, z});
        return Vertices.back().data();
    }
};

void GLAPIENTRY CombineVertex(GLdouble coords[3], void* [4], GLfloat[4], void** outData, void* table)
{
    *outData = static_cast<TVerticesTable*>(table)->Append(coords[0], coords[1], coords[2]);
}

void GLAPIENTRY RecordTessError(GLenum code, void* table)
{
    TVerticesTable* t = static_cast<TVerticesTable*>(table);
    if (t->GLUError == 0)
        t->GLUError = code;
}

}  // namespace

std::string OutlineFontCodes(const std::string& utf8)
{
    std::string codes;
    codes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length;
        const char32_t character = DecodeUtf8(utf8, at, length);
        if (length == 0) {
            codes.push_back(utf8[at++]);
            continue;
        }
        at += length;
        const int code = windows_1252::CodeOf(character);
        if (code < 0) {
            WarnUnmapped(character);
            codes.push_back('?');
        } else {
            codes.push_back(static_cast<char>(code));
        }
    }
    return codes;
}

namespace {

class TTessellator {
public:
    TTessellator() : m_tess(gluNewTess())
    {
        if (!m_tess)
            throw Exception("gluNewTess failed");
        gluTessCallback(m_tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(glVertex3dv));
        gluTessCallback(m_tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(glBegin));
        gluTessCallback(m_tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(glEnd));
        // Mesa's GLU misbehaves with the edge flag callback installed.
        if (!GLVersion || !GLVersion->Mesa)
            gluTessCallback(m_tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(glEdgeFlag));
        gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(RecordTessError));
        gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(CombineVertex));
        gluTessNormal(m_tess, 0, 0, -1);
    }
    ~TTessellator() { gluDeleteTess(m_tess); }
    TTessellator(const TTessellator&) = delete;
    TTessellator& operator=(const TTessellator&) = delete;

    // The glyph's faces at height z, sent to OpenGL (into the open display list).
    void Glyph(const TOutlineGlyph& glyph, GLdouble z)
    {
        m_table.Vertices.clear();
        m_table.Overflow = false;
        m_table.GLUError = 0;
        const TOutlineGlyphEntry* entries = glyph.Entries;
        std::int32_t p = 0;
        gluTessBeginPolygon(m_tess, &m_table);
        for (std::int32_t contour = 0; contour < glyph.ContourCount && !m_table.Overflow; ++contour) {
            const std::int32_t runs = entries[p++].Count();
            gluTessBeginContour(m_tess);
            for (std::int32_t run = 0; run < runs && !m_table.Overflow; ++run) {
                const TOutlineGlyphEntry& header = entries[p++];
                // Read as the sides read it: an unknown run is a single entry.
                if (header.Kind != 1 && header.Kind != 2)
                    continue;
                const std::int32_t points = header.Count();
                // The run's last point starts the next run (or closes the contour).
                for (std::int32_t i = 0; i < points - 1; ++i) {
                    GLdouble* v = m_table.Append(entries[p + i].X(), entries[p + i].Y(), z);
                    if (m_table.Overflow)
                        break;
                    gluTessVertex(m_tess, v, v);
                }
                p += points;
            }
            gluTessEndContour(m_tess);
        }
        gluTessEndPolygon(m_tess);
        if (m_table.Overflow)
            throw Exception(VertexTableTooSmall);
        if (m_table.GLUError != 0)
            RaiseGLUError(m_table.GLUError);
    }

private:
    GLUtesselator* m_tess;
    TVerticesTable m_table;
};

class TGLSidesSink : public TGlyphSidesSink {
public:
    void Begin(GLenum mode) override { glBegin(mode); }
    void Vertex2(float x, float y) override { glVertex2f(x, y); }
    void Normal(const TVector3Single& normal) override { glNormal3fv(normal.Data); }
    void Vertex3(float x, float y, float z) override { glVertex3f(x, y, z); }
    void End() override { glEnd(); }
};

}  // namespace

TVector3Single GlyphSideNormal(const TVector3Single& t0, const TVector3Single& t1, const TVector3Single& t2)
{
    const TVector3Single a{t2[0] - t1[0], t2[1] - t1[1], t2[2] - t1[2]};
    const TVector3Single b{t0[0] - t1[0], t0[1] - t1[1], t0[2] - t1[2]};
    TVector3Single n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length != 0)
        n = {n[0] / length, n[1] / length, n[2] / length};
    return n;
}

void WalkGlyphSides(const TOutlineGlyph& glyph, bool lines, float depth, TGlyphSidesSink& sink)
{
    const TOutlineGlyphEntry* entries = glyph.Entries;
    std::int32_t p = 0;
    for (std::int32_t contour = 0; contour < glyph.ContourCount; ++contour) {
        const std::int32_t runs = entries[p].Count();
        ++p;
        TVector3Single normal{1, 0, 0};
        sink.Begin(lines ? GL_LINES : GL_QUAD_STRIP);
        for (std::int32_t run = 0; run < runs; ++run) {
            const TOutlineGlyphEntry& header = entries[p];
            if (header.Kind != 1 && header.Kind != 2) {
                // Passed over as a single entry; the next entry is read as the next run header.
                ++p;
                continue;
            }
            const std::int32_t points = header.Count();
            ++p;
            for (std::int32_t i = 0; i < points - 1; ++i) {
                const TOutlineGlyphEntry& a = entries[p];
                const TOutlineGlyphEntry& b = entries[p + 1];
                sink.Vertex2(a.X(), a.Y());
                sink.Normal(normal);
                sink.Vertex3(a.X(), a.Y(), depth);
                normal = GlyphSideNormal({a.X(), a.Y(), 0}, {a.X(), a.Y(), depth}, {b.X(), b.Y(), 0});
                ++p;
            }
            // The run's last point starts the next run.
            ++p;
        }
        if (!lines) {
            // Close the strip on the contour's last point, which repeats its first.
            const TOutlineGlyphEntry& last = entries[p - 1];
            sink.Vertex2(last.X(), last.Y());
            sink.Normal(normal);
            sink.Vertex3(last.X(), last.Y(), depth);
        }
        sink.End();
    }
}

float TOutlineFontData::TextWidth(const std::string& text) const
{
    float width = 0;
    for (char c : text)
        width += Glyphs[static_cast<std::uint8_t>(c)]->AdvanceX;
    return width;
}

float TOutlineFontData::TextHeight(const std::string& text) const
{
    float height = 0;
    for (char c : text)
        height = std::max(height, Glyphs[static_cast<std::uint8_t>(c)]->Height);
    return height;
}

float TOutlineFontData::Descend() const
{
    return Glyphs[std::uint8_t{'y'}]->Height - Glyphs[std::uint8_t{'a'}]->Height;
}

TGLOutlineFont::TGLOutlineFont(const TOutlineFontData* fontData) : FontData(fontData)
{
    RowHeight = fontData->RowHeight();
}

TGLOutlineFont::TGLOutlineFont(const TOutlineFontData* fontData, float depth, bool onlyLines,
                               const std::bitset<256>& charsToPrepare)
    : TGLOutlineFont(fontData)
{
    // Depth and onlyLines shape only the sides, which are drawn on demand.
    (void)depth;
    (void)onlyLines;
    ListBase = GenerateDisplayLists(256, "TGLOutlineFont.Create");
    try {
        TTessellator tessellator;
        for (int code = 0; code < 256; ++code) {
            glNewList(ListBase + GLuint(code), GL_COMPILE);
            try {
                if (charsToPrepare.none() || charsToPrepare.test(std::size_t(code)))
                    tessellator.Glyph(Glyph(std::uint8_t(code)), 0);
            } catch (...) {
                glEndList();
                throw;
            }
            glEndList();
        }
    } catch (...) {
        glDeleteLists(ListBase, 256);
        ListBase = 0;
        throw;
    }
}

TGLOutlineFont::~TGLOutlineFont()
{
    if (ListBase != 0)
        glDeleteLists(ListBase, 256);
}

void TGLOutlineFont::PrintAndMove(const std::string& text)
{
    for (char c : text) {
        const std::uint8_t code = static_cast<std::uint8_t>(c);
        if (ListBase != 0)
            glCallList(ListBase + code);
        glTranslatef(Glyph(code).AdvanceX, Glyph(code).AdvanceY, 0);
    }
}

void TGLOutlineFont::Print(const std::string& text)
{
    glPushMatrix();
    PrintAndMove(text);
    glPopMatrix();
}

void TGLOutlineFont::PrintTexturedAndMove(const std::string& text, float originX, float originY)
{
    BeginTexGen(originX, originY);
    for (char c : text) {
        PrintAndMove(std::string(1, c));
        AdvanceTexGen(static_cast<std::uint8_t>(c), originX, originY);
    }
    EndTexGen();
}

void TGLOutlineFont::DrawGlyphSides(std::uint8_t glyph, bool lines, float depth)
{
    TGLSidesSink sink;
    WalkGlyphSides(Glyph(glyph), lines, depth, sink);
}

void TGLOutlineFont::DrawGlyphSidesAndAdvance(std::uint8_t glyph, float depth)
{
    DrawGlyphSides(glyph, false, depth);
    glTranslatef(Glyph(glyph).AdvanceX, Glyph(glyph).AdvanceY, 0);
}

void TGLOutlineFont::DrawTextSides(const std::string& text, float depth)
{
    for (char c : text)
        DrawGlyphSidesAndAdvance(static_cast<std::uint8_t>(c), depth);
}

void TGLOutlineFont::DrawTextSidesTexGen(const std::string& text, float depth, float originX, float originY)
{
    BeginTexGen(originX, originY);
    for (char c : text) {
        DrawGlyphSidesAndAdvance(static_cast<std::uint8_t>(c), depth);
        AdvanceTexGen(static_cast<std::uint8_t>(c), originX, originY);
    }
    EndTexGen();
}

void TGLOutlineFont::BeginTexGen(float originX, float originY)
{
    glPushAttrib(GL_TEXTURE_BIT);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    GLTexGenv(GL_S, GL_OBJECT_PLANE, {1 / RowHeight, 0, 0, -originX / RowHeight});
    GLTexGenv(GL_T, GL_OBJECT_PLANE, {0, 1 / RowHeight, 0, -originY});
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    TexGenOffset = 0;
}

void TGLOutlineFont::AdvanceTexGen(std::uint8_t glyph, float originX, float originY)
{
    TexGenOffset += Glyph(glyph).AdvanceX;
    GLTexGenv(GL_S, GL_OBJECT_PLANE, {1 / RowHeight, 0, 0, (TexGenOffset - originX) / RowHeight});
}

void TGLOutlineFont::EndTexGen()
{
    glPopAttrib();
}
