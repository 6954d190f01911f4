#include "viewer/engine/scene/normals_generation.h"

#include "viewer/engine/scene/polygon_triangulation.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace {

// The faces of an index list: maximal runs of non-negative items, each
// closed by the negative item after it or by the list's end.
template <class THandler> void ForEachFace(const TLongIntList& coordIndex, THandler&& handler)
{
    const std::int32_t count = coordIndex.Count();
    std::int32_t begin = 0;
    for (std::int32_t i = 0; i <= count; ++i) {
        if (i == count || coordIndex[i] < 0) {
            if (i < count || begin < count)
                handler(begin, i);
            begin = i + 1;
        }
    }
}

void NegateUnlessCcw(TVector3SingleList& normals, bool fromCcw)
{
    if (!fromCcw)
        normals.Negate();
}

// The faces around one coordinate, in the order of its list, and the
// normal each gets there: its own normal plus, in list order, the normals
// of the others it can be smoothed with, normalised. Among many faces,
// those of exactly the same normal (copies of one face, a flat fan) fall
// into one class; a face whose class came before it with no face between
// them that can be smoothed with the class takes the normal found for it,
// which sums the very same numbers in the same order: faces sharing a
// coordinate by the thousand cost a pass each over the list, not a pass
// per face.
class TFacesAroundCoord {
public:
    explicit TFacesAroundCoord(float cosAngle) : m_cosAngle(cosAngle) { }

    template <class TNormalOf> void Start(std::span<const std::int32_t> faces, const TNormalOf& normalOf)
    {
        m_faces = faces;
        m_normals.clear();
        m_classOf.clear();
        m_classes.clear();
        for (std::int32_t f : faces)
            m_normals.push_back(normalOf(f));
        // The few faces of most coordinates are summed face by face.
        if (faces.size() <= FewFaces)
            return;
        std::unordered_map<TBits, std::int32_t, TBitsHash> index;
        for (const TVector3Single& normal : m_normals) {
            const TBits bits = Bits(normal);
            const auto [entry, added] = index.try_emplace(bits, std::int32_t(m_classes.size()));
            if (added)
                m_classes.push_back({-1, TVector3Single{}});
            m_classOf.push_back(entry->second);
        }
    }
    std::size_t Count() const { return m_faces.size(); }
    std::int32_t Face(std::size_t at) const { return m_faces[at]; }

    // Asked for in list order.
    TVector3Single SmoothedNormal(std::size_t at)
    {
        if (m_classes.empty())
            return Normalized(SumAt(at));
        TClass& faceClass = m_classes[static_cast<std::size_t>(m_classOf[at])];
        bool known = faceClass.LastAt >= 0;
        for (std::size_t between = std::size_t(faceClass.LastAt + 1); known && between < at; ++between)
            known = !CanSmooth(m_normals[at], m_normals[between]);
        if (!known)
            faceClass.Normal = Normalized(SumAt(at));
        faceClass.LastAt = std::int64_t(at);
        return faceClass.Normal;
    }

private:
    // A normal's exact bits: equal bits give equal sums.
    using TBits = std::array<std::uint32_t, 3>;
    struct TClass {
        std::int64_t LastAt = -1;
        TVector3Single Normal;
    };
    struct TBitsHash {
        std::size_t operator()(const TBits& bits) const
        {
            return std::hash<std::uint64_t>()((std::uint64_t(bits[0]) << 32 | bits[1]) * 0x9E3779B97F4A7C15u ^ bits[2]);
        }
    };
    static constexpr std::size_t FewFaces = 16;

    static TBits Bits(const TVector3Single& v)
    {
        return {std::bit_cast<std::uint32_t>(v[0]), std::bit_cast<std::uint32_t>(v[1]),
                std::bit_cast<std::uint32_t>(v[2])};
    }
    // The face's own normal plus, in list order, those of the others it can
    // be smoothed with.
    TVector3Single SumAt(std::size_t at) const
    {
        const TVector3Single& own = m_normals[at];
        TVector3Single sum = own;
        for (std::size_t other = 0; other < m_normals.size(); ++other)
            if (other != at && CanSmooth(own, m_normals[other]))
                sum = VectorAdd(sum, m_normals[other]);
        return sum;
    }
    bool CanSmooth(const TVector3Single& a, const TVector3Single& b) const
    {
        return std::clamp(VectorDotProduct(a, b), -1.0f, 1.0f) > m_cosAngle;
    }

    const float m_cosAngle;
    std::span<const std::int32_t> m_faces;
    std::vector<TVector3Single> m_normals;
    std::vector<std::int32_t> m_classOf;
    std::vector<TClass> m_classes;
};

}  // namespace

std::unique_ptr<TVector3SingleList> ComputeSmoothNormals(TAbstractGeometryNode& geometry,
                                                         const TX3DGraphTraverseState& state, bool fromCcw)
{
    TMFVec3f* coordField = geometry.Coordinates(state);
    if (!coordField)
        return nullptr;
    const TVector3SingleList& coords = coordField->Items();
    auto result = std::make_unique<TVector3SingleList>();
    result->SetCount(coords.Count());
    TMFLong* coordIndex = geometry.CoordIndex();
    const bool convex = geometry.Convex();
    std::vector<std::int32_t> corners;
    geometry.CoordPolygons(state, [&](std::span<const std::uint32_t> vertices) {
        corners.clear();
        for (std::uint32_t v : vertices)
            corners.push_back(coordIndex ? coordIndex->Item(static_cast<std::int32_t>(v))
                                         : static_cast<std::int32_t>(v));
        const TVector3Single normal = AnyPolygonNormal(corners.data(), static_cast<std::int32_t>(corners.size()),
                                                       coords.L(), coords.Count(), TVector3Single{0, 0, 0}, convex);
        for (std::int32_t v : corners)
            if (v >= 0 && v < coords.Count())
                (*result)[v] = VectorAdd((*result)[v], normal);
    });
    result->Normalize();
    NegateUnlessCcw(*result, fromCcw);
    return result;
}

std::unique_ptr<TVector3SingleList> ComputeFlatNormals(const TLongIntList& coordIndex, const TVector3SingleList& coords,
                                                       bool fromCcw, bool convex)
{
    auto result = std::make_unique<TVector3SingleList>();
    ForEachFace(coordIndex, [&](std::int32_t begin, std::int32_t end) {
        result->Add(AnyPolygonNormal(coordIndex.L() + begin, end - begin, coords.L(), coords.Count(),
                                     TVector3Single{0, 0, 0}, convex));
    });
    NegateUnlessCcw(*result, fromCcw);
    return result;
}

std::unique_ptr<TVector3SingleList> ComputeCreaseNormals(const TLongIntList& coordIndex,
                                                         const TVector3SingleList& coords, bool fromCcw, bool convex,
                                                         float creaseAngle)
{
    struct TFace {
        std::int32_t StartIndex;
        std::int32_t IndicesCount;
        TVector3Single Normal;
    };
    const float cosAngle = std::cos(creaseAngle);
    const std::int32_t coordCount = coords.Count();
    std::vector<TFace> faces;
    ForEachFace(coordIndex, [&](std::int32_t begin, std::int32_t end) {
        faces.push_back({begin, end - begin,
                         AnyPolygonNormal(coordIndex.L() + begin, end - begin, coords.L(), coordCount,
                                          TVector3Single{0, 0, 1}, convex)});
    });
    // The faces of each coordinate in face order, each once, in one block:
    // one small list per coordinate made most of this function's time.
    std::vector<std::int32_t> firstOf(static_cast<std::size_t>(coordCount) + 1, 0);
    std::vector<std::int32_t> lastFace(static_cast<std::size_t>(coordCount), -1);
    auto forEachCoordOfFace = [&](auto&& visit) {
        std::fill(lastFace.begin(), lastFace.end(), -1);
        for (std::size_t f = 0; f < faces.size(); ++f)
            for (std::int32_t p = faces[f].StartIndex; p < faces[f].StartIndex + faces[f].IndicesCount; ++p) {
                const std::int32_t v = coordIndex[p];
                if (v >= coordCount || lastFace[static_cast<std::size_t>(v)] == static_cast<std::int32_t>(f))
                    continue;
                lastFace[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(f);
                visit(static_cast<std::size_t>(v), static_cast<std::int32_t>(f));
            }
    };
    forEachCoordOfFace([&](std::size_t v, std::int32_t) { ++firstOf[v + 1]; });
    for (std::size_t v = 0; v < static_cast<std::size_t>(coordCount); ++v)
        firstOf[v + 1] += firstOf[v];
    std::vector<std::int32_t> facesOfCoords(static_cast<std::size_t>(firstOf.back()));
    std::vector<std::int32_t> next(firstOf.begin(), firstOf.end() - 1);
    forEachCoordOfFace([&](std::size_t v, std::int32_t f) { facesOfCoords[static_cast<std::size_t>(next[v]++)] = f; });

    auto result = std::make_unique<TVector3SingleList>();
    result->SetCount(coordIndex.Count());
    TFacesAroundCoord around(cosAngle);
    for (std::int32_t v = 0; v < coordCount; ++v) {
        around.Start(
            std::span<const std::int32_t>(facesOfCoords.data() + firstOf[static_cast<std::size_t>(v)],
                                          facesOfCoords.data() + firstOf[static_cast<std::size_t>(v) + 1]),
            [&](std::int32_t f) -> const TVector3Single& { return faces[static_cast<std::size_t>(f)].Normal; });
        for (std::size_t at = 0; at < around.Count(); ++at) {
            const TFace& face = faces[static_cast<std::size_t>(around.Face(at))];
            const TVector3Single normal = around.SmoothedNormal(at);
            for (std::int32_t p = face.StartIndex; p < face.StartIndex + face.IndicesCount; ++p)
                if (coordIndex[p] == v)
                    (*result)[p] = normal;
        }
    }
    NegateUnlessCcw(*result, fromCcw);
    return result;
}
