#include "foundation/d_rect.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const CPlDRect& r, double left, double top, double right, double bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

void ExpectRect(const CPlIntRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(DRect, ComparisonIsExact)
{
    const CPlDRect a(0, 0, 10, 20);
    EXPECT_TRUE(DRectEquals(a, CPlDRect(0, 0, 10, 20)));
    EXPECT_FALSE(DRectDiffers(a, CPlDRect(0, 0, 10, 20)));
    EXPECT_FALSE(DRectEquals(a, CPlDRect(0, 0, 10, 20.00000001)));
    EXPECT_TRUE(DRectDiffers(a, CPlDRect(1e-12, 0, 10, 20)));
}

TEST(DRect, OffsetAndScaleMoveAllFourValues)
{
    const CPlDRect r(1, 2, 3, 4);
    ExpectRect(DRectOffset(r, CPlDPoint(10, 20)), 11, 22, 13, 24);
    ExpectRect(DRectOffsetBack(r, CPlDPoint(10, 20)), -9, -18, -7, -16);
    ExpectRect(DRectScale(r, 2), 2, 4, 6, 8);
}

TEST(DRect, UnionTakesEmptyRectanglesIn)
{
    ExpectRect(DRectUnion(CPlDRect(5, 5, 10, 10), CPlDRect()), 0, 0, 10, 10);
    ExpectRect(DRectUnion(CPlDRect(-5, 2, 1, 3), CPlDRect(0, -1, 4, 2)), -5, -1, 4, 3);
}

TEST(DRect, IntersectOfTouchingRectanglesIsFalseButHoldsTheSharedEdge)
{
    CPlDRect out;
    EXPECT_FALSE(DRectIntersect(out, CPlDRect(0, 0, 10, 10), CPlDRect(10, 0, 20, 10)));
    ExpectRect(out, 10, 0, 10, 10);
    EXPECT_TRUE(DRectIntersect(out, CPlDRect(0, 0, 10, 10), CPlDRect(5, -5, 20, 5)));
    ExpectRect(out, 5, 0, 10, 5);
    EXPECT_FALSE(DRectIntersect(out, CPlDRect(0, 0, 1, 1), CPlDRect(5, 5, 6, 6)));
    ExpectRect(out, 5, 5, 1, 1);  // inverted
}

TEST(DRect, ContainsCountsTheBorderAndLeavesTheRectangleNormalised)
{
    CPlDRect r(10, 20, 0, 0);
    EXPECT_TRUE(DRectContains(r, CPlDPoint(10, 20)));
    ExpectRect(r, 0, 0, 10, 20);
    EXPECT_TRUE(DRectContains(r, CPlDPoint(0, 5)));
    EXPECT_TRUE(DRectContains(r, CPlDPoint(5, 5)));
    EXPECT_FALSE(DRectContains(r, CPlDPoint(10.000001, 5)));
    EXPECT_FALSE(DRectContains(r, CPlDPoint(5, -0.000001)));
}

TEST(DRect, WindowRectRoundsHalfAwayFromZeroIntoTheRectangleItself)
{
    CPlDRect r(-2.5, 0.49, 2.5, -0.49);
    SPlWindowRect& window = DRectToWindowRect(r);
    EXPECT_EQ(&window, &r.window);
    EXPECT_EQ(window.left, -3);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, 3);
    EXPECT_EQ(window.bottom, 0);
}

TEST(IntRect, InflateOffsetAndNormalize)
{
    CPlIntRect r;
    IntRectSet(r, 10, 20, 30, 40);
    ExpectRect(IntRectInflate(r, 2, 3), 8, 17, 32, 43);
    ExpectRect(IntRectInflate(r, -4, -5), 12, 22, 28, 38);  // negative amounts shrink
    ExpectRect(IntRectOffset(r, -12, 2), 0, 24, 16, 40);
    IntRectSet(r, 5, 9, 1, 2);
    IntRectNormalize(r);
    ExpectRect(r, 1, 2, 5, 9);
    ExpectRect(IntRectFromTRect(SPlWindowRect{-1, -2, 3, 4}), -1, -2, 3, 4);
}

TEST(IntRect, UnionAndIntersect)
{
    CPlIntRect a, b, out;
    IntRectSet(a, 0, 0, 10, 10);
    IntRectSet(b, 10, 5, 20, 15);
    IntRectUnion(out, a, b);
    ExpectRect(out, 0, 0, 20, 15);
    EXPECT_FALSE(IntRectIntersect(out, a, b));  // right and bottom are exclusive
    ExpectRect(out, 10, 5, 10, 10);
    IntRectSet(b, 9, 5, 20, 15);
    EXPECT_TRUE(IntRectIntersect(out, a, b));
    ExpectRect(out, 9, 5, 10, 10);
    // The output may be one of the inputs.
    EXPECT_TRUE(IntRectIntersect(a, a, b));
    ExpectRect(a, 9, 5, 10, 10);
}

}  // namespace
