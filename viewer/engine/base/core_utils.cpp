#include "viewer/engine/base/core_utils.h"

#include "platform/monotonic_clock.h"

#include <charconv>
#include <cxxabi.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <typeinfo>
#include <unistd.h>

// ---------------------------------------------------------------------------
// Formatting

namespace {

// Digits and decimal exponent of |value| rounded to `digits` significant digits.
void SignificantDigits(double value, int digits, std::string& out, int& exponent)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits - 1);
    std::string text(buf, res.ptr);
    std::size_t e = text.find('e');
    exponent = std::atoi(text.c_str() + e + 1);
    out.clear();
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            out += text[i];
}

std::string NonFinite(double value)
{
    if (std::isnan(value))
        return "Nan";
    return value < 0 ? "-Inf" : "Inf";
}

std::string FixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return NonFinite(value);
    return std::string(buf, res.ptr);
}

std::string ExponentText(double value, int precision, int minExpDigits)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    if (precision < 1)
        precision = 1;
    std::string digits;
    int exponent = 0;
    if (value == 0) {
        digits.assign(precision, '0');
    } else {
        SignificantDigits(value, precision, digits, exponent);
    }
    std::string r = std::signbit(value) && value != 0 ? "-" : "";
    r += digits[0];
    if (digits.size() > 1) {
        r += '.';
        r.append(digits, 1, std::string::npos);
    }
    r += 'E';
    r += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(e.size()) < minExpDigits)
        e.insert(0, minExpDigits - e.size(), '0');
    return r + e;
}

std::string InsertThousands(const std::string& fixed)
{
    std::size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    std::size_t end = fixed.find('.');
    if (end == std::string::npos)
        end = fixed.size();
    std::string r = fixed.substr(0, start);
    std::size_t n = end - start;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += ',';
        r += fixed[start + i];
    }
    return r + fixed.substr(end);
}

[[noreturn]] void BadFormat(std::string_view format)
{
    throw EConvertError("Format \"" + std::string(format) + "\" invalid or incompatible with argument");
}

std::string FormatImpl(std::string_view format, const TFormatArg* args, std::size_t count)
{
    std::string out;
    std::size_t next = 0;  // index of the next argument
    std::size_t i = 0;
    auto takeArg = [&](std::size_t index) -> const TFormatArg& {
        if (index >= count)
            BadFormat(format);
        return args[index];
    };
    auto readNumber = [&](int& value) -> bool {
        if (i < format.size() && format[i] == '*') {
            ++i;
            const TFormatArg& a = takeArg(next++);
            if (a.Kind() == TFormatArg::TKind::Int)
                value = static_cast<int>(a.AsInt());
            else if (a.Kind() == TFormatArg::TKind::UInt)
                value = static_cast<int>(a.AsUInt());
            else
                BadFormat(format);
            return true;
        }
        bool any = false;
        value = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            if (value < 100000)
                value = value * 10 + (format[i] - '0');
            ++i;
            any = true;
        }
        return any;
    };
    while (i < format.size()) {
        char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i >= format.size())
            BadFormat(format);
        if (format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index:]
        std::size_t save = i;
        int number = 0;
        if (readNumber(number) && i < format.size() && format[i] == ':') {
            next = static_cast<std::size_t>(number);
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = 0;
        readNumber(width);
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!readNumber(precision))
                precision = 0;
        }
        if (i >= format.size())
            BadFormat(format);
        char type = static_cast<char>(format[i++] | 0x20);
        const TFormatArg& a = takeArg(next++);
        using K = TFormatArg::TKind;
        std::string field;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (a.Kind() != K::Int && a.Kind() != K::UInt)
                BadFormat(format);
            bool negative = a.Kind() == K::Int && a.AsInt() < 0;
            std::uint64_t magnitude = a.Kind() == K::UInt ? a.AsUInt()
                : negative                                ? 0 - static_cast<std::uint64_t>(a.AsInt())
                                                          : static_cast<std::uint64_t>(a.AsInt());
            if (type == 'u' && negative) {
                // As an unsigned 32-bit number, the way the value is stored.
                magnitude = static_cast<std::uint32_t>(a.AsInt());
                negative = false;
            }
            if (type == 'x' && negative) {
                magnitude = static_cast<std::uint64_t>(a.AsInt());
                if (a.AsInt() >= INT32_MIN)
                    magnitude &= 0xFFFFFFFFu;
                negative = false;
            }
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, magnitude, type == 'x' ? 16 : 10);
            std::string digits(buf, res.ptr);
            if (type == 'x')
                for (char& ch : digits)
                    if (ch >= 'a' && ch <= 'f')
                        ch = static_cast<char>(ch - 'a' + 'A');
            if (precision > 0 && static_cast<int>(digits.size()) < precision)
                digits.insert(0, precision - digits.size(), '0');
            field = (negative ? "-" : "") + digits;
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n': {
            double v;
            if (a.Kind() == K::Real)
                v = static_cast<double>(a.AsReal());
            else
                BadFormat(format);
            if (type == 'e')
                field = ExponentText(v, precision < 0 ? 15 : precision, 3);
            else if (type == 'g')
                field = FloatToStrG(v, precision < 0 ? 15 : precision);
            else {
                field = FixedText(v, precision < 0 ? 2 : precision);
                if (type == 'n' && std::isfinite(v))
                    field = InsertThousands(field);
            }
            break;
        }
        case 's':
            if (a.Kind() != K::Text)
                BadFormat(format);
            field = a.AsText();
            if (precision >= 0 && static_cast<std::size_t>(precision) < field.size())
                field.resize(precision);
            break;
        case 'p': {
            if (a.Kind() != K::Pointer)
                BadFormat(format);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%0*llX", static_cast<int>(sizeof(void*) * 2),
                          static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(a.AsPointer())));
            field = buf;
            break;
        }
        default: BadFormat(format);
        }
        if (static_cast<int>(field.size()) < width) {
            if (left)
                field.append(width - field.size(), ' ');
            else
                field.insert(0, width - field.size(), ' ');
        }
        out += field;
    }
    return out;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args)
{
    return FormatImpl(format, args.begin(), args.size());
}

std::string Format(std::string_view format, const std::vector<TFormatArg>& args)
{
    return FormatImpl(format, args.data(), args.size());
}

std::string FloatToStrG(double value, int precision)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    if (precision < 1)
        precision = 1;
    if (value == 0)
        return "0";
    std::string digits;
    int exponent = 0;
    SignificantDigits(value, precision, digits, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string r = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= precision) {
        r += digits[0];
        if (digits.size() > 1) {
            r += '.';
            r.append(digits, 1, std::string::npos);
        }
        r += 'E';
        r += std::to_string(exponent);
        return r;
    }
    if (exponent < 0) {
        r += "0.";
        r.append(-exponent - 1, '0');
        r += digits;
        return r;
    }
    std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        r += digits;
        r.append(intDigits - digits.size(), '0');
    } else {
        r.append(digits, 0, intDigits);
        r += '.';
        r.append(digits, intDigits, std::string::npos);
    }
    return r;
}

std::string FloatToStr(double value)
{
    return FloatToStrG(value, 15);
}

std::string FloatToStrF(double value, int decimals)
{
    return FixedText(value, decimals < 0 ? 0 : decimals);
}

// ---------------------------------------------------------------------------
// Exceptions

const char* const InternalErrorPrefix =
    "Internal error: something that should not ever happen... happened. This indicates a bug in the "
    "program's code (or something related, like a shared library, that should be workarounded from the "
    "program then). We definitely want you to report this as a bug! Please send this error-specific info: ";

EInternalError::EInternalError(const std::string& message) : Exception(InternalErrorPrefix + message) { }

void Check(bool condition, const std::string& message)
{
    if (!condition)
        throw ECheckFailed(message);
}

namespace {

std::string InOutErrorText(int code)
{
    switch (code) {
    case 100: return "End of File";
    case 101: return "Disk Full";
    case 102: return "File variable not assigned";
    case 103: return "File not open";
    case 104: return "File not open for input";
    case 105: return "File not open for output";
    case 106: return "Error in formatted input";
    case 107: return "File already open";
    default: break;
    }
    if (code >= 1 && code <= 99) {
        char buf[256];
        // GNU strerror_r returns the text, which may not be buf.
        const char* text = strerror_r(code, buf, sizeof buf);
        return text ? text : "";
    }
    return std::string();
}

std::string ComposeMessage(const char* className, const std::string& message)
{
    std::string r = "Exception ";
    r += className;
    if (!message.empty())
        r += " : \r\n" + message;
    return r;
}

}  // namespace

std::string ExceptMessage(const Exception& e)
{
    std::string message = e.Message();
    if (auto io = dynamic_cast<const EInOutError*>(&e)) {
        std::string text = InOutErrorText(io->ErrorCode());
        if (!text.empty())
            message += " (" + text + ")";
    }
    return ComposeMessage(e.ClassName(), message);
}

std::string ExceptMessage(const TCodeBreaker& e)
{
    return ComposeMessage(e.ClassName(), std::string());
}

std::string ExceptMessage(const std::exception& e)
{
    if (auto engine = dynamic_cast<const Exception*>(&e))
        return ExceptMessage(*engine);
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string className = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return ComposeMessage(className.c_str(), e.what());
}

std::string ExceptMessage(const std::exception_ptr& e)
{
    if (!e)
        return "Exception";
    try {
        std::rethrow_exception(e);
    } catch (const Exception& ex) {
        return ExceptMessage(ex);
    } catch (const TCodeBreaker& b) {
        return ExceptMessage(b);
    } catch (const std::exception& ex) {
        return ExceptMessage(ex);
    } catch (...) {
        return "Exception";
    }
}

std::string ApplicationName()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    return DeleteFileExt(ExtractFileName(std::string_view(buf, static_cast<std::size_t>(n))));
}

void ReportException(const std::exception_ptr& e)
{
    ErrorWrite(ApplicationName() + ": " + ExceptMessage(e));
}

namespace {
bool g_uncaughtExceptionAborts = false;
}  // namespace

void SetUncaughtExceptionAborts(bool aborts)
{
    g_uncaughtExceptionAborts = aborts;
}

void HandleUncaughtException(const std::exception_ptr& e)
{
    int code = 1;
    bool report = true;
    if (e) {
        try {
            std::rethrow_exception(e);
        } catch (const BreakProgram& b) {
            code = b.ExitCode;
            report = false;
        } catch (...) {
        }
    }
    if (report)
        ReportException(e);
    std::fflush(nullptr);
    if (report && g_uncaughtExceptionAborts)
        std::abort();
    std::_Exit(code);
}

// ---------------------------------------------------------------------------
// Messages to the user

namespace {

std::mutex g_writerMutex;
TMessageWriter g_writer;

}  // namespace

TMessageWriter SetMessageWriter(TMessageWriter writer)
{
    std::lock_guard<std::mutex> lock(g_writerMutex);
    TMessageWriter previous = std::move(g_writer);
    g_writer = std::move(writer);
    return previous;
}

const char* MessageCaption(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Error: return "Error";
    case TMessageKind::Warning: return "Warning";
    case TMessageKind::Info: return "Information";
    }
    return "";
}

namespace {

void WriteMessage(TMessageKind kind, const std::string& text)
{
    TMessageWriter writer;
    {
        std::lock_guard<std::mutex> lock(g_writerMutex);
        writer = g_writer;
    }
    if (writer) {
        try {
            writer(kind, text);
        } catch (...) {
            // Showing a message never fails the caller.
        }
        return;
    }
    std::FILE* f = kind == TMessageKind::Info ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

}  // namespace

void ErrorWrite(const std::string& text)
{
    WriteMessage(TMessageKind::Error, text);
}
void WarningWrite(const std::string& text)
{
    WriteMessage(TMessageKind::Warning, text);
}
void InfoWrite(const std::string& text)
{
    WriteMessage(TMessageKind::Info, text);
}

// ---------------------------------------------------------------------------
// Random numbers

namespace {

std::mt19937& Generator()
{
    static std::mt19937 generator(0);
    return generator;
}

}  // namespace

void RandSeed(std::uint32_t seed)
{
    Generator().seed(seed);
}
void Randomize()
{
    RandSeed(platform::MillisecondsSinceBoot());
}

double Random()
{
    return std::generate_canonical<double, 53>(Generator());
}

std::uint32_t RandomWord()
{
    return static_cast<std::uint32_t>(Generator()());
}

std::int32_t Random(std::int32_t range)
{
    if (range <= 0)
        return 0;
    return std::uniform_int_distribution<std::int32_t>(0, range - 1)(Generator());
}

// ---------------------------------------------------------------------------
// Numeric helpers

int MinIndex3Double(double a0, double a1, double a2)
{
    if (a0 >= a1)
        return a2 >= a1 ? 1 : 2;
    return a2 >= a0 ? 0 : 2;
}

void MinMaxDouble(double a, double b, double c, double& min, double& max)
{
    min = max = a;
    if (b < min)
        min = b;
    else if (b > max)
        max = b;
    if (c < min)
        min = c;
    else if (c > max)
        max = c;
}

void MinMaxSingle(float a, float b, float c, float& min, float& max)
{
    min = max = a;
    if (b < min)
        min = b;
    else if (b > max)
        max = b;
    if (c < min)
        min = c;
    else if (c > max)
        max = c;
}

void RestOf3dCoords(int coord, int& first, int& second)
{
    switch (coord) {
    case 0:
        first = 1;
        second = 2;
        break;
    case 1:
        first = 0;
        second = 2;
        break;
    case 2:
        first = 0;
        second = 1;
        break;
    default: throw EInternalError("RestOf3dCoords: coordinate must be 0, 1 or 2");
    }
}

std::int32_t ChangeIntCycle(std::int32_t value, std::int32_t change, std::int32_t maxValue)
{
    std::int64_t cycle = static_cast<std::int64_t>(maxValue) + 1;
    std::int64_t r = (static_cast<std::int64_t>(value) + change) % cycle;
    if (r < 0)
        r += cycle;
    return static_cast<std::int32_t>(r);
}

float LerpCardinal(float t, std::uint32_t low, std::uint32_t high)
{
    std::int64_t diff = static_cast<std::int64_t>(high) - static_cast<std::int64_t>(low);
    return static_cast<float>(low) + t * static_cast<float>(diff);
}

long double MapRange(long double value, long double srcBegin, long double srcEnd, long double destBegin,
                     long double destEnd)
{
    return destBegin + (value - srcBegin) / (srcEnd - srcBegin) * (destEnd - destBegin);
}

int Biggest2Exponent(std::uint32_t value)
{
    int r = -1;
    while (value != 0) {
        value >>= 1;
        ++r;
    }
    return r;
}

bool IsPowerOf2(std::uint64_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

std::uint32_t NatNatPower(std::uint32_t base, std::uint32_t exponent)
{
    std::uint32_t result = 1;
    while (exponent != 0) {
        if (exponent & 1u)
            result *= base;
        base *= base;
        exponent >>= 1;
    }
    return result;
}

void DivMod(std::int32_t dividend, std::uint16_t divisor, std::int16_t& quotient, std::int16_t& remainder)
{
    if (divisor == 0)
        throw EConvertError("Division by zero");
    std::int32_t q = dividend / static_cast<std::int32_t>(divisor);
    std::int32_t r = dividend % static_cast<std::int32_t>(divisor);
    quotient = static_cast<std::int16_t>(q);
    remainder = static_cast<std::int16_t>(r);
}

void DivUnsignedMod(std::int32_t dividend, std::uint16_t divisor, std::int16_t& quotient, std::int16_t& remainder)
{
    if (divisor == 0)
        throw EConvertError("Division by zero");
    std::int32_t q = dividend / static_cast<std::int32_t>(divisor);
    std::int32_t r = dividend % static_cast<std::int32_t>(divisor);
    if (r < 0) {
        r += divisor;
        --q;
    }
    quotient = static_cast<std::int16_t>(q);
    remainder = static_cast<std::int16_t>(r);
}

void FloatDivMod(double a, double b, std::int64_t& quotient, double& remainder)
{
    quotient = static_cast<std::int64_t>(std::trunc(a / b));
    remainder = a - static_cast<double>(quotient) * b;
    if (remainder < 0) {
        remainder = 0;
    } else if (remainder >= b) {
        remainder -= b;
        ++quotient;
        if (remainder < 0)
            remainder = 0;
        else if (remainder > b)
            remainder = b;
    }
}

double FloatModulo(double a, double b)
{
    std::int64_t q;
    double r;
    FloatDivMod(a, b, q, r);
    return r;
}

double ArcCot(double x)
{
    return std::atan(1.0 / x);
}
double Cot(double angle)
{
    return std::cos(angle) / std::sin(angle);
}

// ---------------------------------------------------------------------------
// Memory and array helpers

void* GetClearMem(std::size_t size, std::uint8_t fill)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw EOutOfMemory("Out of memory");
    std::memset(p, fill, size);
    return p;
}

void FreeMemNiling(void*& p)
{
    std::free(p);
    p = nullptr;
}

bool CheckIsMemCharFilled(const void* data, std::size_t size, std::uint8_t value)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    std::uint32_t word = value * 0x01010101u;
    while (size >= 4) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        if (w != word)
            return false;
        p += 4;
        size -= 4;
    }
    while (size > 0) {
        if (*p != value)
            return false;
        ++p;
        --size;
    }
    return true;
}

bool IsMemLongWordFilled(const void* data, std::size_t count, std::uint32_t value)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t w;
        std::memcpy(&w, p + i * 4, 4);
        if (w != value)
            return false;
    }
    return true;
}

namespace {

template <class TRange> int PosIn(std::string_view text, const TRange& array, bool ignoreCase)
{
    std::string wanted = ignoreCase ? AnsiLowerCase(text) : std::string(text);
    int i = 0;
    for (const auto& item : array) {
        if (ignoreCase ? AnsiLowerCase(item) == wanted : std::string_view(item) == text)
            return i;
        ++i;
    }
    return -1;
}

// Case change of Basic Latin and Latin-1 Supplement letters in UTF-8.
std::string ChangeCase(std::string_view text, bool lower)
{
    std::string r(text);
    for (std::size_t i = 0; i < r.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(r[i]);
        if (c < 0x80) {
            if (lower && c >= 'A' && c <= 'Z')
                r[i] = static_cast<char>(c + 32);
            else if (!lower && c >= 'a' && c <= 'z')
                r[i] = static_cast<char>(c - 32);
        } else if (c == 0xC3 && i + 1 < r.size()) {
            unsigned char d = static_cast<unsigned char>(r[i + 1]);
            // U+00C0..U+00DE (upper) and U+00E0..U+00FE (lower), without × and ÷.
            if (lower && d >= 0x80 && d <= 0x9E && d != 0x97)
                r[i + 1] = static_cast<char>(d + 0x20);
            else if (!lower && d >= 0xA0 && d <= 0xBE && d != 0xB7)
                r[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        }
    }
    return r;
}

}  // namespace

std::string AnsiLowerCase(std::string_view text)
{
    return ChangeCase(text, true);
}
std::string AnsiUpperCase(std::string_view text)
{
    return ChangeCase(text, false);
}

int ArrayPosStr(std::string_view text, std::initializer_list<std::string_view> array)
{
    return PosIn(text, array, false);
}

int ArrayPosStr(std::string_view text, const std::vector<std::string>& array)
{
    return PosIn(text, array, false);
}

int ArrayPosText(std::string_view text, std::initializer_list<std::string_view> array, bool ignoreCase)
{
    return PosIn(text, array, ignoreCase);
}

int ArrayPosText(std::string_view text, const std::vector<std::string>& array, bool ignoreCase)
{
    return PosIn(text, array, ignoreCase);
}

// ---------------------------------------------------------------------------
// File names

namespace {

// Position of the extension's dot in the last name, or npos.
std::size_t ExtDot(std::string_view name)
{
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string_view::npos;
    return dot;
}

}  // namespace

std::string ExtractFileExt(std::string_view name)
{
    std::size_t dot = ExtDot(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string ExtractFileName(std::string_view name)
{
    std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string ExtractFilePath(std::string_view name)
{
    std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::string DeleteFileExt(std::string_view name)
{
    std::size_t dot = ExtDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string ExtractFileDoubleExt(std::string_view name)
{
    std::string last = ExtractFileExt(name);
    if (last.empty())
        return last;
    return ExtractFileExt(DeleteFileExt(name)) + last;
}

std::string InclPathDelim(std::string_view path)
{
    std::string r(path);
    if (r.empty() || r.back() != PathDelim)
        r += PathDelim;
    return r;
}

std::string ExclPathDelim(std::string_view path)
{
    std::string r(path);
    while (r.size() > 1 && r.back() == PathDelim)
        r.pop_back();
    return r;
}

bool SpecialDirName(std::string_view name)
{
    return name == "." || name == "..";
}

// ---------------------------------------------------------------------------
// Start-up: the uncaught-exception handler and the random seed. Numbers need
// no set-up: the engine's formatting never consults the process locale.

namespace {

std::terminate_handler g_previousTerminate = nullptr;

[[noreturn]] void TerminateHandler()
{
    std::exception_ptr e = std::current_exception();
    if (!e) {
        // terminate for a reason other than an exception: not ours to handle.
        if (g_previousTerminate)
            g_previousTerminate();
        std::abort();
    }
    HandleUncaughtException(e);
}

struct TCoreUtilsStartup {
    TCoreUtilsStartup()
    {
        g_previousTerminate = std::set_terminate(TerminateHandler);
        Randomize();
    }
    ~TCoreUtilsStartup() { std::set_terminate(g_previousTerminate); }
};

TCoreUtilsStartup g_startup;

}  // namespace
