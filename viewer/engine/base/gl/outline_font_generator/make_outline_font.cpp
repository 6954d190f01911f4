// Turns the glyphs of an installed outline font for the 256 codes of the
// Windows-1252 character set into the engine's outline glyph records and
// writes them as a C++ source. The control codes and the five codes the set
// leaves undefined get the blank glyph. Curves are flattened into straight
// segments; every contour becomes one closed run.
//   make_outline_font <font file> <symbol> <fixed advance, 0 for none> <output.cpp>
// With a fixed advance the outlines are scaled so that the font's own
// advance of "M" becomes it and every glyph advances exactly that much;
// otherwise the em square is 20 units high.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "viewer/engine/base/gl/windows_1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Segments per flattened curve: enough for smooth text at the sizes 3D text is seen.
constexpr int ConicSteps = 4, CubicSteps = 6;

struct Point {
    double X, Y;
};
using Contour = std::vector<Point>;

struct Flattener {
    std::vector<Contour> Contours;
    Point Pen{0, 0};
    double Scale = 1;

    Point Scaled(const FT_Vector* v) const { return {v->x * Scale, v->y * Scale}; }
    void Add(Point p)
    {
        Contour& c = Contours.back();
        if (c.empty() || std::abs(c.back().X - p.X) > 1e-6 || std::abs(c.back().Y - p.Y) > 1e-6)
            c.push_back(p);
        Pen = p;
    }
};

Flattener* Of(void* user)
{
    return static_cast<Flattener*>(user);
}

int MoveTo(const FT_Vector* to, void* user)
{
    Flattener* f = Of(user);
    f->Contours.emplace_back();
    f->Add(f->Scaled(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    Of(user)->Add(Of(user)->Scaled(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    Flattener* f = Of(user);
    const Point p0 = f->Pen, c = f->Scaled(control), p1 = f->Scaled(to);
    for (int i = 1; i <= ConicSteps; ++i) {
        const double t = double(i) / ConicSteps, u = 1 - t;
        f->Add({u * u * p0.X + 2 * u * t * c.X + t * t * p1.X, u * u * p0.Y + 2 * u * t * c.Y + t * t * p1.Y});
    }
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    Flattener* f = Of(user);
    const Point p0 = f->Pen, c1 = f->Scaled(control1), c2 = f->Scaled(control2), p1 = f->Scaled(to);
    for (int i = 1; i <= CubicSteps; ++i) {
        const double t = double(i) / CubicSteps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        f->Add({a * p0.X + b * c1.X + c * c2.X + d * p1.X, a * p0.Y + b * c1.Y + c * c2.Y + d * p1.Y});
    }
    return 0;
}

// Four decimals without the zeros at the end, so that the sources stay small;
// a whole number goes without point and suffix.
std::string Number(double v)
{
    if (std::abs(v) < 5e-5)
        v = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string number = text;
    while (number.back() == '0')
        number.pop_back();
    if (number.back() == '.') {
        number.pop_back();
        return number == "-0" ? "0" : number;
    }
    return number + "f";
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "make_outline_font: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Fail("usage: make_outline_font <font file> <symbol> <fixed advance, 0 for none> <output.cpp>");
    const std::string symbol = argv[2];
    const double fixedAdvance = std::atof(argv[3]);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0)
        return Fail("cannot start FreeType");
    if (FT_New_Face(library, argv[1], 0, &face) != 0)
        return Fail(std::string("cannot open font ") + argv[1]);
    if (!FT_IS_SCALABLE(face))
        return Fail("the font has no outlines");

    double scale = 20.0 / face->units_per_EM;
    if (fixedAdvance > 0) {
        if (FT_Load_Char(face, 'M', FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 || face->glyph->advance.x <= 0)
            return Fail("cannot measure the advance of M");
        scale = fixedAdvance / double(face->glyph->advance.x);
    }

    std::ofstream out(argv[4]);
    out << "// Made by make_outline_font from " << argv[1] << ".\n"
        << "#include \"viewer/engine/base/gl/outline_font.h\"\n\nnamespace {\n\nusing E = TOutlineGlyphEntry;\n"
        << "constexpr E P(float x, float y) { return E::Point(x, y); }\n"
        // A fixed-pitch font advances by its pitch over the codes it has no outline for too.
        << "constexpr TOutlineGlyph Blank{" << Number(fixedAdvance > 0 ? fixedAdvance : 0)
        << ", 0, 0, 0, 0, nullptr};\n\n";

    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    bool made[256] = {};
    for (int code = 0; code < 256; ++code) {
        const char32_t character = windows_1252::CharacterOf(code);
        // A code the set leaves empty, or a character the font lacks, stays blank.
        if (character == 0 || FT_Get_Char_Index(face, character) == 0)
            continue;
        made[code] = true;
        if (FT_Load_Char(face, character, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
            return Fail("cannot load character " + std::to_string(code));
        const FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return Fail("character " + std::to_string(code) + " has no outline");
        Flattener f;
        f.Scale = scale;
        if (FT_Outline_Decompose(&slot->outline, &funcs, &f) != 0)
            return Fail("cannot walk the outline of character " + std::to_string(code));

        std::vector<std::string> entries;
        double top = 0, bottom = 0;
        int contours = 0;
        for (Contour& c : f.Contours) {
            // The closing segment back to the start is implied by the font; drop a repeated start.
            if (c.size() > 1 && std::abs(c.back().X - c.front().X) < 1e-6 && std::abs(c.back().Y - c.front().Y) < 1e-6)
                c.pop_back();
            if (c.size() < 3)
                continue;
            ++contours;
            entries.push_back("E::Contour(1)");
            entries.push_back("E::Run(1, " + std::to_string(c.size() + 1) + ")");
            for (const Point& p : c) {
                entries.push_back("P(" + Number(p.X) + ", " + Number(p.Y) + ")");
                top = std::max(top, p.Y);
                bottom = std::min(bottom, p.Y);
            }
            entries.push_back("P(" + Number(c.front().X) + ", " + Number(c.front().Y) + ")");
        }
        const double advance = fixedAdvance > 0 ? fixedAdvance : slot->advance.x * scale;
        if (!entries.empty()) {
            out << "constexpr TOutlineGlyphEntry Entries" << code << "[] = {\n";
            // Several entries a line: a glyph's points are many.
            for (std::size_t i = 0; i < entries.size(); ++i)
                out << (i % 6 == 0 ? "    " : " ") << entries[i]
                    << (i % 6 == 5 || i + 1 == entries.size() ? ",\n" : ",");
            out << "};\n";
        }
        out << "constexpr TOutlineGlyph Glyph" << code << "{" << Number(advance) << ", 0, " << Number(top - bottom)
            << ", " << contours << ", " << entries.size() << ", "
            << (entries.empty() ? "nullptr" : "Entries" + std::to_string(code)) << "};\n";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    out << "\n}  // namespace\n\nextern const TOutlineFontData " << symbol << "{{\n";
    for (int code = 0; code < 256; ++code)
        out << "    &" << (made[code] ? "Glyph" + std::to_string(code) : std::string("Blank")) << ",\n";
    out << "}};\n";
    return out.good() ? 0 : Fail(std::string("cannot write ") + argv[4]);
}
