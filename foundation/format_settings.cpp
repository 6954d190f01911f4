#include "foundation/format_settings.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <optional>

namespace {

std::mutex g_overrideMutex;
std::optional<CPlFormatSettings> g_override;

// The first character of a localeconv() text in the locale's own encoding; 0 for none.
char16_t FirstChar(const char* text)
{
    if (!text || !*text)
        return 0;
    std::mbstate_t state{};
    wchar_t wide = 0;
    const size_t rc = std::mbrtowc(&wide, text, std::strlen(text), &state);
    if (rc == static_cast<size_t>(-1) || rc == static_cast<size_t>(-2) || wide > 0xFFFF)
        return static_cast<unsigned char>(text[0]) < 0x80 ? static_cast<char16_t>(text[0]) : 0;
    return static_cast<char16_t>(wide);
}

}  // namespace

CPlFormatSettings CPlFormatSettings::Current()
{
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        if (g_override)
            return *g_override;
    }
    CPlFormatSettings settings;
    const lconv* conventions = std::localeconv();
    const char16_t decimal = FirstChar(conventions->decimal_point);
    settings.DecimalSeparator = decimal ? decimal : u'.';
    settings.ThousandSeparator = FirstChar(conventions->thousands_sep);
    return settings;
}

void CPlFormatSettings::SetOverride(const CPlFormatSettings& settings)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_override = settings;
}

void CPlFormatSettings::ClearOverride()
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_override.reset();
}
