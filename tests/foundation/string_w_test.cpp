#include "foundation/string_w.h"

#include <map>
#include <stdexcept>
#include <unordered_set>

#include <gtest/gtest.h>

#include "foundation/string_a.h"
#include "tests/foundation/string_printers.h"

namespace {

const char16_t kWithZero[] = {u'a', u'b', 0, u'c', u'd'};

TEST(StringW, ConstructionFromUnitsKeepsZerosAndNullGivesEmpty)
{
    EXPECT_TRUE(CPlStringW(static_cast<const char16_t*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CPlStringA(static_cast<const char*>(nullptr)).IsEmpty());
    const CPlStringW counted(kWithZero, 5);
    EXPECT_EQ(counted.Length(), 5);
    EXPECT_EQ(counted.CharAt(3), u'c');
    EXPECT_EQ(CPlStringW(kWithZero), u"ab");  // zero-terminated form stops at the zero
    EXPECT_EQ(CPlStringW(u'x'), u"x");
}

TEST(StringW, IntegerConstructorsWriteCDecimalText)
{
    EXPECT_EQ(CPlStringW(0), u"0");
    EXPECT_EQ(CPlStringW(-5), u"-5");
    EXPECT_EQ(CPlStringW(static_cast<short>(-32768)), u"-32768");
    EXPECT_EQ(CPlStringW(2147483647), u"2147483647");
    EXPECT_EQ(CPlStringW(static_cast<int>(-2147483647 - 1)), u"-2147483648");
    EXPECT_EQ(CPlStringW(4294967295u), u"4294967295");
    EXPECT_EQ(CPlStringA(-5), "-5");
    EXPECT_EQ(CPlStringA(4294967295u), "4294967295");
    EXPECT_EQ(CPlStringA(1234567), "1234567");  // no grouping
}

TEST(StringW, AssignmentFromSelfAndFromOwnTextKeepsTheText)
{
    CPlStringW text(u"abcdef");
    const CPlStringW& alias = text;
    text.Assign(alias);
    EXPECT_EQ(text, u"abcdef");
    text.AssignChars(text.CharPtrAt(3));
    EXPECT_EQ(text, u"def");

    CPlStringA narrow("abcdef");
    narrow.Assign(narrow);
    EXPECT_EQ(narrow, "abcdef");
    narrow.AssignChars(narrow.CharPtrAt(2));
    EXPECT_EQ(narrow, "cdef");
}

TEST(StringW, ConcatLeavesOperandsAndAppendOfEmptyChangesNothing)
{
    const CPlStringW a(u"Floor"), b(u" 1");
    const CPlStringW joined = a + b;
    EXPECT_EQ(joined, u"Floor 1");
    EXPECT_EQ(a, u"Floor");
    EXPECT_EQ(b, u" 1");
    CPlStringW text(u"x");
    text += CPlStringW();
    EXPECT_EQ(text, u"x");
    text += u"yz";
    text += u'!';
    EXPECT_EQ(text, u"xyz!");
    EXPECT_EQ(u"<" + text + u">", u"<xyz!>");
    text.Clear();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(CPlStringA("ab") + "cd" + 'e', "abcde");
}

TEST(StringW, CompareGivesExactlyMinusOneZeroOne)
{
    struct Row {
        const char16_t* first;
        const char16_t* second;
        int expected;
    } rows[] = {
        {u"abc", u"abd", -1},
        {u"ab", u"abc", -1},
        {u"abc", u"ab", 1},
        {u"b", u"B", 1},
        {u"abc", u"abc", 0},
        {u"", u"", 0},
        {u"", u"a", -1},
        // Units compare as unsigned 16-bit values: U+FFFF sorts after ASCII.
        {u"\uFFFF", u"z", 1},
        {u"a\u00E4", u"az", 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CPlStringW::Compare(row.first, row.second), row.expected)
            << "compare " << WideToUtf8(row.first) << " / " << WideToUtf8(row.second);
        EXPECT_EQ(CPlStringW(row.first) < CPlStringW(row.second), row.expected == -1);
    }
    // Zero units inside the text take part in the comparison.
    EXPECT_EQ(CPlStringW::Compare(CPlStringW(kWithZero, 5), CPlStringW(kWithZero, 3)), 1);
}

TEST(StringW, EqualityIsExactAndNoCaseMapsBothSides)
{
    EXPECT_TRUE(CPlStringW(u"Floor 1").EqualsNoCase(u"FLOOR 1"));
    EXPECT_FALSE(CPlStringW(u"Floor").EqualsNoCase(u"Floor "));
    EXPECT_TRUE(CPlStringW(u"\u00E4rger").EqualsNoCase(u"\u00C4RGER"));
    EXPECT_FALSE(CPlStringW(u"Floor").Equals(u"floor"));
    EXPECT_TRUE(CPlStringW(u"Floor").NotEquals(u"floor"));
    EXPECT_TRUE(CPlStringW(u"ab").EqualsChars(u"ab"));
    EXPECT_FALSE(CPlStringW(kWithZero, 5).EqualsChars(kWithZero));  // length counts
    EXPECT_TRUE(CPlStringA("key").EqualsChars("key"));
    EXPECT_FALSE(CPlStringA("key").Equals(CPlStringA("Key")));
}

TEST(StringW, SortedAndHashedContainersUseTheTextOrder)
{
    std::map<CPlStringW, int> sorted{{CPlStringW(u"b"), 2}, {CPlStringW(u"B"), 1}, {CPlStringW(u"ab"), 0}};
    std::u16string order;
    for (const auto& [key, value] : sorted)
        order += key + u",";
    EXPECT_EQ(order, u"B,ab,b,");
    std::unordered_set<CPlStringW> hashed{CPlStringW(u"x"), CPlStringW(u"x"), CPlStringW(u"y")};
    EXPECT_EQ(hashed.size(), 2u);
    std::unordered_set<CPlStringA> narrow{CPlStringA("x"), CPlStringA("y"), CPlStringA("x")};
    EXPECT_EQ(narrow.size(), 2u);
}

TEST(StringW, AccessReachesTheTerminatingZeroAndWritesThroughPointers)
{
    CPlStringW text(u"abc");
    EXPECT_EQ(text.CharAt(3), 0);
    *text.CharPtrAt(1) = u'X';
    EXPECT_EQ(text, u"aXc");
    EXPECT_EQ(*CPlStringW().CStr(), 0);
    EXPECT_EQ(*CPlStringA().CStr(), 0);
    CPlStringA narrow("abc");
    *narrow.CharPtrAt(0) = 'Z';
    EXPECT_EQ(narrow, "Zbc");
}

TEST(StringW, SearchHonoursStartAndEmptyText)
{
    const CPlStringW text(u"abcdef");
    EXPECT_EQ(text.Find(u"", 3), 3);
    EXPECT_EQ(text.Find(u"", 6), 6);
    EXPECT_EQ(text.Find(u"", 7), -1);
    EXPECT_EQ(text.Find(u"cd", 0), 2);
    EXPECT_EQ(text.Find(u"cd", 3), -1);
    EXPECT_EQ(text.Find(u"ab", -1), -1);
    EXPECT_EQ(text.FindChar(u'a', 6), -1);
    EXPECT_EQ(text.FindChar(u'c', 0), 2);
    EXPECT_EQ(text.FindChar(u'c', -1), -1);
    EXPECT_EQ(text.FindChar(u'C', 0), -1);  // case-sensitive
    const CPlStringA narrow("a/b/c");
    EXPECT_EQ(narrow.FindChar('/', 2), 3);
    EXPECT_EQ(narrow.FindChar('/', 5), -1);
}

TEST(StringW, SubstringsCutAtTheEnds)
{
    const CPlStringW text(u"abcdef");
    EXPECT_EQ(text.Left(-1), u"abcdef");
    EXPECT_EQ(text.Left(100), u"abcdef");
    EXPECT_EQ(text.Left(0), u"");
    EXPECT_EQ(text.Left(2), u"ab");
    EXPECT_EQ(text.Mid(3, -1), u"def");
    EXPECT_EQ(text.Mid(2, 100), u"cdef");
    EXPECT_EQ(text.Mid(6, 2), u"");
    EXPECT_EQ(text.Mid(1, 2), u"bc");
    EXPECT_THROW(text.Mid(7, 1), std::out_of_range);
    EXPECT_EQ(CPlStringA("abcdef").Mid(4), "ef");
    EXPECT_EQ(CPlStringA("abcdef").Left(3), "abc");
}

TEST(StringW, CaseMappingIsPlainPerUnitAndStopsAtZero)
{
    EXPECT_EQ(CPlStringW(u"Floor \u00E4\u00F6\u00FC \u0101").Upper(), u"FLOOR \u00C4\u00D6\u00DC \u0100");
    EXPECT_EQ(CPlStringW(u"\u00C4RGER \u0393").Lower(), u"\u00E4rger \u03B3");
    EXPECT_EQ(CPlStringW(u"stra\u00DFe").Upper(), u"STRA\u00DFE");  // no linguistic expansion
    EXPECT_EQ(CPlStringW(kWithZero, 5).Lower(), u"ab");
    // Surrogates stay as they are (a Deseret capital and its pair).
    EXPECT_EQ(CPlStringW(u"\U00010400").Lower(), u"\U00010400");
    EXPECT_EQ(CPlStringW().Upper(), u"");
    EXPECT_EQ(CPlStringA("Plan \xC4 X").Lower(), "plan \xE4 x");  // Windows-1252 bytes
}

}  // namespace
