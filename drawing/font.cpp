#include "drawing/font.h"

#include <cstdint>

#include "foundation/number_text.h"
#include "foundation/string_tokenizer.h"

int32_t PlMulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    int64_t product = static_cast<int64_t>(a) * b;
    int64_t half = (c < 0 ? -static_cast<int64_t>(c) : c) / 2;
    bool negative = (product < 0) != (c < 0);
    int64_t magnitude = (product < 0 ? -product : product) + half;
    int64_t quotient = magnitude / (c < 0 ? -static_cast<int64_t>(c) : c);
    if (quotient > INT32_MAX)
        return -1;  // overflow, as the system's MulDiv reports it
    return static_cast<int32_t>(negative ? -quotient : quotient);
}

namespace {

constexpr int kStyleBold = 1;
constexpr int kStyleItalic = 2;
constexpr int kStyleUnderline = 4;
constexpr int kStyleStrikeout = 8;

// "7C" or "25" (either case of the letter) at the index: the escapes of "|" and "%".
char16_t EscapedCharAt(const CPlStringW& text, size_t index)
{
    if (index + 1 >= text.size())
        return 0;
    char16_t first = text[index];
    char16_t second = text[index + 1];
    if (first == u'7' && (second == u'C' || second == u'c'))
        return u'|';
    if (first == u'2' && second == u'5')
        return u'%';
    return 0;
}

}  // namespace

CPlStringW EscapeBarField(const CPlStringW& text)
{
    if (text.find_first_of(u"|%") == CPlStringW::npos)
        return text;
    CPlStringW out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t ch = text[i];
        if (ch == u'|')
            out += u"%7C";
        else if (ch == u'%' && EscapedCharAt(text, i + 1) != 0)
            out += u"%25";
        else
            out += ch;
    }
    return out;
}

CPlStringW UnescapeBarField(const CPlStringW& text)
{
    if (text.FindChar(u'%') < 0)
        return text;
    CPlStringW out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t escaped = text[i] == u'%' ? EscapedCharAt(text, i + 1) : 0;
        if (escaped != 0) {
            out += escaped;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

CPlStringW CPlFont::ToText() const
{
    int style = (Bold ? kStyleBold : 0) | (Italic ? kStyleItalic : 0) | (Underline ? kStyleUnderline : 0)
        | (Strikeout ? kStyleStrikeout : 0);
    // The two middle fields are fixed: older readers took them for the character set
    // and a pitch, this one ignores them.
    return EscapeBarField(Face) + u"|" + FormatDoubleW(Size) + u"|1|0|" + CPlStringW(style);
}

void CPlFont::FromText(const CPlStringW& text)
{
    CPlStringTokenizer tokens(text, u'|');
    Face = UnescapeBarField(tokens.NextToken());
    Size = ScanDoubleDef(tokens.NextToken(), Size);
    tokens.NextToken();
    tokens.NextToken();
    int style = tokens.NextToken().ToInt(0);
    Bold = (style & kStyleBold) != 0;
    Italic = (style & kStyleItalic) != 0;
    Underline = (style & kStyleUnderline) != 0;
    Strikeout = (style & kStyleStrikeout) != 0;
}

void CPlFont::ToVclFont(SPlVclFont& font) const
{
    font.Name = Face;
    font.Size = TruncateToInt(Size);
    font.Bold = Bold;
    font.Italic = Italic;
    font.Underline = Underline;
    font.StrikeOut = Strikeout;
    font.Color = kPlColorWindowText;
}

void CPlFont::FromVclFont(const SPlVclFont& font)
{
    Face = font.Name;
    Size = font.Size;
    Bold = font.Bold;
    Italic = font.Italic;
    Underline = font.Underline;
    Strikeout = font.StrikeOut;
}

void CPlFont::ToLogFont(SPlLogFont& logFont, int dotsPerInch) const
{
    logFont = SPlLogFont();
    logFont.height = -PlMulDiv(TruncateToInt(Size), dotsPerInch, 72);
    if (Bold)
        logFont.weight = kPlFontWeightBold;
    logFont.italic = Italic ? 1 : 0;
    logFont.underline = Underline ? 1 : 0;
    logFont.strikeOut = Strikeout ? 1 : 0;
    logFont.charSet = kPlDefaultCharSet;
    logFont.escapement = -TruncateToInt(Angle * 10.0 + 0.5);
    logFont.orientation = logFont.escapement;
    int count = Face.Length() < 31 ? Face.Length() : 31;
    for (int i = 0; i < count; ++i)
        logFont.faceName[i] = Face.CharAt(i);
}
