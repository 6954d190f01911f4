#pragma once
// What the tests of the two drawing back ends share: the pixel colours they look for,
// extent checks, and the fixture of their text tests.

#include <gtest/gtest.h>

#include "drawing/font.h"
#include "tests/drawing/drawing_test_support.h"

namespace mirvale_test {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kGreen = 0xFF00FF00u;
constexpr QRgb kBlue = 0xFF0000FFu;

inline void ExpectExtent(const Extent& e, int minX, int maxX, int minY, int maxY)
{
    EXPECT_EQ(e.minX, minX);
    EXPECT_EQ(e.maxX, maxX);
    EXPECT_EQ(e.minY, minY);
    EXPECT_EQ(e.maxY, maxY);
}

// Text tests: skipped without a GUI application; DejaVu Sans at the size in points.
template <int FontSize> class BackEndTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GuiReady())
            GTEST_SKIP() << "no GUI application";
        font.Face = u"DejaVu Sans";
        font.Size = FontSize;
    }
    CPlFont font;
};

}  // namespace mirvale_test
