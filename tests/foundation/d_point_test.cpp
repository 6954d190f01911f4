#include "foundation/d_point.h"

#include <gtest/gtest.h>

namespace {

TEST(DPoint, EqualityNeedsBothDifferencesStrictlyBelowTheTolerance)
{
    const struct Row {
        CPlDPoint a, b;
        bool equal;
    } rows[] = {
        {{0, 0}, {0.00000009, -0.00000009}, true},
        {{0, 0}, {0.0000001, 0}, false},
        {{0, 0}, {0, -0.0000001}, false},
        {{5, 5}, {5, 5}, true},
        {{1000, -2000}, {1000.00000005, -2000.00000005}, true},
        {{1, 1}, {1.00000009, 1.0000002}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DPointEquals(row.a, row.b), row.equal) << row.b.x << ", " << row.b.y;
        EXPECT_EQ(DPointDiffers(row.a, row.b), !row.equal);
    }
}

TEST(DPoint, ArithmeticWorksOnBothCoordinates)
{
    const CPlDPoint a(3, -4), b(1.5, 2);
    const CPlDPoint sum = DPointAdd(a, b), diff = DPointSub(a, b), scaled = DPointScale(a, 2.5),
                    divided = DPointDivide(a, 4);
    EXPECT_EQ(sum.x, 4.5);
    EXPECT_EQ(sum.y, -2);
    EXPECT_EQ(diff.x, 1.5);
    EXPECT_EQ(diff.y, -6);
    EXPECT_EQ(scaled.x, 7.5);
    EXPECT_EQ(scaled.y, -10);
    EXPECT_EQ(divided.x, 0.75);
    EXPECT_EQ(divided.y, -1);
    EXPECT_EQ(DPointDistanceSq(a, CPlDPoint()), 25);
    EXPECT_EQ(DPointDistance(a, CPlDPoint()), 5);
}

TEST(DPoint, RotateTurnsAboutTheOriginByDegrees)
{
    const struct Row {
        CPlDPoint p;
        double degrees;
        CPlDPoint expected;
    } rows[] = {
        {{1, 0}, 90, {0, 1}},
        {{1, 0}, -90, {0, -1}},
        {{2, 3}, 180, {-2, -3}},
        {{2, 3}, 360, {2, 3}},
        {{1, 1}, 45, {0, 1.4142135623730951}},
    };
    for (const Row& row : rows) {
        CPlDPoint p = row.p;
        DPointRotate(p, row.degrees);
        EXPECT_NEAR(p.x, row.expected.x, 1e-12) << row.degrees;
        EXPECT_NEAR(p.y, row.expected.y, 1e-12) << row.degrees;
    }
}

TEST(DPoint, HeadingRunsFromMinusYTowardsPlusX)
{
    const struct Row {
        CPlDPoint v;
        double heading;
    } rows[] = {
        {{0, 0}, 0},    {{0, -1}, 0},  {{1, 0}, 90},    {{0, 1}, 180},
        {{-1, 0}, 270}, {{1, -1}, 45}, {{-1, -1}, 315}, {{0, -1e-300}, 0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(DPointHeading(row.v), row.heading, 1e-9) << row.v.x << ", " << row.v.y;
    // Always inside one turn, never 360 or negative.
    for (double y : {-1.0, -1e-9, 1e-9}) {
        const double h = DPointHeading(CPlDPoint(-1e-12, y));
        EXPECT_GE(h, 0);
        EXPECT_LT(h, 360);
    }
}

TEST(DPoint, WindowPointRoundsHalfAwayFromZeroIntoThePointItself)
{
    const struct Row {
        CPlDPoint p;
        int32_t x, y;
    } rows[] = {
        {{2.5, -2.5}, 3, -3},
        {{0.49, -0.49}, 0, 0},
        {{1.4999, -1.5}, 1, -2},
        {{1e12, -1e12}, INT32_MAX, INT32_MIN},  // clamped rather than undefined
    };
    for (const Row& row : rows) {
        CPlDPoint p = row.p;
        SPlWindowPoint& window = DPointToWindowPoint(p);
        EXPECT_EQ(&window, &p.window);
        EXPECT_EQ(p.window.x, row.x) << row.p.x;
        EXPECT_EQ(p.window.y, row.y) << row.p.y;
        // A copy carries its window point along.
        const CPlDPoint copy = p;
        EXPECT_EQ(copy.window.x, row.x);
    }
}

}  // namespace
