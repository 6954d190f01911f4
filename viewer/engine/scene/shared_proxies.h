// The proxies of the X3D primitives (Box, Cone, Cylinder, Sphere) that the
// shapes of one scene share: a primitive's proxy is made from its own fields
// and the triangulation detail of its state alone, so every shape of one
// node (USEd many times, or the shared part of many prototype instances),
// whatever its appearance and wherever it is placed, can use one proxy in
// place of a face set of its own. Every holder keeps the proxy alive
// (TX3DNode::IncKeepAlive); the first release of a proxy takes it off the
// list, so that a proxy its node's change made stale is never handed out
// again. Shapes on several threads may ask at once.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <cstddef>

#include <mutex>
#include <unordered_map>

class TAbstractGeometryNode;

class TSharedProxies {
public:
    // Whether proxies of this source node may be shared.
    static bool Shares(const TAbstractGeometryNode* source);
    // A proxy made before for the source in a state of the same
    // triangulation detail, kept alive for the caller; null when none.
    TAbstractGeometryNode* Find(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state);
    // A proxy just made for the source in that state, to be found from now on.
    void Add(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state,
             TAbstractGeometryNode* proxy);
    // The proxy is no longer handed out (a holder releases it).
    void Forget(const TAbstractGeometryNode* proxy);

private:
    // What a proxy is made of besides its source's fields.
    struct TKey {
        const TAbstractGeometryNode* Source;
        bool Refined;
        TTriangulationDetail Detail;

        bool operator==(const TKey& o) const
        {
            return Source == o.Source && Refined == o.Refined && Detail.Slices == o.Detail.Slices
                && Detail.Stacks == o.Detail.Stacks && Detail.Divisions == o.Detail.Divisions;
        }
    };
    struct TKeyHash {
        std::size_t operator()(const TKey& k) const;
    };
    static TKey KeyOf(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state);

    std::mutex m_mutex;
    std::unordered_map<TKey, TAbstractGeometryNode*, TKeyHash> m_byKey;
    std::unordered_map<const TAbstractGeometryNode*, TKey> m_keyOfProxy;
};
