// Array values of RedeveZudaro scripts: one class per element type (32-bit
// integers, singles, doubles, booleans, strings, vectors and matrices), each
// over the engine's list of that type, and the functions making, resizing,
// reading, writing and joining them. Strings answer the same access
// functions as arrays of 8-bit characters.
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/extras/script/script_vectors.h"

// The common base of the array classes.
class TCasScriptArray : public TCasScriptValue {
public:
    static const TCasScriptValueClassInfo ClassInfo;

protected:
    using TCasScriptValue::TCasScriptValue;
};

template <class TList, class TElementValue, class TSelf> class TCasScriptArrayOf : public TCasScriptArray {
public:
    using TListType = TList;
    using TElementValueClass = TElementValue;

    const TList& Value() const { return m_value; }
    // Copies the list.
    void SetValue(const TList& value)
    {
        m_value = value;
        ValueAssigned = true;
    }
    // The list itself, for changes in place; the caller marks ValueAssigned.
    TList& MutableValue() { return m_value; }

    void AssignValue(const TCasScriptValue& source) override
    {
        if (!CasScriptClassIs(source.Class(), &TSelf::ClassInfo))
            AssignError(source);
        SetValue(static_cast<const TSelf&>(source).Value());
    }

protected:
    explicit TCasScriptArrayOf(bool writeable) : TCasScriptArray(&TSelf::ClassInfo, writeable) { }

private:
    TList m_value;
};

#define CAS_SCRIPT_ARRAY_CLASS(ClassName, List, Element)                                                               \
    class ClassName final : public TCasScriptArrayOf<List, Element, ClassName> {                                       \
    public:                                                                                                            \
        static const TCasScriptValueClassInfo ClassInfo;                                                               \
        explicit ClassName(bool writeable) : TCasScriptArrayOf(writeable) { }                                          \
    }

CAS_SCRIPT_ARRAY_CLASS(TCasScriptLongIntArray, TLongIntList, TCasScriptInteger);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptSingleArray, TSingleList, TCasScriptFloat);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptDoubleArray, TDoubleList, TCasScriptFloat);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptBooleanArray, TBooleanList, TCasScriptBoolean);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptStringArray, TZidariStringList, TCasScriptString);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptVec2fArray, TVector2SingleList, TCasScriptVec2f);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptVec3fArray, TVector3SingleList, TCasScriptVec3f);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptVec4fArray, TVector4SingleList, TCasScriptVec4f);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptVec2dArray, TVector2DoubleList, TCasScriptVec2d);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptVec3dArray, TVector3DoubleList, TCasScriptVec3d);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptVec4dArray, TVector4DoubleList, TCasScriptVec4d);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptMatrix3fArray, TMatrix3SingleList, TCasScriptMatrix3f);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptMatrix4fArray, TMatrix4SingleList, TCasScriptMatrix4f);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptMatrix3dArray, TMatrix3DoubleList, TCasScriptMatrix3d);
CAS_SCRIPT_ARRAY_CLASS(TCasScriptMatrix4dArray, TMatrix4DoubleList, TCasScriptMatrix4d);

CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArrayFun);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArrayD);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArrayGetCount);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArraySetCount);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArrayGet);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArraySet);

// Registers the handlers of the fifteen array classes, then the string forms.
void RegisterCasScriptArrayHandlers(TCasScriptFunctionHandlers& handlers);
