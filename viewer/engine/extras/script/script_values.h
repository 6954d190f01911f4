// The expression tree of RedeveZudaro scripts: its value leaves (integers,
// floats, booleans, strings, bound parameters), their class references used
// by the handler dispatch, the expression lists and the script errors.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

ZIDARI_EXCEPTION_CLASS(ECasScriptError, Exception);
ZIDARI_EXCEPTION_CLASS(ECasScriptAssignError, ECasScriptError);
ZIDARI_EXCEPTION_CLASS(ECasScriptAnyMathError, ECasScriptError);
ZIDARI_EXCEPTION_CLASS(ECasScriptFunctionArgumentsError, ECasScriptError);
ZIDARI_EXCEPTION_CLASS(ECasScriptFunctionNoHandler, ECasScriptError);
ZIDARI_EXCEPTION_CLASS(ECasScriptMissingFunction, ECasScriptError);

// The arithmetic faults of handlers (integer division by zero, arguments out
// of a function's domain); ExecuteMath words them as script errors.
ZIDARI_EXCEPTION_CLASS(EDivByZero, Exception);
ZIDARI_EXCEPTION_CLASS(EInvalidArgument, Exception);

class TCasScriptValue;

// A class reference of the value classes: the class name, its parent class
// and its virtual constructor.
struct TCasScriptValueClassInfo {
    const char* Name;
    const TCasScriptValueClassInfo* Parent;
    TCasScriptValue* (*Create)(bool writeable);
};
using TCasScriptValueClass = const TCasScriptValueClassInfo*;
using TCasScriptValueClassArray = std::vector<TCasScriptValueClass>;

// The virtual constructor of a value class.
template <class T> TCasScriptValue* CreateCasScriptValue(bool writeable)
{
    return new T(writeable);
}

// Whether the class is the ancestor or one of its descendants.
inline bool CasScriptClassIs(TCasScriptValueClass c, TCasScriptValueClass ancestor)
{
    for (; c; c = c->Parent)
        if (c == ancestor)
            return true;
    return false;
}

// Equal texts when ASCII letters are compared without their case.
bool CasScriptSameTextAscii(std::string_view a, std::string_view b);

// What every node of one program shares.
class TCasScriptEnvironment {
public:
    // The Script node's base URL, against which relative URLs resolve.
    std::string BaseUrl;
};

class TCasScriptExpression {
public:
    virtual ~TCasScriptExpression() = default;
    TCasScriptExpression() = default;
    TCasScriptExpression(const TCasScriptExpression&) = delete;
    TCasScriptExpression& operator=(const TCasScriptExpression&) = delete;

    // The value of the node; it belongs to the node (or is the node itself).
    virtual TCasScriptValue* Execute() = 0;
    // Execute, with arithmetic faults and a NaN or infinite float result
    // raised as ECasScriptAnyMathError.
    TCasScriptValue* ExecuteMath();

    // Not owned; may be null.
    TCasScriptEnvironment* Environment = nullptr;

    // Execute without the virtual call for values and function nodes (defined
    // with the function nodes).
    TCasScriptValue* ExecuteFast();
    // The same for a node whose steps the caller has counted already (see
    // StaticSteps): its function nodes count none.
    TCasScriptValue* ExecutePrecounted();
    // Whether Execute returns the node itself, as a value does: its result
    // and the result's class never change.
    bool ExecutesToItself() const { return m_execution == TExecution::ToItself; }
    // The budget steps one run of the node takes when they never vary, so
    // that a loop can count them at once: none for a value or parameter, one
    // per function node of a tree whose nodes all have their arguments
    // evaluated before dispatch; -1 when they may vary.
    std::int64_t StaticSteps() const { return m_staticSteps; }

protected:
    // Which Execute the node has, for the calls without the virtual call.
    enum class TExecution : std::uint8_t { ToItself, Function, Other };
    TExecution m_execution = TExecution::Other;
    std::int64_t m_staticSteps = 0;
    friend void FreeByParentExpression(TCasScriptExpression* expression);
    virtual bool OwnedByParent() const { return true; }
};

// Destroys the expression, except a value its parent does not own (the
// variables and parameters shared by many nodes). Nothing for null.
void FreeByParentExpression(TCasScriptExpression* expression);

class TCasScriptValue : public TCasScriptExpression {
public:
    // The class every value is, which handlers accepting any value name.
    static const TCasScriptValueClassInfo ClassInfo;

    TCasScriptValue* Execute() override { return this; }
    // Copies the source's value (marking ValueAssigned), or raises
    // ECasScriptAssignError when the classes do not fit.
    virtual void AssignValue(const TCasScriptValue& source) = 0;

    TCasScriptValueClass Class() const { return m_class; }
    const char* ClassName() const { return m_class->Name; }
    bool Writeable() const { return m_writeable; }

    bool OwnedByParentExpression = true;
    // The variable or parameter name the parser finds it by.
    std::string Name;
    // Set whenever the value is set; cleared by its users.
    bool ValueAssigned = false;

protected:
    TCasScriptValue(TCasScriptValueClass valueClass, bool writeable) : m_class(valueClass), m_writeable(writeable)
    {
        m_execution = TExecution::ToItself;
    }
    bool OwnedByParent() const override { return OwnedByParentExpression; }
    // "Assignment from <source class> to <this class> not possible".
    [[noreturn]] void AssignError(const TCasScriptValue& source) const;

private:
    TCasScriptValueClass m_class;
    bool m_writeable;
};

// A value class holding one plain value.
template <class TValueType, class TSelf> class TCasScriptPlainValue : public TCasScriptValue {
public:
    const TValueType& Value() const { return m_value; }
    void SetValue(TValueType value)
    {
        m_value = std::move(value);
        ValueAssigned = true;
    }

protected:
    explicit TCasScriptPlainValue(bool writeable) : TCasScriptValue(&TSelf::ClassInfo, writeable) { }

    TValueType m_value{};
};

class TCasScriptFloat : public TCasScriptPlainValue<long double, TCasScriptFloat> {
public:
    static const TCasScriptValueClassInfo ClassInfo;
    explicit TCasScriptFloat(bool writeable) : TCasScriptPlainValue(writeable) { }
    TCasScriptFloat(bool writeable, long double value) : TCasScriptPlainValue(writeable) { SetValue(value); }
    void AssignValue(const TCasScriptValue& source) override;
};

class TCasScriptInteger : public TCasScriptPlainValue<std::int64_t, TCasScriptInteger> {
public:
    static const TCasScriptValueClassInfo ClassInfo;
    explicit TCasScriptInteger(bool writeable) : TCasScriptPlainValue(writeable) { }
    TCasScriptInteger(bool writeable, std::int64_t value) : TCasScriptPlainValue(writeable) { SetValue(value); }
    void AssignValue(const TCasScriptValue& source) override;

    // The non-writeable float holding this integer's current value, made on
    // the first promotion and refreshed at each one.
    TCasScriptFloat& FloatTwin();

private:
    std::unique_ptr<TCasScriptFloat> m_floatTwin;
};

class TCasScriptBoolean : public TCasScriptPlainValue<bool, TCasScriptBoolean> {
public:
    static const TCasScriptValueClassInfo ClassInfo;
    explicit TCasScriptBoolean(bool writeable) : TCasScriptPlainValue(writeable) { }
    TCasScriptBoolean(bool writeable, bool value) : TCasScriptPlainValue(writeable) { SetValue(value); }
    void AssignValue(const TCasScriptValue& source) override;
};

class TCasScriptString : public TCasScriptPlainValue<std::string, TCasScriptString> {
public:
    static const TCasScriptValueClassInfo ClassInfo;
    explicit TCasScriptString(bool writeable) : TCasScriptPlainValue(writeable) { }
    TCasScriptString(bool writeable, std::string value) : TCasScriptPlainValue(writeable) { SetValue(value); }
    void AssignValue(const TCasScriptValue& source) override;
};

// A user function's parameter: executing and assigning reach the value bound
// for the current call.
class TCasScriptParameterValue : public TCasScriptValue {
public:
    static const TCasScriptValueClassInfo ClassInfo;
    explicit TCasScriptParameterValue(bool writeable) : TCasScriptValue(&ClassInfo, writeable)
    {
        m_execution = TExecution::Other;
    }

    TCasScriptValue* Execute() override;
    void AssignValue(const TCasScriptValue& source) override;

    // Not owned; null between calls.
    TCasScriptValue* Bound = nullptr;
};

// Argument lists: the list does not own its items; the function node
// holding it releases them.
class TCasScriptExpressionList : public std::vector<TCasScriptExpression*> {
public:
    using std::vector<TCasScriptExpression*>::vector;
    void AddArray(const std::vector<TCasScriptExpression*>& items) { insert(end(), items.begin(), items.end()); }
    void AddList(const TCasScriptExpressionList& list) { insert(end(), list.begin(), list.end()); }
    // Releases every item with FreeByParentExpression and clears its entry.
    void FreeContentsByParentExpression();
};

class TCasScriptValueList {
public:
    explicit TCasScriptValueList(bool ownsValues) : m_ownsValues(ownsValues) { }
    ~TCasScriptValueList();
    TCasScriptValueList(const TCasScriptValueList&) = delete;
    TCasScriptValueList& operator=(const TCasScriptValueList&) = delete;

    void Add(TCasScriptValue* value) { m_items.push_back(value); }
    void AddArray(const std::vector<TCasScriptValue*>& values)
    {
        m_items.insert(m_items.end(), values.begin(), values.end());
    }
    std::size_t Count() const { return m_items.size(); }
    TCasScriptValue* operator[](std::size_t i) const { return m_items[i]; }
    const std::vector<TCasScriptValue*>& Items() const { return m_items; }

private:
    std::vector<TCasScriptValue*> m_items;
    bool m_ownsValues;
};
