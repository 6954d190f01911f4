#include "viewer/engine/base/bindable_stack.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

std::atomic<std::uint64_t> g_nextSerial{1};

// Live nodes by address. Never destroyed: nodes may outlive other static objects.
struct TLiveNodes {
    std::mutex Mutex;
    std::unordered_map<const TX3DNodeIdentity*, std::uint64_t> Serials;
};

TLiveNodes& LiveNodes()
{
    static TLiveNodes* live = new TLiveNodes();
    return *live;
}

void Register(const TX3DNodeIdentity* node, std::uint64_t serial)
{
    TLiveNodes& live = LiveNodes();
    std::lock_guard<std::mutex> lock(live.Mutex);
    live.Serials[node] = serial;
}

IX3DBindableNode* AsBindable(TX3DNodeIdentity* node)
{
    IX3DBindableNode* bindable = dynamic_cast<IX3DBindableNode*>(node);
    if (!bindable)
        throw EInvalidBindableCast("Invalid type cast");
    return bindable;
}

}  // namespace

TX3DNodeIdentity::TX3DNodeIdentity() : m_serial(g_nextSerial++)
{
    Register(this, m_serial);
}

TX3DNodeIdentity::TX3DNodeIdentity(const TX3DNodeIdentity&) : m_serial(g_nextSerial++)
{
    Register(this, m_serial);
}

TX3DNodeIdentity::~TX3DNodeIdentity()
{
    TLiveNodes& live = LiveNodes();
    std::lock_guard<std::mutex> lock(live.Mutex);
    live.Serials.erase(this);
}

bool TX3DNodeIdentity::IsLive(const TX3DNodeIdentity* node, std::uint64_t serial)
{
    if (!node)
        return false;
    TLiveNodes& live = LiveNodes();
    std::lock_guard<std::mutex> lock(live.Mutex);
    auto it = live.Serials.find(node);
    return it != live.Serials.end() && it->second == serial;
}

TX3DBindableStack::TX3DBindableStack(IX3DBindableStackOwner* ownerScene) : m_ownerScene(ownerScene) { }

TX3DNodeIdentity* TX3DBindableStack::Items(std::int32_t index) const
{
    if (index < 0 || index >= Count())
        throw EConvertError(Format("List index (%d) out of bounds", {index}));
    const TEntry& entry = m_items[static_cast<std::size_t>(index)];
    return EntryLive(entry) ? entry.Node : nullptr;
}

std::int32_t TX3DBindableStack::IndexOf(const TX3DNodeIdentity* node) const
{
    if (!node)
        return -1;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Node == node && m_items[i].Serial == node->NodeSerial())
            return static_cast<std::int32_t>(i);
    return -1;
}

void TX3DBindableStack::SendBindEvents(TX3DNodeIdentity* node, bool value)
{
    if (!node)
        return;
    IX3DBindableNode* bindable = AsBindable(node);
    const TBindableStackTime time = m_ownerScene->BindableStackTime();
    bindable->SendIsBound(value, time);
    bindable->SendBindTime(time.Seconds, time);
}

TX3DNodeIdentity* TX3DBindableStack::Top() const
{
    if (m_items.empty())
        return nullptr;
    const TEntry& top = m_items.back();
    if (!EntryLive(top))
        return nullptr;
    AsBindable(top.Node);
    return top.Node;
}

void TX3DBindableStack::Push(TX3DNodeIdentity* node)
{
    m_items.push_back(TEntry{node, node ? node->NodeSerial() : 0});
}

void TX3DBindableStack::PushWhenEmpty(TX3DNodeIdentity* node, bool sendEvents)
{
    if (!m_items.empty())
        return;
    Push(node);
    if (sendEvents)
        SendBindEvents(node, true);
    NotifyBoundChanged();
}

void TX3DBindableStack::RemoveDeletedNodes(const TX3DNodeIdentity* rootNode, bool sendEvents)
{
    if (!rootNode) {
        m_items.clear();
        return;
    }
    bool topRemoved = false;
    std::size_t i = 0;
    while (i < m_items.size()) {
        const TEntry& entry = m_items[i];
        // A freed node is judged by identity alone; its memory is not read.
        const bool present = EntryLive(entry) && rootNode->IsNodePresent(entry.Node, false);
        if (present) {
            ++i;
        } else {
            topRemoved = i == m_items.size() - 1;
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (topRemoved && sendEvents && !m_items.empty())
        SendBindEvents(Top(), true);
    if (topRemoved)
        NotifyBoundChanged();
}

void TX3DBindableStack::HandleSetBind(TX3DNodeIdentity* node, bool value)
{
    const std::int32_t index = IndexOf(node);
    const std::int32_t topIndex = Count() - 1;
    if (value) {
        if (index == -1) {
            SendBindEvents(Top(), false);
            Push(node);
            SendBindEvents(node, true);
            NotifyBoundChanged();
        } else if (index != topIndex) {
            SendBindEvents(Top(), false);
            // The nodes above it move down one place, keeping their order.
            const TEntry moved = m_items[static_cast<std::size_t>(index)];
            m_items.erase(m_items.begin() + index);
            m_items.push_back(moved);
            SendBindEvents(node, true);
            NotifyBoundChanged();
        }
    } else if (index != -1) {
        if (index != topIndex) {
            m_items.erase(m_items.begin() + index);
        } else {
            SendBindEvents(node, false);
            m_items.pop_back();
            SendBindEvents(Top(), true);
            NotifyBoundChanged();
        }
    }
}

void TX3DBindableStack::BeginBoundChangeBatch()
{
    ++m_batchDepth;
}

void TX3DBindableStack::EndBoundChangeBatch()
{
    --m_batchDepth;
    if (m_batchDepth == 0 && m_boundChangePending) {
        m_boundChangePending = false;
        BoundChanged();
    }
}

void TX3DBindableStack::NotifyBoundChanged()
{
    if (m_batchDepth == 0)
        BoundChanged();
    else
        m_boundChangePending = true;
}

void TX3DBindableStack::BoundChanged()
{
    if (OnBoundNodeChanged)
        OnBoundNodeChanged(m_ownerScene);
}
