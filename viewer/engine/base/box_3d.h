// The axis-aligned bounding box of the engine: corner 0 the minimum, corner 1
// the maximum. A box is empty when corner 0's x exceeds corner 1's x (only x
// decides); every operation that makes an empty box makes EmptyBox3D.
#pragma once

#include <cstdint>
#include <functional>

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/base/vectors.h"

ZIDARI_EXCEPTION_CLASS(EBox3DEmpty, Exception);

// Where a box lies against a plane.
enum TPlaneSide {
    psCrossing = 0,  // crosses or touches the plane
    psPositive = 1,  // wholly where the plane equation is positive
    psNegative = 2,  // wholly where it is negative
    psEmptyBox = 3,
};

struct TBox3D {
    TVector3Single Data[2];

    constexpr TVector3Single& operator[](int i) { return Data[i]; }
    constexpr const TVector3Single& operator[](int i) const { return Data[i]; }

    bool IsEmpty() const { return Data[0][0] > Data[1][0]; }
    // Empty, or a single point.
    bool IsEmptyOrZero() const;
    // EBox3DEmpty when empty.
    void CheckNonEmpty() const;

    // These throw EBox3DEmpty for an empty box.
    TVector3Single Middle() const;
    TVector3Single Sizes() const;
    float AverageSizeChecked() const;
    float MaxSizeChecked() const;
    float MinSize() const;
    float PointDistance(const TVector3Single& p) const;
    // Squared distances to the nearest corner (0 inside) and to the farthest corner.
    void PointDistancesSqr(const TVector3Single& p, float& minSqr, float& maxSqr) const;
    // Signed distances along dir from p to the box's extent along the line (p, dir).
    void DirectionDistances(const TVector3Single& p, const TVector3Single& dir, float& minDist, float& maxDist) const;

    // emptyBoxSize when empty, and when the size is exactly 0 unless allowZero.
    float AverageSize(bool allowZero, float emptyBoxSize) const;
    float MaxSize(bool allowZero, float emptyBoxSize) const;
    // 0 for an empty box.
    float Diagonal() const;
    // Of the sphere around the origin (not the box) that encloses the box.
    float Radius() const;
    // The same leaving out coordinate ignoreIndex (0: y, z; 1: z, x; 2: x, y).
    float Radius2D(int ignoreIndex) const;
    // radiusSqr 0 and center untouched for an empty box.
    void BoundingSphere(TVector3Single& center, float& radiusSqr) const;
    // Corner k takes x from corner (k >> 2) & 1, y from (k >> 1) & 1, z from k & 1.
    void Corners(TVector3Single (&corners)[8]) const;

    // Faces and edges count as inside.
    bool PointInside(const TVector3Single& p) const;
    bool PointInside2D(const TVector3Single& p, int ignoreIndex) const;
    float PointMaxDistance(const TVector3Single& p, float emptyBoxDistance) const;

    void Add(const TBox3D& other);
    void AddPoint(const TVector3Single& p);
    // No empty test: an empty box may become non-empty.
    void ExpandVar(float delta);
    TBox3D Expand(float delta) const;
    TBox3D Translate(const TVector3Single& v) const;
    TBox3D AntiTranslate(const TVector3Single& v) const;
    // The bounding box of the transformed box; ETransformedResultInvalid for a
    // projecting matrix that sends a corner to infinity.
    TBox3D Transform(const TMatrix4Single& m) const;

    // Touching boxes collide.
    bool Collision(const TBox3D& other) const;
    TPlaneSide PlaneCollision(const TVector4Single& plane) const;
    bool IsEntirelyOnNegativeSide(const TVector4Single& plane) const;
    bool SphereSimpleCollision(const TVector3Single& center, float radius) const;
    bool SphereCollision(const TVector3Single& center, float radius) const;
    // Separating-axis test; touching within 1e-5 collides.
    bool IsTriangleCollision(const TTriangle3Single& triangle) const;
    // Whether the segment crosses a face (a segment wholly inside crosses none).
    bool SegmentCollision(const TVector3Single& p1, const TVector3Single& p2) const;
    // The nearest point where the ray meets a face.
    bool TryRayClosestIntersectionT(TVector3Single& point, float& t, const TVector3Single& ray0,
                                    const TVector3Single& rayVector) const;
    bool TryRayClosestIntersection(TVector3Single& point, const TVector3Single& ray0,
                                   const TVector3Single& rayVector) const;
    // As TryRayClosestIntersectionT, but a ray starting inside enters at once (t = 0).
    bool TryRayEntranceT(TVector3Single& point, float& t, const TVector3Single& ray0,
                         const TVector3Single& rayVector) const;
    bool TryRayEntrance(TVector3Single& point, const TVector3Single& ray0, const TVector3Single& rayVector) const;
};
static_assert(sizeof(TBox3D) == 24);

inline constexpr TBox3D EmptyBox3D{{{0, 0, 0}, {-1, -1, -1}}};

using TBox3DList = TGenericStructList<TBox3D>;

// The corners as given.
constexpr TBox3D Box3D(const TVector3Single& c0, const TVector3Single& c1)
{
    return {{c0, c1}};
}
TBox3D Box3DAroundPoint(const TVector3Single& p, float size);
TBox3D Box3DAroundPointSizes(const TVector3Single& p, const TVector3Single& sizes);
inline TBox3D operator+(const TBox3D& box, const TVector3Single& v)
{
    return box.Translate(v);
}
TBox3D Box3DSum(const TBox3D& a, const TBox3D& b);
TBox3D TriangleBoundingBox(const TTriangle3Single& triangle);
// Whether IsTriangleCollision is true for every box and triangle lying in
// this region whose triangle has a corner in the box (faces included): so
// when the region is small enough and near enough to the origin that the
// test's rounding stays below its tolerance. Such a corner then decides
// without the test.
bool CornerInBoxDecidesTriangleCollision(const TBox3D& region);

// ---------------------------------------------------------------------------
// Bounding boxes of vertex data; EmptyBox3D when there is no vertex.

// count vertices stride bytes apart (0: packed, 12).
TBox3D CalculateBoundingBox(const TVector3Single* vertices, std::int32_t count, std::int32_t stride);
// Each vertex first through MatrixMultPoint.
TBox3D CalculateBoundingBoxTransformed(const TVector3Single* vertices, std::int32_t count, std::int32_t stride,
                                       const TMatrix4Single& m);
TBox3D CalculateBoundingBoxList(const TVector3SingleList& list);
TBox3D CalculateBoundingBoxListTransformed(const TVector3SingleList& list, const TMatrix4Single& m);

using TGetVertexFromIndexFunc = std::function<void(std::int32_t index, TVector3Single& vertex)>;
using TGetIndexFromIndexNumFunc = std::function<std::int32_t(std::int32_t position)>;

TBox3D CalculateBoundingBoxCallback(const TGetVertexFromIndexFunc& getVertex, std::int32_t count);
// Negative indices (face separators) are skipped.
TBox3D CalculateBoundingBoxFromIndices(const TGetIndexFromIndexNumFunc& getIndex, std::int32_t indexCount,
                                       const TGetVertexFromIndexFunc& getVertex);
TBox3D CalculateBoundingBoxFromIndicesTransformed(const TGetIndexFromIndexNumFunc& getIndex, std::int32_t indexCount,
                                                  const TGetVertexFromIndexFunc& getVertex, const TMatrix4Single& m);
