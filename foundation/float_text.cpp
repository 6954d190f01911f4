#include "foundation/float_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/c_locale.h"

namespace {

// A value as decimal digits: value = 0.d1d2...dn * 10^exponent, no trailing zeros.
struct CDecimal {
    bool negative = false;
    std::string digits;  // empty for zero
    int exponent = 0;
};

// Seventeen significant digits identify every double; rounding to fewer is done on
// these digits, half away from zero, as the user-facing conversions do.
CDecimal ToDecimal(double value)
{
    CDecimal d;
    d.negative = std::signbit(value);
    if (value == 0)
        return d;
    char buffer[40];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 16);
    const std::string text(buffer, end);  // "d.dddddddddddddddde+XX"
    const size_t e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps the first keep digits, rounding half away from zero.
void RoundDigits(CDecimal& d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

void AppendAscii(CPlStringW& out, const std::string& text)
{
    out.append(text.begin(), text.end());
}

bool SpecialText(double value, CPlStringW& out)
{
    if (std::isnan(value)) {
        out = u"NAN";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? u"-INF" : u"INF";
        return true;
    }
    return false;
}

CPlStringW GeneralText(const CDecimal& d, int precision, const CPlFormatSettings& settings)
{
    CPlStringW out;
    if (d.digits.empty())
        return CPlStringW(u"0");
    if (d.negative)
        out.push_back(u'-');
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent > precision || d.exponent < -4) {
        out.push_back(d.digits[0]);
        if (count > 1) {
            out.push_back(settings.DecimalSeparator);
            AppendAscii(out, d.digits.substr(1));
        }
        out.push_back(u'E');
        AppendAscii(out, std::to_string(d.exponent - 1));
    } else if (d.exponent <= 0) {
        out.push_back(u'0');
        out.push_back(settings.DecimalSeparator);
        out.append(static_cast<size_t>(-d.exponent), u'0');
        AppendAscii(out, d.digits);
    } else {
        AppendAscii(out, d.digits.substr(0, std::min(count, d.exponent)));
        if (count < d.exponent)
            out.append(static_cast<size_t>(d.exponent - count), u'0');
        if (count > d.exponent) {
            out.push_back(settings.DecimalSeparator);
            AppendAscii(out, d.digits.substr(d.exponent));
        }
    }
    return out;
}

}  // namespace

CPlStringW FloatToGeneralText(double value, int precision, const CPlFormatSettings& settings)
{
    CPlStringW out;
    if (SpecialText(value, out))
        return out;
    CDecimal d = ToDecimal(value);
    RoundDigits(d, precision);
    return GeneralText(d, precision, settings);
}

CPlStringW FloatToNumberText(double value, int precision, int digits, const CPlFormatSettings& settings)
{
    CPlStringW out;
    if (SpecialText(value, out))
        return out;
    digits = std::clamp(digits, 0, 18);
    CDecimal d = ToDecimal(value);
    RoundDigits(d, std::min(precision, d.exponent + digits));
    if (d.exponent > precision && !d.digits.empty())
        return GeneralText(d, precision, settings);

    const int count = static_cast<int>(d.digits.size());
    auto digitAt = [&](int position) {  // position 0 is the first digit after 0.
        return position >= 0 && position < count ? static_cast<char16_t>(d.digits[position]) : u'0';
    };
    if (d.negative && !d.digits.empty())
        out.push_back(u'-');
    const int integerDigits = d.digits.empty() ? 0 : d.exponent;
    if (integerDigits <= 0) {
        out.push_back(u'0');
    } else {
        for (int i = 0; i < integerDigits; ++i) {
            if (i > 0 && (integerDigits - i) % 3 == 0 && settings.ThousandSeparator)
                out.push_back(settings.ThousandSeparator);
            out.push_back(digitAt(i));
        }
    }
    if (digits > 0) {
        out.push_back(settings.DecimalSeparator);
        const int first = d.digits.empty() ? 0 : d.exponent;
        for (int i = 0; i < digits; ++i)
            out.push_back(d.digits.empty() ? u'0' : digitAt(first + i));
    }
    return out;
}

bool TextToFloat(const CPlStringW& text, const CPlFormatSettings& settings, double& value, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;

    // Rewritten in the "C" notation for the runtime's exact conversion.
    std::string number;
    size_t i = begin;
    auto isDigit = [&](size_t at) { return at < end && text[at] >= u'0' && text[at] <= u'9'; };
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        number.push_back(static_cast<char>(text[i++]));
    int mantissaDigits = 0;
    while (isDigit(i)) {
        number.push_back(static_cast<char>(text[i++]));
        ++mantissaDigits;
    }
    if (i < end && text[i] == settings.DecimalSeparator) {
        number.push_back('.');
        ++i;
        while (isDigit(i)) {
            number.push_back(static_cast<char>(text[i++]));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        number.push_back('e');
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            number.push_back(static_cast<char>(text[i++]));
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            number.push_back(static_cast<char>(text[i++]));
    }
    if (i != end)
        return false;

    errno = 0;
    char* stop = nullptr;
    const double result = strtod_l(number.c_str(), &stop, CPlCLocaleScope::CLocale());
    // Too large for a double is no number; too small reads as what the runtime gives.
    if (errno == ERANGE && std::isinf(result)) {
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    value = result;
    return true;
}
