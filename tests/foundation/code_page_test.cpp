#include "foundation/code_page.h"

#include <thread>

#include <gtest/gtest.h>

#include "tests/foundation/string_printers.h"

namespace {

TEST(CodePage, AnsiIsWindows1252BothWays)
{
    struct Row {
        const char* ansi;
        const char16_t* wide;
    } rows[] = {
        {"Plan", u"Plan"},
        {"\xC4rger \xFC", u"\u00C4rger \u00FC"},
        {"\x80 \x85 \x99 \x9F", u"\u20AC \u2026 \u2122 \u0178"},  // the 0x80..0x9F block
        {"", u""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AnsiToWide(row.ansi), row.wide);
        EXPECT_EQ(WideToAnsi(row.wide), row.ansi);
        EXPECT_EQ(CPlStringW(CPlStringA(row.ansi)), row.wide);
        EXPECT_EQ(CPlStringA(CPlStringW(row.wide)), row.ansi);
    }
}

TEST(CodePage, UndefinedBytesBecomeReplacementCharacter)
{
    EXPECT_EQ(AnsiToWide("a\x81"
                         "b\x8D\x90"),
              u"a\uFFFDb\uFFFD\uFFFD");
}

TEST(CodePage, UnrepresentableCharactersBecomeOneByteEach)
{
    // A CJK character, a Cyrillic letter, a surrogate pair and a lone surrogate.
    const char16_t text[] = {u'a', 0x4E2D, u'b', 0x0416, 0xD83D, 0xDE00, 0xDC00, u'c', 0};
    EXPECT_EQ(WideToAnsi(text), "a?b???c");
}

TEST(CodePage, ConversionsEndAtTheFirstZero)
{
    const char16_t wide[] = {u'a', u'b', 0, u'c', u'd'};
    EXPECT_EQ(CPlStringA(CPlStringW(wide, 5)), "ab");
    EXPECT_EQ(WideToUtf8(CPlStringW(wide, 5)), "ab");
    EXPECT_EQ(AnsiToWide(CPlStringA("ab\0cd", 5)), u"ab");
    EXPECT_EQ(Utf8ToWide(CPlStringA("ab\0cd", 5)), u"ab");
}

TEST(CodePage, Utf8RoundTripsEveryPlane)
{
    const CPlStringW text(u"A\u00E9\u20AC\U0001F600\u4E2D");
    const CPlStringA utf8 = WideToUtf8(text);
    EXPECT_EQ(utf8, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE4\xB8\xAD");
    EXPECT_EQ(Utf8ToWide(utf8), text);
    EXPECT_EQ(CodePageToWide(utf8, kPlCodePageUtf8), text);
    EXPECT_EQ(WideToUtf8(CPlStringW()), "");
}

TEST(CodePage, BrokenUtf8GivesReplacementCharacters)
{
    struct Row {
        const char* bytes;
        const char16_t* wide;
    } rows[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},  // never a UTF-8 byte
        {"a\xC3", u"a\uFFFD"},  // cut off at the end
        {"\xE2\x82"
         "x",
         u"\uFFFDx"},  // cut off before an ASCII byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\x80", u"\uFFFD"},  // a stray continuation byte
    };
    for (const Row& row : rows)
        EXPECT_EQ(Utf8ToWide(row.bytes), row.wide) << row.bytes;
    // A lone surrogate has no UTF-8 form.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(WideToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(CodePage, CodePageToWideDecodesTheLanguageFileEncodings)
{
    struct Row {
        int codePage;
        const char* bytes;
        const char16_t* wide;
    } rows[] = {
        {0, "\xE4", u"\u00E4"},
        {1252, "\x80", u"\u20AC"},
        {1250, "\xB9\xE6", u"\u0105\u0107"},
        {1251, "\xC6\xE8", u"\u0416\u0438"},
        {1253, "\xC1", u"\u0391"},
        {1254, "\xF0", u"\u011F"},
        {1255, "\xE0", u"\u05D0"},
        {1256, "\xC7", u"\u0627"},
        {874, "\xA1", u"\u0E01"},
        {20936, "\xD6\xD0", u"\u4E2D"},
        {10002, "\xA4\xA4", u"\u4E2D"},
        {65000, "+AOQ-x", u"\u00E4x"},
        {65001, "\xC3\xA4", u"\u00E4"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CodePageToWide(row.bytes, row.codePage), row.wide) << "code page " << row.codePage;
    EXPECT_EQ(CodePageToWide("abc", 12345), u"");  // no such code page
}

TEST(CodePage, ThreadsConvertIndependently)
{
    auto work = [](int codePage, const char* bytes, const char16_t* expected, bool* ok) {
        *ok = true;
        for (int i = 0; i < 200; ++i)
            *ok = *ok && CodePageToWide(bytes, codePage) == expected && WideToAnsi(u"\u00E4") == "\xE4";
    };
    bool ok1 = false, ok2 = false;
    std::thread t1(work, 1251, "\xC6", u"\u0416", &ok1);
    std::thread t2(work, 20936, "\xD6\xD0", u"\u4E2D", &ok2);
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

}  // namespace
