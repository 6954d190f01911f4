#include "viewer/engine/extras/script/script_vectors.h"

#include "viewer/engine/base/logging.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

namespace {

template <class R> std::string DescribeRecord(const R& r)
{
    std::string text;
    for (int i = 0; i < R::Count; ++i) {
        if (i > 0)
            text += ", ";
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(r[0])>>)
            text += FloatToStr(static_cast<double>(r[i]));
        else
            text += DescribeRecord(r[i]);
    }
    return "(" + text + ")";
}

template <class V> bool DescribeAs(const TCasScriptValue& v, std::string& text)
{
    if (v.Class() != &V::ClassInfo)
        return false;
    text = std::string(v.ClassName()) + " " + DescribeRecord(static_cast<const V&>(v).Value());
    return true;
}

std::string Describe(const TCasScriptValue& v)
{
    std::string text;
    if (DescribeAs<TCasScriptVec2f>(v, text) || DescribeAs<TCasScriptVec3f>(v, text)
        || DescribeAs<TCasScriptVec4f>(v, text) || DescribeAs<TCasScriptVec2d>(v, text)
        || DescribeAs<TCasScriptVec3d>(v, text) || DescribeAs<TCasScriptVec4d>(v, text)
        || DescribeAs<TCasScriptMatrix3f>(v, text) || DescribeAs<TCasScriptMatrix4f>(v, text)
        || DescribeAs<TCasScriptMatrix3d>(v, text) || DescribeAs<TCasScriptMatrix4d>(v, text))
        return text;
    return DescribeScriptValue(v);
}

// Every function node of the expression tree.
void CollectFunctions(const TCasScriptExpression& expression, std::set<TCasScriptFunctionClass>& found)
{
    const auto* function = dynamic_cast<const TCasScriptFunction*>(&expression);
    if (!function)
        return;
    found.insert(function->FunctionClass());
    for (const TCasScriptExpression* argument : function->Args)
        CollectFunctions(*argument, found);
}

// The description with every number rounded to five decimals (a rounded zero
// written as 0), so that results computed in single precision compare as text.
std::string RoundNumbers(const std::string& text)
{
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
        out.append(last, text.cbegin() + it->position());
        const double rounded = std::round(std::stod(it->str()) * 1e5) / 1e5;
        out += FloatToStr(rounded == 0 ? 0.0 : rounded);
        last = text.cbegin() + it->position() + it->length();
    }
    return out.append(last, text.cend());
}

// Variables: v (Vec2f (1, 2)), w (Vec3f), d (Vec3d), m (Matrix3f) besides
// the plain ones of the common fixture.
struct TVectorFixture : TScriptFixture {
    TCasScriptVec2f V{true, {1, 2}};
    TCasScriptVec3f W{true};
    TCasScriptVec3d D{true};
    TCasScriptMatrix3f M{true};

    TVectorFixture()
    {
        // Whole strings, not literals: GCC 12 at -O3 warns wrongly on a short literal here.
        V.Name = std::string("v");
        W.Name = std::string("w");
        D.Name = std::string("d");
        M.Name = std::string("m");
    }

    std::string Run(const std::string& expression)
    {
        TCasScriptValuesArray variables = Variables();
        variables.insert(variables.end(), {&V, &W, &D, &M});
        return RunScriptExpression(expression, variables, &Describe);
    }
};

void ExpectAll(const std::vector<TScriptCase>& cases)
{
    ExpectScriptCases<TVectorFixture>(cases);
}

TEST(ScriptVectors, ConstructionArithmeticAndComponents)
{
    ExpectAll({{"vector(1, 2)", "TCasScriptVec2f (1, 2)"},
               {"vector_d(1, 2, 3)", "TCasScriptVec3d (1, 2, 3)"},
               {"vector(1, 2, 3, 4)", "TCasScriptVec4f (1, 2, 3, 4)"},
               {"vector(1, 2) + vector(3, 4) + vector(10, 10)", "TCasScriptVec2f (14, 16)"},
               {"vector(1, 2) - vector(3, 5)", "TCasScriptVec2f (-2, -3)"},
               {"-vector(1, -2)", "TCasScriptVec2f (-1, 2)"},
               {"v * 2", "TCasScriptVec2f (2, 4)"},
               {"2 * v", "TCasScriptVec2f (2, 4)"},
               {"v / 0.5", "TCasScriptVec2f (2, 4)"},
               {"max(vector(1, 5), vector(3, 2))", "TCasScriptVec2f (3, 5)"},
               {"min(vector(1, 5), vector(3, 2))", "TCasScriptVec2f (1, 2)"},
               {"vector_get(v, 1)", "float 2"},
               {"vector_get_count(vector_d(0, 0, 0, 0))", "integer 4"},
               {"vector_length(vector(3, 4))", "float 5"},
               {"vector_sqr_length(vector(3, 4))", "float 25"},
               {"vector_dot(vector(1, 2, 3), vector(4, 5, 6))", "float 32"},
               {"vector_cross(vector(1, 0, 0), vector(0, 1, 0))", "TCasScriptVec3f (0, 0, 1)"},
               {"vector_cross(vector_d(0, 1, 0), vector_d(1, 0, 0))", "TCasScriptVec3d (0, 0, -1)"},
               {"vector(0, -0.0) = vector(0, 0)", "boolean true"},
               {"vector(0, 1) <> vector(0, 0)", "boolean true"},
               {"vector_set(v, 0, 5.0)", "TCasScriptVec2f (5, 2)"},
               {"vector_set(v, 0, 5.0); v", "TCasScriptVec2f (5, 2)"},
               {"vector_set(v, 0, 5)", "TCasScriptVec2f (5, 2)"},
               {"vector_set(v, 1, -3); v", "TCasScriptVec2f (1, -3)"},
               {"vector_set(d, 2, -7); d", "TCasScriptVec3d (0, 0, -7)"}});
}

// The examples of every vector and matrix function as one table. The
// functions and value classes it must reach are those the vector library
// registers, so a function or class added there fails here until it has an
// example.
TEST(ScriptVectors, EveryFunctionAndClassHasWorkingExamples)
{
    const std::string a = "vector(1, 2, 3)", b = "vector(4, 5, 6)", c = "vector(7, 8, 10)";
    const std::string abc = "matrix(" + a + ", " + b + ", " + c + ")";
    const std::string m2 = "matrix(vector(0, 1, 0), vector(1, 0, 0), vector(0, 0, 2))";
    const std::string m3 = "matrix(vector(1, 1, 0), vector(0, 1, 0), vector(0, 0, 1))";
    const std::string z = "matrix(vector(0, 0, 0), vector(0, 0, 0), vector(0, 0, 0))";
    const std::string i4 = "matrix(vector(1, 0, 0, 0), vector(0, 1, 0, 0), vector(0, 0, 1, 0), vector(0, 0, 0, 1))";
    const std::string d3 = "matrix(vector_d(1, 2, 3), vector_d(4, 5, 6), vector_d(7, 8, 9))";
    const std::string d4 =
        "matrix(vector_d(1, 0, 0, 0), vector_d(0, 2, 0, 0), vector_d(0, 0, 3, 0), vector_d(0, 0, 0, 4))";
    const std::string slerpA = "vector(0, 2, 0, 0.5)", slerpB = "vector(1, 0, 0, 1.2)";
    const std::string fromDirectionUp = "orientation_from_direction_up(vector(1, 0, 0), vector(1, 1, 0))";
    const std::string noHandler = "ECasScriptFunctionNoHandler: Function ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Construction: integers promoted to floats.
        {"vector(1, 2)", "TCasScriptVec2f (1, 2)"},
        {"vector(1, 2.5, 3)", "TCasScriptVec3f (1, 2.5, 3)"},
        {"vector(1, 2, 3, 4)", "TCasScriptVec4f (1, 2, 3, 4)"},
        {"vector_d(1, 2)", "TCasScriptVec2d (1, 2)"},
        {"vector_d(1, 2, 3)", "TCasScriptVec3d (1, 2, 3)"},
        {"vector_d(1, 2, 3, 4)", "TCasScriptVec4d (1, 2, 3, 4)"},
        {"vector(1, 2, 3, 4, 5)",
         noHandler
             + "\"vector\" is not defined for this combination of arguments: "
               "(TCasScriptFloat, TCasScriptFloat, TCasScriptFloat, TCasScriptFloat, TCasScriptFloat)"},
        // Arithmetic and comparison.
        {"vector(1, 2) + vector(3, 4) + vector(10, 10)", "TCasScriptVec2f (14, 16)"},
        {"vector(1, 2, 3) + vector_d(1, 2, 3)",
         noHandler
             + "\"add (+)\" is not defined for this combination of arguments: (TCasScriptVec3f, TCasScriptVec3d)"},
        {"vector_d(1, 2) - vector_d(3, 5)", "TCasScriptVec2d (-2, -3)"},
        {"-vector(1, -2, 0.5, 0)", "TCasScriptVec4f (-1, 2, -0.5, 0)"},
        {"v * 2", "TCasScriptVec2f (2, 4)"},
        {"2 * v", "TCasScriptVec2f (2, 4)"},
        {"v / 0.5", "TCasScriptVec2f (2, 4)"},
        {"v / 0", "TCasScriptVec2f (Inf, Inf)"},
        {"max(vector_d(1, 5, -1), vector_d(3, 2, -2))", "TCasScriptVec3d (3, 5, -1)"},
        {"min(vector(1, 5), vector(3, 2))", "TCasScriptVec2f (1, 2)"},
        {"vector(0, -0.0) = vector(0, 0)", "boolean true"},
        {"vector_d(0, 1, 2, 3) <> vector_d(0, 1, 2, 3)", "boolean false"},
        {"w := vector_d(1, 2, 3)",
         "ECasScriptAssignError: Assignment from TCasScriptVec3d to TCasScriptVec3f not possible"},
        // Components, lengths and products.
        {"vector_get(v, 1)", "float 2"},
        {"vector_get(v, 2)", "ECasScriptError: Invalid index 2 for vector_get on 2-element vector"},
        {"vector_get(v, -1)", "ECasScriptError: Invalid index -1 for vector_get on 2-element vector"},
        {"vector_set(v, 0, 5)", "TCasScriptVec2f (5, 2)"},
        {"vector_set(v, 0, 5); v", "TCasScriptVec2f (5, 2)"},
        {"vector_set(v, 1, 0.25)", "TCasScriptVec2f (1, 0.25)"},
        {"vector_set(vector(1, 2), 0, 5)",
         "ECasScriptParserError: Argument 0 of function vector_set must be a writeable operand (but is not)"},
        {"vector_get_count(vector_d(0, 0, 0, 0))", "integer 4"},
        {"vector_length(vector(3, 4))", "float 5"},
        {"vector_length(v / 0)", "ECasScriptAnyMathError: Floating point error"},
        {"vector_sqr_length(vector_d(3, 4))", "float 25"},
        {"vector_dot(vector(1, 2, 3), vector(4, 5, 6))", "float 32"},
        {"vector_cross(vector(1, 0, 0), vector(0, 1, 0))", "TCasScriptVec3f (0, 0, 1)"},
        {"vector_cross(vector_d(0, 1, 0), vector_d(1, 0, 0))", "TCasScriptVec3d (0, 0, -1)"},
        // Colours and rotations.
        {"grayscale(vector(1, 1, 1))", "float 1"},
        {"rotate(vector(0, 0, 0, 1), vector(1, 2, 3))", "TCasScriptVec3f (1, 2, 3)"},
        {"rotate(vector(0, 0, 2, pi), vector(1, 2, 3))", "TCasScriptVec3f (-1, -2, 3)"},
        {"orientation_to_direction(vector(0, 1, 0, 0))", "TCasScriptVec3f (0, 0, -1)"},
        {"orientation_to_up(vector(1, 0, 0, pi / 2))", "TCasScriptVec3f (0, 0, 1)"},
        {"orientation_to_direction(" + fromDirectionUp + ")", "TCasScriptVec3f (1, 0, 0)"},
        {"orientation_to_up(" + fromDirectionUp + ")", "TCasScriptVec3f (0, 1, 0)"},
        {"slerp(0, " + slerpA + ", " + slerpB + ")", "TCasScriptVec4f (0, 1, 0, 0.5)"},
        {"slerp(1, " + slerpA + ", " + slerpB + ")", "TCasScriptVec4f (1, 0, 0, 1.2)"},
        // Matrices: columns, products, comparison.
        {abc + " * vector(1, 0, 0)", "TCasScriptVec3f (1, 2, 3)"},
        {"matrix_get(" + abc + ", 1)", "TCasScriptVec3f (4, 5, 6)"},
        {"matrix_get(m, 3)", "ECasScriptError: Invalid index 3 for matrix_get on 3-column matrix"},
        {"matrix_set(m, 2, vector(1, 1, 1))", "TCasScriptMatrix3f ((0, 0, 0), (0, 0, 0), (1, 1, 1))"},
        {"matrix_set(m, -1, w)", "ECasScriptError: Invalid index -1 for matrix_set on 3-column matrix"},
        {"matrix_get_count(" + i4 + ")", "integer 4"},
        {abc + " * " + m2 + " * " + m3 + " = (" + abc + " * " + m2 + ") * " + m3, "boolean true"},
        {abc + " * " + m2, "TCasScriptMatrix3f ((4, 5, 6), (1, 2, 3), (14, 16, 20))"},
        {abc + " * 2 = 2 * " + abc, "boolean true"},
        {abc + " / 0.5 = 2 * " + abc, "boolean true"},
        {z + " = -" + z, "boolean false"},
        {z + " <> -" + z, "boolean true"},
        {abc + " + " + abc + " - " + abc, "TCasScriptMatrix3f ((1, 2, 3), (4, 5, 6), (7, 8, 10))"},
        {i4 + " * 3", "TCasScriptMatrix4f ((3, 0, 0, 0), (0, 3, 0, 0), (0, 0, 3, 0), (0, 0, 0, 3))"},
        {"-" + d3, "TCasScriptMatrix3d ((-1, -2, -3), (-4, -5, -6), (-7, -8, -9))"},
        {d4 + " * vector_d(1, 1, 1, 1)", "TCasScriptVec4d (1, 2, 3, 4)"},
        {d4 + " * " + d4, "TCasScriptMatrix4d ((1, 0, 0, 0), (0, 4, 0, 0), (0, 0, 9, 0), (0, 0, 0, 16))"},
        {"m * vector(1, 2, 3, 4)",
         noHandler
             + "\"multiply (*)\" is not defined for this combination of arguments: (TCasScriptMatrix3f, "
               "TCasScriptVec4f)"},
    };

    std::set<TCasScriptFunctionClass> reached;
    std::set<std::string> resultClasses;
    for (const auto& [expression, expected] : cases) {
        TVectorFixture fixture;
        TCasScriptValuesArray variables = fixture.Variables();
        variables.insert(variables.end(), {&fixture.V, &fixture.W, &fixture.D, &fixture.M});
        const std::string got = RunScriptExpression(
            expression, variables,
            [&](const TCasScriptValue& value) {
                resultClasses.insert(value.ClassName());
                return Describe(value);
            },
            [&](TCasScriptExpression& body) { CollectFunctions(body, reached); });
        EXPECT_EQ(RoundNumbers(got), expected) << expression;
    }

    TCasScriptFunctionHandlers vectorLibrary;
    RegisterCasScriptVectorHandlers(vectorLibrary);
    std::set<std::string> valueClasses;
    for (const TCasScriptFunctionClass function : vectorLibrary.FunctionClasses()) {
        EXPECT_TRUE(reached.count(function)) << "no example calls " << function->Name;
        for (const auto& handler : *vectorLibrary.SearchFunctionClass(function))
            for (const TCasScriptValueClass argument : handler->ArgumentClasses)
                if (argument != &TCasScriptFloat::ClassInfo && argument != &TCasScriptInteger::ClassInfo)
                    valueClasses.insert(argument->Name);
    }
    EXPECT_EQ(valueClasses.size(), 10u);
    for (const std::string& valueClass : valueClasses)
        EXPECT_TRUE(resultClasses.count(valueClass)) << "no example gives a " << valueClass;
}

TEST(ScriptVectors, ErrorsOfClassesIndexesAndFloatingPoint)
{
    ExpectAll(
        {{"vector(1, 2, 3, 4, 5)",
          "ECasScriptFunctionNoHandler: Function \"vector\" is not defined for this combination of arguments: "
          "(TCasScriptFloat, TCasScriptFloat, TCasScriptFloat, TCasScriptFloat, TCasScriptFloat)"},
         {"vector(1, 2, 3) + vector_d(1, 2, 3)",
          "ECasScriptFunctionNoHandler: Function \"add (+)\" is not defined for this combination of arguments: "
          "(TCasScriptVec3f, TCasScriptVec3d)"},
         {"w := vector_d(1, 2, 3)",
          "ECasScriptAssignError: Assignment from TCasScriptVec3d to TCasScriptVec3f not possible"},
         {"vector_get(v, 2)", "ECasScriptError: Invalid index 2 for vector_get on 2-element vector"},
         {"vector_get(v, -1)", "ECasScriptError: Invalid index -1 for vector_get on 2-element vector"},
         {"vector_get(v, 4294967296 + 1)", "float 2"},
         {"vector_set(v, 2, 1.0)", "ECasScriptError: Invalid index 2 for vector_set on 2-element vector"},
         {"vector_set(vector(1, 2), 0, 5)",
          "ECasScriptParserError: Argument 0 of function vector_set must be a writeable operand (but is not)"},
         {"vector_length(v / 0)", "ECasScriptAnyMathError: Floating point error"},
         {"v / 0", "TCasScriptVec2f (Inf, Inf)"},
         {"matrix_get(m, 3)", "ECasScriptError: Invalid index 3 for matrix_get on 3-column matrix"},
         {"matrix_set(m, -1, w)", "ECasScriptError: Invalid index -1 for matrix_set on 3-column matrix"},
         {"m * vector(1, 2, 3, 4)",
          "ECasScriptFunctionNoHandler: Function \"multiply (*)\" is not defined for this combination of arguments: "
          "(TCasScriptMatrix3f, TCasScriptVec4f)"}});
}

TEST(ScriptVectors, FailedSetLeavesTheVariableUnchanged)
{
    TVectorFixture fixture;
    fixture.Run("vector_set(v, 7, 9.0)");
    EXPECT_EQ(DescribeRecord(fixture.V.Value()), "(1, 2)");
    fixture.Run("matrix_set(m, 0, vector(1, 2, 3)); matrix_set(m, 3, vector(9, 9, 9))");
    EXPECT_EQ(DescribeRecord(fixture.M.Value()), "((1, 2, 3), (0, 0, 0), (0, 0, 0))");
}

TEST(ScriptVectors, MatrixColumnsAndProducts)
{
    const std::string a = "vector(1, 2, 3)", b = "vector(4, 5, 6)", c = "vector(7, 8, 10)";
    const std::string abc = "matrix(" + a + ", " + b + ", " + c + ")";
    const std::string m2 = "matrix(vector(0, 1, 0), vector(1, 0, 0), vector(0, 0, 2))";
    const std::string m3 = "matrix(vector(1, 1, 0), vector(0, 1, 0), vector(0, 0, 1))";
    TVectorFixture fixture;
    EXPECT_EQ(fixture.Run(abc + " * vector(1, 0, 0)"), fixture.Run(a));
    EXPECT_EQ(fixture.Run("matrix_get(" + abc + ", 1)"), fixture.Run(b));
    EXPECT_EQ(fixture.Run(abc + " * " + m2 + " * " + m3), fixture.Run("(" + abc + " * " + m2 + ") * " + m3));
    EXPECT_EQ(fixture.Run(abc + " * " + m2), "TCasScriptMatrix3f ((4, 5, 6), (1, 2, 3), (14, 16, 20))");
    EXPECT_EQ(fixture.Run(abc + " * 2"), fixture.Run("2 * " + abc));
    EXPECT_EQ(fixture.Run(abc + " / 0.5"), fixture.Run("2 * " + abc));
    EXPECT_EQ(fixture.Run(abc + " * vector(1, 1, 1)"), "TCasScriptVec3f (12, 15, 19)");
    EXPECT_EQ(fixture.Run("matrix_get_count(m)"), "integer 3");
    EXPECT_EQ(fixture.Run("matrix_set(m, 2, vector(1, 1, 1))"), "TCasScriptMatrix3f ((0, 0, 0), (0, 0, 0), (1, 1, 1))");
    EXPECT_EQ(fixture.Run(abc + " = " + abc), "boolean true");
    // Bit for bit: a negative zero makes the matrices differ.
    const std::string z = "matrix(vector(0, 0, 0), vector(0, 0, 0), vector(0, 0, 0))";
    EXPECT_EQ(fixture.Run(z + " = -" + z), "boolean false");
    EXPECT_EQ(fixture.Run(z + " <> -" + z), "boolean true");
}

TEST(ScriptVectors, RotationsAndColours)
{
    static std::vector<std::string> warnings;
    warnings.clear();
    const TWarningProc saved = SetOnWarning([](int, const std::string& category, const std::string& message) {
        warnings.push_back(category + ": " + message);
    });
    TVectorFixture fixture;
    EXPECT_EQ(fixture.Run("rotate(vector(0, 0, 0, 1), vector(1, 2, 3))"), "TCasScriptVec3f (1, 2, 3)");
    EXPECT_EQ(warnings, std::vector<std::string>{"RedeveZudaro: Rotation around zero vector"});

    fixture.Run("w := orientation_to_direction(vector(0, 1, 0, 0))");
    EXPECT_EQ(DescribeRecord(fixture.W.Value()), "(0, 0, -1)");
    fixture.Run("w := orientation_to_up(vector(1, 0, 0, pi / 2))");
    EXPECT_NEAR(fixture.W.Value()[0], 0, 1e-6);
    EXPECT_NEAR(fixture.W.Value()[1], 0, 1e-6);
    EXPECT_NEAR(fixture.W.Value()[2], 1, 1e-6);

    fixture.Run("f := grayscale(vector(1, 1, 1))");
    EXPECT_NEAR(static_cast<double>(fixture.F.Value()), 1.0, 1e-6);

    // The rotation found for a direction and a slanted up carries the default
    // camera onto that direction.
    fixture.Run("w := orientation_to_direction(orientation_from_direction_up(vector(1, 0, 0), vector(1, 1, 0)))");
    EXPECT_NEAR(fixture.W.Value()[0], 1, 1e-5);
    EXPECT_NEAR(fixture.W.Value()[1], 0, 1e-5);
    EXPECT_NEAR(fixture.W.Value()[2], 0, 1e-5);
    SetOnWarning(saved);
}

TEST(ScriptVectors, SlerpEndsAreTheGivenRotations)
{
    // Both ends rotate a probe point as the given rotations do.
    const char* a = "vector(0, 2, 0, 0.5)";
    const char* b = "vector(1, 0, 0, 1.2)";
    const char* probe = "vector(0.3, -0.4, 0.9)";
    TVectorFixture fixture;
    for (const auto& [t, rotation] : {std::pair{"0", a}, std::pair{"1", b}}) {
        fixture.Run(std::string("w := rotate(slerp(") + t + ", " + a + ", " + b + "), " + probe + ")");
        const TVector3Single viaSlerp = fixture.W.Value();
        fixture.Run(std::string("w := rotate(") + rotation + ", " + probe + ")");
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(viaSlerp[i], fixture.W.Value()[i], 1e-5) << t;
    }
}

}  // namespace
