#pragma once
// The closed outline of the plan editor: points in plan units, one curve flag per point
// (the edge leaving a flagged point is a cubic Bezier curve) and a stored direction of
// travel. Area, perimeter, centroid, the transforms and subtraction take every edge as
// straight; the hit tests honour the curves.

#include <vector>

#include "foundation/d_point.h"
#include "foundation/d_rect.h"
#include "foundation/string_w.h"

class CPlDPolygon {
public:
    // Edge i runs from point i to point (i + 1) mod n.
    std::vector<CPlDPoint> Points;
    // Flag i set: edge i is curved. Valid only with one flag per point; a polygon without
    // valid flags has straight edges only.
    std::vector<bool> Flags;
    // 0 not determined; 1 when Area reports a negative shoelace sum, 2 otherwise. Set by
    // the callers, never derived here; kept through copies and transforms.
    int Orientation = 0;

    CPlDPolygon() = default;

    int Count() const { return static_cast<int>(Points.size()); }
    // Removes all points and flags; orientation 0.
    void Clear();

    void Translate(double dx, double dy);
    void Scale(double fx, double fy);
    // About the smallest x and smallest y of the points.
    void Rotate(double degrees);
    // Inside the bounding box, left-right when horizontal, else top-bottom; swaps
    // orientations 1 and 2. Nothing changes for fewer than 3 points or a flat box.
    void Mirror(bool horizontal);

    // Not negative; negative (when given) receives whether the shoelace sum is below 0.
    // 0 with fewer than 3 points, negative then unwritten.
    double Area(bool* negative = nullptr) const;
    double Perimeter() const;
    // The same point for both directions of travel; (0, 0) when the area is 0.
    CPlDPoint Centroid() const;
    // Of the points; an empty polygon gives the inverted (2^24-1, 2^24-1, -(2^24-1), -(2^24-1)).
    CPlDRect BoundingBox() const;
    // Also takes in samples of the curved edges.
    CPlDRect CurveBoundingBox() const;

    // Even-odd test with a ray towards +x; a point on an edge may fall either side, and a
    // vertex on the ray counts once for an edge that crosses it (half-open in y).
    bool Contains(const CPlDPoint& p) const;
    // True when p equals a vertex (plan tolerance) or lies inside.
    bool ContainsOrVertex(const CPlDPoint& p) const;
    // The edge nearest to p within maxDistance whose perpendicular foot falls inside it
    // (the first of equal ones); edge receives its index or -1.
    bool FindNearestEdge(const CPlDPoint& p, double maxDistance, int* edge = nullptr) const;
    // The point at t along edge i (0 <= i < n), on the curve for a curved edge.
    CPlDPoint PointOnEdge(int i, double t) const;
    // Drops each point equal to its successor; true when more than 2 points remain.
    bool RemoveDuplicatePoints();

    // "count|orientation|x;y;flag|..." with the stored-number form of the coordinates.
    CPlStringW ToText() const;
    // Appends the points of the text form; true when at least one point was read.
    // Malformed point tokens are skipped; the count is only a hint.
    bool FromText(const CPlStringW& text);

    // a with b cut away, for b running the other way round (orientation 1 against 2).
    // Straight edges; the result has no flags and orientation 0.
    static CPlDPolygon Clip(const CPlDPolygon& a, const CPlDPolygon& b);
    // The same walk for callers that keep only a sound result: closed receives whether it
    // came back to where it began without taking a crossing or a vertex twice. Outlines
    // that touch or run along each other can send the walk round one stretch again and
    // again; it then ends at the first repeat, closed false, and its points are no result.
    static CPlDPolygon Clip(const CPlDPolygon& a, const CPlDPolygon& b, bool& closed);

private:
    bool FlagsCount() const { return Flags.size() == Points.size(); }
    // Flag i where one exists, else false.
    bool FlagAt(int i) const { return i < static_cast<int>(Flags.size()) && Flags[i]; }
    // The point at t of curved edge i.
    CPlDPoint CurvePoint(int i, float t) const;
};
