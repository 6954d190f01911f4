// What shadow volumes are made of: the world triangles of the shapes that
// cast shadows (opaque ones first), and their edges, each either shared by
// two consistently wound triangles (manifold) or open (border).
#pragma once

#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/base/vectors.h"

#include <cstdint>

class TTrianglesShadowCastersList : public TGenericStructList<TTriangle3Single> {
public:
    // Triangles 0 .. OpaqueCount - 1 come from opaque shapes, the rest from blended ones.
    std::int32_t OpaqueCount = 0;
};

struct TManifoldEdge {
    // The edge from corner EdgeSlot to corner EdgeSlot + 1 (mod 3) of the first triangle.
    std::int32_t EdgeSlot;
    std::int32_t FirstTriangle;
    std::int32_t SecondTriangle;
    // In the first triangle's direction.
    TVector3Single FromPoint;
    TVector3Single ToPoint;
};

struct TBorderEdge {
    std::int32_t EdgeSlot;
    std::int32_t Triangle;
};

using TManifoldEdgeList = TGenericStructList<TManifoldEdge>;
using TBorderEdgeList = TGenericStructList<TBorderEdge>;

// Pairs each edge with the earliest open edge running the other way between
// the same two points (compared exactly), in time growing as n log n; a
// third triangle on an edge opens a new candidate. What stays unpaired are
// the border edges, in the order of a candidate list from which a pairing
// removes an edge by moving the last one into its place.
void CalculateShadowEdges(const TTrianglesShadowCastersList& triangles, TManifoldEdgeList& manifold,
                          TBorderEdgeList& border);
