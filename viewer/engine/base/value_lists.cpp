#include "viewer/engine/base/value_lists.h"

#include <memory>

void RaiseListIndexError(std::int64_t index)
{
    throw EListError(Format("List index (%d) out of bounds", {static_cast<long long>(index)}));
}

void RaiseListCapacityError(std::int64_t capacity)
{
    throw EListError(Format("List capacity (%d) exceeded.", {static_cast<long long>(capacity)}));
}

TDoubleList* TSingleList::ToDouble() const
{
    auto result = std::make_unique<TDoubleList>();
    result->AssignFromSingles(*this);
    return result.release();
}

void TSingleList::AssignFromDoubles(const TDoubleList& doubles)
{
    SetCount(doubles.Count());
    for (std::int32_t i = 0; i < Count(); ++i)
        (*this)[i] = static_cast<float>(doubles[i]);
}

void TSingleList::AssignLerp(float fraction, const TSingleList& list1, const TSingleList& list2, std::int32_t index1,
                             std::int32_t index2, std::int32_t count)
{
    if (count < 0)
        RaiseListIndexError(count);
    if (count > 0) {
        if (index1 < 0 || count > list1.Count() - index1)
            RaiseListIndexError(index1 < 0 ? index1 : index1 + count - 1);
        if (index2 < 0 || count > list2.Count() - index2)
            RaiseListIndexError(index2 < 0 ? index2 : index2 + count - 1);
    }
    // The sources may be this list: read them before resizing it.
    std::vector<float> values(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        values[static_cast<std::size_t>(i)] = Lerp(fraction, list1[index1 + i], list2[index2 + i]);
    SetCount(count);
    for (std::int32_t i = 0; i < count; ++i)
        (*this)[i] = values[static_cast<std::size_t>(i)];
}

TSingleList* TDoubleList::ToSingle() const
{
    auto result = std::make_unique<TSingleList>();
    result->AssignFromDoubles(*this);
    return result.release();
}

void TDoubleList::AssignFromSingles(const TSingleList& singles)
{
    SetCount(singles.Count());
    for (std::int32_t i = 0; i < Count(); ++i)
        (*this)[i] = singles[i];
}

void TLongIntList::AddDuplicate(std::int32_t value, std::int32_t count)
{
    if (count <= 0)
        return;
    std::int32_t start = Count();
    SetCount(start + count);
    for (std::int32_t i = start; i < start + count; ++i)
        (*this)[i] = value;
}

std::int32_t TLongIntList::Max() const
{
    std::int32_t result = INT32_MIN;
    for (std::int32_t v : *this)
        if (v > result)
            result = v;
    return result;
}

std::int32_t TLongIntList::Sum() const
{
    std::uint32_t sum = 0;
    for (std::int32_t v : *this)
        sum += static_cast<std::uint32_t>(v);
    return static_cast<std::int32_t>(sum);
}

TLongIntList* TBooleanList::ToLongInt() const
{
    auto result = std::make_unique<TLongIntList>();
    result->SetCount(Count());
    for (std::int32_t i = 0; i < Count(); ++i)
        (*result)[i] = (*this)[i] ? 1 : 0;
    return result.release();
}

std::int32_t TNotifyEventList::Remove(const TNotifyEvent& handler)
{
    std::int32_t index = IndexOf(handler);
    if (index >= 0)
        Delete(index);
    return index;
}

void TNotifyEventList::ExecuteAll(void* sender) const
{
    std::int32_t count = Count();
    // A handler may remove handlers: never read past the current end.
    for (std::int32_t i = 0; i < count && i < Count(); ++i) {
        TNotifyEvent e = (*this)[i];
        if (e.Code)
            e.Code(e.Data, sender);
    }
}
