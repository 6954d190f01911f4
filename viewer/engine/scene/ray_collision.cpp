#include "viewer/engine/scene/ray_collision.h"

TRayCollisionNode& TRayCollision::AddNode()
{
    m_nodes.push_back(TRayCollisionNode{});
    return m_nodes.back();
}

TRayCollisionNode TRayCollision::FirstNode() const
{
    if (m_nodes.empty())
        throw ERayCollisionEmpty("TRayCollision.First: no nodes");
    return m_nodes.front();
}

TRayCollisionNode TRayCollision::LastNode() const
{
    if (m_nodes.empty())
        throw ERayCollisionEmpty("TRayCollision.Last: no nodes");
    return m_nodes.back();
}

std::int32_t TRayCollision::IndexOfItem(const T3D* object) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].HitObject == object)
            return static_cast<std::int32_t>(i);
    return -1;
}
