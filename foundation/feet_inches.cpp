#include "foundation/feet_inches.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/float_text.h"
#include "foundation/number_text.h"
#include "foundation/options.h"

namespace {

constexpr double kZero = 1e-7;

// Fractions of an inch by their count of 32nds, reduced to lowest terms.
constexpr const char16_t* kPlainFractions[32] = {
    u"0",     u"1/32",  u"1/16",  u"3/32",  u"1/8",   u"5/32",  u"3/16",  u"7/32",  u"1/4",   u"9/32",  u"5/16",
    u"11/32", u"3/8",   u"13/32", u"7/16",  u"15/32", u"1/2",   u"17/32", u"9/16",  u"19/32", u"5/8",   u"21/32",
    u"11/16", u"23/32", u"3/4",   u"25/32", u"13/16", u"27/32", u"7/8",   u"29/32", u"15/16", u"31/32",
};

// The same with the eighths as single characters.
constexpr const char16_t* kGlyphFractions[32] = {
    u"0",     u"1/32",   u"1/16",   u"3/32",  u"\u215B", u"5/32",   u"3/16",   u"7/32",  u"\u00BC", u"9/32",   u"5/16",
    u"11/32", u"\u215C", u"13/32",  u"7/16",  u"15/32",  u"\u00BD", u"17/32",  u"9/16",  u"19/32",  u"\u215D", u"21/32",
    u"11/16", u"23/32",  u"\u00BE", u"25/32", u"13/16",  u"27/32",  u"\u215E", u"29/32", u"15/16",  u"31/32",
};

// Until the document model installs the current project: a project in centimetres.
class CPlNoProjectUnits final : public IPlLengthUnitProvider {
public:
    int GetLengthUnit() override { return 1; }
    int GetInchesPrecision() override { return 3; }
};

std::atomic<IPlLengthUnitProvider*> g_provider{nullptr};

bool IsImperial()
{
    return CPlOptions::GetInstance()->ConvertFeetInEdit && CurrentLengthUnitProvider()->GetLengthUnit() == kPlUnitInch;
}

CPlStringW Decimal(int64_t value)
{
    const std::string digits = std::to_string(value);
    return CPlStringW(std::u16string(digits.begin(), digits.end()));
}

// The text as a number in the user's notation; false when it is not one. An empty text
// counts as 0, as an absent part does.
bool PartValue(const CPlStringW& text, double& value)
{
    if (text.IsEmpty())
        return true;
    try {
        value = text.ToDouble();
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// Reads a feet-and-inch text that has a foot mark, an inch mark or a "/"; false when
// a part cannot be read.
bool ParseFeetInches(const CPlStringW& text, double& result)
{
    const int pf = text.FindChar(u'\'');
    int pi = text.FindChar(u'"');
    if (pi < 0)
        pi = text.Length();

    CPlStringW feetText;
    CPlStringW inchText;
    if (pf >= 0) {
        feetText = text.Left(pf).Trim();
        inchText = text.Mid(pf + 1, pi - pf - 1).Trim();
        // A plan writes five feet six inches as 5'-6": the hyphen after the foot mark parts
        // the feet from the inches and takes nothing away. A second sign reads as no length.
        if (!inchText.IsEmpty() && inchText.CharAt(0) == u'-') {
            inchText = inchText.Mid(1).Trim();
            if (!inchText.IsEmpty() && inchText.CharAt(0) == u'-')
                return false;
        }
    } else {
        inchText = text.Left(pi);
    }

    CPlStringW numeratorText;
    CPlStringW denominatorText;
    const int s = inchText.FindChar(u'/');
    if (s > 0) {
        const int sp = inchText.FindChar(u' ');
        numeratorText = inchText.Mid(sp + 1, s - sp - 1).Trim();
        denominatorText = inchText.Mid(s + 1).Trim();
        inchText = sp > 0 ? inchText.Left(sp).Trim() : CPlStringW();
    }

    double feet = 0;
    double inches = 0;
    double numerator = 0;
    double denominator = 1;
    if (!PartValue(feetText, feet) || !PartValue(inchText, inches) || !PartValue(numeratorText, numerator)
        || !PartValue(denominatorText, denominator)) {
        return false;
    }
    if (s > 0 && numerator > kZero && denominator > kZero)
        inches += numerator / denominator;
    result = feet > -kZero ? RoundToCent(12 * feet + inches) : RoundToCent(12 * feet - inches);
    return true;
}

}  // namespace

void SetLengthUnitProvider(IPlLengthUnitProvider* provider)
{
    g_provider.store(provider, std::memory_order_release);
}

IPlLengthUnitProvider* CurrentLengthUnitProvider()
{
    if (IPlLengthUnitProvider* provider = g_provider.load(std::memory_order_acquire))
        return provider;
    static CPlNoProjectUnits noProject;
    return &noProject;
}

CPlStringW FormatLength(double length, int mode, bool inchMark)
{
    if (mode == 4 || !IsImperial())
        return CPlStringW(length);

    const bool negative = length <= -kZero;
    const double m = std::fabs(length);
    const bool showFeet = mode == 0 || mode == 1;
    // Beyond what a 64-bit count of feet holds nothing sensible can be shown anyway.
    double wholeFeet = showFeet ? std::floor(m / 12) : 0;
    if (!(wholeFeet < 9.0e18))
        wholeFeet = wholeFeet != wholeFeet ? 0 : 9.0e18;
    int64_t feet = static_cast<int64_t>(wholeFeet);
    const double r = RoundToCent(m - 12 * wholeFeet);
    int64_t inches = static_cast<int64_t>(std::floor(r));
    int k = static_cast<int>(std::floor((r - std::floor(r)) * 32 + 0.5));
    // Carry a fraction that rounds to a whole inch, and twelve inches into a foot.
    if (k >= 32) {
        ++inches;
        k = 0;
    }
    if (showFeet && inches >= 12) {
        feet += inches / 12;
        inches %= 12;
    }

    CPlStringW text;
    if (negative && (feet != 0 || inches != 0 || k != 0))
        text += u'-';
    if (feet != 0)
        text += Decimal(feet) + u"' ";
    if (inches > 0 || k == 0)
        text += Decimal(inches);
    if (k >= 1 && k <= 31) {
        const bool glyphs = (mode == 1 || mode == 3) && CurrentLengthUnitProvider()->GetInchesPrecision() <= 3;
        const CPlStringW fraction = glyphs ? kGlyphFractions[k] : kPlainFractions[k];
        if (inches > 0 && (!glyphs || fraction.Length() > 1))
            text += u' ';
        text += fraction;
    }
    if (inchMark)
        text += u'"';
    return text;
}

namespace {

// Whether a length keeps its hundredths: RoundToCent would otherwise pin it to the end
// of its range, so that 1e999 came out as 21474836.47.
bool HoldsCents(double length)
{
    return std::fabs(length) * 100 < 2147483647.0;  // false for NaN and infinities
}

// A typed length that is no number the edits take, as text that reads as none.
double RefusedLength(double def, bool* ok)
{
    if (ok)
        *ok = false;
    return RoundToCent(def);
}

// The text with each eighth glyph that FormatLength shows ("6\u00BD") written as the plain
// fraction the reader takes ("6 1/2"), so that a length reads back as it is shown.
CPlStringW WithPlainFractions(const CPlStringW& text)
{
    CPlStringW plain;
    for (int i = 0; i < text.Length(); ++i) {
        const char16_t c = text.CharAt(i);
        int k = 1;
        while (k < 32 && !(kGlyphFractions[k][0] == c && kGlyphFractions[k][1] == 0 && c > 0x7F))
            ++k;
        if (k == 32) {
            plain += c;
            continue;
        }
        if (!plain.IsEmpty() && plain.CharAt(plain.Length() - 1) != u' ' && plain.CharAt(plain.Length() - 1) != u'-'
            && plain.CharAt(plain.Length() - 1) != u'\'')
            plain += u' ';
        plain += kPlainFractions[k];
    }
    return plain;
}

// A length in the plain way: the user's number, or the leading whole number the reader
// falls back to; either one beyond what a length keeps is refused, not pinned.
double PlainLength(const CPlStringW& text, double def, bool* ok)
{
    bool read = false;
    const double value = StrToDoubleDef(text, def, &read);
    if (!HoldsCents(value))
        return RefusedLength(def, ok);
    if (ok)
        *ok = read;
    return RoundToCent(value);
}

bool HasImperialMarks(const CPlStringW& text)
{
    return text.FindChar(u'\'') >= 0 || text.FindChar(u'/') >= 0 || text.FindChar(u'"') >= 0;
}

}  // namespace

bool IsLengthOutOfRange(const CPlStringW& typed)
{
    const CPlStringW text = IsImperial() ? WithPlainFractions(typed) : typed;
    if (!IsImperial() || !HasImperialMarks(text)) {
        double value = 0;
        bool tooLarge = false;
        if (TextToFloat(text, CPlFormatSettings::Current(), value, &tooLarge))
            return !HoldsCents(value);
        return tooLarge || !HoldsCents(StrToDoubleDef(text, 0.0));
    }
    const int first = static_cast<int>(text.find_first_not_of(u' '));
    const CPlStringW magnitude = first >= 0 && text.CharAt(first) == u'-' ? text.Mid(first + 1) : text;
    double result = 0;
    return ParseFeetInches(magnitude, result) && !HoldsCents(result);
}

double ParseLength(const CPlStringW& typed, double def, bool* ok)
{
    if (!IsImperial())
        return PlainLength(typed, def, ok);
    const CPlStringW text = WithPlainFractions(typed);
    if (!HasImperialMarks(text))
        return PlainLength(text, def, ok);

    // A leading minus belongs to the whole length, not to its first part.
    CPlStringW magnitude = text;
    bool negative = false;
    const int first = static_cast<int>(text.find_first_not_of(u' '));
    if (first >= 0 && text.CharAt(first) == u'-') {
        negative = true;
        magnitude = text.Mid(first + 1);
    }
    double result = 0;
    if (!ParseFeetInches(magnitude, result) || !HoldsCents(result))
        return RefusedLength(def, ok);
    if (ok)
        *ok = true;
    return negative && result != 0 ? -result : result;
}

double GetEditLength(const IPlEditText& edit, double def, bool* ok)
{
    return ParseLength(edit.GetEditText(), def, ok);
}
