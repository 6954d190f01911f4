#include "viewer/engine/scene/triangle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "viewer/engine/base/planes.h"

std::int64_t TriangleCollisionTestsCounter = 0;

namespace {

constexpr float Epsilon = 1e-7f;

TVector4Single PlaneOf(const TVector3Single& normal, const TVector3Single& point)
{
    return {normal[0], normal[1], normal[2], -VectorDotProduct(normal, point)};
}

}  // namespace

TVector3Single TriangleDirection(const TVector3Single& p0, const TVector3Single& p1, const TVector3Single& p2)
{
    return VectorProduct(p2 - p1, p0 - p1);
}

TVector3Single TriangleDirOf(const TTriangle3Single& t)
{
    return TriangleDirection(t[0], t[1], t[2]);
}

TVector3Single TriangleNormal(const TVector3Single& p0, const TVector3Single& p1, const TVector3Single& p2)
{
    return Normalized(TriangleDirection(p0, p1, p2));
}

TVector3Single TriangleNormalOf(const TTriangle3Single& t)
{
    return TriangleNormal(t[0], t[1], t[2]);
}

TVector4Single TriangleRawPlane(const TTriangle3Single& t)
{
    return PlaneOf(TriangleDirOf(t), t[0]);
}

TVector4Single TriangleUnitPlane(const TTriangle3Single& t)
{
    return PlaneOf(TriangleNormalOf(t), t[0]);
}

float TriangleAreaOf(const TTriangle3Single& t)
{
    return VectorLen(VectorProduct(t[1] - t[0], t[2] - t[0])) / 2.0f;
}

bool TriangleNonDegenerate(const TTriangle3Single& t)
{
    return VectorLenSqr(TriangleDirOf(t)) > Epsilon * Epsilon;
}

TTriangle3Single TransformTriangleAsPoints(const TTriangle3Single& t, const TMatrix4Single& m)
{
    return {{MatrixMultPoint(m, t[0]), MatrixMultPoint(m, t[1]), MatrixMultPoint(m, t[2])}};
}

TVector3Double TriangleDirection3Double(const TVector3Double& p0, const TVector3Double& p1, const TVector3Double& p2)
{
    return VectorProduct3Double(VectorSubtract3Double(p2, p1), VectorSubtract3Double(p0, p1));
}

TVector4Double TrianglePlane3Double(const TVector3Double& p0, const TVector3Double& p1, const TVector3Double& p2)
{
    const TVector3Double n = TriangleDirection3Double(p0, p1, p2);
    return {n[0], n[1], n[2], -VectorDotProduct3Double(n, p0)};
}

TVector3Single PolygonNormalFanStride(const std::int32_t* indices, std::int32_t indicesCount, const void* verts,
                                      std::int32_t vertsCount, std::ptrdiff_t stride,
                                      const TVector3Single& resultForIncorrectPoly)
{
    const auto vertex = [&](std::int32_t index) {
        TVector3Single v;
        std::memcpy(&v, static_cast<const char*>(verts) + index * stride, sizeof v);
        return v;
    };
    TVector3Single sum = ZeroVector3Single;
    TTriangle3Single fan;
    int corners = 0;
    for (std::int32_t i = 0; i < indicesCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertsCount)
            continue;
        if (corners < 3) {
            fan[corners++] = vertex(indices[i]);
            if (corners < 3)
                continue;
        } else {
            fan[1] = fan[2];
            fan[2] = vertex(indices[i]);
        }
        if (TriangleNonDegenerate(fan))
            sum = sum + TriangleNormalOf(fan);
    }
    if (corners < 3 || IsZeroVector(sum))
        return resultForIncorrectPoly;
    return Normalized(sum);
}

TVector3Single PolygonNormalFan(const std::int32_t* indices, std::int32_t indicesCount, const TVector3Single* verts,
                                std::int32_t vertsCount, const TVector3Single& resultForIncorrectPoly)
{
    return PolygonNormalFanStride(indices, indicesCount, verts, vertsCount, sizeof(TVector3Single),
                                  resultForIncorrectPoly);
}

bool PointInTriangleOnPlane(const TVector3Single& x, const TTriangle3Single& t, const TVector4Single& plane)
{
    const TVector3Single n{plane[0], plane[1], plane[2]};
    const TVector3Single u = t[1] - t[0], v = t[2] - t[0], w = x - t[0];
    const TVector3Single vn = VectorProduct(v, n), un = VectorProduct(u, n);
    const float s = VectorDotProduct(w, vn) / VectorDotProduct(u, vn);
    if (s < -Epsilon || s > 1 + Epsilon)
        return false;
    const float tt = VectorDotProduct(w, un) / VectorDotProduct(v, un);
    return tt >= -Epsilon && s + tt <= 1 + Epsilon;
}

namespace {

// Whether the point on the triangle's plane lies within the triangle's box,
// grown by far more than the tolerance of the exact test: a cheap first
// answer for the many triangles of a leaf that a line passes by.
bool NearTriangleBox(const TVector3Single& x, const TTriangle3Single& t)
{
    for (int k = 0; k < 3; ++k) {
        const float low = std::min({t[0][k], t[1][k], t[2][k]});
        const float high = std::max({t[0][k], t[1][k], t[2][k]});
        const float margin = 1e-4f * (high - low) + 1e-5f * (1 + std::fabs(low) + std::fabs(high));
        if (x[k] < low - margin || x[k] > high + margin)
            return false;
    }
    return true;
}

bool TriangleLineHit(TVector3Single& intersection, float& t, const TTriangle3Single& triangle,
                     const TVector4Single& plane, const TVector3Single& start, const TVector3Single& vector,
                     bool segment)
{
    float hitT;
    if (!TryPlaneLineIntersectionT(hitT, plane, start, vector) || hitT < 0 || (segment && hitT > 1))
        return false;
    const TVector3Single hit = start + vector * hitT;
    if (!NearTriangleBox(hit, triangle) || !PointInTriangleOnPlane(hit, triangle, plane))
        return false;
    intersection = hit;
    t = hitT;
    return true;
}

// Between the ends along the axis in which they differ most, ends included.
bool WithinEdge(const TVector3Single& q, const TVector3Single& a, const TVector3Single& b)
{
    const int c = MaxAbsVectorCoord(b - a);
    return a[c] <= b[c] ? a[c] <= q[c] && q[c] <= b[c] : b[c] <= q[c] && q[c] <= a[c];
}

}  // namespace

bool TriangleSegmentHit(TVector3Single& intersection, float& t, const TTriangle3Single& triangle,
                        const TVector4Single& plane, const TVector3Single& start, const TVector3Single& vector)
{
    return TriangleLineHit(intersection, t, triangle, plane, start, vector, true);
}

bool TriangleRayHit(TVector3Single& intersection, float& t, const TTriangle3Single& triangle,
                    const TVector4Single& plane, const TVector3Single& ray0, const TVector3Single& rayVector)
{
    return TriangleLineHit(intersection, t, triangle, plane, ray0, rayVector, false);
}

bool TriangleTouchesSphere(const TTriangle3Single& triangle, const TVector4Single& plane, const TVector3Single& center,
                           float radius)
{
    const float radiusSqr = radius * radius;
    for (int i = 0; i < 3; ++i)
        if (PointsDistanceSqr(triangle[i], center) <= radiusSqr)
            return true;
    const TVector3Single onPlane = PointOnPlaneClosestToPoint(plane, center);
    if (PointsDistanceSqr(onPlane, center) <= radiusSqr && PointInTriangleOnPlane(onPlane, triangle, plane))
        return true;
    for (int i = 0; i < 3; ++i) {
        const TVector3Single& a = triangle[i];
        const TVector3Single& b = triangle[(i + 1) % 3];
        const TVector3Single q = PointOnLineClosestToPoint(a, b - a, center);
        if (WithinEdge(q, a, b) && PointsDistanceSqr(q, center) <= radiusSqr)
            return true;
    }
    return false;
}

void TTriangleCore::Setup(const TTriangle3Single& position)
{
    LocalGeom.Points = position;
    LocalGeom.Plane = TriangleUnitPlane(position);
    LocalGeom.Area = TriangleAreaOf(position);
    WorldGeom = LocalGeom;
}

void TTriangle::Setup(const TTriangle3Single& position, const TTriangleShape* shape)
{
    TTriangleCore::Setup(position);
    Shape = shape;
}

void TTriangle::RefreshWorld()
{
    WorldGeom.Points = TransformTriangleAsPoints(LocalGeom.Points, Shape->TriangleTransform());
    WorldGeom.Plane = TriangleUnitPlane(WorldGeom.Points);
    WorldGeom.Area = TriangleAreaOf(WorldGeom.Points);
}

bool TTriangle::SegmentHit(TVector3Single& intersection, float& t, const TVector3Single& start,
                           const TVector3Single& vector) const
{
    ++TriangleCollisionTestsCounter;
    return TriangleSegmentHit(intersection, t, LocalGeom.Points, LocalGeom.Plane, start, vector);
}

bool TTriangle::RayHit(TVector3Single& intersection, float& t, const TVector3Single& ray0,
                       const TVector3Single& rayVector) const
{
    ++TriangleCollisionTestsCounter;
    return TriangleRayHit(intersection, t, LocalGeom.Points, LocalGeom.Plane, ray0, rayVector);
}
