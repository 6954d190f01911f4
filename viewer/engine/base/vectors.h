// Operations on single vectors: construction and conversion, arithmetic,
// products, lengths, comparison within the engine's tolerances,
// interpolation and the text forms. Everything returns a new record unless
// its name ends in Var, which changes the first argument in place.
#pragma once

#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/vector_types.h"

// ---------------------------------------------------------------------------
// Tolerances. Any code may set them; exactly 0 makes the comparisons that
// use them exact (IsZeroVector excepted, which then is never true).

extern float SingleEpsilon;  // 1e-7 as a float
extern double DoubleEpsilon;  // 1e-12

// The conversion letter(s) FloatToNiceStr uses ("f").
extern std::string NiceFloatFormat;

// ---------------------------------------------------------------------------
// Exceptions of the vector mathematics

ZIDARI_EXCEPTION_CLASS(EVectorInvalidOp, Exception);
ZIDARI_EXCEPTION_CLASS(ETransformedResultInvalid, EVectorInvalidOp);
ZIDARI_EXCEPTION_CLASS(EPlanesParallel, Exception);
ZIDARI_EXCEPTION_CLASS(ELinesParallel, Exception);

// ---------------------------------------------------------------------------
// Component-wise building blocks shared by every vector type.

namespace vector_ops {

template <class T, int N>
constexpr TGenericVector<T, N> Add(const TGenericVector<T, N>& a, const TGenericVector<T, N>& b)
{
    TGenericVector<T, N> r;
    for (int i = 0; i < N; ++i)
        r[i] = a[i] + b[i];
    return r;
}

template <class T, int N>
constexpr TGenericVector<T, N> Subtract(const TGenericVector<T, N>& a, const TGenericVector<T, N>& b)
{
    TGenericVector<T, N> r;
    for (int i = 0; i < N; ++i)
        r[i] = a[i] - b[i];
    return r;
}

template <class T, int N> constexpr TGenericVector<T, N> Scale(const TGenericVector<T, N>& v, T s)
{
    TGenericVector<T, N> r;
    for (int i = 0; i < N; ++i)
        r[i] = v[i] * s;
    return r;
}

template <class T, int N> constexpr TGenericVector<T, N> Negate(const TGenericVector<T, N>& v)
{
    TGenericVector<T, N> r;
    for (int i = 0; i < N; ++i)
        r[i] = -v[i];
    return r;
}

template <class T, int N> constexpr T Dot(const TGenericVector<T, N>& a, const TGenericVector<T, N>& b)
{
    T s = a[0] * b[0];
    for (int i = 1; i < N; ++i)
        s += a[i] * b[i];
    return s;
}

template <class T, int N>
constexpr TGenericVector<T, N> Lerp(T t, const TGenericVector<T, N>& a, const TGenericVector<T, N>& b)
{
    TGenericVector<T, N> r;
    for (int i = 0; i < N; ++i)
        r[i] = a[i] + (b[i] - a[i]) * t;
    return r;
}

// |a - b| < e, or a = b exactly when e is 0.
template <class T> constexpr bool EqualEpsilon(T a, T b, T e)
{
    return e == 0 ? a == b : (a > b ? a - b : b - a) < e;
}

template <class T, int N> constexpr bool EqualEpsilon(const TGenericVector<T, N>& a, const TGenericVector<T, N>& b, T e)
{
    for (int i = 0; i < N; ++i)
        if (!EqualEpsilon(a[i], b[i], e))
            return false;
    return true;
}

template <class T, int N> constexpr bool PerfectlyEqual(const TGenericVector<T, N>& a, const TGenericVector<T, N>& b)
{
    for (int i = 0; i < N; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

template <class TTo, class TFrom, int N> constexpr TGenericVector<TTo, N> Convert(const TGenericVector<TFrom, N>& v)
{
    TGenericVector<TTo, N> r;
    for (int i = 0; i < N; ++i)
        r[i] = static_cast<TTo>(v[i]);
    return r;
}

// Byte interpolation and conversion: rounded half to even, clamped to 0..255.
std::uint8_t RoundToByte(double x);

template <int N>
TGenericVector<std::uint8_t, N> LerpBytes(float t, const TGenericVector<std::uint8_t, N>& a,
                                          const TGenericVector<std::uint8_t, N>& b)
{
    TGenericVector<std::uint8_t, N> r;
    for (int i = 0; i < N; ++i)
        r[i] = RoundToByte(a[i] + (double(b[i]) - double(a[i])) * double(t));
    return r;
}

}  // namespace vector_ops

// ---------------------------------------------------------------------------
// Scalar comparisons

inline bool FloatsEqualEpsilon(float a, float b, float epsilon)
{
    return vector_ops::EqualEpsilon(a, b, epsilon);
}
inline bool FloatsEqualEpsilonDouble(double a, double b, double epsilon)
{
    return vector_ops::EqualEpsilon(a, b, epsilon);
}
inline bool FloatsEqualEpsilonExtended(long double a, long double b, long double epsilon)
{
    return vector_ops::EqualEpsilon(a, b, epsilon);
}
inline bool FloatsEqual(float a, float b)
{
    return FloatsEqualEpsilon(a, b, SingleEpsilon);
}
inline bool IsZero(float x)
{
    return SingleEpsilon == 0 ? x == 0 : std::fabs(x) < SingleEpsilon;
}
inline bool IsZeroDouble(double x)
{
    return DoubleEpsilon == 0 ? x == 0 : std::fabs(x) < DoubleEpsilon;
}

// ---------------------------------------------------------------------------
// Construction and conversion

constexpr TVector2Single Vector2Single(float x, float y)
{
    return {x, y};
}
constexpr TVector3Single Vector3Single(float x, float y, float z)
{
    return {x, y, z};
}
constexpr TVector4Single Vector4Single(float x, float y, float z, float w)
{
    return {x, y, z, w};
}
constexpr TVector3Double Vector3Double(double x, double y, double z)
{
    return {x, y, z};
}
constexpr TVector2Integer Vector2Integer(std::int32_t x, std::int32_t y)
{
    return {x, y};
}
constexpr TVector2Cardinal Vector2Cardinal(std::uint32_t x, std::uint32_t y)
{
    return {x, y};
}
constexpr TVector2SmallInt Vector2SmallInt(std::int16_t x, std::int16_t y)
{
    return {x, y};
}
constexpr TVector3Cardinal Vector3Cardinal(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return {x, y, z};
}
constexpr TVector4Integer Vector4Integer(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t w)
{
    return {x, y, z, w};
}
constexpr TVector4Byte Vector4Byte(std::uint8_t x, std::uint8_t y, std::uint8_t z, std::uint8_t w)
{
    return {x, y, z, w};
}

constexpr TVector3Single Vector3SingleFromVector2(const TVector2Single& v, float z)
{
    return {v[0], v[1], z};
}
constexpr TVector4Single Vector4SingleFromVector2(const TVector2Single& v, float z, float w)
{
    return {v[0], v[1], z, w};
}
constexpr TVector4Single Vector4SingleFromVector3(const TVector3Single& v, float w)
{
    return {v[0], v[1], v[2], w};
}
// Drops the fourth component; nothing is divided.
constexpr TVector3Single Vector3SingleCut(const TVector4Single& v)
{
    return {v[0], v[1], v[2]};
}

constexpr TVector2Single Vector2SingleFromDouble(const TVector2Double& v)
{
    return vector_ops::Convert<float>(v);
}
constexpr TVector3Single Vector3SingleFromDouble(const TVector3Double& v)
{
    return vector_ops::Convert<float>(v);
}
constexpr TVector4Single Vector4SingleFromDouble(const TVector4Double& v)
{
    return vector_ops::Convert<float>(v);
}
constexpr TVector3Double Vector3SingleToDouble(const TVector3Single& v)
{
    return vector_ops::Convert<double>(v);
}
constexpr TVector4Double Vector4SingleToDouble(const TVector4Single& v)
{
    return vector_ops::Convert<double>(v);
}

// Each component divided by 255.
TVector3Single Vector3SingleFromByte(const TVector3Byte& v);
// Each component times 255, rounded half to even and clamped to 0..255.
TVector3Byte Vector3ByteFromSingle(const TVector3Single& v);

// Exactly three (four) numbers separated by white space; EConvertError otherwise.
TVector3Single Vector3SingleFromStr(std::string_view text);
TVector4Single Vector4SingleFromStr(std::string_view text);

// ---------------------------------------------------------------------------
// Arithmetic, one function per vector type

inline TVector2Single VectorAdd2Single(const TVector2Single& a, const TVector2Single& b)
{
    return vector_ops::Add(a, b);
}
inline TVector3Single VectorAdd(const TVector3Single& a, const TVector3Single& b)
{
    return vector_ops::Add(a, b);
}
inline TVector4Single VectorAdd4Single(const TVector4Single& a, const TVector4Single& b)
{
    return vector_ops::Add(a, b);
}
inline TVector2Double VectorAdd2Double(const TVector2Double& a, const TVector2Double& b)
{
    return vector_ops::Add(a, b);
}
inline TVector3Double VectorAdd3Double(const TVector3Double& a, const TVector3Double& b)
{
    return vector_ops::Add(a, b);
}
inline TVector4Double VectorAdd4Double(const TVector4Double& a, const TVector4Double& b)
{
    return vector_ops::Add(a, b);
}

inline TVector2Single VectorSubtract2Single(const TVector2Single& a, const TVector2Single& b)
{
    return vector_ops::Subtract(a, b);
}
inline TVector3Single VectorSubtract(const TVector3Single& a, const TVector3Single& b)
{
    return vector_ops::Subtract(a, b);
}
inline TVector4Single VectorSubtract4Single(const TVector4Single& a, const TVector4Single& b)
{
    return vector_ops::Subtract(a, b);
}
inline TVector2Double VectorSubtract2Double(const TVector2Double& a, const TVector2Double& b)
{
    return vector_ops::Subtract(a, b);
}
inline TVector3Double VectorSubtract3Double(const TVector3Double& a, const TVector3Double& b)
{
    return vector_ops::Subtract(a, b);
}
inline TVector4Double VectorSubtract4Double(const TVector4Double& a, const TVector4Double& b)
{
    return vector_ops::Subtract(a, b);
}

inline TVector2Single VectorScale2Single(const TVector2Single& v, float s)
{
    return vector_ops::Scale(v, s);
}
inline TVector3Single VectorScale(const TVector3Single& v, float s)
{
    return vector_ops::Scale(v, s);
}
inline TVector4Single VectorScale4Single(const TVector4Single& v, float s)
{
    return vector_ops::Scale(v, s);
}
inline TVector2Double VectorScale2Double(const TVector2Double& v, double s)
{
    return vector_ops::Scale(v, s);
}
inline TVector3Double VectorScale3Double(const TVector3Double& v, double s)
{
    return vector_ops::Scale(v, s);
}
inline TVector4Double VectorScale4Double(const TVector4Double& v, double s)
{
    return vector_ops::Scale(v, s);
}

inline TVector2Single VectorNegate2Single(const TVector2Single& v)
{
    return vector_ops::Negate(v);
}
inline TVector3Single VectorNegate(const TVector3Single& v)
{
    return vector_ops::Negate(v);
}
inline TVector4Single VectorNegate4Single(const TVector4Single& v)
{
    return vector_ops::Negate(v);
}
inline TVector2Double VectorNegate2Double(const TVector2Double& v)
{
    return vector_ops::Negate(v);
}
inline TVector3Double VectorNegate3Double(const TVector3Double& v)
{
    return vector_ops::Negate(v);
}
inline TVector4Double VectorNegate4Double(const TVector4Double& v)
{
    return vector_ops::Negate(v);
}

inline float VectorDotProduct2Single(const TVector2Single& a, const TVector2Single& b)
{
    return vector_ops::Dot(a, b);
}
inline float VectorDotProduct(const TVector3Single& a, const TVector3Single& b)
{
    return vector_ops::Dot(a, b);
}
inline float VectorDotProduct4Single(const TVector4Single& a, const TVector4Single& b)
{
    return vector_ops::Dot(a, b);
}
inline double VectorDotProduct2Double(const TVector2Double& a, const TVector2Double& b)
{
    return vector_ops::Dot(a, b);
}
inline double VectorDotProduct3Double(const TVector3Double& a, const TVector3Double& b)
{
    return vector_ops::Dot(a, b);
}
inline double VectorDotProduct4Double(const TVector4Double& a, const TVector4Double& b)
{
    return vector_ops::Dot(a, b);
}

inline float VectorLenSqr2Single(const TVector2Single& v)
{
    return vector_ops::Dot(v, v);
}
inline float VectorLenSqr(const TVector3Single& v)
{
    return vector_ops::Dot(v, v);
}
inline float VectorLenSqr4Single(const TVector4Single& v)
{
    return vector_ops::Dot(v, v);
}
inline double VectorLenSqr2Double(const TVector2Double& v)
{
    return vector_ops::Dot(v, v);
}
inline double VectorLenSqr3Double(const TVector3Double& v)
{
    return vector_ops::Dot(v, v);
}
inline double VectorLenSqr4Double(const TVector4Double& v)
{
    return vector_ops::Dot(v, v);
}

inline float VectorLen2Single(const TVector2Single& v)
{
    return std::sqrt(VectorLenSqr2Single(v));
}
inline float VectorLen(const TVector3Single& v)
{
    return std::sqrt(VectorLenSqr(v));
}
inline float VectorLen4Single(const TVector4Single& v)
{
    return std::sqrt(VectorLenSqr4Single(v));
}
inline double VectorLen2Double(const TVector2Double& v)
{
    return std::sqrt(VectorLenSqr2Double(v));
}
inline double VectorLen3Double(const TVector3Double& v)
{
    return std::sqrt(VectorLenSqr3Double(v));
}
inline double VectorLen4Double(const TVector4Double& v)
{
    return std::sqrt(VectorLenSqr4Double(v));
}

// a + (b - a) * t per component; t outside 0..1 extrapolates.
inline TVector2Single LerpVector2(float t, const TVector2Single& a, const TVector2Single& b)
{
    return vector_ops::Lerp(t, a, b);
}
inline TVector3Single LerpVector3(float t, const TVector3Single& a, const TVector3Single& b)
{
    return vector_ops::Lerp(t, a, b);
}
inline TVector4Single LerpVector4(float t, const TVector4Single& a, const TVector4Single& b)
{
    return vector_ops::Lerp(t, a, b);
}
inline TVector2Double LerpVector2Double(double t, const TVector2Double& a, const TVector2Double& b)
{
    return vector_ops::Lerp(t, a, b);
}
inline TVector3Double LerpVector3Double(double t, const TVector3Double& a, const TVector3Double& b)
{
    return vector_ops::Lerp(t, a, b);
}
inline TVector4Double LerpVector4Double(double t, const TVector4Double& a, const TVector4Double& b)
{
    return vector_ops::Lerp(t, a, b);
}

inline TVector2Byte LerpVector2Byte(float t, const TVector2Byte& a, const TVector2Byte& b)
{
    return vector_ops::LerpBytes(t, a, b);
}
inline TVector3Byte LerpVector3Byte(float t, const TVector3Byte& a, const TVector3Byte& b)
{
    return vector_ops::LerpBytes(t, a, b);
}
inline TVector4Byte LerpVector4Byte(float t, const TVector4Byte& a, const TVector4Byte& b)
{
    return vector_ops::LerpBytes(t, a, b);
}

inline bool VectorsEqualEpsilon2Single(const TVector2Single& a, const TVector2Single& b, float e)
{
    return vector_ops::EqualEpsilon(a, b, e);
}
inline bool VectorsEqualEpsilon(const TVector3Single& a, const TVector3Single& b, float e)
{
    return vector_ops::EqualEpsilon(a, b, e);
}
inline bool VectorsEqualEpsilon4Single(const TVector4Single& a, const TVector4Single& b, float e)
{
    return vector_ops::EqualEpsilon(a, b, e);
}
inline bool VectorsEqualEpsilon2Double(const TVector2Double& a, const TVector2Double& b, double e)
{
    return vector_ops::EqualEpsilon(a, b, e);
}
inline bool VectorsEqualEpsilon3Double(const TVector3Double& a, const TVector3Double& b, double e)
{
    return vector_ops::EqualEpsilon(a, b, e);
}
inline bool VectorsEqualEpsilon4Double(const TVector4Double& a, const TVector4Double& b, double e)
{
    return vector_ops::EqualEpsilon(a, b, e);
}
inline bool VectorsEqual2Single(const TVector2Single& a, const TVector2Single& b)
{
    return vector_ops::EqualEpsilon(a, b, SingleEpsilon);
}
inline bool VectorsEqual(const TVector3Single& a, const TVector3Single& b)
{
    return vector_ops::EqualEpsilon(a, b, SingleEpsilon);
}

// Numeric comparison without tolerance (0 equals -0).
inline bool VectorsPerfectlyEqual2Single(const TVector2Single& a, const TVector2Single& b)
{
    return vector_ops::PerfectlyEqual(a, b);
}
inline bool VectorsPerfectlyEqual(const TVector3Single& a, const TVector3Single& b)
{
    return vector_ops::PerfectlyEqual(a, b);
}
inline bool VectorsPerfectlyEqual4Single(const TVector4Single& a, const TVector4Single& b)
{
    return vector_ops::PerfectlyEqual(a, b);
}
inline bool VectorsPerfectlyEqual2Double(const TVector2Double& a, const TVector2Double& b)
{
    return vector_ops::PerfectlyEqual(a, b);
}
inline bool VectorsPerfectlyEqual3Double(const TVector3Double& a, const TVector3Double& b)
{
    return vector_ops::PerfectlyEqual(a, b);
}
inline bool VectorsPerfectlyEqual4Double(const TVector4Double& a, const TVector4Double& b)
{
    return vector_ops::PerfectlyEqual(a, b);
}

// ---------------------------------------------------------------------------
// Products

template <class T>
constexpr TGenericVector<T, 3> VectorProductOf(const TGenericVector<T, 3>& a, const TGenericVector<T, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The cross product a x b.
inline TVector3Single VectorProduct(const TVector3Single& a, const TVector3Single& b)
{
    return VectorProductOf(a, b);
}
inline TVector3Double VectorProduct3Double(const TVector3Double& a, const TVector3Double& b)
{
    return VectorProductOf(a, b);
}

// The plane equation of p evaluated at the point v.
inline float VectorDotProductHomogeneous(const TVector3Single& v, const TVector4Single& p)
{
    return v[0] * p[0] + v[1] * p[1] + v[2] * p[2] + p[3];
}

// ---------------------------------------------------------------------------
// In place

inline void VectorAddVar(TVector3Single& v, const TVector3Single& w)
{
    v = VectorAdd(v, w);
}
inline void VectorScaleVar(TVector3Single& v, float s)
{
    v = VectorScale(v, s);
}
inline void VectorNegateVar(TVector3Single& v)
{
    v = VectorNegate(v);
}
inline void VectorNegateVar4Double(TVector4Double& v)
{
    v = VectorNegate4Double(v);
}
inline void VectorMultiplyComponentsVar(TVector3Single& v, const TVector3Single& w)
{
    v[0] *= w[0];
    v[1] *= w[1];
    v[2] *= w[2];
}

// Divides by the length; a zero vector stays as it is.
inline void NormalizeVar(TVector3Single& v)
{
    const float len = VectorLen(v);
    if (len != 0) {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
}
inline TVector3Single Normalized(const TVector3Single& v)
{
    TVector3Single r = v;
    NormalizeVar(r);
    return r;
}

// Makes the plane's normal unit length, keeping the plane; the normal must not be zero.
void NormalizePlaneVar(TVector4Single& plane);

// v scaled to the length; v must not be zero.
inline TVector3Single VectorAdjustToLength(const TVector3Single& v, float length)
{
    return VectorScale(v, length / VectorLen(v));
}
inline void VectorAdjustToLengthVar(TVector3Single& v, float length)
{
    v = VectorAdjustToLength(v, length);
}

// ---------------------------------------------------------------------------
// Zero tests, distances and coordinates

// Every component below SingleEpsilon in magnitude (no exact fallback).
inline bool IsZeroVector(const TVector3Single& v)
{
    return std::fabs(v[0]) < SingleEpsilon && std::fabs(v[1]) < SingleEpsilon && std::fabs(v[2]) < SingleEpsilon;
}
// All bytes zero: a component -0 is not perfectly zero.
inline bool PerfectlyZeroVector(const TVector3Single& v)
{
    static constexpr TVector3Single zero{};
    return std::memcmp(&v, &zero, sizeof v) == 0;
}
inline bool PerfectlyZeroVector4Single(const TVector4Single& v)
{
    static constexpr TVector4Single zero{};
    return std::memcmp(&v, &zero, sizeof v) == 0;
}

inline float PointsDistanceSqr(const TVector3Single& a, const TVector3Single& b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
inline float PointsDistance(const TVector3Single& a, const TVector3Single& b)
{
    return std::sqrt(PointsDistanceSqr(a, b));
}
// Squared distance leaving out coordinate ignoreIndex (0: y, z; 1: z, x; 2: x, y).
float PointsDistance2DSqr(const TVector3Single& a, const TVector3Single& b, int ignoreIndex);

inline float VectorAverage(const TVector3Single& v)
{
    return (v[0] + v[1] + v[2]) / 3;
}

// Index of the largest component (of the largest magnitude); ties keep the lower index.
int MaxVectorCoord(const TVector3Single& v);
int MaxAbsVectorCoord(const TVector3Single& v);
int MaxAbsVectorCoord3Double(const TVector3Double& v);

inline void SwapValues(TVector3Single& a, TVector3Single& b)
{
    const TVector3Single t = a;
    a = b;
    b = t;
}
inline void SwapValues2Single(TVector2Single& a, TVector2Single& b)
{
    const TVector2Single t = a;
    a = b;
    b = t;
}

// Component-wise, wrapping on overflow.
TVector2Integer VectorAdd2Integer(const TVector2Integer& a, const TVector2Integer& b);
TVector2Integer VectorSubtract2Integer(const TVector2Integer& a, const TVector2Integer& b);

// ---------------------------------------------------------------------------
// Operators on TVector3Single; ^ is the cross product.

inline TVector3Single operator+(const TVector3Single& a, const TVector3Single& b)
{
    return VectorAdd(a, b);
}
inline TVector3Single operator-(const TVector3Single& a, const TVector3Single& b)
{
    return VectorSubtract(a, b);
}
inline TVector3Single operator-(const TVector3Single& a)
{
    return VectorNegate(a);
}
inline TVector3Single operator*(const TVector3Single& a, float s)
{
    return VectorScale(a, s);
}
inline TVector3Single operator/(const TVector3Single& a, float s)
{
    return {a[0] / s, a[1] / s, a[2] / s};
}
inline TVector3Single operator^(const TVector3Single& a, const TVector3Single& b)
{
    return VectorProduct(a, b);
}

// ---------------------------------------------------------------------------
// Text forms, always with "." as the decimal separator.

// The general format with up to 17 significant digits ("0.10000000149011612",
// "1.0000000116860974E-7", "2.5", "0"), as numbers are written to files.
std::string FloatToRawStr(float x);
std::string FloatToRawStrDouble(double x);
// The components separated by one space.
std::string VectorToRawStr(std::span<const float> components);
std::string VectorToRawStrDouble(std::span<const double> components);
template <int N> std::string VectorToRawStr(const TGenericVector<float, N>& v)
{
    return VectorToRawStr(std::span<const float>(v.Data, N));
}
template <int N> std::string VectorToRawStrDouble(const TGenericVector<double, N>& v)
{
    return VectorToRawStrDouble(std::span<const double>(v.Data, N));
}

// Two digits after the point ("1.00"), for messages.
std::string FloatToNiceStr(float x);
// "(1.00, 2.50, 0.00)".
std::string VectorToNiceStr(std::span<const float> components);
template <int N> std::string VectorToNiceStr(const TGenericVector<float, N>& v)
{
    return VectorToNiceStr(std::span<const float>(v.Data, N));
}
