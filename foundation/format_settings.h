#pragma once
// The user's number notation for texts shown to and typed by the user: decimal and
// thousands separators taken from the process's current LC_NUMERIC at each call.
// File numbers never go this way (see number_text.h).

#include <stdexcept>
#include <string>

#include "platform/exceptions.h"

struct CPlFormatSettings {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = 0;  // 0: the notation has no grouping character

    // The override when one is installed, otherwise the process's LC_NUMERIC.
    static CPlFormatSettings Current();
    // For tests: pin the settings regardless of the process locale.
    static void SetOverride(const CPlFormatSettings& settings);
    static void ClearOverride();
};

// CPlStringW::ToDouble raises the class library's EConvertError for text that is not a
// number in the user's notation.
