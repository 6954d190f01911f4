// How the frames between two key models of a precalculated animation are
// made: the structural comparison that decides whether two node graphs
// can be interpolated, the merging that shares their equal parts, and the
// interpolation of two graphs.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <string>

class TX3DNode;

// Every message starts with "Models are structurally different: ", then the detail.
class EModelsStructureDifferent : public Exception {
public:
    explicit EModelsStructureDifferent(const std::string& detail)
        : Exception("Models are structurally different: " + detail)
    {
    }
    const char* ClassName() const override { return "EModelsStructureDifferent"; }
};

// Returns normally when the graphs can be interpolated, else raises
// EModelsStructureDifferent naming the first difference. Inline nodes load
// their content first, so it is compared as their children.
void CheckNodesStructurallyEqual(TX3DNode* model1, TX3DNode* model2, double equalityEpsilon);

// For structurally equal graphs: whether model1 can be replaced by model2
// as a whole. On the way every sub-part of model1 equal to model2's is
// replaced by model2's, so the two graphs share it.
bool NodesMerge(TX3DNode* model1, TX3DNode* model2, double equalityEpsilon);

// A new graph between the two (a = 0 gives model1's values); parts the
// two share are shared by the result too. The caller owns the result
// unless it is model1 itself (the two are one node).
TX3DNode* NodesLerp(TX3DNode* model1, TX3DNode* model2, double a);
