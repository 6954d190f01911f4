// Optional libraries bound at run time by name; a missing one disables the
// features that need it and is never fatal at start.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <memory>
#include <string>

ZIDARI_EXCEPTION_CLASS(EDynLibError, Exception);

enum TDynLibSymbolErrorBehaviour { SymbolErrorRaise = 0, SymbolErrorReturnNull = 1, SymbolErrorWarnAndReturnNull = 2 };

// A loaded library, unloaded when the object is destroyed (the addresses
// got from it become invalid then).
class TDynLib {
public:
    // Stores both; a null handle fails Check.
    TDynLib(const std::string& name, void* handle);
    ~TDynLib();
    TDynLib(const TDynLib&) = delete;
    TDynLib& operator=(const TDynLib&) = delete;

    // Loads the library file by that one name (the system's library search
    // applies). On failure throws EDynLibError "Can't load library "<name>""
    // or, with raiseExceptionOnError clear, returns null.
    static std::unique_ptr<TDynLib> Load(const std::string& name, bool raiseExceptionOnError = true);

    // The address of the exported symbol; a missing one as SymbolErrorBehaviour says.
    void* Symbol(const char* symbolName);

    void* Handle() const { return m_handle; }
    const std::string& Name() const { return m_name; }
    TDynLibSymbolErrorBehaviour SymbolErrorBehaviour() const { return m_symbolErrorBehaviour; }
    void SetSymbolErrorBehaviour(TDynLibSymbolErrorBehaviour b) { m_symbolErrorBehaviour = b; }

private:
    void* m_handle;
    std::string m_name;
    TDynLibSymbolErrorBehaviour m_symbolErrorBehaviour = SymbolErrorRaise;
};
