// The nodes of a PROTO body that every instance may hold as they are, as
// USE holds a node, instead of a copy each: a furnished house holds
// thousands of instances of a few prototypes, and the parts of their
// bodies that no instance can tell apart (a Box of one size, the same
// Coordinate) need be in memory once. Sharing them also lets the scene
// share what it makes of one node (the stand-ins of primitives, arrays).
//
// A node is shared when nothing can reach or change it in one instance
// alone: it and everything below it have no DEF name (routes, Scripts,
// IMPORT and EXPORT reach nodes only by name), no IS clause nor a value
// brought in by one, no connected event, no routes, prototypes, imports
// or exports of their own, and no behaviour of their own (Scripts,
// sensors, interpolators, time-dependent and bindable nodes, Inline, other
// prototype instances, any node that sends events by itself). The first
// node of the body is never shared: it becomes the instance itself. A body
// with a Script shares nothing: a Script may change any node it holds.
#pragma once

#include <unordered_set>

class TX3DNode;
class TX3DRootNode;

class TX3DSharedBodyNodes {
public:
    // Shares nothing (a prototype without a body).
    TX3DSharedBodyNodes() = default;
    // Decided once for the body, which must not change afterwards.
    explicit TX3DSharedBodyNodes(TX3DRootNode& body);

    bool Contains(const TX3DNode* node) const { return m_shared.count(node) != 0; }
    std::size_t Count() const { return m_shared.size(); }

private:
    // Whether the node and all below it may be shared; every shareable node
    // reached is added. Nodes being decided count as not shareable, so a
    // graph that reaches itself shares nothing of its cycle.
    bool Decide(TX3DNode* node);

    std::unordered_set<const TX3DNode*> m_shared;
    std::unordered_set<const TX3DNode*> m_decided;
};
