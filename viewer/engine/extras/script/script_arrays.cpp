#include "viewer/engine/extras/script/script_arrays.h"

#include "viewer/engine/extras/script/script_core_functions.h"

#include <type_traits>

const TCasScriptValueClassInfo TCasScriptArray::ClassInfo{"TCasScriptArray", &TCasScriptValue::ClassInfo, nullptr};

#define CAS_SCRIPT_ARRAY_CLASS_INFO(ClassName)                                                                         \
    const TCasScriptValueClassInfo ClassName::ClassInfo                                                                \
    {                                                                                                                  \
#ClassName, &TCasScriptArray::ClassInfo, &CreateCasScriptValue < ClassName>                                    \
    }

CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptLongIntArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptSingleArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptDoubleArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptBooleanArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptStringArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptVec2fArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptVec3fArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptVec4fArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptVec2dArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptVec3dArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptVec4dArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptMatrix3fArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptMatrix4fArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptMatrix3dArray);
CAS_SCRIPT_ARRAY_CLASS_INFO(TCasScriptMatrix4dArray);

#define CAS_SCRIPT_ARRAY_FUNCTION(ClassName, ShortName, Assignable)                                                    \
    const TCasScriptFunctionClassInfo ClassName::ClassInfo                                                             \
    {                                                                                                                  \
        ShortName, ShortName, "", -1, Assignable, &ConstructCasScriptFunction<ClassName>                               \
    }

CAS_SCRIPT_ARRAY_FUNCTION(TCasScriptArrayFun, "array", -1);
CAS_SCRIPT_ARRAY_FUNCTION(TCasScriptArrayD, "array_d", -1);
CAS_SCRIPT_ARRAY_FUNCTION(TCasScriptArrayGetCount, "array_get_count", -1);
CAS_SCRIPT_ARRAY_FUNCTION(TCasScriptArraySetCount, "array_set_count", 0);
CAS_SCRIPT_ARRAY_FUNCTION(TCasScriptArrayGet, "array_get", -1);
CAS_SCRIPT_ARRAY_FUNCTION(TCasScriptArraySet, "array_set", 0);

namespace {

using namespace cas_script_args;

// Larger arrays and strings would let one call take the memory of the machine.
constexpr std::int64_t MaxArrayBytes = std::int64_t(256) << 20;

int IndexArg(TArgs a, std::size_t i)
{
    return CasScriptIndex(IntArg(a, i));
}

template <class A> const typename A::TListType& List(TArgs a, std::size_t i)
{
    return static_cast<const A*>(a[i])->Value();
}

// Reading and writing one element, the string list through its accessors.
template <class TList> auto ElementAt(const TList& list, int i)
{
    if constexpr (std::is_same_v<TList, TZidariStringList>)
        return list.GetL(i);
    else
        return list[i];
}
template <class TList, class TValue> void SetElementAt(TList& list, int i, const TValue& value)
{
    if constexpr (std::is_same_v<TList, TZidariStringList>)
        list.SetL(i, value);
    else
        list[i] = static_cast<typename TList::TItem>(value);
}
template <class TList, class TValue> void AddElement(TList& list, const TValue& value)
{
    if constexpr (std::is_same_v<TList, TZidariStringList>)
        list.Add(value);
    else
        list.Add(static_cast<typename TList::TItem>(value));
}

template <class A> constexpr std::int64_t ElementBytes()
{
    if constexpr (std::is_same_v<typename A::TListType, TZidariStringList>)
        return sizeof(std::string);
    else
        return sizeof(typename A::TListType::TItem);
}

template <class A> void MakeArray(TCasScriptFunction& f, TArgs a, TCasScriptValue*& result, bool& owned)
{
    using E = typename A::TElementValueClass;
    typename A::TListType list;
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        AddElement(list, static_cast<const E*>(a[i])->Value());
    CreateValueIfNeeded<A>(result, owned).SetValue(list);
}

template <class A> void GetCount(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptInteger>(result, owned).SetValue(List<A>(a, 0).Count());
}

// The new count of array_set_count: not negative, and within the memory
// one value may take.
std::int32_t CheckedCount(std::int64_t count, std::int64_t elementBytes)
{
    if (count < 0)
        throw ECasScriptError(
            Format("Invalid count %d for array_set_count (should be non-negative)", {static_cast<long long>(count)}));
    const std::int32_t low = static_cast<std::int32_t>(static_cast<std::uint32_t>(count));
    if (low < 0 || std::int64_t(low) * elementBytes > MaxArrayBytes)
        throw ECasScriptError(Format("Invalid count %d for array_set_count (too large, more than %d bytes)",
                                     {static_cast<long long>(count), static_cast<long long>(MaxArrayBytes)}));
    return low;
}

template <class A> void SetCount(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetResultToArgument(result, owned, nullptr);
    auto& array = *static_cast<A*>(a[0]);
    array.MutableValue().SetCount(CheckedCount(IntArg(a, 1), ElementBytes<A>()));
    array.ValueAssigned = true;
    SetResultToArgument(result, owned, a[0]);
}

void CheckIndex(const char* function, int index, std::int64_t count)
{
    if (index < 0 || index >= count)
        throw ECasScriptError(
            Format("Invalid index %d for %s, array count is %d", {index, function, static_cast<long long>(count)}));
}

template <class A> void Get(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    using E = typename A::TElementValueClass;
    const auto& list = List<A>(a, 0);
    const int i = IndexArg(a, 1);
    CheckIndex("array_get", i, list.Count());
    CreateValueIfNeeded<E>(result, owned).SetValue(ElementAt(list, i));
}

template <class A> void Set(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    using E = typename A::TElementValueClass;
    SetResultToArgument(result, owned, nullptr);
    auto& array = *static_cast<A*>(a[0]);
    const int i = IndexArg(a, 1);
    CheckIndex("array_set", i, array.Value().Count());
    SetElementAt(array.MutableValue(), i, static_cast<const E*>(a[2])->Value());
    array.ValueAssigned = true;
    SetResultToArgument(result, owned, a[0]);
}

template <class A> void Concatenate(TCasScriptFunction& f, TArgs a, TCasScriptValue*& result, bool& owned)
{
    std::int64_t bytes = 0;
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        bytes += std::int64_t(List<A>(a, i).Count()) * ElementBytes<A>();
    if (bytes > MaxArrayBytes)
        throw ECasScriptError(
            Format("RedeveZudaro array too long: more than %d bytes", {static_cast<long long>(MaxArrayBytes)}));
    typename A::TListType list;
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        list.AddList(List<A>(a, i));
    CreateValueIfNeeded<A>(result, owned).SetValue(list);
}

// ---------------------------------------------------------------------------
// Strings as arrays of characters

void StringGetCount(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptInteger>(result, owned).SetValue(static_cast<std::int64_t>(StringArg(a, 0).size()));
}

void StringSetCount(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetResultToArgument(result, owned, nullptr);
    auto& text = *static_cast<TCasScriptString*>(a[0]);
    std::string value = text.Value();
    value.resize(static_cast<std::size_t>(CheckedCount(IntArg(a, 1), 1)), ' ');
    text.SetValue(std::move(value));
    SetResultToArgument(result, owned, a[0]);
}

void StringGet(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const std::string& text = StringArg(a, 0);
    const int i = IndexArg(a, 1);
    CheckIndex("array_get", i, static_cast<std::int64_t>(text.size()));
    CreateValueIfNeeded<TCasScriptString>(result, owned).SetValue(std::string(1, text[std::size_t(i)]));
}

void StringSet(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetResultToArgument(result, owned, nullptr);
    auto& text = *static_cast<TCasScriptString*>(a[0]);
    const int i = IndexArg(a, 1);
    CheckIndex("array_set", i, static_cast<std::int64_t>(text.Value().size()));
    const std::string& character = StringArg(a, 2);
    if (character.size() != 1)
        throw ECasScriptError(Format(
            "Invalid value as the last array_set argument: given array is a string, so value is expected to be a "
            "character (that is, a string of length exactly 1). But given value is \"%s\" (length %d)",
            {character, static_cast<long long>(character.size())}));
    std::string value = text.Value();
    value[std::size_t(i)] = character[0];
    text.SetValue(std::move(value));
    SetResultToArgument(result, owned, a[0]);
}

template <class A, class TMaker = TCasScriptArrayFun> void RegisterArray(TCasScriptFunctionHandlers& h)
{
    const TCasScriptValueClass array = &A::ClassInfo, element = &A::TElementValueClass::ClassInfo,
                               i = &TCasScriptInteger::ClassInfo;
    h.RegisterHandler(&MakeArray<A>, &TMaker::ClassInfo, {element}, true);
    h.RegisterHandler(&GetCount<A>, &TCasScriptArrayGetCount::ClassInfo, {array}, false);
    h.RegisterHandler(&SetCount<A>, &TCasScriptArraySetCount::ClassInfo, {array, i}, false);
    h.RegisterHandler(&Get<A>, &TCasScriptArrayGet::ClassInfo, {array, i}, false);
    h.RegisterHandler(&Set<A>, &TCasScriptArraySet::ClassInfo, {array, i, element}, false);
    h.RegisterHandler(&Concatenate<A>, &TCasScriptAdd::ClassInfo, {array}, true);
}

}  // namespace

void RegisterCasScriptArrayHandlers(TCasScriptFunctionHandlers& h)
{
    RegisterArray<TCasScriptLongIntArray>(h);
    RegisterArray<TCasScriptSingleArray>(h);
    RegisterArray<TCasScriptDoubleArray, TCasScriptArrayD>(h);
    RegisterArray<TCasScriptBooleanArray>(h);
    RegisterArray<TCasScriptStringArray>(h);
    RegisterArray<TCasScriptVec2fArray>(h);
    RegisterArray<TCasScriptVec3fArray>(h);
    RegisterArray<TCasScriptVec4fArray>(h);
    RegisterArray<TCasScriptVec2dArray>(h);
    RegisterArray<TCasScriptVec3dArray>(h);
    RegisterArray<TCasScriptVec4dArray>(h);
    RegisterArray<TCasScriptMatrix3fArray>(h);
    RegisterArray<TCasScriptMatrix4fArray>(h);
    RegisterArray<TCasScriptMatrix3dArray>(h);
    RegisterArray<TCasScriptMatrix4dArray>(h);

    const TCasScriptValueClass s = &TCasScriptString::ClassInfo, i = &TCasScriptInteger::ClassInfo;
    h.RegisterHandler(&StringGetCount, &TCasScriptArrayGetCount::ClassInfo, {s}, false);
    h.RegisterHandler(&StringSetCount, &TCasScriptArraySetCount::ClassInfo, {s, i}, false);
    h.RegisterHandler(&StringGet, &TCasScriptArrayGet::ClassInfo, {s, i}, false);
    h.RegisterHandler(&StringSet, &TCasScriptArraySet::ClassInfo, {s, i, s}, false);
}
