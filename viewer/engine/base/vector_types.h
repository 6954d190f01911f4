// The engine's fixed-size vector and matrix records: plain values laid out
// without padding, so arrays of them go to OpenGL as they are. A matrix is an
// array of columns: M[c][r] is column c, row r, float number 4c + r in memory.
#pragma once

#include <cstdint>
#include <type_traits>

template <class T, int N> struct TGenericVector {
    T Data[N];

    constexpr T& operator[](int i) { return Data[i]; }
    constexpr const T& operator[](int i) const { return Data[i]; }
    static constexpr int Count = N;
};

template <class T, int N> struct TGenericMatrix {
    TGenericVector<T, N> Data[N];

    constexpr TGenericVector<T, N>& operator[](int c) { return Data[c]; }
    constexpr const TGenericVector<T, N>& operator[](int c) const { return Data[c]; }
    static constexpr int Count = N;
};

using TVector2Single = TGenericVector<float, 2>;
using TVector3Single = TGenericVector<float, 3>;
using TVector4Single = TGenericVector<float, 4>;
using TVector2Double = TGenericVector<double, 2>;
using TVector3Double = TGenericVector<double, 3>;
using TVector4Double = TGenericVector<double, 4>;

using TMatrix3Single = TGenericMatrix<float, 3>;
using TMatrix4Single = TGenericMatrix<float, 4>;
using TMatrix3Double = TGenericMatrix<double, 3>;
using TMatrix4Double = TGenericMatrix<double, 4>;

using TVector2Integer = TGenericVector<std::int32_t, 2>;
using TVector2Cardinal = TGenericVector<std::uint32_t, 2>;
using TVector2SmallInt = TGenericVector<std::int16_t, 2>;
using TVector3Cardinal = TGenericVector<std::uint32_t, 3>;
using TVector4Integer = TGenericVector<std::int32_t, 4>;

using TVector2Byte = TGenericVector<std::uint8_t, 2>;
using TVector3Byte = TGenericVector<std::uint8_t, 3>;
using TVector4Byte = TGenericVector<std::uint8_t, 4>;

// Three vertices.
struct TTriangle3Single {
    TVector3Single Data[3];

    constexpr TVector3Single& operator[](int i) { return Data[i]; }
    constexpr const TVector3Single& operator[](int i) const { return Data[i]; }
};

inline constexpr TVector3Single ZeroVector3Single{0, 0, 0};
inline constexpr TMatrix4Single ZeroMatrix4Single{};
inline constexpr TMatrix4Single IdentityMatrix4Single{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// The layout other code (OpenGL, file readers, lists) relies on.
static_assert(sizeof(TVector2Single) == 8 && sizeof(TVector3Single) == 12 && sizeof(TVector4Single) == 16);
static_assert(sizeof(TVector2Double) == 16 && sizeof(TVector3Double) == 24 && sizeof(TVector4Double) == 32);
static_assert(sizeof(TMatrix3Single) == 36 && sizeof(TMatrix4Single) == 64);
static_assert(sizeof(TMatrix3Double) == 72 && sizeof(TMatrix4Double) == 128);
static_assert(sizeof(TVector2Integer) == 8 && sizeof(TVector2Cardinal) == 8 && sizeof(TVector2SmallInt) == 4);
static_assert(sizeof(TVector3Cardinal) == 12 && sizeof(TVector4Integer) == 16);
static_assert(sizeof(TVector2Byte) == 2 && sizeof(TVector3Byte) == 3 && sizeof(TVector4Byte) == 4);
static_assert(sizeof(TTriangle3Single) == 36);
static_assert(std::is_trivially_copyable_v<TMatrix4Single> && std::is_standard_layout_v<TMatrix4Single>);
