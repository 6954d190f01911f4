// Growable lists of one value type, each in one contiguous block (so the
// block can go to OpenGL or be copied whole), lists of object references,
// and a list of event handlers called all at once.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// "List index (%d) out of bounds", "List capacity (%d) exceeded." and the like.
ZIDARI_EXCEPTION_CLASS(EListError, Exception);

[[noreturn]] void RaiseListIndexError(std::int64_t index);
[[noreturn]] void RaiseListCapacityError(std::int64_t capacity);

// The list of values of type T. Elements are trivially copyable; growing the
// count appends zeroed elements.
template <class T> class TZidariValueList {
    static_assert(std::is_trivially_copyable_v<T>, "value lists hold plain values");

public:
    using TItem = T;

    TZidariValueList() = default;
    TZidariValueList(const TZidariValueList& other) { Assign(other); }
    TZidariValueList& operator=(const TZidariValueList& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    virtual ~TZidariValueList() = default;

    std::int32_t Count() const { return m_count; }
    void SetCount(std::int32_t count)
    {
        if (count < 0)
            RaiseListIndexError(count);
        if (count > m_capacity)
            Reserve(count);
        if (count > m_count)
            std::memset(static_cast<void*>(m_data.get() + m_count), 0,
                        sizeof(T) * static_cast<std::size_t>(count - m_count));
        m_count = count;
    }
    std::int32_t Capacity() const { return m_capacity; }
    void SetCapacity(std::int32_t capacity)
    {
        if (capacity < m_count)
            RaiseListCapacityError(capacity);
        Reallocate(capacity);
    }

    // The element block; valid until the count or capacity changes.
    T* L() { return m_data.get(); }
    const T* L() const { return m_data.get(); }

    // Unchecked access, as through L.
    T& operator[](std::int32_t index) { return m_data[index]; }
    const T& operator[](std::int32_t index) const { return m_data[index]; }
    // Checked access (EListError for a bad index).
    const T& Items(std::int32_t index) const
    {
        CheckIndex(index);
        return m_data[index];
    }
    void SetItems(std::int32_t index, const T& value)
    {
        CheckIndex(index);
        m_data[index] = value;
    }
    const T& First() const { return Items(0); }
    const T& Last() const { return Items(m_count - 1); }

    T* begin() { return m_data.get(); }
    T* end() { return m_data.get() + m_count; }
    const T* begin() const { return m_data.get(); }
    const T* end() const { return m_data.get() + m_count; }

    std::int32_t Add(const T& value)
    {
        if (m_count == m_capacity)
            Grow(m_count + 1);
        m_data[m_count] = value;
        return m_count++;
    }
    void Insert(std::int32_t index, const T& value)
    {
        if (index < 0 || index > m_count)
            RaiseListIndexError(index);
        if (m_count == m_capacity)
            Grow(m_count + 1);
        std::memmove(static_cast<void*>(m_data.get() + index + 1), m_data.get() + index,
                     sizeof(T) * static_cast<std::size_t>(m_count - index));
        m_data[index] = value;
        ++m_count;
    }
    void Delete(std::int32_t index)
    {
        CheckIndex(index);
        std::memmove(static_cast<void*>(m_data.get() + index), m_data.get() + index + 1,
                     sizeof(T) * static_cast<std::size_t>(m_count - index - 1));
        --m_count;
    }
    void Clear()
    {
        m_data.reset();
        m_count = 0;
        m_capacity = 0;
    }
    // Deletes every element the predicate holds for, the others keeping
    // their order, in one pass; how many went.
    template <class TPredicate> std::int32_t RemoveAll(TPredicate predicate)
    {
        T* const first = m_data.get();
        T* const last = first + m_count;
        const auto removed = static_cast<std::int32_t>(last - std::remove_if(first, last, predicate));
        m_count -= removed;
        return removed;
    }
    // Index of the first equal element (compared as values), -1 when none.
    std::int32_t IndexOf(const T& value) const
    {
        for (std::int32_t i = 0; i < m_count; ++i)
            if (m_data[i] == value)
                return i;
        return -1;
    }

    // Clears the list, then appends every element of the other.
    void Assign(const TZidariValueList& other)
    {
        if (this == &other)
            return;
        m_count = 0;
        AddList(other);
    }
    // Appends that many items left as the block holds them, for the caller
    // to write before anything reads them (several threads may, each its own
    // range); the first of them.
    T* Extend(std::int32_t count)
    {
        if (count < 0 || count > INT32_MAX - m_count)
            RaiseListIndexError(count);
        Reserve(m_count + count);
        m_count += count;
        return m_data.get() + (m_count - count);
    }
    // Takes the other's block as it is (count and capacity) without a copy;
    // the other is left empty.
    void MoveFrom(TZidariValueList& other)
    {
        if (this == &other)
            return;
        m_data = std::move(other.m_data);
        m_count = std::exchange(other.m_count, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    void AddList(const TZidariValueList& other) { AddArray(other.m_data.get(), other.m_count); }
    void AddListRange(const TZidariValueList& other, std::int32_t index, std::int32_t count)
    {
        if (count <= 0)
            return;
        if (index < 0 || count > other.m_count - index)
            RaiseListIndexError(index < 0 ? index : index + count - 1);
        AddArray(other.m_data.get() + index, count);
    }
    void AddArray(const T* values, std::int32_t count)
    {
        if (count <= 0)
            return;
        // values may point into this list: copy through the new block only after growing safely.
        if (values >= m_data.get() && values < m_data.get() + m_capacity) {
            std::unique_ptr<T[]> copy(new T[static_cast<std::size_t>(count)]);
            std::memcpy(static_cast<void*>(copy.get()), values, sizeof(T) * static_cast<std::size_t>(count));
            AddArray(copy.get(), count);
            return;
        }
        if (m_count + count > m_capacity)
            Grow(m_count + count);
        std::memcpy(static_cast<void*>(m_data.get() + m_count), values, sizeof(T) * static_cast<std::size_t>(count));
        m_count += count;
    }
    void AddArray(std::initializer_list<T> values)
    {
        AddArray(values.begin(), static_cast<std::int32_t>(values.size()));
    }
    void AddArray(const std::vector<T>& values)
    {
        if constexpr (std::is_same_v<T, bool>) {
            for (bool v : values)
                Add(v);
        } else {
            AddArray(values.data(), static_cast<std::int32_t>(values.size()));
        }
    }

protected:
    void CheckIndex(std::int32_t index) const
    {
        if (index < 0 || index >= m_count)
            RaiseListIndexError(index);
    }

private:
    void Grow(std::int32_t needed)
    {
        std::int64_t capacity = m_capacity < 16 ? 16 : static_cast<std::int64_t>(m_capacity) * 2;
        if (capacity < needed)
            capacity = needed;
        if (capacity > INT32_MAX)
            capacity = INT32_MAX;
        Reallocate(static_cast<std::int32_t>(capacity));
    }
    void Reserve(std::int32_t needed)
    {
        if (needed > m_capacity)
            Grow(needed);
    }
    void Reallocate(std::int32_t capacity)
    {
        if (capacity == m_capacity)
            return;
        std::unique_ptr<T[]> data;
        if (capacity > 0) {
            data.reset(new T[static_cast<std::size_t>(capacity)]);
            if (m_count > 0)
                std::memcpy(static_cast<void*>(data.get()), m_data.get(),
                            sizeof(T) * static_cast<std::size_t>(m_count));
        }
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<T[]> m_data;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
};

class TDoubleList;
class TLongIntList;

class TSingleList : public TZidariValueList<float> {
public:
    // A new list, owned by the caller, with the same values.
    TDoubleList* ToDouble() const;
    void AssignFromDoubles(const TDoubleList& doubles);
    // Count elements: list1[index1 + i] + (list2[index2 + i] - list1[index1 + i]) * fraction.
    void AssignLerp(float fraction, const TSingleList& list1, const TSingleList& list2, std::int32_t index1,
                    std::int32_t index2, std::int32_t count);
};

class TDoubleList : public TZidariValueList<double> {
public:
    // A new list, owned by the caller, with the values rounded to single precision.
    TSingleList* ToSingle() const;
    void AssignFromSingles(const TSingleList& singles);
};

// Extended reals (the machine's long double).
class TFloatList : public TZidariValueList<long double> { };

class TLongIntList : public TZidariValueList<std::int32_t> {
public:
    void AddDuplicate(std::int32_t value, std::int32_t count);
    // The largest element; -2147483648 for an empty list.
    std::int32_t Max() const;
    // The sum, wrapping as a signed 32-bit number.
    std::int32_t Sum() const;
};

// Index lists of the triangulation, normals and octrees.
class TIntegerList : public TZidariValueList<std::int32_t> { };
class TLongWordList : public TZidariValueList<std::uint32_t> { };
class TCardinalList : public TZidariValueList<std::uint32_t> { };

class TBooleanList : public TZidariValueList<bool> {
public:
    // A new list, owned by the caller, with 1 for true and 0 for false.
    TLongIntList* ToLongInt() const;
};

// ---------------------------------------------------------------------------
// Object references

// References to objects of class T, which the list frees on deletion when it
// owns them. An owning list must not hold one object twice. The references
// lie in memory of the allocator.
template <class T, class TAllocator = std::allocator<T*>> class TZidariObjectList {
public:
    explicit TZidariObjectList(bool ownsObjects = true, const TAllocator& allocator = TAllocator())
        : m_items(allocator), m_ownsObjects(ownsObjects)
    {
    }
    ~TZidariObjectList() { Clear(); }
    TZidariObjectList(const TZidariObjectList&) = delete;
    TZidariObjectList& operator=(const TZidariObjectList&) = delete;

    bool OwnsObjects() const { return m_ownsObjects; }
    void SetOwnsObjects(bool owns) { m_ownsObjects = owns; }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    void SetCapacity(std::int32_t capacity)
    {
        if (capacity < Count() || capacity > 134217727)
            RaiseListCapacityError(capacity);
        m_items.reserve(static_cast<std::size_t>(capacity));
    }

    T* Items(std::int32_t index) const
    {
        CheckIndex(index);
        return m_items[static_cast<std::size_t>(index)];
    }
    // Replaces the reference; the old object is freed when owned.
    void SetItems(std::int32_t index, T* object)
    {
        CheckIndex(index);
        T*& slot = m_items[static_cast<std::size_t>(index)];
        if (m_ownsObjects && slot != object)
            delete slot;
        slot = object;
    }
    T* operator[](std::int32_t index) const { return Items(index); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    std::int32_t Add(T* object)
    {
        m_items.push_back(object);
        return Count() - 1;
    }
    void Insert(std::int32_t index, T* object)
    {
        if (index < 0 || index > Count())
            RaiseListIndexError(index);
        m_items.insert(m_items.begin() + index, object);
    }
    // Removes the reference and frees the object when owned.
    void Delete(std::int32_t index)
    {
        CheckIndex(index);
        T* object = m_items[static_cast<std::size_t>(index)];
        m_items.erase(m_items.begin() + index);
        if (m_ownsObjects)
            delete object;
    }
    // Removes the reference without freeing; returns the object.
    T* Extract(std::int32_t index)
    {
        CheckIndex(index);
        T* object = m_items[static_cast<std::size_t>(index)];
        m_items.erase(m_items.begin() + index);
        return object;
    }
    std::int32_t IndexOf(const T* object) const
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == object)
                return static_cast<std::int32_t>(i);
        return -1;
    }
    // Deletes the first reference to the object; its former index or -1.
    std::int32_t Remove(const T* object)
    {
        std::int32_t index = IndexOf(object);
        if (index >= 0)
            Delete(index);
        return index;
    }
    // Deletes every reference to the object; the number deleted.
    std::int32_t RemoveAll(const T* object)
    {
        std::int32_t removed = 0;
        std::int32_t i = 0;
        while (i < Count()) {
            if (m_items[static_cast<std::size_t>(i)] == object) {
                Delete(i);
                ++removed;
            } else {
                ++i;
            }
        }
        return removed;
    }
    void Clear()
    {
        std::vector<T*, TAllocator> items(m_items.get_allocator());
        items.swap(m_items);
        if (m_ownsObjects)
            for (T* object : items)
                delete object;
    }

    // The reference slot itself (for ListFreeAndNil and ListSetNil).
    T*& Slot(std::int32_t index)
    {
        CheckIndex(index);
        return m_items[static_cast<std::size_t>(index)];
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void CheckIndex(std::int32_t index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
    }

    std::vector<T*, TAllocator> m_items;
    bool m_ownsObjects;
};

// Frees the object at the index (nothing for null) and stores null there;
// the count does not change.
template <class T, class TAllocator> void ListFreeAndNil(TZidariObjectList<T, TAllocator>& list, std::int32_t index)
{
    T*& slot = list.Slot(index);
    T* object = slot;
    slot = nullptr;
    delete object;
}

// Stores null at the index without freeing.
template <class T, class TAllocator> void ListSetNil(TZidariObjectList<T, TAllocator>& list, std::int32_t index)
{
    list.Slot(index) = nullptr;
}

// Last in, first out, over an object list that does not own its objects.
template <class T> class TZidariObjectStack {
public:
    TZidariObjectStack() : m_list(false) { }
    std::int32_t Count() const { return m_list.Count(); }
    void SetCapacity(std::int32_t capacity) { m_list.SetCapacity(capacity); }
    T* Push(T* object)
    {
        m_list.Add(object);
        return object;
    }
    // Null when empty.
    T* Pop() { return Count() ? m_list.Extract(Count() - 1) : nullptr; }
    T* Peek() const { return Count() ? m_list.Last() : nullptr; }

private:
    TZidariObjectList<T> m_list;
};

// First in, first out, over an object list that does not own its objects.
template <class T> class TZidariObjectQueue {
public:
    TZidariObjectQueue() : m_list(false) { }
    std::int32_t Count() const { return m_list.Count(); }
    void SetCapacity(std::int32_t capacity) { m_list.SetCapacity(capacity); }
    T* Push(T* object)
    {
        m_list.Add(object);
        return object;
    }
    // Null when empty.
    T* Pop() { return Count() ? m_list.Extract(0) : nullptr; }
    T* Peek() const { return Count() ? m_list.First() : nullptr; }

private:
    TZidariObjectList<T> m_list;
};

// ---------------------------------------------------------------------------
// Event handlers

// A handler: a code address and an object address; called with the sender.
struct TNotifyEvent {
    using TCode = void (*)(void* data, void* sender);
    TCode Code = nullptr;
    void* Data = nullptr;

    bool operator==(const TNotifyEvent& o) const { return Code == o.Code && Data == o.Data; }
};

// The handler that calls Method on the object.
template <class TClass, void (TClass::*Method)(void* sender)> TNotifyEvent MakeNotifyEvent(TClass* object)
{
    TNotifyEvent e;
    e.Code = [](void* data, void* sender) { (static_cast<TClass*>(data)->*Method)(sender); };
    e.Data = object;
    return e;
}

class TNotifyEventList : public TZidariValueList<TNotifyEvent> {
public:
    // Deletes the first equal handler; its former index, -1 when absent.
    std::int32_t Remove(const TNotifyEvent& handler);
    // Calls every handler with a code address, in index order, over the
    // count taken before the first call.
    void ExecuteAll(void* sender) const;
};
