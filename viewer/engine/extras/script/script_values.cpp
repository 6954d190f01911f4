#include "viewer/engine/extras/script/script_values.h"

#include <cmath>

const TCasScriptValueClassInfo TCasScriptValue::ClassInfo{"TCasScriptValue", nullptr, nullptr};
const TCasScriptValueClassInfo TCasScriptInteger::ClassInfo{"TCasScriptInteger", &TCasScriptValue::ClassInfo,
                                                            &CreateCasScriptValue<TCasScriptInteger>};
const TCasScriptValueClassInfo TCasScriptFloat::ClassInfo{"TCasScriptFloat", &TCasScriptValue::ClassInfo,
                                                          &CreateCasScriptValue<TCasScriptFloat>};
const TCasScriptValueClassInfo TCasScriptBoolean::ClassInfo{"TCasScriptBoolean", &TCasScriptValue::ClassInfo,
                                                            &CreateCasScriptValue<TCasScriptBoolean>};
const TCasScriptValueClassInfo TCasScriptString::ClassInfo{"TCasScriptString", &TCasScriptValue::ClassInfo,
                                                           &CreateCasScriptValue<TCasScriptString>};
const TCasScriptValueClassInfo TCasScriptParameterValue::ClassInfo{
    "TCasScriptParameterValue", &TCasScriptValue::ClassInfo, &CreateCasScriptValue<TCasScriptParameterValue>};

bool CasScriptSameTextAscii(std::string_view a, std::string_view b)
{
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

void FreeByParentExpression(TCasScriptExpression* expression)
{
    if (expression && expression->OwnedByParent())
        delete expression;
}

TCasScriptValue* TCasScriptExpression::ExecuteMath()
{
    TCasScriptValue* result;
    try {
        result = Execute();
    } catch (const EDivByZero& e) {
        throw ECasScriptAnyMathError(Format("Integer error %s: %s", {e.ClassName(), e.Message()}));
    } catch (const EInvalidArgument& e) {
        throw ECasScriptAnyMathError(Format("Math error %s: %s", {e.ClassName(), e.Message()}));
    }
    if (CasScriptClassIs(result->Class(), &TCasScriptFloat::ClassInfo)
        && !std::isfinite(static_cast<const TCasScriptFloat*>(result)->Value()))
        throw ECasScriptAnyMathError("Floating point error");
    return result;
}

void TCasScriptValue::AssignError(const TCasScriptValue& source) const
{
    throw ECasScriptAssignError(Format("Assignment from %s to %s not possible", {source.ClassName(), ClassName()}));
}

void TCasScriptInteger::AssignValue(const TCasScriptValue& source)
{
    if (!CasScriptClassIs(source.Class(), &ClassInfo))
        AssignError(source);
    SetValue(static_cast<const TCasScriptInteger&>(source).Value());
}

TCasScriptFloat& TCasScriptInteger::FloatTwin()
{
    if (!m_floatTwin)
        m_floatTwin = std::make_unique<TCasScriptFloat>(false);
    m_floatTwin->SetValue(static_cast<long double>(m_value));
    return *m_floatTwin;
}

void TCasScriptFloat::AssignValue(const TCasScriptValue& source)
{
    if (CasScriptClassIs(source.Class(), &ClassInfo))
        SetValue(static_cast<const TCasScriptFloat&>(source).Value());
    else if (CasScriptClassIs(source.Class(), &TCasScriptInteger::ClassInfo))
        SetValue(static_cast<long double>(static_cast<const TCasScriptInteger&>(source).Value()));
    else
        AssignError(source);
}

void TCasScriptBoolean::AssignValue(const TCasScriptValue& source)
{
    if (!CasScriptClassIs(source.Class(), &ClassInfo))
        AssignError(source);
    SetValue(static_cast<const TCasScriptBoolean&>(source).Value());
}

void TCasScriptString::AssignValue(const TCasScriptValue& source)
{
    if (!CasScriptClassIs(source.Class(), &ClassInfo))
        AssignError(source);
    // Assigning a value to itself keeps it.
    if (&source != this)
        SetValue(static_cast<const TCasScriptString&>(source).Value());
    else
        ValueAssigned = true;
}

TCasScriptValue* TCasScriptParameterValue::Execute()
{
    if (!Bound)
        throw EInternalError("TCasScriptParameterValue.Execute: parameter \"" + Name + "\" is not bound");
    return Bound->Execute();
}

void TCasScriptParameterValue::AssignValue(const TCasScriptValue& source)
{
    if (!Bound)
        throw EInternalError("TCasScriptParameterValue.AssignValue: parameter \"" + Name + "\" is not bound");
    Bound->AssignValue(source);
}

void TCasScriptExpressionList::FreeContentsByParentExpression()
{
    for (TCasScriptExpression*& item : *this) {
        FreeByParentExpression(item);
        item = nullptr;
    }
}

TCasScriptValueList::~TCasScriptValueList()
{
    if (m_ownsValues)
        for (TCasScriptValue* value : m_items)
            delete value;
}
