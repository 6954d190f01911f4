#pragma once
// The font description of captions, labels and plan texts: its stored text form, the
// logical-font record that the drawing back ends build their fonts from, and the font
// record that the user interface's font dialogs exchange.

#include <cstdint>

#include "foundation/string_w.h"

// The logical font a device font is made from: the fields of the system's logical-font
// record that a font description fills. Sizes are device pixels; a negative height is
// the character height without the internal leading.
struct SPlLogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;  // tenths of a degree, counterclockwise on the screen
    int32_t orientation = 0;
    int32_t weight = 0;  // 0 any weight (drawn normal), 700 bold
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char16_t faceName[32] = {};  // at most 31 units and the terminating zero
};

// The font record of the window library's font dialogs: whole points, the four styles
// and a colour (kPlColorWindowText stands for the system's window-text colour).
struct SPlVclFont {
    CPlStringW Name;
    int32_t Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint32_t Color = 0;
};

constexpr uint32_t kPlColorWindowText = 0xFF000008;

constexpr int32_t kPlFontWeightBold = 700;
constexpr uint8_t kPlDefaultCharSet = 1;

// Copied member-wise; the drawing context keeps copies on its font stack.
class CPlFont {
public:
    CPlStringW Face = u"Tahoma";
    double Size = 11.0;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;
    double Angle = 0.0;  // degrees; a positive angle turns the text clockwise on the screen

    // "face|size|1|0|style", the style bits bold 1, italic 2, underline 4, strikeout 8.
    // The angle is not stored.
    CPlStringW ToText() const;
    // Face, size and styles from the text form; a size that cannot be read keeps the
    // current one, a missing style field switches every style off; the angle stays.
    void FromText(const CPlStringW& text);

    // Fills the whole record for a device of that many vertical dots per inch.
    void ToLogFont(SPlLogFont& logFont, int dotsPerInch) const;

    // Name, size cut to whole points, styles, and the window-text colour.
    void ToVclFont(SPlVclFont& font) const;
    // Name, size and styles; the angle stays.
    void FromVclFont(const SPlVclFont& font);
};

// The fields of "|"-separated values (font faces, appearance file names, material names)
// keep a "|" of their own as "%7C". A "%" that would otherwise read as such an escape is
// written "%25"; every other text is written as it is, so the values of older documents,
// which never hold a "|", read back unchanged.
CPlStringW EscapeBarField(const CPlStringW& text);
CPlStringW UnescapeBarField(const CPlStringW& text);

// a × b / c rounded half away from zero, in 64 bits; -1 when c is 0 or the result
// does not fit 32 bits.
int32_t PlMulDiv(int32_t a, int32_t b, int32_t c);
