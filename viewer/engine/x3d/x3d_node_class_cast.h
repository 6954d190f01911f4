// A node as one of the node classes, answered by its class descriptor: what
// a dynamic_cast answers, without the walk over type descriptions and their
// name comparisons that make the casts the largest cost of a scene's walk
// over a graph of hundreds of thousands of nodes.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"

// Null when the node is null or not of that class or a descendant.
template <class TClass> TClass* X3DNodeAs(TX3DNode* node)
{
    return node && node->NodeClass()->InheritsFrom(&TClass::ClassInfo) ? static_cast<TClass*>(node) : nullptr;
}
