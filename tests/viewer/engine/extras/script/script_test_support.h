// Running RedeveZudaro snippets in tests: a program over a few variables,
// an expression's value described as "integer 5", "float 3.5",
// "boolean true" or "string 'x'", and the class and text of an error.
#pragma once

#include "viewer/engine/extras/script/script_parser.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TScriptFixture {
    // Offered variables: integers x, y, i, a, b; float f; boolean t; string s.
    TCasScriptInteger X{true, 0}, Y{true, 0}, I{true, 0}, A{true, 0}, B{true, 0};
    TCasScriptFloat F{true, 0};
    TCasScriptBoolean T{true, false};
    TCasScriptString S{true, ""};

    TScriptFixture()
    {
        // Whole strings, not literals: GCC 12 at -O3 warns wrongly on a short literal here.
        X.Name = std::string("x");
        Y.Name = std::string("y");
        I.Name = std::string("i");
        A.Name = std::string("a");
        B.Name = std::string("b");
        F.Name = std::string("f");
        T.Name = std::string("t");
        S.Name = std::string("s");
    }
    TCasScriptValuesArray Variables() { return {&X, &Y, &I, &A, &B, &F, &T, &S}; }
    std::unique_ptr<TCasScriptProgram> Parse(const std::string& text)
    {
        return std::unique_ptr<TCasScriptProgram>(ParseProgram(text, Variables()));
    }
};

inline std::string DescribeScriptValue(const TCasScriptValue& v)
{
    if (v.Class() == &TCasScriptInteger::ClassInfo)
        return "integer " + std::to_string(static_cast<const TCasScriptInteger&>(v).Value());
    if (v.Class() == &TCasScriptFloat::ClassInfo)
        return "float " + FloatToStr(static_cast<double>(static_cast<const TCasScriptFloat&>(v).Value()));
    if (v.Class() == &TCasScriptBoolean::ClassInfo)
        return std::string("boolean ") + (static_cast<const TCasScriptBoolean&>(v).Value() ? "true" : "false");
    if (v.Class() == &TCasScriptString::ClassInfo)
        return "string '" + static_cast<const TCasScriptString&>(v).Value() + "'";
    return v.ClassName();
}

// The value of the expression as the body of a user function, or
// "<error class>: <message>" when parsing or running fails.
inline std::string EvaluateScript(const std::string& expression)
{
    TScriptFixture fixture;
    try {
        std::string body = "function f() ";
        body += expression;
        auto program = fixture.Parse(body);
        return DescribeScriptValue(*program->UserFunctions.at(0)->Body->ExecuteMath());
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

// The described value of the expression as the body of a user function over
// the variables, or "<error class>: <message>"; prepare sees the body first.
template <class TDescribe>
std::string RunScriptExpression(const std::string& expression, const TCasScriptValuesArray& variables,
                                TDescribe describe, const std::function<void(TCasScriptExpression&)>& prepare = {})
{
    try {
        std::unique_ptr<TCasScriptProgram> program(ParseProgram("function f() " + expression, variables));
        TCasScriptExpression& body = *program->UserFunctions.at(0)->Body;
        if (prepare)
            prepare(body);
        return describe(*body.ExecuteMath());
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

struct TScriptCase {
    const char* Expression;
    const char* Expected;
};

// Each case run on a fresh fixture, whose Run gives the described result.
template <class TFixture> void ExpectScriptCases(const std::vector<TScriptCase>& cases)
{
    for (const TScriptCase& c : cases) {
        TFixture fixture;
        EXPECT_EQ(fixture.Run(c.Expression), c.Expected) << c.Expression;
    }
}
