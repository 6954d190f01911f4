#include "foundation/number_text.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// round(magnitude * scale), ties to even as std::to_chars rounds, exactly from the binary
// value: a double below 1e10 is m * 2^-s, and m * 10^8 fits 128 bits. False for a
// magnitude of 1e10 or more (or no number), whose digits std::to_chars writes.
bool ScaledMagnitude(double magnitude, uint64_t scale, uint64_t& scaled)
{
    if (!(magnitude < 1e10))
        return false;
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const int exponent = static_cast<int>(bits >> 52);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mantissa = exponent == 0 ? fraction : fraction | uint64_t{1} << 52;
    // Below 1e10 the mantissa of 53 bits carries at least 19 binary places.
    const int shift = exponent == 0 ? 1074 : 1075 - exponent;
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * scale;
    if (shift >= 128) {
        // product < 2^81 lies below half of 2^shift
        scaled = 0;
        return true;
    }
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const unsigned __int128 rest = product & ((half << 1) - 1);
    uint64_t rounded = static_cast<uint64_t>(product >> shift);
    if (rest > half || (rest == half && (rounded & 1) != 0))
        ++rounded;
    scaled = rounded;
    return true;
}

// The whole part, a point and the decimals digits of fraction, a number of 10^decimals.
char* WriteFixed(char* out, uint64_t whole, uint32_t fraction, int decimals)
{
    out = std::to_chars(out, out + 20, whole).ptr;
    if (decimals == 0)
        return out;
    *out++ = '.';
    // Two digits a step, from the last.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    int i = decimals;
    for (; i >= 2; i -= 2) {
        std::memcpy(out + i - 2, kPairs + 2 * (fraction % 100), 2);
        fraction /= 100;
    }
    if (i == 1)
        out[0] = static_cast<char>('0' + fraction);
    return out + decimals;
}

// The stored-file text of a real number, exactly what "%.8f" and "%f" write in the "C"
// locale, without touching any locale. Numbers of ordinary size are written from their
// exact binary value, several times faster than std::to_chars with a precision; what it
// calls is inlined, as the writers format a number per line.
[[gnu::flatten]] char* WriteStoredNumber(char* out, double value)
{
    constexpr uint64_t kScale8 = 100000000;
    constexpr uint64_t kScale6 = 1000000;
    const double magnitude = std::fabs(value);
    uint64_t scaled = 0;
    if (ScaledMagnitude(magnitude, kScale8, scaled)) {
        // A number that shows as zero is written without a sign: "-0" would read back
        // as a value no one entered.
        if (scaled % 10 != 0) {
            ScaledMagnitude(magnitude, kScale6, scaled);
            if (std::signbit(value) && scaled != 0)
                *out++ = '-';
            return WriteFixed(out, scaled / kScale6, static_cast<uint32_t>(scaled % kScale6), 6);
        }
        if (std::signbit(value) && scaled != 0)
            *out++ = '-';
        auto fraction = static_cast<uint32_t>(scaled % kScale8);
        int decimals = 0;
        if (fraction != 0) {
            // The trailing zeros (at most seven) in three steps rather than one by one.
            decimals = 8;
            if (fraction % 10000 == 0) {
                fraction /= 10000;
                decimals -= 4;
            }
            if (fraction % 100 == 0) {
                fraction /= 100;
                decimals -= 2;
            }
            if (fraction % 10 == 0) {
                fraction /= 10;
                decimals -= 1;
            }
        }
        return WriteFixed(out, scaled / kScale8, fraction, decimals);
    }
    // Room for the longest "%.8f" text of a double (309 integer digits), so huge values
    // come out whole instead of cut.
    char* const end = out + kStoredNumberCapacity;
    char* last = std::to_chars(out, end, value, std::chars_format::fixed, 8).ptr;
    if (last[-1] != '0') {
        last = std::to_chars(out, end, value, std::chars_format::fixed, 6).ptr;
    } else {
        while (last[-1] == '0')
            --last;
        if (last[-1] == '.')
            --last;
    }
    return last;
}

std::string StoredNumberText(double value)
{
    char buffer[kStoredNumberCapacity];
    return std::string(buffer, WriteStoredNumber(buffer, value));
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

double PlanNumberOr(double value, double def)
{
    if (!IsPlanNumber(value))
        return def;
    // Below what a stored file resolves, and -0: the 0 they are saved as.
    return std::fabs(value) < kPlStoredNumberResolution ? 0.0 : value;
}

double ScanPlanNumber(const CPlStringW& text, double def)
{
    return PlanNumberOr(ScanDoubleDef(text, def), def);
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

char* FormatDoubleTo(char* out, double value)
{
    return WriteStoredNumber(out, value);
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

int32_t RoundToPixel(double value)
{
    return RoundHalfAway(value);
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
