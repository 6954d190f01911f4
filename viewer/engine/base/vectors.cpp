#include "viewer/engine/base/vectors.h"

#include <charconv>
#include <cstdlib>

#include "viewer/engine/base/string_utils.h"

float SingleEpsilon = 1e-7f;
double DoubleEpsilon = 1e-12;
std::string NiceFloatFormat = "f";

namespace vector_ops {

std::uint8_t RoundToByte(double x)
{
    // Clamp first so that huge values and NaN never reach an integer conversion.
    if (!(x > 0))
        return 0;
    if (x >= 255)
        return 255;
    return static_cast<std::uint8_t>(std::nearbyint(x));
}

}  // namespace vector_ops

TVector3Single Vector3SingleFromByte(const TVector3Byte& v)
{
    return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f};
}

TVector3Byte Vector3ByteFromSingle(const TVector3Single& v)
{
    return {vector_ops::RoundToByte(double(v[0]) * 255), vector_ops::RoundToByte(double(v[1]) * 255),
            vector_ops::RoundToByte(double(v[2]) * 255)};
}

void NormalizePlaneVar(TVector4Single& plane)
{
    const float len = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    plane[0] /= len;
    plane[1] /= len;
    plane[2] /= len;
    plane[3] /= len;
}

float PointsDistance2DSqr(const TVector3Single& a, const TVector3Single& b, int ignoreIndex)
{
    int first, second;
    switch (ignoreIndex) {
    case 0:
        first = 1;
        second = 2;
        break;
    case 1:
        first = 2;
        second = 0;
        break;
    case 2:
        first = 0;
        second = 1;
        break;
    default: throw EInternalError("Invalid IgnoreIndex for PointsDistance2DSqr");
    }
    const float d1 = b[first] - a[first], d2 = b[second] - a[second];
    return d1 * d1 + d2 * d2;
}

int MaxVectorCoord(const TVector3Single& v)
{
    int result = 0;
    if (v[1] > v[result])
        result = 1;
    if (v[2] > v[result])
        result = 2;
    return result;
}

int MaxAbsVectorCoord(const TVector3Single& v)
{
    int result = 0;
    if (std::fabs(v[1]) > std::fabs(v[result]))
        result = 1;
    if (std::fabs(v[2]) > std::fabs(v[result]))
        result = 2;
    return result;
}

int MaxAbsVectorCoord3Double(const TVector3Double& v)
{
    int result = 0;
    if (std::fabs(v[1]) > std::fabs(v[result]))
        result = 1;
    if (std::fabs(v[2]) > std::fabs(v[result]))
        result = 2;
    return result;
}

TVector2Integer VectorAdd2Integer(const TVector2Integer& a, const TVector2Integer& b)
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(a[0]) + static_cast<std::uint32_t>(b[0])),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(a[1]) + static_cast<std::uint32_t>(b[1]))};
}

TVector2Integer VectorSubtract2Integer(const TVector2Integer& a, const TVector2Integer& b)
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(a[0]) - static_cast<std::uint32_t>(b[0])),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(a[1]) - static_cast<std::uint32_t>(b[1]))};
}

// ---------------------------------------------------------------------------
// Text forms

namespace {

// Exactly N numbers separated by white space; the number parser's EConvertError
// for a bad or missing number.
template <int N> TGenericVector<float, N> VectorFromStr(std::string_view text)
{
    TGenericVector<float, N> v;
    int seekPos = 1;
    for (int i = 0; i < N; ++i)
        v[i] = static_cast<float>(StrToFloat(NextToken(text, seekPos, WhiteSpaces)));
    if (!NextToken(text, seekPos, WhiteSpaces).empty())
        throw EConvertError("Expected end of data when reading vector from string");
    return v;
}

}  // namespace

TVector3Single Vector3SingleFromStr(std::string_view text)
{
    return VectorFromStr<3>(text);
}

TVector4Single Vector4SingleFromStr(std::string_view text)
{
    return VectorFromStr<4>(text);
}

std::string FloatToRawStrDouble(double x)
{
    if (std::isnan(x))
        return "Nan";
    if (std::isinf(x))
        return x > 0 ? "Inf" : "-Inf";

    // 17 significant digits, correctly rounded: "d.dddddddddddddddde[+-]XX".
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 16).ptr;
    const std::string_view text(buffer, end - buffer);
    const bool negative = text[0] == '-';
    const std::size_t ePos = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string result = negative ? "-" : "";
    if (x == 0) {
        result += '0';
    } else if (exponent < -5 || exponent >= 17) {
        result += digits[0];
        if (digits.size() > 1) {
            result += '.';
            result.append(digits, 1);
        }
        result += 'E';
        result += std::to_string(exponent);
    } else if (exponent < 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            result += digits;
            result.append(intDigits - digits.size(), '0');
        } else {
            result.append(digits, 0, intDigits);
            result += '.';
            result.append(digits, intDigits);
        }
    }
    return result;
}

std::string FloatToRawStr(float x)
{
    return FloatToRawStrDouble(x);
}

namespace {

template <class T, class TFormat>
std::string JoinComponents(std::span<const T> components, std::string_view separator, TFormat format)
{
    std::string result;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            result += separator;
        result += format(components[i]);
    }
    return result;
}

}  // namespace

std::string VectorToRawStr(std::span<const float> components)
{
    return JoinComponents(components, " ", FloatToRawStr);
}

std::string VectorToRawStrDouble(std::span<const double> components)
{
    return JoinComponents(components, " ", FloatToRawStrDouble);
}

std::string FloatToNiceStr(float x)
{
    return Format("%" + NiceFloatFormat, {x});
}

std::string VectorToNiceStr(std::span<const float> components)
{
    // Appended rather than prefixed: GCC 12 at -O3 warns of a false overlap in
    // the insert that "(" + text inlines.
    std::string text = "(";
    text += JoinComponents(components, ", ", FloatToNiceStr);
    text += ')';
    return text;
}
