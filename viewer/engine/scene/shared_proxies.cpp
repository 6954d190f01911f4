#include "viewer/engine/scene/shared_proxies.h"

#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"

bool TSharedProxies::Shares(const TAbstractGeometryNode* source)
{
    // Their proxies come from their fields and the triangulation detail of
    // the state alone, never from the state's transformation.
    return dynamic_cast<const TX3DPrimitiveGeometryNode*>(source) != nullptr;
}

TAbstractGeometryNode* TSharedProxies::Find(const TAbstractGeometryNode* source, bool refined,
                                            const TX3DGraphTraverseState& state)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_bySource.find(source);
    if (found == m_bySource.end())
        return nullptr;
    for (const TEntry& entry : found->second)
        if (entry.Refined == refined && entry.State->Equals(state, true)) {
            entry.Proxy->IncKeepAlive();
            return entry.Proxy;
        }
    return nullptr;
}

void TSharedProxies::Add(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state,
                         TAbstractGeometryNode* proxy)
{
    auto copy = std::make_unique<TX3DGraphTraverseState>(state);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_sourceOfProxy.emplace(proxy, source).second)
        return;
    m_bySource[source].push_back({proxy, refined, std::move(copy)});
}

void TSharedProxies::Forget(const TAbstractGeometryNode* proxy)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto source = m_sourceOfProxy.find(proxy);
    if (source == m_sourceOfProxy.end())
        return;
    const auto entries = m_bySource.find(source->second);
    std::erase_if(entries->second, [proxy](const TEntry& entry) { return entry.Proxy == proxy; });
    if (entries->second.empty())
        m_bySource.erase(entries);
    m_sourceOfProxy.erase(source);
}
