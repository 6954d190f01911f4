// The answer of a ray query through the 3D tree: one node per level of the
// hit path, the deepest object first, each enclosing list after it.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/engine/base/vectors.h"
#include "viewer/engine/scene/triangle.h"

class T3D;

struct TRayCollisionNode {
    T3D* HitObject;
    // In the space of the object's parent, like the ray.
    TVector3Single HitPoint;
    // Null for a hit on a bounding box and for list levels.
    const TTriangle* HitTriangle;
    TVector3Single NodeRayOrigin;
    TVector3Single NodeRayDirection;
};

ZIDARI_EXCEPTION_CLASS(ERayCollisionEmpty, Exception);

class TRayCollision {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(m_nodes.size()); }
    // The nodes in place, for the levels that fill or correct the last one.
    TRayCollisionNode& NodeArray(std::int32_t index) { return m_nodes.at(static_cast<std::size_t>(index)); }
    // The new last node, zero-filled.
    TRayCollisionNode& AddNode();
    TRayCollisionNode GetNode(std::int32_t index) const { return m_nodes.at(static_cast<std::size_t>(index)); }
    // ERayCollisionEmpty when there is no node.
    TRayCollisionNode FirstNode() const;
    TRayCollisionNode LastNode() const;
    // -1 when no node has the object.
    std::int32_t IndexOfItem(const T3D* object) const;

    // Along the ray, as the object that made the hit measured it.
    float HitDistance = 0;

private:
    std::vector<TRayCollisionNode> m_nodes;
};
