#include "viewer/engine/x3d/x3d_sparing_traversal.h"

namespace {

void WalkSparingOthers(TX3DNode& node, TX3DGraphTraverseStateStack& stateStack, const TTraverseParentInfo* parentInfo,
                       TX3DNodeClass nodeClass, const TX3DTraverseHandler& handler)
{
    TraverseNodeSparingOthers(node, stateStack, parentInfo,
                              [&](TX3DNode* visited, TX3DGraphTraverseStateStack& stack,
                                  const TTraverseParentInfo* info, bool& intoChildren) {
                                  if (!nodeClass || visited->NodeClass()->InheritsFrom(nodeClass))
                                      handler(visited, stack, info, intoChildren);
                                  if (!intoChildren)
                                      return;
                                  // The children are walked here, each spared the errors of its siblings.
                                  intoChildren = false;
                                  const TTraverseParentInfo childInfo{visited, info};
                                  visited->EnumerateActiveChildrenForTraverse(
                                      [&](TX3DNode*, TX3DNode* child) {
                                          if (child)
                                              WalkSparingOthers(*child, stack, &childInfo, nodeClass, handler);
                                      },
                                      stack);
                              });
}

}  // namespace

std::optional<std::string> TraverseNodeSparingOthers(TX3DNode& node, TX3DGraphTraverseStateStack& stateStack,
                                                     const TTraverseParentInfo* parentInfo,
                                                     const TX3DTraverseHandler& handler)
{
    const std::int32_t stackCount = stateStack.Count();
    try {
        node.TraverseWithStack(stateStack, nullptr, handler, parentInfo);
    } catch (const EX3DError& e) {
        stateStack.PopTo(stackCount);
        return std::string(e.what());
    }
    return std::nullopt;
}

void TraverseSparingOthers(TX3DNode& root, TX3DNodeClass nodeClass, const TX3DTraverseHandler& handler)
{
    TX3DGraphTraverseStateStack& stateStack = X3DTraverseStateStack();
    const std::int32_t count = stateStack.Count();
    stateStack.PushClear();
    try {
        WalkSparingOthers(root, stateStack, nullptr, nodeClass, handler);
    } catch (...) {
        // A handler's own way out of the walk.
        stateStack.PopTo(count);
        throw;
    }
    stateStack.PopTo(count);
}

void EnumerateActiveNodesSparingOthers(TX3DNode& root, const TX3DNodeHandler& handler)
{
    handler(&root);
    try {
        root.EnumerateChildren(
            [&](TX3DNode*, TX3DNode* child) {
                if (child)
                    EnumerateActiveNodesSparingOthers(*child, handler);
            },
            true);
    } catch (const EX3DError&) {
        // The rebuild warned of it already.
    }
}
