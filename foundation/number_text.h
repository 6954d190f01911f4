#pragma once
// Real numbers as text and rounding. FormatDouble*/ScanDoubleDef are the stored-file
// forms ("C" conventions whatever the process locale); StrToDoubleDef reads what the
// user typed (the user's notation, with an integer fallback).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

// The user's notation; failing that a leading integer (ok false), failing that def.
double StrToDoubleDef(const CPlStringW& text, double def, bool* ok = nullptr);
// One "%lf" number from the start of the text, or def; a reading that is not finite
// ("nan", "inf", a number beyond the double range) is no number. A number too small for
// a double is what the runtime makes of it (0 or a denormal), still a number.
double ScanDoubleDef(const CPlStringW& text, double def);

// One real number as "%lf" reads it at the cursor, which moves past it; false (cursor
// kept) when there is none or when the reading is not finite, as ScanDoubleDef refuses.
bool ScanFiniteDouble(const char*& cursor, double& value);
// One decimal integer as "%d" reads it (blanks, a sign, digits) at the cursor, which
// moves past it; false (cursor kept) when there is none or when it does not fit an int.
bool ScanDecimalInt(const char*& cursor, int& value);
// Up to count integers as a scan "%d~%d~..." reads them, each after the previous one's
// separator: how many were read. A number beyond the int range ends the scan as text
// that is no number does.
int ScanSeparatedInts(const char* text, char separator, int* values, int count);

// A read number converted to the integer type Int: the whole part (toward zero) of a real
// or the integer itself when it fits Int, otherwise def, so that neither a value beyond
// the range nor a real that is no number ever reaches an integer field.
template <class Int, class Number> constexpr Int IntegerOrDefault(Number value, Int def)
{
    static_assert(std::is_integral_v<Int> && std::is_arithmetic_v<Number>);
    if constexpr (std::is_floating_point_v<Number>) {
        // Both limits are exact doubles: min is a power of two, max + 1 rounds to one.
        constexpr double kBelow = static_cast<double>(std::numeric_limits<Int>::min()) - 1.0;
        constexpr double kAbove = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
        const double wide = static_cast<double>(value);
        return wide > kBelow && wide < kAbove ? static_cast<Int>(wide) : def;  // false for NaN
    } else {
        return std::in_range<Int>(value) ? static_cast<Int>(value) : def;
    }
}

// Numbers beyond this are no plan values (a position, size or height in plan units): a
// damaged or hostile file, never a drawing. The readers keep a field's value instead.
constexpr double kPlPlanNumberLimit = 1e11;
constexpr bool IsPlanNumber(double value)
{
    return value >= -kPlPlanNumberLimit && value <= kPlPlanNumberLimit;  // false for NaN
}

// The rule for every plan value taken in, whatever the way (a project or library file,
// the clipboard, a listing, a dialog): a number beyond plan numbers gives def; one that
// a stored file would write as 0 (its magnitude below half the last of the eight
// decimals, and -0) is 0. So what is taken in is what is saved and read back.
constexpr double kPlStoredNumberResolution = 0.5e-8;
double PlanNumberOr(double value, double def);

// A stored position or size as ScanDoubleDef reads it, under PlanNumberOr.
double ScanPlanNumber(const CPlStringW& text, double def);

// "%.8f" without trailing zeros and point; "%f" when the eighth decimal is not zero.
CPlStringA FormatDoubleA(double value);
CPlStringW FormatDoubleW(double value);
// The same text at out, which holds kStoredNumberCapacity bytes (room for a "%.8f" of
// -1e308): the end of the text. For the writers, which format a number per line.
constexpr size_t kStoredNumberCapacity = 340;
char* FormatDoubleTo(char* out, double value);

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

// Half away from zero into a 32-bit integer, held to its range (NaN gives 0): a point far
// outside any window still gives a pixel, never an undefined conversion.
int32_t RoundToPixel(double value);
// Half away from zero through a 32-bit integer (clamped to its range).
double RoundToInt(double value);
int RoundToIntInPlace(double& value);
// To hundredths: the rounded hundredfold times 0.01.
double RoundToCent(double value);
int RoundToCentInPlace(double& value);
