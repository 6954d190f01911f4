// Case mapping by the plain per-unit table of Unicode, the same in every process
// locale (file-system casing: no linguistic rules, surrogates left alone).

#include <array>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

#include "foundation/code_page.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

namespace {

locale_t CaseLocale()
{
    // C.UTF-8 carries the full Unicode case table; plain "C" would map ASCII only.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

char16_t MapUnit(char16_t unit, bool upper, locale_t locale)
{
    if (unit < 0x80) {
        if (upper)
            return unit >= u'a' && unit <= u'z' ? unit - 0x20 : unit;
        return unit >= u'A' && unit <= u'Z' ? unit + 0x20 : unit;
    }
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    const wint_t mapped = upper ? towupper_l(unit, locale) : towlower_l(unit, locale);
    // A mapping that leaves the 16-bit range (none today) keeps the unit as it is.
    if (mapped > 0xFFFF || (mapped >= 0xD800 && mapped <= 0xDFFF))
        return unit;
    return static_cast<char16_t>(mapped);
}

CPlStringW MapText(const CPlStringW& text, bool upper)
{
    const locale_t locale = CaseLocale();
    const char16_t* units = text.c_str();
    const size_t length = std::char_traits<char16_t>::length(units);
    CPlStringW result;
    result.resize(length);
    for (size_t i = 0; i < length; ++i)
        result[i] = MapUnit(units[i], upper, locale);
    return result;
}

// Lower case of every byte of the ANSI code page; bytes without a lower-case form in
// the code page (and bytes it does not define) stay as they are.
const std::array<unsigned char, 256>& AnsiLowerTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        const locale_t locale = CaseLocale();
        for (int b = 0; b < 256; ++b) {
            t[b] = static_cast<unsigned char>(b);
            if (b == 0)
                continue;
            const CPlStringW wide = AnsiToWide(CPlStringA(std::string(1, static_cast<char>(b))));
            if (wide.size() != 1 || wide[0] == 0xFFFD)
                continue;
            const char16_t lower = MapUnit(wide[0], false, locale);
            if (lower == wide[0])
                continue;
            const CPlStringA back = WideToAnsi(CPlStringW(lower));
            if (back.size() == 1 && back[0] != '?')
                t[b] = static_cast<unsigned char>(back[0]);
        }
        return t;
    }();
    return table;
}

}  // namespace

CPlStringW CPlStringW::Lower() const
{
    return MapText(*this, false);
}

CPlStringW CPlStringW::Upper() const
{
    return MapText(*this, true);
}

CPlStringA CPlStringA::Lower() const
{
    const auto& table = AnsiLowerTable();
    const char* bytes = c_str();
    const size_t length = std::char_traits<char>::length(bytes);
    CPlStringA result;
    result.resize(length);
    for (size_t i = 0; i < length; ++i)
        result[i] = static_cast<char>(table[static_cast<unsigned char>(bytes[i])]);
    return result;
}
