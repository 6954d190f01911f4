#include "viewer/engine/base/dyn_lib.h"

#include <dlfcn.h>

TDynLib::TDynLib(const std::string& name, void* handle) : m_handle(handle), m_name(name)
{
    Check(handle != nullptr, "TDynLib can not be created with invalid DynLibHandle");
}

TDynLib::~TDynLib()
{
    dlclose(m_handle);
}

std::unique_ptr<TDynLib> TDynLib::Load(const std::string& name, bool raiseExceptionOnError)
{
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (raiseExceptionOnError)
            throw EDynLibError("Can't load library \"" + name + "\"");
        return nullptr;
    }
    return std::make_unique<TDynLib>(name, handle);
}

void* TDynLib::Symbol(const char* symbolName)
{
    dlerror();
    void* address = dlsym(m_handle, symbolName);
    if (address || !dlerror())
        return address;
    std::string text = std::string("Symbol \"") + symbolName + "\" not found in library \"" + m_name + "\"";
    switch (m_symbolErrorBehaviour) {
    case SymbolErrorRaise: throw EDynLibError(text);
    case SymbolErrorReturnNull: return nullptr;
    case SymbolErrorWarnAndReturnNull: WarningWrite(text); return nullptr;
    }
    throw EInternalError("SymbolErrorBehaviour=?");
}
