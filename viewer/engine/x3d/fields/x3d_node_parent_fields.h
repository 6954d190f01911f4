// The node-valued fields that hold a node, one entry per reference, in the
// order they were added. A node read from a file is nearly always held by
// one field: that one entry lives in the list itself, so the thousands of
// nodes of a file need no allocation of their own for it, and freeing the
// graph reads no separate memory per node.
#pragma once

#include "viewer/engine/base/value_lists.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TX3DField;

class TX3DNodeParentFields {
public:
    std::int32_t Count() const { return m_many ? static_cast<std::int32_t>(m_many->size()) : m_one ? 1 : 0; }
    // EListError for a bad index.
    TX3DField* Items(std::int32_t index) const
    {
        CheckIndex(index);
        return m_many ? (*m_many)[static_cast<std::size_t>(index)] : m_one;
    }
    void Add(TX3DField* field)
    {
        if (!m_many && !m_one && field) {
            m_one = field;
            return;
        }
        if (!m_many) {
            m_many = std::make_unique<std::vector<TX3DField*>>();
            if (m_one)
                m_many->push_back(std::exchange(m_one, nullptr));
        }
        m_many->push_back(field);
    }
    // The first entry of the field, -1 when none.
    std::int32_t IndexOf(const TX3DField* field) const
    {
        if (!m_many)
            return m_one && m_one == field ? 0 : -1;
        for (std::size_t i = 0; i < m_many->size(); ++i)
            if ((*m_many)[i] == field)
                return static_cast<std::int32_t>(i);
        return -1;
    }
    // Removes the entry; the later ones move up.
    void Delete(std::int32_t index)
    {
        CheckIndex(index);
        if (m_many)
            m_many->erase(m_many->begin() + index);
        else
            m_one = nullptr;
    }

private:
    void CheckIndex(std::int32_t index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
    }

    // The entries once there have been two (or a null one), made then: a
    // node held by many fields (one USEd thousands of times) is rare.
    std::unique_ptr<std::vector<TX3DField*>> m_many;
    // Else the only entry, when not null.
    TX3DField* m_one = nullptr;
};
