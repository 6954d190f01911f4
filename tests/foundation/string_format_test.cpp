#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "foundation/format_settings.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"
#include "tests/foundation/string_printers.h"

namespace {

// Pins the user's notation for one test.
class ScopedFormatSettings {
public:
    ScopedFormatSettings(char16_t decimal, char16_t thousands)
    {
        CPlFormatSettings settings;
        settings.DecimalSeparator = decimal;
        settings.ThousandSeparator = thousands;
        CPlFormatSettings::SetOverride(settings);
    }
    ~ScopedFormatSettings() { CPlFormatSettings::ClearOverride(); }
};

TEST(StringFormat, NarrowFormatWritesCDirectives)
{
    CPlStringA text;
    EXPECT_EQ(text.Format("%s=%d\r\n", "Level", -3), "Level=-3\r\n");
    EXPECT_EQ(text.Format("%.3f|%5.1f|%g", 1.5, -2.25, 1e20), "1.500| -2.2|1e+20");
    EXPECT_EQ(text.Format("0x%08X", 0xABCDu), "0x0000ABCD");
}

TEST(StringFormat, FormattedTextOfAnyLengthComesOutWhole)
{
    for (int length : {511, 512, 513, 5000}) {
        const std::string body(length - 2, 'x');
        CPlStringA narrow;
        narrow.Format("<%s>", body.c_str());
        EXPECT_EQ(narrow.Length(), length);
        EXPECT_EQ(narrow, "<" + body + ">");

        CPlStringW wide;
        wide.Format(u"%*d", length, 7);
        ASSERT_EQ(wide.Length(), length);
        EXPECT_EQ(wide.Find(u"7", 0), length - 1);
        const std::u16string wideBody(length - 2, u'y');
        wide.Format(u"[%s]", wideBody.c_str());
        EXPECT_EQ(wide, u"[" + wideBody + u"]");
    }
}

TEST(StringFormat, FormatMayReadTheStringsOwnText)
{
    CPlStringA narrow("abc");
    narrow.Format("%s/%s", narrow.CStr(), narrow.CStr());
    EXPECT_EQ(narrow, "abc/abc");
    CPlStringW wide(u"abc");
    wide.Format(u"%s-%s", wide.CStr(), wide.CStr());
    EXPECT_EQ(wide, u"abc-abc");
}

TEST(StringFormat, WideFormatTakesEachArgumentByItsDirective)
{
    struct Row {
        CPlStringW text;
        const char16_t* expected;
    };
    const Row rows[] = {
        {CPlStringW().Format(u"%d %i %u", -5, 6, 4294967295u), u"-5 6 4294967295"},
        {CPlStringW().Format(u"%hd", 70000), u"4464"},  // converted to short as printf does
        {CPlStringW().Format(u"%ld %lld %zu", -1L, -9000000000LL, size_t(12)), u"-1 -9000000000 12"},
        {CPlStringW().Format(u"%05d|%-4d|%+d|%x|%#X|%o", 42, 7, 3, 255u, 255u, 8u), u"00042|7   |+3|ff|0XFF|10"},
        {CPlStringW().Format(u"%*d|%-*d|%.*f", 4, 1, 3, 2, 2, 3.14159), u"   1|2  |3.14"},
        {CPlStringW().Format(u"%.2f %e %g", 2.5, 1500.0, 0.0001), u"2.50 1.500000e+03 0.0001"},
        {CPlStringW().Format(u"%s|%5s|%-5s|%.2s", u"\u00E4b", u"ab", u"ab", u"abc"), u"\u00E4b|   ab|ab   |ab"},
        {CPlStringW().Format(u"%c%c %3c", u'\u00C4', u'x', u'y'), u"\u00C4x   y"},
        {CPlStringW().Format(u"%hs", "\xE4"), u"\u00E4"},
        {CPlStringW().Format(u"100%% %d", 1), u"100% 1"},
        {CPlStringW().Format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {CPlStringW().Format(u"tail %"), u"tail %"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, row.expected);
}

TEST(StringFormat, FormatHexFillsToTheMinimumAndKeepsEveryDigit)
{
    EXPECT_EQ(CPlStringW::FormatHex(255, 6, false), u"0000FF");
    EXPECT_EQ(CPlStringW::FormatHex(255, 6, true), u"0x0000FF");
    EXPECT_EQ(CPlStringW::FormatHex(0, 0, false), u"0");
    EXPECT_EQ(CPlStringW::FormatHex(0xABCDEF1, 2, false), u"ABCDEF1");
    EXPECT_EQ(CPlStringW::FormatHex(0xFFFFFFFFu, 10, true), u"0x00FFFFFFFF");
    EXPECT_THROW(CPlStringW::FormatHex(1, -1, false), std::length_error);
}

TEST(StringFormat, ToIntReadsDecimalOrLowerCaseHexPrefix)
{
    struct Row {
        const char16_t* text;
        int expected;
    } rows[] = {
        {u"42", 42},
        {u"-7", -7},
        {u"12abc", 12},
        {u"abc", 9},
        {u"", 9},
        {u"0x1F", 31},
        {u"0x1f", 31},
        {u"0X1F", 0},
        {u"0x", 0},
        {u"0xZZ", 9},
        {u"0xFFFFFFFF", -1},
        {u"  +15 ", 15},
        {u"\t-3", -3},
        {u"7\u00E4", 7},
        {u"\u00E47", 9},
        {u"-", 9},
        // The whole int range reads; beyond it the number does not fit and is refused.
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"2147483648", 9},
        {u"-2147483649", 9},
        {u"99999999999999999999999", 9},
        {u"0x100000000", 9},
        {u"0xFFFFFFFFFFFFFFFFFFFF", 9},
        {u"0x-1", -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CPlStringW(row.text).ToInt(9), row.expected) << WideToUtf8(row.text);
        EXPECT_EQ(CPlStringA(CPlStringW(row.text)).ToInt(9), row.expected) << WideToUtf8(row.text);
    }
}

TEST(StringFormat, ToBoolIsAPositiveInteger)
{
    struct Row {
        const char16_t* text;
        bool def;
        bool expected;
    } rows[] = {
        {u"1", false, true},  {u"5", false, true},    {u"0", true, false},     {u"-1", true, false},
        {u"yes", true, true}, {u"yes", false, false}, {u"true", false, false}, {u"", true, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CPlStringW(row.text).ToBool(row.def), row.expected) << WideToUtf8(row.text);
}

TEST(StringFormat, SetDoubleGeneralFormHasFifteenDigits)
{
    ScopedFormatSettings english(u'.', u',');
    struct Row {
        double value;
        const char16_t* expected;
    } rows[] = {
        {0.1, u"0.1"},
        {0, u"0"},
        {-2.5, u"-2.5"},
        {1234567.0, u"1234567"},  // no thousands separators
        {1.0 / 3.0, u"0.333333333333333"},
        {123456789012345.0, u"123456789012345"},
        {1e15, u"1E15"},
        {1e20, u"1E20"},
        {1.5e-7, u"1.5E-7"},
        {0.00001, u"0.00001"},
        {0.0000099, u"9.9E-6"},
        {-1.25e-300, u"-1.25E-300"},
        {999999999999999.9, u"1E15"},  // rounded to 15 digits first
        {0.3, u"0.3"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CPlStringW().SetDouble(row.value, -1), row.expected) << row.value;
        EXPECT_EQ(CPlStringW(row.value), row.expected) << row.value;
    }
}

TEST(StringFormat, SetDoubleWithDigitsGroupsAndRoundsToSevenDigits)
{
    ScopedFormatSettings english(u'.', u',');
    struct Row {
        double value;
        int digits;
        const char16_t* expected;
    } rows[] = {
        {1234.5, 2, u"1,234.50"},
        {0.125, 2, u"0.13"},  // half away from zero
        {-0.125, 2, u"-0.13"},
        {1234567.0, 0, u"1,234,567"},
        {1234.5678, 2, u"1,234.57"},
        {123456.789, 2, u"123,456.80"},  // 7 significant digits, then zeros
        {0.006, 2, u"0.01"},
        {0.004, 2, u"0.00"},
        {-0.001, 2, u"0.00"},
        {12345678.0, 2, u"1.234568E7"},  // more than 7 integer digits
        {9999999.5, 2, u"1E7"},
        {999.999, 2, u"1,000.00"},
        {5, 0, u"5"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CPlStringW().SetDouble(row.value, row.digits), row.expected) << row.value;
}

TEST(StringFormat, SetDoubleUsesTheUsersSeparators)
{
    ScopedFormatSettings german(u',', u'.');
    EXPECT_EQ(CPlStringW().SetDouble(1234.5, 2), u"1.234,50");
    EXPECT_EQ(CPlStringW().SetDouble(0.1, -1), u"0,1");
    ScopedFormatSettings noGrouping(u'.', 0);
    EXPECT_EQ(CPlStringW().SetDouble(1234567.0, 1), u"1234567.0");
}

TEST(StringFormat, ToDoubleReadsTheWholeTextInTheUsersNotation)
{
    ScopedFormatSettings english(u'.', u',');
    struct Row {
        const char16_t* text;
        double expected;
    } rows[] = {
        {u"1.5", 1.5},  {u"  -2.25 ", -2.25}, {u"+3", 3},     {u".5", 0.5},   {u"7.", 7},
        {u"1e3", 1000}, {u"2.5E-2", 0.025},   {u"1E+2", 100}, {u"1e-400", 0},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(CPlStringW(row.text).ToDouble(), row.expected) << WideToUtf8(row.text);
    for (const char16_t* bad : {u"", u" ", u"abc", u"1,5", u"1,000", u"12abc", u"1e", u"e5", u"-", u".", u"1 2", u"\t1",
                                u"0x10", u"inf", u"nan", u"1e999"})
        EXPECT_THROW(CPlStringW(bad).ToDouble(), EConvertError) << WideToUtf8(bad);
}

TEST(StringFormat, ToDoubleRejectsThePointUnderACommaNotation)
{
    ScopedFormatSettings german(u',', u'.');
    EXPECT_THROW(CPlStringW(u"1.5").ToDouble(), EConvertError);
    EXPECT_DOUBLE_EQ(CPlStringW(u"1,5").ToDouble(), 1.5);
    try {
        CPlStringW(u"x\u00E4").ToDouble();
        FAIL() << "no error raised";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'x\xC3\xA4' is not a valid floating point value");
    }
}

}  // namespace
