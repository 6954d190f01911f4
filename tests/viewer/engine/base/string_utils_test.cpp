#include "viewer/engine/base/string_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

std::string DeformatMessage(std::string_view data, std::string_view format, const std::vector<TDeFormatArg>& args,
                            bool ignoreCase = false, bool relaxed = true)
{
    try {
        TryDeFormat(data, format, args, ignoreCase, relaxed);
    } catch (const EDeformatError& e) {
        return e.Message();
    }
    return "(no error)";
}

TEST(DeFormatTest, HeaderLineFillsBothIntegers)
{
    std::int32_t y = 0, x = 0;
    DeFormat("-Y 480 +X 640", "-Y %d +X %d", {&y, &x}, false, true);
    EXPECT_EQ(y, 480);
    EXPECT_EQ(x, 640);
    try {
        DeFormat("-Y 480", "-Y %d +X %d", {&y, &x}, false, true);
        FAIL();
    } catch (const EDeformatError& e) {
        EXPECT_EQ(e.Message(), "Unexpected end of Data (-Y 480) - format (-Y %d +X %d) not fully evaluated");
    }
}

TEST(DeFormatTest, FillCounts)
{
    std::int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(TryDeFormat("12.5", "%d.%d", {&a, &b}, false, false), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(TryDeFormat("1 2", "%d %d %d", {&a, &b, &c}, false, true), 2);
    std::string word = "unset";
    EXPECT_EQ(TryDeFormat("ab", "a%s", {&word}, false, false), 1);
    EXPECT_EQ(word, "b");
    EXPECT_EQ(TryDeFormat("a", "a%s", {&word}, false, false), 1);
    EXPECT_EQ(word, "");
    EXPECT_EQ(TryDeFormat("  HeLLo 7 ", "hello %d", {&a}, true, true), 1);
    EXPECT_EQ(a, 7);
}

TEST(DeFormatTest, RealsByTypeName)
{
    long double e = 0;
    float s = 0;
    double d = 0;
    EXPECT_EQ(TryDeFormat("1.5 -2e2 0.25", "%f %.single. %.double.", {&e, &s, &d}, false, true), 3);
    EXPECT_EQ(e, 1.5L);
    EXPECT_EQ(s, -200.0f);
    EXPECT_EQ(d, 0.25);
    long double x = 0;
    EXPECT_EQ(TryDeFormat("3.25", "%.extended.", {&x}, false, true), 1);
    EXPECT_EQ(x, 3.25L);
}

TEST(DeFormatTest, FailureMessages)
{
    std::int32_t i = 0;
    long double f = 0;
    struct Row {
        std::string message;
        std::string expected;
    };
    for (const Row& r : {
             Row{DeformatMessage("abc", "%d", {&i}), "integer not found in data 'abc' on position 1"},
             Row{DeformatMessage("x y", "x %f", {&f}), "float not found in data 'x y' on position 3"},
             Row{DeformatMessage("ab", "ac", {}), "data (ab) and format (ac) don't match"},
             Row{DeformatMessage("ab", "a", {}), "data 'ab' too long - unexpected end of format 'a'"},
             Row{DeformatMessage("ab", "ab%", {}), "Unexpected end of format : \"ab%\""},
             Row{DeformatMessage("a", "a%", {}), "Unexpected end of format : \"a%\""},
             Row{DeformatMessage("ab", "a b", {}),
                 "Whitespace not found in data \"ab\" as requested by format \"a b\""},
             Row{DeformatMessage("1", "%q", {&i}), "incorrect format specifier after \"%\" sign : '%q'"},
             Row{DeformatMessage("1", "%.single", {&f}), "type specifier incorrect in  format '%.single'"},
             Row{DeformatMessage("+", "%d", {&i}), "convert error - \"+\" is an invalid integer"},
             Row{DeformatMessage("99999999999", "%d", {&i}), "convert error - \"99999999999\" is an invalid integer"},
         })
        EXPECT_EQ(r.message, r.expected);
}

TEST(DeFormatTest, RejectsArgumentsOfTheWrongKindAndUnknownTypes)
{
    std::int32_t i = 0;
    double d = 0;
    long double e = 0;
    std::string s;
    EXPECT_THROW(TryDeFormat("1.5", "%f", {&d}, false, true), EDeformatError);  // %f stores an extended
    EXPECT_THROW(TryDeFormat("abc", "%d", {&s}, false, true), EDeformatError);
    EXPECT_THROW(TryDeFormat("1", "%s", {&i}, false, true), EDeformatError);
    EXPECT_EQ(i, 0);  // nothing is stored through a variable of the wrong kind
    EXPECT_THROW(TryDeFormat("1 2", "%d %d", {&i}, false, true), EDeformatError);  // no argument left
    EXPECT_NE(DeformatMessage("1", "%.half.", {&e}).find("unknown type specifier \"half\""), std::string::npos);
}

TEST(DeFormatTest, PercentPercentMatchesALiteralPercent)
{
    std::int32_t i = 0;
    EXPECT_EQ(TryDeFormat("50%", "%d%%", {&i}, false, false), 1);
    EXPECT_EQ(i, 50);
}

TEST(FormatNameCounterTest, NewAndOldSyntax)
{
    struct Row {
        const char* pattern;
        bool allowOld;
        const char* expected;
        std::int32_t done;
    };
    for (Row r : {
             Row{"image_@counter(3).png", true, "image_012.png", 1},
             Row{"image_%4d.png", true, "image_0012.png", 1},
             Row{"image_%4d.png", false, "image_%4d.png", 0},
             Row{"image.png", true, "image.png", 0},
             Row{"a%d_%%_%x_%3q%", true, "a12_%_%x_%3q%", 1},
             Row{"@counter(1)@counter(4) %d", true, "120012 %d", 2},
             Row{"@counter()@counter(2x)", true, "@counter()@counter(2x)", 0},
         }) {
        std::int32_t done = -1;
        EXPECT_EQ(FormatNameCounter(r.pattern, 12, r.allowOld, done), r.expected) << r.pattern;
        EXPECT_EQ(done, r.done) << r.pattern;
    }
}

TEST(StringUtilsTest, PositionsArePositiveFromOne)
{
    EXPECT_EQ(CharPos('b', "abcb"), 2);
    EXPECT_EQ(CharPos('b', "abcb", 3), 4);
    EXPECT_EQ(CharPos('b', "abcb", 9), 0);
    EXPECT_EQ(BackPos('b', "abcb"), 4);
    EXPECT_EQ(CharsPos(TSetOfChars{'c', 'x'}, "abcx"), 3);
    EXPECT_EQ(BackCharsPos(TSetOfChars{'a', 'b'}, "abcx"), 2);
    EXPECT_EQ(BackCharsPos(TSetOfChars{'z'}, "abcx"), 0);
    EXPECT_TRUE(SCharIs("abc", 3, 'c'));
    EXPECT_FALSE(SCharIs("abc", 4, 'c'));
    EXPECT_EQ(SEnding("abcdef", 3), "cdef");
    EXPECT_EQ(CopyPos("abcdef", 2, 4), "bcd");
    EXPECT_EQ(SRight("abc", 5), "abc");
    EXPECT_EQ(SRight("abcdef", 2), "ef");
}

TEST(StringUtilsTest, PrefixesPaddingAndReplacing)
{
    EXPECT_TRUE(IsPrefix("AB", "abc", true));
    EXPECT_FALSE(IsPrefix("AB", "abc", false));
    EXPECT_EQ(PrefixRemove("ab", "abc", false), "c");
    EXPECT_EQ(SuffixRemove(".GZ", "x.wrl.gz", true), "x.wrl");
    EXPECT_EQ(SZeroPad("7", 3), "007");
    EXPECT_EQ(SPad("abcd", 3, '-'), "abcd");
    EXPECT_EQ(SReplaceChars("a-b_c", TSetOfChars{'-', '_'}, ' '), "a b c");
    std::string s = "One one ONE";
    StringReplaceAllVar(s, "one", "1", true);
    EXPECT_EQ(s, "1 1 1");
    s = "One one ONE";
    StringReplaceAllVar(s, "one", "1", false);
    EXPECT_EQ(s, "One 1 ONE");
    EXPECT_EQ(StripHashComment("value # note"), "value ");
    EXPECT_EQ(SReadableForm("A\tB"), "A#9B");
    EXPECT_EQ(PCharOrNil(""), nullptr);
}

TEST(StringUtilsTest, TokensSkipRepeatedDelimiters)
{
    int pos = 1;
    TSetOfChars comma{','};
    EXPECT_EQ(NextToken(",,a,b", pos, comma), "a");
    EXPECT_EQ(NextToken(",,a,b", pos, comma), "b");
    EXPECT_EQ(NextToken(",,a,b", pos, comma), "");
    EXPECT_EQ(NextTokenOnce("  x y"), "x");
    std::unique_ptr<TZidariStringList> tokens(CreateTokens(" a  bb\tc\n"));
    EXPECT_EQ(tokens->ToVector(), (std::vector<std::string>{"a", "bb", "c"}));
}

TEST(StringUtilsTest, NumberTexts)
{
    EXPECT_EQ(IntToStrBase(255, 16), "FF");
    EXPECT_EQ(IntToStrBase(0, 2), "0");
    EXPECT_EQ(IntToStrBase(5, 2, 8), "00000101");
    EXPECT_EQ(PointerToStr(reinterpret_cast<const void*>(4096)), "0x00001000");
    EXPECT_EQ(IntToStrZPad(-5, 4), "00-5");
    EXPECT_EQ(StrHexToInt("-ff"), -255);
    EXPECT_EQ(StrHexToInt("+10"), 16);
    EXPECT_EQ(StrHexToInt("FFFFFFFFFFFFFFFF"), -1);  // wraps modulo 2^64
    try {
        StrHexToInt("1g");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Character \"g\" is not a hexadecimal digit");
    }
    try {
        StrHexToInt("-");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Unexpected end of string : no digits");
    }
    EXPECT_EQ(StrToFloatDef("2.5", 0), 2.5);
    EXPECT_EQ(StrToFloatDef("2,5", -1), -1);
    EXPECT_EQ(StrToFloatDef("", -1), -1);
    EXPECT_EQ(DigitAsChar(7), '7');
    EXPECT_EQ(DigitAsByte('7'), 7);
}

TEST(StringUtilsTest, ReplacePatternsEarliestThenFirstListed)
{
    EXPECT_EQ(SReplacePatterns("%a %ab %b", {"%ab", "%a", "%b"}, {"X", "Y", "Z"}), "Y X Z");
    EXPECT_EQ(SReplacePatterns("aa", {"a"}, {"aa"}), "aaaa");  // inserted values are not searched
    EXPECT_EQ(SReplacePatterns("none", {"x"}, {"y"}), "none");
}

TEST(StringListTest, CaseSensitiveListAndItsAdditions)
{
    TZidariStringList list{"b", "B", "a"};
    EXPECT_EQ(list.IndexOf("B"), 1);
    EXPECT_EQ(list.IndexOf("A"), -1);
    list.Sort();
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"B", "a", "b"}));
    list.SetCount(5);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.GetL(4), "");
    list.SetCount(2);
    list.SetL(1, "z");
    TZidariStringList other;
    other.AddList(list);
    other.AddArray({"q"});
    EXPECT_EQ(other.ToVector(), (std::vector<std::string>{"B", "z", "q"}));
    StringsTrim(other, 1);
    EXPECT_EQ(other.Count(), 1);
    TStringList plain;
    plain.Add("Hello");
    EXPECT_EQ(plain.IndexOf("HELLO"), 0);  // the plain list ignores case
}

TEST(StringUtilsTest, FileToStringReadsAWholeFile)
{
    char name[] = "/tmp/zidari-ftos-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abc\0def", 7), 7);
    close(fd);
    EXPECT_EQ(FileToString(name), std::string("abc\0def", 7));
    std::remove(name);
}

}  // namespace
