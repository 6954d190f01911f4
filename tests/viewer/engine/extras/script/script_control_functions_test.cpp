#include "viewer/engine/extras/script/script_control_functions.h"

#include "script_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>

// Every allocation of the test program is counted, to show which runs make none.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::size_t g_allocations = 0;

}  // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

std::string RunError(TCasScriptProgram& program, const std::string& name, const std::vector<TCasScriptValue*>& values)
{
    try {
        program.ExecuteFunction(name, values);
        return "ok";
    } catch (const ECasScriptError& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

TEST(ScriptControlFunctions, OnlyTheChosenBranchRuns)
{
    TScriptFixture fixture;
    fixture.Y.SetValue(5);
    auto program = fixture.Parse("function f() x := if(true, 1, y := 2)");
    program->ExecuteFunction("f", {});
    EXPECT_EQ(fixture.X.Value(), 1);
    EXPECT_EQ(fixture.Y.Value(), 5);
    EXPECT_EQ(EvaluateScript("when(false, 1 / 0)"), "boolean false");
    EXPECT_EQ(EvaluateScript("when(true, 5)"), "integer 5");
}

TEST(ScriptControlFunctions, LoopsCountAndLeaveTheirCounter)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function up() a := 0; for(i, 1, 3, a := a * 10 + i) "
                                 "function down() for(i, 3, 1, a := 99) "
                                 "function count() b := 0; while(b < 4, b := b + 1)");
    program->ExecuteFunction("up", {});
    EXPECT_EQ(fixture.A.Value(), 123);
    EXPECT_EQ(fixture.I.Value(), 3);
    program->ExecuteFunction("down", {});
    EXPECT_EQ(fixture.A.Value(), 123);
    EXPECT_EQ(fixture.I.Value(), 3);
    program->ExecuteFunction("count", {});
    EXPECT_EQ(fixture.B.Value(), 4);
    EXPECT_EQ(EvaluateScript("for(i, 3, 1, 0)"), "boolean false");
    EXPECT_EQ(EvaluateScript("while(false, 1)"), "boolean false");
    // The body changing the counter does not change the number of runs.
    EXPECT_EQ(EvaluateScript("a := 0; for(i, 1, 3, a := a + 1; i := 100); a"), "integer 3");
}

TEST(ScriptControlFunctions, WrongClassesAreRefused)
{
    EXPECT_EQ(EvaluateScript("if(1, 2, 3)"),
              "ECasScriptFunctionNoHandler: Function \"if\" is not defined for this combination of arguments: "
              "(TCasScriptFloat, anything, anything)");
    EXPECT_EQ(EvaluateScript("for(f, 1, 2, 0)"),
              "ECasScriptFunctionNoHandler: Function \"for\" is not defined for this combination of arguments: "
              "(TCasScriptFloat, TCasScriptFloat, TCasScriptFloat, anything)");
    EXPECT_EQ(EvaluateScript("while(1, 0)"),
              "ECasScriptError: \"if\" function \"condition\" must return a boolean value");
    EXPECT_EQ(EvaluateScript("x := 1.5"),
              "ECasScriptAssignError: Assignment from TCasScriptFloat to TCasScriptInteger not possible");
    EXPECT_EQ(EvaluateScript("f := 2; f"), "float 2");
}

TEST(ScriptControlFunctions, AssignmentGroupsToTheRight)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function f() a := b := 3; y");
    fixture.Y.SetValue(8);
    program->ExecuteFunction("f", {});
    EXPECT_EQ(fixture.A.Value(), 3);
    EXPECT_EQ(fixture.B.Value(), 3);
    EXPECT_EQ(EvaluateScript("x := 1; y"), "integer 0");
}

TEST(ScriptControlFunctions, UserFunctionsByNameAndParameterCount)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function initialize() x := 1 function f(p) x := p");
    program->ExecuteFunction("INITIALIZE", {});
    EXPECT_EQ(fixture.X.Value(), 1);
    EXPECT_EQ(RunError(*program, "f", {}),
              "ECasScriptError: RedeveZudaro function \"f\" requires 1 parameters, but passed 0 parameters");
    EXPECT_EQ(RunError(*program, "g", {}), "ECasScriptMissingFunction: RedeveZudaro function \"g\" is not defined");
    EXPECT_NO_THROW(program->ExecuteFunction("g", {}, true));
    TCasScriptString text(true, "t");
    EXPECT_EQ(RunError(*program, "f", {&text}),
              "ECasScriptAssignError: Assignment from TCasScriptString to TCasScriptInteger not possible");
    // The parameter is unbound after the error.
    const auto* parameter = static_cast<TCasScriptParameterValue*>(program->UserFunctions[1]->Parameters[0]);
    EXPECT_EQ(parameter->Bound, nullptr);
}

TEST(ScriptControlFunctions, RunningANodeAgainAllocatesNothing)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function f() x + 1.5");
    TCasScriptExpression& body = *program->UserFunctions[0]->Body;
    TCasScriptValue* first = body.Execute();
    const std::size_t before = g_allocations;
    TCasScriptValue* second = body.Execute();
    EXPECT_EQ(g_allocations, before);
    EXPECT_EQ(first, second);
    EXPECT_EQ(DescribeScriptValue(*second), "float 1.5");

    auto loop = fixture.Parse("function f() for(i, 1, 1000, a := a + i * 2); when(false, 0); while(false, 0)");
    program->ExecuteFunction("f", {});
    loop->ExecuteFunction("f", {});
    const std::size_t beforeLoop = g_allocations;
    loop->ExecuteFunction("f", {});
    EXPECT_EQ(g_allocations, beforeLoop);
}

// Where a spent budget leaves a loop's variables, counting one step per
// iteration and per node run as they come: loops count a body's fixed
// steps at once, and must stop at the same step, also where the budget's
// chunk of 4096 steps ends inside an iteration.
struct TStoppedLoop {
    bool Stopped = false;
    std::int64_t I = 0;
    std::int64_t A = 0;
    bool operator==(const TStoppedLoop&) const = default;
};

// for(i, 1, 2000, a := a + i): the for node, then per iteration its own
// step, i set, the assignment's and the sum's steps, a set.
TStoppedLoop CountingForOneByOne(std::int64_t maxSteps)
{
    TStoppedLoop state;
    std::int64_t steps = 0;
    const auto step = [&] { return ++steps > maxSteps; };
    if (step())
        return {true, state.I, state.A};
    for (std::int64_t k = 1; k <= 2000; ++k) {
        if (step())
            return {true, state.I, state.A};
        state.I = k;
        if (step() || step())
            return {true, state.I, state.A};
        state.A += k;
    }
    return state;
}

// while(i < 1000, i := i + 1; a := a + 2): the while node, then per
// iteration its own step and the comparison's, and when it holds the
// sequence's, the two assignments' and sums' steps.
TStoppedLoop CountingWhileOneByOne(std::int64_t maxSteps)
{
    TStoppedLoop state;
    std::int64_t steps = 0;
    const auto step = [&] { return ++steps > maxSteps; };
    if (step())
        return {true, state.I, state.A};
    for (;;) {
        if (step() || step())
            return {true, state.I, state.A};
        if (state.I >= 1000)
            return state;
        if (step() || step() || step())
            return {true, state.I, state.A};
        ++state.I;
        if (step() || step())
            return {true, state.I, state.A};
        state.A += 2;
    }
}

TEST(ScriptControlFunctions, ABudgetStopsALoopAtTheStepCountingOneByOneGives)
{
    struct TLoopCase {
        const char* Body;
        TStoppedLoop (*Expected)(std::int64_t);
    };
    const TLoopCase loops[] = {{"for(i, 1, 2000, a := a + i)", &CountingForOneByOne},
                               {"while(i < 1000, i := i + 1; a := a + 2)", &CountingWhileOneByOne}};
    std::vector<std::int64_t> limits;
    for (std::int64_t m = 0; m <= 40; ++m)
        limits.push_back(m);
    for (const std::int64_t chunkEnd : {4096, 8192})
        for (std::int64_t m = chunkEnd - 6; m <= chunkEnd + 6; ++m)
            limits.push_back(m);
    for (const std::int64_t m : {5999, 6000, 6001, 6002, 7000})
        limits.push_back(m);
    for (const TLoopCase& loop : loops)
        for (const std::int64_t maxSteps : limits) {
            TScriptFixture fixture;
            auto program = fixture.Parse(std::string("function f() ") + loop.Body);
            program->Limits.MaxSteps = maxSteps;
            const std::string error = RunError(*program, "f", {});
            const TStoppedLoop got{error != "ok", fixture.I.Value(), fixture.A.Value()};
            const TStoppedLoop expected = loop.Expected(maxSteps);
            EXPECT_EQ(got, expected) << loop.Body << " within " << maxSteps << " steps: " << error << ", i " << got.I
                                     << ", a " << got.A << " instead of i " << expected.I << ", a " << expected.A;
        }
}

TEST(ScriptControlFunctions, HostileLoopsEndWithAnError)
{
    TScriptFixture fixture;
    auto program = fixture.Parse("function f() while(true, 0) function g() for(i, 1, 2000000000, a := a + 1)");
    program->Limits.MaxSteps = 100000;
    EXPECT_EQ(RunError(*program, "f", {}), "ECasScriptError: RedeveZudaro script stopped: more than 100000 steps");
    EXPECT_EQ(RunError(*program, "g", {}), "ECasScriptError: RedeveZudaro script stopped: more than 100000 steps");
    // The steps are counted exactly: one for the body, one per iteration and per node.
    auto counted = fixture.Parse("function f() for(i, 1, 3, 0)");
    counted->Limits.MaxSteps = 4;
    EXPECT_EQ(RunError(*counted, "f", {}), "ok");
    counted->Limits.MaxSteps = 3;
    EXPECT_NE(RunError(*counted, "f", {}), "ok");

    program->Limits.MaxSteps = std::int64_t(1) << 60;
    program->Limits.MaxDuration = std::chrono::milliseconds(50);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunError(*program, "f", {}), "ECasScriptError: RedeveZudaro script stopped: it ran too long");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Outside a program run nothing is limited, and the default limits hold.
    EXPECT_EQ(TCasScriptLimits().MaxSteps, 100000000);
    EXPECT_EQ(TCasScriptLimits().MaxDuration, std::chrono::milliseconds(2000));
}

// A run that an error ends gives back the budget it found: none outside every
// scope, the enclosing scope's within one. Restoring it is the scope's
// destructor's work while the error passes, then the parameters' unbinding.
TEST(ScriptControlFunctions, ARunEndedByAnErrorGivesBackTheBudgetItFound)
{
    struct TFailingRun {
        const char* Program;
        std::int64_t MaxSteps;
        std::chrono::milliseconds MaxDuration;
        const char* Error;
    };
    const TFailingRun runs[] = {
        {"function f() while(true, 0)", 1000, std::chrono::milliseconds(2000),
         "ECasScriptError: RedeveZudaro script stopped: more than 1000 steps"},
        {"function f() while(true, 0)", std::int64_t(1) << 60, std::chrono::milliseconds(20),
         "ECasScriptError: RedeveZudaro script stopped: it ran too long"},
        {"function f(p) a := p; x := 1.5", 10, std::chrono::milliseconds(2000),
         "ECasScriptAssignError: Assignment from TCasScriptFloat to TCasScriptInteger not possible"},
    };
    // Some 15000 steps: past the failed run's step limit and its first chunk.
    const char* const counting = "a := 0; for(i, 1, 5000, a := a + 1); a";
    for (const TFailingRun& run : runs) {
        TScriptFixture fixture;
        auto program = fixture.Parse(run.Program);
        program->Limits.MaxSteps = run.MaxSteps;
        program->Limits.MaxDuration = run.MaxDuration;
        TCasScriptInteger argument(false, 7);
        const std::vector<TCasScriptValue*> arguments(program->UserFunctions[0]->Parameters.Count(), &argument);

        EXPECT_EQ(RunError(*program, "f", arguments), run.Error) << run.Program;
        EXPECT_EQ(EvaluateScript(counting), "integer 5000") << "outside every scope, after " << run.Program;

        TCasScriptLimits outer;
        outer.MaxSteps = 100000;
        TCasScriptBudgetScope enclosing(outer);
        EXPECT_EQ(RunError(*program, "f", arguments), run.Error) << run.Program;
        EXPECT_EQ(EvaluateScript(counting), "integer 5000") << "within a scope, after " << run.Program;
        EXPECT_EQ(EvaluateScript("while(true, 0)"),
                  "ECasScriptError: RedeveZudaro script stopped: more than 100000 steps")
            << "within a scope, after " << run.Program;
    }
}

}  // namespace
