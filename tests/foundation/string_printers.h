#pragma once
// Readable failure messages for the string classes (UTF-8 on the test output).

#include <ostream>

#include "foundation/code_page.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

inline void PrintTo(const CPlStringW& text, std::ostream* os)
{
    *os << "u\"" << WideToUtf8(CPlStringW(text.c_str(), text.Length())) << "\" (" << text.size() << " units)";
}

inline void PrintTo(const CPlStringA& text, std::ostream* os)
{
    *os << '"' << static_cast<const std::string&>(text) << "\" (" << text.size() << " bytes)";
}
