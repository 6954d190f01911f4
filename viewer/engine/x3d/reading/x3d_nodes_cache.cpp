#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/x3d/x3d_load_model.h"

#include <algorithm>

TX3DNodesCache::~TX3DNodesCache()
{
    std::erase(m_cachedNodes, nullptr);
}

TX3DRootNode* TX3DNodesCache::Load3D(const std::string& url)
{
    for (const std::unique_ptr<TCachedNode>& entry : m_cachedNodes)
        if (entry && entry->Url == url) {
            ++entry->References;
            return entry->Node;
        }

    TX3DRootNode* node;
    {
        TX3DNestedModelLoad nested(url);
        node = LoadModelFromUrl(url, false, false);
    }

    auto entry = std::make_unique<TCachedNode>();
    entry->Url = url;
    entry->References = 1;
    entry->Node = node;
    m_cachedNodes.push_back(std::move(entry));
    return node;
}

void TX3DNodesCache::Free3D(TX3DRootNode*& node)
{
    if (!node)
        return;
    for (std::size_t i = 0; i < m_cachedNodes.size(); ++i) {
        TCachedNode* entry = m_cachedNodes[i].get();
        if (!entry || entry->Node != node)
            continue;
        node = nullptr;
        if (entry->References > 1) {
            --entry->References;
            return;
        }
        if (m_insideFree3D) {
            // A model being freed releases the models of its EXTERNPROTOs:
            // the outer call still holds its index into the list.
            TX3DRootNode* model = entry->Node;
            m_cachedNodes[i].reset();
            delete model;
        } else {
            m_insideFree3D = true;
            TX3DRootNode* model = entry->Node;
            entry->Node = nullptr;
            entry->References = 0;
            try {
                delete model;
            } catch (...) {
                m_insideFree3D = false;
                throw;
            }
            m_insideFree3D = false;
            // Found again: nested releases emptied slots but moved nothing.
            m_cachedNodes.erase(m_cachedNodes.begin() + static_cast<std::ptrdiff_t>(i));
            std::erase(m_cachedNodes, nullptr);
        }
        NotifyIfEmpty();
        return;
    }
    throw EInternalError(Format("Free3D: no reference found for 3D model %s", {PointerToStr(node)}));
}

bool TX3DNodesCache::Empty() const
{
    return TTexturesVideosCache::Empty()
        && std::none_of(m_cachedNodes.begin(), m_cachedNodes.end(), [](const auto& entry) { return entry != nullptr; });
}

std::int32_t TX3DNodesCache::CachedNodesCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(m_cachedNodes.begin(), m_cachedNodes.end(), [](const auto& entry) { return entry != nullptr; }));
}

const TCachedNode* TX3DNodesCache::FindUrl(const std::string& url) const
{
    for (const std::unique_ptr<TCachedNode>& entry : m_cachedNodes)
        if (entry && entry->Url == url)
            return entry.get();
    return nullptr;
}

TX3DNestedModelLoad::TX3DNestedModelLoad(const std::string& url) : m_url(url)
{
    TStringListCaseSens& loading = X3DLoadingUrls();
    if (loading.IndexOf(url) >= 0)
        throw EX3DError(Format("3D model references itself (through EXTERNPROTO or Inline), cannot load: %s", {url}));
    // Distinct URLs can still chain without end (each file naming another).
    if (loading.Count() >= MaxNestedModelLoads)
        throw EX3DError(Format("3D models nested deeper than %d files (through EXTERNPROTO or Inline), cannot load: %s",
                               {MaxNestedModelLoads, url}));
    loading.Add(url);
}

TX3DNestedModelLoad::~TX3DNestedModelLoad()
{
    // Also after a failed load: it must not look like one still running to later loads.
    TStringListCaseSens& loading = X3DLoadingUrls();
    const std::int32_t index = loading.IndexOf(m_url);
    if (index >= 0)
        loading.Delete(index);
}

TX3DNodesCache& X3DNodesCache()
{
    // Never freed: models released while the program ends still find it.
    static auto* cache = new TX3DNodesCache();
    return *cache;
}

TStringListCaseSens& X3DLoadingUrls()
{
    static auto* urls = new TStringListCaseSens();
    return *urls;
}
