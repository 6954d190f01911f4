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
// prototype instances, generated textures and lights, whose pictures and
// shadow maps are rendered from their places, any node that sends events
// by itself). The first
// node of the body is never shared: it becomes the instance itself. A body
// with a Script shares nothing: a Script may change any node it holds.
//
// Within one instance, twins are held once too: nodes of the body of one
// class with equal values, equal IS clauses and the same (or twin) nodes
// below them, which nothing can reach apart. A chair's four legs, each a
// Shape whose Material takes the instance's colour, become one Shape used
// in four places. An IS clause of a twin may only bring in the value of an
// initializeOnly field of the interface: one that sends no events, so each
// twin would hold the same value for ever.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TX3DNode;
class TX3DRootNode;
class TX3DInterfaceDeclarationList;

class TX3DSharedBodyNodes {
public:
    // Shares nothing (a prototype without a body).
    TX3DSharedBodyNodes() = default;
    // Decided once for the body, which must not change afterwards; the
    // interface tells what the body's IS clauses bring in.
    TX3DSharedBodyNodes(TX3DRootNode& body, const TX3DInterfaceDeclarationList& interface);

    bool Contains(const TX3DNode* node) const { return m_shared.count(node) != 0; }
    std::size_t Count() const { return m_shared.size(); }

    // The body node that an instance holds in this one's place, an earlier
    // twin of it; null when the node stands for itself.
    TX3DNode* TwinOf(const TX3DNode* node) const;
    std::size_t TwinCount() const { return m_twinOf.size(); }
    // Twins are held once in this instance: the interface fields that the
    // twins' IS clauses name are initializeOnly there too and have no IS
    // clause of their own (an instance in another body passes them on to
    // an interface that may send events).
    bool MergesTwinsIn(const TX3DNode& instance) const;

private:
    // Whether the node and all below it may be shared; every shareable node
    // reached is added. Nodes being decided count as not shareable, so a
    // graph that reaches itself shares nothing of its cycle.
    bool Decide(TX3DNode* node);
    void FindTwins(TX3DRootNode& body, const TX3DInterfaceDeclarationList& interface);
    const TX3DNode* Representative(const TX3DNode* node) const;
    bool SameValues(const TX3DNode& node, const TX3DNode& twin) const;

    std::unordered_set<const TX3DNode*> m_shared;
    std::unordered_set<const TX3DNode*> m_decided;
    std::unordered_map<const TX3DNode*, TX3DNode*> m_twinOf;
    std::vector<std::string> m_twinInterfaceNames;
};
