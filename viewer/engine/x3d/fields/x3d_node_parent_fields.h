// The node-valued fields that hold a node, one entry per reference, in the
// order they were added. A node read from a file is nearly always held by
// one field: that one entry lives in the list itself, so the thousands of
// nodes of a file need no allocation of their own for it, and freeing the
// graph reads no separate memory per node.
#pragma once

#include "viewer/engine/base/value_lists.h"

#include <cstdint>
#include <vector>

class TX3DField;

class TX3DNodeParentFields {
public:
    std::int32_t Count() const { return m_inline ? 1 : static_cast<std::int32_t>(m_many.size()); }
    // EListError for a bad index.
    TX3DField* Items(std::int32_t index) const
    {
        CheckIndex(index);
        return m_inline ? m_one : m_many[static_cast<std::size_t>(index)];
    }
    void Add(TX3DField* field)
    {
        if (!m_inline && m_many.empty()) {
            m_one = field;
            m_inline = true;
            return;
        }
        if (m_inline) {
            m_many.push_back(m_one);
            m_inline = false;
        }
        m_many.push_back(field);
    }
    // The first entry of the field, -1 when none.
    std::int32_t IndexOf(const TX3DField* field) const
    {
        if (m_inline)
            return m_one == field ? 0 : -1;
        for (std::size_t i = 0; i < m_many.size(); ++i)
            if (m_many[i] == field)
                return static_cast<std::int32_t>(i);
        return -1;
    }
    // Removes the entry; the later ones move up.
    void Delete(std::int32_t index)
    {
        CheckIndex(index);
        if (m_inline)
            m_inline = false;
        else
            m_many.erase(m_many.begin() + index);
    }

private:
    void CheckIndex(std::int32_t index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
    }

    // The only entry while m_inline; else the entries are m_many.
    TX3DField* m_one = nullptr;
    bool m_inline = false;
    std::vector<TX3DField*> m_many;
};
