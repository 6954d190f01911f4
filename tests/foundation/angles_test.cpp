#include "foundation/angles.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(Angles, NormalizeAngle360BringsAnglesIntoOneTurn)
{
    const struct Row {
        double angle;
        double expected;
    } rows[] = {
        {0, 0},       {-90, 270},      {720, 0},          {360, 0},    {359.5, 359.5}, {-360, 0}, {-0.25, 359.75},
        {725.5, 5.5}, {-725.5, 354.5}, {1080.125, 0.125}, {1e20, 280}, {-1e20, 80},  // far beyond the steps: 1e20 = 280
                                                                                     // (mod 360)
    };
    for (const Row& row : rows)
        EXPECT_EQ(NormalizeAngle360(row.angle), row.expected) << row.angle;
}

TEST(Angles, WholeTurnsGiveAPositiveZero)
{
    // "-0" would reach a stored file as the text "-0".
    EXPECT_FALSE(std::signbit(NormalizeAngle360(-720)));
    EXPECT_FALSE(std::signbit(NormalizeAngle360(1440)));
}

TEST(Angles, ATinyNegativeAngleDoesNotRoundUpToAFullTurn)
{
    EXPECT_EQ(NormalizeAngle360(-1e-20), 0);
    EXPECT_EQ(NormalizeAngle360(-1e-10), 360 - 1e-10);
}

TEST(Angles, ValuesThatAreNotFiniteGiveZeroInsteadOfHanging)
{
    EXPECT_EQ(NormalizeAngle360(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(NormalizeAngle360(-std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(NormalizeAngle360(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(NormalizeAngle360(std::numeric_limits<double>::max()),
              std::fmod(std::numeric_limits<double>::max(), 360.0));
}

}  // namespace
