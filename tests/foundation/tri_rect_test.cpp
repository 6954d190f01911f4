#include "foundation/tri_rect.h"

#include <gtest/gtest.h>

namespace {

void ExpectPiece(const CPlDTriRect& piece, double left, double bottom, double right, double topLeft, double topRight)
{
    EXPECT_DOUBLE_EQ(piece.left, left);
    EXPECT_DOUBLE_EQ(piece.bottom, bottom);
    EXPECT_DOUBLE_EQ(piece.right, right);
    EXPECT_DOUBLE_EQ(piece.topLeft, topLeft);
    EXPECT_DOUBLE_EQ(piece.topRight, topRight);
}

TEST(TriRect, IntersectionFollowsTheSlopedTopUnderTheOpening)
{
    CPlDTriRect out;
    ASSERT_TRUE(DTriRectIntersect(out, {0, 0, 400, 300, 200}, {100, 50, 500, 280, 280}));
    ExpectPiece(out, 100, 50, 400, 275, 200);
    // Beside the piece, or above its top: nothing.
    EXPECT_FALSE(DTriRectIntersect(out, {0, 0, 400, 300, 200}, {400, 0, 500, 280, 280}));
    EXPECT_FALSE(DTriRectIntersect(out, {0, 0, 400, 200, 200}, {100, 250, 200, 280, 280}));
}

TEST(TriRect, SplitAtXInterpolatesTheTop)
{
    CPlDTriRect left;
    CPlDTriRect middle;
    CPlDTriRect right;
    DTriRectSplitAtX({0, 0, 400, 300, 200}, 100, 300, left, middle, right);
    ExpectPiece(left, 0, 0, 100, 300, 275);
    ExpectPiece(middle, 100, 0, 300, 275, 225);
    ExpectPiece(right, 300, 0, 400, 225, 200);
    DTriRectSplitAtX({50, 0, 50, 300, 300}, 50, 50, left, middle, right);
    EXPECT_TRUE(DTriRectIsEmpty(left) && DTriRectIsEmpty(middle) && DTriRectIsEmpty(right));
}

TEST(TriRect, SplitAtHeightsKeepsWhatLiesBelowTheSillAndAboveTheHead)
{
    CPlDTriRect below1;
    CPlDTriRect below2;
    CPlDTriRect above;
    // Flat top.
    DTriRectSplitAtHeights({0, 0, 100, 265, 265}, 90, 210, below1, below2, above);
    ExpectPiece(below1, 0, 0, 100, 90, 90);
    EXPECT_TRUE(DTriRectIsEmpty(below2));
    ExpectPiece(above, 0, 210, 100, 265, 265);
    // Falling top crossed by the head: the part above ends where the top passes the head.
    DTriRectSplitAtHeights({0, 0, 400, 300, 200}, 100, 250, below1, below2, above);
    ExpectPiece(below1, 0, 0, 400, 100, 100);
    EXPECT_TRUE(DTriRectIsEmpty(below2));
    ExpectPiece(above, 0, 250, 200, 300, 250);
    // Rising top crossed by the sill: two parts below, the first under the top line.
    DTriRectSplitAtHeights({0, 0, 400, 100, 300}, 200, 350, below1, below2, above);
    ExpectPiece(below1, 0, 0, 200, 100, 200);
    ExpectPiece(below2, 200, 0, 400, 200, 200);
    EXPECT_TRUE(DTriRectIsEmpty(above));
    // A sill above the whole top keeps the piece as it is.
    DTriRectSplitAtHeights({0, 0, 400, 100, 300}, 350, 360, below1, below2, above);
    ExpectPiece(below1, 0, 0, 400, 100, 300);
    EXPECT_TRUE(DTriRectIsEmpty(above));
}

}  // namespace
