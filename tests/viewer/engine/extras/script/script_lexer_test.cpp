#include "viewer/engine/extras/script/script_lexer.h"

#include "viewer/engine/extras/script/script_core_functions.h"

#include <gtest/gtest.h>

namespace {

// The tokens of the text described one by one, up to the end of text.
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> result;
    try {
        TCasScriptLexer lexer(text);
        while (lexer.Token() != TCasScriptToken::tokEnd) {
            result.push_back(lexer.TokenDescription());
            lexer.NextToken();
        }
    } catch (const ECasScriptSyntaxError& e) {
        result.push_back(std::string(e.ClassName()) + ": " + e.Message());
    }
    return result;
}

using L = std::vector<std::string>;

TEST(ScriptLexer, SymbolsNumbersAndStrings)
{
    EXPECT_EQ(Tokens("a<>b"), (L{"identifier a", "<>", "identifier b"}));
    EXPECT_EQ(Tokens("a< >b"), (L{"identifier a", "<", ">", "identifier b"}));
    EXPECT_EQ(Tokens("x:=1"), (L{"identifier x", ":=", "integer 1"}));
    EXPECT_EQ(Tokens("'it''s'"), (L{"string 'it's'"}));
    EXPECT_EQ(Tokens("''"), (L{"string ''"}));
    EXPECT_EQ(Tokens("1.5 15"), (L{"float 1.5", "integer 15"}));
    EXPECT_EQ(Tokens("12abc"), (L{"integer 12", "identifier abc"}));
    EXPECT_EQ(Tokens("a { b { c } d"), (L{"identifier a", "identifier d"}));
    EXPECT_EQ(Tokens(" {x} \t\r\n{y}"), L{});
    EXPECT_EQ(Tokens(">= <= = [ ] ; , ^ % * / + -"),
              (L{">=", "<=", "=", "[", "]", ";", ",", "^", "%", "*", "/", "+", "-"}));
}

TEST(ScriptLexer, ErrorsOfBadText)
{
    EXPECT_EQ(Tokens("1."), (L{"ECasScriptLexerError: Digit expected"}));
    EXPECT_EQ(Tokens(".5"), (L{"ECasScriptLexerError: Invalid character \".\" not allowed in RedeveZudaro"}));
    EXPECT_EQ(Tokens("a : b"),
              (L{"identifier a", "ECasScriptLexerError: Invalid character \":\" not allowed in RedeveZudaro"}));
    EXPECT_EQ(Tokens("{"), (L{"ECasScriptLexerError: Unfinished comment"}));
    EXPECT_EQ(Tokens("'abc"), (L{"ECasScriptLexerError: Unfinished string"}));
}

TEST(ScriptLexer, ErrorsKeepWhereTheyHappened)
{
    try {
        TCasScriptLexer lexer("x := 1.");
        lexer.NextToken();
        lexer.NextToken();
        FAIL() << "no error";
    } catch (const ECasScriptLexerError& e) {
        EXPECT_EQ(e.LexerText(), "x := 1.");
        EXPECT_EQ(e.LexerTextPos(), 8);
    }
}

TEST(ScriptLexer, NamesIgnoreLetterCase)
{
    EXPECT_EQ(Tokens("Sin SIN sin"),
              (L{"built-in function sinus", "built-in function sinus", "built-in function sinus"}));
    EXPECT_EQ(Tokens("Function FUNCTION"), (L{"function", "function"}));
    EXPECT_EQ(Tokens("True false"), (L{"boolean TRUE", "boolean FALSE"}));
    EXPECT_EQ(Tokens("action_key_f1 ACTION_KEY_RIGHT"), (L{"integer 1", "integer 20"}));
    EXPECT_EQ(Tokens("42 true 'x'"), (L{"integer 42", "boolean TRUE", "string 'x'"}));

    TCasScriptLexer lexer("PI enat");
    EXPECT_EQ(lexer.Token(), TCasScriptToken::tokFloat);
    EXPECT_EQ(lexer.TokenFloat(), 3.141592653589793238462643383279502884L);
    lexer.NextToken();
    EXPECT_EQ(lexer.TokenFloat(), 2.71828182845905L);
    lexer.NextToken();
    EXPECT_EQ(lexer.Token(), TCasScriptToken::tokEnd);
    // The end of text repeats.
    EXPECT_EQ(lexer.NextToken(), TCasScriptToken::tokEnd);
}

TEST(ScriptLexer, CheckTokenIsNamesBothTokens)
{
    TCasScriptLexer lexer("42");
    EXPECT_NO_THROW(lexer.CheckTokenIs(TCasScriptToken::tokInteger));
    try {
        lexer.CheckTokenIs(TCasScriptToken::tokLParen);
        FAIL() << "no error";
    } catch (const ECasScriptParserError& e) {
        EXPECT_EQ(e.Message(), "Expected \"(\", but got \"integer 42\"");
    }
}

}  // namespace
