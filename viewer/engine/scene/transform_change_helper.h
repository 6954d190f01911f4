// The re-walk after a transformation changed: the subtree below one
// instance of the changed node is traversed again and paired, member by
// member, with the shape-tree nodes the last rebuild made for it, so the
// shapes, sensors and LOD levels get their new transformation without a
// rebuild (shapes keep their triangles, octrees and caches).
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

class TZidariSceneCore;
class TShapeTree;
class TShapeTreeGroup;
class TShapeTreeTransform;
class TX3DNode;

// The tree no longer matches the graph it was made of.
ZIDARI_EXCEPTION_CLASS(EShapeTreeMismatch, ECheckFailed);

class TTransformChangeHelper {
public:
    // The next member of the shape tree to be matched.
    struct TCursor {
        TShapeTreeGroup* Group = nullptr;
        std::int32_t Index = 0;
    };

    TTransformChangeHelper(TZidariSceneCore* ownerScene, TX3DNode* changingNode, const TX3DChanges& changes)
        : OwnerScene(ownerScene), ChangingNode(changingNode), Changes(changes)
    {
    }

    // One instance: the walk of the changing node from the state in front
    // of it, against the instance's members. EShapeTreeMismatch when the
    // tree and the graph differ.
    void WalkInstance(TShapeTreeGroup* instance, const TX3DGraphTraverseState& stateBefore);

    TZidariSceneCore* OwnerScene;
    TCursor Cursor;
    TX3DNode* ChangingNode;
    bool AnythingChanged = false;
    // The walk has passed the changing node.
    bool Inside = false;
    // Inactive Switch or LOD children around the current position.
    std::int32_t InactiveDepth = 0;
    TX3DChanges Changes;

private:
    void TraverseNode(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack);
    void TraverseChildren(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack);
    void HandleTransform(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack, bool& traverseIntoChildren);
    // The cursor's member, advancing the cursor; of the expected class.
    template <class TMember> TMember* NextMember();
    // The children of a chooser, child i against member group i.
    void WalkChoices(TX3DNode* node, TShapeTreeGroup& chooser, std::int32_t chosen,
                     TX3DGraphTraverseStateStack& stateStack);
    void UpdateLight(TX3DNode* light, const TX3DGraphTraverseState& state);

    // The member's saved state with the transformation of m_stateBefore.
    void UpdateSavedState(TShapeTreeTransform& member);

    // The transformation in front of the node being visited (the rebuild
    // keeps that state for every transforming node).
    TX3DGraphTraverseState m_stateBefore;
    // Saved states shared by several groups, each with the changed copy
    // made for the first of them: the others take it when their new
    // transformation is the same.
    std::unordered_map<const TX3DGraphTraverseState*,
                       std::pair<std::shared_ptr<TX3DGraphTraverseState>, std::shared_ptr<TX3DGraphTraverseState>>>
        m_replacedStates;
};
