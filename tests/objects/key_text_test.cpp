#include "objects/key_text.h"

#include <gtest/gtest.h>

#include "tests/foundation/string_printers.h"

namespace {

struct Row {
    const char16_t* text;
    const char16_t* stored;
};

TEST(KeyTextTest, FreeTextEscapesLineBreaksAndOnlyTheBackslashesThatNeedIt)
{
    const Row rows[] = {
        {u"", u""},
        {u"plain", u"plain"},
        {u"a\r\nb", u"a\\nb"},
        {u"a\rb", u"a\\rb"},
        {u"a\nb", u"a\\lb"},
        {u"a\n\rb", u"a\\l\\rb"},
        {u"C:\\docs\\x.txt", u"C:\\docs\\x.txt"},
        {u"\\n", u"\\\\n"},
        {u"\\\\", u"\\\\\\"},
        {u"a\\", u"a\\"},
        {u"a\\\r\n", u"a\\\\\\n"},
        {u"\\l\\r", u"\\\\l\\\\r"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EscapeKeyText(row.text), CPlStringW(row.stored));
        EXPECT_EQ(UnescapeKeyText(row.stored), CPlStringW(row.text));
    }
}

TEST(KeyTextTest, OlderTextsReadAsTheyWereMeant)
{
    // Captions always stored their line breaks as "\n"; other backslashes stay.
    EXPECT_EQ(UnescapeKeyText(u"one\\ntwo"), u"one\r\ntwo");
    EXPECT_EQ(UnescapeKeyText(u"C:\\Users\\x"), u"C:\\Users\\x");
    EXPECT_EQ(UnescapeKeyText(u"trailing\\"), u"trailing\\");
    // Read and written again, such a text comes out as it went in.
    for (const char16_t* old : {u"C:\\new\\readme.txt", u"one\\ntwo", u"a\\b\\c", u"\\server\\share"})
        EXPECT_EQ(EscapeKeyText(UnescapeKeyText(old)), CPlStringW(old));
}

TEST(KeyTextTest, PathsKeepTheirBackslashesAndEscapeLineBreaksByPercent)
{
    const Row rows[] = {
        {u"", u""},
        {u"textures\\new\\roof.png", u"textures\\new\\roof.png"},
        {u"a\rb\nc", u"a%0Db%0Ac"},
        {u"100%", u"100%"},
        {u"%0D", u"%250D"},
        {u"%25%0a", u"%2525%0a"},
        {u"%2", u"%2"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EscapeKeyPath(row.text), CPlStringW(row.stored));
        EXPECT_EQ(UnescapeKeyPath(row.stored), CPlStringW(row.text));
    }
}

}  // namespace
