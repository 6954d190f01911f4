// Renders the printable ASCII characters of an outline font at one pixel
// size into a square grey atlas (rows bottom-up, as the engine's images)
// and writes them, with each glyph's metrics, as a C++ source.
//   make_texture_font <font file> <pixel size> <symbol prefix> <output.cpp> [<atlas edge, default 256>]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FirstChar = 32, LastChar = 126;

struct Glyph {
    int Code, X, Y, AdvanceX, AdvanceY, Width, Height, ImageX, ImageY;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "make_texture_font: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
        return Fail("usage: make_texture_font <font file> <pixel size> <symbol prefix> <output.cpp> [<atlas edge>]");
    const int AtlasSize = argc == 6 ? std::atoi(argv[5]) : 256;
    if (AtlasSize < 16 || AtlasSize > 4096)
        return Fail("the atlas edge must be 16 to 4096");
    const int pixelSize = std::atoi(argv[2]);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0)
        return Fail("cannot start FreeType");
    if (FT_New_Face(library, argv[1], 0, &face) != 0)
        return Fail(std::string("cannot open font ") + argv[1]);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return Fail("cannot set the pixel size");

    std::vector<unsigned char> atlas(AtlasSize * AtlasSize, 0);  // top row first while packing
    std::vector<Glyph> glyphs;
    int penX = 1, penY = 1, rowHeight = 0;
    for (int code = FirstChar; code <= LastChar; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
            return Fail("cannot render character " + std::to_string(code));
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        if (penX + w + 1 > AtlasSize) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > AtlasSize)
            return Fail("the glyphs do not fit into the atlas");
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                atlas[static_cast<std::size_t>((penY + row) * AtlasSize + penX + col)] =
                    bitmap.buffer[row * bitmap.pitch + col];
        Glyph g;
        g.Code = code;
        g.Width = w;
        g.Height = h;
        // The engine draws a glyph's bottom-left corner at the pen minus (X, Y).
        g.X = -slot->bitmap_left;
        g.Y = h - slot->bitmap_top;
        g.AdvanceX = static_cast<int>((slot->advance.x + 32) >> 6);
        g.AdvanceY = static_cast<int>((slot->advance.y + 32) >> 6);
        g.ImageX = w ? penX : 0;
        g.ImageY = h ? AtlasSize - (penY + h) : 0;
        if (w == 0 || h == 0)
            g.Width = g.Height = g.X = g.Y = 0;
        glyphs.push_back(g);
        if (w && h) {
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::ofstream out(argv[4]);
    const std::string prefix = argv[3];
    out << "// Made by make_texture_font from " << argv[1] << " at " << pixelSize << " pixels.\n"
        << "#include <cstdint>\n\n"
        << "extern const std::int32_t " << prefix << "GlyphCount = " << glyphs.size() << ";\n"
        << "// Code, X, Y, AdvanceX, AdvanceY, Width, Height, ImageX, ImageY.\n"
        << "extern const std::int32_t " << prefix << "Glyphs[][9] = {\n";
    for (const Glyph& g : glyphs)
        out << "    {" << g.Code << ", " << g.X << ", " << g.Y << ", " << g.AdvanceX << ", " << g.AdvanceY << ", "
            << g.Width << ", " << g.Height << ", " << g.ImageX << ", " << g.ImageY << "},\n";
    out << "};\n\n// " << AtlasSize << " × " << AtlasSize << " grey values, bottom row first.\n"
        << "extern const std::uint8_t " << prefix << "Atlas[" << AtlasSize * AtlasSize << "] = {\n";
    for (int y = AtlasSize - 1; y >= 0; --y) {
        out << "   ";
        for (int x = 0; x < AtlasSize; ++x)
            out << ' ' << static_cast<int>(atlas[static_cast<std::size_t>(y * AtlasSize + x)]) << ',';
        out << '\n';
    }
    out << "};\n";
    return out.good() ? 0 : Fail(std::string("cannot write ") + argv[4]);
}
