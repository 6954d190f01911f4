#include "viewer/engine/extras/script/script_core_functions.h"

#include "viewer/engine/base/logging.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct TCase {
    const char* Expression;
    const char* Expected;
};

void ExpectAll(const std::vector<TCase>& cases)
{
    for (const TCase& c : cases)
        EXPECT_EQ(EvaluateScript(c.Expression), c.Expected) << c.Expression;
}

TEST(ScriptCoreFunctions, ArithmeticGroupsToTheLeftAndPromotesIntegers)
{
    ExpectAll({{"2 ^ 3 ^ 2", "integer 64"},
               {"2 * 3 ^ 2", "integer 36"},
               {"10 - 2 - 3", "integer 5"},
               {"7 / 2", "integer 3"},
               {"-7 / 2", "integer -3"},
               {"-7 % 2", "integer -1"},
               {"7.0 / 2", "float 3.5"},
               {"1 + 2.5", "float 3.5"},
               {"-7.5 % 2.0", "float 0.5"},
               {"7.5 % -2.0", "float -0.5"},
               {"2 ^ 10", "integer 1024"},
               {"2 ^ 31", "integer 2147483648"},
               {"2 ^ 32", "integer 0"},
               {"0 ^ 0", "integer 1"},
               {"2.0 ^ -1", "float 0.5"},
               {"0.0 ^ 0.0", "float 1"},
               {"sin(0)", "float 0"},
               {"'a' + 'b'", "string 'ab'"},
               {"'' + 'a'", "string 'a'"}});
}

TEST(ScriptCoreFunctions, ANodeRunAgainFollowsTheClassesOfItsArguments)
{
    // The same addition of a constant meets a float, then an integer, then a
    // float again: a promotion of one run leaves no trace in the next.
    TScriptFixture fixture;
    fixture.F.SetValue(0.5);
    fixture.Y.SetValue(4);
    auto program = fixture.Parse("function f() 3 + if(t, f, y)");
    TCasScriptExpression& body = *program->UserFunctions.at(0)->Body;
    for (const auto& [useFloat, expected] : std::vector<std::pair<bool, std::string>>{
             {true, "float 3.5"}, {false, "integer 7"}, {false, "integer 7"}, {true, "float 3.5"}}) {
        fixture.T.SetValue(useFloat);
        EXPECT_EQ(DescribeScriptValue(*body.ExecuteMath()), expected) << useFloat;
    }
}

TEST(ScriptCoreFunctions, RoundingAndConversions)
{
    ExpectAll({{"round(2.5)", "integer 2"},
               {"round(3.5)", "integer 4"},
               {"round(-2.5)", "integer -2"},
               {"int(-2.7)", "integer -2"},
               {"floor(-2.7)", "integer -3"},
               {"ceil(2.1)", "integer 3"},
               {"sgn(-0.5)", "integer -1"},
               {"max(1, 2.5)", "float 2.5"},
               {"max(3)", "integer 3"},
               {"min(4, -1, 2)", "integer -1"},
               {"random(0)", "integer 0"},
               {"character_from_code(256)", "string ''"},
               {"character_from_code(-1)", "string ''"},
               {"character_from_code(65)", "string 'A'"},
               {"'a' > 'B'", "boolean true"},
               {"string(true)", "string 'true'"},
               {"string(1.0 / 3.0)", "string '0.333333333333333'"},
               {"string(-12)", "string '-12'"},
               {"bool('TRUE')", "boolean true"},
               {"int('42')", "integer 42"},
               {"float('1.5')", "float 1.5"},
               {"or(false, true, false)", "boolean true"},
               {"and(true)", "boolean true"},
               {"true > false", "boolean true"}});
}

TEST(ScriptCoreFunctions, CharacterCodeZeroIsOneCharacter)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function f() s := character_from_code(0)");
    program->ExecuteFunction("f", {});
    EXPECT_EQ(fixture.S.Value(), std::string(1, '\0'));
}

TEST(ScriptCoreFunctions, RandomStaysInItsRange)
{
    for (int i = 0; i < 50; ++i) {
        const std::string r = EvaluateScript("random(-5)");
        ASSERT_EQ(r.substr(0, 8), "integer ");
        const int v = std::stoi(r.substr(8));
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 4);
    }
}

TEST(ScriptCoreFunctions, ErrorsNameTheirCause)
{
    ExpectAll(
        {{"1.0 / 0.0", "ECasScriptAnyMathError: Floating point error"},
         {"1 / 0", "ECasScriptAnyMathError: Integer error EDivByZero: Division by zero"},
         {"1 % 0", "ECasScriptAnyMathError: Integer error EDivByZero: Division by zero"},
         {"2 ^ -1", "ECasScriptError: Power function on integer operands expects both arguments to be >= 0"},
         {"arcsin(2.0)", "ECasScriptAnyMathError: Math error EInvalidArgument: Invalid argument"},
         {"(-8.0) ^ (1.0 / 3.0)", "ECasScriptAnyMathError: Math error EInvalidArgument: Invalid argument"},
         {"bool('yes')",
          "ECasScriptError: Error when converting string \"yes\" to boolean: invalid value, must be \"false\" or "
          "\"true\""},
         {"int('')", "ECasScriptError: Error when converting string \"\" to integer: \"\" is an invalid integer"},
         {"float('x')", "ECasScriptError: Error when converting string \"x\" to float: \"x\" is an invalid float"},
         {"sin(1, 2)",
          "ECasScriptFunctionNoHandler: Function \"sinus\" is not defined for this combination of arguments: "
          "(TCasScriptFloat, TCasScriptFloat)"},
         {"'a' + 1.5",
          "ECasScriptFunctionNoHandler: Function \"add (+)\" is not defined for this combination of arguments: "
          "(TCasScriptString, TCasScriptFloat)"}});
}

TEST(ScriptCoreFunctions, InfinityInsideABodyIsNoError)
{
    // Only the final value of a body is checked.
    EXPECT_EQ(EvaluateScript("f := 1.0 / 0.0; 1"), "integer 1");
}

TEST(ScriptCoreFunctions, IntegerEdgesWrapWithoutTrapping)
{
    ExpectAll({{"(-9223372036854775807 - 1) / -1", "integer -9223372036854775808"},
               {"(-9223372036854775807 - 1) % -1", "integer 0"},
               {"9223372036854775807 + 1", "integer -9223372036854775808"},
               {"abs(-9223372036854775807 - 1)", "integer -9223372036854775808"},
               {"-(-9223372036854775807 - 1)", "integer -9223372036854775808"},
               {"sqr(4294967296)", "integer 0"},
               {"4294967296 * 4294967296", "integer 0"},
               {"18446744073709551617", "integer 1"},  // lexer digits wrap too
               {"int(1.0 / 0.0)", "integer 0"},
               {"int(sqrt(-1.0))", "integer 0"},
               {"floor(-1.0 / 0.0)", "integer 0"},
               {"ceil(99999999999.0 * 99999999999.0)", "integer 0"},
               {"round(1.0 / 0.0)", "integer -9223372036854775808"},
               {"round(sqrt(-1.0))", "integer -9223372036854775808"},
               {"int(4294967296.5)", "integer 0"},  // low 32 bits
               {"int(2147483648.0)", "integer -2147483648"}});
}

TEST(ScriptCoreFunctions, LongFractionsReadExactly)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function f() f := 0.1234567890123456789012345");
    program->ExecuteFunction("f", {});
    EXPECT_EQ(fixture.F.Value(), 0.1234567890123456789012345L);
    auto shortProgram = fixture.Parse("function f() f := 12.5");
    shortProgram->ExecuteFunction("f", {});
    EXPECT_EQ(fixture.F.Value(), 12.5L);
}

TEST(ScriptCoreFunctions, WritelnGoesToItsHookOrTheWarnings)
{
    std::vector<std::string> hooked;
    OnScriptWriteln = [&hooked](const std::string& text) { hooked.push_back(text); };
    EXPECT_EQ(EvaluateScript("writeln('hello')"), "string 'hello'");
    OnScriptWriteln = nullptr;
    EXPECT_EQ(hooked, std::vector<std::string>{"hello"});

    static std::vector<std::string> warnings;
    warnings.clear();
    const TWarningProc previous = SetOnWarning([](int kind, const std::string& category, const std::string& message) {
        warnings.push_back(std::to_string(kind) + " " + category + " " + message);
    });
    EvaluateScript("writeln('x')");
    SetOnWarning(previous);
    const std::string expected = Format("%d RedeveZudaro Writeln: x", {wtMinor});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], expected);
}

}  // namespace
