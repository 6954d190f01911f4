// The plain numbers of an XML attribute read where the text lies, with the
// lexer's own number scan: shared by the reading into a field and by the
// reading ahead of long attributes on several threads.
#pragma once

#include "viewer/engine/x3d/reading/x3d_lexer_numbers.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace x3d_xml_numbers {

// The blanks of the lexer from VRML 97 on: commas are blanks too.
inline bool IsBlank(char c)
{
    return x3d_classic_numbers::WhitespaceFromVrml97.Contains[static_cast<unsigned char>(c)];
}
inline bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// The count of blank-separated runs of the text: a run starts at each byte
// that is no blank after one that is (or at the text's start). Sixteen bytes
// at a time where the processor has the vector instructions for it.
inline std::size_t CountWords(std::string_view text)
{
    std::size_t count = 0;
    bool inWord = false;
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i all = _mm_set1_epi8(-1);
    __m128i before = _mm_setzero_si128();  // the last byte of the block before: 0xFF in a word
    while (i + 16 <= text.size()) {
        // Starts are counted per byte lane, at most 255 blocks before they are summed.
        __m128i starts = _mm_setzero_si128();
        const std::size_t blocks = std::min<std::size_t>((text.size() - i) / 16, 255);
        for (std::size_t b = 0; b < blocks; ++b, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            __m128i blanks = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
            for (const char c : {'\t', '\n', '\r', ','})
                blanks = _mm_or_si128(blanks, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
            const __m128i inWords = _mm_xor_si128(blanks, all);
            const __m128i afterWords = _mm_or_si128(_mm_slli_si128(inWords, 1), _mm_srli_si128(before, 15));
            starts = _mm_sub_epi8(starts, _mm_andnot_si128(afterWords, inWords));
            before = inWords;
        }
        const __m128i sums = _mm_sad_epu8(starts, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums))
            + static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        inWord = (_mm_movemask_epi8(before) & 0x8000) != 0;
    }
#endif
    for (; i < text.size(); ++i) {
        const bool blank = IsBlank(text[i]);
        count += static_cast<std::size_t>(!blank && !inWord);
        inWord = !blank;
    }
    return count;
}

// The text [begin, end) in pieces of about pieceBytes, each but the last cut
// at a blank, so that no word is split: addPiece(pieceBegin, pieceEnd).
template <class TAddPiece>
void CutAtBlanks(const char* begin, const char* end, std::size_t pieceBytes, TAddPiece&& addPiece)
{
    while (begin < end) {
        const char* cut = begin + std::min(pieceBytes, static_cast<std::size_t>(end - begin));
        cut = std::find_if(cut, end, IsBlank);
        addPiece(begin, cut);
        begin = cut;
    }
}

// A number's value as a float field reads it (an integer's too, -0 keeping its sign).
inline long double RealValue(const TScannedNumber& number)
{
    if (number.Kind == tkInteger)
        return number.IntIsNegativeZero ? -0.0L : static_cast<long double>(number.Int);
    return number.Real;
}

// Whether a number token starting at p has a digit before its exponent, as
// every number the lexer reads has.
inline bool HasMantissaDigit(const char* p, const char* end)
{
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    if (p < end && *p == '.')
        ++p;
    return p < end && IsDigitChar(*p);
}

// Reads the plain numbers of a text one by one with the lexer's own number
// scan: the same token extent, the same conversions.
class TNumberScanner {
public:
    explicit TNumberScanner(std::string_view text) : m_next(text.data()), m_end(text.data() + text.size()) { }

    // The next number; false at anything else, a number not followed by a
    // blank, or one the lexer's scan declines (hexadecimal, a failed
    // conversion).
    bool Next(TScannedNumber& number)
    {
        const char* p = SkipClassicBlanks(m_next, m_end, true);
        if (!HasMantissaDigit(p, m_end))
            return false;
        std::size_t length = ScanClassicNumber(std::string_view(p, static_cast<std::size_t>(m_end - p)), number);
        if (length == 0)
            length = ScanLastNumber(p, number);
        if (length == 0 || (p + length < m_end && !IsBlank(p[length])))
            return false;
        m_next = p + length;
        return true;
    }

    // Just past the last number read, or the blanks or word skipped.
    const char* Position() const { return m_next; }
    // Passes the blanks before the next word, and the word.
    void SkipBlanks() { m_next = SkipClassicBlanks(m_next, m_end, true); }
    void SkipWord()
    {
        while (m_next < m_end && !IsBlank(*m_next))
            ++m_next;
    }

private:
    // A token running to the end of the text, which the scan takes for one
    // that may go on: scanned again from a copy ended by a blank.
    std::size_t ScanLastNumber(const char* p, TScannedNumber& scanned) const
    {
        if (std::find_if(p, m_end, IsBlank) != m_end)
            return 0;
        std::string ended(p, m_end);
        ended += ' ';
        return ScanClassicNumber(ended, scanned);
    }

    const char* m_next;
    const char* m_end;
};

}  // namespace x3d_xml_numbers
