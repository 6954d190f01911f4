#include "viewer/engine/scene/polygon_triangulation.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/scene/triangle.h"

#include <cmath>
#include <vector>

namespace {

bool IsZeroVec(const TVector3Single& v)
{
    return IsZero(v[0]) && IsZero(v[1]) && IsZero(v[2]);
}

bool IsFiniteVec(const TVector3Single& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The polygon's corners with the cut flags of the ear cutter.
class TCorners {
public:
    TCorners(const std::int32_t* faceIndices, std::int32_t count, const TPolygonVertices& vertices)
        : m_points(static_cast<std::size_t>(count)), m_cut(static_cast<std::size_t>(count), false)
    {
        for (std::int32_t c = 0; c < count; ++c)
            m_points[static_cast<std::size_t>(c)] = vertices(faceIndices ? faceIndices[c] : c);
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(m_points.size()); }
    const TVector3Single& Point(std::int32_t c) const { return m_points[static_cast<std::size_t>(c)]; }
    bool IsCut(std::int32_t c) const { return m_cut[static_cast<std::size_t>(c)]; }
    void Cut(std::int32_t c) { m_cut[static_cast<std::size_t>(c)] = true; }

    std::int32_t NextRemaining(std::int32_t c) const
    {
        do
            c = (c + 1) % Count();
        while (IsCut(c));
        return c;
    }
    std::int32_t PreviousRemaining(std::int32_t c) const
    {
        do
            c = c == 0 ? Count() - 1 : c - 1;
        while (IsCut(c));
        return c;
    }

    // The corner farthest from the centre of all corners.
    std::int32_t Farthest() const
    {
        TVector3Single centre{0, 0, 0};
        for (const TVector3Single& p : m_points)
            centre = VectorAdd(centre, p);
        centre = VectorScale(centre, 1.0f / static_cast<float>(Count()));
        std::int32_t best = 0;
        float bestDistance = VectorLenSqr(VectorSubtract(Point(0), centre));
        for (std::int32_t c = 1; c < Count(); ++c) {
            const float d = VectorLenSqr(VectorSubtract(Point(c), centre));
            if (d > bestDistance) {
                best = c;
                bestDistance = d;
            }
        }
        return best;
    }

    // Around corner at, among the remaining corners: the previous corner
    // with another point and the next one making a non-degenerate triangle
    // with both; false when the polygon is all one point or one line.
    bool Neighbours(std::int32_t at, std::int32_t& previous, std::int32_t& next, TVector3Single& direction) const
    {
        previous = PreviousRemaining(at);
        while (VectorsEqual(Point(previous), Point(at))) {
            if (previous == at)
                return false;
            previous = PreviousRemaining(previous);
        }
        if (previous == at)
            return false;
        next = NextRemaining(at);
        for (;;) {
            if (next == previous)
                return false;
            direction = TriangleDirection(Point(previous), Point(at), Point(next));
            if (!IsZeroVec(direction))
                return true;
            next = NextRemaining(next);
        }
    }

private:
    std::vector<TVector3Single> m_points;
    std::vector<bool> m_cut;
};

// Whether the ray from x along dir crosses the edge a-b of the ear whose
// third corner is c.
bool RayCrossesEdge(const TVector3Single& x, const TVector3Single& dir, const TVector3Single& a,
                    const TVector3Single& b, const TVector3Single& c)
{
    const TVector3Single ab = VectorSubtract(b, a);
    const float abLenSqr = VectorLenSqr(ab);
    if (IsZero(abLenSqr))
        return false;
    const TVector3Single ac = VectorSubtract(c, a);
    const TVector3Single q = VectorSubtract(ac, VectorScale(ab, VectorDotProduct(ac, ab) / abLenSqr));
    const float qLenSqr = VectorLenSqr(q);
    if (IsZero(qLenSqr))
        return false;
    const float f = VectorDotProduct(dir, q);
    if (IsZero(f / qLenSqr))
        return false;
    const TVector3Single ax = VectorSubtract(x, a);
    const float t = -(VectorDotProduct(ax, q) / qLenSqr) / (f / qLenSqr);
    if (t < 0)
        return false;
    const float s = t * VectorDotProduct(dir, ab) / abLenSqr + VectorDotProduct(ax, ab) / abLenSqr;
    return s >= 0 && s <= 1;
}

// A corner on the border of the ear (p, m, n) lies inside when the ray
// toward its own corner triangle's centroid enters the ear.
bool BorderCornerInside(const TCorners& corners, std::int32_t i, std::int32_t p, std::int32_t m, std::int32_t n,
                        const float (&d)[3])
{
    std::int32_t previous, next;
    TVector3Single unused;
    if (!corners.Neighbours(i, previous, next, unused))
        return true;
    const TVector3Single& x = corners.Point(i);
    const TVector3Single centroid =
        VectorScale(VectorAdd(VectorAdd(x, corners.Point(previous)), corners.Point(next)), 1.0f / 3.0f);
    const TVector3Single dir = VectorSubtract(centroid, x);
    const std::int32_t edges[3][3] = {{p, m, n}, {m, n, p}, {n, p, m}};
    for (int e = 0; e < 3; ++e) {
        if (d[e] > -SingleEpsilon)
            continue;
        if (RayCrossesEdge(x, dir, corners.Point(edges[e][0]), corners.Point(edges[e][1]), corners.Point(edges[e][2])))
            return true;
    }
    return false;
}

bool EarIsEmpty(const TCorners& corners, std::int32_t p, std::int32_t m, std::int32_t n,
                const TVector3Single& earNormal)
{
    const TVector3Single& pp = corners.Point(p);
    const TVector3Single& pm = corners.Point(m);
    const TVector3Single& pn = corners.Point(n);
    const TVector3Single e0 = VectorProduct(earNormal, VectorSubtract(pp, pm));
    const TVector3Single e1 = VectorProduct(earNormal, VectorSubtract(pm, pn));
    const TVector3Single e2 = VectorProduct(earNormal, VectorSubtract(pn, pp));
    for (std::int32_t i = 0; i < corners.Count(); ++i) {
        if (corners.IsCut(i) || i == p || i == m || i == n)
            continue;
        const TVector3Single& x = corners.Point(i);
        const float d[3] = {VectorDotProduct(e0, VectorSubtract(x, pp)), VectorDotProduct(e1, VectorSubtract(x, pm)),
                            VectorDotProduct(e2, VectorSubtract(x, pn))};
        if (d[0] <= -SingleEpsilon && d[1] <= -SingleEpsilon && d[2] <= -SingleEpsilon)
            return false;
        if (d[0] <= SingleEpsilon && d[1] <= SingleEpsilon && d[2] <= SingleEpsilon
            && BorderCornerInside(corners, i, p, m, n, d))
            return false;
    }
    return true;
}

void WarnTriangulationFailed()
{
    OnWarning(wtMinor, "Triangulator",
              "Triangulation of concave polygon failed. Polygon is probably self-intersecting (not allowed by "
              "VRML / X3D). Check the polygon's vertices in a modelling tool that shows them and their "
              "triangulation step by step.");
}

void EmitTriangle(const TPolygonTriangleHandler& triangle, std::int32_t a, std::int32_t b, std::int32_t c,
                  std::int32_t add)
{
    triangle(TVector3LongInt{a + add, b + add, c + add});
}

}  // namespace

void CutEars(const std::int32_t* faceIndices, std::int32_t count, const TPolygonVertices& vertices,
             const TPolygonTriangleHandler& triangle, std::int32_t addToIndices)
{
    if (count < 3)
        return;
    if (count == 3) {
        EmitTriangle(triangle, 0, 1, 2, addToIndices);
        return;
    }
    TCorners corners(faceIndices, count, vertices);
    const std::int32_t far = corners.Farthest();
    if (count == 4) {
        const std::int32_t previous = (far + 3) % 4, next = (far + 1) % 4, opposite = (far + 2) % 4;
        // The farthest corner is convex, but the opposite one may be reflex:
        // then only the diagonal through it keeps both triangles inside.
        const TVector3Single orientation =
            TriangleDirection(corners.Point(previous), corners.Point(far), corners.Point(next));
        const TVector3Single oppositeTurn =
            TriangleDirection(corners.Point(next), corners.Point(opposite), corners.Point(previous));
        if (!IsZeroVec(orientation) && VectorDotProduct(orientation, oppositeTurn) < 0) {
            EmitTriangle(triangle, far, next, opposite, addToIndices);
            EmitTriangle(triangle, far, opposite, previous, addToIndices);
        } else {
            EmitTriangle(triangle, previous, far, next, addToIndices);
            EmitTriangle(triangle, next, opposite, previous, addToIndices);
        }
        return;
    }

    std::int32_t unusedPrevious, unusedNext;
    TVector3Single polygonNormal;
    if (!corners.Neighbours(far, unusedPrevious, unusedNext, polygonNormal))
        return;
    polygonNormal = Normalized(polygonNormal);

    bool warned = false;
    std::int32_t remaining = count;
    std::int32_t p = count - 1;
    while (remaining > 2) {
        const std::int32_t start = p;
        std::int32_t m = 0, n = 0;
        bool ear = false;
        for (;;) {
            p = corners.NextRemaining(p);
            m = corners.NextRemaining(p);
            n = corners.NextRemaining(m);
            if (p == start) {
                if (!warned) {
                    WarnTriangulationFailed();
                    warned = true;
                }
                break;
            }
            const TVector3Single earDir = TriangleDirection(corners.Point(p), corners.Point(m), corners.Point(n));
            if (IsZeroVec(earDir))
                break;
            const TVector3Single earNormal = Normalized(earDir);
            if (VectorLenSqr(VectorSubtract(earNormal, polygonNormal)) > 1.0f)
                continue;
            if (!EarIsEmpty(corners, p, m, n, earNormal))
                continue;
            ear = true;
            break;
        }
        if (ear)
            EmitTriangle(triangle, p, m, n, addToIndices);
        corners.Cut(m);
        --remaining;
    }
}

void TriangulateIndexedPolygon(const std::int32_t* faceIndices, std::int32_t count, const TVector3Single* vertices,
                               std::int32_t verticesCount, const TPolygonTriangleHandler& triangle,
                               std::int32_t addToIndices)
{
    const TPolygonVertices generator = [vertices, verticesCount](std::int32_t v) {
        return v >= 0 && v < verticesCount ? vertices[v] : TVector3Single{0, 0, 0};
    };
    CutEars(faceIndices, count, generator, triangle, addToIndices);
}

TVector3Single ConcavePolygonNormal(const std::int32_t* indices, std::int32_t count, const TVector3Single* verts,
                                    std::int32_t vertsCount, const TVector3Single& resultForIncorrectPoly)
{
    if (count <= 2)
        return resultForIncorrectPoly;
    const TPolygonVertices generator = [verts, vertsCount](std::int32_t v) {
        return v >= 0 && v < vertsCount ? verts[v] : TVector3Single{0, 0, 0};
    };
    const TCorners corners(indices, count, generator);
    std::int32_t previous, next;
    TVector3Single direction;
    if (!corners.Neighbours(corners.Farthest(), previous, next, direction))
        return resultForIncorrectPoly;
    return Normalized(direction);
}

TVector3Single AnyPolygonNormal(const std::int32_t* indices, std::int32_t count, const TVector3Single* verts,
                                std::int32_t vertsCount, const TVector3Single& resultForIncorrectPoly, bool convex)
{
    const TVector3Single normal = convex
        ? PolygonNormalFan(indices, count, verts, vertsCount, resultForIncorrectPoly)
        : ConcavePolygonNormal(indices, count, verts, vertsCount, resultForIncorrectPoly);
    return IsFiniteVec(normal) ? normal : resultForIncorrectPoly;
}
