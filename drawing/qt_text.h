#pragma once
// Texts between the portable code's UTF-16 strings and Qt's, both ways, whole (a NUL
// inside a text is kept).

#include <QString>

#include "foundation/string_w.h"

inline QString QtText(const CPlStringW& text)
{
    return QString::fromUtf16(text.CStr(), static_cast<qsizetype>(text.Length()));
}

inline CPlStringW PlText(const QString& text)
{
    return CPlStringW(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
}
