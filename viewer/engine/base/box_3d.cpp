#include "viewer/engine/base/box_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "viewer/engine/base/planes.h"

namespace {

[[noreturn]] void ThrowEmpty()
{
    throw EBox3DEmpty("Empty box 3d: no middle point, no sizes etc.");
}

// The two coordinates kept when ignoreIndex is left out (0: y, z; 1: z, x; 2: x, y).
bool OtherCoords(int ignoreIndex, int& first, int& second)
{
    switch (ignoreIndex) {
    case 0:
        first = 1;
        second = 2;
        return true;
    case 1:
        first = 2;
        second = 0;
        return true;
    case 2:
        first = 0;
        second = 1;
        return true;
    default: return false;
    }
}

inline double Min3(double a, double b, double c)
{
    const double ab = a < b ? a : b;
    return ab < c ? ab : c;
}

inline double Max3(double a, double b, double c)
{
    const double ab = a > b ? a : b;
    return ab > c ? ab : c;
}

// The shared bounding-box loop: both corners start at the first vertex and
// widen strictly; vertex(i) gives vertex i.
template <class TVertex> TBox3D BoundingBoxLoop(std::int32_t count, TVertex vertex)
{
    if (count <= 0)
        return EmptyBox3D;
    TBox3D box;
    box[0] = box[1] = vertex(0);
    for (std::int32_t i = 1; i < count; ++i) {
        const TVector3Single v = vertex(i);
        for (int c = 0; c < 3; ++c) {
            if (v[c] < box[0][c])
                box[0][c] = v[c];
            if (v[c] > box[1][c])
                box[1][c] = v[c];
        }
    }
    return box;
}

// Reads vertex i of an array with a byte stride (vertices may be unaligned
// inside interleaved arrays).
struct TBBox_Calculator {
    const unsigned char* Vertices;
    std::int32_t Stride;

    TVector3Single operator()(std::int32_t i) const
    {
        TVector3Single v;
        std::memcpy(&v, Vertices + static_cast<std::ptrdiff_t>(i) * Stride, sizeof v);
        return v;
    }
};

TBBox_Calculator ArrayReader(const TVector3Single* vertices, std::int32_t stride)
{
    return {reinterpret_cast<const unsigned char*>(vertices),
            stride == 0 ? std::int32_t(sizeof(TVector3Single)) : stride};
}

// Walks the non-negative indices in order.
TBox3D BoundingBoxFromIndices(const TGetIndexFromIndexNumFunc& getIndex, std::int32_t indexCount,
                              const std::function<TVector3Single(std::int32_t)>& vertexOf)
{
    TBox3D box = EmptyBox3D;
    bool started = false;
    for (std::int32_t position = 0; position < indexCount; ++position) {
        const std::int32_t index = getIndex(position);
        if (index < 0)
            continue;
        const TVector3Single v = vertexOf(index);
        if (!started) {
            box[0] = box[1] = v;
            started = true;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            if (v[c] < box[0][c])
                box[0][c] = v[c];
            if (v[c] > box[1][c])
                box[1][c] = v[c];
        }
    }
    return box;
}

}  // namespace

// ---------------------------------------------------------------------------
// Queries

bool TBox3D::IsEmptyOrZero() const
{
    return IsEmpty() || (Data[0][0] == Data[1][0] && Data[0][1] == Data[1][1] && Data[0][2] == Data[1][2]);
}

void TBox3D::CheckNonEmpty() const
{
    if (IsEmpty())
        ThrowEmpty();
}

TVector3Single TBox3D::Middle() const
{
    CheckNonEmpty();
    return {(Data[0][0] + Data[1][0]) / 2, (Data[0][1] + Data[1][1]) / 2, (Data[0][2] + Data[1][2]) / 2};
}

TVector3Single TBox3D::Sizes() const
{
    CheckNonEmpty();
    return VectorSubtract(Data[1], Data[0]);
}

float TBox3D::AverageSizeChecked() const
{
    const TVector3Single s = Sizes();
    return (s[0] + s[1] + s[2]) / 3;
}

float TBox3D::MaxSizeChecked() const
{
    const TVector3Single s = Sizes();
    return Max3Single(s[0], s[1], s[2]);
}

float TBox3D::MinSize() const
{
    const TVector3Single s = Sizes();
    return Min3Single(s[0], s[1], s[2]);
}

float TBox3D::AverageSize(bool allowZero, float emptyBoxSize) const
{
    if (IsEmpty())
        return emptyBoxSize;
    const float size = AverageSizeChecked();
    return size == 0 && !allowZero ? emptyBoxSize : size;
}

float TBox3D::MaxSize(bool allowZero, float emptyBoxSize) const
{
    if (IsEmpty())
        return emptyBoxSize;
    const float size = MaxSizeChecked();
    return size == 0 && !allowZero ? emptyBoxSize : size;
}

float TBox3D::Diagonal() const
{
    return IsEmpty() ? 0 : VectorLen(VectorSubtract(Data[1], Data[0]));
}

float TBox3D::Radius() const
{
    if (IsEmpty())
        return 0;
    // The farthest corner takes the larger magnitude in every coordinate.
    float sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += MaxSingle(Data[0][c] * Data[0][c], Data[1][c] * Data[1][c]);
    return std::sqrt(sum);
}

float TBox3D::Radius2D(int ignoreIndex) const
{
    if (IsEmpty())
        return 0;
    int first, second;
    if (!OtherCoords(ignoreIndex, first, second))
        throw EInternalError("Invalid IgnoreIndex for TBox3D.Radius2D");
    float sum = 0;
    for (int c : {first, second})
        sum += MaxSingle(Data[0][c] * Data[0][c], Data[1][c] * Data[1][c]);
    return std::sqrt(sum);
}

void TBox3D::BoundingSphere(TVector3Single& center, float& radiusSqr) const
{
    if (IsEmpty()) {
        radiusSqr = 0;
        return;
    }
    center = Middle();
    radiusSqr = PointsDistanceSqr(center, Data[0]);
}

void TBox3D::Corners(TVector3Single (&corners)[8]) const
{
    for (int k = 0; k < 8; ++k)
        corners[k] = {Data[(k >> 2) & 1][0], Data[(k >> 1) & 1][1], Data[k & 1][2]};
}

bool TBox3D::PointInside(const TVector3Single& p) const
{
    if (IsEmpty())
        return false;
    for (int c = 0; c < 3; ++c)
        if (!(Data[0][c] <= p[c] && p[c] <= Data[1][c]))
            return false;
    return true;
}

bool TBox3D::PointInside2D(const TVector3Single& p, int ignoreIndex) const
{
    if (IsEmpty())
        return false;
    int first, second;
    if (!OtherCoords(ignoreIndex, first, second))
        throw EInternalError("Invalid IgnoreIndex for TBox3D.PointInside2D");
    for (int c : {first, second})
        if (!(Data[0][c] <= p[c] && p[c] <= Data[1][c]))
            return false;
    return true;
}

float TBox3D::PointDistance(const TVector3Single& p) const
{
    CheckNonEmpty();
    float sum = 0;
    for (int c = 0; c < 3; ++c) {
        float d = 0;
        if (p[c] < Data[0][c])
            d = Data[0][c] - p[c];
        else if (p[c] > Data[1][c])
            d = p[c] - Data[1][c];
        sum += d * d;
    }
    return std::sqrt(sum);
}

float TBox3D::PointMaxDistance(const TVector3Single& p, float emptyBoxDistance) const
{
    if (IsEmpty())
        return emptyBoxDistance;
    float sum = 0;
    for (int c = 0; c < 3; ++c) {
        const float middle = (Data[0][c] + Data[1][c]) / 2;
        const float d = p[c] - (p[c] >= middle ? Data[0][c] : Data[1][c]);
        sum += d * d;
    }
    return std::sqrt(sum);
}

void TBox3D::PointDistancesSqr(const TVector3Single& p, float& minSqr, float& maxSqr) const
{
    CheckNonEmpty();
    float lo = 0, hi = 0;
    for (int c = 0; c < 3; ++c) {
        const float a = (p[c] - Data[0][c]) * (p[c] - Data[0][c]);
        const float b = (p[c] - Data[1][c]) * (p[c] - Data[1][c]);
        lo += MinSingle(a, b);
        hi += MaxSingle(a, b);
    }
    minSqr = PointInside(p) ? 0 : lo;
    maxSqr = hi;
}

void TBox3D::DirectionDistances(const TVector3Single& p, const TVector3Single& dir, float& minDist,
                                float& maxDist) const
{
    CheckNonEmpty();
    TVector3Single against, along;
    for (int c = 0; c < 3; ++c) {
        against[c] = dir[c] >= 0 ? Data[0][c] : Data[1][c];
        along[c] = dir[c] >= 0 ? Data[1][c] : Data[0][c];
    }
    const TVector3Single first = PointOnLineClosestToPoint(p, dir, against);
    const TVector3Single second = PointOnLineClosestToPoint(p, dir, along);
    float d1 = PointsDistance(p, first);
    float d2 = PointsDistance(p, second);
    // A projection behind p along dir gives a negative distance.
    const int k = MaxAbsVectorCoord(dir);
    if (dir[k] > 0) {
        if (first[k] < p[k])
            d1 = -d1;
        if (second[k] < p[k])
            d2 = -d2;
    } else {
        if (first[k] > p[k])
            d1 = -d1;
        if (second[k] > p[k])
            d2 = -d2;
    }
    minDist = d1;
    maxDist = d2;
}

// ---------------------------------------------------------------------------
// Changing a box

void TBox3D::Add(const TBox3D& other)
{
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        MinVarSingle(Data[0][c], other[0][c]);
        MaxVarSingle(Data[1][c], other[1][c]);
    }
}

void TBox3D::AddPoint(const TVector3Single& p)
{
    if (IsEmpty()) {
        Data[0] = Data[1] = p;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        MinVarSingle(Data[0][c], p[c]);
        MaxVarSingle(Data[1][c], p[c]);
    }
}

void TBox3D::ExpandVar(float delta)
{
    for (int c = 0; c < 3; ++c) {
        Data[0][c] -= delta;
        Data[1][c] += delta;
    }
}

TBox3D TBox3D::Expand(float delta) const
{
    TBox3D r = *this;
    r.ExpandVar(delta);
    return r;
}

TBox3D TBox3D::Translate(const TVector3Single& v) const
{
    if (IsEmpty())
        return EmptyBox3D;
    return {{VectorAdd(Data[0], v), VectorAdd(Data[1], v)}};
}

TBox3D TBox3D::AntiTranslate(const TVector3Single& v) const
{
    if (IsEmpty())
        return EmptyBox3D;
    return {{VectorSubtract(Data[0], v), VectorSubtract(Data[1], v)}};
}

TBox3D TBox3D::Transform(const TMatrix4Single& m) const
{
    if (IsEmpty())
        return EmptyBox3D;
    TBox3D r;
    if (m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0 && m[3][3] == 1) {
        // Without projection the extent of each result coordinate is the sum of
        // the per-axis extremes, so no corner needs transforming.
        for (int i = 0; i < 3; ++i) {
            r[0][i] = r[1][i] = m[3][i];
            for (int j = 0; j < 3; ++j) {
                const float a = m[j][i] * Data[0][j];
                const float b = m[j][i] * Data[1][j];
                r[0][i] += MinSingle(a, b);
                r[1][i] += MaxSingle(a, b);
            }
        }
        return r;
    }
    TVector3Single corners[8];
    Corners(corners);
    r[0] = r[1] = MatrixMultPoint(m, corners[0]);
    for (int k = 1; k < 8; ++k) {
        const TVector3Single p = MatrixMultPoint(m, corners[k]);
        for (int c = 0; c < 3; ++c) {
            MinVarSingle(r[0][c], p[c]);
            MaxVarSingle(r[1][c], p[c]);
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Collisions

bool TBox3D::Collision(const TBox3D& other) const
{
    if (IsEmpty() || other.IsEmpty())
        return false;
    for (int c = 0; c < 3; ++c)
        if (!(Data[1][c] >= other[0][c] && other[1][c] >= Data[0][c]))
            return false;
    return true;
}

namespace {

// The corners lowest and highest along the normal.
void ExtremeCorners(const TBox3D& box, const TVector4Single& plane, TVector3Single& vMin, TVector3Single& vMax)
{
    for (int c = 0; c < 3; ++c) {
        if (plane[c] >= 0) {
            vMin[c] = box[0][c];
            vMax[c] = box[1][c];
        } else {
            vMin[c] = box[1][c];
            vMax[c] = box[0][c];
        }
    }
}

}  // namespace

TPlaneSide TBox3D::PlaneCollision(const TVector4Single& plane) const
{
    if (IsEmpty())
        return psEmptyBox;
    TVector3Single vMin, vMax;
    ExtremeCorners(*this, plane, vMin, vMax);
    if (VectorDotProductHomogeneous(vMin, plane) > 0)
        return psPositive;
    if (VectorDotProductHomogeneous(vMax, plane) < 0)
        return psNegative;
    return psCrossing;
}

bool TBox3D::IsEntirelyOnNegativeSide(const TVector4Single& plane) const
{
    if (IsEmpty())
        return false;
    TVector3Single vMin, vMax;
    ExtremeCorners(*this, plane, vMin, vMax);
    return VectorDotProductHomogeneous(vMax, plane) < 0;
}

bool TBox3D::SphereSimpleCollision(const TVector3Single& center, float radius) const
{
    if (IsEmpty())
        return false;
    for (int c = 0; c < 3; ++c)
        if (!(Data[0][c] - radius <= center[c] && center[c] <= Data[1][c] + radius))
            return false;
    return true;
}

bool TBox3D::SphereCollision(const TVector3Single& center, float radius) const
{
    if (IsEmpty())
        return false;
    float d = 0;
    for (int c = 0; c < 3; ++c) {
        if (center[c] < Data[0][c])
            d += (Data[0][c] - center[c]) * (Data[0][c] - center[c]);
        else if (center[c] > Data[1][c])
            d += (center[c] - Data[1][c]) * (center[c] - Data[1][c]);
    }
    return d <= radius * radius;
}

namespace {

// How near IsTriangleCollision counts as touching.
constexpr double TriangleTouchTolerance = 1e-5;

}  // namespace

bool TBox3D::IsTriangleCollision(const TTriangle3Single& triangle) const
{
    if (IsEmpty())
        return false;
    constexpr double eps = TriangleTouchTolerance;
    double h[3], q0[3], q1[3], q2[3];
    for (int c = 0; c < 3; ++c) {
        const double middle = (double(Data[0][c]) + Data[1][c]) / 2;
        h[c] = (double(Data[1][c]) - Data[0][c]) / 2;
        q0[c] = triangle[0][c] - middle;
        q1[c] = triangle[1][c] - middle;
        q2[c] = triangle[2][c] - middle;
    }
    const double e[3][3] = {{q1[0] - q0[0], q1[1] - q0[1], q1[2] - q0[2]},
                            {q2[0] - q1[0], q2[1] - q1[1], q2[2] - q1[2]},
                            {q0[0] - q2[0], q0[1] - q2[1], q0[2] - q2[2]}};

    // The box's own faces first: the cheapest tests, and the ones that
    // separate most triangles (the order does not change the result).
    for (int c = 0; c < 3; ++c) {
        const double lo = Min3(q0[c], q1[c], q2[c]);
        const double hi = Max3(q0[c], q1[c], q2[c]);
        if (lo > h[c] + eps || hi < -(h[c] + eps))
            return false;
    }

    // Nine axes: each edge crossed with each coordinate axis. For axis a the
    // cross product with the unit vector leaves out coordinate a, so the
    // projection uses the other two coordinates (b, c) in cyclic order.
    for (const auto& edge : e)
        for (int a = 0; a < 3; ++a) {
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            const double p0 = edge[c] * q0[b] - edge[b] * q0[c];
            const double p1 = edge[c] * q1[b] - edge[b] * q1[c];
            const double p2 = edge[c] * q2[b] - edge[b] * q2[c];
            const double r = h[b] * std::fabs(edge[c]) + h[c] * std::fabs(edge[b]) + eps;
            const double lo = Min3(p0, p1, p2);
            const double hi = Max3(p0, p1, p2);
            if (lo > r || hi < -r)
                return false;
        }

    // The triangle's plane.
    const double normal[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                              e[0][0] * e[1][1] - e[0][1] * e[1][0]};
    const double d = -(normal[0] * q0[0] + normal[1] * q0[1] + normal[2] * q0[2]);
    double atMin = d, atMax = d;
    for (int c = 0; c < 3; ++c) {
        const double vMin = normal[c] > 0 ? -h[c] : h[c];
        atMin += normal[c] * vMin;
        atMax += normal[c] * -vMin;
    }
    if (atMin > eps)
        return false;
    return atMax >= -eps;
}

bool CornerInBoxDecidesTriangleCollision(const TBox3D& region)
{
    // With every coordinate at most p from 0 and every extent at most w, and
    // d = p + w, the values IsTriangleCollision compares differ from their
    // exact counterparts (first order, u = 2^-53) by at most: 3ud for the
    // box's faces, 20udw for the nine edge axes (value and radius together)
    // and 130udw^2 for the plane. A corner in the box keeps every exact value
    // within its bound (the box's projection holds the corner's, the plane
    // through the corner crosses the box), so while each error stays below
    // the tolerance no test can separate. A quarter of the tolerance covers
    // the higher orders many times over. Empty or not finite: false.
    constexpr double u = 0x1p-53;
    constexpr double margin = TriangleTouchTolerance / 4;
    double p = 0, w = 0;
    for (int c = 0; c < 3; ++c) {
        const double low = region[0][c], high = region[1][c];
        if (!(low <= high))
            return false;
        p = std::max({p, -low, high});
        w = std::max(w, high - low);
    }
    const double d = p + w;
    return d <= margin / (3 * u) && d * w <= margin / (20 * u) && d * w * w <= margin / (130 * u);
}

namespace {

// The face planes of coordinate c worth trying from a start value: the near one
// from outside, both from between.
int FacePlanes(const TBox3D& box, int c, float start, float (&planes)[2])
{
    if (start < box[0][c]) {
        planes[0] = box[0][c];
        return 1;
    }
    if (start > box[1][c]) {
        planes[0] = box[1][c];
        return 1;
    }
    planes[0] = box[0][c];
    planes[1] = box[1][c];
    return 2;
}

// Whether the point's two coordinates other than c lie within the box, bounds included.
bool WithinFace(const TBox3D& box, int c, const TVector3Single& point)
{
    int j, k;
    RestOf3dCoords(c, j, k);
    return BetweenFloat(point[j], box[0][j], box[1][j]) && BetweenFloat(point[k], box[0][k], box[1][k]);
}

}  // namespace

bool TBox3D::SegmentCollision(const TVector3Single& p1, const TVector3Single& p2) const
{
    for (int c = 0; c < 3; ++c) {
        float planes[2];
        const int n = FacePlanes(*this, c, p1[c], planes);
        for (int i = 0; i < n; ++i) {
            TVector3Single point;
            if (TryAxisPlaneSegmentIntersection(point, c, planes[i], p1, p2) && WithinFace(*this, c, point))
                return true;
        }
    }
    return false;
}

bool TBox3D::TryRayClosestIntersectionT(TVector3Single& point, float& t, const TVector3Single& ray0,
                                        const TVector3Single& rayVector) const
{
    // An empty box has no face containing a point, so it needs no test of its own.
    bool found = false;
    TVector3Single bestPoint;
    float bestT = 0;
    for (int c = 0; c < 3; ++c) {
        float planes[2];
        const int n = FacePlanes(*this, c, ray0[c], planes);
        for (int i = 0; i < n; ++i) {
            TVector3Single candidate;
            float candidateT;
            if (TryAxisPlaneRayIntersectionT(candidate, candidateT, c, planes[i], ray0, rayVector)
                && WithinFace(*this, c, candidate) && (!found || bestT > candidateT)) {
                found = true;
                bestPoint = candidate;
                bestT = candidateT;
            }
        }
    }
    if (found) {
        point = bestPoint;
        t = bestT;
    }
    return found;
}

bool TBox3D::TryRayClosestIntersection(TVector3Single& point, const TVector3Single& ray0,
                                       const TVector3Single& rayVector) const
{
    float t;
    return TryRayClosestIntersectionT(point, t, ray0, rayVector);
}

bool TBox3D::TryRayEntranceT(TVector3Single& point, float& t, const TVector3Single& ray0,
                             const TVector3Single& rayVector) const
{
    if (PointInside(ray0)) {
        point = ray0;
        t = 0;
        return true;
    }
    return TryRayClosestIntersectionT(point, t, ray0, rayVector);
}

bool TBox3D::TryRayEntrance(TVector3Single& point, const TVector3Single& ray0, const TVector3Single& rayVector) const
{
    float t;
    return TryRayEntranceT(point, t, ray0, rayVector);
}

// ---------------------------------------------------------------------------
// New boxes

TBox3D Box3DAroundPoint(const TVector3Single& p, float size)
{
    return Box3DAroundPointSizes(p, Vector3Single(size, size, size));
}

TBox3D Box3DAroundPointSizes(const TVector3Single& p, const TVector3Single& sizes)
{
    TBox3D box;
    for (int c = 0; c < 3; ++c) {
        box[0][c] = p[c] - sizes[c] / 2;
        box[1][c] = p[c] + sizes[c] / 2;
    }
    return box;
}

TBox3D Box3DSum(const TBox3D& a, const TBox3D& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    TBox3D r;
    for (int c = 0; c < 3; ++c) {
        r[0][c] = MinSingle(a[0][c], b[0][c]);
        r[1][c] = MaxSingle(a[1][c], b[1][c]);
    }
    return r;
}

TBox3D TriangleBoundingBox(const TTriangle3Single& triangle)
{
    TBox3D box;
    for (int c = 0; c < 3; ++c)
        MinMaxSingle(triangle[0][c], triangle[1][c], triangle[2][c], box[0][c], box[1][c]);
    return box;
}

// ---------------------------------------------------------------------------
// Bounding boxes of vertex data

TBox3D CalculateBoundingBox(const TVector3Single* vertices, std::int32_t count, std::int32_t stride)
{
    return BoundingBoxLoop(count, ArrayReader(vertices, stride));
}

TBox3D CalculateBoundingBoxTransformed(const TVector3Single* vertices, std::int32_t count, std::int32_t stride,
                                       const TMatrix4Single& m)
{
    const TBBox_Calculator read = ArrayReader(vertices, stride);
    return BoundingBoxLoop(count, [&](std::int32_t i) { return MatrixMultPoint(m, read(i)); });
}

TBox3D CalculateBoundingBoxList(const TVector3SingleList& list)
{
    return CalculateBoundingBox(list.L(), list.Count(), 0);
}

TBox3D CalculateBoundingBoxListTransformed(const TVector3SingleList& list, const TMatrix4Single& m)
{
    return CalculateBoundingBoxTransformed(list.L(), list.Count(), 0, m);
}

TBox3D CalculateBoundingBoxCallback(const TGetVertexFromIndexFunc& getVertex, std::int32_t count)
{
    return BoundingBoxLoop(count, [&](std::int32_t i) {
        TVector3Single v;
        getVertex(i, v);
        return v;
    });
}

TBox3D CalculateBoundingBoxFromIndices(const TGetIndexFromIndexNumFunc& getIndex, std::int32_t indexCount,
                                       const TGetVertexFromIndexFunc& getVertex)
{
    return BoundingBoxFromIndices(getIndex, indexCount, [&](std::int32_t index) {
        TVector3Single v;
        getVertex(index, v);
        return v;
    });
}

TBox3D CalculateBoundingBoxFromIndicesTransformed(const TGetIndexFromIndexNumFunc& getIndex, std::int32_t indexCount,
                                                  const TGetVertexFromIndexFunc& getVertex, const TMatrix4Single& m)
{
    return BoundingBoxFromIndices(getIndex, indexCount, [&](std::int32_t index) {
        TVector3Single v;
        getVertex(index, v);
        return MatrixMultPoint(m, v);
    });
}
