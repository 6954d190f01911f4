#include "viewer/engine/ui/fonts.h"

#include "viewer/engine/base/gl/gl_images.h"

#include <algorithm>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool HexByte(const std::string& s, std::size_t pos, float& component)
{
    const int high = HexDigit(s[pos]), low = HexDigit(s[pos + 1]);
    if (high < 0 || low < 0)
        return false;
    component = static_cast<float>(high * 16 + low) / 255.0f;
    return true;
}

bool IsBreakSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

void ExtractColorTag(const std::string& s, bool& usesTag, TZidariColor& tagColor, std::string& stripped)
{
    static const std::string open = "<font color=\"#";
    static const std::string close = "</font>";
    usesTag = false;
    stripped = s;
    if (s.compare(0, open.size(), open) != 0)
        return;
    TZidariColor color{0, 0, 0, 1};
    std::size_t pos = open.size();
    for (int i = 0; i < 3; ++i, pos += 2)
        if (pos + 2 > s.size() || !HexByte(s, pos, color[i]))
            return;
    if (pos + 2 <= s.size() && HexByte(s, pos, color[3]))
        pos += 2;
    else
        color[3] = 1;
    if (s.compare(pos, 2, "\">") != 0)
        return;
    const std::size_t textStart = pos + 2;
    if (s.size() < textStart + close.size() || s.compare(s.size() - close.size(), close.size(), close) != 0)
        return;
    usesTag = true;
    tagColor = color;
    stripped = s.substr(textStart, s.size() - close.size() - textStart);
}

// TZidariFont ---------------------------------------------------------------

void TZidariFont::Measure(std::int32_t& rowHeight, std::int32_t& rowHeightBase)
{
    rowHeight = TextHeight("Wy") + 2;
    rowHeightBase = TextHeightBase("W");
}

void TZidariFont::MeasureOnce()
{
    if (m_measured)
        return;
    Measure(m_rowHeight, m_rowHeightBase);
    m_measured = true;
}

std::int32_t TZidariFont::RowHeight()
{
    MeasureOnce();
    return m_rowHeight;
}

std::int32_t TZidariFont::RowHeightBase()
{
    MeasureOnce();
    return m_rowHeightBase;
}

std::int32_t TZidariFont::Descend()
{
    return TextHeight("y") - TextHeight("a");
}

std::int32_t TZidariFont::MaxTextWidth(const TZidariStringList& strings, bool tags)
{
    std::int32_t result = 0;
    for (std::int32_t i = 0; i < strings.Count(); ++i) {
        std::string line = strings[i];
        if (tags) {
            bool usesTag;
            TZidariColor color;
            ExtractColorTag(strings[i], usesTag, color, line);
        }
        result = std::max(result, TextWidth(line));
    }
    return result;
}

void TZidariFont::PrintStrings(std::int32_t x, std::int32_t y, const TZidariColor& color,
                               const TZidariStringList& strings, bool tags, std::int32_t bonusVerticalSpace)
{
    const std::int32_t step = RowHeight() + bonusVerticalSpace;
    for (std::int32_t i = 0; i < strings.Count(); ++i) {
        const std::int32_t lineY = y + (strings.Count() - 1 - i) * step;
        bool usesTag = false;
        TZidariColor tagColor;
        std::string line = strings[i];
        if (tags)
            ExtractColorTag(strings[i], usesTag, tagColor, line);
        Print(x, lineY, usesTag ? tagColor : color, line);
    }
}

void TZidariFont::BreakLines(const TZidariStringList& source, TZidariStringList& dest, std::int32_t maxLineWidth)
{
    const std::int32_t first = dest.Count();
    dest.AddList(source);
    BreakLines(dest, maxLineWidth, first);
}

void TZidariFont::BreakLines(TZidariStringList& strings, std::int32_t maxLineWidth, std::int32_t firstToBreak)
{
    for (std::int32_t i = std::max(firstToBreak, 0); i < strings.Count(); ++i) {
        const std::string line = strings[i];
        if (line.empty())
            continue;
        std::int32_t width = TextWidth(line.substr(0, 1));
        std::size_t stop = 0;  // 0-based index of the first character that does not fit
        for (std::size_t j = 1; j < line.size(); ++j) {
            const std::int32_t w = TextWidth(line.substr(j, 1));
            if (width + w > maxLineWidth) {
                stop = j;
                break;
            }
            width += w;
        }
        if (stop == 0)
            continue;
        std::size_t space = std::string::npos;
        for (std::size_t p = stop; p-- > 0;)
            if (IsBreakSpace(line[p])) {
                space = p;
                break;
            }
        // A space at the very start would leave an empty line: cut at the character instead.
        if (space == std::string::npos || space == 0) {
            strings.SetStrings(i, line.substr(0, stop));
            strings.Insert(i + 1, line.substr(stop));
        } else {
            strings.SetStrings(i, line.substr(0, space));
            strings.Insert(i + 1, line.substr(space + 1));
        }
    }
}

// TTextureFontData ----------------------------------------------------------

TTextureFontData::TTextureFontData(TGlyphs glyphs, std::unique_ptr<TGrayscaleImage> image, std::int32_t size,
                                   bool antiAliased)
    : m_glyphs(std::move(glyphs)), m_image(std::move(image)), m_size(size), m_antiAliased(antiAliased)
{
    m_image->TreatAsAlpha = true;
}

// TTextureFont --------------------------------------------------------------

TTextureFont::TTextureFont(TTextureFontData* fontData, bool ownsFontData)
    : m_fontData(fontData), m_ownsFontData(ownsFontData)
{
}

TTextureFont::~TTextureFont()
{
    GLContextClose();
    if (m_ownsFontData)
        delete m_fontData;
}

void TTextureFont::PrepareResources()
{
    if (m_glImage)
        return;
    m_glImage = std::make_unique<TGLImage>(m_fontData->Image(), false);
    // Detection from the pixels may call a mostly empty atlas yes/no; the
    // edges of anti-aliased glyphs and translucent colours need blending.
    m_glImage->SetAlpha(m_fontData->AntiAliased() ? acFullRange : acSimpleYesNo);
}

void TTextureFont::GLContextClose()
{
    m_glImage.reset();
}

void TTextureFont::Print(std::int32_t x, std::int32_t y, const TZidariColor& color, const std::string& s)
{
    PrepareResources();
    m_glImage->Color = color;
    std::int32_t penX = x, penY = y;
    for (char c : s) {
        const TTextureFontData::TGlyph* g = m_fontData->Glyph(c);
        if (!g)
            continue;
        if (g->Width != 0 && g->Height != 0)
            m_glImage->Draw(penX - g->X, penY - g->Y, g->Width, g->Height, static_cast<float>(g->ImageX),
                            static_cast<float>(g->ImageY), static_cast<float>(g->Width), static_cast<float>(g->Height));
        penX += g->AdvanceX;
        penY += g->AdvanceY;
    }
}

std::int32_t TTextureFont::TextWidth(const std::string& s)
{
    return TextMove(s)[0];
}

TVector2Integer TTextureFont::TextMove(const std::string& s)
{
    TVector2Integer move{0, 0};
    for (char c : s)
        if (const TTextureFontData::TGlyph* g = m_fontData->Glyph(c)) {
            move[0] += g->AdvanceX;
            move[1] += g->AdvanceY;
        }
    return move;
}

std::int32_t TTextureFont::TextHeight(const std::string& s)
{
    std::int32_t top = 0, bottom = 0;
    for (char c : s)
        if (const TTextureFontData::TGlyph* g = m_fontData->Glyph(c)) {
            top = std::max(top, g->Height - g->Y);
            bottom = std::min(bottom, -g->Y);
        }
    return top - bottom;
}

std::int32_t TTextureFont::TextHeightBase(const std::string& s)
{
    std::int32_t top = 0;
    for (char c : s)
        if (const TTextureFontData::TGlyph* g = m_fontData->Glyph(c))
            top = std::max(top, g->Height - g->Y);
    return top;
}
