#include "viewer/engine/extras/script/script_core_functions.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

const TCasScriptFunctionClassInfo TCasScriptAdd::ClassInfo{"add (+)", "", "+",
                                                           -1,        -1, &ConstructCasScriptFunction<TCasScriptAdd>};
const TCasScriptFunctionClassInfo TCasScriptSubtract::ClassInfo{
    "subtract (-)", "", "-", -1, -1, &ConstructCasScriptFunction<TCasScriptSubtract>};
const TCasScriptFunctionClassInfo TCasScriptMultiply::ClassInfo{
    "multiply (*)", "", "*", -1, -1, &ConstructCasScriptFunction<TCasScriptMultiply>};
const TCasScriptFunctionClassInfo TCasScriptDivide::ClassInfo{
    "divide (/)", "", "/", -1, -1, &ConstructCasScriptFunction<TCasScriptDivide>};
const TCasScriptFunctionClassInfo TCasScriptNegate::ClassInfo{
    "negate (unary -)", "", "", -1, -1, &ConstructCasScriptFunction<TCasScriptNegate>};
const TCasScriptFunctionClassInfo TCasScriptModulo::ClassInfo{
    "modulo (%)", "", "%", -1, -1, &ConstructCasScriptFunction<TCasScriptModulo>};
const TCasScriptFunctionClassInfo TCasScriptSin::ClassInfo{"sinus", "Sin", "",
                                                           -1,      -1,    &ConstructCasScriptFunction<TCasScriptSin>};
const TCasScriptFunctionClassInfo TCasScriptCos::ClassInfo{
    "cosinus", "Cos", "", -1, -1, &ConstructCasScriptFunction<TCasScriptCos>};
const TCasScriptFunctionClassInfo TCasScriptTan::ClassInfo{
    "tangens", "Tan", "", -1, -1, &ConstructCasScriptFunction<TCasScriptTan>};
const TCasScriptFunctionClassInfo TCasScriptCotan::ClassInfo{
    "cotangens", "Cotan", "", -1, -1, &ConstructCasScriptFunction<TCasScriptCotan>};
const TCasScriptFunctionClassInfo TCasScriptArcSin::ClassInfo{
    "arcSinus", "ArcSin", "", -1, -1, &ConstructCasScriptFunction<TCasScriptArcSin>};
const TCasScriptFunctionClassInfo TCasScriptArcCos::ClassInfo{
    "arcCosinus", "ArcCos", "", -1, -1, &ConstructCasScriptFunction<TCasScriptArcCos>};
const TCasScriptFunctionClassInfo TCasScriptArcTan::ClassInfo{
    "arcTangens", "ArcTan", "", -1, -1, &ConstructCasScriptFunction<TCasScriptArcTan>};
const TCasScriptFunctionClassInfo TCasScriptArcCotan::ClassInfo{
    "arcCotangens", "ArcCotan", "", -1, -1, &ConstructCasScriptFunction<TCasScriptArcCotan>};
const TCasScriptFunctionClassInfo TCasScriptSinh::ClassInfo{
    "sinh", "Sinh", "", -1, -1, &ConstructCasScriptFunction<TCasScriptSinh>};
const TCasScriptFunctionClassInfo TCasScriptCosh::ClassInfo{
    "cosh", "Cosh", "", -1, -1, &ConstructCasScriptFunction<TCasScriptCosh>};
const TCasScriptFunctionClassInfo TCasScriptTanh::ClassInfo{
    "tanh", "Tanh", "", -1, -1, &ConstructCasScriptFunction<TCasScriptTanh>};
const TCasScriptFunctionClassInfo TCasScriptCotanh::ClassInfo{
    "cotanh", "Cotanh", "", -1, -1, &ConstructCasScriptFunction<TCasScriptCotanh>};
const TCasScriptFunctionClassInfo TCasScriptLog2::ClassInfo{
    "logarithm (base 2)", "Log2", "", -1, -1, &ConstructCasScriptFunction<TCasScriptLog2>};
const TCasScriptFunctionClassInfo TCasScriptLn::ClassInfo{
    "logarithm (base e)", "Ln", "", -1, -1, &ConstructCasScriptFunction<TCasScriptLn>};
const TCasScriptFunctionClassInfo TCasScriptLog::ClassInfo{
    "logarithm", "Log", "", -1, -1, &ConstructCasScriptFunction<TCasScriptLog>};
const TCasScriptFunctionClassInfo TCasScriptPower2::ClassInfo{
    "power (base 2)", "Power2", "", -1, -1, &ConstructCasScriptFunction<TCasScriptPower2>};
const TCasScriptFunctionClassInfo TCasScriptExp::ClassInfo{
    "power (base enat)", "Exp", "", -1, -1, &ConstructCasScriptFunction<TCasScriptExp>};
const TCasScriptFunctionClassInfo TCasScriptPower::ClassInfo{
    "power", "Power", "^", -1, -1, &ConstructCasScriptFunction<TCasScriptPower>};
const TCasScriptFunctionClassInfo TCasScriptSqr::ClassInfo{
    "sqr (square)", "Sqr", "", -1, -1, &ConstructCasScriptFunction<TCasScriptSqr>};
const TCasScriptFunctionClassInfo TCasScriptSqrt::ClassInfo{
    "sqrt (square root)", "Sqrt", "", -1, -1, &ConstructCasScriptFunction<TCasScriptSqrt>};
const TCasScriptFunctionClassInfo TCasScriptMax::ClassInfo{"max", "max", "",
                                                           -1,    -1,    &ConstructCasScriptFunction<TCasScriptMax>};
const TCasScriptFunctionClassInfo TCasScriptMin::ClassInfo{"min", "min", "",
                                                           -1,    -1,    &ConstructCasScriptFunction<TCasScriptMin>};
const TCasScriptFunctionClassInfo TCasScriptSgn::ClassInfo{"signum", "Sgn", "",
                                                           -1,       -1,    &ConstructCasScriptFunction<TCasScriptSgn>};
const TCasScriptFunctionClassInfo TCasScriptAbs::ClassInfo{
    "abs (absolute value)", "Abs", "", -1, -1, &ConstructCasScriptFunction<TCasScriptAbs>};
const TCasScriptFunctionClassInfo TCasScriptCeil::ClassInfo{
    "Ceil", "Ceil", "", -1, -1, &ConstructCasScriptFunction<TCasScriptCeil>};
const TCasScriptFunctionClassInfo TCasScriptFloor::ClassInfo{
    "Floor", "Floor", "", -1, -1, &ConstructCasScriptFunction<TCasScriptFloor>};
const TCasScriptFunctionClassInfo TCasScriptRound::ClassInfo{
    "round", "round", "", -1, -1, &ConstructCasScriptFunction<TCasScriptRound>};
const TCasScriptFunctionClassInfo TCasScriptGreater::ClassInfo{
    "greater (>)", "", ">", -1, -1, &ConstructCasScriptFunction<TCasScriptGreater>};
const TCasScriptFunctionClassInfo TCasScriptLesser::ClassInfo{
    "lesser (<)", "", "<", -1, -1, &ConstructCasScriptFunction<TCasScriptLesser>};
const TCasScriptFunctionClassInfo TCasScriptGreaterEq::ClassInfo{
    "greater/equal (>=)", "", ">=", -1, -1, &ConstructCasScriptFunction<TCasScriptGreaterEq>};
const TCasScriptFunctionClassInfo TCasScriptLesserEq::ClassInfo{
    "lesser/equal (<=)", "", "<=", -1, -1, &ConstructCasScriptFunction<TCasScriptLesserEq>};
const TCasScriptFunctionClassInfo TCasScriptEqual::ClassInfo{
    "equal (=)", "", "=", -1, -1, &ConstructCasScriptFunction<TCasScriptEqual>};
const TCasScriptFunctionClassInfo TCasScriptNotEqual::ClassInfo{
    "not equal (<>)", "", "<>", -1, -1, &ConstructCasScriptFunction<TCasScriptNotEqual>};
const TCasScriptFunctionClassInfo TCasScriptOr::ClassInfo{
    "or (alternative)", "Or", "", -1, -1, &ConstructCasScriptFunction<TCasScriptOr>};
const TCasScriptFunctionClassInfo TCasScriptAnd::ClassInfo{
    "and (conjunction)", "And", "", -1, -1, &ConstructCasScriptFunction<TCasScriptAnd>};
const TCasScriptFunctionClassInfo TCasScriptNot::ClassInfo{
    "not (logical negation)", "Not", "", -1, -1, &ConstructCasScriptFunction<TCasScriptNot>};
const TCasScriptFunctionClassInfo TCasScriptInt::ClassInfo{"int", "int", "",
                                                           -1,    -1,    &ConstructCasScriptFunction<TCasScriptInt>};
const TCasScriptFunctionClassInfo TCasScriptFloatFun::ClassInfo{
    "float", "float", "", -1, -1, &ConstructCasScriptFunction<TCasScriptFloatFun>};
const TCasScriptFunctionClassInfo TCasScriptBool::ClassInfo{
    "bool", "bool", "", -1, -1, &ConstructCasScriptFunction<TCasScriptBool>};
const TCasScriptFunctionClassInfo TCasScriptStringFun::ClassInfo{
    "string", "string", "", -1, -1, &ConstructCasScriptFunction<TCasScriptStringFun>};
const TCasScriptFunctionClassInfo TCasScriptWriteln::ClassInfo{
    "writeln", "writeln", "", -1, -1, &ConstructCasScriptFunction<TCasScriptWriteln>};
const TCasScriptFunctionClassInfo TCasScriptCharacterFromCode::ClassInfo{
    "character_from_code", "character_from_code", "", -1, -1, &ConstructCasScriptFunction<TCasScriptCharacterFromCode>};
const TCasScriptFunctionClassInfo TCasScriptRandom::ClassInfo{
    "random", "random", "", -1, -1, &ConstructCasScriptFunction<TCasScriptRandom>};

TCasScriptWritelnProc OnScriptWriteln;

namespace {

using namespace cas_script_args;

// Longer texts would let a script exhaust the memory by doubling a string.
constexpr std::size_t MaxStringLength = std::size_t(256) << 20;

// The value itself, a reference for strings.
template <class T> decltype(auto) ArgOf(TArgs a, std::size_t i)
{
    if constexpr (std::is_same_v<T, TCasScriptInteger>)
        return IntArg(a, i);
    else if constexpr (std::is_same_v<T, TCasScriptFloat>)
        return FloatArg(a, i);
    else if constexpr (std::is_same_v<T, TCasScriptBoolean>)
        return BoolArg(a, i);
    else
        return StringArg(a, i);
}

template <class T, class TValue>
[[gnu::noinline]] void SetNewResult(TCasScriptValue*& result, bool& owned, TValue value)
{
    CreateValueIfNeeded<T>(result, owned).SetValue(std::move(value));
}

// Sets the result through CreateValueIfNeeded; the making of a value, rare,
// out of line, so that a handler reusing its result saves no registers.
template <class T, class TValue> void SetResult(TCasScriptValue*& result, bool& owned, TValue value)
{
    if (result && owned && result->Class() == &T::ClassInfo) [[likely]]
        static_cast<T*>(result)->SetValue(std::move(value));
    else
        SetNewResult<T>(result, owned, std::move(value));
}

// The first argument combined with each further one, left to right.
template <class T, auto Combine> void Fold(TCasScriptFunction& function, TArgs a, TCasScriptValue*& result, bool& owned)
{
    auto value = ArgOf<T>(a, 0);
    for (std::size_t i = 1; i < function.Args.size(); ++i)
        value = Combine(value, ArgOf<T>(a, i));
    SetResult<T>(result, owned, std::move(value));
}

template <class TIn, class TOut, auto Compute>
void Unary(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetResult<TOut>(result, owned, Compute(ArgOf<TIn>(a, 0)));
}

template <class TIn, class TOut, auto Compute>
void Binary(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetResult<TOut>(result, owned, Compute(ArgOf<TIn>(a, 0), ArgOf<TIn>(a, 1)));
}

void Identity(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetResultToArgument(result, owned, a[0]);
}

// ---------------------------------------------------------------------------
// Integers: wrapping arithmetic, no trap

std::int64_t Wrap(std::uint64_t v)
{
    return static_cast<std::int64_t>(v);
}
std::uint64_t U(std::int64_t v)
{
    return static_cast<std::uint64_t>(v);
}

std::int64_t IntAdd(std::int64_t x, std::int64_t y)
{
    return Wrap(U(x) + U(y));
}
std::int64_t IntSubtract(std::int64_t x, std::int64_t y)
{
    return Wrap(U(x) - U(y));
}
std::int64_t IntMultiply(std::int64_t x, std::int64_t y)
{
    return Wrap(U(x) * U(y));
}
std::int64_t IntDivide(std::int64_t x, std::int64_t y)
{
    if (y == 0)
        throw EDivByZero("Division by zero");
    // INT64_MIN / -1 wraps to INT64_MIN.
    if (y == -1)
        return Wrap(0 - U(x));
    return x / y;
}
std::int64_t IntModulo(std::int64_t x, std::int64_t y)
{
    if (y == 0)
        throw EDivByZero("Division by zero");
    if (y == -1)
        return 0;
    return x % y;
}
std::int64_t IntPower(std::int64_t base, std::int64_t exponent)
{
    if (base < 0 || exponent < 0)
        throw ECasScriptError("Power function on integer operands expects both arguments to be >= 0");
    // 32-bit unsigned arithmetic on the low words, the result zero-extended.
    std::uint32_t b = static_cast<std::uint32_t>(base);
    std::uint32_t e = static_cast<std::uint32_t>(exponent);
    std::uint32_t r = 1;
    while (e) {
        if (e & 1u)
            r *= b;
        b *= b;
        e >>= 1;
    }
    return static_cast<std::int64_t>(r);
}
std::int64_t IntMax(std::int64_t x, std::int64_t y)
{
    return x > y ? x : y;
}
std::int64_t IntMin(std::int64_t x, std::int64_t y)
{
    return x < y ? x : y;
}
std::int64_t IntNegate(std::int64_t x)
{
    return Wrap(0 - U(x));
}
std::int64_t IntSqr(std::int64_t x)
{
    return Wrap(U(x) * U(x));
}
std::int64_t IntSgn(std::int64_t x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}
std::int64_t IntAbs(std::int64_t x)
{
    return x < 0 ? Wrap(0 - U(x)) : x;
}
std::int64_t IntRandom(std::int64_t n)
{
    const std::uint64_t low = RandomWord();
    const std::uint64_t high = RandomWord() & 0x7FFFFFFFu;
    const std::uint64_t magnitude = n < 0 ? 0 - U(n) : U(n);
    if (magnitude == 0)
        return 0;
    return Wrap(((high << 32) | low) % magnitude);
}

template <class TValue> bool Greater(TValue x, TValue y)
{
    return x > y;
}
template <class TValue> bool Lesser(TValue x, TValue y)
{
    return x < y;
}
template <class TValue> bool GreaterEq(TValue x, TValue y)
{
    return x >= y;
}
template <class TValue> bool LesserEq(TValue x, TValue y)
{
    return x <= y;
}
template <class TValue> bool Equal(TValue x, TValue y)
{
    return x == y;
}
template <class TValue> bool NotEqual(TValue x, TValue y)
{
    return x != y;
}

// ---------------------------------------------------------------------------
// Floats to integers: NaN, infinities and magnitudes from 2^63 give 0 (round
// gives INT64_MIN) instead of undefined conversions.

constexpr long double TwoTo63 = 9223372036854775808.0L;

bool ConvertibleToInt64(long double x)
{
    return std::isfinite(x) && x >= -TwoTo63 && x < TwoTo63;
}
std::int64_t Low32Signed(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(U(v)));
}

std::int64_t FloatTrunc(long double x)
{
    if (!ConvertibleToInt64(x))
        return 0;
    return Low32Signed(static_cast<std::int64_t>(x));
}
std::int64_t FloatFloor(long double x)
{
    if (!ConvertibleToInt64(x))
        return 0;
    std::int64_t t = static_cast<std::int64_t>(x);
    if (x < static_cast<long double>(t))
        t = Wrap(U(t) - 1);
    return Low32Signed(t);
}
std::int64_t FloatCeil(long double x)
{
    if (!ConvertibleToInt64(x))
        return 0;
    std::int64_t t = static_cast<std::int64_t>(x);
    if (x > static_cast<long double>(t))
        t = Wrap(U(t) + 1);
    return Low32Signed(t);
}
std::int64_t FloatRound(long double x)
{
    const long double rounded = std::isfinite(x) ? std::nearbyint(x) : x;
    if (!ConvertibleToInt64(rounded))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

// ---------------------------------------------------------------------------
// Floats

long double FloatAdd(long double x, long double y)
{
    return x + y;
}
long double FloatSubtract(long double x, long double y)
{
    return x - y;
}
long double FloatMultiply(long double x, long double y)
{
    return x * y;
}
long double FloatDivide(long double x, long double y)
{
    return x / y;
}
long double FloatMax(long double x, long double y)
{
    return x > y ? x : y;
}
long double FloatMin(long double x, long double y)
{
    return x < y ? x : y;
}
long double FloatRemainder(long double x, long double y)
{
    const long double quotient = x / y;
    // A quotient with no integer floor (y = 0, infinities) has no remainder either.
    if (!ConvertibleToInt64(quotient))
        return std::numeric_limits<long double>::quiet_NaN();
    return x - static_cast<long double>(FloatFloor(quotient)) * y;
}
long double FloatNegate(long double x)
{
    return -x;
}
long double FloatSin(long double x)
{
    return std::sin(x);
}
long double FloatCos(long double x)
{
    return std::cos(x);
}
long double FloatTan(long double x)
{
    return std::tan(x);
}
long double FloatCotan(long double x)
{
    return std::cos(x) / std::sin(x);
}
long double FloatArcSin(long double x)
{
    if (std::fabs(x) > 1)
        throw EInvalidArgument("Invalid argument");
    return std::asin(x);
}
long double FloatArcCos(long double x)
{
    return std::acos(-1.0L) / 2 - FloatArcSin(x);
}
long double FloatArcTan(long double x)
{
    return std::atan(x);
}
long double FloatArcCotan(long double x)
{
    return std::atan(1 / x);
}
long double FloatSinh(long double x)
{
    return (std::exp(x) - std::exp(-x)) / 2;
}
long double FloatCosh(long double x)
{
    return (std::exp(x) + std::exp(-x)) / 2;
}
long double FloatTanh(long double x)
{
    return std::tanh(x);
}
long double FloatCotanh(long double x)
{
    return 1 / std::tanh(x);
}
long double FloatLog2(long double x)
{
    return std::log(x) / std::log(2.0L);
}
long double FloatLn(long double x)
{
    return std::log(x);
}
long double FloatLog(long double base, long double x)
{
    if (base < 0)
        throw EInvalidArgument("Invalid argument");
    return std::log(x) / std::log(base);
}
long double FloatPower(long double base, long double exponent)
{
    if (exponent == 0)
        return 1;
    if (base == 0 && exponent > 0)
        return 0;
    if (std::fabs(exponent) <= 2147483647.0L && exponent == std::trunc(exponent)) {
        auto e = static_cast<std::uint32_t>(std::fabs(exponent));
        long double b = base, r = 1;
        while (e) {
            if (e & 1u)
                r *= b;
            b *= b;
            e >>= 1;
        }
        return exponent < 0 ? 1 / r : r;
    }
    if (base > 0)
        return std::exp(exponent * std::log(base));
    throw EInvalidArgument("Invalid argument");
}
long double FloatPower2(long double exponent)
{
    return FloatPower(2.0L, exponent);
}
long double FloatExp(long double x)
{
    return std::exp(x);
}
long double FloatSqr(long double x)
{
    return x * x;
}
long double FloatSqrt(long double x)
{
    return std::sqrt(x);
}
std::int64_t FloatSgn(long double x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}
long double FloatAbs(long double x)
{
    return std::fabs(x);
}

void FloatRandom(TCasScriptFunction&, TArgs, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptFloat>(result, owned).SetValue(RandomWord() / 4294967296.0L);
}

// ---------------------------------------------------------------------------
// Conversions

std::int64_t IntOfBool(bool b)
{
    return b ? 1 : 0;
}
std::int64_t IntOfString(const std::string& s)
{
    try {
        return StrToInt64(s);
    } catch (const EConvertError& e) {
        throw ECasScriptError(Format("Error when converting string \"%s\" to integer: %s", {s, e.Message()}));
    }
}
long double FloatOfInt(std::int64_t i)
{
    return static_cast<long double>(i);
}
long double FloatOfBool(bool b)
{
    return b ? 1 : 0;
}
long double FloatOfString(const std::string& s)
{
    try {
        return StrToFloat(s);
    } catch (const EConvertError& e) {
        throw ECasScriptError(Format("Error when converting string \"%s\" to float: %s", {s, e.Message()}));
    }
}
bool BoolOr(bool x, bool y)
{
    return x || y;
}
bool BoolAnd(bool x, bool y)
{
    return x && y;
}
bool BoolNot(bool x)
{
    return !x;
}
bool BoolOfInt(std::int64_t i)
{
    return i != 0;
}
bool BoolOfFloat(long double f)
{
    return f != 0;
}
bool BoolOfString(const std::string& s)
{
    std::string lower = s;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (lower == "false")
        return false;
    if (lower == "true")
        return true;
    throw ECasScriptError(
        Format("Error when converting string \"%s\" to boolean: invalid value, must be \"false\" or \"true\"", {s}));
}
std::string StringAdd(const std::string& x, const std::string& y)
{
    if (x.size() + y.size() > MaxStringLength)
        throw ECasScriptError(
            Format("RedeveZudaro string too long: more than %d bytes", {static_cast<long long>(MaxStringLength)}));
    return x + y;
}
std::string StringOfInt(std::int64_t i)
{
    return IntToStr(i);
}
std::string StringOfFloat(long double f)
{
    return FloatToStr(static_cast<double>(f));
}
std::string StringOfBool(bool b)
{
    return b ? "true" : "false";
}
std::string CharacterFromCode(std::int64_t code)
{
    if (code < 0 || code > 255)
        return std::string();
    return std::string(1, static_cast<char>(code));
}

void Writeln(TCasScriptFunction& function, TArgs a, TCasScriptValue*& result, bool& owned)
{
    Identity(function, a, result, owned);
    const std::string& text = StringArg(a, 0);
    if (OnScriptWriteln)
        OnScriptWriteln(text);
    else
        OnWarning(wtMinor, "RedeveZudaro", "Writeln: " + text);
}

// Registers the six comparisons on one value class.
template <class T> void RegisterComparisons(TCasScriptFunctionHandlers& handlers)
{
    using TValue = decltype(ArgOf<T>(nullptr, 0));
    const TCasScriptValueClassArray two{&T::ClassInfo, &T::ClassInfo};
    using B = TCasScriptBoolean;
    handlers.RegisterHandler(&Binary<T, B, &Greater<TValue>>, &TCasScriptGreater::ClassInfo, two, false);
    handlers.RegisterHandler(&Binary<T, B, &Lesser<TValue>>, &TCasScriptLesser::ClassInfo, two, false);
    handlers.RegisterHandler(&Binary<T, B, &GreaterEq<TValue>>, &TCasScriptGreaterEq::ClassInfo, two, false);
    handlers.RegisterHandler(&Binary<T, B, &LesserEq<TValue>>, &TCasScriptLesserEq::ClassInfo, two, false);
    handlers.RegisterHandler(&Binary<T, B, &Equal<TValue>>, &TCasScriptEqual::ClassInfo, two, false);
    handlers.RegisterHandler(&Binary<T, B, &NotEqual<TValue>>, &TCasScriptNotEqual::ClassInfo, two, false);
}

}  // namespace

void RegisterCasScriptCoreHandlers(TCasScriptFunctionHandlers& h)
{
    using I = TCasScriptInteger;
    using F = TCasScriptFloat;
    using B = TCasScriptBoolean;
    using S = TCasScriptString;
    const TCasScriptValueClassArray i1{&I::ClassInfo}, i2{&I::ClassInfo, &I::ClassInfo};
    const TCasScriptValueClassArray f1{&F::ClassInfo}, f2{&F::ClassInfo, &F::ClassInfo};
    const TCasScriptValueClassArray b1{&B::ClassInfo}, s1{&S::ClassInfo}, s2{&S::ClassInfo, &S::ClassInfo};

    h.RegisterHandler(&Fold<I, &IntAdd>, &TCasScriptAdd::ClassInfo, i1, true);
    h.RegisterHandler(&Fold<I, &IntSubtract>, &TCasScriptSubtract::ClassInfo, i1, true);
    h.RegisterHandler(&Unary<I, I, &IntNegate>, &TCasScriptNegate::ClassInfo, i1, false);
    h.RegisterHandler(&Fold<I, &IntMultiply>, &TCasScriptMultiply::ClassInfo, i1, true);
    h.RegisterHandler(&Fold<I, &IntDivide>, &TCasScriptDivide::ClassInfo, i1, true);
    h.RegisterHandler(&Binary<I, I, &IntModulo>, &TCasScriptModulo::ClassInfo, i2, false);
    h.RegisterHandler(&Binary<I, I, &IntPower>, &TCasScriptPower::ClassInfo, i2, false);
    h.RegisterHandler(&Fold<I, &IntMax>, &TCasScriptMax::ClassInfo, i1, true);
    h.RegisterHandler(&Fold<I, &IntMin>, &TCasScriptMin::ClassInfo, i1, true);
    h.RegisterHandler(&Unary<I, I, &IntSqr>, &TCasScriptSqr::ClassInfo, i1, false);
    h.RegisterHandler(&Unary<I, I, &IntSgn>, &TCasScriptSgn::ClassInfo, i1, false);
    h.RegisterHandler(&Unary<I, I, &IntAbs>, &TCasScriptAbs::ClassInfo, i1, false);
    h.RegisterHandler(&Unary<I, I, &IntRandom>, &TCasScriptRandom::ClassInfo, i1, false);
    RegisterComparisons<I>(h);
    h.RegisterHandler(&Identity, &TCasScriptInt::ClassInfo, i1, false);
    h.RegisterHandler(&Unary<F, I, &FloatTrunc>, &TCasScriptInt::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<B, I, &IntOfBool>, &TCasScriptInt::ClassInfo, b1, false);
    h.RegisterHandler(&Unary<S, I, &IntOfString>, &TCasScriptInt::ClassInfo, s1, false);

    h.RegisterHandler(&Fold<F, &FloatAdd>, &TCasScriptAdd::ClassInfo, f1, true);
    h.RegisterHandler(&Fold<F, &FloatSubtract>, &TCasScriptSubtract::ClassInfo, f1, true);
    h.RegisterHandler(&Fold<F, &FloatMultiply>, &TCasScriptMultiply::ClassInfo, f1, true);
    h.RegisterHandler(&Fold<F, &FloatDivide>, &TCasScriptDivide::ClassInfo, f1, true);
    h.RegisterHandler(&Unary<F, F, &FloatNegate>, &TCasScriptNegate::ClassInfo, f1, false);
    h.RegisterHandler(&Binary<F, F, &FloatRemainder>, &TCasScriptModulo::ClassInfo, f2, false);
    h.RegisterHandler(&Unary<F, F, &FloatSin>, &TCasScriptSin::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatCos>, &TCasScriptCos::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatTan>, &TCasScriptTan::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatCotan>, &TCasScriptCotan::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatArcSin>, &TCasScriptArcSin::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatArcCos>, &TCasScriptArcCos::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatArcTan>, &TCasScriptArcTan::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatArcCotan>, &TCasScriptArcCotan::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatSinh>, &TCasScriptSinh::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatCosh>, &TCasScriptCosh::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatTanh>, &TCasScriptTanh::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatCotanh>, &TCasScriptCotanh::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatLog2>, &TCasScriptLog2::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatLn>, &TCasScriptLn::ClassInfo, f1, false);
    h.RegisterHandler(&Binary<F, F, &FloatLog>, &TCasScriptLog::ClassInfo, f2, false);
    h.RegisterHandler(&Unary<F, F, &FloatPower2>, &TCasScriptPower2::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatExp>, &TCasScriptExp::ClassInfo, f1, false);
    h.RegisterHandler(&Binary<F, F, &FloatPower>, &TCasScriptPower::ClassInfo, f2, false);
    h.RegisterHandler(&Unary<F, F, &FloatSqr>, &TCasScriptSqr::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatSqrt>, &TCasScriptSqrt::ClassInfo, f1, false);
    h.RegisterHandler(&Fold<F, &FloatMax>, &TCasScriptMax::ClassInfo, f1, true);
    h.RegisterHandler(&Fold<F, &FloatMin>, &TCasScriptMin::ClassInfo, f1, true);
    h.RegisterHandler(&Unary<F, I, &FloatSgn>, &TCasScriptSgn::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, F, &FloatAbs>, &TCasScriptAbs::ClassInfo, f1, false);
    h.RegisterHandler(&FloatRandom, &TCasScriptRandom::ClassInfo, {}, false);
    h.RegisterHandler(&Unary<F, I, &FloatCeil>, &TCasScriptCeil::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, I, &FloatFloor>, &TCasScriptFloor::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<F, I, &FloatRound>, &TCasScriptRound::ClassInfo, f1, false);
    RegisterComparisons<F>(h);
    h.RegisterHandler(&Unary<I, F, &FloatOfInt>, &TCasScriptFloatFun::ClassInfo, i1, false);
    h.RegisterHandler(&Identity, &TCasScriptFloatFun::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<B, F, &FloatOfBool>, &TCasScriptFloatFun::ClassInfo, b1, false);
    h.RegisterHandler(&Unary<S, F, &FloatOfString>, &TCasScriptFloatFun::ClassInfo, s1, false);

    h.RegisterHandler(&Fold<B, &BoolOr>, &TCasScriptOr::ClassInfo, b1, true);
    h.RegisterHandler(&Fold<B, &BoolAnd>, &TCasScriptAnd::ClassInfo, b1, true);
    h.RegisterHandler(&Unary<B, B, &BoolNot>, &TCasScriptNot::ClassInfo, b1, false);
    RegisterComparisons<B>(h);
    h.RegisterHandler(&Unary<I, B, &BoolOfInt>, &TCasScriptBool::ClassInfo, i1, false);
    h.RegisterHandler(&Unary<F, B, &BoolOfFloat>, &TCasScriptBool::ClassInfo, f1, false);
    h.RegisterHandler(&Identity, &TCasScriptBool::ClassInfo, b1, false);
    h.RegisterHandler(&Unary<S, B, &BoolOfString>, &TCasScriptBool::ClassInfo, s1, false);

    h.RegisterHandler(&Binary<S, S, &StringAdd>, &TCasScriptAdd::ClassInfo, s2, false);
    RegisterComparisons<S>(h);
    h.RegisterHandler(&Unary<I, S, &StringOfInt>, &TCasScriptStringFun::ClassInfo, i1, false);
    h.RegisterHandler(&Unary<F, S, &StringOfFloat>, &TCasScriptStringFun::ClassInfo, f1, false);
    h.RegisterHandler(&Unary<B, S, &StringOfBool>, &TCasScriptStringFun::ClassInfo, b1, false);
    h.RegisterHandler(&Identity, &TCasScriptStringFun::ClassInfo, s1, false);
    h.RegisterHandler(&Writeln, &TCasScriptWriteln::ClassInfo, s1, false);
    h.RegisterHandler(&Unary<I, S, &CharacterFromCode>, &TCasScriptCharacterFromCode::ClassInfo, i1, false);
}
