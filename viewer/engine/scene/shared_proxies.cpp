#include "viewer/engine/scene/shared_proxies.h"

#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

bool TSharedProxies::Shares(const TAbstractGeometryNode* source)
{
    // Their proxies come from their fields and the triangulation detail of
    // the state alone, never from the state's transformation nor appearance.
    return dynamic_cast<const TX3DPrimitiveGeometryNode*>(source) != nullptr;
}

bool TSharedProxies::TKey::operator==(const TKey& o) const
{
    // The boxes byte-wise: a box of NaN finds itself too.
    return *Class == *o.Class && Refined == o.Refined && Detail.Slices == o.Detail.Slices
        && Detail.Stacks == o.Detail.Stacks && Detail.Divisions == o.Detail.Divisions
        && std::memcmp(&LocalBox, &o.LocalBox, sizeof LocalBox) == 0;
}

std::size_t TSharedProxies::TKeyHash::operator()(const TKey& k) const
{
    std::size_t h = k.Class->hash_code();
    for (const std::int32_t part : {std::int32_t(k.Refined), k.Detail.Slices, k.Detail.Stacks, k.Detail.Divisions})
        h = h * 1000003u ^ std::hash<std::int32_t>()(part);
    const std::string_view box(reinterpret_cast<const char*>(&k.LocalBox), sizeof k.LocalBox);
    return h * 1000003u ^ std::hash<std::string_view>()(box);
}

TSharedProxies::TKey TSharedProxies::KeyOf(const TAbstractGeometryNode* source, bool refined,
                                           const TX3DGraphTraverseState& state)
{
    // A primitive's box comes from its fields by a formula, without a proxy.
    const TBox3D box = const_cast<TAbstractGeometryNode*>(source)->LocalBoundingBox(state, nullptr, nullptr);
    return {&typeid(*source), refined, TriangulationDetail(state), box};
}

bool TSharedProxies::SameInputs(const TAbstractGeometryNode& a, const TAbstractGeometryNode& b)
{
    if (typeid(a) != typeid(b) || a.NodeName != b.NodeName || a.BaseUrl.Text() != b.BaseUrl.Text()
        || a.FieldsCount() != b.FieldsCount())
        return false;
    for (std::int32_t i = 0; i < a.FieldsCount(); ++i)
        if (!a.Field(i)->FastEqualsValue(*b.Field(i)))
            return false;
    return true;
}

TAbstractGeometryNode* TSharedProxies::Find(const TAbstractGeometryNode* source, bool refined,
                                            const TX3DGraphTraverseState& state)
{
    const TKey key = KeyOf(source, refined, state);
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_byKey.find(key);
    if (found == m_byKey.end())
        return nullptr;
    for (const TEntry& entry : found->second)
        if (entry.Source == source || (entry.ForEqualNodes && SameInputs(*entry.Source, *source))) {
            entry.Proxy->IncKeepAlive();
            return entry.Proxy;
        }
    return nullptr;
}

void TSharedProxies::Add(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state,
                         TAbstractGeometryNode* proxy)
{
    const TKey key = KeyOf(source, refined, state);
    const bool forEqualNodes =
        const_cast<TAbstractGeometryNode*>(source)->TrianglesCount(state, refined, nullptr, nullptr) > 0;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_keyOfProxy.count(proxy) != 0)
        return;
    std::vector<TEntry>& entries = m_byKey[key];
    // Another thread may have made one for the source meanwhile: the first stays the one handed out.
    const bool listed = std::any_of(entries.begin(), entries.end(), [&](const TEntry& entry) {
        return entry.Source == source || (entry.ForEqualNodes && forEqualNodes && SameInputs(*entry.Source, *source));
    });
    if (listed)
        return;
    entries.push_back({source, proxy, forEqualNodes});
    m_keyOfProxy.emplace(proxy, key);
}

void TSharedProxies::Forget(const TAbstractGeometryNode* proxy)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto key = m_keyOfProxy.find(proxy);
    if (key == m_keyOfProxy.end())
        return;
    const auto entries = m_byKey.find(key->second);
    std::erase_if(entries->second, [proxy](const TEntry& entry) { return entry.Proxy == proxy; });
    if (entries->second.empty())
        m_byKey.erase(entries);
    m_keyOfProxy.erase(key);
}
