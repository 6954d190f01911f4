// The proxies of the X3D primitives (Box, Cone, Cylinder, Sphere) that the
// shapes of one scene share: a primitive's proxy is made from its own fields
// and the triangulation detail of its state alone, so every shape of one
// node (USEd many times, or the shared part of many prototype instances),
// whatever its appearance and wherever it is placed, can use one proxy in
// place of a face set of its own. So can the shapes of distinct nodes of one
// class, name and field values (a scene of a million placed boxes of one
// size), when their proxy draws something. Every holder keeps the proxy
// alive (TX3DNode::IncKeepAlive); the first release of a proxy takes it off
// the list, so that a proxy its node's change made stale is never handed out
// again. Shapes on several threads may ask at once.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <cstddef>

#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class TAbstractGeometryNode;

class TSharedProxies {
public:
    // Whether proxies of this source node may be shared.
    static bool Shares(const TAbstractGeometryNode* source);
    // A proxy made before for the source, or for a node of equal inputs, in a
    // state of the same triangulation detail, kept alive for the caller; null
    // when none.
    TAbstractGeometryNode* Find(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state);
    // A proxy just made for the source in that state, to be found from now on.
    void Add(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state,
             TAbstractGeometryNode* proxy);
    // The proxy is no longer handed out (a holder releases it).
    void Forget(const TAbstractGeometryNode* proxy);

private:
    // What a proxy is made of besides its source's fields; the box the
    // fields give tells most nodes of one class apart.
    struct TKey {
        const std::type_info* Class;
        bool Refined;
        TTriangulationDetail Detail;
        TBox3D LocalBox;

        bool operator==(const TKey& o) const;
    };
    struct TKeyHash {
        std::size_t operator()(const TKey& k) const;
    };
    struct TEntry {
        // Alive while its entry is listed: its shape holds the proxy.
        const TAbstractGeometryNode* Source;
        TAbstractGeometryNode* Proxy;
        // Handed to nodes of equal inputs too (the proxy draws something:
        // an empty one leaves each node its own warning).
        bool ForEqualNodes;
    };
    static TKey KeyOf(const TAbstractGeometryNode* source, bool refined, const TX3DGraphTraverseState& state);
    // The same class, name, base URL and field values: the same proxy.
    static bool SameInputs(const TAbstractGeometryNode& a, const TAbstractGeometryNode& b);

    std::mutex m_mutex;
    std::unordered_map<TKey, std::vector<TEntry>, TKeyHash> m_byKey;
    std::unordered_map<const TAbstractGeometryNode*, TKey> m_keyOfProxy;
};
