// Walks of the graph that a content error of one node does not end.
//
// A node may refuse its active children (a VRML 1.0 LOD without any): the
// full rebuild warns of it and keeps what it understood of the rest. Every
// later walk of the same graph meets the same error again; walked through
// these, it skips the rest of that node only, as the rebuild did.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <optional>
#include <string>

// The node and what lies below it, as TX3DNode::TraverseWithStack does. When a
// content error ends the node's walk, the stack is as it was in front of the
// node and the error's message is returned.
std::optional<std::string> TraverseNodeSparingOthers(TX3DNode& node, TX3DGraphTraverseStateStack& stateStack,
                                                     const TTraverseParentInfo* parentInfo,
                                                     const TX3DTraverseHandler& handler);

// The active graph under the root, every node of the class through the handler,
// as TX3DNode::Traverse does, but each child through TraverseNodeSparingOthers,
// so an error skips the rest of its node and the walk goes on after it.
void TraverseSparingOthers(TX3DNode& root, TX3DNodeClass nodeClass, const TX3DTraverseHandler& handler);

// The root and every node of the active graph below it through the handler, as
// TX3DNode::EnumerateNodes with only the active children, but a node that
// refuses its children ends only the walk of that node.
void EnumerateActiveNodesSparingOthers(TX3DNode& root, const TX3DNodeHandler& handler);
