#pragma once
// Lengths as the user sees and types them. When the current project measures in inches
// and the setting "ConvertFeetInEdit" is on (imperial mode), lengths are shown and read
// as feet, inches and power-of-two fractions of an inch ("5' 6 1/2"); otherwise as plain
// numbers in the user's notation. The project's unit and inch precision are read at every
// call through the installed length-unit provider.

#include "foundation/string_w.h"

// Length unit indexes: "mm", "cm", inch, "dm", "ft", "yd", "m", "km".
constexpr int kPlUnitInch = 2;

// What the length texts need of the current project.
class IPlLengthUnitProvider {
public:
    // The project's length unit index (kPlUnitInch: plan lengths are inches).
    virtual int GetLengthUnit() = 0;
    // n: inch values are rounded to 1/2^n inch.
    virtual int GetInchesPrecision() = 0;

protected:
    ~IPlLengthUnitProvider() = default;
};

// Installs the provider of the current project (not owned; it must outlive its use).
// Null goes back to the built-in one: centimetres, inch precision 3.
void SetLengthUnitProvider(IPlLengthUnitProvider* provider);
IPlLengthUnitProvider* CurrentLengthUnitProvider();

// Text of a length. Modes: 0 feet and inches, 1 the same with fraction glyphs ("½")
// when the precision is 3 or less, 2 inches only, 3 inches only with glyphs, 4 a plain
// number in every unit. Outside imperial mode, and in mode 4, the plain number (general
// form, 15 digits) without the inch mark. Roundings carry: 5.99" at 1/32 is "6" and
// 23.999" is "2' 0", never "1' 12"; a length that shows as zero has no sign.
CPlStringW FormatLength(double length, int mode, bool inchMark);

// The length typed as text. Outside imperial mode the user's number, rounded to
// hundredths. In imperial mode "5' 6 1/2", "5'6", "5'", "6 3/4", "3/4" and "12\"" are
// read, with an optional inch mark; a leading "-" makes the whole length negative
// ("-6 3/4" is -6.75, "-0' 6" is -6). An unreadable part gives def (rounded to
// hundredths) with ok false, as does a length (or the leading whole number the reader
// falls back to) beyond what a length keeps to its hundredths. The eighths FormatLength
// shows as glyphs ("6\u00BD") are read as their fractions.
double ParseLength(const CPlStringW& text, double def, bool* ok = nullptr);

// Whether the text is a length beyond what a length keeps to its hundredths: as a
// number, as feet and inches, or by the leading whole number the reader falls back to.
// Such a text is refused with a message rather than left for the default.
bool IsLengthOutOfRange(const CPlStringW& text);

// The text of an edit field, as the dialogs give it.
class IPlEditText {
public:
    virtual CPlStringW GetEditText() const = 0;

protected:
    ~IPlEditText() = default;
};

// ParseLength of the edit field's text.
double GetEditLength(const IPlEditText& edit, double def, bool* ok = nullptr);
