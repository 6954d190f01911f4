#include "viewer/engine/scene/normals_generation.h"

#include "viewer/engine/scene/polygon_triangulation.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"

#include <algorithm>
#include <cmath>
#include <span>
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
    for (std::int32_t v = 0; v < coordCount; ++v) {
        const std::span<const std::int32_t> list(facesOfCoords.data() + firstOf[static_cast<std::size_t>(v)],
                                                 facesOfCoords.data() + firstOf[static_cast<std::size_t>(v) + 1]);
        for (std::int32_t f : list) {
            const TFace& face = faces[static_cast<std::size_t>(f)];
            TVector3Single sum = face.Normal;
            for (std::int32_t g : list) {
                if (g == f)
                    continue;
                const TVector3Single& other = faces[static_cast<std::size_t>(g)].Normal;
                if (std::clamp(VectorDotProduct(face.Normal, other), -1.0f, 1.0f) > cosAngle)
                    sum = VectorAdd(sum, other);
            }
            const TVector3Single normal = Normalized(sum);
            for (std::int32_t p = face.StartIndex; p < face.StartIndex + face.IndicesCount; ++p)
                if (coordIndex[p] == v)
                    (*result)[p] = normal;
        }
    }
    NegateUnlessCcw(*result, fromCcw);
    return result;
}
