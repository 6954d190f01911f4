#include "viewer/engine/extras/script/script_control_functions.h"

namespace {

// Each control handler drops the result of the last run first; an owned
// boolean of that run is kept aside for a false result, so that a loop run
// again allocates nothing.
class TControlResult {
public:
    TControlResult(TCasScriptValue*& result, bool& resultOwned) : m_result(result), m_resultOwned(resultOwned)
    {
        if (resultOwned)
            m_previous = result;
        result = nullptr;
        resultOwned = false;
    }
    ~TControlResult()
    {
        if (m_previous)
            FreeByParentExpression(m_previous);
    }
    TControlResult(const TControlResult&) = delete;
    TControlResult& operator=(const TControlResult&) = delete;

    void SetNotOwned(TCasScriptValue* value) { m_result = value; }
    bool Empty() const { return m_result == nullptr; }
    void SetFalse()
    {
        TCasScriptBoolean* falseValue;
        if (m_previous && m_previous->Class() == &TCasScriptBoolean::ClassInfo) {
            falseValue = static_cast<TCasScriptBoolean*>(m_previous);
            m_previous = nullptr;
        } else {
            falseValue = new TCasScriptBoolean(false);
        }
        falseValue->SetValue(false);
        m_result = falseValue;
        m_resultOwned = true;
    }

private:
    TCasScriptValue*& m_result;
    bool& m_resultOwned;
    TCasScriptValue* m_previous = nullptr;
};

bool BooleanValue(const TCasScriptValue* value)
{
    return static_cast<const TCasScriptBoolean*>(value)->Value();
}

void HandleSequence(TCasScriptFunction& function, TCasScriptValue* const* arguments, TCasScriptValue*& result,
                    bool& resultOwned)
{
    TControlResult control(result, resultOwned);
    control.SetNotOwned(arguments[function.Args.size() - 1]);
}

[[gnu::noinline]] void AssignAnyValue(TCasScriptValue& target, const TCasScriptValue& source, TCasScriptValue*& result,
                                      bool& resultOwned)
{
    target.AssignValue(source);
    SetResultToArgument(result, resultOwned, &target);
}

void HandleAssignment(TCasScriptFunction&, TCasScriptValue* const* arguments, TCasScriptValue*& result,
                      bool& resultOwned)
{
    TCasScriptValue& target = *arguments[0];
    const TCasScriptValue& source = *arguments[1];
    // Integer to integer, the assignment of every counting loop, calls
    // nothing once its result is the target (after its first run).
    if (target.Class() == &TCasScriptInteger::ClassInfo && source.Class() == &TCasScriptInteger::ClassInfo
        && !resultOwned) {
        static_cast<TCasScriptInteger&>(target).SetValue(static_cast<const TCasScriptInteger&>(source).Value());
        result = &target;
        return;
    }
    AssignAnyValue(target, source, result, resultOwned);
}

void HandleIf(TCasScriptFunction& function, TCasScriptValue* const* arguments, TCasScriptValue*& result,
              bool& resultOwned)
{
    TControlResult control(result, resultOwned);
    control.SetNotOwned(function.Args[BooleanValue(arguments[0]) ? 1 : 2]->ExecuteFast());
}

void HandleWhen(TCasScriptFunction& function, TCasScriptValue* const* arguments, TCasScriptValue*& result,
                bool& resultOwned)
{
    TControlResult control(result, resultOwned);
    if (BooleanValue(arguments[0]))
        control.SetNotOwned(function.Args[1]->ExecuteFast());
    else
        control.SetFalse();
}

void HandleWhile(TCasScriptFunction& function, TCasScriptValue* const*, TCasScriptValue*& result, bool& resultOwned)
{
    TControlResult control(result, resultOwned);
    TCasScriptExpression& condition = *function.Args[0];
    TCasScriptExpression& body = *function.Args[1];
    // The iteration's own step and the condition's.
    const std::int64_t conditionSteps = condition.StaticSteps() < 0 ? -1 : condition.StaticSteps() + 1;
    for (;;) {
        const TCasScriptValue* value;
        if (CasScriptStepsAtOnce(conditionSteps)) {
            value = condition.ExecutePrecounted();
        } else {
            CasScriptStep();
            value = condition.ExecuteFast();
        }
        if (!CasScriptClassIs(value->Class(), &TCasScriptBoolean::ClassInfo))
            throw ECasScriptError("\"if\" function \"condition\" must return a boolean value");
        if (!BooleanValue(value))
            break;
        control.SetNotOwned(CasScriptExecuteCountingAtOnce(body));
    }
    if (control.Empty())
        control.SetFalse();
}

void HandleFor(TCasScriptFunction& function, TCasScriptValue* const* arguments, TCasScriptValue*& result,
               bool& resultOwned)
{
    TControlResult control(result, resultOwned);
    auto& counter = static_cast<TCasScriptInteger&>(*arguments[0]);
    // The bounds are read once, as 32-bit numbers.
    const auto low32 = [](const TCasScriptValue* v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<const TCasScriptInteger*>(v)->Value()));
    };
    const std::int64_t begin = low32(arguments[1]);
    const std::int64_t end = low32(arguments[2]);
    TCasScriptExpression& body = *function.Args[3];
    // The iteration's own step and the body's.
    const std::int64_t iterationSteps = body.StaticSteps() < 0 ? -1 : body.StaticSteps() + 1;
    for (std::int64_t i = begin; i <= end; ++i) {
        if (CasScriptStepsAtOnce(iterationSteps)) {
            counter.SetValue(i);
            control.SetNotOwned(body.ExecutePrecounted());
        } else {
            CasScriptStep();
            counter.SetValue(i);
            control.SetNotOwned(body.ExecuteFast());
        }
    }
    if (control.Empty())
        control.SetFalse();
}

TCasScriptValueClass Value()
{
    return &TCasScriptValue::ClassInfo;
}

}  // namespace

const TCasScriptFunctionClassInfo TCasScriptSequence::ClassInfo{
    "sequence (;)", "", ";", -1, -1, &ConstructCasScriptFunction<TCasScriptSequence>};
const TCasScriptFunctionClassInfo TCasScriptAssignment::ClassInfo{
    "assignment (:=)", "", ":=", -1, 0, &ConstructCasScriptFunction<TCasScriptAssignment>};
const TCasScriptFunctionClassInfo TCasScriptIf::ClassInfo{"if", "if", "",
                                                          1,    -1,   &ConstructCasScriptFunction<TCasScriptIf>};
const TCasScriptFunctionClassInfo TCasScriptWhen::ClassInfo{
    "when", "when", "", 1, -1, &ConstructCasScriptFunction<TCasScriptWhen>};
const TCasScriptFunctionClassInfo TCasScriptWhile::ClassInfo{
    "while", "while", "", 0, -1, &ConstructCasScriptFunction<TCasScriptWhile>};
const TCasScriptFunctionClassInfo TCasScriptFor::ClassInfo{"for", "for", "",
                                                           3,     0,     &ConstructCasScriptFunction<TCasScriptFor>};

void RegisterCasScriptControlHandlers(TCasScriptFunctionHandlers& handlers)
{
    const TCasScriptValueClass boolean = &TCasScriptBoolean::ClassInfo;
    const TCasScriptValueClass integer = &TCasScriptInteger::ClassInfo;
    handlers.RegisterHandler(&HandleSequence, &TCasScriptSequence::ClassInfo, {Value()}, true);
    handlers.RegisterHandler(&HandleAssignment, &TCasScriptAssignment::ClassInfo, {Value(), Value()}, false);
    handlers.RegisterHandler(&HandleIf, &TCasScriptIf::ClassInfo, {boolean, Value(), Value()}, false);
    handlers.RegisterHandler(&HandleWhen, &TCasScriptWhen::ClassInfo, {boolean, Value()}, false);
    handlers.RegisterHandler(&HandleWhile, &TCasScriptWhile::ClassInfo, {boolean, Value()}, false);
    handlers.RegisterHandler(&HandleFor, &TCasScriptFor::ClassInfo, {integer, integer, integer, Value()}, false);
}

// ---------------------------------------------------------------------------
// Programs

namespace {

// Unbinds the parameters however the body ends.
class TParameterBinding {
public:
    TParameterBinding(TCasScriptUserFunction& function, const std::vector<TCasScriptValue*>& values)
        : m_function(function)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            static_cast<TCasScriptParameterValue*>(function.Parameters[i])->Bound = values[i];
    }
    ~TParameterBinding()
    {
        for (std::size_t i = 0; i < m_function.Parameters.Count(); ++i)
            static_cast<TCasScriptParameterValue*>(m_function.Parameters[i])->Bound = nullptr;
    }
    TParameterBinding(const TParameterBinding&) = delete;
    TParameterBinding& operator=(const TParameterBinding&) = delete;

private:
    TCasScriptUserFunction& m_function;
};

}  // namespace

void TCasScriptProgram::ExecuteFunction(const std::string& functionName,
                                        const std::vector<TCasScriptValue*>& parameters, bool ignoreMissingFunction)
{
    TCasScriptUserFunction* function = nullptr;
    for (const auto& f : UserFunctions)
        if (CasScriptSameTextAscii(f->Name, functionName)) {
            function = f.get();
            break;
        }
    if (!function) {
        if (ignoreMissingFunction)
            return;
        throw ECasScriptMissingFunction(Format("RedeveZudaro function \"%s\" is not defined", {functionName}));
    }
    if (parameters.size() != function->Parameters.Count())
        throw ECasScriptError(Format("RedeveZudaro function \"%s\" requires %d parameters, but passed %d parameters",
                                     {functionName, static_cast<long long>(function->Parameters.Count()),
                                      static_cast<long long>(parameters.size())}));
    TParameterBinding binding(*function, parameters);
    TCasScriptBudgetScope budget(Limits);
    function->Body->ExecuteMath();
}
