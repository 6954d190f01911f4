#pragma once
// What placed objects need of the application core, which owns the current project and
// the object library: the core implements this interface and installs it at start-up.
// Until then (and in tools and tests) the bodies here answer as a core with no project
// and an empty library would.

#include <cstdint>

#include "foundation/string_w.h"

class CPlProjectUnits;

class IPlPartCore {
public:
    // The core's start-up has completed, so library item names can be asked for.
    // Default: false.
    virtual bool StartupCompleted();
    // ZHeight of the first object of the core's object library with this LibObjID; -1.0
    // when there is none. Default: -1.0.
    virtual double LibraryPartZHeight(int32_t libObjId);
    // WrlProto of that object; empty when there is none. Default: empty.
    virtual CPlStringW LibraryPartWrlProto(int32_t libObjId);
    // The type of the library page with this name (1..13 built-in pages, 30 for
    // user-named ones), adding a user-named page when no page has the name. Default: the
    // built-in page whose key is the name, else 30.
    virtual int32_t FindOrAddLibraryPage(const CPlStringW& name);
    // The rounding and base zoom of the current project; null when there is none.
    // Default: null.
    virtual const CPlProjectUnits* CurrentProjectUnits();

protected:
    // The installed object outlives every use and is never deleted through the interface.
    ~IPlPartCore() = default;
};

// Installs the core's implementation; null brings the defaults back.
void SetPartCore(IPlPartCore* core);
// Never null.
IPlPartCore& CurrentPartCore();
