// The knot-span search, the tessellation point count and the curve
// position of a control-point list: the table rules, the wrap of the
// count, the checked knot reads and the guard against orders the points
// cannot carry.
#include "viewer/engine/x3d/nodes/x3d_nurbs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TDoubleList Knots(const std::vector<double>& values)
{
    TDoubleList list;
    for (double v : values)
        list.Add(v);
    return list;
}

TVector3SingleList Line(std::int32_t count)
{
    TVector3SingleList list;
    for (std::int32_t i = 0; i < count; ++i)
        list.Add({float(i), float(2 * i), 0});
    return list;
}

}  // namespace

TEST(NurbsTessellationPointCount, FollowsTheTessellationSign)
{
    struct {
        std::int32_t Tessellation;
        std::uint32_t Dimension, Count;
    } cases[] = {{5, 0, 6},
                 {5, 100, 6},
                 {0, 4, 9},
                 {-3, 4, 13},
                 {1, 0, 2},
                 {0, 0, 1},
                 // Unsigned 32-bit arithmetic wraps instead of failing.
                 {std::numeric_limits<std::int32_t>::max(), 0, 0x80000000u},
                 {-2, 0x80000000u, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(NurbsTessellationPointCount(c.Tessellation, c.Dimension), c.Count)
            << c.Tessellation << " over " << c.Dimension;
}

TEST(NurbsKnotSpanIndex, FindsTheSpanHoldingTheParameter)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        std::vector<double> Knots;
        float U;
        std::int32_t Span;
    } cases[] = {
        // Clamped: repeated end knots, the end test gives the last span.
        {{0, 0, 0, 1, 2, 3, 3, 3}, 0, 2},
        {{0, 0, 0, 1, 2, 3, 3, 3}, 0.5f, 2},
        {{0, 0, 0, 1, 2, 3, 3, 3}, 1, 3},
        {{0, 0, 0, 1, 2, 3, 3, 3}, 1.5f, 3},
        {{0, 0, 0, 1, 2, 3, 3, 3}, 2, 4},
        {{0, 0, 0, 1, 2, 3, 3, 3}, 2.999f, 4},
        {{0, 0, 0, 1, 2, 3, 3, 3}, 3, 4},
        {{0, 0, 0, 1, 2, 3, 3, 3}, 4, 4},
        {{0, 0, 0, 1, 2, 3, 3, 3}, -1, 2},
        {{0, 0, 0, 1, 2, 3, 3, 3}, nan, 2},
        // Not clamped: below the first span and beyond the points' last knot.
        {{0, 1, 2, 3, 4, 5, 6, 7}, 1, 2},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 2, 2},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 3, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 4.99f, 4},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 5, 4},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 6.99f, 4},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 7, 4},
        // Unsorted knots still end the search inside the allowed range.
        {{3, 0, 2, 1, 0, 5, 1, 9}, 1.5f, 4},
    };
    for (const auto& c : cases) {
        const std::int32_t span = NurbsKnotSpanIndex(5, 3, Knots(c.Knots), c.U);
        EXPECT_EQ(span, c.Span) << "u " << c.U << " knot[0] " << c.Knots[0];
    }
}

TEST(NurbsKnotSpanIndex, KnotVectorOneShortRaisesTheListError)
{
    try {
        NurbsKnotSpanIndex(5, 3, Knots({0, 0, 0, 1, 2, 3, 3}), 1);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index (7) out of bounds");
    }
}

TEST(NurbsCurvePositionFromList, TangentIsOptionalAndBadOrdersReadNothing)
{
    const TVector3SingleList points = Line(4);
    const TDoubleList knots = Knots({0, 0, 0, 0.5, 1, 1, 1});
    const TDoubleList noWeights;

    const TVector3Single plain = NurbsCurvePositionFromList(points, 3, knots, 0.25f, noWeights, nullptr);
    TVector3Single tangent{7, 7, 7};
    const TVector3Single withTangent = NurbsCurvePositionFromList(points, 3, knots, 0.25f, noWeights, &tangent);
    EXPECT_TRUE(VectorsPerfectlyEqual(plain, withTangent));
    // Control points on a line: the curve and its tangent stay on it.
    EXPECT_NEAR(plain[1], 2 * plain[0], 1e-5);
    EXPECT_GT(plain[0], 0);
    EXPECT_NEAR(tangent[0], 1 / std::sqrt(5.0f), 1e-5);
    EXPECT_NEAR(tangent[1], 2 / std::sqrt(5.0f), 1e-5);

    // Order 5 over 4 points would read control point -1: no point at all.
    // The knot vector is long enough for order 5, so only the order guard stops it.
    TVector3Single untouched{7, 7, 7};
    const TVector3Single none =
        NurbsCurvePositionFromList(points, 5, Knots({0, 0, 0, 0, 0, 1, 1, 1, 1}), 0.5f, noWeights, &untouched);
    EXPECT_TRUE(VectorsPerfectlyEqual(none, TVector3Single{0, 0, 0}));
    EXPECT_TRUE(VectorsPerfectlyEqual(untouched, TVector3Single{7, 7, 7}));
    EXPECT_TRUE(VectorsPerfectlyEqual(NurbsCurvePositionFromList(points, 1, knots, 0.5f, noWeights, nullptr),
                                      TVector3Single{0, 0, 0}));
}
