#pragma once
// A value that its copies share until one of them is changed, for a large value that most
// holders leave as they were given it: read through * and ->, changed through Edit(), which
// first makes the value this holder's own when others share it.

#include <memory>

template <class T> class CPlSharedValue {
public:
    // One shared default value for every holder made without one.
    CPlSharedValue() : m_value(DefaultValue()) { }
    CPlSharedValue& operator=(const T& value)
    {
        m_value = std::make_shared<T>(value);
        return *this;
    }

    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }

    T& Edit()
    {
        if (m_value.use_count() != 1)
            m_value = std::make_shared<T>(*m_value);
        // The holder is the value's only owner now, and every value is made non-const.
        return const_cast<T&>(*m_value);
    }

private:
    static const std::shared_ptr<const T>& DefaultValue()
    {
        static const std::shared_ptr<const T> value = std::make_shared<T>();
        return value;
    }

    std::shared_ptr<const T> m_value;
};
