#include "viewer/engine/extras/script/script_functions.h"

#include "viewer/engine/extras/script/script_arrays.h"
#include "viewer/engine/extras/script/script_control_functions.h"
#include "viewer/engine/extras/script/script_core_functions.h"
#include "viewer/engine/extras/script/script_images.h"
#include "viewer/engine/extras/script/script_shortcut.h"
#include "viewer/engine/extras/script/script_vectors.h"

#include <algorithm>

namespace {

bool HandlerAccepts(const TCasScriptRegisteredHandler& handler, const TCasScriptValueClassArray& classes)
{
    const std::size_t given = classes.size();
    const std::size_t expected = handler.ArgumentClasses.size();
    if (given < expected)
        return false;
    for (std::size_t j = 0; j < given; ++j) {
        const TCasScriptValueClass c = classes[j];
        if (!c)
            continue;
        if (j < expected) {
            if (!CasScriptClassIs(c, handler.ArgumentClasses[j]))
                return false;
        } else if (!(handler.VariableArgumentsCount && expected > 0
                     && CasScriptClassIs(c, handler.ArgumentClasses[expected - 1]))) {
            return false;
        }
    }
    return true;
}

// Whether the first handler accepts every class at each of the count places,
// so that no search can ever find another.
bool TakesAnyClasses(const TCasScriptHandlersByArgument& handlers, std::size_t count)
{
    const TCasScriptRegisteredHandler& first = *handlers.front();
    const TCasScriptValueClassArray& classes = first.ArgumentClasses;
    if (count < classes.size() || (count > classes.size() && !(first.VariableArgumentsCount && !classes.empty())))
        return false;
    return std::all_of(classes.begin(), classes.end(),
                       [](TCasScriptValueClass c) { return c == &TCasScriptValue::ClassInfo; });
}

}  // namespace

// ---------------------------------------------------------------------------
// Registry

void TCasScriptFunctionHandlers::RegisterHandler(TCasScriptFunctionHandler handler,
                                                 TCasScriptFunctionClass functionClass,
                                                 const TCasScriptValueClassArray& argumentClasses,
                                                 bool variableArgumentsCount)
{
    auto registered = std::make_unique<TCasScriptRegisteredHandler>(
        TCasScriptRegisteredHandler{handler, functionClass, argumentClasses, variableArgumentsCount});
    for (auto& entry : m_functions)
        if (entry->front()->FunctionClass == functionClass) {
            if (!SearchArgumentClasses(*entry, registered->ArgumentClasses))
                entry->push_back(std::move(registered));
            return;
        }
    auto entry = std::make_unique<TCasScriptHandlersByArgument>();
    entry->push_back(std::move(registered));
    m_functions.push_back(std::move(entry));
}

const TCasScriptHandlersByArgument*
TCasScriptFunctionHandlers::SearchFunctionClass(TCasScriptFunctionClass functionClass) const
{
    for (const auto& entry : m_functions)
        if (entry->front()->FunctionClass == functionClass)
            return entry.get();
    return nullptr;
}

const TCasScriptRegisteredHandler*
TCasScriptFunctionHandlers::SearchArgumentClasses(const TCasScriptHandlersByArgument& handlers,
                                                  const TCasScriptValueClassArray& argumentClasses,
                                                  std::size_t* handlerIndex)
{
    for (std::size_t i = 0; i < handlers.size(); ++i)
        if (HandlerAccepts(*handlers[i], argumentClasses)) {
            if (handlerIndex)
                *handlerIndex = i;
            return handlers[i].get();
        }
    return nullptr;
}

const TCasScriptRegisteredHandler*
TCasScriptFunctionHandlers::SearchArgumentClasses(const TCasScriptHandlersByArgument& handlers,
                                                  const TCasScriptValueClassArray& argumentClasses,
                                                  TCasScriptSearchArgumentClassesCache& cache)
{
    if (!cache.IsCached || cache.HandlersByArgument != &handlers || cache.ArgumentClasses != argumentClasses) {
        cache.HandlersByArgument = &handlers;
        cache.ArgumentClasses = argumentClasses;
        cache.Handler = SearchArgumentClasses(handlers, argumentClasses, &cache.HandlerIndex);
        cache.Answer = cache.Handler != nullptr;
        cache.IsCached = true;
    }
    return cache.Handler;
}

TCasScriptFunctionClass TCasScriptFunctionHandlers::SearchFunctionShortName(std::string_view text) const
{
    for (const auto& entry : m_functions) {
        const TCasScriptFunctionClass c = entry->front()->FunctionClass;
        if (CasScriptSameTextAscii(c->ShortName, text))
            return c;
    }
    return nullptr;
}

std::vector<TCasScriptFunctionClass> TCasScriptFunctionHandlers::FunctionClasses() const
{
    std::vector<TCasScriptFunctionClass> classes;
    classes.reserve(m_functions.size());
    for (const auto& entry : m_functions)
        classes.push_back(entry->front()->FunctionClass);
    return classes;
}

TCasScriptFunctionHandlers& FunctionHandlers()
{
    static TCasScriptFunctionHandlers* const handlers = [] {
        auto* h = new TCasScriptFunctionHandlers;
        RegisterCasScriptControlHandlers(*h);
        RegisterCasScriptCoreHandlers(*h);
        RegisterCasScriptVectorHandlers(*h);
        RegisterCasScriptArrayHandlers(*h);
        RegisterCasScriptImageHandlers(*h);
        RegisterCasScriptShortcutHandlers(*h);
        return h;
    }();
    return *handlers;
}

// ---------------------------------------------------------------------------
// Function nodes

TCasScriptFunction* CreateCasScriptFunction(TCasScriptFunctionClass functionClass,
                                            const TCasScriptExpressionList& arguments)
{
    std::unique_ptr<TCasScriptFunction> node(functionClass->Construct());
    node->Args.AddList(arguments);
    node->CheckArguments();
    return node.release();
}

TCasScriptFunction::~TCasScriptFunction()
{
    Args.FreeContentsByParentExpression();
    if (m_resultOwned)
        FreeByParentExpression(m_result);
}

void TCasScriptFunction::CheckArguments()
{
    const int assignable = m_class->AssignableArgument;
    if (assignable >= 0 && static_cast<std::size_t>(assignable) < Args.size()) {
        const auto* value = dynamic_cast<const TCasScriptValue*>(Args[static_cast<std::size_t>(assignable)]);
        if (!(value && value->Writeable()))
            throw ECasScriptFunctionArgumentsError(
                Format("Argument %d of function %s must be a writeable operand (but is not)", {assignable, Name()}));
    }
    m_handlersByArgument = FunctionHandlers().SearchFunctionClass(m_class);
    if (!m_handlersByArgument)
        throw ECasScriptFunctionNoHandler(Format("No handler defined for function \"%s\"", {Name()}));
    const int greedy = m_class->GreedyArgumentsCalculation;
    m_evaluatedCount = greedy < 0 ? Args.size() : std::min(Args.size(), static_cast<std::size_t>(greedy));
    m_argumentValues.assign(Args.size(), nullptr);
    m_argumentClasses.assign(Args.size(), nullptr);
    m_computedArguments.clear();
    for (std::size_t i = 0; i < m_evaluatedCount; ++i)
        if (!Args[i]->ExecutesToItself())
            m_computedArguments.push_back({Args[i], i});
    // A node evaluating every argument before dispatch runs no node itself.
    m_staticSteps = greedy < 0 ? 1 : -1;
    for (const TCasScriptExpression* argument : Args) {
        if (m_staticSteps < 0)
            break;
        m_staticSteps = argument->StaticSteps() < 0 ? -1 : m_staticSteps + argument->StaticSteps();
    }
    RestoreSelfArguments();
    CheckMoreArguments();
}

void TCasScriptFunction::NoHandler() const
{
    std::string list = "(";
    for (std::size_t i = 0; i < m_argumentClasses.size(); ++i) {
        if (i > 0)
            list += ", ";
        list += m_argumentClasses[i] ? m_argumentClasses[i]->Name : "anything";
    }
    list += ")";
    throw ECasScriptFunctionNoHandler(
        Format("Function \"%s\" is not defined for this combination of arguments: %s", {Name(), list}));
}

void TCasScriptFunction::RestoreSelfArguments()
{
    for (std::size_t i = 0; i < m_evaluatedCount; ++i)
        if (Args[i]->ExecutesToItself()) {
            auto* value = static_cast<TCasScriptValue*>(Args[i]);
            m_argumentValues[i] = value;
            m_argumentClasses[i] = value->Class();
        }
    m_argumentsPromoted = false;
}

template <bool CountSteps> TCasScriptValue* TCasScriptFunction::ExecuteDispatching()
{
    if (m_argumentsPromoted)
        RestoreSelfArguments();
    TCasScriptValue** values = m_argumentValues.data();
    TCasScriptValueClass* classes = m_argumentClasses.data();
    // Whether the classes are those of the last search, compared on the way
    // (this node's cache only ever searches this node's handlers, and only
    // the computed arguments can change their class).
    bool cached = m_cache.IsCached;
    const TCasScriptValueClass* cachedClasses = m_cache.ArgumentClasses.data();
    for (const auto& [argument, i] : m_computedArguments) {
        TCasScriptValue* value = CountSteps ? argument->ExecuteFast() : argument->ExecutePrecounted();
        values[i] = value;
        classes[i] = value->Class();
        cached = cached && cachedClasses[i] == classes[i];
    }

    const TCasScriptRegisteredHandler* handler = cached
        ? m_cache.Handler
        : TCasScriptFunctionHandlers::SearchArgumentClasses(*m_handlersByArgument, m_argumentClasses, m_cache);
    if (handler && (m_computedArguments.empty() || TakesAnyClasses(*m_handlersByArgument, Args.size())))
        m_fixedHandler = handler->Handler;
    if (!handler) {
        const std::size_t count = Args.size();
        m_argumentsPromoted = true;
        for (std::size_t i = 0; i < count; ++i)
            if (classes[i] && CasScriptClassIs(classes[i], &TCasScriptInteger::ClassInfo))
                classes[i] = &TCasScriptFloat::ClassInfo;
        handler =
            TCasScriptFunctionHandlers::SearchArgumentClasses(*m_handlersByArgument, m_argumentClasses, m_floatCache);
        if (!handler)
            NoHandler();
        for (std::size_t i = 0; i < count; ++i)
            if (values[i] && CasScriptClassIs(values[i]->Class(), &TCasScriptInteger::ClassInfo))
                values[i] = &static_cast<TCasScriptInteger*>(values[i])->FloatTwin();
    }
    handler->Handler(*this, values, m_result, m_resultOwned);
    return m_result;
}

template TCasScriptValue* TCasScriptFunction::ExecuteDispatching<true>();
template TCasScriptValue* TCasScriptFunction::ExecuteDispatching<false>();

template <bool CountSteps> void TCasScriptFunction::EvaluateComputedArguments()
{
    TCasScriptValue** values = m_argumentValues.data();
    for (const auto& [argument, i] : m_computedArguments)
        values[i] = CountSteps ? argument->ExecuteFast() : argument->ExecutePrecounted();
}

template void TCasScriptFunction::EvaluateComputedArguments<true>();
template void TCasScriptFunction::EvaluateComputedArguments<false>();

// ---------------------------------------------------------------------------
// Results

void CreateValueIfNeeded(TCasScriptValue*& result, bool& resultOwned, TCasScriptValueClass valueClass)
{
    if (result && resultOwned && result->Class() == valueClass)
        return;
    if (resultOwned)
        FreeByParentExpression(result);
    result = valueClass->Create(false);
    resultOwned = true;
}

// ---------------------------------------------------------------------------
// Step budget

namespace cas_script_budget {

namespace {

// Steps between two looks at the clock.
constexpr std::int64_t CheckInterval = 4096;
// Outside every budget scope the counter only wraps round.
constexpr std::int64_t UnlimitedInterval = std::int64_t(1) << 40;

TState g_state;

}  // namespace

TStepCounter Counter{UnlimitedInterval};

void CheckBudget()
{
    if (!g_state.Limited) {
        Counter.StepsUntilCheck = UnlimitedInterval;
        return;
    }
    if (g_state.Granted >= g_state.MaxSteps)
        throw ECasScriptError(
            Format("RedeveZudaro script stopped: more than %d steps", {static_cast<long long>(g_state.MaxSteps)}));
    if (std::chrono::steady_clock::now() > g_state.Deadline)
        throw ECasScriptError("RedeveZudaro script stopped: it ran too long");
    const std::int64_t chunk = std::min(CheckInterval, g_state.MaxSteps - g_state.Granted);
    g_state.Granted += chunk;
    // The step that asked is the first of the chunk.
    Counter.StepsUntilCheck = chunk - 1;
}

}  // namespace cas_script_budget

TCasScriptBudgetScope::TCasScriptBudgetScope(const TCasScriptLimits& limits)
{
    using namespace cas_script_budget;
    m_saved = g_state;
    m_saved.StepsUntilCheck = Counter.StepsUntilCheck;
    g_state.Limited = true;
    g_state.MaxSteps = std::max<std::int64_t>(limits.MaxSteps, 0);
    g_state.Granted = 0;
    g_state.Deadline = std::chrono::steady_clock::now() + limits.MaxDuration;
    // The first step looks at the budget and grants the first chunk.
    Counter.StepsUntilCheck = 0;
    g_state.StepsUntilCheck = 0;
}

TCasScriptBudgetScope::~TCasScriptBudgetScope()
{
    using namespace cas_script_budget;
    g_state = m_saved;
    Counter.StepsUntilCheck = m_saved.StepsUntilCheck;
}
