#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/reading/x3d_lexer_numbers.h"

#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <cctype>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// Every token of a fragment as DescribeToken gives it.
std::vector<std::string> Tokens(const std::string& text, TX3DVersionNumber version)
{
    TX3DLexer lexer(text, version);
    std::vector<std::string> result;
    while (lexer.TokenKind() != tkEndOfStream) {
        result.push_back(lexer.DescribeToken());
        lexer.NextToken();
    }
    return result;
}

// The message of the lexer error that reading all tokens raises ("" when none).
std::string LexerErrorOf(const std::string& text, TX3DVersionNumber version = Vrml97)
{
    try {
        Tokens(text, version);
    } catch (const EX3DLexerError& e) {
        return e.Message();
    }
    return "";
}

std::string HeaderErrorOf(const std::string& file)
{
    try {
        FileLexer(file);
    } catch (const EX3DLexerError& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

// ---------------------------------------------------------------------------
// Header

TEST(X3DLexerHeader, AcceptedHeadersFixTheVersion)
{
    struct TRow {
        std::string File;
        int Major, Minor;
    } rows[] = {
        {"#VRML V2.0 utf8\nShape", 2, 0},
        {"#vrml v2.0 utf8\nShape", 2, 0},
        {"\xEF\xBB\xBF#VRML V2.0 utf8\nShape", 2, 0},
        {"#VRML V2.0 utf8 exported by the plan editor\nShape", 2, 0},
        {"#VRML Draft #2 V2.0 utf8\nShape", 2, 0},
        {"#VRML V1.0 ascii\nShape", 1, 0},
        {"#Inventor V1.0 ascii\nShape", 0, 0},
        {"#X3D V3.2 utf8\nShape", 3, 2},
        {"#X3D V4.0 utf8\nShape", 4, 0},
        {"#X3D   V3.3   utf8\r\nShape", 3, 3},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.File);
        auto lexer = FileLexer(row.File);
        EXPECT_EQ(lexer->MajorVersion(), row.Major);
        EXPECT_EQ(lexer->MinorVersion(), row.Minor);
        // The first token is ready after construction.
        EXPECT_EQ(lexer->DescribeToken(), "\"Shape\"");
    }
}

TEST(X3DLexerHeader, RejectedHeadersNameTheProblem)
{
    struct TRow {
        std::string File;
        std::string Message;
    } rows[] = {
        {"#VRML V2.0 UTF8\n",
         "VRML/X3D lexical error at position 16: VRML 2.0 / X3D incorrect signature: only utf8 "
         "encoding supported"},
        {"#X3D V2.0 utf8\n", "VRML/X3D lexical error at position 15: Wrong X3D major version number, should be >= 3"},
        {"#X3D v3.0 utf8\n",
         "VRML/X3D lexical error at position 15: Inventor / VRML / X3D Incorrect signature: "
         "Expected \"V\" and version number"},
        {"#X3D V3 utf8\n",
         "VRML/X3D lexical error at position 13: Inventor / VRML / X3D Incorrect signature: "
         "Expected \".\" between major and minor version number"},
        {"#X3D V.2 utf8\n",
         "VRML/X3D lexical error at position 14: Inventor / VRML / X3D Incorrect signature: "
         "Incorrect major version number: \"\" is an invalid integer"},
        {"#X3D V3.x utf8\n",
         "VRML/X3D lexical error at position 15: Inventor / VRML / X3D Incorrect signature: "
         "Incorrect minor version number: \"\" is an invalid integer"},
        {"#VRML V1.0 utf8\n",
         "VRML/X3D lexical error at position 16: Wrong VRML 1.0 signature: VRML 1.0 files must "
         "have \"ascii\" encoding"},
        {"#Inventor V2.1 ascii \t\n",
         "VRML/X3D lexical error at position 23: Inventor format detected, version "
         "\"V2.1 ascii\", but only Inventor 1.0 ascii files are supported"},
        {"#VRML V2.0 utf8", "VRML/X3D lexical error at position 15: Unexpected end of file on the 1st line"},
        {"Shape {}\n", "VRML/X3D lexical error at position 9: VRML signature error : unrecognized signature"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.File);
        EXPECT_EQ(HeaderErrorOf(row.File), row.Message);
    }
}

TEST(X3DLexerHeader, GzipSignatureIsReportedBeforeAnyOtherCheck)
{
    std::string file = "\x1F\x8B\x08\x00garbage";
    try {
        FileLexer(file);
        FAIL() << "no exception";
    } catch (const EX3DGzipCompressed& e) {
        EXPECT_EQ(e.Message(), "Stream is compressed by gzip");
    }
}

// ---------------------------------------------------------------------------
// Tokens

TEST(X3DLexerTokens, VersionDecidesPunctuationNamesAndKeywords)
{
    struct TRow {
        TX3DVersionNumber Version;
        std::string Text;
        std::vector<std::string> Tokens;
    } rows[] = {
        {Vrml97, "1, 2, 3", {"integer 1", "integer 2", "integer 3"}},
        {Vrml1, "1, 2, 3", {"integer 1", "\",\"", "integer 2", "\",\"", "integer 3"}},
        {Vrml97, "a(b)", {"\"a(b)\""}},
        {Vrml1, "a(b)", {"\"a\"", "\"(\"", "\"b\"", "\")\""}},
        {Vrml1, "(A|B)", {"\"(\"", "\"A\"", "\"|\"", "\"B\"", "\")\""}},
        {Vrml97, "A.b", {"\"A\"", "\".\"", "\"b\""}},
        {Vrml97, ".5", {"float 0.5"}},
        {Vrml97, "1.5.3", {"float 1.5", "float 0.3"}},
        {X3D32, "true false", {"keyword \"TRUE\"", "keyword \"FALSE\""}},
        {Vrml97, "true TRUE", {"\"true\"", "keyword \"TRUE\""}},
        {Vrml97, "def DEF", {"\"def\"", "keyword \"DEF\""}},
        {X3D32, "a:b", {"\"a\"", "\":\"", "\"b\""}},
        {Vrml97, "a:b", {"\"a:b\""}},
        {Vrml97, "eventIn inputOnly IMPORT", {"keyword \"eventIn\"", "\"inputOnly\"", "keyword \"IMPORT\""}},
        {X3D32, "eventIn inputOnly UNIT", {"\"eventIn\"", "keyword \"inputOnly\"", "keyword \"UNIT\""}},
        {Vrml1, "PROTO USE", {"\"PROTO\"", "keyword \"USE\""}},
        {Vrml97, "{ } [ ]", {"\"{\"", "\"}\"", "\"[\"", "\"]\""}},
        {Vrml97, "# a comment\n  5 # another\r\n6", {"integer 5", "integer 6"}},
        {Vrml97, "Shape{geometry Box{}}", {"\"Shape\"", "\"{\"", "\"geometry\"", "\"Box\"", "\"{\"", "\"}\"", "\"}\""}},
        {Vrml97, "\"a b\" \"\"", {"string \"a b\"", "string \"\""}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(Tokens(row.Text, row.Version), row.Tokens);
    }
}

TEST(X3DLexerTokens, NumbersInEveryForm)
{
    struct TRow {
        std::string Text;
        TX3DTokenKind Kind;
        long double Value;
    } rows[] = {
        {"0x1F", tkInteger, 31},
        {"-0xFF", tkInteger, -255},
        {"+0xff", tkInteger, 255},
        {"42", tkInteger, 42},
        {"+5", tkInteger, 5},
        {"-7", tkInteger, -7},
        {"9223372036854775807", tkInteger, 9223372036854775807.0L},
        {"9223372036854775808", tkFloat, 9223372036854775808.0L},
        {"1e5", tkFloat, 1e5},
        {"1.5E-3", tkFloat, 1.5e-3},
        {"2e+2", tkFloat, 200},
        {"-.5", tkFloat, -0.5},
        {"3.", tkFloat, 3},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        TX3DLexer lexer(row.Text, Vrml97);
        EXPECT_EQ(lexer.TokenKind(), row.Kind);
        // An integer can be taken where a real is wanted.
        EXPECT_DOUBLE_EQ(static_cast<double>(lexer.TokenRealValue()), static_cast<double>(row.Value));
        if (row.Kind == tkInteger) {
            EXPECT_EQ(static_cast<long double>(lexer.TokenIntValue()), row.Value);
        }
        EXPECT_EQ(lexer.NextToken(), tkEndOfStream);
    }
}

TEST(X3DLexerTokens, NegativeZeroKeepsItsSignAsAReal)
{
    struct TRow {
        std::string Text;
        TX3DTokenKind Kind;
        bool Negative;
    } rows[] = {
        {"-0", tkInteger, true}, {"-0x0", tkInteger, true}, {"-0.0", tkFloat, true},
        {"0", tkInteger, false}, {"+0", tkInteger, false},  {"0x0", tkInteger, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        TX3DLexer lexer(row.Text, Vrml97);
        EXPECT_EQ(lexer.TokenKind(), row.Kind);
        EXPECT_EQ(lexer.TokenRealValue(), 0);
        EXPECT_EQ(std::signbit(lexer.TokenRealValue()), row.Negative);
        EXPECT_EQ(lexer.TokenIntValue(), 0);
    }
}

TEST(X3DLexerTokens, NumberEndsWhereItsStepStops)
{
    EXPECT_EQ(Tokens("0X1", Vrml97), (std::vector<std::string>{"integer 0", "\"X1\""}));
    EXPECT_EQ(Tokens("1[2]", Vrml97), (std::vector<std::string>{"integer 1", "\"[\"", "integer 2", "\"]\""}));
    EXPECT_EQ(Tokens("0x10abcdefg", Vrml97), (std::vector<std::string>{"integer 279694831", "\"g\""}));
}

TEST(X3DLexerTokens, StringsResolveTheirEscapes)
{
    TWarningCapture warnings;
    struct TRow {
        std::string Text;
        std::string Value;
    } rows[] = {
        {"\"a\\\"b\"", "a\"b"},
        {"\"back\\\\slash\"", "back\\slash"},
        {"\"line\nbreak # not a comment\"", "line\nbreak # not a comment"},
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
    };
    for (const TRow& row : rows) {
        TX3DLexer lexer(row.Text, Vrml97);
        ASSERT_EQ(lexer.TokenKind(), tkString);
        EXPECT_EQ(lexer.TokenStringText(), row.Value);
    }
    EXPECT_TRUE(warnings.Warnings().empty());
}

TEST(X3DLexerTokens, InvalidEscapeKeepsBothCharactersAndWarnsOnce)
{
    TWarningCapture warnings;
    TX3DLexer lexer("\"a\\nb\"", Vrml97);
    EXPECT_EQ(lexer.TokenStringText(), "a\\nb");
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    EXPECT_EQ(warnings.Warnings()[0].Category, "X3D");
    EXPECT_EQ(warnings.Warnings()[0].Message,
              "Invalid sequence in a string: \"\\n\". Backslash must be followed by another backslash or double "
              "quote, for SFString and MFString (in X3D classic (VRML) encoding) and for MFString (in X3D XML "
              "encoding).");
}

TEST(X3DLexerTokens, LexicalErrors)
{
    struct TRow {
        std::string Text;
        std::string Message;
    } rows[] = {
        {"0xZ", "VRML/X3D lexical error at position 2: Unexpected end of string : no digits"},
        {"1e", "VRML/X3D lexical error at position 2: Unexpected end of file in the middle of real constant"},
        {"1ex", "VRML/X3D lexical error at position 3: \"1ex\" is an invalid float"},
        {"\"abc", "VRML/X3D lexical error at position 4: Unexpected end of file in the middle of string token"},
        {"\"abc\\", "VRML/X3D lexical error at position 5: Unexpected end of file in the middle of string token"},
        {"-",
         "VRML/X3D lexical error at position 1: Trying to treat \"-\" as 64-bit integer failed (\"-\" is an "
         "invalid integer), trying to treat it as a float also failed (\"-\" is an invalid float)"},
        {"a 'b'", "VRML/X3D lexical error at position 3: Illegal character in stream : ' (#39)"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(LexerErrorOf(row.Text), row.Message);
    }
}

TEST(X3DLexerTokens, AfterTheEndTheStreamEndKeepsComing)
{
    TX3DLexer lexer("x", Vrml97);
    EXPECT_EQ(lexer.NextToken(), tkEndOfStream);
    EXPECT_EQ(lexer.NextToken(), tkEndOfStream);
    EXPECT_EQ(lexer.DescribeToken(), "end of stream");
}

TEST(X3DLexerTokens, SmallBuffersGiveTheSameTokens)
{
    const std::string file =
        "#VRML V2.0 utf8\n# comment\nDEF Box-1 Transform { translation 1.5 -2e3 0x1F children [ Shape { geometry "
        "IndexedFaceSet { coordIndex [ 0 1 2 -1 ] } } ] url \"a \\\"b\\\" c\" }\n";
    auto all = [](std::unique_ptr<TX3DLexer> lexer) {
        std::vector<std::string> result;
        while (lexer->TokenKind() != tkEndOfStream) {
            result.push_back(lexer->DescribeToken());
            lexer->NextToken();
        }
        return result;
    };
    const auto expected = all(FileLexer(file, 4096));
    EXPECT_EQ(expected.size(), 28u);
    for (int size : {1, 2, 3, 7})
        EXPECT_EQ(all(FileLexer(file, size)), expected) << size;
}

namespace {

// A peek stream that keeps no buffer of its own to show: the lexer reads it
// byte by byte, the reading its in-place scanning must agree with.
class TByteWiseStream : public TPeekCharStream {
public:
    explicit TByteWiseStream(const std::string& text)
        : TPeekCharStream(nullptr, false), m_inner(MemoryStreamLoadFromString(text, true), true, 5)
    {
    }
    std::int64_t Read(void* buffer, std::int64_t count) override { return m_inner.Read(buffer, count); }
    std::int64_t GetPosition() override { return m_inner.Position(); }
    int PeekChar() override { return m_inner.PeekChar(); }
    int ReadChar() override { return m_inner.ReadChar(); }
    std::string ReadUpto(const TSetOfChars& stopChars) override { return m_inner.ReadUpto(stopChars); }

private:
    TBufferedReadStream m_inner;
};

// Kind, text, exact real value and position after each token, or the error met.
std::vector<std::string> TokenTrace(TPeekCharStream* stream, TX3DVersionNumber version)
{
    std::vector<std::string> trace;
    try {
        TX3DLexer lexer(stream, true, version);
        for (;;) {
            trace.push_back(lexer.DescribeToken()
                            + Format(" %.21g @%d", {lexer.TokenRealValue(), static_cast<long long>(lexer.Position())}));
            if (lexer.TokenKind() == tkEndOfStream)
                break;
            lexer.NextToken();
        }
    } catch (const EX3DLexerError& e) {
        trace.push_back(e.Message());
    }
    return trace;
}

}  // namespace

TEST(X3DLexerTokens, NumbersReadInPlaceMatchTheByteWiseReading)
{
    const std::vector<std::string> texts = {
        "1 -2 +3 .5 -.5 +.25 3. 1.5e3 1E-2 2e+2 -0 -0.0 0x1F -0x1f 12abc 1.5.3 7[8]9{ } 0X1 1e5x",
        "9223372036854775807 9223372036854775808 -9223372036854775808 -9223372036854775809 "
        "123456789012345678901234567890 0.1234567890123456789 1e400 1e-400 -1e-400",
        "-12.345678 30.000001, -99.999999,\n 1999, 1998, 7, -1,\n",
        // Around the limits of the exact division of the decimal digits.
        "0.1 -0.3 4.35 2.675 -.0 +0.5 5. 123456789012345678.9 1234567890123456789.1 9007199254740992.0 "
        "9007199254740993.0 900719925474099.35 0.0000000000000000000001 0.00000000000000000000001 "
        "1000000000000000000.5 0.9999999999999999999 ",
        "1 . 2 .x",
        // Runs of blanks of every kind and length, and bytes next to blanks that are none.
        "1,2 ,3\t4\r5\n6, ,\t\r\n ,7                 8,\n                                        9\n"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t10 # comment , 11\n,,,,,,,,,,,,,,,,,,,12",
        "1 \v 2",
        "3\f4",
        "5                  \x01 6",
        "7,,,,,,,,,,,,,,,,\x7F",
        "8                \xA0",
        "- 1",
        "+",
        "1e",
        "1e.",
        "-e5",
        "1.5ex",
        "0x",
    };
    for (const std::string& text : texts)
        for (TX3DVersionNumber version : {Vrml1, Vrml97, X3D33}) {
            SCOPED_TRACE(text + " in " + std::to_string(version.Major));
            const auto expected = TokenTrace(new TByteWiseStream(text), version);
            for (int size : {1, 2, 3, 5, 8, 13, 4096})
                EXPECT_EQ(TokenTrace(StreamOver(text, size), version), expected) << size;
        }
}

// The blanks are skipped sixteen bytes at a time past the first two: every
// byte after runs of every length and mix of blanks, and runs reaching the
// end, stop where a byte-by-byte look at the blanks stops.
TEST(X3DLexerTokens, BlankSkippingStopsAtTheFirstByteThatIsNoBlank)
{
    const std::string blankMix = " \t\n\r,";
    for (const bool commaIsBlank : {false, true}) {
        auto isBlank = [commaIsBlank](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r' || (commaIsBlank && c == ',');
        };
        for (int byte = 0; byte < 256; ++byte)
            for (std::size_t length = 0; length <= 40; ++length)
                for (std::size_t shift = 0; shift < blankMix.size(); ++shift) {
                    std::string text;
                    for (std::size_t i = 0; i < length; ++i)
                        text += blankMix[(i + shift) % blankMix.size()];
                    const std::string ended = text + static_cast<char>(byte) + "  ";
                    for (const std::string& bytes : {text, ended}) {
                        std::size_t expected = 0;
                        while (expected < bytes.size() && isBlank(bytes[expected]))
                            ++expected;
                        const char* const begin = bytes.data();
                        EXPECT_EQ(SkipClassicBlanks(begin, begin + bytes.size(), commaIsBlank) - begin,
                                  static_cast<std::ptrdiff_t>(expected))
                            << "byte " << byte << ", " << length << " blanks from " << shift << ", commas "
                            << commaIsBlank;
                    }
                }
    }
}

// The lexer reads runs of numbers in the stream's buffer without telling the
// stream each time: whoever reads the stream next, through the lexer or after
// it, must find it just after the last token read.
TEST(X3DLexerTokens, StreamResumesJustAfterTheLastToken)
{
    const std::string text = "1 -2.5 3, 4 { 5 6 } \"s\" 7 8 9 name 10 11";
    const std::string afterName = " 10 11";
    for (int size : {1, 3, 8, 4096}) {
        SCOPED_TRACE(size);
        std::unique_ptr<TPeekCharStream> stream(StreamOver(text, size));
        std::int64_t position = 0;
        {
            TX3DLexer lexer(stream.get(), false, Vrml97);
            while (!(lexer.TokenKind() == tkName && lexer.TokenNameText() == "name"))
                lexer.NextToken();
            position = lexer.Position();
            EXPECT_EQ(position, static_cast<std::int64_t>(text.size() - afterName.size()));
            EXPECT_EQ(lexer.Stream().Position(), position);
        }
        EXPECT_EQ(stream->Position(), position);
        EXPECT_EQ(stream->ReadUpto(TSetOfChars()), afterName);

        // Mid-run of numbers, with the rest read through the lexer's own stream.
        std::unique_ptr<TPeekCharStream> again(StreamOver(text, size));
        TX3DLexer lexer(again.get(), false, Vrml97);
        lexer.NextToken();
        EXPECT_EQ(lexer.Stream().ReadUpto(TSetOfChars{','}), " 3");
        EXPECT_EQ(lexer.NextToken(), tkInteger);
        EXPECT_EQ(lexer.TokenIntValue(), 4);
    }
}

// ---------------------------------------------------------------------------
// Special readings and requirements

TEST(X3DLexerTokens, NameAfterDefIsReadWhole)
{
    TX3DLexer lexer("DEF 3d.name#x[ ]", Vrml97);
    ASSERT_TRUE(lexer.IsKeywordToken(vkDEF));
    lexer.NextTokenAsName();
    EXPECT_EQ(lexer.TokenNameText(), "3d.name#x");
    EXPECT_EQ(lexer.NextToken(), tkOpenBracket);

    TX3DLexer atEnd("DEF  ", Vrml97);
    try {
        atEnd.NextTokenAsName();
        FAIL() << "no exception";
    } catch (const EX3DParserError& e) {
        EXPECT_EQ(e.Message(), "VRML/X3D parse error at position 5: Expected name, got end of stream");
    }
}

TEST(X3DLexerTokens, UnquotedStringOfVrml1RunsToWhitespace)
{
    TX3DLexer lexer("x file.txt \"quoted one\"", Vrml1);
    lexer.NextTokenAsString();
    EXPECT_EQ(lexer.TokenStringText(), "file.txt");
    lexer.NextTokenAsString();
    EXPECT_EQ(lexer.TokenStringText(), "quoted one");
    EXPECT_EQ(lexer.NextToken(), tkEndOfStream);
}

TEST(X3DLexerTokens, RequirementsDescribeWhatWasFound)
{
    TX3DLexer lexer("DEF Transform", Vrml97);
    EXPECT_TRUE(lexer.IsKeywordToken(TX3DKeywords{vkUSE, vkDEF}));
    EXPECT_FALSE(lexer.IsKeywordToken(TX3DKeywords{vkUSE}));
    try {
        lexer.RequireToken(tkName);
        FAIL() << "no exception";
    } catch (const EX3DParserError& e) {
        EXPECT_EQ(e.Message(), "VRML/X3D parse error at position 3: Expected name, got keyword \"DEF\"");
    }
    lexer.NextToken();
    try {
        lexer.RequireKeyword(vkPROTO);
        FAIL() << "no exception";
    } catch (const EX3DParserError& e) {
        EXPECT_EQ(e.Message(), "VRML/X3D parse error at position 13: Expected keyword \"PROTO\", got \"Transform\"");
    }
    try {
        lexer.RequireToken(TX3DTokenKinds{tkFloat, tkInteger}, "float number");
        FAIL() << "no exception";
    } catch (const EX3DClassicReadError& e) {
        EXPECT_EQ(e.Message(), "VRML/X3D parse error at position 13: Expected float number, got \"Transform\"");
    }
}

TEST(X3DLexerTokens, KeywordTextsRoundTrip)
{
    const std::vector<std::string> expected = {
        "DEF",           "EXTERNPROTO", "FALSE",   "IS",       "NULL",         "PROTO",     "ROUTE",      "TO",
        "TRUE",          "USE",         "eventIn", "eventOut", "exposedField", "field",     "AS",         "EXPORT",
        "IMPORT",        "COMPONENT",   "META",    "PROFILE",  "UNIT",         "inputOnly", "outputOnly", "inputOutput",
        "initializeOnly"};
    ASSERT_EQ(static_cast<int>(expected.size()), X3DKeywordCount);
    for (int i = 0; i < X3DKeywordCount; ++i) {
        EXPECT_EQ(X3DKeywordText(static_cast<TX3DKeywordId>(i)), expected[i]);
        TX3DKeywordId found;
        ASSERT_TRUE(FindX3DKeyword(expected[i], found));
        EXPECT_EQ(found, i);
    }
    TX3DKeywordId found;
    EXPECT_FALSE(FindX3DKeyword("def", found));
}

// Names that differ from a keyword by one byte, in length or in case, and
// names longer than any keyword, are no keyword; built from every keyword.
TEST(X3DLexerTokens, NearKeywordsAreNames)
{
    std::vector<std::string> names = {"", "D", "initializeOnlyX", "initializeOnly_and_more", "Transform"};
    for (int i = 0; i < X3DKeywordCount; ++i) {
        const std::string keyword = X3DKeywordText(static_cast<TX3DKeywordId>(i));
        names.push_back(keyword + "s");
        names.push_back(keyword.substr(0, keyword.size() - 1));
        names.push_back(keyword.substr(1));
        std::string otherCase = keyword;
        const auto first = static_cast<unsigned char>(otherCase[0]);
        otherCase[0] = static_cast<char>(std::isupper(first) ? std::tolower(first) : std::toupper(first));
        names.push_back(otherCase);
    }
    for (const std::string& name : names) {
        TX3DKeywordId found;
        bool isKeyword = false;
        for (int i = 0; i < X3DKeywordCount; ++i)
            isKeyword = isKeyword || name == X3DKeywordText(static_cast<TX3DKeywordId>(i));
        EXPECT_EQ(FindX3DKeyword(name, found), isKeyword) << name;
    }
}

// ---------------------------------------------------------------------------
// Encoders

TEST(X3DStringEncoders, EachEscapesItsOwnCharacters)
{
    EXPECT_EQ(EncodeX3DClassicString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(EncodeX3DClassicString(""), "\"\"");
    EXPECT_EQ(EncodeX3DXmlString("a<b\"c"), "\"a&lt;b&quot;c\"");
    EXPECT_EQ(EncodeX3DXmlString("&'>\n\r\\"), "\"&amp;&apos;&gt;&#xA;&#xD;\\\"");
    EXPECT_EQ(EncodeX3DXmlMultiString("a\"b\\c&"), "\"a\\&quot;b\\\\c&amp;\"");
    // Inserted text is not scanned again.
    EXPECT_EQ(EncodeX3DXmlString("&amp;"), "\"&amp;amp;\"");
}
