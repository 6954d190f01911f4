// The plain numbers of an XML attribute read where the text lies, with the
// lexer's own number scan: shared by the reading into a field and by the
// reading ahead of long attributes on several threads.
#pragma once

#include "viewer/engine/x3d/x3d_lexer_numbers.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace x3d_xml_numbers {

// The blanks of the lexer from VRML 97 on: commas are blanks too.
struct TBlankTable {
    bool Contains[256] = {};
};

constexpr TBlankTable MakeBlankTable()
{
    TBlankTable t;
    for (unsigned char c : {' ', '\t', '\n', '\r', ','})
        t.Contains[c] = true;
    return t;
}

inline constexpr TBlankTable Blanks = MakeBlankTable();

inline bool IsBlank(char c) { return Blanks.Contains[static_cast<unsigned char>(c)]; }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The count of blank-separated runs of the text.
inline std::size_t CountWords(std::string_view text)
{
    std::size_t count = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool blank = IsBlank(c);
        count += static_cast<std::size_t>(!blank && !inWord);
        inWord = !blank;
    }
    return count;
}

// A number's value as a float field reads it (an integer's too, -0 keeping its sign).
inline long double RealValue(const TScannedNumber& number)
{
    if (number.Kind == tkInteger) return number.IntIsNegativeZero ? -0.0L : static_cast<long double>(number.Int);
    return number.Real;
}

// Whether a number token starting at p has a digit before its exponent, as
// every number the lexer reads has.
inline bool HasMantissaDigit(const char* p, const char* end)
{
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p < end && *p == '.') ++p;
    return p < end && IsDigitChar(*p);
}

// Reads the plain numbers of a text one by one with the lexer's own number
// scan: the same token extent, the same conversions.
class TNumberScanner {
public:
    explicit TNumberScanner(std::string_view text) : m_next(text.data()), m_end(text.data() + text.size()) {}

    // The next number; false at anything else, a number not followed by a
    // blank, or one the lexer's scan declines (hexadecimal, a failed
    // conversion).
    bool Next(TScannedNumber& number)
    {
        const char* p = m_next;
        while (p < m_end && IsBlank(*p)) ++p;
        if (!HasMantissaDigit(p, m_end)) return false;
        std::size_t length = ScanClassicNumber(std::string_view(p, static_cast<std::size_t>(m_end - p)), number);
        if (length == 0) length = ScanLastNumber(p, number);
        if (length == 0 || (p + length < m_end && !IsBlank(p[length]))) return false;
        m_next = p + length;
        return true;
    }

    // Just past the last number read.
    const char* Position() const { return m_next; }

private:
    // A token running to the end of the text, which the scan takes for one
    // that may go on: scanned again from a copy ended by a blank.
    std::size_t ScanLastNumber(const char* p, TScannedNumber& scanned) const
    {
        if (std::find_if(p, m_end, IsBlank) != m_end) return 0;
        std::string ended(p, m_end);
        ended += ' ';
        return ScanClassicNumber(ended, scanned);
    }

    const char* m_next;
    const char* m_end;
};

}  // namespace x3d_xml_numbers
