#include "viewer/engine/ui/builtin_fonts.h"

#include <cstring>

extern const std::int32_t SansGlyphCount;
extern const std::int32_t SansGlyphs[][9];
extern const std::uint8_t SansAtlas[256 * 256];

TTextureFontData& TextureFontSans20()
{
    static TTextureFontData* data = [] {
        TTextureFontData::TGlyphs glyphs;
        for (std::int32_t i = 0; i < SansGlyphCount; ++i) {
            const std::int32_t* row = SansGlyphs[i];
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
        auto atlas = std::make_unique<TGrayscaleImage>(256, 256);
        std::memcpy(atlas->RawPixels(), SansAtlas, sizeof(SansAtlas));
        return new TTextureFontData(std::move(glyphs), std::move(atlas), 20, true);
    }();
    return *data;
}
