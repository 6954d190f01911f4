#pragma once
// Real numbers as text and rounding. FormatDouble*/ScanDoubleDef are the stored-file
// forms ("C" conventions whatever the process locale); StrToDoubleDef reads what the
// user typed (the user's notation, with an integer fallback).

#include "foundation/string_a.h"
#include "foundation/string_w.h"

// The user's notation; failing that a leading integer (ok false), failing that def.
double StrToDoubleDef(const CPlStringW& text, double def, bool* ok = nullptr);
// One "%lf" number from the start of the text, or def.
double ScanDoubleDef(const CPlStringW& text, double def);

// "%.8f" without trailing zeros and point; "%f" when the eighth decimal is not zero.
CPlStringA FormatDoubleA(double value);
CPlStringW FormatDoubleW(double value);

// Truncated toward zero and kept inside the 32-bit range (NaN gives 0): how the whole
// number of a real setting or a read price is stored.
inline int TruncateToInt(double value)
{
    if (value != value)
        return 0;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    if (value >= 2147483647.0)
        return 2147483647;
    return static_cast<int>(value);
}

// Half away from zero through a 32-bit integer (clamped to its range).
double RoundToInt(double value);
int RoundToIntInPlace(double& value);
// To hundredths: the rounded hundredfold times 0.01.
double RoundToCent(double value);
int RoundToCentInPlace(double& value);
