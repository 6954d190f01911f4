// The bindable node stacks of a scene: one per kind of bindable node
// (backgrounds, fogs, navigation infos, viewpoints); the node on top is the
// bound node of its kind. The stack keeps references to nodes of the
// scene's graph, never owns them, and tells live nodes from freed ones by
// an identity that is never reused, so it never hands out a freed node.
//
// The node classes give the stack what it needs through three small
// interfaces: TX3DNodeIdentity (the base of every node), IX3DBindableNode
// (the bindable nodes' output events) and IX3DBindableStackOwner (the scene).
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <cstdint>
#include <functional>
#include <vector>

// A node on the stack that is not of the class the stack hands out.
ZIDARI_EXCEPTION_CLASS(EInvalidBindableCast, Exception);

// The time stamp the stack puts on the events it sends: the scene's
// seconds, and the tick count that orders stamps of equal seconds.
struct TBindableStackTime {
    double Seconds = 0;
    std::uint32_t Ticks = 0;
};

// The base of every node: a serial number no other node of the run gets,
// and a registry of the live nodes by address.
class TX3DNodeIdentity {
public:
    TX3DNodeIdentity();
    // A copy is another node, with its own serial.
    TX3DNodeIdentity(const TX3DNodeIdentity&);
    TX3DNodeIdentity& operator=(const TX3DNodeIdentity&) { return *this; }
    virtual ~TX3DNodeIdentity();

    std::uint64_t NodeSerial() const { return m_serial; }
    // Whether a live node with this serial is at the address. The address
    // is never dereferenced, so it may name freed memory.
    static bool IsLive(const TX3DNodeIdentity* node, std::uint64_t serial);

    // Whether the node is this one or can be reached from it through its
    // children (only the active ones with onlyActive). Compares addresses
    // only: node may name freed memory. A node without children answers
    // for itself alone; the node classes walk their children.
    virtual bool IsNodePresent(const TX3DNodeIdentity* node, bool onlyActive) const { return node == this; }

private:
    std::uint64_t m_serial;
};

// The output events of a bindable node.
class IX3DBindableNode {
public:
    virtual void SendIsBound(bool value, const TBindableStackTime& time) = 0;
    virtual void SendBindTime(double value, const TBindableStackTime& time) = 0;

protected:
    ~IX3DBindableNode() = default;
};

// The scene that owns the stacks: the time stamp of the events they send.
class IX3DBindableStackOwner {
public:
    virtual TBindableStackTime BindableStackTime() const = 0;

protected:
    ~IX3DBindableStackOwner() = default;
};

// What a bindable node calls when it receives set_bind, without knowing the scene.
class TX3DBindableStackBasic {
public:
    virtual ~TX3DBindableStackBasic() = default;
    virtual void HandleSetBind(TX3DNodeIdentity* node, bool value) = 0;
};

class TX3DBindableStack : public TX3DBindableStackBasic {
public:
    explicit TX3DBindableStack(IX3DBindableStackOwner* ownerScene);

    IX3DBindableStackOwner* OwnerScene() const { return m_ownerScene; }

    // The node list: index 0 is the bottom, Count() - 1 the top. An entry
    // whose node has been freed reads as null.
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    TX3DNodeIdentity* Items(std::int32_t index) const;
    // The first entry that is this (live) node, -1 when none.
    std::int32_t IndexOf(const TX3DNodeIdentity* node) const;

    // isBound, then bindTime with the seconds of the same time stamp; nothing for null.
    void SendBindEvents(TX3DNodeIdentity* node, bool value);
    // The bound node; null when the stack is empty or its top has been
    // freed. EInvalidBindableCast when the top is not a bindable node.
    TX3DNodeIdentity* Top() const;
    // The top as a class of the node classes; EInvalidBindableCast for another class.
    template <class T> T* TopAs() const
    {
        TX3DNodeIdentity* top = Top();
        if (!top)
            return nullptr;
        T* typed = dynamic_cast<T*>(top);
        if (!typed)
            throw EInvalidBindableCast("Invalid type cast");
        return typed;
    }
    // Appends without checks, events or notification.
    void Push(TX3DNodeIdentity* node);
    // On an empty stack only: push, the bind events when asked, and a bound change.
    void PushWhenEmpty(TX3DNodeIdentity* node, bool sendEvents);
    // Drops the nodes that are no longer under the root (every node for a
    // null root, silently). When the top went, the new top is bound.
    void RemoveDeletedNodes(const TX3DNodeIdentity* rootNode, bool sendEvents);

    void HandleSetBind(TX3DNodeIdentity* node, bool value) override;

    // Bound changes inside a batch are delivered once, when the last batch closes.
    void BeginBoundChangeBatch();
    void EndBoundChangeBatch();
    void NotifyBoundChanged();
    // Calls OnBoundNodeChanged; the typed stacks let the scene react first.
    virtual void BoundChanged();

    std::function<void(IX3DBindableStackOwner* scene)> OnBoundNodeChanged;
    std::int32_t BatchDepth() const { return m_batchDepth; }
    bool BoundChangePending() const { return m_boundChangePending; }

private:
    struct TEntry {
        TX3DNodeIdentity* Node;
        std::uint64_t Serial;
    };
    bool EntryLive(const TEntry& entry) const { return TX3DNodeIdentity::IsLive(entry.Node, entry.Serial); }

    IX3DBindableStackOwner* m_ownerScene;
    std::vector<TEntry> m_items;
    std::int32_t m_batchDepth = 0;
    bool m_boundChangePending = false;
};
