#include "viewer/engine/base/vectors.h"

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Sets an epsilon for one test and puts the old value back.
template <class T> class TEpsilonScope {
public:
    TEpsilonScope(T& variable, T value) : m_variable(variable), m_saved(variable) { variable = value; }
    ~TEpsilonScope() { m_variable = m_saved; }

private:
    T& m_variable;
    T m_saved;
};

TEST(VectorTypes, RecordsHaveTheLayoutOpenGLTakes)
{
    EXPECT_EQ(sizeof(TVector3Single), 12u);
    EXPECT_EQ(sizeof(TMatrix4Single), 64u);
    EXPECT_EQ(sizeof(TMatrix4Double), 128u);
    EXPECT_EQ(sizeof(TVector4Byte), 4u);

    // Element (c, r) of a 4x4 matrix is float number 4c + r.
    TMatrix4Single m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = float(10 * c + r);
    float floats[16];
    std::memcpy(floats, &m, sizeof floats);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(floats[4 * c + r], float(10 * c + r));

    // An array of vectors has no gaps either.
    TVector3Single array[2] = {{1, 2, 3}, {4, 5, 6}};
    float packed[6];
    std::memcpy(packed, array, sizeof packed);
    EXPECT_EQ(packed[3], 4);
}

TEST(VectorTypes, ConstantsHoldTheirValues)
{
    EXPECT_TRUE(PerfectlyZeroVector(ZeroVector3Single));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(IdentityMatrix4Single[c][r], c == r ? 1 : 0);
            EXPECT_EQ(ZeroMatrix4Single[c][r], 0);
        }
    std::uint32_t bits;
    std::memcpy(&bits, &SingleEpsilon, sizeof bits);
    EXPECT_EQ(bits, 0x33D6BF95u);
    EXPECT_EQ(DoubleEpsilon, 1e-12);
    EXPECT_EQ(NiceFloatFormat, "f");
}

TEST(VectorTolerances, ComparisonsAreStrictlyBelowTheEpsilon)
{
    EXPECT_TRUE(IsZero(1e-8f));
    EXPECT_FALSE(IsZero(2e-7f));
    EXPECT_TRUE(FloatsEqual(0, 5e-8f));
    // 1e-7 stored in a float is the epsilon itself: not strictly below.
    EXPECT_FALSE(FloatsEqual(0, 1e-7f));
    EXPECT_TRUE(IsZeroDouble(9e-13));
    EXPECT_FALSE(IsZeroDouble(1e-12));
    EXPECT_TRUE(FloatsEqualEpsilon(1, 1.4f, 0.5f));
    EXPECT_FALSE(FloatsEqualEpsilon(1, 1.5f, 0.5f));
    EXPECT_TRUE(FloatsEqualEpsilonDouble(1, 1.25, 0.5));
    EXPECT_FALSE(FloatsEqualEpsilonExtended(1, 2, 0.5L));
    EXPECT_FALSE(FloatsEqual(0, std::numeric_limits<float>::quiet_NaN()));
}

TEST(VectorTolerances, EpsilonZeroMeansExactComparison)
{
    const TEpsilonScope<float> single(SingleEpsilon, 0);
    const TEpsilonScope<double> dbl(DoubleEpsilon, 0);
    EXPECT_FALSE(IsZero(1e-30f));
    EXPECT_TRUE(IsZero(0));
    EXPECT_TRUE(IsZeroDouble(0));
    EXPECT_FALSE(IsZeroDouble(1e-300));
    EXPECT_TRUE(FloatsEqual(0.25f, 0.25f));
    EXPECT_FALSE(FloatsEqual(0.25f, std::nextafter(0.25f, 1.0f)));
    EXPECT_TRUE(VectorsEqual(Vector3Single(1, 2, 3), Vector3Single(1, 2, 3)));
    EXPECT_FALSE(VectorsEqual(Vector3Single(1, 2, 3), Vector3Single(1, 2, 3.0000005f)));
    // The vector zero test has no exact fallback.
    EXPECT_FALSE(IsZeroVector(Vector3Single(0, 0, 0)));
}

TEST(VectorTolerances, VectorComparisonsNeedEveryComponent)
{
    EXPECT_TRUE(IsZeroVector(Vector3Single(5e-8f, -5e-8f, 0)));
    EXPECT_FALSE(IsZeroVector(Vector3Single(5e-8f, 0, 2e-7f)));
    EXPECT_TRUE(VectorsEqual(Vector3Single(1, 2, 3), Vector3Single(1, 2, 3)));
    EXPECT_FALSE(VectorsEqual(Vector3Single(1, 2, 3), Vector3Single(1, 2, 3.001f)));
    EXPECT_TRUE(VectorsEqual2Single(Vector2Single(1, 2), Vector2Single(1, 2)));
    EXPECT_TRUE(VectorsEqualEpsilon4Single(Vector4Single(1, 2, 3, 4), Vector4Single(1.05f, 2, 3, 4), 0.1f));
    EXPECT_FALSE(VectorsEqualEpsilon3Double(Vector3Double(1, 2, 3), Vector3Double(1, 2.2, 3), 0.1));
}

TEST(VectorZeroTests, PerfectZeroLooksAtTheBytesWhilePerfectEqualityAtTheNumbers)
{
    const TVector3Single negativeZero = Vector3Single(0, -0.0f, 0);
    EXPECT_FALSE(PerfectlyZeroVector(negativeZero));
    EXPECT_TRUE(VectorsPerfectlyEqual(negativeZero, Vector3Single(0, 0, 0)));
    EXPECT_TRUE(PerfectlyZeroVector4Single(Vector4Single(0, 0, 0, 0)));
    EXPECT_FALSE(PerfectlyZeroVector4Single(Vector4Single(0, 0, 0, -0.0f)));
    EXPECT_FALSE(VectorsPerfectlyEqual4Double(TVector4Double{1, 2, 3, 4}, TVector4Double{1, 2, 3, 4.0000001}));
}

TEST(VectorArithmetic, ComponentWiseOperationsAndOperatorsAgree)
{
    const TVector3Single a = Vector3Single(1, 2, 3), b = Vector3Single(4, -5, 6);
    EXPECT_TRUE(VectorsPerfectlyEqual(a + b, Vector3Single(5, -3, 9)));
    EXPECT_TRUE(VectorsPerfectlyEqual(VectorAdd(a, b), a + b));
    EXPECT_TRUE(VectorsPerfectlyEqual(a - b, Vector3Single(-3, 7, -3)));
    EXPECT_TRUE(VectorsPerfectlyEqual(-a, Vector3Single(-1, -2, -3)));
    EXPECT_TRUE(VectorsPerfectlyEqual(a * 2, Vector3Single(2, 4, 6)));
    EXPECT_TRUE(VectorsPerfectlyEqual(a / 2, Vector3Single(0.5f, 1, 1.5f)));
    EXPECT_EQ(VectorDotProduct(a, b), 4 - 10 + 18);
    EXPECT_TRUE(VectorsPerfectlyEqual(VectorProduct(a, b), Vector3Single(2 * 6 + 3 * 5, 3 * 4 - 1 * 6, -5 - 8)));
    EXPECT_TRUE(VectorsPerfectlyEqual(a ^ b, VectorProduct(a, b)));
    EXPECT_EQ(VectorDotProductHomogeneous(a, Vector4Single(1, 1, 1, -6)), 0);
    EXPECT_TRUE(VectorsPerfectlyEqual3Double(VectorProduct3Double(Vector3Double(1, 0, 0), Vector3Double(0, 1, 0)),
                                             Vector3Double(0, 0, 1)));
    EXPECT_EQ(VectorLen4Double(TVector4Double{1, 1, 1, 1}), 2);
    EXPECT_EQ(VectorLenSqr2Single(Vector2Single(3, 4)), 25);
    EXPECT_EQ(VectorAverage(Vector3Single(1, 2, 6)), 3);

    TVector3Single v = a;
    VectorAddVar(v, b);
    VectorScaleVar(v, 2);
    VectorNegateVar(v);
    EXPECT_TRUE(VectorsPerfectlyEqual(v, Vector3Single(-10, 6, -18)));
    VectorMultiplyComponentsVar(v, Vector3Single(0.5f, 2, -1));
    EXPECT_TRUE(VectorsPerfectlyEqual(v, Vector3Single(-5, 12, 18)));
    TVector4Double d{1, -2, 3, -4};
    VectorNegateVar4Double(d);
    EXPECT_TRUE(VectorsPerfectlyEqual4Double(d, TVector4Double{-1, 2, -3, 4}));
}

TEST(VectorArithmetic, IntegerVectorsWrapOnOverflow)
{
    const TVector2Integer big = Vector2Integer(INT32_MAX, INT32_MIN);
    const TVector2Integer sum = VectorAdd2Integer(big, Vector2Integer(1, 0));
    EXPECT_EQ(sum[0], INT32_MIN);
    const TVector2Integer difference = VectorSubtract2Integer(big, Vector2Integer(0, 1));
    EXPECT_EQ(difference[1], INT32_MAX);
}

TEST(VectorLengths, NormalisationLeavesZeroVectorsAlone)
{
    TVector3Single v = Vector3Single(0, 0, 0);
    NormalizeVar(v);
    EXPECT_TRUE(PerfectlyZeroVector(v));
    v = Vector3Single(3, 0, 4);
    NormalizeVar(v);
    EXPECT_TRUE(VectorsEqual(v, Vector3Single(0.6f, 0, 0.8f)));
    const TVector3Single original = Vector3Single(0, 5, 0);
    EXPECT_TRUE(VectorsPerfectlyEqual(Normalized(original), Vector3Single(0, 1, 0)));
    EXPECT_TRUE(VectorsPerfectlyEqual(original, Vector3Single(0, 5, 0)));

    TVector4Single plane = Vector4Single(0, 0, 2, 4);
    NormalizePlaneVar(plane);
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(plane, Vector4Single(0, 0, 1, 2)));

    EXPECT_TRUE(VectorsEqual(VectorAdjustToLength(Vector3Single(3, 0, 4), 10), Vector3Single(6, 0, 8)));
    TVector3Single w = Vector3Single(0, -2, 0);
    VectorAdjustToLengthVar(w, 3);
    EXPECT_TRUE(VectorsEqual(w, Vector3Single(0, -3, 0)));
}

TEST(VectorCoordinates, LargestComponentTiesKeepTheLowerIndex)
{
    EXPECT_EQ(MaxAbsVectorCoord(Vector3Single(1, -1, 0)), 0);
    EXPECT_EQ(MaxAbsVectorCoord(Vector3Single(0, -2, 2)), 1);
    EXPECT_EQ(MaxAbsVectorCoord(Vector3Single(0, 1, -3)), 2);
    EXPECT_EQ(MaxVectorCoord(Vector3Single(1, 5, 5)), 1);
    EXPECT_EQ(MaxVectorCoord(Vector3Single(-1, -5, 0)), 2);
    EXPECT_EQ(MaxAbsVectorCoord3Double(Vector3Double(-7, 2, 7)), 0);
}

TEST(VectorDistances, TwoDimensionalDistanceLeavesOutOneCoordinate)
{
    const TVector3Single a = Vector3Single(1, 2, 3), b = Vector3Single(4, 6, 3);
    EXPECT_EQ(PointsDistanceSqr(a, b), 25);
    EXPECT_EQ(PointsDistance(a, b), 5);
    EXPECT_EQ(PointsDistance2DSqr(a, b, 2), 25);
    EXPECT_EQ(PointsDistance2DSqr(a, b, 1), 9);
    EXPECT_EQ(PointsDistance2DSqr(a, b, 0), 16);
    EXPECT_THROW(PointsDistance2DSqr(a, b, 3), EInternalError);
    try {
        PointsDistance2DSqr(a, b, -1);
        FAIL();
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.Message(), std::string(InternalErrorPrefix) + "Invalid IgnoreIndex for PointsDistance2DSqr");
    }
}

TEST(VectorConversions, BytesRoundHalfToEvenAndClamp)
{
    const TVector3Byte b = Vector3ByteFromSingle(Vector3Single(0.5f, 1.2f, -0.1f));
    EXPECT_EQ(b[0], 128);
    EXPECT_EQ(b[1], 255);
    EXPECT_EQ(b[2], 0);
    const TVector3Byte nan =
        Vector3ByteFromSingle(Vector3Single(std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f));
    EXPECT_EQ(nan[0], 0);
    EXPECT_EQ(nan[1], 255);
    EXPECT_EQ(nan[2], 0);

    const TVector3Byte lerp = LerpVector3Byte(0.5f, TVector3Byte{0, 0, 0}, TVector3Byte{255, 1, 3});
    EXPECT_EQ(lerp[0], 128);  // 127.5
    EXPECT_EQ(lerp[1], 0);  // 0.5
    EXPECT_EQ(lerp[2], 2);  // 1.5
    const TVector2Byte extrapolated = LerpVector2Byte(2, TVector2Byte{100, 100}, TVector2Byte{200, 0});
    EXPECT_EQ(extrapolated[0], 255);
    EXPECT_EQ(extrapolated[1], 0);
    const TVector4Byte down = LerpVector4Byte(0.25f, Vector4Byte(200, 0, 10, 255), Vector4Byte(100, 4, 10, 0));
    EXPECT_EQ(down[0], 175);
    EXPECT_EQ(down[1], 1);
    EXPECT_EQ(down[3], 191);  // 191.25

    const TVector3Single s = Vector3SingleFromByte(TVector3Byte{255, 0, 51});
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[1], 0);
    EXPECT_FLOAT_EQ(s[2], 0.2f);
}

TEST(VectorConversions, WideningNarrowingAndCutting)
{
    const TVector4Single v4 = Vector4SingleFromVector3(Vector3Single(1, 2, 3), 4);
    EXPECT_TRUE(VectorsPerfectlyEqual(Vector3SingleCut(Vector4Single(2, 4, 6, 2)), Vector3Single(2, 4, 6)));
    EXPECT_EQ(v4[3], 4);
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(Vector4SingleFromVector2(Vector2Single(1, 2), 3, 4), v4));
    EXPECT_TRUE(VectorsPerfectlyEqual(Vector3SingleFromVector2(Vector2Single(1, 2), 3), Vector3Single(1, 2, 3)));
    const TVector3Single narrowed = Vector3SingleFromDouble(Vector3Double(0.1, 1e300, 2));
    EXPECT_EQ(narrowed[0], 0.1f);
    EXPECT_TRUE(std::isinf(narrowed[1]));
    EXPECT_EQ(Vector3SingleToDouble(Vector3Single(0.1f, 0, 0))[0], double(0.1f));
    EXPECT_EQ(Vector4SingleToDouble(v4)[3], 4.0);
    EXPECT_EQ(Vector2SingleFromDouble(TVector2Double{1.5, 2})[0], 1.5f);
    EXPECT_EQ(Vector4SingleFromDouble(TVector4Double{1, 2, 3, 4})[3], 4.0f);
}

TEST(VectorInterpolation, LerpExtrapolatesOutsideZeroToOne)
{
    const TVector3Single a = Vector3Single(0, 10, -2), b = Vector3Single(2, 20, 2);
    EXPECT_TRUE(VectorsPerfectlyEqual(LerpVector3(0, a, b), a));
    EXPECT_TRUE(VectorsPerfectlyEqual(LerpVector3(1, a, b), b));
    EXPECT_TRUE(VectorsPerfectlyEqual(LerpVector3(0.5f, a, b), Vector3Single(1, 15, 0)));
    EXPECT_TRUE(VectorsPerfectlyEqual(LerpVector3(2, a, b), Vector3Single(4, 30, 6)));
    EXPECT_TRUE(VectorsPerfectlyEqual2Double(LerpVector2Double(-1, TVector2Double{0, 0}, TVector2Double{1, 2}),
                                             TVector2Double{-1, -2}));
}

TEST(VectorSwaps, SwapExchangesWholeVectors)
{
    TVector3Single a = Vector3Single(1, 2, 3), b = Vector3Single(4, 5, 6);
    SwapValues(a, b);
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(b[2], 3);
    TVector2Single c = Vector2Single(1, 2), d = Vector2Single(3, 4);
    SwapValues2Single(c, d);
    EXPECT_EQ(c[1], 4);
    EXPECT_EQ(d[0], 1);
}

TEST(VectorText, RawFormUsesSeventeenSignificantDigits)
{
    const struct Row {
        double value;
        const char* single;  // the value rounded to float first
        const char* dbl;
    } rows[] = {
        {0.1, "0.10000000149011612", "0.10000000000000001"},
        {1e-7, "1.0000000116860974E-7", "9.9999999999999995E-8"},
        {1, "1", "1"},
        {2.5, "2.5", "2.5"},
        {0, "0", "0"},
        {-2.5, "-2.5", "-2.5"},
        {100, "100", "100"},
        {1e-5, "9.9999997473787516E-6", "0.000010000000000000001"},
        {0.5e-5, "4.9999998736893758E-6", "5.0000000000000004E-6"},
        {123456.75, "123456.75", "123456.75"},
        {1e16, "10000000272564224", "10000000000000000"},
        {1e17, "99999998430674944", "1E17"},
        {1e20, "1.0000000200408773E20", "1E20"},
        {0.001, "0.0010000000474974513", "0.001"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FloatToRawStr(static_cast<float>(row.value)), row.single) << row.value;
        EXPECT_EQ(FloatToRawStrDouble(row.value), row.dbl) << row.value;
    }
    EXPECT_EQ(FloatToRawStr(std::numeric_limits<float>::infinity()), "Inf");
    EXPECT_EQ(FloatToRawStrDouble(-std::numeric_limits<double>::infinity()), "-Inf");
    EXPECT_EQ(FloatToRawStrDouble(std::numeric_limits<double>::quiet_NaN()), "Nan");
}

TEST(VectorText, TextFormsUseAPointUnderADecimalCommaLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing: run ./mirvale's set-up";
    const std::string raw = FloatToRawStrDouble(1.5);
    const std::string nice = VectorToNiceStr(Vector3Single(1.5f, -0.25f, 0));
    float read = 0;
    try {
        read = Vector3SingleFromStr("1.5 0 0")[0];
    } catch (...) {
    }
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(raw, "1.5");
    EXPECT_EQ(nice, "(1.50, -0.25, 0.00)");
    EXPECT_EQ(read, 1.5f);
}

TEST(VectorText, VectorsJoinTheirComponents)
{
    EXPECT_EQ(VectorToRawStr(Vector3Single(1, 2.5f, 0)), "1 2.5 0");
    EXPECT_EQ(VectorToRawStrDouble(TVector4Double{0, 0, 1, -5}), "0 0 1 -5");
    EXPECT_EQ(VectorToNiceStr(Vector3Single(1, 2.5f, 0)), "(1.00, 2.50, 0.00)");
    EXPECT_EQ(FloatToNiceStr(-2.5f), "-2.50");
    EXPECT_EQ(FloatToNiceStr(0.1f), "0.10");
    EXPECT_EQ(VectorToRawStr(std::span<const float>()), "");
}

TEST(VectorText, ReadingTakesExactlyTheNumbersAsked)
{
    const TVector3Single v = Vector3SingleFromStr(" 1 2\t3\n");
    EXPECT_TRUE(VectorsPerfectlyEqual(v, Vector3Single(1, 2, 3)));
    const TVector4Single p = Vector4SingleFromStr("0.5 -1e2 3 4");
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(p, Vector4Single(0.5f, -100, 3, 4)));

    try {
        Vector3SingleFromStr("1 2 3 4");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Expected end of data when reading vector from string");
    }
    try {
        Vector3SingleFromStr("1 2");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"\" is an invalid float");
    }
    try {
        Vector4SingleFromStr("1 2 x 4");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"x\" is an invalid float");
    }
}

}  // namespace
