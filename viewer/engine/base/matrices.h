// Matrix arithmetic, products, the transformation of points and directions,
// and the building of translation, scaling, rotation, viewing and projection
// matrices and of the inverse. Vectors are columns multiplied from the right;
// a 4x4 matrix whose bottom row is exactly (0, 0, 0, 1) has no projection.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "viewer/engine/base/vectors.h"

// ---------------------------------------------------------------------------
// Element-wise building blocks shared by every matrix type.

namespace matrix_ops {

template <class T, int N, class TOp>
constexpr TGenericMatrix<T, N> Map(const TGenericMatrix<T, N>& a, const TGenericMatrix<T, N>& b, TOp op)
{
    TGenericMatrix<T, N> r;
    for (int c = 0; c < N; ++c)
        for (int i = 0; i < N; ++i)
            r[c][i] = op(a[c][i], b[c][i]);
    return r;
}

template <class T, int N>
constexpr TGenericMatrix<T, N> Add(const TGenericMatrix<T, N>& a, const TGenericMatrix<T, N>& b)
{
    return Map(a, b, [](T x, T y) { return x + y; });
}

template <class T, int N>
constexpr TGenericMatrix<T, N> Subtract(const TGenericMatrix<T, N>& a, const TGenericMatrix<T, N>& b)
{
    return Map(a, b, [](T x, T y) { return x - y; });
}

template <class T, int N> constexpr TGenericMatrix<T, N> Negate(const TGenericMatrix<T, N>& m)
{
    return Map(m, m, [](T x, T) { return -x; });
}

template <class T, int N> constexpr TGenericMatrix<T, N> Scale(const TGenericMatrix<T, N>& m, T s)
{
    return Map(m, m, [s](T x, T) { return x * s; });
}

template <class T, int N>
constexpr TGenericMatrix<T, N> Lerp(T t, const TGenericMatrix<T, N>& a, const TGenericMatrix<T, N>& b)
{
    return Map(a, b, [t](T x, T y) { return x + (y - x) * t; });
}

// Byte by byte when e is 0 (so 0 differs from -0), else |a - b| < e everywhere.
template <class T, int N> bool EqualEpsilon(const TGenericMatrix<T, N>& a, const TGenericMatrix<T, N>& b, T e)
{
    if (e == 0)
        return std::memcmp(&a, &b, sizeof a) == 0;
    for (int c = 0; c < N; ++c)
        if (!vector_ops::EqualEpsilon(a[c], b[c], e))
            return false;
    return true;
}

template <class T, int N> bool PerfectlyEqual(const TGenericMatrix<T, N>& a, const TGenericMatrix<T, N>& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class T, int N>
constexpr TGenericMatrix<T, N> Mult(const TGenericMatrix<T, N>& a, const TGenericMatrix<T, N>& b)
{
    TGenericMatrix<T, N> r;
    for (int c = 0; c < N; ++c)
        for (int i = 0; i < N; ++i) {
            T s = a[0][i] * b[c][0];
            for (int k = 1; k < N; ++k)
                s += a[k][i] * b[c][k];
            r[c][i] = s;
        }
    return r;
}

template <class T, int N>
constexpr TGenericVector<T, N> MultVector(const TGenericMatrix<T, N>& m, const TGenericVector<T, N>& v)
{
    TGenericVector<T, N> r;
    for (int i = 0; i < N; ++i) {
        T s = m[0][i] * v[0];
        for (int c = 1; c < N; ++c)
            s += m[c][i] * v[c];
        r[i] = s;
    }
    return r;
}

template <class TTo, class TFrom, int N> constexpr TGenericMatrix<TTo, N> Convert(const TGenericMatrix<TFrom, N>& m)
{
    TGenericMatrix<TTo, N> r;
    for (int c = 0; c < N; ++c)
        r[c] = vector_ops::Convert<TTo>(m[c]);
    return r;
}

[[noreturn]] void ThrowPointToDirection();
[[noreturn]] void ThrowDirectionToPoint();

}  // namespace matrix_ops

// ---------------------------------------------------------------------------
// Element-wise operations, one function per matrix type

inline TMatrix3Single MatrixAdd3Single(const TMatrix3Single& a, const TMatrix3Single& b)
{
    return matrix_ops::Add(a, b);
}
inline TMatrix4Single MatrixAdd(const TMatrix4Single& a, const TMatrix4Single& b)
{
    return matrix_ops::Add(a, b);
}
inline TMatrix3Double MatrixAdd3Double(const TMatrix3Double& a, const TMatrix3Double& b)
{
    return matrix_ops::Add(a, b);
}
inline TMatrix4Double MatrixAdd4Double(const TMatrix4Double& a, const TMatrix4Double& b)
{
    return matrix_ops::Add(a, b);
}

inline TMatrix3Single MatrixSubtract3Single(const TMatrix3Single& a, const TMatrix3Single& b)
{
    return matrix_ops::Subtract(a, b);
}
inline TMatrix4Single MatrixSubtract(const TMatrix4Single& a, const TMatrix4Single& b)
{
    return matrix_ops::Subtract(a, b);
}
inline TMatrix3Double MatrixSubtract3Double(const TMatrix3Double& a, const TMatrix3Double& b)
{
    return matrix_ops::Subtract(a, b);
}
inline TMatrix4Double MatrixSubtract4Double(const TMatrix4Double& a, const TMatrix4Double& b)
{
    return matrix_ops::Subtract(a, b);
}

inline TMatrix3Single MatrixNegate3Single(const TMatrix3Single& m)
{
    return matrix_ops::Negate(m);
}
inline TMatrix4Single MatrixNegate(const TMatrix4Single& m)
{
    return matrix_ops::Negate(m);
}
inline TMatrix3Double MatrixNegate3Double(const TMatrix3Double& m)
{
    return matrix_ops::Negate(m);
}
inline TMatrix4Double MatrixNegate4Double(const TMatrix4Double& m)
{
    return matrix_ops::Negate(m);
}

inline TMatrix3Single MatrixScale3Single(const TMatrix3Single& m, float s)
{
    return matrix_ops::Scale(m, s);
}
inline TMatrix4Single MatrixScale(const TMatrix4Single& m, float s)
{
    return matrix_ops::Scale(m, s);
}
inline TMatrix3Double MatrixScale3Double(const TMatrix3Double& m, double s)
{
    return matrix_ops::Scale(m, s);
}
inline TMatrix4Double MatrixScale4Double(const TMatrix4Double& m, double s)
{
    return matrix_ops::Scale(m, s);
}

inline TMatrix3Single LerpMatrix3Single(float t, const TMatrix3Single& a, const TMatrix3Single& b)
{
    return matrix_ops::Lerp(t, a, b);
}
inline TMatrix4Single LerpMatrix(float t, const TMatrix4Single& a, const TMatrix4Single& b)
{
    return matrix_ops::Lerp(t, a, b);
}
inline TMatrix3Double LerpMatrix3Double(double t, const TMatrix3Double& a, const TMatrix3Double& b)
{
    return matrix_ops::Lerp(t, a, b);
}
inline TMatrix4Double LerpMatrix4Double(double t, const TMatrix4Double& a, const TMatrix4Double& b)
{
    return matrix_ops::Lerp(t, a, b);
}

inline bool MatricesEqualEpsilon3Single(const TMatrix3Single& a, const TMatrix3Single& b, float e)
{
    return matrix_ops::EqualEpsilon(a, b, e);
}
inline bool MatricesEqualEpsilon(const TMatrix4Single& a, const TMatrix4Single& b, float e)
{
    return matrix_ops::EqualEpsilon(a, b, e);
}
inline bool MatricesEqualEpsilon3Double(const TMatrix3Double& a, const TMatrix3Double& b, double e)
{
    return matrix_ops::EqualEpsilon(a, b, e);
}
inline bool MatricesEqualEpsilon4Double(const TMatrix4Double& a, const TMatrix4Double& b, double e)
{
    return matrix_ops::EqualEpsilon(a, b, e);
}

// Byte by byte.
inline bool MatricesPerfectlyEqual3Single(const TMatrix3Single& a, const TMatrix3Single& b)
{
    return matrix_ops::PerfectlyEqual(a, b);
}
inline bool MatricesPerfectlyEqual(const TMatrix4Single& a, const TMatrix4Single& b)
{
    return matrix_ops::PerfectlyEqual(a, b);
}
inline bool MatricesPerfectlyEqual3Double(const TMatrix3Double& a, const TMatrix3Double& b)
{
    return matrix_ops::PerfectlyEqual(a, b);
}
inline bool MatricesPerfectlyEqual4Double(const TMatrix4Double& a, const TMatrix4Double& b)
{
    return matrix_ops::PerfectlyEqual(a, b);
}

// a x b: applied to a vector, b acts first, then a.
inline TMatrix3Single MatrixMult3Single(const TMatrix3Single& a, const TMatrix3Single& b)
{
    return matrix_ops::Mult(a, b);
}
inline TMatrix4Single MatrixMult(const TMatrix4Single& a, const TMatrix4Single& b)
{
    return matrix_ops::Mult(a, b);
}
inline TMatrix3Double MatrixMult3Double(const TMatrix3Double& a, const TMatrix3Double& b)
{
    return matrix_ops::Mult(a, b);
}
inline TMatrix4Double MatrixMult4Double(const TMatrix4Double& a, const TMatrix4Double& b)
{
    return matrix_ops::Mult(a, b);
}
inline TMatrix4Single operator*(const TMatrix4Single& a, const TMatrix4Single& b)
{
    return MatrixMult(a, b);
}

inline TVector3Single MatrixMultVector3Single(const TMatrix3Single& m, const TVector3Single& v)
{
    return matrix_ops::MultVector(m, v);
}
inline TVector4Single MatrixMultVector4Single(const TMatrix4Single& m, const TVector4Single& v)
{
    return matrix_ops::MultVector(m, v);
}
inline TVector3Double MatrixMultVector3Double(const TMatrix3Double& m, const TVector3Double& v)
{
    return matrix_ops::MultVector(m, v);
}
inline TVector4Double MatrixMultVector4Double(const TMatrix4Double& m, const TVector4Double& v)
{
    return matrix_ops::MultVector(m, v);
}

inline TMatrix3Single Matrix3SingleFromDouble(const TMatrix3Double& m)
{
    return matrix_ops::Convert<float>(m);
}
inline TMatrix4Single Matrix4SingleFromDouble(const TMatrix4Double& m)
{
    return matrix_ops::Convert<float>(m);
}
inline TMatrix4Double Matrix4SingleToDouble(const TMatrix4Single& m)
{
    return matrix_ops::Convert<double>(m);
}

// ---------------------------------------------------------------------------
// Transforming points and directions

// m x (p, 1) with the homogeneous division; ETransformedResultInvalid when w
// is zero (the point went to infinity).
inline TVector3Single MatrixMultPoint(const TMatrix4Single& m, const TVector3Single& p)
{
    TVector3Single r{m[0][0] * p[0] + m[1][0] * p[1] + m[2][0] * p[2] + m[3][0],
                     m[0][1] * p[0] + m[1][1] * p[1] + m[2][1] * p[2] + m[3][1],
                     m[0][2] * p[0] + m[1][2] * p[1] + m[2][2] * p[2] + m[3][2]};
    if (!(m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0 && m[3][3] == 1)) {
        const float w = m[0][3] * p[0] + m[1][3] * p[1] + m[2][3] * p[2] + m[3][3];
        if (IsZero(w))
            matrix_ops::ThrowPointToDirection();
        r[0] /= w;
        r[1] /= w;
        r[2] /= w;
    }
    return r;
}

// The upper 3x3 part times d (no translation); ETransformedResultInvalid
// when the projection would turn the direction into a point.
inline TVector3Single MatrixMultDirection(const TMatrix4Single& m, const TVector3Single& d)
{
    const TVector3Single r{m[0][0] * d[0] + m[1][0] * d[1] + m[2][0] * d[2],
                           m[0][1] * d[0] + m[1][1] * d[1] + m[2][1] * d[2],
                           m[0][2] * d[0] + m[1][2] * d[1] + m[2][2] * d[2]};
    if (!(m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0)) {
        const float w = m[0][3] * d[0] + m[1][3] * d[1] + m[2][3] * d[2];
        if (!IsZero(w))
            matrix_ops::ThrowDirectionToPoint();
    }
    return r;
}

inline TVector4Single MatrixRow(const TMatrix4Single& m, int r)
{
    return {m[0][r], m[1][r], m[2][r], m[3][r]};
}

// newX * v[0] + newY * v[1] + newZ * v[2].
TVector3Single TransformToCoords(const TVector3Single& v, const TVector3Single& newX, const TVector3Single& newY,
                                 const TVector3Single& newZ);

// ---------------------------------------------------------------------------
// Building matrices

TMatrix4Single TranslationMatrix(const TVector3Single& t);
void TranslationMatrices(const TVector3Single& t, TMatrix4Single& m, TMatrix4Single& inverse);
// m := m x TranslationMatrix(t).
void MultMatrixTranslation(TMatrix4Single& m, const TVector3Single& t);
// m := m x TranslationMatrix(t), inverse := TranslationMatrix(-t) x inverse.
void MultMatricesTranslation(TMatrix4Single& m, TMatrix4Single& inverse, const TVector3Single& t);

TMatrix4Single ScalingMatrix(const TVector3Single& s);
// The inverse stays the identity when invertedIdentityIfZero is set and a
// component of s is zero; otherwise the caller guarantees no zero scale.
void ScalingMatrices(const TVector3Single& s, bool invertedIdentityIfZero, TMatrix4Single& m, TMatrix4Single& inverse);

// v vT in the upper 3x3 part, 1 at M[3][3].
TMatrix4Single VectorOuterProductMatrix(const TVector3Single& v);

// The right-handed rotation around the axis through the origin (normalised here).
TMatrix4Single RotationMatrixRad(float angle, const TVector3Single& axis);
TMatrix4Single RotationMatrixDeg(float angleInDegrees, const TVector3Single& axis);
TMatrix4Single RotationMatrixRadXYZ(float angle, float x, float y, float z);
void RotationMatricesRad(float angle, const TVector3Single& axis, TMatrix4Single& m, TMatrix4Single& inverse);
// axisAngle holds the axis in its first three components and the angle in radians in the fourth.
void RotationMatricesRadAxisAngle(const TVector4Single& axisAngle, TMatrix4Single& m, TMatrix4Single& inverse);

// Local coordinates to the space in which the new axes are given.
TMatrix4Single TransformToCoordsMatrix(const TVector3Single& newOrigin, const TVector3Single& newX,
                                       const TVector3Single& newY, const TVector3Single& newZ);
// The reverse for orthonormal axes.
TMatrix4Single TransformFromCoordsMatrix(const TVector3Single& newOrigin, const TVector3Single& newX,
                                         const TVector3Single& newY, const TVector3Single& newZ);

// The camera looks along -z of its space with x to its right and y up.
TMatrix4Single LookDirMatrix(const TVector3Single& eye, const TVector3Single& dir, const TVector3Single& up);
TMatrix4Single LookAtMatrix(const TVector3Single& eye, const TVector3Single& center, const TVector3Single& up);
// For dir and up already unit length and orthogonal: rotation only.
TMatrix4Single FastLookDirMatrix(const TVector3Single& dir, const TVector3Single& up);

TMatrix4Single OrthoProjMatrix(float left, float right, float bottom, float top, float zNear, float zFar);
// zFar = 0 means an infinite far plane.
TMatrix4Single PerspectiveProjMatrixDeg(float fieldOfViewY, float aspect, float zNear, float zFar);
TMatrix4Single PerspectiveProjMatrixRad(float fieldOfViewY, float aspect, float zNear, float zFar);

// ---------------------------------------------------------------------------
// Inverse

double MatrixDeterminant4Double(const TMatrix4Double& m);
// The adjugate divided by the determinant.
TMatrix4Double MatrixInverse4Double(const TMatrix4Double& m, double determinant);
// False, with inverse untouched, when |determinant| < DoubleEpsilon.
bool TryMatrixInverse(const TMatrix4Single& m, TMatrix4Single& inverse);

// Four lines joined by CR LF for messages: "[    1    0    0    0 ]", then rows between bars.
std::string MatrixToNiceStr(const TMatrix4Single& m, std::string_view lineIndent);
