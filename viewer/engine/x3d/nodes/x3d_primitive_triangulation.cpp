#include "viewer/engine/x3d/nodes/x3d_primitive_triangulation.h"

#include "viewer/engine/base/core_utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Room for count more items, written in place through the pointer.
template <class TList> auto* Grow(TList& list, std::int32_t count)
{
    const std::int32_t first = list.Count();
    list.SetCount(first + count);
    return list.L() + first;
}

// One output: its lists and the numbers of the next point and face.
class TPrimitiveWriter {
public:
    explicit TPrimitiveWriter(TPrimitiveTriangulation& out) : m_out(out)
    {
        out.CoordIndex.Clear();
        out.Coords.Clear();
        out.Normals.Clear();
        if (out.TexCoords)
            out.TexCoords->Clear();
        if (out.PartIndex)
            out.PartIndex->Clear();
    }

    // Room for count points; returns the number of the first. Points are
    // then addressed by their number over the whole (moved) lists.
    std::int32_t AddPoints(std::int32_t count)
    {
        const std::int32_t first = m_out.Coords.Count();
        m_coords = Grow(m_out.Coords, count) - first;
        m_normals = Grow(m_out.Normals, count) - first;
        m_texCoords = m_out.TexCoords ? Grow(*m_out.TexCoords, count) - first : nullptr;
        return first;
    }
    void SetPoint(std::int32_t k, const TVector3Single& point, const TVector3Single& normal, float s, float t)
    {
        m_coords[k] = point;
        m_normals[k] = normal;
        if (m_texCoords)
            m_texCoords[k] = {s, t};
    }
    const TVector3Single& Normal(std::int32_t k) const { return m_normals[k]; }

    // Room for faces of verticesEach vertices; faces are then written by AddFace.
    void ReserveFaces(std::int32_t faces, std::int32_t verticesEach)
    {
        m_index = Grow(m_out.CoordIndex, faces * (verticesEach + 1));
        m_parts = m_out.PartIndex ? Grow(*m_out.PartIndex, faces) : nullptr;
    }
    void AddFace(std::initializer_list<std::int32_t> vertices, std::int32_t part)
    {
        for (std::int32_t v : vertices)
            *m_index++ = v;
        *m_index++ = -1;
        if (m_parts)
            *m_parts++ = part;
    }

private:
    TPrimitiveTriangulation& m_out;
    TVector3Single* m_coords = nullptr;
    TVector3Single* m_normals = nullptr;
    TVector2Single* m_texCoords = nullptr;
    std::int32_t* m_index = nullptr;
    std::int32_t* m_parts = nullptr;
};

float Angle(std::int32_t i, std::int32_t n)
{
    return 2 * std::numbers::pi_v<float> * float(i) / float(n);
}

// Point i of a circle of n points at height y: from (0, y, -r) towards -X.
TVector3Single CirclePoint(std::int32_t i, std::int32_t n, float y, float r)
{
    if (r == 0)
        return {0, y, 0};
    const float theta = Angle(i, n);
    return {-r * std::sin(theta), y, -r * std::cos(theta)};
}

// A cap: a circle and its centre, faces fanning round the centre.
void AddCap(TPrimitiveWriter& writer, std::int32_t n, float y, float radius, bool top, std::int32_t part)
{
    const std::int32_t start = writer.AddPoints(n + 1);
    const TVector3Single normal{0, top ? 1.0f : -1.0f, 0};
    for (std::int32_t i = 0; i < n; ++i) {
        const float theta = Angle(i, n);
        writer.SetPoint(start + i, CirclePoint(i, n, y, radius), normal, (1 - std::sin(theta)) / 2,
                        top ? (1 + std::cos(theta)) / 2 : (1 - std::cos(theta)) / 2);
    }
    const std::int32_t centre = start + n;
    writer.SetPoint(centre, {0, y, 0}, normal, 0.5f, 0.5f);
    writer.ReserveFaces(n, 3);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t next = start + (i + 1) % n;
        if (top)
            writer.AddFace({start + i, next, centre}, part);
        else
            writer.AddFace({next, start + i, centre}, part);
    }
}

}  // namespace

std::int64_t QuadricPointsCount(const TTriangulationDetail& detail, bool overTriangulate, bool cone,
                                const TQuadricParts& parts)
{
    const std::int64_t ring = std::int64_t(detail.Slices) + 1;
    const std::int64_t rings = overTriangulate ? std::int64_t(detail.Stacks) + 1 : 2;
    return (parts.Bottom ? ring : 0) + (parts.Top && !cone ? ring : 0) + (parts.Side ? rings * ring : 0);
}

std::int64_t SpherePointsCount(const TTriangulationDetail& detail)
{
    return (std::int64_t(detail.Stacks) + 1) * (std::int64_t(detail.Slices) + 1);
}

std::int64_t BoxPointsCount(const TTriangulationDetail& detail, bool overTriangulate)
{
    const std::int64_t side = (overTriangulate ? std::int64_t(detail.Divisions) : 0) + 2;
    return 6 * side * side;
}

void TriangulateQuadric(TPrimitiveTriangulation& out, const TTriangulationDetail& detail, bool overTriangulate,
                        float bottomRadius, float topRadius, float height, const TQuadricParts& parts)
{
    TPrimitiveWriter writer(out);
    const std::int32_t n = detail.Slices;
    const float h = height;
    if (parts.Bottom)
        AddCap(writer, n, -h / 2, bottomRadius, false, topRadius == 0 ? 1 : 2);
    if (parts.Top && topRadius != 0)
        AddCap(writer, n, h / 2, topRadius, true, 1);
    if (!parts.Side)
        return;

    // A cone's side leans by radius / height; a flat cone faces up.
    float ny = 0;
    if (topRadius == 0)
        ny = h != 0 ? bottomRadius / h : 0;
    const bool flatCone = topRadius == 0 && h == 0;
    std::int32_t previous = writer.AddPoints(n + 1);
    for (std::int32_t i = 0; i <= n; ++i) {
        const float theta = Angle(i % n, n);
        TVector3Single normal{-std::sin(theta), ny, -std::cos(theta)};
        if (flatCone)
            normal = {0, 1, 0};
        else if (ny != 0)
            NormalizeVar(normal);
        writer.SetPoint(previous + i, CirclePoint(i % n, n, -h / 2, bottomRadius), normal, float(i) / float(n), 0);
    }
    const std::int32_t stacks = overTriangulate ? detail.Stacks : 1;
    for (std::int32_t k = 1; k <= stacks; ++k) {
        const float t = float(k) / float(stacks);
        const bool last = k == stacks;
        const float y = last ? h / 2 : -h / 2 + h * t;
        const float radius = last ? topRadius : bottomRadius + t * (topRadius - bottomRadius);
        const std::int32_t ring = writer.AddPoints(n + 1);
        for (std::int32_t i = 0; i <= n; ++i)
            writer.SetPoint(ring + i, CirclePoint(i % n, n, y, radius), writer.Normal(previous + i),
                            float(i) / float(n), last ? 1 : t);
        const bool triangles = last && topRadius == 0;
        writer.ReserveFaces(n, triangles ? 3 : 4);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t p = previous + i, q = ring + i;
            if (triangles)
                writer.AddFace({p, p + 1, q + 1}, 0);
            else
                writer.AddFace({q, p, p + 1, q + 1}, 0);
        }
        previous = ring;
    }
}

void TriangulateSphere(TPrimitiveTriangulation& out, const TTriangulationDetail& detail, float radius)
{
    TPrimitiveWriter writer(out);
    const std::int32_t n = detail.Slices, stacks = detail.Stacks;
    const auto addPole = [&](float y, float normalY, float t) {
        const std::int32_t pole = writer.AddPoints(n + 1);
        for (std::int32_t i = 0; i <= n; ++i)
            writer.SetPoint(pole + i, {0, y, 0}, {0, normalY, 0}, float(i) / float(n), t);
        return pole;
    };
    const std::int32_t bottom = addPole(-radius, -1, 0);
    std::int32_t previous = bottom;
    for (std::int32_t k = 1; k < std::max(stacks, 2); ++k) {
        const float phi = std::numbers::pi_v<float> * float(k) / float(stacks);
        const std::int32_t ring = writer.AddPoints(n + 1);
        for (std::int32_t i = 0; i <= n; ++i) {
            const TVector3Single point = CirclePoint(i % n, n, -radius * std::cos(phi), radius * std::sin(phi));
            // The unit sphere's direction where the radius leaves none to normalize.
            TVector3Single normal = point;
            if (IsZeroVector(normal))
                normal = CirclePoint(i % n, n, -std::cos(phi), std::sin(phi));
            else
                NormalizeVar(normal);
            writer.SetPoint(ring + i, point, normal, float(i) / float(n), float(k) / float(stacks));
        }
        const bool first = k == 1;
        writer.ReserveFaces(n, first ? 3 : 4);
        for (std::int32_t i = 0; i < n; ++i) {
            if (first)
                writer.AddFace({ring + i + 1, ring + i, bottom + i}, 0);
            else
                writer.AddFace({previous + i, previous + i + 1, ring + i + 1, ring + i}, 0);
        }
        previous = ring;
    }
    const std::int32_t top = addPole(radius, 1, 1);
    writer.ReserveFaces(n, 3);
    for (std::int32_t i = 0; i < n; ++i)
        writer.AddFace({previous + i, previous + i + 1, top + i}, 0);
}

void TriangulateBox(TPrimitiveTriangulation& out, const TTriangulationDetail& detail, bool overTriangulate,
                    const TVector3Single& size)
{
    // Per face: the constant axis and its sign, the part number, the two
    // running axes' directions (+1: from - to +), u and v from 0 to 1 or
    // back, and whether the texture point is written (v, u).
    struct TFace {
        int Axis;
        float Sign;
        std::int32_t Part;
        float C1, C2;
        bool UDown, VDown, Swap;
    };
    static constexpr TFace Faces[6] = {
        {0, -1, 2, -1, +1, true, false, true},   {0, +1, 3, +1, +1, false, true, true},
        {1, -1, 5, +1, +1, false, false, false}, {1, +1, 4, -1, +1, true, true, false},
        {2, -1, 1, -1, +1, false, false, false}, {2, +1, 0, +1, +1, false, false, false},
    };
    TPrimitiveWriter writer(out);
    const std::int32_t d = overTriangulate ? detail.Divisions : 0;
    const std::int32_t side = d + 2;
    const TVector3Single half = size * 0.5f;
    for (const TFace& face : Faces) {
        int c1 = 0, c2 = 0;
        RestOf3dCoords(face.Axis, c1, c2);
        const std::int32_t start = writer.AddPoints(side * side);
        TVector3Single normal{0, 0, 0};
        normal[face.Axis] = face.Sign;
        for (std::int32_t i = 0; i < side; ++i)
            for (std::int32_t j = 0; j < side; ++j) {
                const float a = float(i) / float(d + 1), b = float(j) / float(d + 1);
                TVector3Single point;
                point[face.Axis] = face.Sign * half[face.Axis];
                point[c1] = face.C1 * half[c1] * (2 * a - 1);
                point[c2] = face.C2 * half[c2] * (2 * b - 1);
                const float u = face.UDown ? 1 - a : a, v = face.VDown ? 1 - b : b;
                writer.SetPoint(start + i * side + j, point, normal, face.Swap ? v : u, face.Swap ? u : v);
            }
        writer.ReserveFaces((d + 1) * (d + 1), 4);
        const auto vertex = [&](std::int32_t i, std::int32_t j) { return start + i * side + j; };
        for (std::int32_t i = 1; i <= d + 1; ++i)
            for (std::int32_t j = 1; j <= d + 1; ++j)
                writer.AddFace({vertex(i - 1, j - 1), vertex(i, j - 1), vertex(i, j), vertex(i - 1, j)}, face.Part);
    }
}
