// The classic lexer's reading of a number where it lies in a buffer, and of
// the blanks between, for the other readers of numbers in text whose number
// forms are the lexer's. Inline: every number of a big file passes here, on
// the lexer's thread and on those that read ahead for it.
#pragma once

#include "viewer/engine/x3d/reading/x3d_lexer.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// A number token read where it lies.
struct TScannedNumber {
    TX3DTokenKind Kind = tkInteger;
    std::int64_t Int = 0;
    bool IntIsNegativeZero = false;
    // Only for tkFloat.
    long double Real;
};

namespace x3d_classic_numbers {

// The blanks of a version as a plain table: the scanners below test every byte.
struct TByteTable {
    bool Contains[256] = {};
};

constexpr TByteTable MakeWhitespaceTable(bool commaIsWhitespace)
{
    TByteTable t;
    for (unsigned char c : {' ', '\t', '\n', '\r'})
        t.Contains[c] = true;
    t.Contains[static_cast<unsigned char>(',')] = commaIsWhitespace;
    return t;
}

constexpr TByteTable WhitespaceUpToVrml1 = MakeWhitespaceTable(false);
constexpr TByteTable WhitespaceFromVrml97 = MakeWhitespaceTable(true);

inline bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The powers of ten that a double holds exactly, and the largest integer
// below which every integer is a double.
constexpr double ExactPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t MaxExactMantissa = std::uint64_t(1) << 53;

constexpr std::uint64_t PowersOf10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The decimal digits at the start of the bytes, eight at a time: each run
// is told from the first byte that is no digit, without a branch per byte.
// Appends their value to value (modulo 2^64, as a digit at a time would)
// and returns their count.
[[gnu::always_inline]] inline std::size_t ScanDigits(std::string_view bytes, std::size_t start, std::uint64_t& value)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    std::size_t i = start;
    if constexpr (std::endian::native == std::endian::little) {
        while (i + 8 <= bytes.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            const std::uint64_t values = word - ones * '0';
            // The top bit of a byte is set for a byte below '0' or above '9';
            // a borrow or carry can only spoil the bytes after such a one.
            const std::uint64_t nonDigits = ((word + ones * (0x80 - ':')) | values) & (ones * 0x80);
            const int count = std::countr_zero(nonDigits) / 8;  // 8 when all are digits
            if (count == 0)
                break;
            // The digits moved to the top, the first the most significant,
            // then summed in pairs, fours and eights.
            std::uint64_t v = values << (8 * (8 - count));
            v = ((v & (ones * 0x0F)) * (10 * 256 + 1)) >> 8;
            v = ((v & 0x00FF00FF00FF00FFu) * (100 * 65536 + 1)) >> 16;
            v = ((v & 0x0000FFFF0000FFFFu) * (10000 * 4294967296u + 1)) >> 32;
            value = value * PowersOf10[count] + v;
            i += static_cast<std::size_t>(count);
            if (count < 8)
                return i - start;
        }
    }
    while (i < bytes.size() && IsDecimalDigit(bytes[i])) {
        value = value * 10 + static_cast<std::uint64_t>(bytes[i] - '0');
        ++i;
    }
    return i - start;
}

// The conversions of the number text that the quick ones decline (long
// runs of digits, exponents, integers near 64 bits), out of line so that the
// loop over number tokens stays small. Kind tkEndOfStream: no conversion.
[[gnu::noinline]] TScannedNumber ConvertNumberText(std::string_view text, bool isFloat, bool hasExponent);

}  // namespace x3d_classic_numbers

// The number at the start of the bytes as the lexer reads it: its length, or
// 0 when it may go on past the bytes, is hexadecimal or does not convert (a
// caller then reads it its own way, which also words the errors).
[[gnu::always_inline]] inline std::size_t ScanClassicNumber(std::string_view bytes, TScannedNumber& number)
{
    using namespace x3d_classic_numbers;
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    const bool negative = size > 0 && bytes[0] == '-';
    if (size > 0 && (bytes[0] == '+' || negative))
        ++i;
    std::uint64_t magnitude = 0;
    const std::size_t digits = ScanDigits(bytes, i, magnitude);
    i += digits;
    bool isFloat = false;
    bool hasExponent = false;
    if (i < size && bytes[i] == 'x')
        return 0;
    // The digits after the point go on into the integer of all digits.
    std::uint64_t mantissa = magnitude;
    std::size_t fractionDigits = 0;
    if (i < size && bytes[i] == '.') {
        ++i;
        fractionDigits = ScanDigits(bytes, i, mantissa);
        i += fractionDigits;
        isFloat = true;
    }
    if (i < size && (bytes[i] == 'e' || bytes[i] == 'E')) {
        i += 2;  // the byte after the "e" belongs to the exponent, whatever it is
        while (i < size && IsDecimalDigit(bytes[i]))
            ++i;
        isFloat = hasExponent = true;
    }
    // A number reaching the end of the bytes may go on after them.
    if (i >= size)
        return 0;

    if (isFloat && !hasExponent && digits + fractionDigits > 0 && digits + fractionDigits <= 19
        && mantissa <= MaxExactMantissa && fractionDigits < std::size(ExactPowersOf10)) {
        // Both operands are exact doubles, so the one rounding of the
        // division gives the nearest double, as from_chars does.
        const double value = static_cast<double>(mantissa) / ExactPowersOf10[fractionDigits];
        number.Real = negative ? -value : value;
        number.Kind = tkFloat;
        return i;
    }
    // Up to 18 digits the accumulated value cannot overflow.
    if (!isFloat && digits > 0 && digits <= 18) {
        number.Int = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        number.IntIsNegativeZero = negative && magnitude == 0;
        number.Kind = tkInteger;
        return i;
    }
    if (!isFloat && digits == 0)
        return 0;
    const TScannedNumber converted = ConvertNumberText(bytes.substr(0, i), isFloat, hasExponent);
    if (converted.Kind == tkEndOfStream)
        return 0;
    number = converted;
    return i;
}

// The first byte from p on that is no blank (commas are blanks from VRML 97
// on), or end. Mostly one blank stands between numbers, and the bytes are
// looked at one by one; past two, sixteen at a time (an indented line).
[[gnu::always_inline]] inline const char* SkipClassicBlanks(const char* p, const char* end, bool commaIsBlank)
{
    using namespace x3d_classic_numbers;
    const TByteTable& blanks = commaIsBlank ? WhitespaceFromVrml97 : WhitespaceUpToVrml1;
    for (int i = 0; i < 2; ++i) {
        if (p == end || !blanks.Contains[static_cast<unsigned char>(*p)])
            return p;
        ++p;
    }
#ifdef __SSE2__
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
        if (commaIsBlank)
            found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
        const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(found)) & 0xFFFFu;
        if (others != 0)
            return p + std::countr_zero(others);
        p += 16;
    }
#endif
    while (p < end && blanks.Contains[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}
