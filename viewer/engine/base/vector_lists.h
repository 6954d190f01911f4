// Growable lists of vector and matrix records. The items lie next to each
// other, so a whole list goes to OpenGL as a vertex array and can be walked
// through L without per-item checks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vector_types.h"

// EListError "List count (%d) out of bounds.".
[[noreturn]] void RaiseListCountError(std::int64_t count);

// The list of plain records of type T; growing the count appends zero-filled items.
template <class T> class TGenericStructList : public TZidariValueList<T> {
    using TBase = TZidariValueList<T>;

public:
    // The largest count a list may have.
    static constexpr std::int32_t MaxCount = 134217727;

    TGenericStructList() = default;

    using TBase::Count;
    void SetCount(std::int32_t count)
    {
        if (count < 0 || count > MaxCount)
            RaiseListCountError(count);
        TBase::SetCount(count);
    }

    // Checked copies and replacement.
    T Get(std::int32_t index) const { return TBase::Items(index); }
    void Put(std::int32_t index, const T& item) { TBase::SetItems(index, item); }

    // Appends one zero-filled item; the pointer is valid until the count or capacity changes.
    T* AddNew()
    {
        SetCount(Count() + 1);
        return TBase::L() + (Count() - 1);
    }

    // The items as an array.
    std::span<T> GetList() { return std::span<T>(TBase::L(), static_cast<std::size_t>(Count())); }
    std::span<const T> GetList() const { return std::span<const T>(TBase::L(), static_cast<std::size_t>(Count())); }

    using TBase::AddArray;
    void AddArray(std::span<const T> items) { TBase::AddArray(items.data(), static_cast<std::int32_t>(items.size())); }
    void AssignArray(std::span<const T> items)
    {
        TBase::Clear();
        AddArray(items);
    }
};

class TVector4SingleList;
class TVector2SingleList;
class TVector3SingleList;

class TVector2SingleList : public TGenericStructList<TVector2Single> {
public:
    // Count items: LerpVector2(t, list1 item index1 + i, list2 item index2 + i);
    // the caller guarantees the ranges and a target that is neither source.
    void AssignLerp(float t, const TVector2SingleList& list1, const TVector2SingleList& list2, std::int32_t index1,
                    std::int32_t index2, std::int32_t count);
    // Per-component minimum and maximum; false for an empty list.
    bool MinMax(TVector2Single& min, TVector2Single& max) const;
};

class TVector3SingleList : public TGenericStructList<TVector3Single> {
public:
    void AssignNegated(const TVector3SingleList& source);
    void Negate();
    // Zero items stay zero.
    void Normalize();
    void MultiplyComponents(const TVector3Single& v);
    // A new list, owned by the caller, with w added to every item.
    std::unique_ptr<TVector4SingleList> ToVector4Single(float w) const;

    void AssignLerp(float t, const TVector3SingleList& list1, const TVector3SingleList& list2, std::int32_t index1,
                    std::int32_t index2, std::int32_t count);
    // As AssignLerp, each new item normalised.
    void AssignLerpNormals(float t, const TVector3SingleList& list1, const TVector3SingleList& list2,
                           std::int32_t index1, std::int32_t index2, std::int32_t count);
    // As AssignLerp, interpolating the colours through HSV.
    void AssignLerpRgbInHsv(float t, const TVector3SingleList& list1, const TVector3SingleList& list2,
                            std::int32_t index1, std::int32_t index2, std::int32_t count);
};

class TVector4SingleList : public TGenericStructList<TVector4Single> { };

using TVector3CardinalList = TGenericStructList<TVector3Cardinal>;

// The double lists convert to new single-precision lists owned by the caller.
class TVector2DoubleList : public TGenericStructList<TVector2Double> {
public:
    std::unique_ptr<TVector2SingleList> ToVector2Single() const;
};

class TVector3DoubleList : public TGenericStructList<TVector3Double> {
public:
    std::unique_ptr<TVector3SingleList> ToVector3Single() const;
};

class TVector4DoubleList : public TGenericStructList<TVector4Double> {
public:
    std::unique_ptr<TVector4SingleList> ToVector4Single() const;
};

class TMatrix3SingleList : public TGenericStructList<TMatrix3Single> { };
class TMatrix4SingleList : public TGenericStructList<TMatrix4Single> { };

class TMatrix3DoubleList : public TGenericStructList<TMatrix3Double> {
public:
    std::unique_ptr<TMatrix3SingleList> ToMatrix3Single() const;
};

class TMatrix4DoubleList : public TGenericStructList<TMatrix4Double> {
public:
    std::unique_ptr<TMatrix4SingleList> ToMatrix4Single() const;
};
