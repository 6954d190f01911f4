#pragma once
// The planar graph of a floor's walls: a vertex per distinct wall end or crossing point,
// an edge per wall piece between two of them. Each vertex keeps its edges in order of
// direction, each edge two sides that room tracing consumes once each. The floor plan
// owns vertices and edges; everything else holds plain pointers to them.

#include <cstdint>
#include <vector>

#include "foundation/d_point.h"

class CPlPlanEdge;

class CPlPlanVertex {
public:
    CPlPlanVertex() = default;
    CPlPlanVertex(double px, double py) : x(px), y(py) { }
    explicit CPlPlanVertex(const CPlDPoint& p) : x(p.x), y(p.y) { }

    // Files an incident edge under its direction seen from here (degrees, any turn):
    // after every edge of a smaller or equal direction, so equal directions keep the
    // order of insertion.
    void InsertEdge(CPlPlanEdge* edge, double angle);
    // The nearest neighbour of an incident edge in direction order, towards smaller
    // directions when backwards, whose side needed by the walk is still free: a walk
    // stepping backwards keeps its face on the left, forwards on the right. A vertex with
    // one edge gives that edge back. Null (and a log line) when the edge is not incident
    // or no side is free.
    CPlPlanEdge* NextEdgeAround(const CPlPlanEdge* edge, bool backwards) const;
    // The direct neighbour in direction order, free or not; null when not incident.
    CPlPlanEdge* NeighbourAround(const CPlPlanEdge* edge, bool backwards) const;
    CPlDPoint Position() const { return CPlDPoint(x, y); }

    double x = 0.0;
    double y = 0.0;
    std::vector<CPlPlanEdge*> edges;  // ascending edgeAngles
    int32_t edgeCount = 0;  // always the size of edges
    int32_t component = -1;  // -1 until components are numbered
    std::vector<double> edgeAngles;  // direction of each edge from here, in [0, 360)

private:
    int IndexOf(const CPlPlanEdge* edge) const;
};

class CPlPlanEdge {
public:
    CPlPlanEdge(CPlPlanVertex* from, CPlPlanVertex* to, double direction, int32_t wall)
        : A(from), B(to), angle(direction), wallIndex(wall)
    {
    }

    // With a null vertex: both sides are used. Otherwise, whether the side that a walk
    // starting at that end consumes (the face on its right when faceOnRight) is used.
    bool IsSideUsed(const CPlPlanVertex* from, bool faceOnRight) const;
    // Consumes that side; returns the other end.
    CPlPlanVertex* MarkSideUsed(const CPlPlanVertex* from, bool faceOnRight);
    CPlPlanVertex* OtherEnd(const CPlPlanVertex* end) const { return end == A ? B : A; }

    CPlPlanVertex* A;
    CPlPlanVertex* B;
    bool leftFree = true;  // the side on the left of A -> B not traced yet
    bool rightFree = true;
    double angle;  // direction of A -> B: the wall's, never taken from the vertices
    int32_t wallIndex;
};

using TPlanVerts = std::vector<CPlPlanVertex*>;
