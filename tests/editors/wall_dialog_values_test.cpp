// The values the wall dialogs share: the rotation dial, length and rotation of a wall,
// and the wall made from the typed texts.
#include <cmath>

#include <gtest/gtest.h>

#include "editors/wall_dialog_values.h"
#include "walls/wall.h"

namespace {

TEST(DialAngle, MeasuresClockwiseFromUpAndStepsByFortyFiveWithShift)
{
    // A point 1000 pixels out at the given angle, to whole pixels.
    auto at = [](double degrees, bool wantX) {
        const double radians = degrees * 3.14159265358979 / 180;
        return static_cast<int>(std::lround(wantX ? 1000 * std::sin(radians) : -1000 * std::cos(radians)));
    };
    const struct {
        int x;
        int y;
        bool shift;
        int angle;
    } rows[] = {
        {10, 0, false, 90},
        {0, 10, false, 180},
        {-10, 0, false, 270},
        {0, -10, false, 0},
        {0, 0, false, 0},
        {at(100, true), at(100, false), true, 90},
        {at(113, true), at(113, false), true, 135},
        {at(44.9, true), at(44.9, false), false, 44},
        {-10, -10, true, 315},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DialAngle(row.x, row.y, row.shift), row.angle) << row.x << ", " << row.y;
}

TEST(WallLengthAndRotation, DownwardsIsOneEighty)
{
    double length = 0;
    double rotation = 0;
    WallLengthAndRotation(CPlDPoint(0, 0), CPlDPoint(0, 500), length, rotation);
    EXPECT_EQ(length, 500);
    EXPECT_EQ(rotation, 180);
    WallLengthAndRotation(CPlDPoint(0, 0), CPlDPoint(-100, 0), length, rotation);
    EXPECT_EQ(rotation, -90);
}

TEST(WallEndFromLength, UsesTheWholeDegreesOfTheRotation)
{
    const struct {
        double rotation;
        double x;
        double y;
    } rows[] = {{90, 400, 100}, {0, 100, -200}, {45.9, 100 + 300 * std::sqrt(0.5), 100 - 300 * std::sqrt(0.5)}};
    for (const auto& row : rows) {
        const CPlDPoint end = WallEndFromLength(CPlDPoint(100, 100), 300, row.rotation);
        EXPECT_NEAR(end.x, row.x, 1e-9) << row.rotation;
        EXPECT_NEAR(end.y, row.y, 1e-9) << row.rotation;
    }
}

TEST(MakeWallFromDialog, NeedsBothPointsAThicknessAboveZeroAndAStartHeight)
{
    SPlWallDialogTexts texts;
    texts.fromX = u"0";
    texts.fromY = u"0";
    texts.toX = u"300";
    texts.toY = u"0";
    texts.thickness = u"10";
    texts.fromHeight = u"-250";
    texts.toHeight = u"";
    texts.alignment = 2;
    CPlWall wall;
    wall.Init();
    ASSERT_TRUE(MakeWallFromDialog(texts, wall));
    EXPECT_EQ(wall.startHeight, 250);
    EXPECT_EQ(wall.endHeight, 250) << "an empty end height takes the start height";
    EXPECT_EQ(wall.alignment, 2);

    const struct {
        CPlStringW SPlWallDialogTexts::*field;
        const char16_t* text;
    } refusals[] = {
        {&SPlWallDialogTexts::fromX, u""},      {&SPlWallDialogTexts::toY, u"abc"},
        {&SPlWallDialogTexts::thickness, u"0"}, {&SPlWallDialogTexts::thickness, u"16777215x"},
        {&SPlWallDialogTexts::fromHeight, u""}, {&SPlWallDialogTexts::toX, u"0"},
    };
    for (const auto& row : refusals) {
        SPlWallDialogTexts bad = texts;
        bad.*row.field = row.text;
        CPlWall untouched;
        untouched.Init();
        EXPECT_FALSE(MakeWallFromDialog(bad, untouched));
        EXPECT_EQ(untouched.end.x, CPlWall().end.x);
    }
    SPlWallDialogTexts huge = texts;
    huge.fromX = u"16777215";
    EXPECT_TRUE(MakeWallFromDialog(huge, wall)) << "a typed 16777215 is a value like any other";
}

}  // namespace
