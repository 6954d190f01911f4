// Function nodes of RedeveZudaro scripts and the process-wide registry of
// their handlers: a node evaluates its arguments and lets the handler
// registered for their classes compute the result. Also the step budget
// that bounds one run of a script.
#pragma once

#include "viewer/engine/extras/script/script_values.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The arguments a function handler is given, and their plain values: the parser has
// checked each argument's type before the handler runs.
namespace cas_script_args {
using TArgs = TCasScriptValue* const*;
inline std::int64_t IntArg(TArgs a, std::size_t i)
{
    return static_cast<const TCasScriptInteger*>(a[i])->Value();
}
inline long double FloatArg(TArgs a, std::size_t i)
{
    return static_cast<const TCasScriptFloat*>(a[i])->Value();
}
inline bool BoolArg(TArgs a, std::size_t i)
{
    return static_cast<const TCasScriptBoolean*>(a[i])->Value();
}
inline const std::string& StringArg(TArgs a, std::size_t i)
{
    return static_cast<const TCasScriptString*>(a[i])->Value();
}
}  // namespace cas_script_args

class TCasScriptFunction;

// The class-level operations of a function class and its constructor.
struct TCasScriptFunctionClassInfo {
    // Used in messages.
    const char* Name;
    // What scripts call it by; empty when reached only through an operator.
    const char* ShortName;
    const char* InfixOperatorName;
    // Leading arguments evaluated before dispatch; -1 for all.
    int GreedyArgumentsCalculation;
    // The argument that must be a writeable value; -1 for none.
    int AssignableArgument;
    TCasScriptFunction* (*Construct)();
};
using TCasScriptFunctionClass = const TCasScriptFunctionClassInfo*;

// Gives a function its meaning for one combination of argument classes.
// arguments holds one entry per argument (null when not evaluated before
// dispatch); result and resultOwned are the node's result slot and flag.
using TCasScriptFunctionHandler = void (*)(TCasScriptFunction& function, TCasScriptValue* const* arguments,
                                           TCasScriptValue*& result, bool& resultOwned);

struct TCasScriptRegisteredHandler {
    TCasScriptFunctionHandler Handler;
    TCasScriptFunctionClass FunctionClass;
    TCasScriptValueClassArray ArgumentClasses;
    bool VariableArgumentsCount;
};
using TCasScriptHandlersByArgument = std::vector<std::unique_ptr<TCasScriptRegisteredHandler>>;

// The last search of one node, kept while its argument classes stay the same.
struct TCasScriptSearchArgumentClassesCache {
    bool IsCached = false;
    const TCasScriptHandlersByArgument* HandlersByArgument = nullptr;
    TCasScriptValueClassArray ArgumentClasses;
    bool Answer = false;
    std::size_t HandlerIndex = 0;
    const TCasScriptRegisteredHandler* Handler = nullptr;
};

class TCasScriptFunctionHandlers {
public:
    // Ignored when an earlier handler of the function already accepts the classes.
    void RegisterHandler(TCasScriptFunctionHandler handler, TCasScriptFunctionClass functionClass,
                         const TCasScriptValueClassArray& argumentClasses, bool variableArgumentsCount);
    // The handlers of exactly this function class; null when it has none.
    const TCasScriptHandlersByArgument* SearchFunctionClass(TCasScriptFunctionClass functionClass) const;
    // The first handler accepting the classes (a null class accepts any); null when none.
    static const TCasScriptRegisteredHandler* SearchArgumentClasses(const TCasScriptHandlersByArgument& handlers,
                                                                    const TCasScriptValueClassArray& argumentClasses,
                                                                    std::size_t* handlerIndex = nullptr);
    static const TCasScriptRegisteredHandler* SearchArgumentClasses(const TCasScriptHandlersByArgument& handlers,
                                                                    const TCasScriptValueClassArray& argumentClasses,
                                                                    TCasScriptSearchArgumentClassesCache& cache);
    // The function class whose short name is the text, ASCII case ignored; null when none.
    TCasScriptFunctionClass SearchFunctionShortName(std::string_view text) const;
    // Every function class with handlers, in the order of their first registration.
    std::vector<TCasScriptFunctionClass> FunctionClasses() const;

private:
    std::vector<std::unique_ptr<TCasScriptHandlersByArgument>> m_functions;
};

// The process-wide registry, filled on first use with the control handlers
// and then the core handlers, before anything else registers.
TCasScriptFunctionHandlers& FunctionHandlers();

class TCasScriptFunction : public TCasScriptExpression {
public:
    ~TCasScriptFunction() override;

    // Final: ExecuteFast and ExecutePrecounted run function nodes through Run.
    TCasScriptValue* Execute() final { return Run<true>(); }
    // Execute, counting the node's budget step unless the caller counted it
    // (with the steps of the whole tree, which then has StaticSteps).
    template <bool CountSteps> TCasScriptValue* Run();

    TCasScriptFunctionClass FunctionClass() const { return m_class; }
    const char* Name() const { return m_class->Name; }

    // Owned through the node: released with FreeByParentExpression.
    TCasScriptExpressionList Args;

protected:
    explicit TCasScriptFunction(TCasScriptFunctionClass functionClass) : m_class(functionClass)
    {
        m_execution = TExecution::Function;
    }
    // Checks of a function class of its own, run after the common checks
    // when the call is built; raises ECasScriptFunctionArgumentsError.
    virtual void CheckMoreArguments() { }

private:
    friend TCasScriptFunction* CreateCasScriptFunction(TCasScriptFunctionClass, const TCasScriptExpressionList&);
    void CheckArguments();
    [[noreturn]] void NoHandler() const;

    TCasScriptFunctionClass m_class;
    TCasScriptValue* m_result = nullptr;
    bool m_resultOwned = false;
    const TCasScriptHandlersByArgument* m_handlersByArgument = nullptr;
    // Evaluates the computed arguments and finds the handler for their classes.
    template <bool CountSteps> TCasScriptValue* ExecuteDispatching();
    // Evaluates the computed arguments into m_argumentValues. Out of line, so
    // that a node without them (the leaves of arithmetic) runs without
    // saving registers.
    template <bool CountSteps> [[gnu::noinline]] void EvaluateComputedArguments();
    // Puts the values evaluating to themselves back after a promotion to floats.
    void RestoreSelfArguments();

    // The handler once it can no longer change: found without a promotion
    // for arguments that are all plain values (whose classes never change),
    // or the function's first handler, taking any class at every place.
    TCasScriptFunctionHandler m_fixedHandler = nullptr;

    // The arguments evaluated before dispatch, fixed once the arguments are.
    std::size_t m_evaluatedCount = 0;
    // Those of them that are no plain values; the others stand in
    // m_argumentValues and m_argumentClasses for good.
    struct TComputedArgument {
        TCasScriptExpression* Expression;
        std::size_t Index;
    };
    std::vector<TComputedArgument> m_computedArguments;
    // Set while m_argumentValues holds the float twins of a promotion.
    bool m_argumentsPromoted = false;
    std::vector<TCasScriptValue*> m_argumentValues;
    TCasScriptValueClassArray m_argumentClasses;
    TCasScriptSearchArgumentClassesCache m_cache;
    TCasScriptSearchArgumentClassesCache m_floatCache;
};

// A node of the class over the arguments (which it then owns), checked: a
// non-writeable operand where one must be assignable raises
// ECasScriptFunctionArgumentsError, a class without handlers
// ECasScriptFunctionNoHandler; either way the arguments are released.
TCasScriptFunction* CreateCasScriptFunction(TCasScriptFunctionClass functionClass,
                                            const TCasScriptExpressionList& arguments);

template <class T> TCasScriptFunction* ConstructCasScriptFunction()
{
    return new T;
}

// A function class with nothing but its class-level operations; the
// definition of ClassInfo gives them.
#define CAS_SCRIPT_FUNCTION_CLASS(ClassName)                                                                           \
    class ClassName final : public TCasScriptFunction {                                                                \
    public:                                                                                                            \
        static const TCasScriptFunctionClassInfo ClassInfo;                                                            \
        ClassName() : TCasScriptFunction(&ClassInfo) { }                                                               \
        static TCasScriptFunction* Create(const TCasScriptExpressionList& arguments)                                   \
        {                                                                                                              \
            return CreateCasScriptFunction(&ClassInfo, arguments);                                                     \
        }                                                                                                              \
    }

// Makes the result an owned value of exactly the class, reusing the one
// there when it already is such a value.
void CreateValueIfNeeded(TCasScriptValue*& result, bool& resultOwned, TCasScriptValueClass valueClass);

template <class T> T& CreateValueIfNeeded(TCasScriptValue*& result, bool& resultOwned)
{
    if (!(result && resultOwned && result->Class() == &T::ClassInfo))
        CreateValueIfNeeded(result, resultOwned, &T::ClassInfo);
    return static_cast<T&>(*result);
}

// Stores the argument as the result, not owned, releasing an owned previous one.
inline void SetResultToArgument(TCasScriptValue*& result, bool& resultOwned, TCasScriptValue* argument)
{
    if (resultOwned && result != argument)
        FreeByParentExpression(result);
    result = argument;
    resultOwned = false;
}

// ---------------------------------------------------------------------------
// Step budget

struct TCasScriptLimits {
    std::int64_t MaxSteps = 100000000;
    std::chrono::milliseconds MaxDuration{2000};
};

namespace cas_script_budget {
struct TState {
    bool Limited = false;
    std::int64_t MaxSteps = 0;
    // Steps handed to StepsUntilCheck so far.
    std::int64_t Granted = 0;
    std::chrono::steady_clock::time_point Deadline;
    std::int64_t StepsUntilCheck = 0;
};
// Steps left before the budget is looked at again. Alone on its cache line:
// it is written at every step, and a neighbour in the same line made each
// step wait for it.
struct alignas(64) TStepCounter {
    std::int64_t StepsUntilCheck;
};
extern TStepCounter Counter;
// Raises ECasScriptError when the running budget is spent, else grants the next steps.
void CheckBudget();
}  // namespace cas_script_budget

// One step of a script: each function node run and each loop iteration.
inline void CasScriptStep()
{
    if (--cas_script_budget::Counter.StepsUntilCheck < 0)
        cas_script_budget::CheckBudget();
}

// Counts steps that never vary (StaticSteps) at once, when the chunk granted
// holds them all: no look at the budget falls among them, so the count and
// the step at which a spent budget stops the script stay those of counting
// one by one. False when they vary or the chunk ends among them: then the
// nodes count their own.
inline bool CasScriptStepsAtOnce(std::int64_t steps)
{
    std::int64_t& left = cas_script_budget::Counter.StepsUntilCheck;
    if (steps < 0 || left < steps)
        return false;
    left -= steps;
    return true;
}

// The limits of the script run in its scope; outside every such scope,
// scripts run unbounded. Scopes nest, the inner one counting alone.
class TCasScriptBudgetScope {
public:
    explicit TCasScriptBudgetScope(const TCasScriptLimits& limits);
    // Out of line on purpose: inlined into a caller whose unwinding runs a
    // loop afterwards (ExecuteFunction unbinding its parameters), GCC 12's
    // dead store elimination drops the restoring stores on the error path,
    // and a failed run's budget then stays in force.
    [[gnu::noinline]] ~TCasScriptBudgetScope();
    TCasScriptBudgetScope(const TCasScriptBudgetScope&) = delete;
    TCasScriptBudgetScope& operator=(const TCasScriptBudgetScope&) = delete;

private:
    cas_script_budget::TState m_saved;
};

// Runs the expression, its steps counted at once when they can be.
inline TCasScriptValue* CasScriptExecuteCountingAtOnce(TCasScriptExpression& expression)
{
    return CasScriptStepsAtOnce(expression.StaticSteps()) ? expression.ExecutePrecounted() : expression.ExecuteFast();
}

inline TCasScriptValue* TCasScriptExpression::ExecuteFast()
{
    switch (m_execution) {
    case TExecution::ToItself: return static_cast<TCasScriptValue*>(this);
    case TExecution::Function: return static_cast<TCasScriptFunction*>(this)->Run<true>();
    default: return Execute();
    }
}

inline TCasScriptValue* TCasScriptExpression::ExecutePrecounted()
{
    switch (m_execution) {
    case TExecution::ToItself: return static_cast<TCasScriptValue*>(this);
    case TExecution::Function: return static_cast<TCasScriptFunction*>(this)->Run<false>();
    // A parameter runs the value bound to it, which counts no step.
    default: return Execute();
    }
}

template <bool CountSteps> inline TCasScriptValue* TCasScriptFunction::Run()
{
    if constexpr (CountSteps)
        CasScriptStep();
    if (!m_fixedHandler)
        return ExecuteDispatching<CountSteps>();
    if (!m_computedArguments.empty())
        EvaluateComputedArguments<CountSteps>();
    m_fixedHandler(*this, m_argumentValues.data(), m_result, m_resultOwned);
    return m_result;
}
