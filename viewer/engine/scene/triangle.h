// Triangle geometry: directions, normals, planes, areas, the normal of a
// convex polygon, and the tests of a triangle against a segment, a ray and
// a sphere; plus the triangle record that triangle octrees keep. Everything
// works on values and allocates nothing, as octree leaves test many
// triangles per query.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/base/vectors.h"

// ---------------------------------------------------------------------------
// Directions, normals, planes, areas

// (p1 - p0) x (p2 - p0), not normalised; counter-clockwise corners give the right-handed normal.
TVector3Single TriangleDirection(const TVector3Single& p0, const TVector3Single& p1, const TVector3Single& p2);
TVector3Single TriangleDirOf(const TTriangle3Single& t);
// A degenerate triangle gives the zero vector.
TVector3Single TriangleNormal(const TVector3Single& p0, const TVector3Single& p1, const TVector3Single& p2);
TVector3Single TriangleNormalOf(const TTriangle3Single& t);
TVector4Single TriangleRawPlane(const TTriangle3Single& t);
TVector4Single TriangleUnitPlane(const TTriangle3Single& t);
float TriangleAreaOf(const TTriangle3Single& t);
// The squared length of the direction exceeds 1e-14.
bool TriangleNonDegenerate(const TTriangle3Single& t);
TTriangle3Single TransformTriangleAsPoints(const TTriangle3Single& t, const TMatrix4Single& m);
TVector3Double TriangleDirection3Double(const TVector3Double& p0, const TVector3Double& p1, const TVector3Double& p2);
TVector4Double TrianglePlane3Double(const TVector3Double& p0, const TVector3Double& p1, const TVector3Double& p2);

// ---------------------------------------------------------------------------
// The normal of a convex polygon given by indices into vertices: the
// normalised sum of the unit normals of its fan around the first corner.
// Indices >= vertsCount are skipped; resultForIncorrectPoly when fewer than
// three corners remain or every fan triangle is degenerate.

TVector3Single PolygonNormalFan(const std::int32_t* indices, std::int32_t indicesCount, const TVector3Single* verts,
                                std::int32_t vertsCount, const TVector3Single& resultForIncorrectPoly);
// Consecutive vertices stride bytes apart.
TVector3Single PolygonNormalFanStride(const std::int32_t* indices, std::int32_t indicesCount, const void* verts,
                                      std::int32_t vertsCount, std::ptrdiff_t stride,
                                      const TVector3Single& resultForIncorrectPoly);

// ---------------------------------------------------------------------------
// Intersections; plane must be the plane of t. The out parameters are
// written only on a hit.

// For x already on the plane: inside t, edges and corners included (1e-7 tolerance).
bool PointInTriangleOnPlane(const TVector3Single& x, const TTriangle3Single& t, const TVector4Single& plane);
// The segment start .. start + vector, t in [0, 1].
bool TriangleSegmentHit(TVector3Single& intersection, float& t, const TTriangle3Single& triangle,
                        const TVector4Single& plane, const TVector3Single& start, const TVector3Single& vector);
bool TriangleRayHit(TVector3Single& intersection, float& t, const TTriangle3Single& triangle,
                    const TVector4Single& plane, const TVector3Single& ray0, const TVector3Single& rayVector);
bool TriangleTouchesSphere(const TTriangle3Single& triangle, const TVector4Single& plane, const TVector3Single& center,
                           float radius);

// ---------------------------------------------------------------------------
// Triangle records

struct TTriangleCoords {
    TTriangle3Single Points;
    float Area;
    TVector4Single Plane;  // unit normal
};

struct TTriangleCore {
    TTriangleCoords LocalGeom;
    TTriangleCoords WorldGeom;

    // LocalGeom from the points, copied to WorldGeom.
    void Setup(const TTriangle3Single& position);
};

// What a triangle needs of the shape it belongs to.
class TTriangleShape {
public:
    virtual ~TTriangleShape() = default;
    // Local to world coordinates of the shape's state.
    virtual const TMatrix4Single& TriangleTransform() const = 0;
    // Of the shape's material; 0 without a material.
    virtual float TriangleMaterialTransparency() const = 0;
};

// Counts every triangle test the triangle records make; octrees read and reset it.
extern std::int64_t TriangleCollisionTestsCounter;

struct TTriangle : TTriangleCore {
    const TTriangleShape* Shape;  // not owned

    void Setup(const TTriangle3Single& position, const TTriangleShape* shape);
    // WorldGeom from LocalGeom through the shape's transform.
    void RefreshWorld();
    bool SegmentHit(TVector3Single& intersection, float& t, const TVector3Single& start,
                    const TVector3Single& vector) const;
    bool RayHit(TVector3Single& intersection, float& t, const TVector3Single& ray0,
                const TVector3Single& rayVector) const;
    float MaterialTransparency() const { return Shape->TriangleMaterialTransparency(); }
    bool IsSeeThrough() const { return MaterialTransparency() > SingleEpsilon; }
};

using TTriangleRecordList = TGenericStructList<TTriangle>;

// A face of a geometry node: the index of its first coordinate index and of
// its first index after the face.
struct TFaceIndex {
    std::int32_t IndexBegin;
    std::int32_t IndexEnd;
};
inline constexpr TFaceIndex NoFaceIndex{-1, -1};
using TFaceIndexList = TGenericStructList<TFaceIndex>;

// The filter of collision queries: true ignores the triangle. sender is the
// structure that asks (an octree, a scene).
using TTriangleIgnoreFunc = std::function<bool(const void* sender, const TTriangle* triangle)>;
