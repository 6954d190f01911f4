#include "viewer/engine/base/rectangles.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

void ExpectRectangle(const TRectangle& r, std::int32_t left, std::int32_t bottom, std::uint32_t width,
                     std::uint32_t height)
{
    EXPECT_EQ(r.Left, left);
    EXPECT_EQ(r.Bottom, bottom);
    EXPECT_EQ(r.Width, width);
    EXPECT_EQ(r.Height, height);
}

TEST(Rectangles, ContainsExcludesTheRightAndTopEdges)
{
    const TRectangle r = Rectangle(10, 20, 5, 5);
    const struct Row {
        std::int32_t x, y;
        bool inside;
    } rows[] = {
        {10, 20, true}, {14, 24, true}, {15, 20, false}, {10, 25, false}, {9, 22, false}, {12, 19, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(r.Contains(row.x, row.y), row.inside) << row.x << ", " << row.y;
    EXPECT_FALSE(Rectangle(10, 20, 0, 5).Contains(10, 20));
    // The edges are compared without overflow.
    const TRectangle wide = Rectangle(INT32_MAX - 1, -5, 10, 10);
    EXPECT_TRUE(wide.Contains(INT32_MAX, 0));
    EXPECT_TRUE(Rectangle(-10, -10, UINT32_MAX, 1).Contains(INT32_MAX, -10));
}

TEST(Rectangles, GrowShrinksToTheMiddleWhenTurnedInsideOut)
{
    const TRectangle r = Rectangle(10, 20, 5, 5);
    ExpectRectangle(r.Grow(2, 3), 8, 17, 9, 11);
    ExpectRectangle(r.Grow(-3, 0), 12, 20, 0, 5);
    ExpectRectangle(r.Grow(-2, -1), 12, 21, 1, 3);
    ExpectRectangle(r.Grow(0, -10), 10, 22, 5, 0);
}

TEST(Rectangles, ListFindsTheFirstContainingRectangle)
{
    TRectangleList list;
    EXPECT_EQ(list.FindRectangle(0, 0), -1);
    list.Add(Rectangle(0, 0, 10, 10));
    list.Add(Rectangle(5, 5, 10, 10));
    list.Add(Rectangle(100, 100, 1, 1));
    EXPECT_EQ(list.FindRectangle(6, 6), 0);
    EXPECT_EQ(list.FindRectangle(12, 12), 1);
    EXPECT_EQ(list.FindRectangle(100, 100), 2);
    EXPECT_EQ(list.FindRectangle(50, 50), -1);
    EXPECT_EQ(sizeof(*list.L()), 16u);
}

}  // namespace
