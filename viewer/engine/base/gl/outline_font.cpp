#include "viewer/engine/base/gl/outline_font.h"

#include <algorithm>
#include <cmath>

namespace {

class TGLSidesSink : public TGlyphSidesSink {
public:
    void Begin(GLenum mode) override { glBegin(mode); }
    void Vertex2(float x, float y) override { glVertex2f(x, y); }
    void Normal(const TVector3Single& normal) override { glNormal3fv(normal.Data); }
    void Vertex3(float x, float y, float z) override { glVertex3f(x, y, z); }
    void End() override { glEnd(); }
};

}  // namespace

TVector3Single TriangleNormal(const TVector3Single& t0, const TVector3Single& t1, const TVector3Single& t2)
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
                normal = TriangleNormal({a.X(), a.Y(), 0}, {a.X(), a.Y(), depth}, {b.X(), b.Y(), 0});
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

TGLOutlineFont::TGLOutlineFont(const TOutlineFontData* fontData) : FontData(fontData)
{
    RowHeight = std::max({0.0f, Glyph('M').Height, Glyph('g').Height});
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

void TGLOutlineFont::EndTexGen() { glPopAttrib(); }
