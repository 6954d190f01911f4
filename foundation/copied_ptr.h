#pragma once
// A unique_ptr whose copies copy the object it owns, for a value that is mostly absent and
// so is kept apart from the object holding it.

#include <memory>

template <class T> class CPlCopiedPtr : public std::unique_ptr<T> {
public:
    using std::unique_ptr<T>::unique_ptr;
    CPlCopiedPtr() = default;
    CPlCopiedPtr(std::unique_ptr<T>&& owned) noexcept : std::unique_ptr<T>(std::move(owned)) { }
    CPlCopiedPtr(const CPlCopiedPtr& other) : std::unique_ptr<T>(other ? std::make_unique<T>(*other) : nullptr) { }
    CPlCopiedPtr(CPlCopiedPtr&&) noexcept = default;
    CPlCopiedPtr& operator=(const CPlCopiedPtr& other)
    {
        if (this != &other)
            this->reset(other ? new T(*other) : nullptr);
        return *this;
    }
    CPlCopiedPtr& operator=(CPlCopiedPtr&&) noexcept = default;
    CPlCopiedPtr& operator=(std::unique_ptr<T>&& owned) noexcept
    {
        std::unique_ptr<T>::operator=(std::move(owned));
        return *this;
    }
};
