#include "viewer/engine/scene/shadow_edges.h"

#include <array>
#include <map>
#include <set>

namespace {

using TEdgeKey = std::array<float, 6>;

TEdgeKey KeyOf(const TVector3Single& from, const TVector3Single& to)
{
    return {from[0], from[1], from[2], to[0], to[1], to[2]};
}

}  // namespace

void CalculateShadowEdges(const TTrianglesShadowCastersList& triangles, TManifoldEdgeList& manifold,
                          TBorderEdgeList& border)
{
    const std::int32_t capacity = triangles.Count() * 3 / 2;
    manifold.SetCount(0);
    manifold.SetCapacity(capacity);
    TManifoldEdgeList candidates;
    candidates.SetCapacity(capacity);
    // Open edges by their (from, to) points, each with its places in the candidate list.
    std::map<TEdgeKey, std::set<std::int32_t>> open;

    for (std::int32_t t = 0; t < triangles.Count(); ++t) {
        const TTriangle3Single& triangle = triangles.L()[t];
        for (std::int32_t slot = 0; slot < 3; ++slot) {
            const TVector3Single& start = triangle[slot];
            const TVector3Single& end = triangle[(slot + 1) % 3];
            const auto match = open.find(KeyOf(end, start));
            if (match != open.end()) {
                const std::int32_t place = *match->second.begin();
                TManifoldEdge edge = candidates.L()[place];
                edge.SecondTriangle = t;
                *manifold.AddNew() = edge;
                match->second.erase(match->second.begin());
                if (match->second.empty())
                    open.erase(match);
                const std::int32_t last = candidates.Count() - 1;
                if (place != last) {
                    const TManifoldEdge& moved = candidates.L()[last];
                    std::set<std::int32_t>& places = open[KeyOf(moved.FromPoint, moved.ToPoint)];
                    places.erase(last);
                    places.insert(place);
                    candidates.L()[place] = moved;
                }
                candidates.SetCount(last);
            } else {
                open[KeyOf(start, end)].insert(candidates.Count());
                *candidates.AddNew() = TManifoldEdge{slot, t, 0, start, end};
            }
        }
    }

    border.SetCount(0);
    border.SetCapacity(candidates.Count());
    for (std::int32_t i = 0; i < candidates.Count(); ++i)
        *border.AddNew() = TBorderEdge{candidates.L()[i].EdgeSlot, candidates.L()[i].FirstTriangle};
}
