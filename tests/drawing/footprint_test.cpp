#include "drawing/footprint.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// An unrotated 200 × 100 footprint at (10, 20) and the same turned by 90°.
const SPlWindowPoint kFlat[4] = {{10, 20}, {210, 20}, {210, 120}, {10, 120}};
const SPlWindowPoint kTurned[4] = {{100, 0}, {100, 200}, {0, 200}, {0, 0}};

void ExpectPoint(const SPlWindowPoint& p, int x, int y)
{
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

TEST(FootprintTest, FractionsReachCornersAndCentre)
{
    struct Row {
        int a, b, c, d;
        int x, y;
    };
    const Row rows[] = {
        {0, 1, 0, 1, 10, 20},  // corner 0
        {1, 1, 0, 1, 210, 20},  // corner 1
        {1, 1, 1, 1, 210, 120},  // corner 2
        {0, 1, 1, 1, 10, 120},  // corner 3
        {1, 2, 1, 2, 110, 70},  // centre
        {1, 4, 3, 4, 60, 95},   {7, 6, 1, 2, 243, 70},  // beyond the right side on its continuation
        {-1, 6, 0, 1, -23, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.a) + "/" + std::to_string(row.b) + ", " + std::to_string(row.c) + "/"
                     + std::to_string(row.d));
        SPlWindowPoint p;
        MapQuadPoint(p, kFlat, row.a, row.b, row.c, row.d);
        ExpectPoint(p, row.x, row.y);
    }
}

TEST(FootprintTest, FractionsTurnWithTheFootprint)
{
    SPlWindowPoint p;
    MapQuadPoint(p, kTurned, 1, 4, 1, 2);  // a quarter along the width, half the depth
    ExpectPoint(p, 50, 50);
    MapQuadPoint(p, kTurned, 1, 1, 0, 1);
    ExpectPoint(p, 100, 200);
}

TEST(FootprintTest, ReverseFractionsCountFromCornerTwo)
{
    SPlWindowPoint p;
    MapQuadPointRev(p, kFlat, 0, 1, 0, 1);
    ExpectPoint(p, 210, 120);
    MapQuadPointRev(p, kFlat, 1, 4, 0, 1);
    ExpectPoint(p, 160, 120);
    // A zero denominator counts as one.
    MapQuadPointRev(p, kFlat, 1, 0, 1, 0);
    ExpectPoint(p, 10, 20);
}

TEST(FootprintTest, ZeroDenominatorLandsAtOnePlusTheNumerator)
{
    SPlWindowPoint p;
    const SPlWindowPoint unit[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    MapQuadPoint(p, unit, 0, 0, 0, 1);  // u = 1 + 0
    ExpectPoint(p, 10, 0);
    MapQuadPoint(p, unit, 1, 0, 0, 1);  // u = 1 + 1
    ExpectPoint(p, 20, 0);
}

TEST(FootprintTest, HalvesRoundAwayFromZero)
{
    const SPlWindowPoint positive[4] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    const SPlWindowPoint negative[4] = {{-5, -5}, {0, -5}, {0, 0}, {-5, 0}};
    SPlWindowPoint p;
    MapQuadPoint(p, positive, 1, 2, 1, 2);
    ExpectPoint(p, 3, 3);
    MapQuadPoint(p, negative, 1, 2, 1, 2);
    ExpectPoint(p, -3, -3);
    MapQuadPointF(p, negative, 0.5, 0.5);
    ExpectPoint(p, -3, -3);

    struct Row {
        double in;
        int32_t rounded;
        int32_t truncated;
    };
    const Row rows[] = {
        {2.5, 3, 2},
        {-2.5, -3, -2},
        {2.49, 2, 2},
        {-0.4, 0, 0},
        {0.0, 0, 0},
        {1e20, INT32_MAX, INT32_MAX},
        {-1e20, INT32_MIN, INT32_MIN},
        {NAN, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(RoundHalfAwayToInt(row.in), row.rounded);
        EXPECT_EQ(TruncToInt(row.in), row.truncated);
    }
}

TEST(FootprintTest, RealFractionsGiveTheBilinearPoint)
{
    const SPlWindowPoint skewed[4] = {{0, 0}, {10, 0}, {14, 8}, {2, 6}};
    CPlDPoint d;
    MapQuadPointD(d, skewed, 0.5, 0.5);
    EXPECT_DOUBLE_EQ(d.x, 6.5);
    EXPECT_DOUBLE_EQ(d.y, 3.5);
    SPlWindowPoint p;
    MapQuadPointF(p, skewed, 0.5, 0.5);
    ExpectPoint(p, 7, 4);
    MapQuadPoint(p, skewed, 1, 2, 1, 2);
    ExpectPoint(p, 7, 4);
}

}  // namespace
