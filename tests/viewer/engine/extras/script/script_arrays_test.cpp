#include "viewer/engine/extras/script/script_arrays.h"

#include "script_test_support.h"

#include <gtest/gtest.h>

namespace {

template <class A> bool DescribeArray(const TCasScriptValue& v, std::string& text)
{
    if (v.Class() != &A::ClassInfo)
        return false;
    const auto& list = static_cast<const A&>(v).Value();
    text = std::string(v.ClassName()) + " [";
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        if (i > 0)
            text += ", ";
        if constexpr (std::is_same_v<A, TCasScriptStringArray>)
            text += "'" + list.GetL(i) + "'";
        else
            text += FloatToStr(static_cast<double>(list[i]));
    }
    text += "]";
    return true;
}

std::string Describe(const TCasScriptValue& v)
{
    std::string text;
    if (DescribeArray<TCasScriptLongIntArray>(v, text) || DescribeArray<TCasScriptSingleArray>(v, text)
        || DescribeArray<TCasScriptDoubleArray>(v, text) || DescribeArray<TCasScriptBooleanArray>(v, text)
        || DescribeArray<TCasScriptStringArray>(v, text))
        return text;
    if (CasScriptClassIs(v.Class(), &TCasScriptArray::ClassInfo))
        return v.ClassName();
    return DescribeScriptValue(v);
}

// Variables: ia (integers [5]), sa (singles), da (doubles) besides the plain
// ones of the common fixture, s being 'abc'.
struct TArrayFixture : TScriptFixture {
    TCasScriptLongIntArray IA{true};
    TCasScriptSingleArray SA{true};
    TCasScriptDoubleArray DA{true};

    TArrayFixture()
    {
        // Whole strings, not literals: GCC 12 at -O3 warns wrongly on a short literal here.
        IA.Name = std::string("ia");
        SA.Name = std::string("sa");
        DA.Name = std::string("da");
        IA.MutableValue().Add(5);
        S.SetValue("abc");
    }

    std::string Run(const std::string& expression)
    {
        TCasScriptValuesArray variables = Variables();
        variables.insert(variables.end(), {&IA, &SA, &DA});
        return RunScriptExpression(expression, variables, &Describe);
    }
};

void ExpectAll(const std::vector<TScriptCase>& cases)
{
    ExpectScriptCases<TArrayFixture>(cases);
}

TEST(ScriptArrays, MakingReadingWritingAndJoining)
{
    ExpectAll({{"array(1, 2, 3)", "TCasScriptLongIntArray [1, 2, 3]"},
               {"array(1, 2.5)", "TCasScriptSingleArray [1, 2.5]"},
               {"array_d(0.5)", "TCasScriptDoubleArray [0.5]"},
               {"array(true, false)", "TCasScriptBooleanArray [1, 0]"},
               {"array('x', 'yz')", "TCasScriptStringArray ['x', 'yz']"},
               {"array(vector(1, 2, 3))", "TCasScriptVec3fArray"},
               {"array(4294967296 + 1)", "TCasScriptLongIntArray [1]"},
               {"array_set_count(ia, 3)", "TCasScriptLongIntArray [5, 0, 0]"},
               {"array_set_count(ia, 3); array_set_count(ia, 1)", "TCasScriptLongIntArray [5]"},
               {"array_set_count(ia, 0)", "TCasScriptLongIntArray []"},
               {"array(1, 2) + array(3)", "TCasScriptLongIntArray [1, 2, 3]"},
               {"ia + ia + ia", "TCasScriptLongIntArray [5, 5, 5]"},
               {"array_get(array(7, 8), 4294967296)", "integer 7"},
               {"array_get(array(7, 8), 1)", "integer 8"},
               {"array_set(ia, 0, 9)", "TCasScriptLongIntArray [9]"},
               {"array_get_count(array(1.5, 2, 3))", "integer 3"},
               {"vector_get(array_get(array(vector(1, 2), vector(3, 4)), 1), 0)", "float 3"},
               {"array_get_count(s)", "integer 3"},
               {"array_get(s, 2)", "string 'c'"},
               {"array_set(s, 1, 'x')", "string 'axc'"},
               {"array_set_count(s, 1)", "string 'a'"},
               {"array_set_count(s, 5); array_get_count(s)", "integer 5"}});
}

TEST(ScriptArrays, Errors)
{
    ExpectAll(
        {{"array_set_count(ia, 0); array_get(ia, 0)",
          "ECasScriptError: Invalid index 0 for array_get, array count is 0"},
         {"array_get(ia, -1)", "ECasScriptError: Invalid index -1 for array_get, array count is 1"},
         {"array_set(ia, 1, 2)", "ECasScriptError: Invalid index 1 for array_set, array count is 1"},
         {"array_set_count(ia, -1)", "ECasScriptError: Invalid count -1 for array_set_count (should be non-negative)"},
         // Only the low 32 bits of the count are taken.
         {"array_set_count(ia, 4294967296 * 64)", "TCasScriptLongIntArray []"},
         {"array_set_count(ia, 2147483647)",
          "ECasScriptError: Invalid count 2147483647 for array_set_count (too large, more than 268435456 bytes)"},
         {"array_set_count(s, 2147483647)",
          "ECasScriptError: Invalid count 2147483647 for array_set_count (too large, more than 268435456 bytes)"},
         {"array_get(s, 3)", "ECasScriptError: Invalid index 3 for array_get, array count is 3"},
         {"array_set(s, 1, 'xy')",
          "ECasScriptError: Invalid value as the last array_set argument: given array is a string, so value is "
          "expected to be a character (that is, a string of length exactly 1). But given value is \"xy\" (length 2)"},
         {"da := array(1.5)",
          "ECasScriptAssignError: Assignment from TCasScriptSingleArray to TCasScriptDoubleArray not possible"},
         {"array_set(sa, 0, 1)",
          "ECasScriptFunctionNoHandler: Function \"array_set\" is not defined for this combination of arguments: "
          "(TCasScriptSingleArray, TCasScriptFloat, TCasScriptFloat)"},
         {"array_set(array(1), 0, 1)",
          "ECasScriptParserError: Argument 0 of function array_set must be a writeable operand (but is not)"},
         {"array_set_count('abc', 1)",
          "ECasScriptParserError: Argument 0 of function array_set_count must be a writeable operand (but is not)"}});
}

TEST(ScriptArrays, JoiningLeavesTheInputsAlone)
{
    TArrayFixture fixture;
    EXPECT_EQ(fixture.Run("ia + array(6)"), "TCasScriptLongIntArray [5, 6]");
    EXPECT_EQ(fixture.IA.Value().Count(), 1);
    EXPECT_EQ(fixture.Run("sa := array(1.5, 2); sa"), "TCasScriptSingleArray [1.5, 2]");
    EXPECT_EQ(fixture.Run("array_set(ia, 7, 1); ia"),
              "ECasScriptError: Invalid index 7 for array_set, array count is 1");
    EXPECT_EQ(fixture.IA.Value()[0], 5);
}

}  // namespace
