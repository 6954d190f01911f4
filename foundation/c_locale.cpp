#include "foundation/c_locale.h"

locale_t CPlCLocaleScope::CLocale()
{
    // Created once and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

CPlCLocaleScope::CPlCLocaleScope() : m_previous(uselocale(CLocale())) { }

CPlCLocaleScope::~CPlCLocaleScope()
{
    uselocale(m_previous);
}
