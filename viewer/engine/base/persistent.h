// Objects that can be assigned from one another, and the base of the X3D
// file items: it hands out interfaces without reference counting, so the
// object's owner alone decides its lifetime.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <cstdint>

class TPersistent {
public:
    virtual ~TPersistent() = default;
    // Copies what the source holds; EConvertError "Cannot assign a <source
    // class> to a <this class>." when neither side knows the other.
    virtual void Assign(const TPersistent& source);
    virtual const char* ClassName() const { return "TPersistent"; }

protected:
    // Called by Assign when this class cannot take the source: the source
    // may know how to fill dest.
    virtual void AssignTo(TPersistent& dest) const;
};

inline constexpr std::int32_t S_OK_Result = 0;
inline constexpr std::int32_t E_NOINTERFACE_Result = static_cast<std::int32_t>(0x80004002u);

class TNonRefCountedInterfacedPersistent : public TPersistent {
public:
    // References are not counted: both always give -1.
    std::int32_t _AddRef() { return -1; }
    std::int32_t _Release() { return -1; }

    // 0 and the interface when this object implements I, else E_NOINTERFACE
    // (0x80004002) and null.
    template <class I> std::int32_t QueryInterface(I*& object)
    {
        object = dynamic_cast<I*>(this);
        return object ? S_OK_Result : E_NOINTERFACE_Result;
    }

    const char* ClassName() const override { return "TNonRefCountedInterfacedPersistent"; }
};
