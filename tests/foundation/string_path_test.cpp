#include <gtest/gtest.h>

#include "foundation/string_a.h"
#include "foundation/string_w.h"
#include "tests/foundation/string_printers.h"

namespace {

TEST(StringPath, TrimRemovesOnlySpaces)
{
    EXPECT_EQ(CPlStringW(u"  a b  ").Trim(), u"a b");
    EXPECT_EQ(CPlStringW(u"    ").Trim(), u"");
    EXPECT_EQ(CPlStringW(u"").Trim(), u"");
    EXPECT_EQ(CPlStringW(u"\tx ").Trim(), u"\tx");
    EXPECT_EQ(CPlStringW(u"x\r\n").Trim(), u"x\r\n");
    EXPECT_EQ(CPlStringA("  key = ").Trim(), "key =");
    EXPECT_EQ(CPlStringA("   ").Trim(), "");
}

TEST(StringPath, ReplaceAllGoesLeftToRightWithoutRescanning)
{
    struct Row {
        const char16_t* text;
        const char16_t* search;
        const char16_t* replacement;
        const char16_t* expected;
    } rows[] = {
        {u"&File &Open", u"&", u"", u"File Open"},
        {u"banana", u"a", u"aa", u"baanaanaa"},
        {u"aaaa", u"aa", u"b", u"bb"},
        {u"\\n line\\n", u"\\n", u"\r\n", u"\r\n line\r\n"},
        {u"none", u"x", u"y", u"none"},
        {u"abc", u"", u"x", u"abc"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CPlStringW(row.text).ReplaceAll(row.search, row.replacement), row.expected);
    EXPECT_EQ(CPlStringW(u"C:\\Plans\\a.mvp").BackslashesToSlashes(), u"C:/Plans/a.mvp");
}

TEST(StringPath, PathPartsSplitAtLastSlashAndDot)
{
    struct Row {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* name;
        const char16_t* title;
        const char16_t* extension;
    } rows[] = {
        {u"C:/Plans/house.old.txt", u"C:/Plans/", u"house.old.txt", u"house.old", u".txt"},
        {u"readme", u"", u"readme", u"readme", u""},
        {u"C:/my.dir/file", u"C:/my.dir/", u"file", u"file", u""},
        {u"/home/.hidden", u"/home/", u".hidden", u"", u".hidden"},
        {u"plans/", u"plans/", u"", u"", u""},
        {u"C:\\a.b\\c", u"", u"C:\\a.b\\c", u"C:\\a", u".b\\c"},  // backslashes are no separators
        {u"", u"", u"", u"", u""},
    };
    for (const Row& row : rows) {
        const CPlStringW path(row.path);
        EXPECT_EQ(path.ExtractFolder(), row.folder) << WideToUtf8(row.path);
        EXPECT_EQ(path.ExtractFileName(), row.name) << WideToUtf8(row.path);
        EXPECT_EQ(path.ExtractFileTitle(), row.title) << WideToUtf8(row.path);
        EXPECT_EQ(path.ExtractExtension(), row.extension) << WideToUtf8(row.path);
        EXPECT_EQ(path.ExtractFolder() + path.ExtractFileName(), path);
        EXPECT_EQ(path.ExtractFileTitle() + path.ExtractExtension(), path.ExtractFileName());
        const CPlStringA narrow = WideToUtf8(path);
        EXPECT_EQ(narrow.ExtractFileTitle(), WideToUtf8(row.title));
        EXPECT_EQ(narrow.ExtractExtension(), WideToUtf8(row.extension));
    }
}

}  // namespace
