// One walk of the full rebuild: it files every visited node of the graph
// into the scene's shape tree and lists. Switch and LOD children are walked
// by traversers of their own member groups, with the activity of the child.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <memory>

class TZidariSceneCore;
class TShapeTreeGroup;

class TChangedAllTraverser {
public:
    TChangedAllTraverser(TZidariSceneCore* ownerScene, TShapeTreeGroup* targetGroup, bool active)
        : OwnerScene(ownerScene), TargetGroup(targetGroup), Active(active)
    {
    }

    // The node and what lies below it. A content error in it is a warning
    // that skips the rest of that node; the walk goes on with the next one.
    void TraverseNode(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack, const TTraverseParentInfo* parentInfo);

    TZidariSceneCore* OwnerScene;
    TShapeTreeGroup* TargetGroup;
    // The nodes below are in active children.
    bool Active;

private:
    void Handle(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack, const TTraverseParentInfo* parentInfo,
                bool& traverseIntoChildren);
    void HandleBindable(TX3DNode* node, const TX3DGraphTraverseState& state);
    // The node's active children, each through TraverseNode.
    void TraverseChildren(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack,
                          const TTraverseParentInfo* parentInfo);
    // Child i of the group's children into member group i, active when chosen.
    void TraverseChoices(TX3DNode* node, TMFNode& children, TShapeTreeGroup& chooser, std::int32_t chosen,
                         TX3DGraphTraverseStateStack& stateStack, const TTraverseParentInfo* parentInfo);

    // The state in front of the transforming node being visited: a change of
    // its transformation walks it again from there. Kept from one
    // transforming node to the next while the state stays the same, so
    // siblings share it.
    std::shared_ptr<TX3DGraphTraverseState> m_stateBefore;
};
