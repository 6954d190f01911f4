#pragma once
// The C runtime's "C" conventions on the calling thread, whatever the process locale
// (the user-interface toolkit sets the process locale from the environment).

#include <locale.h>

// Switches the calling thread to the "C" locale for its lifetime.
class CPlCLocaleScope {
public:
    CPlCLocaleScope();
    ~CPlCLocaleScope();
    CPlCLocaleScope(const CPlCLocaleScope&) = delete;
    CPlCLocaleScope& operator=(const CPlCLocaleScope&) = delete;

    // The cached "C" locale object.
    static locale_t CLocale();

private:
    locale_t m_previous;
};
