#include "core/print_setup.h"

#include "foundation/number_text.h"
#include "foundation/string_tokenizer.h"

namespace {

char16_t Flag(bool on)
{
    return on ? u'1' : u'0';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The decimal number of the digits; -1 when it does not fit an int.
int DigitsValue(const CPlStringW& text, int from, int to)
{
    long long value = 0;
    for (int i = from; i < to; ++i) {
        value = value * 10 + (text.CharAt(i) - u'0');
        if (value > 2147483647LL)
            return -1;
    }
    return static_cast<int>(value);
}

// The whole text as a decimal integer (an optional sign), else def.
int IntegerOr(const CPlStringW& text, int def)
{
    int i = 0;
    bool negative = false;
    if (i < text.Length() && (text.CharAt(i) == u'-' || text.CharAt(i) == u'+'))
        negative = text.CharAt(i++) == u'-';
    if (i == text.Length())
        return def;
    for (int j = i; j < text.Length(); ++j) {
        if (!IsDigit(text.CharAt(j)))
            return def;
    }
    const int value = DigitsValue(text, i, text.Length());
    if (value < 0)
        return def;
    return negative ? -value : value;
}

}  // namespace

CPlStringW WritePrintSetup(const SPlPrintSetup& s)
{
    CPlStringW line;
    line += Flag(s.portrait);
    line += Flag(s.multiPage);
    line += Flag(s.inColor);
    line += Flag(s.cropMarks);
    line += Flag(s.drawScale);
    line += static_cast<char16_t>(u'0' + (s.method == 1 ? 1 : 0));
    line += CPlStringW(s.pageBorder);
    line += u'|';
    line += CPlStringW(FormatDoubleA(s.scale));
    line += u'|';
    for (bool flag : {s.centerHorz, s.centerVert, s.gridSizeText, s.scaleText, s.title, s.note1, s.note2})
        line += Flag(flag);
    line += u'|';
    for (double value : {s.printArea.left, s.printArea.top, s.printArea.right, s.printArea.bottom}) {
        line += CPlStringW(FormatDoubleA(value));
        line += u'|';
    }
    line += Flag(s.printAreaChecked);
    line += u'|';
    return line;
}

bool ReadPrintSetup(const CPlStringW& text, SPlPrintSetup& s)
{
    if (text.Length() < 8)
        return false;
    CPlStringTokenizer tokens(text, u'|');
    int index = 0;
    while (tokens.HasMoreTokens()) {
        const CPlStringW token = tokens.NextToken();
        switch (index++) {
        case 0:
            if (token.Length() >= 6) {
                s.portrait = token.CharAt(0) == u'1';
                s.multiPage = token.CharAt(1) == u'1';
                s.inColor = token.CharAt(2) == u'1';
                s.cropMarks = token.CharAt(3) == u'1';
                s.drawScale = token.CharAt(4) == u'1';
                s.method = token.CharAt(5) == u'1' ? 1 : 0;
                s.pageBorder = IntegerOr(token.substr(6), 100);
            }
            break;
        case 1: s.scale = ScanDoubleDef(token, -1.0); break;
        case 2:
            if (token.Length() > 3) {
                s.centerHorz = token.CharAt(0) == u'1';
                s.centerVert = token.CharAt(1) == u'1';
                s.gridSizeText = token.CharAt(2) == u'1';
                s.scaleText = token.CharAt(3) == u'1';
            }
            if (token.Length() > 6) {
                s.title = token.CharAt(4) == u'1';
                s.note1 = token.CharAt(5) == u'1';
                s.note2 = token.CharAt(6) == u'1';
            }
            break;
        case 3: s.printArea.left = ScanPlanNumber(token, 0.0); break;
        case 4: s.printArea.top = ScanPlanNumber(token, 0.0); break;
        case 5: s.printArea.right = ScanPlanNumber(token, 0.0); break;
        case 6: s.printArea.bottom = ScanPlanNumber(token, 0.0); break;
        case 7: s.printAreaChecked = !token.IsEmpty() && token.CharAt(0) == u'1'; break;
        default: break;
        }
    }
    return true;
}

bool IsPageInRange(const CPlStringW& range, int page)
{
    const CPlStringW text = range.Trim();
    if (text.IsEmpty())
        return true;
    bool dash = false;
    int previous = 1;
    int i = 0;
    const int length = text.Length();
    while (i < length) {
        if (text.CharAt(i) == u'-') {
            dash = true;
            ++i;
            continue;
        }
        int end = i;
        while (end < length && IsDigit(text.CharAt(end)))
            ++end;
        if (end > i) {
            const int number = DigitsValue(text, i, end);
            if (number != -1) {
                if (number == page || (dash && previous <= page && page <= number))
                    return true;
                dash = false;
                previous = number;
            }
            if (end < length && text.CharAt(end) == u'-')
                dash = true;
        }
        // The character after the digits, or the non-digit met, is passed over.
        i = end + 1;
    }
    return false;
}
