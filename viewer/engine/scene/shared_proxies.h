// The proxies of the X3D primitives (Box, Cone, Cylinder, Sphere) that the
// shapes of one scene share: a proxy is made from its node and the parts
// of the state that Equals compares, so the shapes of one node USEd many
// times, in equal states wherever they are placed, can use one proxy in
// place of a face set of their own each. Every holder keeps the proxy
// alive (TX3DNode::IncKeepAlive); the first release of a proxy takes it
// off the list, so that a proxy its node's change made stale is never
// handed out again. Shapes on several threads may ask at once.
#pragma once

#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class TAbstractGeometryNode;

class TSharedProxies {
public:
    // Whether proxies of this source node may be shared.
    static bool Shares(const TAbstractGeometryNode* source);
    // A proxy made before for the source in a state equal to this one
    // (ignoring its transformation), kept alive for the caller; null when none.
    TAbstractGeometryNode* Find(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state);
    // A proxy just made for the source in that state, to be found from now on.
    void Add(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state,
             TAbstractGeometryNode* proxy);
    // The proxy is no longer handed out (a holder releases it).
    void Forget(const TAbstractGeometryNode* proxy);

private:
    struct TEntry {
        TAbstractGeometryNode* Proxy;
        bool Refined;
        std::unique_ptr<TX3DGraphTraverseState> State;
    };
    std::mutex m_mutex;
    std::unordered_map<const TAbstractGeometryNode*, std::vector<TEntry>> m_bySource;
    std::unordered_map<const TAbstractGeometryNode*, const TAbstractGeometryNode*> m_sourceOfProxy;
};
