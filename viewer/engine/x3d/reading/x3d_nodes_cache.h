// The model cache: each model that EXTERNPROTO declarations load is read
// once per URL and shared by reference count, and a model that would load
// itself again while it is being read is refused. Textures and videos are
// cached by the same object.
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/texture_cache.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One cached model.
struct TCachedNode {
    std::string Url;
    std::int32_t References = 0;
    // Owned by the cache.
    TX3DRootNode* Node = nullptr;
};

class TX3DNodesCache : public TTexturesVideosCache {
public:
    TX3DNodesCache() = default;
    // Drops empty slots; models still referenced stay with their holders.
    ~TX3DNodesCache() override;

    // The root of the model at the URL (exact text), loaded on first use and
    // shared; EX3DError when the URL is being loaded already (a model that
    // references itself) or when loads nest too deeply. The loader's errors
    // pass on, and nothing is cached then.
    TX3DRootNode* Load3D(const std::string& url);
    // Gives one reference back and sets the variable to null; EInternalError
    // for a node the cache did not hand out.
    void Free3D(TX3DRootNode*& node);
    bool Empty() const override;

    std::int32_t CachedNodesCount() const;
    // The entry of the URL; null when none.
    const TCachedNode* FindUrl(const std::string& url) const;

private:
    // Slots are emptied, not removed, while a model being freed releases the
    // models of its own EXTERNPROTOs, so the positions of others stay.
    std::vector<std::unique_ptr<TCachedNode>> m_cachedNodes;
    bool m_insideFree3D = false;
};

// At most this many models are loaded inside one another.
inline constexpr std::int32_t MaxNestedModelLoads = 16;

// Keeps a URL on the list of models being loaded while it lives, for the
// loads of EXTERNPROTO and Inline alike. EX3DError when the URL is being
// loaded already (a model that reaches itself) or when loads nest too deeply.
class TX3DNestedModelLoad {
public:
    explicit TX3DNestedModelLoad(const std::string& url);
    ~TX3DNestedModelLoad();
    TX3DNestedModelLoad(const TX3DNestedModelLoad&) = delete;
    TX3DNestedModelLoad& operator=(const TX3DNestedModelLoad&) = delete;

private:
    std::string m_url;
};

// The process-wide model cache.
TX3DNodesCache& X3DNodesCache();
// The URLs being loaded by EXTERNPROTO and Inline, outermost first.
TStringListCaseSens& X3DLoadingUrls();
