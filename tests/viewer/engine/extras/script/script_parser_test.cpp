#include "viewer/engine/extras/script/script_parser.h"

#include "viewer/engine/extras/script/script_core_functions.h"

#include "script_test_support.h"

#include <gtest/gtest.h>

namespace {

// "ok", or the class and message of the error parsing raised.
std::string ParseResult(const std::string& text)
{
    TScriptFixture fixture;
    try {
        fixture.Parse(text);
        return "ok";
    } catch (const ECasScriptError& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

std::string Repeated(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

TEST(ScriptParser, RefusesWhatTheGrammarDoesNot)
{
    const std::string wrongFactor =
        "ECasScriptParserError: wrong factor (expected identifier, constant, \"-\", \"(\" or function name), but got ";
    EXPECT_EQ(ParseResult(""), "ok");
    EXPECT_EQ(ParseResult("{ only a comment }"), "ok");
    EXPECT_EQ(ParseResult("function f() x := 1;"), wrongFactor + "\"end of stream\"");
    EXPECT_EQ(ParseResult("function f() x := 1; function g() 2"), wrongFactor + "\"function\"");
    EXPECT_EQ(ParseResult("function f() +1"), wrongFactor + "\"+\"");
    EXPECT_EQ(ParseResult("function f() 1 := 2"),
              "ECasScriptParserError: Argument 0 of function assignment (:=) must be a writeable operand (but is not)");
    EXPECT_EQ(ParseResult("function f() for(1, 1, 2, 0)"),
              "ECasScriptParserError: Argument 0 of function for must be a writeable operand (but is not)");
    EXPECT_EQ(ParseResult("function f() q"), "ECasScriptParserError: Undefined identifier \"q\"");
    EXPECT_EQ(ParseResult("x := 1"), "ECasScriptParserError: Expected \"end of stream\", but got \"identifier x\"");
    EXPECT_EQ(ParseResult("function f() sin 1"), "ECasScriptParserError: Expected \"(\", but got \"integer 1\"");
    EXPECT_EQ(ParseResult("function f() max(1 2)"), "ECasScriptParserError: Expected \",\", but got \"integer 2\"");
    EXPECT_EQ(ParseResult("function initialize() when(x > 0, a := 1; b := 2)"), "ok");
    EXPECT_EQ(ParseResult("function f(p, q) p + q function g() 1"), "ok");
}

TEST(ScriptParser, ResolvesNamesWithoutCaseParametersFirst)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function f(x) x := 5 function g() X := 7");
    TCasScriptInteger argument(true, 0);
    program->ExecuteFunction("f", {&argument});
    EXPECT_EQ(argument.Value(), 5);
    EXPECT_EQ(fixture.X.Value(), 0);
    EXPECT_TRUE(argument.ValueAssigned);
    program->ExecuteFunction("g", {});
    EXPECT_EQ(fixture.X.Value(), 7);
    // The offered variables stay the caller's.
    EXPECT_FALSE(fixture.X.OwnedByParentExpression);
}

TEST(ScriptParser, NestingIsBounded)
{
    EXPECT_EQ(ParseResult("function f() " + Repeated("(", 500) + "1" + Repeated(")", 500)), "ok");
    EXPECT_EQ(ParseResult("function f() " + Repeated("(", 100000) + "1" + Repeated(")", 100000)),
              "ECasScriptParserError: Expression nested too deeply (more than 1000 levels)");
    EXPECT_EQ(ParseResult("function f() " + Repeated("-", 5000) + "1"),
              "ECasScriptParserError: Expression nested too deeply (more than 1000 levels)");
    // A chain of operators is no nesting: it is parsed in a loop, and only a tree
    // deeper than execution can recurse through is refused.
    EXPECT_EQ(ParseResult("function f() 1" + Repeated(" + 1", 4999)), "ok");
    EXPECT_EQ(ParseResult("function f() " + Repeated("(", 900) + "1" + Repeated(" * 2", 5000) + Repeated(")", 900)),
              "ok");
    EXPECT_EQ(ParseResult("function f() 1" + Repeated(" + 1", 100000)),
              "ECasScriptParserError: Expression too long (its operations nest more than 10000 levels)");
    EXPECT_EQ(ParseResult("function f() " + Repeated("(", 1001) + "1 + 1" + Repeated(")", 1001)),
              "ECasScriptParserError: Expression nested too deeply (more than 1000 levels)");
    EXPECT_EQ(ParseResult("function f() " + Repeated("max(1, ", 1001) + "1" + Repeated(")", 1001)),
              "ECasScriptParserError: Expression nested too deeply (more than 1000 levels)");
    EXPECT_EQ(ParseResult("function f() x" + Repeated(" := x", 5000)),
              "ECasScriptParserError: Expression nested too deeply (more than 1000 levels)");
    // A sequence is one flat node.
    EXPECT_EQ(ParseResult("function f() 1" + Repeated("; 1", 100000)), "ok");
}

TEST(ScriptParser, AFlatSumOfFiveThousandTermsEvaluates)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function f() X := 1" + Repeated(" + 1", 4999) + " - 2");
    program->ExecuteFunction("f", {});
    EXPECT_EQ(fixture.X.Value(), 4998);
}

TEST(ScriptParser, ChainsBuildTwoArgumentNodes)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function f() 1 + 2 + 3");
    auto* top = dynamic_cast<TCasScriptFunction*>(program->UserFunctions[0]->Body);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->FunctionClass(), &TCasScriptAdd::ClassInfo);
    ASSERT_EQ(top->Args.size(), 2u);
    EXPECT_NE(dynamic_cast<TCasScriptFunction*>(top->Args[0]), nullptr);
    EXPECT_EQ(top->Environment, program->Environment.get());
}

}  // namespace
