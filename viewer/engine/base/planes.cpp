#include "viewer/engine/base/planes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180;

TVector3Single PlaneNormal(const TVector4Single& plane)
{
    return Vector3SingleCut(plane);
}

}  // namespace

// ---------------------------------------------------------------------------
// Angles

float CosAngleBetweenVectors(const TVector3Single& a, const TVector3Single& b)
{
    // The test is on the product of the squared lengths, as the callers expect.
    const float p = VectorLenSqr(a) * VectorLenSqr(b);
    if (p < SingleEpsilon)
        throw EVectorInvalidOp("Cannot calculate angle between vectors, at least one of the vectors is zero");
    return ClampedSingle(VectorDotProduct(a, b) / std::sqrt(p), -1, 1);
}

float AngleRadBetweenVectors(const TVector3Single& a, const TVector3Single& b)
{
    return std::acos(CosAngleBetweenVectors(a, b));
}

float CosAngleBetweenNormals(const TVector3Single& a, const TVector3Single& b)
{
    return ClampedSingle(VectorDotProduct(a, b), -1, 1);
}

float AngleRadBetweenNormals(const TVector3Single& a, const TVector3Single& b)
{
    return std::acos(CosAngleBetweenNormals(a, b));
}

float RotationAngleRadAroundAxis(const TVector3Single& a, const TVector3Single& b, const TVector3Single& axis)
{
    const float angle = AngleRadBetweenVectors(a, b);
    const TVector3Single plus = RotatePointAroundAxisRad(angle, a, axis);
    const TVector3Single minus = RotatePointAroundAxisRad(-angle, a, axis);
    return PointsDistanceSqr(minus, b) < PointsDistanceSqr(plus, b) ? -angle : angle;
}

float RotationAngleRadBetweenVectors(const TVector3Single& a, const TVector3Single& b)
{
    return RotationAngleRadAroundAxis(a, b, VectorProduct(a, b));
}

// ---------------------------------------------------------------------------
// Rotation of a point

TVector3Single RotatePointAroundAxisRad(float angle, const TVector3Single& point, const TVector3Single& axis)
{
    // Rodrigues' form of the rotation that RotationMatrixRad builds:
    // p c + (n x p) s + n (n . p) (1 - c). A zero axis turns around nothing.
    if (IsZeroVector(axis))
        return point;
    const TVector3Single n = VectorScale(axis, 1 / VectorLen(axis));
    const float c = static_cast<float>(std::cos(double(angle)));
    const float s = static_cast<float>(std::sin(double(angle)));
    const TVector3Single cross = VectorProduct(n, point);
    const float along = VectorDotProduct(n, point) * (1 - c);
    TVector3Single r;
    for (int i = 0; i < 3; ++i)
        r[i] = point[i] * c + cross[i] * s + n[i] * along;
    return r;
}

TVector3Single RotatePointAroundAxisDeg(float angleInDegrees, const TVector3Single& point, const TVector3Single& axis)
{
    return RotatePointAroundAxisRad(static_cast<float>(angleInDegrees * DegToRad), point, axis);
}

// ---------------------------------------------------------------------------
// Directions

bool VectorsParallel(const TVector3Single& a, const TVector3Single& b)
{
    const int i = MaxAbsVectorCoord(a);
    if (IsZero(a[i]))
        return true;
    const float s = b[i] / a[i];
    int j, k;
    RestOf3dCoords(i, j, k);
    return FloatsEqual(b[j], s * a[j]) && FloatsEqual(b[k], s * a[k]);
}

bool VectorsSameDirection(const TVector3Single& a, const TVector3Single& b)
{
    const int i = MaxAbsVectorCoord(a);
    return (a[i] > 0) == (b[i] > 0);
}

TVector3Single AnyOrthogonalVector(const TVector3Single& v)
{
    if (IsZero(v[0]) && IsZero(v[1]))
        return {0, v[2], -v[1]};
    return {v[1], -v[0], 0};
}

void MakeVectorsAngleRadOnTheirPlane(TVector3Single& a, const TVector3Single& b, float angle,
                                     const TVector3Single& resultWhenParallel)
{
    const float len = VectorLen(a);
    const TVector3Single axis = VectorProduct(a, b);
    if (IsZeroVector(axis))
        a = resultWhenParallel;
    else
        a = VectorAdjustToLength(RotatePointAroundAxisRad(-angle, b, axis), len);
}

void MakeVectorsOrthoOnTheirPlane(TVector3Single& a, const TVector3Single& b)
{
    MakeVectorsAngleRadOnTheirPlane(a, b, static_cast<float>(std::numbers::pi / 2), AnyOrthogonalVector(b));
}

bool VectorsSamePlaneSide(const TVector3Single& a, const TVector3Single& b, const TVector3Single& planeNormal)
{
    const float d1 = VectorDotProduct(a, planeNormal);
    const float d2 = VectorDotProduct(b, planeNormal);
    return IsZero(d1) || IsZero(d2) || (d1 > 0) == (d2 > 0);
}

// ---------------------------------------------------------------------------
// Points, lines and planes

TVector3Single PointOnPlaneClosestToPoint(const TVector4Single& plane, const TVector3Single& point)
{
    const TVector3Single n = PlaneNormal(plane);
    const float t = -(VectorDotProduct(point, n) + plane[3]) / VectorLenSqr(n);
    return VectorAdd(point, VectorScale(n, t));
}

TVector3Single PointOnLineClosestToPoint(const TVector3Single& line0, const TVector3Single& lineVector,
                                         const TVector3Single& point)
{
    const float t = VectorDotProduct(VectorSubtract(point, line0), lineVector) / VectorLenSqr(lineVector);
    return VectorAdd(line0, VectorScale(lineVector, t));
}

float PointToLineDistanceSqr(const TVector3Single& point, const TVector3Single& line0, const TVector3Single& lineVector)
{
    return PointsDistanceSqr(point, PointOnLineClosestToPoint(line0, lineVector, point));
}

TVector4Single PlaneMove(const TVector4Single& plane, const TVector3Single& move)
{
    TVector4Single r = plane;
    r[3] -= VectorDotProduct(PlaneNormal(plane), move);
    return r;
}

TVector4Single TransformPlane(const TVector4Single& plane, const TMatrix4Single& m)
{
    const TVector3Single n = PlaneNormal(plane);
    const int i = MaxAbsVectorCoord(n);
    TVector3Single point = ZeroVector3Single;
    point[i] = -plane[3] / n[i];
    const TVector3Single p = MatrixMultPoint(m, point);
    const TVector3Single nt = MatrixMultDirection(m, n);
    return {nt[0], nt[1], nt[2], -VectorDotProduct(p, nt)};
}

float AxisPlanePointDistance(const TVector3Single& point, int coord, float value)
{
    return std::fabs(point[coord] - value);
}

// ---------------------------------------------------------------------------
// Intersections in single precision

bool TryPlaneLineIntersectionT(float& t, const TVector4Single& plane, const TVector3Single& line0,
                               const TVector3Single& lineVector)
{
    const TVector3Single n = PlaneNormal(plane);
    const float d = VectorDotProduct(lineVector, n);
    if (IsZero(d))
        return false;
    t = -(VectorDotProduct(line0, n) + plane[3]) / d;
    return true;
}

bool TryPlaneLineIntersection(TVector3Single& point, const TVector4Single& plane, const TVector3Single& line0,
                              const TVector3Single& lineVector)
{
    float t;
    if (!TryPlaneLineIntersectionT(t, plane, line0, lineVector))
        return false;
    point = VectorAdd(line0, VectorScale(lineVector, t));
    return true;
}

bool TryPlaneRayIntersectionT(TVector3Single& point, float& t, const TVector4Single& plane, const TVector3Single& ray0,
                              const TVector3Single& rayVector)
{
    float lineT;
    if (!TryPlaneLineIntersectionT(lineT, plane, ray0, rayVector) || !(lineT >= 0))
        return false;
    t = lineT;
    point = VectorAdd(ray0, VectorScale(rayVector, lineT));
    return true;
}

bool TryPlaneRayIntersection(TVector3Single& point, const TVector4Single& plane, const TVector3Single& ray0,
                             const TVector3Single& rayVector)
{
    float t;
    return TryPlaneRayIntersectionT(point, t, plane, ray0, rayVector);
}

bool TryPlaneSegmentDirIntersectionT(TVector3Single& point, float& t, const TVector4Single& plane,
                                     const TVector3Single& segment0, const TVector3Single& segmentVector)
{
    float lineT;
    if (!TryPlaneLineIntersectionT(lineT, plane, segment0, segmentVector) || !(lineT >= 0 && lineT <= 1))
        return false;
    t = lineT;
    point = VectorAdd(segment0, VectorScale(segmentVector, lineT));
    return true;
}

bool TryAxisPlaneRayIntersectionT(TVector3Single& point, float& t, int coord, float value, const TVector3Single& ray0,
                                  const TVector3Single& rayVector)
{
    if (IsZero(rayVector[coord]))
        return false;
    const float rayT = (value - ray0[coord]) / rayVector[coord];
    if (!(rayT >= 0))
        return false;
    t = rayT;
    point = VectorAdd(VectorScale(rayVector, rayT), ray0);
    return true;
}

bool TryAxisPlaneSegmentIntersectionT(TVector3Single& point, float& t, int coord, float value,
                                      const TVector3Single& pos1, const TVector3Single& pos2)
{
    const TVector3Single s = VectorSubtract(pos2, pos1);
    if (IsZero(s[coord]))
        return false;
    const float segmentT = (value - pos1[coord]) / s[coord];
    if (!(segmentT >= 0 && segmentT <= 1))
        return false;
    t = segmentT;
    point = VectorAdd(VectorScale(s, segmentT), pos1);
    return true;
}

bool TryAxisPlaneSegmentIntersection(TVector3Single& point, int coord, float value, const TVector3Single& pos1,
                                     const TVector3Single& pos2)
{
    float t;
    return TryAxisPlaneSegmentIntersectionT(point, t, coord, value, pos1, pos2);
}

bool PointOnLineWithinSegment(const TVector3Single& point, const TVector3Single& pos1, const TVector3Single& pos2)
{
    const int i = MaxVectorCoord(
        Vector3Single(std::fabs(pos1[0] - pos2[0]), std::fabs(pos1[1] - pos2[1]), std::fabs(pos1[2] - pos2[2])));
    return (pos1[i] <= point[i] && point[i] <= pos2[i]) || (pos1[i] >= point[i] && point[i] >= pos2[i]);
}

bool TrySmallestNonNegativeRoot(float& x, float a, float b, float c)
{
    const float delta = b * b - 4 * a * c;
    if (delta < 0)
        return false;
    if (delta == 0) {
        x = -b / (2 * a);
        return x >= 0;
    }
    const float root = std::sqrt(delta);
    float x1 = (-b - root) / (2 * a);
    float x2 = (-b + root) / (2 * a);
    OrderUpSingle(x1, x2);
    if (x1 >= 0) {
        x = x1;
        return true;
    }
    if (x2 >= 0) {
        x = x2;
        return true;
    }
    return false;
}

bool TrySphereRayIntersection(TVector3Single& point, const TVector3Single& center, float radius,
                              const TVector3Single& ray0, const TVector3Single& rayVector)
{
    const TVector3Single w = VectorSubtract(ray0, center);
    const TVector3Single& d = rayVector;
    float t;
    if (!TrySmallestNonNegativeRoot(t, VectorDotProduct(d, d), 2 * VectorDotProduct(d, w),
                                    VectorDotProduct(w, w) - radius * radius))
        return false;
    point = VectorAdd(ray0, VectorScale(d, t));
    return true;
}

bool TryCylinderRayIntersection(TVector3Single& point, const TVector3Single& axisOrigin, const TVector3Single& axis,
                                float radius, const TVector3Single& ray0, const TVector3Single& rayVector)
{
    // The squared distance of ray0 + d t from the axis is |(w + d t) x n|^2.
    const TVector3Single n = Normalized(axis);
    const TVector3Single w = VectorSubtract(ray0, axisOrigin);
    const TVector3Single& d = rayVector;
    const TVector3Single wn = VectorProduct(w, n);
    const TVector3Single dn = VectorProduct(d, n);
    float t;
    if (!TrySmallestNonNegativeRoot(t, VectorLenSqr(dn), 2 * VectorDotProduct(wn, dn),
                                    VectorLenSqr(wn) - radius * radius))
        return false;
    point = VectorAdd(ray0, VectorScale(d, t));
    return true;
}

// ---------------------------------------------------------------------------
// 2D lines

TVector3Single Line2DThroughPoints(const TVector2Single& p1, const TVector2Single& p2)
{
    // The larger difference is the divisor, so the coefficients stay finite.
    const TVector2Single d = VectorSubtract2Single(p2, p1);
    float a, b;
    if (std::fabs(d[1]) >= std::fabs(d[0])) {
        a = -1;
        b = d[0] / d[1];
    } else {
        b = -1;
        a = d[1] / d[0];
    }
    return {a, b, -a * p1[0] - b * p1[1]};
}

TVector2Single Lines2DIntersection(const TVector3Single& line0, const TVector3Single& line1)
{
    static const char* const parallel = "Lines are parallel, Lines2DIntersection not possible";
    float x, y;
    if (std::fabs(line0[1]) >= std::fabs(line0[0])) {
        const float f = line1[1] / line0[1];
        const float den = line0[0] * f - line1[0];
        if (den == 0)
            throw ELinesParallel(parallel);
        x = -(line0[2] * f - line1[2]) / den;
        y = -(x * line0[0] + line0[2]) / line0[1];
    } else {
        const float f = line1[0] / line0[0];
        const float den = line0[1] * f - line1[1];
        if (den == 0)
            throw ELinesParallel(parallel);
        y = -(line0[2] * f - line1[2]) / den;
        x = -(y * line0[1] + line0[2]) / line0[0];
    }
    return {x, y};
}

// ---------------------------------------------------------------------------
// Double-precision planes

bool TryPlaneLineIntersectionT3Double(double& t, const TVector4Double& plane, const TVector3Double& line0,
                                      const TVector3Double& lineVector)
{
    const TVector3Double n{plane[0], plane[1], plane[2]};
    const double d = VectorDotProduct3Double(lineVector, n);
    if (IsZeroDouble(d))
        return false;
    t = -(VectorDotProduct3Double(line0, n) + plane[3]) / d;
    return true;
}

bool TryPlaneLineIntersection3Double(TVector3Double& point, const TVector4Double& plane, const TVector3Double& line0,
                                     const TVector3Double& lineVector)
{
    double t;
    if (!TryPlaneLineIntersectionT3Double(t, plane, line0, lineVector))
        return false;
    point = VectorAdd3Double(line0, VectorScale3Double(lineVector, t));
    return true;
}

void TwoPlanesIntersectionLine(const TVector4Double& plane0, const TVector4Double& plane1, TVector3Double& line0,
                               TVector3Double& lineVector)
{
    const TVector3Double n0{plane0[0], plane0[1], plane0[2]};
    const TVector3Double n1{plane1[0], plane1[1], plane1[2]};
    const TVector3Double direction = VectorProduct3Double(n0, n1);
    const int i = MaxAbsVectorCoord3Double(direction);
    if (IsZeroDouble(direction[i]))
        throw EPlanesParallel("Unable to calculate intersection line of two planes " + VectorToRawStrDouble(plane0)
                              + " and " + VectorToRawStrDouble(plane1) + " because " + "planes are parallel");

    // The line crosses the plane on which coordinate i is 0.
    int j, k;
    RestOf3dCoords(i, j, k);
    const TVector4Double* p;
    const TVector4Double* q;
    if (!IsZeroDouble(plane0[j])) {
        p = &plane0;
        q = &plane1;
    } else if (!IsZeroDouble(plane1[j])) {
        p = &plane1;
        q = &plane0;
    } else {
        throw Exception("Cannot calculate intersection line of two planes");
    }
    const TVector4Double& P = *p;
    const TVector4Double& Q = *q;
    TVector3Double point;
    point[i] = 0;
    const double f = -Q[j] / P[j];
    point[k] = -(f * P[3] + Q[3]) / (f * P[k] + Q[k]);
    point[j] = -(point[k] * P[k] + P[3]) / P[j];
    line0 = point;
    lineVector = direction;
}

TVector3Double ThreePlanesIntersectionPoint(const TVector4Double& plane0, const TVector4Double& plane1,
                                            const TVector4Double& plane2)
{
    TVector3Double line0, lineVector, point;
    TwoPlanesIntersectionLine(plane0, plane1, line0, lineVector);
    if (!TryPlaneLineIntersection3Double(point, plane2, line0, lineVector))
        throw Exception("Cannot calculate intersection point of three planes :"
                        "intersection line of first two planes is parallel to the 3rd plane");
    return point;
}
