#include "viewer/engine/extras/script/script_vectors.h"

#include "viewer/engine/base/logging.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

template <class R>
std::string DescribeRecord(const R& r)
{
    std::string text;
    for (int i = 0; i < R::Count; ++i) {
        if (i > 0) text += ", ";
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(r[0])>>)
            text += FloatToStr(static_cast<double>(r[i]));
        else
            text += DescribeRecord(r[i]);
    }
    return "(" + text + ")";
}

template <class V>
bool DescribeAs(const TCasScriptValue& v, std::string& text)
{
    if (v.Class() != &V::ClassInfo) return false;
    text = std::string(v.ClassName()) + " " + DescribeRecord(static_cast<const V&>(v).Value());
    return true;
}

std::string Describe(const TCasScriptValue& v)
{
    std::string text;
    if (DescribeAs<TCasScriptVec2f>(v, text) || DescribeAs<TCasScriptVec3f>(v, text) ||
        DescribeAs<TCasScriptVec4f>(v, text) || DescribeAs<TCasScriptVec2d>(v, text) ||
        DescribeAs<TCasScriptVec3d>(v, text) || DescribeAs<TCasScriptVec4d>(v, text) ||
        DescribeAs<TCasScriptMatrix3f>(v, text) || DescribeAs<TCasScriptMatrix3d>(v, text))
        return text;
    return DescribeScriptValue(v);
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

void ExpectAll(const std::vector<TScriptCase>& cases) { ExpectScriptCases<TVectorFixture>(cases); }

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
               // Promoting the integer value promotes the index too.
               {"vector_set(v, 0, 5)",
                "ECasScriptFunctionNoHandler: Function \"vector_set\" is not defined for this combination of arguments: "
                "(TCasScriptVec2f, TCasScriptFloat, TCasScriptFloat)"}});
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
         {"w := vector_d(1, 2, 3)", "ECasScriptAssignError: Assignment from TCasScriptVec3d to TCasScriptVec3f not possible"},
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
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(viaSlerp[i], fixture.W.Value()[i], 1e-5) << t;
    }
}

}  // namespace
