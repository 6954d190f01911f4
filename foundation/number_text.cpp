#include "foundation/number_text.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/c_locale.h"
#include "foundation/float_text.h"
#include "foundation/format_settings.h"

namespace {

// Half away from zero, truncated into a 32-bit integer; beyond its range the nearest
// end of the range (NaN gives 0) rather than an undefined conversion.
int RoundHalfAway(double value)
{
    const double shifted = value < 0 ? value - 0.5 : (value > 0 ? value + 0.5 : 0.0);
    if (std::isnan(shifted))
        return 0;
    if (shifted >= 2147483648.0)
        return INT_MAX;
    if (shifted <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(shifted);
}

// The stored-file text of a real number. std::to_chars with a precision writes exactly
// what "%.8f" and "%f" write in the "C" locale, without touching any locale.
std::string StoredNumberText(double value)
{
    // Room for the longest "%.8f" text of a double (309 integer digits), so huge values
    // come out whole instead of cut.
    char buffer[340];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8).ptr;
    if (end[-1] != '0') {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
    } else {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    return std::string(buffer, end);
}

}  // namespace

double StrToDoubleDef(const CPlStringW& text, double def, bool* ok)
{
    constexpr int kNoNumber = -85975;
    if (ok)
        *ok = true;
    double value = 0;
    bool tooLarge = false;
    if (TextToFloat(text, CPlFormatSettings::Current(), value, &tooLarge))
        return value;
    if (ok)
        *ok = false;
    // A whole number too large for a double is no number, not its first digits.
    if (tooLarge)
        return def;
    const int integer = text.ToInt(kNoNumber);
    return integer == kNoNumber ? def : integer;
}

double ScanDoubleDef(const CPlStringW& text, double def)
{
    // The units up to the first zero as bytes; a unit outside ASCII stops the scan.
    const char16_t* units = text.c_str();
    const size_t length = std::char_traits<char16_t>::length(units);
    char small[128];
    std::string large;
    char* bytes = small;
    if (length >= sizeof small) {
        large.resize(length);
        bytes = large.data();
    }
    for (size_t i = 0; i < length; ++i)
        bytes[i] = units[i] < 0x80 ? static_cast<char>(units[i]) : '\x7f';
    bytes[length] = '\0';

    const char* cursor = bytes;
    double value = 0;
    return ScanFiniteDouble(cursor, value) ? value : def;
}

bool ScanFiniteDouble(const char*& cursor, double& value)
{
    // strtod reads the texts "%lf" reads, among them "nan", "inf" and numbers beyond the
    // double range (as inf): none of them is a number any field can hold.
    char* stop = nullptr;
    const double read = strtod_l(cursor, &stop, CPlCLocaleScope::CLocale());
    if (stop == cursor || !std::isfinite(read))
        return false;
    value = read;
    cursor = stop;
    return true;
}

bool ScanDecimalInt(const char*& cursor, int& value)
{
    // strtoll reads the texts "%d" reads but tells when the number is too large.
    char* stop = nullptr;
    errno = 0;
    const long long read = strtoll_l(cursor, &stop, 10, CPlCLocaleScope::CLocale());
    if (stop == cursor || errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int>(read);
    cursor = stop;
    return true;
}

int ScanSeparatedInts(const char* text, char separator, int* values, int count)
{
    int read = 0;
    while (read < count && ScanDecimalInt(text, values[read])) {
        ++read;
        if (*text != separator)
            break;
        ++text;
    }
    return read;
}

CPlStringA FormatDoubleA(double value)
{
    return StoredNumberText(value);
}

CPlStringW FormatDoubleW(double value)
{
    const std::string text = StoredNumberText(value);
    return std::u16string(text.begin(), text.end());
}

double RoundToInt(double value)
{
    return RoundHalfAway(value);
}

int RoundToIntInPlace(double& value)
{
    const int rounded = RoundHalfAway(value);
    value = rounded;
    return rounded;
}

double RoundToCent(double value)
{
    return RoundHalfAway(value * 100) * 0.01;
}

int RoundToCentInPlace(double& value)
{
    const int cents = RoundHalfAway(value * 100);
    value = cents * 0.01;
    return cents;
}
