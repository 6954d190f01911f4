#include "foundation/number_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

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

TEST(NumberText, ScanDoubleDefReadsALeadingCNumber)
{
    struct Row {
        const char16_t* text;
        double expected;
    } rows[] = {
        {u"2.5", 2.5},   {u" -1.25e2 rest", -125}, {u"7", 7},    {u"3,5", 3},
        {u"abc", -1},    {u"", -1},                {u"\u00E42", -1}, {u".5", 0.5},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(ScanDoubleDef(row.text, -1), row.expected) << WideToUtf8(row.text);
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
        {u"7", 7, true},         {u" 2.5 ", 2.5, true}, {u"abc", -3, false},
        {u"12abc", 12, false},   {u"0x10", 16, false},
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

TEST(NumberText, RoundingIsHalfAwayFromZero)
{
    struct Row {
        double value;
        int whole;
        int cents;
    } rows[] = {
        {2.5, 3, 250},     {-2.5, -3, -250}, {2.344, 2, 234}, {-2.346, -2, -235},
        {0.0, 0, 0},       {0.49, 0, 49},    {-0.005, 0, -1},
        {1.005, 1, 100},  // 1.005 is stored as 1.00499999...
        {1e12, 2147483647, 2147483647},      {-1e12, -2147483647 - 1, -2147483647 - 1},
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
