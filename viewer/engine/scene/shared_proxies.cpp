#include "viewer/engine/scene/shared_proxies.h"

#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"

#include <functional>

bool TSharedProxies::Shares(const TAbstractGeometryNode* source)
{
    // Their proxies come from their fields and the triangulation detail of
    // the state alone, never from the state's transformation nor appearance.
    return dynamic_cast<const TX3DPrimitiveGeometryNode*>(source) != nullptr;
}

std::size_t TSharedProxies::TKeyHash::operator()(const TKey& k) const
{
    std::size_t h = std::hash<const void*>()(k.Source);
    for (const std::int32_t part : {std::int32_t(k.Refined), k.Detail.Slices, k.Detail.Stacks, k.Detail.Divisions})
        h = h * 1000003u ^ std::hash<std::int32_t>()(part);
    return h;
}

TSharedProxies::TKey TSharedProxies::KeyOf(const TAbstractGeometryNode* source, bool refined,
                                           const TX3DGraphTraverseState& state)
{
    return {source, refined, TriangulationDetail(state)};
}

TAbstractGeometryNode* TSharedProxies::Find(const TAbstractGeometryNode* source, bool refined,
                                            const TX3DGraphTraverseState& state)
{
    const TKey key = KeyOf(source, refined, state);
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_byKey.find(key);
    if (found == m_byKey.end())
        return nullptr;
    found->second->IncKeepAlive();
    return found->second;
}

void TSharedProxies::Add(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state,
                         TAbstractGeometryNode* proxy)
{
    const TKey key = KeyOf(source, refined, state);
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Another thread may have made one for the key meanwhile: the first stays the one handed out.
    if (m_keyOfProxy.count(proxy) != 0 || !m_byKey.emplace(key, proxy).second)
        return;
    m_keyOfProxy.emplace(proxy, key);
}

void TSharedProxies::Forget(const TAbstractGeometryNode* proxy)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto key = m_keyOfProxy.find(proxy);
    if (key == m_keyOfProxy.end())
        return;
    m_byKey.erase(key->second);
    m_keyOfProxy.erase(key);
}
