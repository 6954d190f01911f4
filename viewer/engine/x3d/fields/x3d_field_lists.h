// The lists in which nodes keep their fields and events, the registry that
// maps X3D field type names ("SFVec3f", "MFString") to field classes, and
// the text of a set of change flags.
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_field_block.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <initializer_list>
#include <string>
#include <string_view>

class TX3DFieldOrEventList : public TZidariObjectList<TX3DFieldOrEvent> {
public:
    explicit TX3DFieldOrEventList(bool ownsItems) : TZidariObjectList<TX3DFieldOrEvent>(ownsItems) { }
};

// Memory for the list of a node's fields or events in the block the node
// makes its tables' items in, when given one, else on the heap: one
// allocation fewer per list of every node read. What a list gives back to
// the block stays there until the block goes.
template <class T> class TX3DNodeItemsAllocator {
public:
    using value_type = T;

    TX3DNodeItemsAllocator() = default;
    explicit TX3DNodeItemsAllocator(TX3DNodeFieldBlock* block) : m_block(block) { }
    template <class U> TX3DNodeItemsAllocator(const TX3DNodeItemsAllocator<U>& other) : m_block(other.Block()) { }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        return static_cast<T*>(m_block ? m_block->Allocate(bytes) : ::operator new(bytes));
    }
    void deallocate(T* items, std::size_t) noexcept
    {
        if (!m_block)
            ::operator delete(items);
    }
    TX3DNodeFieldBlock* Block() const { return m_block; }
    template <class U> bool operator==(const TX3DNodeItemsAllocator<U>& other) const
    {
        return m_block == other.Block();
    }

private:
    TX3DNodeFieldBlock* m_block = nullptr;
};

class TX3DFieldList : public TZidariObjectList<TX3DField, TX3DNodeItemsAllocator<TX3DField*>> {
public:
    explicit TX3DFieldList(bool ownsItems, TX3DNodeFieldBlock* block = nullptr)
        : TZidariObjectList<TX3DField, TX3DNodeItemsAllocator<TX3DField*>>(ownsItems,
                                                                           TX3DNodeItemsAllocator<TX3DField*>(block))
    {
    }

    // The first field that answers to the name (IsName), -1 when none.
    std::int32_t IndexOfName(std::string_view name) const;
    // "set_<field>" finds the field's in event, "<field>_changed" its out
    // event (both case-sensitive); -1 when there is no such exposed field.
    std::int32_t IndexOfExposedEvent(std::string_view eventName, TX3DEvent*& event) const;
};

class TX3DEventList : public TZidariObjectList<TX3DEvent, TX3DNodeItemsAllocator<TX3DEvent*>> {
public:
    explicit TX3DEventList(bool ownsItems, TX3DNodeFieldBlock* block = nullptr)
        : TZidariObjectList<TX3DEvent, TX3DNodeItemsAllocator<TX3DEvent*>>(ownsItems,
                                                                           TX3DNodeItemsAllocator<TX3DEvent*>(block))
    {
    }

    std::int32_t IndexOfName(std::string_view name) const;
};

// The field classes by X3D type name, in registration order; the first
// registration of a name wins.
class TX3DFieldsManager {
public:
    void RegisterClass(TX3DFieldClass fieldClass);
    void RegisterClasses(std::initializer_list<TX3DFieldClass> fieldClasses);
    // Exact (case-sensitive) name; null when not registered.
    TX3DFieldClass X3DTypeToClass(std::string_view typeName) const;

private:
    TStringListCaseSens m_classes;
};

// The process-wide registry, made on first use. The field classes of this
// folder, SFNode and MFNode last, are registered when the program starts.
TX3DFieldsManager& FieldsManagerInstance();
// Registers the single- and multiple-value classes and the node-valued
// ones (done once at start).
void InitializeX3DFieldsUnit();
// Frees the registry.
void FinalizeX3DFieldsUnit();

// The display text of a change flag.
const char* X3DChangeFlagText(TX3DChangeFlag flag);
// "[" + the texts of the set flags in bit order joined by "," + "]".
std::string ChangeFlagsToStr(const TX3DChanges& flags);
