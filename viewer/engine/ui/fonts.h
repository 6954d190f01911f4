// The font interface through which the 2D user interface measures and
// prints text, a font that draws its characters from a glyph atlas
// texture, and the colour tags a printed line may carry. Positions are
// window pixels with Y upwards; a printing position is the left end of the
// baseline.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/vector_types.h"
#include "viewer/engine/base/vectors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

using TZidariColor = TVector4Single;
class TGLImage;

// A line <font color="#RRGGBB[AA]">text</font>: the colour (alpha 1
// without AA) and the text between the tags. Any other line: usesTag
// false and stripped the line itself.
void ExtractColorTag(const std::string& s, bool& usesTag, TZidariColor& tagColor, std::string& stripped);

class TZidariFont {
public:
    TZidariFont() = default;
    // Releases the GL resources.
    virtual ~TZidariFont() = default;
    TZidariFont(const TZidariFont&) = delete;
    TZidariFont& operator=(const TZidariFont&) = delete;

    virtual void Print(std::int32_t x, std::int32_t y, const TZidariColor& color, const std::string& s) = 0;
    virtual void PrepareResources() { }
    virtual void GLContextClose() { }
    virtual std::int32_t TextWidth(const std::string& s) = 0;
    virtual std::int32_t TextHeight(const std::string& s) = 0;
    // Height above the baseline.
    virtual std::int32_t TextHeightBase(const std::string& s) = 0;
    // Pen movement.
    virtual TVector2Integer TextMove(const std::string& s) = 0;
    // How far "y" reaches below "a".
    virtual std::int32_t Descend();

    // TextHeight("Wy") + 2 and TextHeightBase("W"), measured once.
    std::int32_t RowHeight();
    std::int32_t RowHeightBase();

    // The widest line; with tags, each line measured without its colour tag.
    std::int32_t MaxTextWidth(const TZidariStringList& strings, bool tags = false);
    // The first line highest, the last one at y; each next line
    // RowHeight + bonusVerticalSpace lower. With tags a tagged line prints
    // in its own colour.
    void PrintStrings(std::int32_t x, std::int32_t y, const TZidariColor& color, const TZidariStringList& strings,
                      bool tags, std::int32_t bonusVerticalSpace);
    // Appends source's lines to dest, then breaks the appended ones.
    void BreakLines(const TZidariStringList& source, TZidariStringList& dest, std::int32_t maxLineWidth);
    // Breaks the lines from firstToBreak on at white space (dropping it),
    // or between characters when a word alone is too wide; every line keeps
    // at least one character.
    void BreakLines(TZidariStringList& strings, std::int32_t maxLineWidth, std::int32_t firstToBreak);

protected:
    virtual void Measure(std::int32_t& rowHeight, std::int32_t& rowHeightBase);

private:
    void MeasureOnce();
    bool m_measured = false;
    std::int32_t m_rowHeight = 0;
    std::int32_t m_rowHeightBase = 0;
};

// Glyph metrics and the atlas of one texture font.
class TTextureFontData {
public:
    struct TGlyph {
        // Offset of the glyph's bottom-left corner from the pen, subtracted when drawing.
        std::int32_t X = 0, Y = 0;
        std::int32_t AdvanceX = 0, AdvanceY = 0;
        std::int32_t Width = 0, Height = 0;
        // Bottom-left corner in the atlas.
        std::int32_t ImageX = 0, ImageY = 0;
    };
    using TGlyphs = std::array<std::unique_ptr<TGlyph>, 256>;

    // Takes the glyph table and the atlas (whose grey channel is alpha).
    TTextureFontData(TGlyphs glyphs, std::unique_ptr<TGrayscaleImage> image, std::int32_t size, bool antiAliased);

    bool AntiAliased() const { return m_antiAliased; }
    std::int32_t Size() const { return m_size; }
    const TGrayscaleImage& Image() const { return *m_image; }
    // None for a character without a glyph.
    const TGlyph* Glyph(char c) const { return m_glyphs[static_cast<std::uint8_t>(c)].get(); }

private:
    TGlyphs m_glyphs;
    std::unique_ptr<TGrayscaleImage> m_image;
    std::int32_t m_size;
    bool m_antiAliased;
};

class TTextureFont : public TZidariFont {
public:
    TTextureFont(TTextureFontData* fontData, bool ownsFontData);
    ~TTextureFont() override;

    TTextureFontData& FontData() const { return *m_fontData; }

    void Print(std::int32_t x, std::int32_t y, const TZidariColor& color, const std::string& s) override;
    // Makes the atlas texture when missing.
    void PrepareResources() override;
    void GLContextClose() override;
    std::int32_t TextWidth(const std::string& s) override;
    std::int32_t TextHeight(const std::string& s) override;
    std::int32_t TextHeightBase(const std::string& s) override;
    TVector2Integer TextMove(const std::string& s) override;

private:
    TTextureFontData* m_fontData;
    bool m_ownsFontData;
    std::unique_ptr<TGLImage> m_glImage;
};
