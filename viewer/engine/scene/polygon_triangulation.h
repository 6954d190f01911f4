// Triangulation of possibly concave polygons by ear cutting, and the normal
// of such a polygon from its corner farthest from the centre (a convex
// corner, so its triangle has the polygon's orientation).
#pragma once

#include "viewer/engine/base/vectors.h"

#include <cstdint>
#include <functional>

using TVector3LongInt = TGenericVector<std::int32_t, 3>;

// The point of a vertex number.
using TPolygonVertices = std::function<TVector3Single(std::int32_t vertexNumber)>;
// One triangle as three corner numbers (plus the caller's offset).
using TPolygonTriangleHandler = std::function<void(const TVector3LongInt& triangle)>;

// Corner c has the point of faceIndices[c], or of c itself when faceIndices
// is null. Degenerate polygons give no triangles; one that has no ear left
// warns once ("Triangulator") and loses a corner per circuit.
void CutEars(const std::int32_t* faceIndices, std::int32_t count, const TPolygonVertices& vertices,
             const TPolygonTriangleHandler& triangle, std::int32_t addToIndices);
// Over a plain array: vertex numbers outside it are the origin.
void TriangulateIndexedPolygon(const std::int32_t* faceIndices, std::int32_t count, const TVector3Single* vertices,
                               std::int32_t verticesCount, const TPolygonTriangleHandler& triangle,
                               std::int32_t addToIndices);

// Unit normal of a simple polygon of any shape; indexes >= vertsCount are
// the origin; resultForIncorrectPoly for degenerate polygons.
TVector3Single ConcavePolygonNormal(const std::int32_t* indices, std::int32_t count, const TVector3Single* verts,
                                    std::int32_t vertsCount, const TVector3Single& resultForIncorrectPoly);
// The fan normal when convex, else ConcavePolygonNormal; a non-finite
// result (from non-finite corners) gives resultForIncorrectPoly.
TVector3Single AnyPolygonNormal(const std::int32_t* indices, std::int32_t count, const TVector3Single* verts,
                                std::int32_t vertsCount, const TVector3Single& resultForIncorrectPoly, bool convex);
