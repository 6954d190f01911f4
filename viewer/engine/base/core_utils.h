// The lowest layer of the viewer engine: its exception classes and assertion
// forms, the locale-free Format function its messages use, user messages,
// and small numeric, memory, array and file-name helpers.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exceptions.h"

// ---------------------------------------------------------------------------
// Sets of the 256 byte values

class TSetOfChars {
public:
    TSetOfChars() = default;
    TSetOfChars(std::initializer_list<char> chars)
    {
        for (char c : chars)
            Include(c);
    }
    // The characters of the text.
    static TSetOfChars FromString(std::string_view chars)
    {
        TSetOfChars s;
        for (char c : chars)
            s.Include(c);
        return s;
    }
    // The byte values first..last inclusive.
    static TSetOfChars Range(unsigned char first, unsigned char last)
    {
        TSetOfChars s;
        for (unsigned v = first; v <= last; ++v)
            s.m_bits.set(v);
        return s;
    }
    static TSetOfChars All()
    {
        TSetOfChars s;
        s.m_bits.set();
        return s;
    }

    bool Contains(char c) const { return m_bits.test(static_cast<unsigned char>(c)); }
    bool Contains(int byte) const { return byte >= 0 && byte < 256 && m_bits.test(static_cast<unsigned>(byte)); }
    void Include(char c) { m_bits.set(static_cast<unsigned char>(c)); }
    void Exclude(char c) { m_bits.reset(static_cast<unsigned char>(c)); }
    bool Empty() const { return m_bits.none(); }

    TSetOfChars operator+(const TSetOfChars& o) const
    {
        TSetOfChars r;
        r.m_bits = m_bits | o.m_bits;
        return r;
    }
    TSetOfChars operator-(const TSetOfChars& o) const
    {
        TSetOfChars r;
        r.m_bits = m_bits & ~o.m_bits;
        return r;
    }
    TSetOfChars operator*(const TSetOfChars& o) const
    {
        TSetOfChars r;
        r.m_bits = m_bits & o.m_bits;
        return r;
    }
    bool operator==(const TSetOfChars& o) const { return m_bits == o.m_bits; }

private:
    std::bitset<256> m_bits;
};

// ---------------------------------------------------------------------------
// Formatting

// One argument of Format: an integer, a real, a text or a pointer.
class TFormatArg {
public:
    enum class TKind { Int, UInt, Real, Text, Pointer };

    TFormatArg(int v) : m_kind(TKind::Int), m_int(v) { }
    TFormatArg(long v) : m_kind(TKind::Int), m_int(v) { }
    TFormatArg(long long v) : m_kind(TKind::Int), m_int(v) { }
    TFormatArg(unsigned v) : m_kind(TKind::UInt), m_uint(v) { }
    TFormatArg(unsigned long v) : m_kind(TKind::UInt), m_uint(v) { }
    TFormatArg(unsigned long long v) : m_kind(TKind::UInt), m_uint(v) { }
    TFormatArg(float v) : m_kind(TKind::Real), m_real(v) { }
    TFormatArg(double v) : m_kind(TKind::Real), m_real(v) { }
    TFormatArg(long double v) : m_kind(TKind::Real), m_real(v) { }
    TFormatArg(const char* v) : m_kind(TKind::Text), m_text(v ? v : "") { }
    TFormatArg(std::string_view v) : m_kind(TKind::Text), m_text(v) { }
    TFormatArg(const std::string& v) : m_kind(TKind::Text), m_text(v) { }
    TFormatArg(const void* v) : m_kind(TKind::Pointer), m_pointer(v) { }

    TKind Kind() const { return m_kind; }
    std::int64_t AsInt() const { return m_int; }
    std::uint64_t AsUInt() const { return m_uint; }
    long double AsReal() const { return m_real; }
    const std::string& AsText() const { return m_text; }
    const void* AsPointer() const { return m_pointer; }

private:
    TKind m_kind;
    std::int64_t m_int = 0;
    std::uint64_t m_uint = 0;
    long double m_real = 0;
    std::string m_text;
    const void* m_pointer = nullptr;
};

// The engine's message formatting: conversions "%[index:][-][width][.prec]X"
// with X one of d u x e f g n s p (upper or lower case) and "%%". Reals
// always use "." and "," (for n) whatever the process locale. "*" takes a
// width or precision from the arguments. A conversion whose argument is
// missing or of the wrong kind, or an unknown conversion, throws
// EConvertError.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);
std::string Format(std::string_view format, const std::vector<TFormatArg>& args);

// Reals as the engine writes them, independent of the locale: the general
// format with 15 significant digits ("1.5", "1E-5", "100").
std::string FloatToStr(double value);
// Fixed decimals ("%.*f" in the C locale).
std::string FloatToStrF(double value, int decimals);
// The general format with up to `precision` significant digits: fixed
// notation without trailing zeros, or "d.dddE-5" when the exponent is below
// -4 or reaches the precision. "Inf", "-Inf" and "Nan" for those values.
std::string FloatToStrG(double value, int precision);

// ---------------------------------------------------------------------------
// Exceptions

// The root of the engine's exceptions (Exception: a message text and the
// class name that ExceptMessage reports) and EConvertError are shared with
// the editor. Subclasses override ClassName, usually through
// ZIDARI_EXCEPTION_CLASS.

// Declares an exception class with its parent's constructors and its own name.
#define ZIDARI_EXCEPTION_CLASS(Name, Parent)                                                                           \
    class Name : public Parent {                                                                                       \
    public:                                                                                                            \
        using Parent::Parent;                                                                                          \
        const char* ClassName() const override { return #Name; }                                                       \
    }

ZIDARI_EXCEPTION_CLASS(EOutOfMemory, Exception);

// An input/output failure with its run-time error code (see ExceptMessage).
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode) : Exception(std::move(message)), m_errorCode(errorCode) { }
    int ErrorCode() const { return m_errorCode; }
    const char* ClassName() const override { return "EInOutError"; }

private:
    int m_errorCode;
};

// The text in front of every EInternalError message (ends with one space).
extern const char* const InternalErrorPrefix;

// A state the code considers impossible.
class EInternalError : public Exception {
public:
    // The message is InternalErrorPrefix followed directly by the text.
    explicit EInternalError(const std::string& message);
    static EInternalError Create(const std::string& message) { return EInternalError(message); }
    template <class... TArgs> static EInternalError CreateFmt(std::string_view format, const TArgs&... args)
    {
        return EInternalError(Format(format, {TFormatArg(args)...}));
    }
    const char* ClassName() const override { return "EInternalError"; }
};

// A condition checked with Check was false; the message is the caller's text.
ZIDARI_EXCEPTION_CLASS(ECheckFailed, Exception);

// Throws ECheckFailed with the message when the condition is false.
void Check(bool condition, const std::string& message);

// Root of objects thrown only to leave a deep traversal at once; the code
// that started the traversal catches them and never reports them.
class TCodeBreaker {
public:
    virtual ~TCodeBreaker() = default;
    virtual const char* ClassName() const { return "TCodeBreaker"; }
};

// Declares a breaker class with its own name.
#define ZIDARI_BREAKER_CLASS(Name, Parent)                                                                             \
    class Name : public Parent {                                                                                       \
    public:                                                                                                            \
        using Parent::Parent;                                                                                          \
        const char* ClassName() const override { return #Name; }                                                       \
    }

// Thrown to end the program with the exit code and no report.
class BreakProgram : public TCodeBreaker {
public:
    explicit BreakProgram(std::int32_t exitCode) : ExitCode(exitCode) { }
    const char* ClassName() const override { return "BreakProgram"; }
    std::int32_t ExitCode;
};

// "Exception <class name>", then " : ", CR LF and the message when there is
// one; an EInOutError adds the text of its error code in parentheses.
std::string ExceptMessage(const Exception& e);
std::string ExceptMessage(const TCodeBreaker& e);
std::string ExceptMessage(const std::exception& e);
// Any thrown object (a null pointer gives "Exception").
std::string ExceptMessage(const std::exception_ptr& e);

// The program file's name without folder and extension.
std::string ApplicationName();

// Shows the application name, ": " and ExceptMessage through ErrorWrite.
void ReportException(const std::exception_ptr& e);

// What the program does with an exception that nobody caught: a
// BreakProgram ends it with its exit code at once, anything else is
// reported and ends it with exit code 1. A program's entry may call it
// from a catch-all; the start-up of this unit also installs it as the
// terminate handler.
[[noreturn]] void HandleUncaughtException(const std::exception_ptr& e);
// Whether HandleUncaughtException ends with abort() after its report (other
// than for a BreakProgram): in a fuzz target an exception that escaped is a
// crash the fuzzer must report and keep, which a plain exit is not.
void SetUncaughtExceptionAborts(bool aborts);

// ---------------------------------------------------------------------------
// Messages to the user

enum class TMessageKind { Error, Warning, Info };

// How a message reaches the user. The default writes one line to standard
// error (errors, warnings) or standard output (information); a windowed
// program installs a handler that shows a message box with the caption
// "Error", "Warning" or "Information". A handler must not throw.
using TMessageWriter = std::function<void(TMessageKind kind, const std::string& text)>;
// Installs the handler (an empty one restores the default) and returns the previous.
TMessageWriter SetMessageWriter(TMessageWriter writer);
// The caption that belongs to the kind.
const char* MessageCaption(TMessageKind kind);

void ErrorWrite(const std::string& text);
void WarningWrite(const std::string& text);
void InfoWrite(const std::string& text);

// ---------------------------------------------------------------------------
// Random numbers (seeded from the millisecond clock at start-up)

void Randomize();
void RandSeed(std::uint32_t seed);
// A number in [0, 1).
double Random();
// An integer in [0, range); 0 when range <= 0.
std::int32_t Random(std::int32_t range);
// The generator's next 32-bit word as it is.
std::uint32_t RandomWord();

// ---------------------------------------------------------------------------
// Numeric helpers ("Float" is the extended type, long double here)

inline std::int64_t MinInt64(std::int64_t a, std::int64_t b)
{
    return a < b ? a : b;
}
inline float MinSingle(float a, float b)
{
    return a < b ? a : b;
}
inline double MinDouble(double a, double b)
{
    return a < b ? a : b;
}
inline long double MinFloat(long double a, long double b)
{
    return a < b ? a : b;
}
inline std::int64_t MaxInt64(std::int64_t a, std::int64_t b)
{
    return a > b ? a : b;
}
inline std::int32_t MaxInteger(std::int32_t a, std::int32_t b)
{
    return a > b ? a : b;
}
inline std::uint32_t MaxCardinal(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a : b;
}
inline float MaxSingle(float a, float b)
{
    return a > b ? a : b;
}
inline double MaxDouble(double a, double b)
{
    return a > b ? a : b;
}
inline long double MaxFloat(long double a, long double b)
{
    return a > b ? a : b;
}

inline float Min3Single(float a, float b, float c)
{
    return MinSingle(MinSingle(a, b), c);
}
inline std::int32_t Max3Integer(std::int32_t a, std::int32_t b, std::int32_t c)
{
    return MaxInteger(MaxInteger(a, b), c);
}
inline float Max3Single(float a, float b, float c)
{
    return MaxSingle(MaxSingle(a, b), c);
}

inline void MinVarInteger(std::int32_t& v, std::int32_t value)
{
    if (value < v)
        v = value;
}
inline void MinVarCardinal(std::uint32_t& v, std::uint32_t value)
{
    if (value < v)
        v = value;
}
inline void MinVarSingle(float& v, float value)
{
    if (value < v)
        v = value;
}
inline void MinVarFloat(long double& v, long double value)
{
    if (value < v)
        v = value;
}
inline void MaxVarInteger(std::int32_t& v, std::int32_t value)
{
    if (value > v)
        v = value;
}
inline void MaxVarCardinal(std::uint32_t& v, std::uint32_t value)
{
    if (value > v)
        v = value;
}
inline void MaxVarSingle(float& v, float value)
{
    if (value > v)
        v = value;
}

// Index 0, 1 or 2 of the smallest value (ties: a0 = a1 gives 1, a1 = a2 gives 1, a0 = a2 gives 0).
int MinIndex3Double(double a0, double a1, double a2);
void MinMaxDouble(double a, double b, double c, double& min, double& max);
void MinMaxSingle(float a, float b, float c, float& min, float& max);

inline bool Between(std::int32_t v, std::int32_t min, std::int32_t max)
{
    return min <= v && v <= max;
}
inline bool BetweenCardinal(std::uint32_t v, std::uint32_t min, std::uint32_t max)
{
    return min <= v && v <= max;
}
inline bool BetweenInt64(std::int64_t v, std::int64_t min, std::int64_t max)
{
    return min <= v && v <= max;
}
inline bool BetweenFloat(long double v, long double min, long double max)
{
    return min <= v && v <= max;
}

inline std::int32_t ClampedInteger(std::int32_t v, std::int32_t min, std::int32_t max)
{
    return v < min ? min : (v > max ? max : v);
}
inline std::int64_t ClampedInt64(std::int64_t v, std::int64_t min, std::int64_t max)
{
    return v < min ? min : (v > max ? max : v);
}
inline float ClampedSingle(float v, float min, float max)
{
    return v < min ? min : (v > max ? max : v);
}
inline void ClampVarInteger(std::int32_t& v, std::int32_t min, std::int32_t max)
{
    v = ClampedInteger(v, min, max);
}
inline void ClampVarSingle(float& v, float min, float max)
{
    v = ClampedSingle(v, min, max);
}
inline void ClampVarDouble(double& v, double min, double max)
{
    v = v < min ? min : (v > max ? max : v);
}

inline void SwapValuesByte(std::uint8_t& a, std::uint8_t& b)
{
    std::uint8_t t = a;
    a = b;
    b = t;
}
inline void SwapValuesPointer(void*& a, void*& b)
{
    void* t = a;
    a = b;
    b = t;
}
inline void SwapValuesSingle(float& a, float& b)
{
    float t = a;
    a = b;
    b = t;
}
inline void OrderUpSingle(float& a, float& b)
{
    if (a > b)
        SwapValuesSingle(a, b);
}

// The other two coordinate indices of 0, 1 or 2, in ascending order.
void RestOf3dCoords(int coord, int& first, int& second);
// Walks the cycle 0..maxValue: (value + change) mod (maxValue + 1), never negative.
std::int32_t ChangeIntCycle(std::int32_t value, std::int32_t change, std::int32_t maxValue);

inline float Lerp(float t, float low, float high)
{
    return low + t * (high - low);
}
inline double LerpDouble(double t, double low, double high)
{
    return low + t * (high - low);
}
float LerpCardinal(float t, std::uint32_t low, std::uint32_t high);
long double MapRange(long double value, long double srcBegin, long double srcEnd, long double destBegin,
                     long double destEnd);

// The largest n with 2^n <= value; -1 for 0.
int Biggest2Exponent(std::uint32_t value);
bool IsPowerOf2(std::uint64_t value);
inline std::int32_t DivRoundUp(std::int32_t a, std::int32_t b)
{
    return (a + b - 1) / b;
}
inline std::uint32_t DivRoundUpCardinal(std::uint32_t a, std::uint32_t b)
{
    return (a + b - 1) / b;
}
// base^exponent by repeated squaring, modulo 2^32.
std::uint32_t NatNatPower(std::uint32_t base, std::uint32_t exponent);
// Truncating division; the remainder has the sign of the dividend. The
// results keep the low 16 bits, as the 16-bit outputs do.
void DivMod(std::int32_t dividend, std::uint16_t divisor, std::int16_t& quotient, std::int16_t& remainder);
// As DivMod, with a negative remainder made non-negative.
void DivUnsignedMod(std::int32_t dividend, std::uint16_t divisor, std::int16_t& quotient, std::int16_t& remainder);
// For a >= 0 and b > 0: quotient and remainder with the remainder kept in [0, b].
void FloatDivMod(double a, double b, std::int64_t& quotient, double& remainder);
double FloatModulo(double a, double b);
double ArcCot(double x);
double Cot(double angle);

// ---------------------------------------------------------------------------
// Memory and array helpers

inline void* PointerAdd(void* p, std::ptrdiff_t offset)
{
    return static_cast<char*>(p) + offset;
}
inline const void* PointerAdd(const void* p, std::ptrdiff_t offset)
{
    return static_cast<const char*>(p) + offset;
}
inline std::int32_t PointerDiff(const void* a, const void* b)
{
    return static_cast<std::int32_t>(static_cast<const char*>(a) - static_cast<const char*>(b));
}
// size bytes filled with the byte; free with FreeMemNiling (or std::free).
// Throws EOutOfMemory when nothing can be had.
void* GetClearMem(std::size_t size, std::uint8_t fill = 0);
// Frees the block (nothing for null) and nulls the variable.
void FreeMemNiling(void*& p);
template <class T> void FreeMemNiling(T*& p)
{
    void* v = p;
    FreeMemNiling(v);
    p = nullptr;
}
bool CheckIsMemCharFilled(const void* data, std::size_t size, std::uint8_t value);
bool IsMemLongWordFilled(const void* data, std::size_t count, std::uint32_t value);

// Index of the first equal element (case-sensitive), -1 when none.
int ArrayPosStr(std::string_view text, std::initializer_list<std::string_view> array);
int ArrayPosStr(std::string_view text, const std::vector<std::string>& array);
// The same; with ignoreCase both sides are lower-cased with AnsiLowerCase.
int ArrayPosText(std::string_view text, std::initializer_list<std::string_view> array, bool ignoreCase = true);
int ArrayPosText(std::string_view text, const std::vector<std::string>& array, bool ignoreCase = true);

inline const std::string& IfThenStr(bool condition, const std::string& a, const std::string& b)
{
    return condition ? a : b;
}
inline std::int32_t IfThenInt(bool condition, std::int32_t a, std::int32_t b)
{
    return condition ? a : b;
}

// Lower case of UTF-8 text for letters of Basic Latin and Latin-1
// Supplement; independent of the process locale.
std::string AnsiLowerCase(std::string_view text);
std::string AnsiUpperCase(std::string_view text);

// ---------------------------------------------------------------------------
// File names ("/"-separated)

inline constexpr char PathDelim = '/';
// The extension of the last name in the path, with its dot ("" when none).
std::string ExtractFileExt(std::string_view name);
std::string ExtractFileName(std::string_view name);
// The folder part with its trailing "/" ("" when none).
std::string ExtractFilePath(std::string_view name);
// The name without its last extension.
std::string DeleteFileExt(std::string_view name);
// The last extension, preceded by the one before it when there is one: ".wrl.gz".
std::string ExtractFileDoubleExt(std::string_view name);
std::string InclPathDelim(std::string_view path);
std::string ExclPathDelim(std::string_view path);
// "." and "..".
bool SpecialDirName(std::string_view name);
