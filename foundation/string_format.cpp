// Formatting and number reading of the string classes. Everything of the C runtime's
// kind runs in the "C" locale on the calling thread; the user-facing real-number texts
// use CPlFormatSettings.

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/types.h>

#include "foundation/c_locale.h"
#include "foundation/code_page.h"
#include "foundation/float_text.h"
#include "foundation/format_settings.h"
#include "foundation/number_text.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

namespace {

constexpr int kFirstBufferSize = 512;

// The complete vsnprintf text, up to its first zero byte.
std::string NarrowFormatV(const char* format, va_list args)
{
    CPlCLocaleScope cLocale;
    char buffer[kFirstBufferSize];
    va_list first;
    va_copy(first, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, first);
    va_end(first);
    if (length < 0)
        return std::string();
    if (length < kFirstBufferSize)
        return std::string(buffer);
    // A text of 512 bytes or more did not fit with its terminating zero: format again.
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// One directive's text through the narrow C formatter, appended as UTF-16 units
// (the C locale writes numbers in ASCII).
template <typename T> void AppendFormatted(std::u16string& out, const std::string& spec, T value)
{
    char buffer[128];
    const int length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    if (length < 0)
        return;
    if (length < static_cast<int>(sizeof buffer)) {
        out.append(buffer, buffer + length);
        return;
    }
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, spec.c_str(), value);
    out.append(text.begin(), text.end());
}

// A text directive ("%s", "%c") padded to its width and cut to its precision.
void AppendPadded(std::u16string& out, const char16_t* text, size_t length, int width, int precision, bool leftAlign)
{
    if (precision >= 0 && length > static_cast<size_t>(precision))
        length = static_cast<size_t>(precision);
    const size_t pad = width > 0 && static_cast<size_t>(width) > length ? width - length : 0;
    if (!leftAlign)
        out.append(pad, u' ');
    out.append(text, length);
    if (leftAlign)
        out.append(pad, u' ');
}

enum class LengthModifier { None, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, LongDouble };

// There is no printf for char16_t: each directive is parsed here, its argument taken
// by its type and formatted alone through the narrow formatter.
std::u16string WideFormatV(const char16_t* format, va_list args)
{
    CPlCLocaleScope cLocale;
    std::u16string out;
    const char16_t* p = format;
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    while (*p) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        const char16_t* directive = p++;
        if (*p == u'%') {
            out.push_back(u'%');
            ++p;
            continue;
        }
        std::string spec = "%";
        bool leftAlign = false;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0' || *p == u'\'') {
            leftAlign = leftAlign || *p == u'-';
            spec.push_back(static_cast<char>(*p++));
        }
        int width = -1;
        if (*p == u'*') {
            ++p;
            width = va_arg(args, int);
            if (width < 0) {
                leftAlign = true;
                spec.push_back('-');
                width = width == INT32_MIN ? INT32_MAX : -width;
            }
            spec += std::to_string(width);
        } else if (isDigit(*p)) {
            width = 0;
            while (isDigit(*p)) {
                width = std::min(width * 10 + (*p - u'0'), 1 << 24);
                ++p;
            }
            spec += std::to_string(width);
        }
        int precision = -1;
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                precision = va_arg(args, int);
            } else {
                precision = 0;
                while (isDigit(*p)) {
                    precision = std::min(precision * 10 + (*p - u'0'), 1 << 24);
                    ++p;
                }
            }
            // A negative precision counts as none.
            if (precision >= 0) {
                spec.push_back('.');
                spec += std::to_string(precision);
            }
        }
        LengthModifier length = LengthModifier::None;
        if (*p == u'h') {
            ++p;
            length = LengthModifier::Short;
            if (*p == u'h') {
                ++p;
                length = LengthModifier::Char;
            }
        } else if (*p == u'l') {
            ++p;
            length = LengthModifier::Long;
            if (*p == u'l') {
                ++p;
                length = LengthModifier::LongLong;
            }
        } else if (*p == u'z') {
            ++p;
            length = LengthModifier::Size;
        } else if (*p == u'j') {
            ++p;
            length = LengthModifier::IntMax;
        } else if (*p == u't') {
            ++p;
            length = LengthModifier::PtrDiff;
        } else if (*p == u'L') {
            ++p;
            length = LengthModifier::LongDouble;
        }
        const char16_t conversion = *p;
        if (!conversion) {
            // An unfinished directive at the end is written as it stands.
            out.append(directive);
            break;
        }
        ++p;
        switch (conversion) {
        case u'd':
        case u'i':
            spec.push_back('l');
            spec.push_back('l');
            spec.push_back(static_cast<char>(conversion));
            switch (length) {
            case LengthModifier::Char:
                AppendFormatted(out, spec, static_cast<long long>(static_cast<signed char>(va_arg(args, int))));
                break;
            case LengthModifier::Short:
                AppendFormatted(out, spec, static_cast<long long>(static_cast<short>(va_arg(args, int))));
                break;
            case LengthModifier::Long: AppendFormatted(out, spec, static_cast<long long>(va_arg(args, long))); break;
            case LengthModifier::LongLong: AppendFormatted(out, spec, va_arg(args, long long)); break;
            case LengthModifier::Size: AppendFormatted(out, spec, static_cast<long long>(va_arg(args, ssize_t))); break;
            case LengthModifier::IntMax:
                AppendFormatted(out, spec, static_cast<long long>(va_arg(args, intmax_t)));
                break;
            case LengthModifier::PtrDiff:
                AppendFormatted(out, spec, static_cast<long long>(va_arg(args, ptrdiff_t)));
                break;
            default: AppendFormatted(out, spec, static_cast<long long>(va_arg(args, int))); break;
            }
            break;
        case u'u':
        case u'o':
        case u'x':
        case u'X':
            spec.push_back('l');
            spec.push_back('l');
            spec.push_back(static_cast<char>(conversion));
            switch (length) {
            case LengthModifier::Char:
                AppendFormatted(out, spec,
                                static_cast<unsigned long long>(static_cast<unsigned char>(va_arg(args, unsigned))));
                break;
            case LengthModifier::Short:
                AppendFormatted(out, spec,
                                static_cast<unsigned long long>(static_cast<unsigned short>(va_arg(args, unsigned))));
                break;
            case LengthModifier::Long:
                AppendFormatted(out, spec, static_cast<unsigned long long>(va_arg(args, unsigned long)));
                break;
            case LengthModifier::LongLong: AppendFormatted(out, spec, va_arg(args, unsigned long long)); break;
            case LengthModifier::Size:
                AppendFormatted(out, spec, static_cast<unsigned long long>(va_arg(args, size_t)));
                break;
            case LengthModifier::IntMax:
                AppendFormatted(out, spec, static_cast<unsigned long long>(va_arg(args, uintmax_t)));
                break;
            case LengthModifier::PtrDiff:
                AppendFormatted(out, spec, static_cast<unsigned long long>(va_arg(args, ptrdiff_t)));
                break;
            default: AppendFormatted(out, spec, static_cast<unsigned long long>(va_arg(args, unsigned))); break;
            }
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            if (length == LengthModifier::LongDouble) {
                spec.push_back('L');
                spec.push_back(static_cast<char>(conversion));
                AppendFormatted(out, spec, va_arg(args, long double));
            } else {
                spec.push_back(static_cast<char>(conversion));
                AppendFormatted(out, spec, va_arg(args, double));
            }
            break;
        case u'p':
            spec.push_back('p');
            AppendFormatted(out, spec, va_arg(args, void*));
            break;
        case u'c': {
            const char16_t unit = static_cast<char16_t>(va_arg(args, int));
            AppendPadded(out, &unit, 1, width, -1, leftAlign);
            break;
        }
        case u's':
            if (length == LengthModifier::Short) {
                const char* narrow = va_arg(args, const char*);
                const CPlStringW wide = narrow ? AnsiToWide(CPlStringA(narrow)) : CPlStringW(u"(null)");
                AppendPadded(out, wide.c_str(), wide.size(), width, precision, leftAlign);
            } else {
                const char16_t* text = va_arg(args, const char16_t*);
                if (!text)
                    text = u"(null)";
                // With a precision the text need not be zero-terminated within it.
                size_t count = 0;
                while ((precision < 0 || count < static_cast<size_t>(precision)) && text[count])
                    ++count;
                AppendPadded(out, text, count, width, -1, leftAlign);
            }
            break;
        case u'n':
            // Writing through an argument is not supported; the pointer is consumed.
            (void)va_arg(args, void*);
            break;
        default:
            // Not a directive: written as it stands.
            out.append(directive, p);
            break;
        }
    }
    return out;
}

// "%x" of the text after "0x" when the text is longer than two bytes and starts so,
// otherwise "%d" of the whole text; def when the scan reads nothing or when the number
// does not fit: more than 32 bits of hexadecimal, a decimal beyond the int range.
int ScanInt(const char* text, int def)
{
    if (std::strlen(text) > 2 && text[0] == '0' && text[1] == 'x') {
        // strtoll reads the same texts as "%x" (blanks, a sign, "0x" once more) but tells
        // when the number is too large.
        const char* digits = text + 2;
        char* stop = nullptr;
        errno = 0;
        const long long value = strtoll_l(digits, &stop, 16, CPlCLocaleScope::CLocale());
        constexpr long long kLargest = 0xFFFFFFFFLL;
        if (stop == digits || errno == ERANGE || value < -kLargest || value > kLargest)
            return def;
        // "%x" reads into an unsigned: a negative text wraps around as it does there.
        return static_cast<int>(static_cast<uint32_t>(value));
    }
    int value = 0;
    return ScanDecimalInt(text, value) ? value : def;
}

// The units up to the first zero as bytes for the C scanner; a unit outside ASCII
// cannot be part of a number and becomes a byte that stops every scan.
std::string ScannableText(const CPlStringW& text)
{
    std::string bytes;
    const char16_t* units = text.c_str();
    const size_t length = std::char_traits<char16_t>::length(units);
    bytes.resize(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = units[i] < 0x80 ? static_cast<char>(units[i]) : '\x7f';
    return bytes;
}

}  // namespace

CPlStringA& CPlStringA::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = NarrowFormatV(format, args);
    va_end(args);
    assign(std::move(text));
    return *this;
}

CPlStringW& CPlStringW::Format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = WideFormatV(format, args);
    va_end(args);
    // Formatted apart first: the values may point into this string's own text.
    assign(std::move(text));
    return *this;
}

CPlStringW& CPlStringW::SetDouble(double value, int digits)
{
    const CPlFormatSettings settings = CPlFormatSettings::Current();
    assign(digits < 0 ? FloatToGeneralText(value, 15, settings) : FloatToNumberText(value, 7, digits, settings));
    return *this;
}

CPlStringW CPlStringW::FormatHex(uint32_t value, int digits, bool prefix)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    if (digits == 0)
        digits = 1;
    // A negative count becomes a huge size: the standard library's length error.
    CPlStringW text(std::u16string(static_cast<size_t>(digits), u'0'));
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = kDigits[value & 0xF];
        value >>= 4;
    }
    while (value != 0) {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    }
    if (prefix)
        text.insert(0, u"0x");
    return text;
}

int CPlStringA::ToInt(int def) const
{
    return ScanInt(c_str(), def);
}

int CPlStringW::ToInt(int def) const
{
    return ScanInt(ScannableText(*this).c_str(), def);
}

bool CPlStringW::ToBool(bool def) const
{
    return ToInt(def ? 1 : 0) > 0;
}

double CPlStringW::ToDouble() const
{
    double value = 0;
    if (!TextToFloat(*this, CPlFormatSettings::Current(), value))
        throw EConvertError("'" + WideToUtf8(*this) + "' is not a valid floating point value");
    return value;
}
