#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>

TTriangulationDetail& DefaultTriangulationDetail()
{
    static TTriangulationDetail detail;
    return detail;
}

TTriangulationDetail ValidDefaultTriangulationDetail()
{
    // Values below the minimums are replaced by the class defaults, so that
    // a careless setting never gives a degenerate or negative cut.
    TTriangulationDetail detail = DefaultTriangulationDetail();
    const TTriangulationDetail fallback;
    if (detail.Slices < 3)
        detail.Slices = fallback.Slices;
    if (detail.Stacks < 1)
        detail.Stacks = fallback.Stacks;
    if (detail.Divisions < 0)
        detail.Divisions = fallback.Divisions;
    return detail;
}

TTriangulationDetail TriangulationDetail(const TX3DGraphTraverseState& state)
{
    if (auto* node = dynamic_cast<TTovelTriangulationNode*>(state.LastNodes(snTovelTriangulation)))
        return {node->SlicesToUse(), node->StacksToUse(), node->RectDivisionsToUse()};
    return ValidDefaultTriangulationDetail();
}

bool ProxyPointsWithinBudget(std::int64_t points, const std::string& nodeTypeName)
{
    if (points >= 0 && points <= MaxProxyPoints)
        return true;
    OnWarning(wtMajor, "VRML/X3D",
              nodeTypeName + " would need " + std::to_string(points) + " points, more than the "
                  + std::to_string(MaxProxyPoints) + " allowed: nothing is drawn");
    return false;
}
