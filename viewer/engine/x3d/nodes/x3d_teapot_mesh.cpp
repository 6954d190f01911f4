#include "viewer/engine/x3d/nodes/x3d_teapot_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace {

using TProfilePoint = std::array<float, 2>;  // (radius, height) or (x, y)

// The body from the centre of the bottom up to the rim, then the lid from
// the rim up to the top of the knob.
constexpr TProfilePoint BodyProfile[] = {{0, 0},       {1.5f, 0},    {1.75f, 0.2f}, {1.95f, 0.6f},
                                         {2.0f, 1.1f}, {1.9f, 1.7f}, {1.7f, 2.1f},  {1.4f, 2.4f}};
constexpr TProfilePoint LidProfile[] = {{1.4f, 2.4f},  {1.3f, 2.45f},  {0.9f, 2.7f},   {0.3f, 2.85f},
                                        {0.2f, 2.95f}, {0.35f, 3.05f}, {0.25f, 3.13f}, {0, 3.15f}};
// Centre lines of the spout and the handle, in the plane z = 0.
constexpr TProfilePoint SpoutLine[] = {{1.75f, 0.7f}, {2.3f, 0.9f}, {2.6f, 1.5f}, {2.9f, 2.3f}, {3.1f, 2.45f}};
constexpr TProfilePoint HandleLine[] = {{-1.6f, 2.0f}, {-2.5f, 2.05f}, {-2.8f, 1.7f},
                                        {-2.7f, 1.1f}, {-2.3f, 0.7f},  {-1.8f, 0.55f}};
constexpr float Pi = 3.14159265358979f;

// Samples of a polyline evenly spaced along its length, both ends included.
std::vector<TProfilePoint> SampleEvenly(std::span<const TProfilePoint> line, int count)
{
    std::vector<float> lengths{0};
    for (std::size_t i = 1; i < line.size(); ++i)
        lengths.push_back(lengths.back() + std::hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]));
    std::vector<TProfilePoint> result;
    std::size_t segment = 1;
    for (int k = 0; k < count; ++k) {
        const float at = lengths.back() * static_cast<float>(k) / static_cast<float>(count - 1);
        while (segment + 1 < line.size() && lengths[segment] < at)
            ++segment;
        const float span = lengths[segment] - lengths[segment - 1];
        const float t = span > 0 ? std::clamp((at - lengths[segment - 1]) / span, 0.0f, 1.0f) : 0;
        result.push_back({line[segment - 1][0] + t * (line[segment][0] - line[segment - 1][0]),
                          line[segment - 1][1] + t * (line[segment][1] - line[segment - 1][1])});
    }
    result.front() = line.front();
    result.back() = line.back();
    return result;
}

// Writes grids of quads (and triangle fans at poles) into one mesh. A ring
// has `sides` faces around; with a split seam its first point is repeated
// at its end, at exactly the same position.
class TTeapotBuilder {
public:
    explicit TTeapotBuilder(TTeapotMesh& mesh) : m_mesh(mesh) { }

    // Rings of the revolved profile (all of whose radii are > 0), with an
    // optional pole below the first ring and above the last.
    void Revolve(std::span<const TProfilePoint> rings, int sides, bool splitSeam, const TProfilePoint* bottomPole,
                 const TProfilePoint* topPole)
    {
        const int bottom = bottomPole ? AddPoint({0, (*bottomPole)[1], 0}) : -1;
        const int first = PointCount();
        const int columns = sides + (splitSeam ? 1 : 0);
        for (const TProfilePoint& ring : rings)
            for (int j = 0; j < columns; ++j) {
                const float angle = 2 * Pi * static_cast<float>(j % sides) / static_cast<float>(sides);
                AddPoint({ring[0] * std::cos(angle), ring[1], ring[0] * std::sin(angle)});
            }
        const int top = topPole ? AddPoint({0, (*topPole)[1], 0}) : -1;
        Grid(first, static_cast<int>(rings.size()), sides, columns, false);
        for (int j = 0; j < sides; ++j) {
            const int next = (j + 1) % columns;
            if (bottom >= 0)
                Face({bottom, first + j, first + next});
            const int last = first + (static_cast<int>(rings.size()) - 1) * columns;
            if (top >= 0)
                Face({last + j, top, last + next});
        }
    }

    // A tube of circular section around a centre line in the plane z = 0,
    // its radius going linearly from startRadius to endRadius; capped ends
    // are closed by triangle fans around the end centres.
    void Sweep(std::span<const TProfilePoint> centres, float startRadius, float endRadius, int sides, bool splitSeam,
               bool capped)
    {
        const int rings = static_cast<int>(centres.size());
        const int columns = sides + (splitSeam ? 1 : 0);
        const int startCentre = capped ? AddPoint({centres.front()[0], centres.front()[1], 0}) : -1;
        const int first = PointCount();
        for (int i = 0; i < rings; ++i) {
            const TProfilePoint& a = centres[static_cast<std::size_t>(std::max(i - 1, 0))];
            const TProfilePoint& b = centres[static_cast<std::size_t>(std::min(i + 1, rings - 1))];
            const float length = std::hypot(b[0] - a[0], b[1] - a[1]);
            // In-plane normal of the centre line; the other axis is +Z.
            const float nx = -(b[1] - a[1]) / length, ny = (b[0] - a[0]) / length;
            const float radius =
                startRadius + (endRadius - startRadius) * static_cast<float>(i) / static_cast<float>(rings - 1);
            for (int j = 0; j < columns; ++j) {
                const float angle = 2 * Pi * static_cast<float>(j % sides) / static_cast<float>(sides);
                const float c = std::cos(angle) * radius, s = std::sin(angle) * radius;
                AddPoint({centres[static_cast<std::size_t>(i)][0] + c * nx,
                          centres[static_cast<std::size_t>(i)][1] + c * ny, s});
            }
        }
        const int endCentre = capped ? AddPoint({centres.back()[0], centres.back()[1], 0}) : -1;
        Grid(first, rings, sides, columns, true);
        if (!capped)
            return;
        const int last = first + (rings - 1) * columns;
        for (int j = 0; j < sides; ++j) {
            const int next = (j + 1) % columns;
            Face({startCentre, first + next, first + j});
            Face({last + j, last + next, endCentre});
        }
    }

    // Centres the mesh and scales each axis so that it fills the box exactly.
    void FitInto(const TVector3Single& halfExtent)
    {
        TVector3Single low, high;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::numeric_limits<float>::max();
            high[axis] = std::numeric_limits<float>::lowest();
        }
        for (const TVector3Single& p : m_mesh.Points)
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        for (TVector3Single& p : m_mesh.Points)
            for (int axis = 0; axis < 3; ++axis)
                p[axis] = ((p[axis] - low[axis]) / (high[axis] - low[axis]) * 2 - 1) * halfExtent[axis];
    }

private:
    int PointCount() const { return static_cast<int>(m_mesh.Points.size()); }
    int AddPoint(const TVector3Single& p)
    {
        m_mesh.Points.push_back(p);
        return PointCount() - 1;
    }
    void Face(std::initializer_list<int> indexes)
    {
        m_mesh.CoordIndex.insert(m_mesh.CoordIndex.end(), indexes.begin(), indexes.end());
        m_mesh.CoordIndex.push_back(-1);
    }
    // Quads between consecutive rings, wound so that they face outwards.
    void Grid(int first, int rings, int sides, int columns, bool swept)
    {
        for (int i = 0; i + 1 < rings; ++i)
            for (int j = 0; j < sides; ++j) {
                const int a = first + i * columns + j, b = first + i * columns + (j + 1) % columns;
                const int c = b + columns, d = a + columns;
                if (swept)
                    Face({a, b, c, d});
                else
                    Face({a, d, c, b});
            }
    }

    TTeapotMesh& m_mesh;
};

constexpr TVector3Single TeapotHalfExtent{1.5f, 0.7357f, 0.9342f};

TTeapotMesh MakeClosedTeapot()
{
    TTeapotMesh mesh;
    TTeapotBuilder builder(mesh);
    // Body and lid as one revolved surface from the bottom pole to the knob.
    std::vector<TProfilePoint> profile(std::begin(BodyProfile), std::end(BodyProfile));
    profile.insert(profile.end(), std::begin(LidProfile) + 1, std::end(LidProfile));
    const std::vector<TProfilePoint> rings = SampleEvenly(profile, 38);
    builder.Revolve(std::span(rings).subspan(1, 36), 40, true, &rings.front(), &rings.back());
    builder.Sweep(SampleEvenly(SpoutLine, 18), 0.42f, 0.18f, 15, false, true);
    builder.Sweep(SampleEvenly(HandleLine, 13), 0.14f, 0.14f, 11, false, true);
    builder.FitInto(TeapotHalfExtent);
    return mesh;
}

TTeapotMesh MakePlainTeapot()
{
    TTeapotMesh mesh;
    TTeapotBuilder builder(mesh);
    const std::vector<TProfilePoint> body = SampleEvenly(BodyProfile, 39);
    builder.Revolve(std::span(body).subspan(1), 28, false, &body.front(), nullptr);
    // The lid from its rim up, so that its pole is the knob's top.
    const std::vector<TProfilePoint> lid = SampleEvenly(LidProfile, 12);
    builder.Revolve(std::span(lid).first(11), 28, false, nullptr, &lid.back());
    builder.Sweep(SampleEvenly(SpoutLine, 12), 0.42f, 0.18f, 10, false, false);
    builder.Sweep(SampleEvenly(HandleLine, 10), 0.14f, 0.14f, 8, true, false);
    builder.FitInto(TeapotHalfExtent);
    return mesh;
}

}  // namespace

const TTeapotMesh& TeapotMesh(bool manifold)
{
    static const TTeapotMesh closed = MakeClosedTeapot();
    static const TTeapotMesh plain = MakePlainTeapot();
    return manifold ? closed : plain;
}
