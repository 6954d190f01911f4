#include "viewer/engine/ui/builtin_fonts.h"

#include <cstring>

extern const std::int32_t SansGlyphCount;
extern const std::int32_t SansGlyphs[][9];
extern const std::uint8_t SansAtlas[256 * 256];
extern const std::int32_t MonoGlyphCount;
extern const std::int32_t MonoGlyphs[][9];
extern const std::uint8_t MonoAtlas[128 * 128];

namespace {

// Glyph rows hold the code, X, Y, AdvanceX, AdvanceY, Width, Height, ImageX, ImageY.
TTextureFontData* MakeFontData(std::int32_t glyphCount, const std::int32_t (*rows)[9], const std::uint8_t* atlasPixels,
                               std::uint32_t atlasEdge, std::int32_t size)
{
    TTextureFontData::TGlyphs glyphs;
    for (std::int32_t i = 0; i < glyphCount; ++i) {
        const std::int32_t* row = rows[i];
        auto g = std::make_unique<TTextureFontData::TGlyph>();
        g->X = row[1];
        g->Y = row[2];
        g->AdvanceX = row[3];
        g->AdvanceY = row[4];
        g->Width = row[5];
        g->Height = row[6];
        g->ImageX = row[7];
        g->ImageY = row[8];
        glyphs[static_cast<std::size_t>(row[0])] = std::move(g);
    }
    auto atlas = std::make_unique<TGrayscaleImage>(atlasEdge, atlasEdge);
    std::memcpy(atlas->RawPixels(), atlasPixels, std::size_t(atlasEdge) * atlasEdge);
    return new TTextureFontData(std::move(glyphs), std::move(atlas), size, true);
}

}  // namespace

TTextureFontData& TextureFontSans20()
{
    static TTextureFontData* data = MakeFontData(SansGlyphCount, SansGlyphs, SansAtlas, 256, 20);
    return *data;
}

TTextureFontData& TextureFontMono15()
{
    static TTextureFontData* data = MakeFontData(MonoGlyphCount, MonoGlyphs, MonoAtlas, 128, 15);
    return *data;
}
