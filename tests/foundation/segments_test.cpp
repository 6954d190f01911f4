#include "foundation/segments.h"

#include <gtest/gtest.h>

namespace {

void ExpectPiece(const CPlDTrapezoid& f, double left, double bottom, double right, double topLeft, double topRight,
                 const char* what)
{
    EXPECT_DOUBLE_EQ(f.left, left) << what;
    EXPECT_DOUBLE_EQ(f.bottom, bottom) << what;
    EXPECT_DOUBLE_EQ(f.right, right) << what;
    EXPECT_DOUBLE_EQ(f.topLeft, topLeft) << what;
    EXPECT_DOUBLE_EQ(f.topRight, topRight) << what;
}

TEST(Segments, IntersectGivesTheParametersOfTheInfiniteLines)
{
    const struct Row {
        CPlDPoint a, b, c, d;
        bool crosses;
        double t, s;
    } rows[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, 0.5, 0.5},
        {{0, 0}, {1, 0}, {5, -1}, {5, 1}, true, 5, 0.5},  // beyond both ends
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, 0.5, 0.5},
        {{0, 0}, {0, 10}, {-5, 2}, {5, 2}, true, 0.2, 0.5},  // t from y when AB is vertical
        {{0, 0}, {10, 0}, {20, 5}, {30, 5}, false, 0, 0},  // parallel
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, 0, 0},
    };
    for (const Row& row : rows) {
        double t = -99, s = -99;
        EXPECT_EQ(DSegmentIntersect(row.a, row.b, row.c, row.d, t, s), row.crosses);
        if (row.crosses) {
            EXPECT_DOUBLE_EQ(t, row.t);
            EXPECT_DOUBLE_EQ(s, row.s);
        } else {
            EXPECT_EQ(t, -99);  // untouched
            EXPECT_EQ(s, -99);
        }
    }
}

TEST(Segments, IntersectRejectsADegenerateFirstSegmentAfterWritingS)
{
    // The raw cross product is zero here, so it counts as parallel and writes nothing.
    double t = -99, s = -99;
    EXPECT_FALSE(DSegmentIntersect({3, 3}, {3, 3}, {0, 0}, {10, 10}, t, s));
    EXPECT_EQ(t, -99);
    // A first segment shorter than the tolerance but not parallel: s written, t not.
    EXPECT_FALSE(DSegmentIntersect({3, 0}, {3.00000005, 0.00000005}, {0, 10}, {10, -10}, t, s));
    EXPECT_EQ(t, -99);
    EXPECT_NE(s, -99);
}

TEST(Segments, ParallelTestDependsOnTheSegmentsLengths)
{
    // The same slope of 1/100 between the lines counts as parallel on short segments only.
    double t = 0, s = 0;
    EXPECT_FALSE(DSegmentIntersect({0, 0}, {0.001, 0}, {0, 1}, {0.001, 1.00001}, t, s));
    EXPECT_TRUE(DSegmentIntersect({0, 0}, {1000, 0}, {0, 1}, {1000, 11}, t, s));
}

TEST(Segments, DistancePointToSegmentClampsToTheEnds)
{
    const struct Row {
        CPlDPoint p;
        double distance, t;
    } rows[] = {
        {{5, 3}, 3, 0.5},
        {{-4, 3}, 5, -0.4},
        {{13, 4}, 5, 1.3},
        {{10, 0}, 0, 1},
    };
    for (const Row& row : rows) {
        double t = -99;
        EXPECT_DOUBLE_EQ(DistancePointToSegment({0, 0}, {10, 0}, row.p, t), row.distance);
        EXPECT_DOUBLE_EQ(t, row.t);
    }
    double t = -99;
    EXPECT_DOUBLE_EQ(DistancePointToSegment({1, 1}, {1, 1}, {4, 5}, t), 5);
    EXPECT_EQ(t, -99);  // zero length: not written
}

TEST(Segments, BezierRunsFromTheFirstToTheLastPoint)
{
    const CPlDPoint p0(0, 0), c1(0, 10), c2(10, 10), p3(10, 0);
    CPlDPoint out;
    BezierPoint(out, p0, c1, c2, p3, 0);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
    BezierPoint(out, p0, c1, c2, p3, 1);
    EXPECT_DOUBLE_EQ(out.x, 10);
    EXPECT_DOUBLE_EQ(out.y, 0);
    BezierPoint(out, p0, c1, c2, p3, 0.5f);
    EXPECT_DOUBLE_EQ(out.x, 5);
    EXPECT_DOUBLE_EQ(out.y, 7.5);
    DPointLerp(out, {2, 4}, {4, 0}, 0.25f);
    EXPECT_DOUBLE_EQ(out.x, 2.5);
    EXPECT_DOUBLE_EQ(out.y, 3);
}

TEST(Segments, ControlPointsContinueStraightNeighbours)
{
    // Edge (0,0)-(2,0) of length 2 between straight edges from (0,-5) and to (2,7):
    // each control point lies 1 beyond its end, on the line of the neighbouring edge.
    CPlDPoint c1, c2;
    CurveControlPoints(c1, c2, {0, -5}, {0, 0}, {2, 0}, {2, 7}, false, false);
    EXPECT_DOUBLE_EQ(c1.x, 0);
    EXPECT_DOUBLE_EQ(c1.y, 1);
    EXPECT_DOUBLE_EQ(c2.x, 2);
    EXPECT_DOUBLE_EQ(c2.y, -1);
}

TEST(Segments, ControlPointsJoinCurvedNeighboursSmoothly)
{
    // Square edge (10,0)-(10,10) with curved neighbours of the same length: k = 1/2,
    // q and w are the centres of the neighbouring midpoints, c1 and c2 step along the
    // chord between them.
    CPlDPoint c1, c2;
    CurveControlPoints(c1, c2, {0, 0}, {10, 0}, {10, 10}, {0, 10}, true, true);
    EXPECT_DOUBLE_EQ(c1.x, 11.25);
    EXPECT_DOUBLE_EQ(c1.y, 1.25);
    EXPECT_DOUBLE_EQ(c2.x, 11.25);
    EXPECT_DOUBLE_EQ(c2.y, 8.75);
    // A neighbouring edge of no length: the factor falls back.
    CurveControlPoints(c1, c2, {0, 0}, {0, 0}, {4, 0}, {4, 0}, false, false);
    EXPECT_DOUBLE_EQ(c1.x, 0);  // g = half, applied to a zero vector
    EXPECT_DOUBLE_EQ(c2.x, 4);
    CurveControlPoints(c1, c2, {0, 0}, {0, 0}, {4, 0}, {4, 0}, true, true);
    EXPECT_DOUBLE_EQ(c1.x, 1);  // k1 = 0: q = m1 = (0,0), c1 = p1 + mid/2
    EXPECT_DOUBLE_EQ(c2.x, 3);
}

TEST(Segments, WindowControlPointsAddAHalfAndTruncate)
{
    SPlWindowPoint c1, c2;
    CurveControlPointsInt(c1, c2, {0, 0}, {10, 0}, {10, 10}, {0, 10}, true, true);
    EXPECT_EQ(c1.x, 11);  // 11.25
    EXPECT_EQ(c1.y, 1);  // 1.25
    EXPECT_EQ(c2.x, 11);
    EXPECT_EQ(c2.y, 9);  // 8.75
    // Toward zero after adding a half: -2.5 gives -2.
    CurveControlPointsInt(c1, c2, {0, 5}, {0, 0}, {0, -5}, {0, -10}, false, false);
    EXPECT_EQ(c1.y, -2);
    EXPECT_EQ(c2.y, -2);
}

TEST(Segments, QuadPointIsBilinear)
{
    const CPlDPoint q0(0, 0), q1(10, 0), q2(14, 6), q3(4, 6);  // a parallelogram
    const struct Row {
        double u, v, x, y;
    } rows[] = {
        {0, 0, 0, 0}, {1, 0, 10, 0}, {1, 1, 14, 6}, {0, 1, 4, 6}, {0.5, 0.5, 7, 3},
    };
    for (const Row& row : rows) {
        const CPlDPoint p = DQuadPoint(q0, q1, q2, q3, row.u, row.v);
        EXPECT_DOUBLE_EQ(p.x, row.x) << row.u << ", " << row.v;
        EXPECT_DOUBLE_EQ(p.y, row.y) << row.u << ", " << row.v;
    }
}

TEST(Segments, TrapezoidIntersectCombinesTopsAtTheirOwnSides)
{
    CPlDTrapezoid out;
    EXPECT_TRUE(DTrapezoidIntersect(out, {0, 0, 10, 250, 250}, {4, 90, 20, 210, 210}));
    ExpectPiece(out, 4, 90, 10, 210, 210, "overlap");
    EXPECT_FALSE(DTrapezoidIntersect(out, {0, 0, 10, 250, 250}, {10, 0, 20, 250, 250}));
    // A bottom above both tops is empty; above one of them is not.
    EXPECT_FALSE(DTrapezoidIntersect(out, {0, 0, 10, 100, 100}, {0, 150, 10, 300, 300}));
    EXPECT_TRUE(DTrapezoidIntersect(out, {0, 0, 10, 100, 200}, {0, 150, 10, 300, 300}));
    ExpectPiece(out, 0, 150, 10, 100, 200, "sloped");
}

TEST(Segments, TrapezoidSplitXFollowsTheSlopedTop)
{
    CPlDTrapezoid left, middle, right;
    DTrapezoidSplitX({0, 0, 10, 100, 200}, 2, 8, left, middle, right);
    ExpectPiece(left, 0, 0, 2, 100, 120, "left");
    ExpectPiece(middle, 2, 0, 8, 120, 180, "middle");
    ExpectPiece(right, 8, 0, 10, 180, 200, "right");

    DTrapezoidSplitX({5, 0, 5, 100, 200}, 2, 8, left, middle, right);
    for (const CPlDTrapezoid* f : {&left, &middle, &right})
        ExpectPiece(*f, 0, 0, 0, 0, 0, "no width");

    // An output may be the piece itself.
    CPlDTrapezoid piece{0, 0, 10, 100, 200};
    DTrapezoidSplitX(piece, 2, 8, piece, middle, right);
    ExpectPiece(piece, 0, 0, 2, 100, 120, "in place");
    ExpectPiece(right, 8, 0, 10, 180, 200, "in place right");
}

TEST(Segments, TrapezoidCutHeightsAroundAnOpening)
{
    const struct Row {
        const char* what;
        CPlDTrapezoid piece;
        double ha, hb;
        CPlDTrapezoid below1, below2, above;
    } rows[] = {
        {"flat", {0, 0, 10, 250, 250}, 90, 210, {0, 0, 10, 90, 90}, {}, {0, 210, 10, 250, 250}},
        {"rising", {0, 0, 10, 100, 300}, 200, 250, {0, 0, 5, 100, 200}, {5, 0, 10, 200, 200}, {7.5, 250, 10, 250, 300}},
        {"falling", {0, 0, 10, 300, 100}, 200, 250, {0, 0, 5, 200, 200}, {5, 0, 10, 200, 100}, {0, 250, 2.5, 300, 250}},
        {"opening below both tops", {0, 0, 10, 300, 400}, 90, 210, {0, 0, 10, 90, 90}, {}, {0, 210, 10, 300, 400}},
        {"opening top above both tops", {0, 0, 10, 100, 300}, 50, 350, {0, 0, 10, 50, 50}, {}, {}},
        {"opening above both tops", {0, 0, 10, 100, 300}, 320, 350, {0, 0, 10, 100, 300}, {}, {}},
    };
    for (const Row& row : rows) {
        CPlDTrapezoid below1{9, 9, 9, 9, 9}, below2{9, 9, 9, 9, 9}, above{9, 9, 9, 9, 9};
        DTrapezoidCutHeights(row.piece, row.ha, row.hb, below1, below2, above);
        SCOPED_TRACE(row.what);
        ExpectPiece(below1, row.below1.left, row.below1.bottom, row.below1.right, row.below1.topLeft,
                    row.below1.topRight, "below 1");
        ExpectPiece(below2, row.below2.left, row.below2.bottom, row.below2.right, row.below2.topLeft,
                    row.below2.topRight, "below 2");
        ExpectPiece(above, row.above.left, row.above.bottom, row.above.right, row.above.topLeft, row.above.topRight,
                    "above");
    }
}

}  // namespace
