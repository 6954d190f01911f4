#include "walls/plan_graph.h"

#include <algorithm>
#include <cmath>

#include "foundation/angles.h"
#include "foundation/log_file.h"

void CPlPlanVertex::InsertEdge(CPlPlanEdge* edge, double angle)
{
    // The exact direction orders the edges: two walls a fraction of a degree apart must
    // not swap, or a walk turns into the wrong face.
    const double key = NormalizeAngle360(angle);
    if (edges.empty()) {
        // Most vertices of a floor end up with two to four edges: one allocation each
        // instead of up to three.
        edges.reserve(4);
        edgeAngles.reserve(4);
    }
    const auto at = std::upper_bound(edgeAngles.begin(), edgeAngles.end(), key);
    const auto index = at - edgeAngles.begin();
    edgeAngles.insert(at, key);
    edges.insert(edges.begin() + index, edge);
    edgeCount = static_cast<int32_t>(edges.size());
}

int CPlPlanVertex::IndexOf(const CPlPlanEdge* edge) const
{
    const auto found = std::find(edges.begin(), edges.end(), edge);
    return found == edges.end() ? -1 : static_cast<int>(found - edges.begin());
}

CPlPlanEdge* CPlPlanVertex::NeighbourAround(const CPlPlanEdge* edge, bool backwards) const
{
    const int index = IndexOf(edge);
    if (index < 0)
        return nullptr;
    const int n = edgeCount;
    return edges[backwards ? (n + index - 1) % n : (index + 1) % n];
}

CPlPlanEdge* CPlPlanVertex::NextEdgeAround(const CPlPlanEdge* edge, bool backwards) const
{
    const int start = IndexOf(edge);
    if (start < 0) {
        // The model asks nobody: the walk ends and the log tells why.
        LogPrintf("Find Room - edge not at vertex (%g, %g)\n", x, y);
        return nullptr;
    }
    const int n = edgeCount;
    int index = start;
    for (;;) {
        index = backwards ? (n + index - 1) % n : (index + 1) % n;
        CPlPlanEdge* candidate = edges[index];
        if (!candidate->IsSideUsed(this, !backwards))
            return candidate;
        if (index == start) {
            LogPrintf("Find Room - no free side at vertex (%g, %g)\n", x, y);
            return nullptr;
        }
    }
}

namespace {

// Whether a walk from that end consumes the left side of A -> B: walking A -> B with the
// face on the left does, and each reversal (the other end, the face on the right) flips it.
bool UsesLeftSide(const CPlPlanEdge& edge, const CPlPlanVertex* from, bool faceOnRight)
{
    return (from == edge.A) != faceOnRight;
}

}  // namespace

bool CPlPlanEdge::IsSideUsed(const CPlPlanVertex* from, bool faceOnRight) const
{
    if (!from)
        return !leftFree && !rightFree;
    return !(UsesLeftSide(*this, from, faceOnRight) ? leftFree : rightFree);
}

CPlPlanVertex* CPlPlanEdge::MarkSideUsed(const CPlPlanVertex* from, bool faceOnRight)
{
    (UsesLeftSide(*this, from, faceOnRight) ? leftFree : rightFree) = false;
    return OtherEnd(from);
}
