#include "foundation/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/code_page.h"
#include "foundation/format_settings.h"
#include "tests/foundation/string_printers.h"

namespace {

TEST(NumberText, FormatDoubleDropsZerosOfEightDecimalsOrKeepsSix)
{
    struct Row {
        double value;
        const char* expected;
    } rows[] = {
        {0.5, "0.5"},
        {-2, "-2"},
        {1e-9, "0"},
        {0, "0"},
        {100, "100"},
        {1.5, "1.5"},
        {0.123456789, "0.123457"},
        {1.23456789, "1.234568"},
        {2.00000001, "2.000000"},  // trailing zeros of "%f" stay
        {12345.125, "12345.125"},
        {-0.25, "-0.25"},
        {-0.0, "0"},  // a zero has no sign in a stored file
        {-1e-9, "0"},
        {-1e-8, "0.000000"},
        {-4.9e-324, "0"},
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatDoubleA(row.value), row.expected) << row.value;
        EXPECT_EQ(WideToUtf8(FormatDoubleW(row.value)), row.expected) << row.value;
    }
    // Huge values come out whole rather than cut at a buffer's end.
    EXPECT_EQ(FormatDoubleA(1e300).Length(), 301);
}

// The stored text as the runtime's fixed notation gives it: "%.8f" without its trailing
// zeros, or "%f" when the eighth decimal is not zero.
std::string RuntimeStoredText(double value)
{
    char buffer[400];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8).ptr;
    if (end[-1] != '0')
        return std::string(buffer,
                           std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr);
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    return std::string(buffer, end);
}

// The runtime's text without the sign of a number that shows as zero ("-0", "-0.000000"):
// a stored file never says -0.
std::string StoredTextOf(double value)
{
    const std::string text = RuntimeStoredText(value);
    const bool zero = text.find_first_not_of("-0.") == std::string::npos;
    return zero && text[0] == '-' ? text.substr(1) : text;
}

TEST(NumberText, FormatDoubleWritesTheRuntimesDigitsForEveryKindOfValue)
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-9,
                                  -1e-9,
                                  5e-9,
                                  4.999999999e-9,
                                  5e-7,
                                  -5e-7,
                                  0.0000005,
                                  0.0000015,
                                  0.125,
                                  0.375,
                                  2.5,
                                  1e10,
                                  -1e10,
                                  std::nextafter(1e10, 0.0),
                                  9999999999.999999,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // Exact ties of the eighth and the sixth decimal: odd multiples of 2^-n.
    for (int n = 1; n <= 40; ++n) {
        for (int k = 1; k < 64; k += 2)
            values.push_back(std::ldexp(k, -n));
    }
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 300000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const auto sign = static_cast<double>((state >> 63) != 0 ? -1 : 1);
        switch (i % 4) {
        case 0: values.push_back(std::bit_cast<double>(state)); break;  // any bit pattern
        case 1: values.push_back(sign * static_cast<double>(state % 100000000000u) / 1e6); break;
        case 2:
            values.push_back(sign * std::ldexp(static_cast<double>(state >> 11), -static_cast<int>(state % 90)));
            break;
        default:
            values.push_back(sign * static_cast<double>(state % 40000) * 0.25 + 0.1 * static_cast<double>(i % 7));
            break;
        }
    }
    for (double value : values) {
        const std::string expected = StoredTextOf(value);
        ASSERT_EQ(std::string(FormatDoubleA(value)), expected) << std::hexfloat << value;
        char text[kStoredNumberCapacity];
        ASSERT_EQ(std::string(text, FormatDoubleTo(text, value)), expected) << std::hexfloat << value;
    }
}

TEST(NumberText, ScanDoubleDefReadsALeadingCNumber)
{
    struct Row {
        const char16_t* text;
        double expected;
    } rows[] = {
        {u"2.5", 2.5}, {u" -1.25e2 rest", -125}, {u"7", 7},    {u"3,5", 3}, {u"abc", -1},
        {u"", -1},     {u"\u00E42", -1},         {u".5", 0.5},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(ScanDoubleDef(row.text, -1), row.expected) << WideToUtf8(row.text);
    // What the scanner reads but no field can hold is no number; a number too small for a
    // double reads as 0 or a denormal, still a number.
    for (const char16_t* text : {u"nan", u"inf", u"-inf", u"infinity", u"1e999", u"-1e400", u"nan(1)"})
        EXPECT_EQ(ScanDoubleDef(text, -1), -1) << WideToUtf8(text);
    EXPECT_EQ(ScanDoubleDef(u"1e-999", -1), 0.0);
    EXPECT_GT(ScanDoubleDef(u"1e-310", -1), 0.0);
    // Long texts are read as well.
    const CPlStringW longText = CPlStringW(std::u16string(300, u' ')) + u"4.75";
    EXPECT_DOUBLE_EQ(ScanDoubleDef(longText, -1), 4.75);
}

TEST(NumberText, StrToDoubleDefFallsBackToALeadingInteger)
{
    CPlFormatSettings english;
    english.DecimalSeparator = u'.';
    english.ThousandSeparator = u',';
    CPlFormatSettings::SetOverride(english);
    struct Row {
        const char16_t* text;
        double expected;
        bool ok;
    } rows[] = {
        {u"7", 7, true},
        {u" 2.5 ", 2.5, true},
        {u"abc", -3, false},
        {u"12abc", 12, false},
        {u"0x10", 16, false},
        // The integer fallback's mark for "no number" gives the default...
        {u"-85975abc", -3, false},
        // ...but a complete number is the number, whatever its value.
        {u"-85975", -85975, true},
        {u"1,5", 1, false},
    };
    for (const Row& row : rows) {
        bool ok = !row.ok;
        EXPECT_DOUBLE_EQ(StrToDoubleDef(row.text, -3, &ok), row.expected) << WideToUtf8(row.text);
        EXPECT_EQ(ok, row.ok) << WideToUtf8(row.text);
    }
    EXPECT_DOUBLE_EQ(StrToDoubleDef(u"4", 0), 4);  // the flag is optional
    CPlFormatSettings::ClearOverride();
}

TEST(NumberText, StrToDoubleDefRefusesWhatIsNoFiniteNumber)
{
    for (const char16_t* text : {u"nan", u"inf", u"-inf", u"1e999", u"99999999999999999999x"}) {
        bool ok = true;
        EXPECT_EQ(StrToDoubleDef(text, -3, &ok), -3) << WideToUtf8(text);
        EXPECT_FALSE(ok) << WideToUtf8(text);
    }
}

TEST(NumberText, PixelsAreHeldToTheIntegerRangeAndPlanNumbersToTheirLimit)
{
    const struct {
        double value;
        int32_t pixel;
    } pixels[] = {{2.5, 3},
                  {-2.5, -3},
                  {2.4, 2},
                  {0.0, 0},
                  {1e300, 2147483647},
                  {-1e300, -2147483647 - 1},
                  {std::numeric_limits<double>::infinity(), 2147483647},
                  {std::nan(""), 0},
                  {2147483646.6, 2147483647}};
    for (const auto& row : pixels)
        EXPECT_EQ(RoundToPixel(row.value), row.pixel) << row.value;
    const struct {
        const char16_t* text;
        double value;
    } numbers[] = {{u"12.5", 12.5},
                   {u"-1e11", -1e11},
                   {u"1e11", 1e11},
                   {u"1.0000001e11", 7},
                   {u"1e70", 7},
                   {u"-1e300", 7},
                   {u"x", 7},
                   {u"1e999", 7},
                   {u"9223372036854775808", 7},
                   // What a stored file writes as 0 reads as 0, without a sign.
                   {u"-0", 0},
                   {u"4.9e-324", 0},
                   {u"-2.2250738585072014e-308", 0},
                   {u"4.9e-9", 0},
                   {u"1e-8", 1e-8}};
    for (const auto& row : numbers) {
        const double read = ScanPlanNumber(row.text, 7);
        EXPECT_EQ(read, row.value) << WideToUtf8(CPlStringW(row.text)).c_str();
        EXPECT_FALSE(read == 0.0 && std::signbit(read)) << WideToUtf8(CPlStringW(row.text)).c_str();
    }
    EXPECT_FALSE(IsPlanNumber(std::nan("")));
}

TEST(NumberText, IntegerOrDefaultRefusesWhatDoesNotFit)
{
    struct Row {
        double value;
        int expected;
    } rows[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.5, 2147483647},
        {-2147483648.9, -2147483647 - 1},
        {2147483648.0, -5},
        {-2147483649.0, -5},
        {2.6e51, -5},
        {std::nan(""), -5},
        {std::numeric_limits<double>::infinity(), -5},
        {-std::numeric_limits<double>::infinity(), -5},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IntegerOrDefault(row.value, -5), row.expected) << row.value;
    EXPECT_EQ(IntegerOrDefault<uint8_t>(255.5, 7), 255);
    EXPECT_EQ(IntegerOrDefault<uint8_t>(256.0, 7), 7);
    EXPECT_EQ(IntegerOrDefault<uint8_t>(-0.5, 7), 0);  // truncated toward zero: 0 fits
    EXPECT_EQ(IntegerOrDefault<uint16_t>(-1, 7), 7);
    EXPECT_EQ(IntegerOrDefault<int16_t>(-32768, 7), -32768);
    EXPECT_EQ(IntegerOrDefault<int64_t>(9.3e18, 7), 7);
    EXPECT_EQ(IntegerOrDefault<int64_t>(-9.2e18, 7), -9200000000000000000LL);
    EXPECT_EQ(IntegerOrDefault<uint32_t>(4294967295.0, 7u), 4294967295u);
    EXPECT_EQ(IntegerOrDefault<uint32_t>(4294967296.0, 7u), 7u);
}

TEST(NumberText, RoundingIsHalfAwayFromZero)
{
    struct Row {
        double value;
        int whole;
        int cents;
    } rows[] = {
        {2.5, 3, 250},
        {-2.5, -3, -250},
        {2.344, 2, 234},
        {-2.346, -2, -235},
        {0.0, 0, 0},
        {0.49, 0, 49},
        {-0.005, 0, -1},
        {1.005, 1, 100},  // 1.005 is stored as 1.00499999...
        {1e12, 2147483647, 2147483647},
        {-1e12, -2147483647 - 1, -2147483647 - 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RoundToInt(row.value), row.whole) << row.value;
        double inPlace = row.value;
        EXPECT_EQ(RoundToIntInPlace(inPlace), row.whole) << row.value;
        EXPECT_EQ(inPlace, row.whole);
        EXPECT_DOUBLE_EQ(RoundToCent(row.value), row.cents * 0.01) << row.value;
        double cents = row.value;
        EXPECT_EQ(RoundToCentInPlace(cents), row.cents) << row.value;
        EXPECT_EQ(cents, row.cents * 0.01);
    }
    EXPECT_DOUBLE_EQ(RoundToCent(-2.346), -2.35);
    EXPECT_DOUBLE_EQ(RoundToCent(2.344), 2.34);
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
}

}  // namespace
