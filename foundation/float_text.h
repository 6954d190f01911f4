#pragma once
// Real numbers in the user's notation: the general and the grouped fixed forms shown
// to the user, and the reading of a typed number.

#include "foundation/format_settings.h"
#include "foundation/string_w.h"

// General form: at most precision significant digits, trailing zeros dropped; scientific
// ("1E20", "1.5E-7") from 10^precision up and below 0.00001 in magnitude.
CPlStringW FloatToGeneralText(double value, int precision, const CPlFormatSettings& settings);
// Fixed form with thousands separators and digits decimals, first rounded to precision
// significant digits; the general form when the integer part has more than precision digits.
CPlStringW FloatToNumberText(double value, int precision, int digits, const CPlFormatSettings& settings);
// The whole text as one number in the user's notation: blanks around it, an optional
// sign, digits with an optional decimal separator, an optional exponent. False otherwise,
// also for a number beyond the double range (then *tooLarge is set when given).
bool TextToFloat(const CPlStringW& text, const CPlFormatSettings& settings, double& value, bool* tooLarge = nullptr);
