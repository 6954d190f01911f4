#pragma once
// Line crossings, point-to-segment distance, Bezier curves of polygon edges, the bilinear
// point of a quadrilateral, and the cutting of the trapezoid pieces of wall faces.

#include "foundation/d_point.h"

// A piece of a wall face seen from the front: vertical left and right sides, a level
// bottom and a straight top from topLeft (at left) to topRight (at right). Empty when
// left >= right or when the bottom is not below either top; all zero is the empty result.
struct CPlDTrapezoid {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double topLeft = 0.0;
    double topRight = 0.0;
};

// Crossing of the infinite lines AB and CD: t along AB, s along CD (not limited to
// [0, 1]). False when the raw cross product is below 1e-7 (parallel; t and s unwritten)
// or when A equals B (s written, t not).
bool DSegmentIntersect(const CPlDPoint& a, const CPlDPoint& b, const CPlDPoint& c, const CPlDPoint& d, double& t,
                       double& s);
// Distance of P to the segment AB; t receives the projection parameter on the line,
// except for a segment of zero length.
double DistancePointToSegment(const CPlDPoint& a, const CPlDPoint& b, const CPlDPoint& p, double& t);

// out = a + (b - a) * t on x and y; out's window point is left alone.
void DPointLerp(CPlDPoint& out, const CPlDPoint& a, const CPlDPoint& b, float t);
// The point at t of the cubic Bezier curve p0, c1, c2, p3.
void BezierPoint(CPlDPoint& out, const CPlDPoint& p0, const CPlDPoint& c1, const CPlDPoint& c2, const CPlDPoint& p3,
                 float t);
// Inner control points of the curved edge start-end: smooth with a curved neighbour,
// continuing the line of a straight one.
void CurveControlPoints(CPlDPoint& c1, CPlDPoint& c2, const CPlDPoint& previous, const CPlDPoint& start,
                        const CPlDPoint& end, const CPlDPoint& next, bool previousCurved, bool nextCurved);
// The same on window points, each coordinate +0.5 and truncated toward zero.
void CurveControlPointsInt(SPlWindowPoint& c1, SPlWindowPoint& c2, const SPlWindowPoint& previous,
                           const SPlWindowPoint& start, const SPlWindowPoint& end, const SPlWindowPoint& next,
                           bool previousCurved, bool nextCurved);

// Bilinear point of the quadrilateral q0..q3: (0,0) is q0, (1,0) q1, (1,1) q2, (0,1) q3.
CPlDPoint DQuadPoint(const CPlDPoint& q0, const CPlDPoint& q1, const CPlDPoint& q2, const CPlDPoint& q3, double u,
                     double v);

// Overlap of two pieces (the tops combined at each piece's own sides: exact for equal
// x ranges or flat tops); true when it is not empty.
bool DTrapezoidIntersect(CPlDTrapezoid& out, const CPlDTrapezoid& a, const CPlDTrapezoid& b);
// Cuts a piece at xa <= xb into the parts left of xa, between, and right of xb.
void DTrapezoidSplitX(const CPlDTrapezoid& piece, double xa, double xb, CPlDTrapezoid& left, CPlDTrapezoid& middle,
                      CPlDTrapezoid& right);
// For an opening from ha up to hb: the part below ha (one or two pieces) and above hb.
void DTrapezoidCutHeights(const CPlDTrapezoid& piece, double ha, double hb, CPlDTrapezoid& below1,
                          CPlDTrapezoid& below2, CPlDTrapezoid& above);
