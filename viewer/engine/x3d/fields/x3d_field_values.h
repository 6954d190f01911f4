// The value kinds of the field classes: how one value of a kind is read in
// the classic encoding, written, compared and interpolated. The single- and
// multiple-value field templates are built over these, so that SFVec3f and
// MFVec3f read and print their values the same way.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace x3d_values {

// |a - b| < epsilon, or exactly equal when epsilon is 0.
template <class T> inline bool NumbersEqual(T a, T b, double epsilon)
{
    return epsilon == 0 ? a == b : std::fabs(double(a) - double(b)) < epsilon;
}

inline std::string RealToRawStr(float v)
{
    return FloatToRawStr(v);
}
inline std::string RealToRawStr(double v)
{
    return FloatToRawStrDouble(v);
}

// Defaults shared by the kinds: one line of text, the same text for items.
template <class TSelf> struct TValueKind {
    template <class TValue> static void Save(TX3DWriter& writer, const TValue& v)
    {
        writer.Write(TSelf::ToString(v, writer.Encoding()));
    }
    template <class TValue> static std::string ItemToString(const TValue& v, TX3DEncoding encoding)
    {
        return TSelf::ToString(v, encoding);
    }
};

struct TBoolValue : TValueKind<TBoolValue> {
    using TValue = bool;
    static constexpr bool CanLerp = false;
    static constexpr bool AssignCopiesDefault = true;
    // TRUE or FALSE; 1 or 0 too, with a warning from VRML 97 on.
    static void Parse(bool& v, TX3DLexer& lexer, TX3DReader& reader);
    static std::string ToString(bool v, TX3DEncoding encoding)
    {
        if (encoding == TX3DEncoding::xeXml)
            return v ? "true" : "false";
        return v ? "TRUE" : "FALSE";
    }
    static bool Equal(bool a, bool b, double) { return a == b; }
    static bool Exact(bool a, bool b) { return a == b; }
    static bool Lerp(double, bool a, bool) { return a; }
};

// 32-bit integers: values beyond 32 bits warn and become -1.
struct TLongValue : TValueKind<TLongValue> {
    using TValue = std::int32_t;
    static constexpr bool CanLerp = false;
    static constexpr bool AssignCopiesDefault = true;
    static void Parse(std::int32_t& v, TX3DLexer& lexer, TX3DReader& reader);
    // A number read ahead as Parse takes it; false for one that Parse
    // rejects or warns about.
    static constexpr int ReadAheadNumbers = 1;
    static bool FromReadAhead(const TReadAheadNumber* numbers, std::int32_t& v)
    {
        if (numbers[0].Kind != tkInteger || numbers[0].Bits < INT32_MIN || numbers[0].Bits > INT32_MAX)
            return false;
        v = static_cast<std::int32_t>(numbers[0].Bits);
        return true;
    }
    static std::string ToString(std::int32_t v, TX3DEncoding) { return IntToStr(v); }
    static bool Equal(std::int32_t a, std::int32_t b, double) { return a == b; }
    static bool Exact(std::int32_t a, std::int32_t b) { return a == b; }
    static std::int32_t Lerp(double, std::int32_t a, std::int32_t) { return a; }
};

template <class T> struct TRealValue : TValueKind<TRealValue<T>> {
    using TValue = T;
    static constexpr bool CanLerp = true;
    static constexpr bool AssignCopiesDefault = true;
    static void Parse(T& v, TX3DLexer& lexer, TX3DReader&) { v = static_cast<T>(ParseFloatToken(lexer)); }
    static constexpr int ReadAheadNumbers = 1;
    static bool FromReadAhead(const TReadAheadNumber* numbers, T& v)
    {
        v = static_cast<T>(numbers[0].RealValue());
        return true;
    }
    static std::string ToString(T v, TX3DEncoding) { return RealToRawStr(v); }
    static bool Equal(T a, T b, double epsilon) { return NumbersEqual(a, b, epsilon); }
    static bool Exact(T a, T b) { return a == b; }
    static T Lerp(double a, T v1, T v2) { return v1 + static_cast<T>(a) * (v2 - v1); }
};

template <class T, int N> struct TVectorValue : TValueKind<TVectorValue<T, N>> {
    using TValue = TGenericVector<T, N>;
    static constexpr bool CanLerp = true;
    static constexpr bool AssignCopiesDefault = true;
    static void Parse(TValue& v, TX3DLexer& lexer, TX3DReader&) { ParseFloatArray(v.Data, N, lexer); }
    static constexpr int ReadAheadNumbers = N;
    static bool FromReadAhead(const TReadAheadNumber* numbers, TValue& v)
    {
        for (int i = 0; i < N; ++i)
            v[i] = static_cast<T>(numbers[i].RealValue());
        return true;
    }
    static std::string ToString(const TValue& v, TX3DEncoding)
    {
        std::string result;
        for (int i = 0; i < N; ++i) {
            if (i > 0)
                result += ' ';
            result += RealToRawStr(v[i]);
        }
        return result;
    }
    static bool Equal(const TValue& a, const TValue& b, double epsilon)
    {
        for (int i = 0; i < N; ++i)
            if (!NumbersEqual(a[i], b[i], epsilon))
                return false;
        return true;
    }
    static bool Exact(const TValue& a, const TValue& b) { return vector_ops::PerfectlyEqual(a, b); }
    static TValue Lerp(double a, const TValue& v1, const TValue& v2)
    {
        TValue r;
        for (int i = 0; i < N; ++i)
            r[i] = v1[i] + static_cast<T>(a) * (v2[i] - v1[i]);
        return r;
    }
};

// Axis x, y, z and the angle in radians; the angle of a file is scaled by
// the UNIT angle factor.
struct TRotationValue : TValueKind<TRotationValue> {
    using TValue = TVector4Single;
    static constexpr bool CanLerp = true;
    static constexpr bool AssignCopiesDefault = false;
    static void Parse(TValue& v, TX3DLexer& lexer, TX3DReader& reader)
    {
        ParseFloatArray(v.Data, 3, lexer);
        v[3] = static_cast<float>(ParseFloatToken(lexer) * reader.AngleConversionFactor);
    }
    static std::string ToString(const TValue& v, TX3DEncoding e) { return TVectorValue<float, 4>::ToString(v, e); }
    static bool Equal(const TValue& a, const TValue& b, double epsilon)
    {
        return TVectorValue<float, 4>::Equal(a, b, epsilon);
    }
    static bool Exact(const TValue& a, const TValue& b) { return vector_ops::PerfectlyEqual(a, b); }
    static TValue Lerp(double a, const TValue& v1, const TValue& v2) { return TVectorValue<float, 4>::Lerp(a, v1, v2); }
};

// Column by column; written one column per line.
template <class T, int N> struct TMatrixValue : TValueKind<TMatrixValue<T, N>> {
    using TValue = TGenericMatrix<T, N>;
    using TColumn = TVectorValue<T, N>;
    static constexpr bool CanLerp = true;
    static constexpr bool AssignCopiesDefault = false;
    static void Parse(TValue& v, TX3DLexer& lexer, TX3DReader&)
    {
        for (int c = 0; c < N; ++c)
            ParseFloatArray(v[c].Data, N, lexer);
    }
    // All numbers on one line (an item of a multiple-value field).
    static std::string ToString(const TValue& v, TX3DEncoding e)
    {
        std::string result;
        for (int c = 0; c < N; ++c) {
            if (c > 0)
                result += ' ';
            result += TColumn::ToString(v[c], e);
        }
        return result;
    }
    static void Save(TX3DWriter& writer, const TValue& v)
    {
        writer.Writeln(TColumn::ToString(v[0], writer.Encoding()));
        writer.IncIndent();
        for (int c = 1; c < N; ++c)
            writer.WritelnIndent(TColumn::ToString(v[c], writer.Encoding()));
        writer.DecIndent();
    }
    static bool Equal(const TValue& a, const TValue& b, double epsilon)
    {
        if (epsilon == 0)
            return Exact(a, b);
        for (int c = 0; c < N; ++c)
            if (!TColumn::Equal(a[c], b[c], epsilon))
                return false;
        return true;
    }
    // The same bytes.
    static bool Exact(const TValue& a, const TValue& b) { return std::memcmp(&a, &b, sizeof(TValue)) == 0; }
    static TValue Lerp(double a, const TValue& v1, const TValue& v2)
    {
        TValue r;
        for (int c = 0; c < N; ++c)
            r[c] = TColumn::Lerp(a, v1[c], v2[c]);
        return r;
    }
};

struct TStringValue {
    using TValue = std::string;
    static constexpr bool CanLerp = false;
    static constexpr bool AssignCopiesDefault = true;
    static void Parse(std::string& v, TX3DLexer& lexer, TX3DReader&)
    {
        lexer.RequireToken(tkString);
        v = lexer.TokenStringText();
        lexer.NextToken();
    }
    static void Save(TX3DWriter& writer, const std::string& v);
    static std::string ToString(const std::string& v, TX3DEncoding encoding);
    // An item of an MFString: in XML the multi-string form.
    static std::string ItemToString(const std::string& v, TX3DEncoding encoding);
    static bool Equal(const std::string& a, const std::string& b, double) { return a == b; }
    static bool Exact(const std::string& a, const std::string& b) { return a == b; }
    static std::string Lerp(double, const std::string& a, const std::string&) { return a; }
};

}  // namespace x3d_values
