#include "viewer/engine/scene/objects_3d.h"

#include <algorithm>

namespace {

// The ground at distance t along the ray from position against gravity up.
bool BoxHeight(const TBox3D& box, const TVector3Single& position, const TVector3Single& gravityUp, float& height)
{
    TVector3Single point;
    float t;
    if (!box.TryRayClosestIntersectionT(point, t, position, -gravityUp) || t < 0)
        return false;
    height = t;
    return true;
}

bool StateCollides(const TBox3D& box, const TVector3Single& pos, const TBox3D& stateBox, bool isRadius, float radius)
{
    return isRadius ? box.SphereCollision(pos, radius) : box.Collision(stateBox);
}

}  // namespace

// ---------------------------------------------------------------------------
// T3D

bool RenderDebug3D = false;
bool RenderDebugCaptions = false;

T3D::T3D(TComponent* owner) : TComponent(owner) { }

T3D::~T3D()
{
    GLContextClose();
    // Lists must see a whole T3D when they drop it.
    SendFreeNotifications();
}

void T3D::SetCursorKind(std::int32_t kind)
{
    if (kind == m_cursorKind)
        return;
    m_cursorKind = kind;
    CursorChange();
}

void T3D::CursorChange()
{
    if (m_parent)
        m_parent->CursorChange();
}

bool T3D::GetExists() const
{
    return Exists && m_disabledCount == 0;
}

bool T3D::GetCollides() const
{
    return Collides && GetExists();
}

void T3D::VisibleChangeHere(TVisibleChanges changes)
{
    if (m_parent)
        m_parent->VisibleChangeHere(changes);
}

T3DWorld* T3D::World() const
{
    return m_parent ? m_parent->World() : nullptr;
}

bool T3D::Sphere(float& radius) const
{
    radius = 0;
    return false;
}

bool T3D::HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                          const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                          const TTriangle*& aboveGround)
{
    aboveHeight = NoGroundHeight;
    aboveGround = nullptr;
    if (!GetCollides())
        return false;
    return BoxHeight(BoundingBox(), position, gravityUp, aboveHeight);
}

bool T3D::MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                      bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                      const TTriangleIgnoreFunc& trianglesToIgnore)
{
    const bool allowed = MoveAllowedExact(oldPos, proposedNewPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    if (allowed)
        newPos = proposedNewPos;
    return allowed;
}

bool T3D::MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius, float radius,
                           const TBox3D& oldBox, const TBox3D& newBox, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetCollides())
        return true;
    const TBox3D box = BoundingBox();
    const bool oldCollides = StateCollides(box, oldPos, oldBox, isRadius, radius);
    const bool newCollides = StateCollides(box, newPos, newBox, isRadius, radius);
    if (newCollides && !oldCollides)
        return false;
    if (newCollides && oldCollides) {
        // Already inside: may move out, not deeper.
        const TVector3Single middle = Middle();
        return PointsDistanceSqr(newPos, middle) >= PointsDistanceSqr(oldPos, middle);
    }
    if (!newCollides && !oldCollides)
        return !box.SegmentCollision(oldPos, newPos);
    return true;
}

bool T3D::SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                           const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight)
{
    // Objects that do not collide still block sight.
    if (!(GetCollides() || (allowedInsideLineOfSight && GetExists())))
        return false;
    return BoundingBox().SegmentCollision(pos1, pos2);
}

bool T3D::SphereCollision(const TVector3Single& pos, float radius, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    return GetCollides() && BoundingBox().SphereCollision(pos, radius);
}

bool T3D::BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    return GetCollides() && BoundingBox().Collision(box);
}

std::unique_ptr<TRayCollision> T3D::RayCollision(const TVector3Single& rayOrigin, const TVector3Single& rayDirection,
                                                 const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetExists())
        return nullptr;
    TVector3Single point;
    float t;
    if (!BoundingBox().TryRayEntranceT(point, t, rayOrigin, rayDirection))
        return nullptr;
    auto result = std::make_unique<TRayCollision>();
    result->HitDistance = t;
    TRayCollisionNode& node = result->AddNode();
    node.HitObject = this;
    node.HitPoint = point;
    node.HitTriangle = nullptr;
    node.NodeRayOrigin = rayOrigin;
    node.NodeRayDirection = rayDirection;
    return result;
}

namespace {

// Runs the query with the object disabled, so that it never meets itself.
template <class TQuery> auto WithoutSelf(T3D& object, TQuery query)
{
    object.Disable();
    struct TEnableAgain {
        T3D& Object;
        ~TEnableAgain() { Object.Enable(); }
    } enableAgain{object};
    return query();
}

}  // namespace

bool T3D::QueryHeight(const TVector3Single& position, float& aboveHeight, const TTriangle*& aboveGround)
{
    aboveHeight = NoGroundHeight;
    aboveGround = nullptr;
    T3DWorld* world = World();
    if (!world)
        return false;
    return WithoutSelf(*this, [&] { return world->HeightInWorld(position, aboveHeight, aboveGround); });
}

bool T3D::QueryHeight(const TVector3Single& position, float& aboveHeight)
{
    const TTriangle* ground;
    return QueryHeight(position, aboveHeight, ground);
}

bool T3D::QueryLineOfSight(const TVector3Single& pos1, const TVector3Single& pos2)
{
    T3DWorld* world = World();
    if (!world)
        return true;
    return WithoutSelf(*this, [&] { return world->LineOfSightInWorld(pos1, pos2); });
}

namespace {

// What a move of the object asks the world with: its sphere, and its box before and after.
struct TMoveShape {
    bool IsRadius;
    float Radius;
    TBox3D OldBox, NewBox;
};

TMoveShape MoveShapeOf(const T3D& object, TBox3D box, const TVector3Single& move)
{
    TMoveShape shape;
    shape.IsRadius = object.Sphere(shape.Radius);
    if (!shape.IsRadius)
        shape.Radius = 0;
    shape.OldBox = box;
    shape.NewBox = box.Translate(move);
    return shape;
}

}  // namespace

bool T3D::QueryMoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, bool becauseOfGravity,
                           TVector3Single& newPos)
{
    T3DWorld* world = World();
    if (!world)
        return false;
    const TMoveShape s = MoveShapeOf(*this, BoundingBox(), proposedNewPos - oldPos);
    return WithoutSelf(*this, [&] {
        return world->MoveAllowedInWorld(oldPos, proposedNewPos, newPos, s.IsRadius, s.Radius, s.OldBox, s.NewBox,
                                         becauseOfGravity);
    });
}

bool T3D::QueryMoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool becauseOfGravity)
{
    T3DWorld* world = World();
    if (!world)
        return false;
    const TMoveShape s = MoveShapeOf(*this, BoundingBox(), newPos - oldPos);
    return WithoutSelf(*this, [&] {
        return world->MoveAllowedInWorldExact(oldPos, newPos, s.IsRadius, s.Radius, s.OldBox, s.NewBox,
                                              becauseOfGravity);
    });
}

std::unique_ptr<TRayCollision> T3D::Ray(const TVector3Single& rayOrigin, const TVector3Single& rayDirection)
{
    T3DWorld* world = World();
    if (!world)
        return nullptr;
    return WithoutSelf(*this, [&] { return world->RayCastInWorld(rayOrigin, rayDirection); });
}

bool T3D::MoveBy(const TVector3Single& translation, bool becauseOfGravity, bool enableWallSliding)
{
    const TVector3Single oldMiddle = Middle();
    const TVector3Single proposed = oldMiddle + translation;
    TVector3Single newMiddle = proposed;
    const bool allowed = enableWallSliding ? QueryMoveAllowed(oldMiddle, proposed, becauseOfGravity, newMiddle)
                                           : QueryMoveAllowedExact(oldMiddle, proposed, becauseOfGravity);
    if (allowed)
        Translate(newMiddle - oldMiddle);
    return allowed;
}

// ---------------------------------------------------------------------------
// T3DListCore

T3DListCore::~T3DListCore()
{
    while (!m_items.empty())
        Delete(Count() - 1);
}

void T3DListCore::Add(T3D* item)
{
    m_items.push_back(item);
    Notify(item, lnAdded);
}

void T3DListCore::Delete(std::int32_t index)
{
    T3D* item = Items(index);
    m_items.erase(m_items.begin() + index);
    Notify(item, lnDeleted);
}

void T3DListCore::Remove(T3D* item)
{
    for (std::int32_t i = Count() - 1; i >= 0; --i)
        if (m_items[static_cast<std::size_t>(i)] == item)
            Delete(i);
}

void T3DListCore::Clear()
{
    while (!m_items.empty())
        Delete(Count() - 1);
}

void T3DListCore::Notify(T3D* item, TListNotification action)
{
    if (!m_owner)
        return;
    switch (action) {
    case lnAdded:
        if (!item->m_parent)
            item->m_parent = m_owner;
        m_owner->FreeNotification(item);
        break;
    case lnExtracted:
    case lnDeleted:
        if (item->m_parent == m_owner)
            item->m_parent = nullptr;
        // An item held twice stays registered while one occurrence is left.
        if (std::find(m_items.begin(), m_items.end(), item) == m_items.end())
            m_owner->RemoveFreeNotification(item);
        break;
    default: throw EInternalError("T3DListCore.Notify action?");
    }
    if (m_owner->List())
        m_owner->CursorChange();
}

// ---------------------------------------------------------------------------
// T3DList

T3DList::T3DList(TComponent* owner) : T3D(owner), m_list(std::make_unique<T3DListCore>(this)) { }

T3DList::~T3DList()
{
    // Cleared first, so the departing children do not call back into the list.
    std::unique_ptr<T3DListCore> list = std::move(m_list);
    list.reset();
}

void T3DList::Notification(TComponent* component, TOperation operation)
{
    T3D::Notification(component, operation);
    if (operation != opRemove || !m_list)
        return;
    if (auto* child = dynamic_cast<T3D*>(component))
        m_list->Remove(child);
}

TBox3D T3DList::BoundingBox()
{
    TBox3D result = EmptyBox3D;
    if (!GetExists())
        return result;
    AnyChild([&](T3D* child) {
        result = Box3DSum(result, child->BoundingBox());
        return false;
    });
    return result;
}

void T3DList::Render(const TFrustum& frustum, TRenderParams& params)
{
    if (!GetExists())
        return;
    AnyChild([&](T3D* child) {
        child->Render(frustum, params);
        return false;
    });
}

void T3DList::RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer, bool parentTransformIsIdentity,
                                 const TMatrix4Single& parentTransform)
{
    if (!GetExists() || !CastShadowVolumes)
        return;
    AnyChild([&](T3D* child) {
        child->RenderShadowVolume(shadowVolumeRenderer, parentTransformIsIdentity, parentTransform);
        return false;
    });
}

void T3DList::PrepareResources(TPrepareResourcesOptions options, bool progressStep, TLightInstancesList* baseLights)
{
    AnyChild([&](T3D* child) {
        child->PrepareResources(options, progressStep, baseLights);
        return false;
    });
}

std::int32_t T3DList::PrepareResourcesSteps()
{
    std::int32_t steps = 0;
    AnyChild([&](T3D* child) {
        steps += child->PrepareResourcesSteps();
        return false;
    });
    return steps;
}

bool T3DList::Press(const TInputPressRelease& event)
{
    if (!GetExists())
        return T3D::Press(event);
    return AnyChild([&](T3D* child) { return child->Press(event); });
}

bool T3DList::Release(const TInputPressRelease& event)
{
    if (!GetExists())
        return T3D::Release(event);
    return AnyChild([&](T3D* child) { return child->Release(event); });
}

void T3DList::Idle(float compSpeed, TRemoveRequest& removeMe)
{
    if (!GetExists())
        return;
    if (T3D* extra = ExtraChild()) {
        TRemoveRequest ignored = rrKeep;
        extra->Idle(compSpeed, ignored);
    }
    std::int32_t i = 0;
    while (m_list && i < m_list->Count()) {
        T3D* child = m_list->Items(i);
        TRemoveRequest childRemove = rrKeep;
        child->Idle(compSpeed, childRemove);
        // The child may have changed the list: find it again before removing.
        if (childRemove != rrKeep && (i >= m_list->Count() || m_list->Items(i) != child)) {
            ++i;
            continue;
        }
        if (childRemove == rrRemove)
            m_list->Delete(i);
        else if (childRemove == rrRemoveAndFree) {
            m_list->Delete(i);
            delete child;
        } else
            ++i;
    }
}

void T3DList::VisibleChangeNotification(TVisibleChanges changes)
{
    AnyChild([&](T3D* child) {
        child->VisibleChangeNotification(changes);
        return false;
    });
}

void T3DList::GLContextClose()
{
    AnyChild([&](T3D* child) {
        child->GLContextClose();
        return false;
    });
    T3D::GLContextClose();
}

void T3DList::UpdateGeneratedTextures(const TRenderFromViewFunction& renderFunc, float projectionNear,
                                      float projectionFar, const TRectangle& originalViewport)
{
    AnyChild([&](T3D* child) {
        child->UpdateGeneratedTextures(renderFunc, projectionNear, projectionFar, originalViewport);
        return false;
    });
}

bool T3DList::Dragging() const
{
    return AnyChild([](T3D* child) { return child->Dragging(); });
}

// ---------------------------------------------------------------------------
// Collisions through the children

bool T3DList::HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                              const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                              const TTriangle*& aboveGround)
{
    aboveHeight = NoGroundHeight;
    aboveGround = nullptr;
    bool result = false;
    if (!GetCollides())
        return result;
    AnyChild([&](T3D* child) {
        float height;
        const TTriangle* ground;
        const bool found = child->HeightCollision(position, gravityUp, trianglesToIgnore, height, ground);
        if (height < aboveHeight) {
            result = found;
            aboveHeight = height;
            aboveGround = ground;
        }
        return false;
    });
    return result;
}

bool T3DList::MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                          bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                          const TTriangleIgnoreFunc& trianglesToIgnore)
{
    newPos = proposedNewPos;
    if (!GetCollides())
        return true;
    // One child slides along walls; the others must accept where it ends.
    T3D* slider = ExtraChild();
    std::int32_t firstExact = 0;
    if (!slider && Count() > 0) {
        slider = Items(0);
        firstExact = 1;
    }
    if (!slider)
        return true;
    if (!slider->MoveAllowed(oldPos, proposedNewPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore))
        return false;
    for (std::int32_t i = firstExact; i < Count(); ++i)
        if (!Items(i)->MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore))
            return false;
    return true;
}

bool T3DList::MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius, float radius,
                               const TBox3D& oldBox, const TBox3D& newBox, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetCollides())
        return true;
    return !AnyChild([&](T3D* child) {
        return !child->MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    });
}

bool T3DList::SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                               const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight)
{
    if (!(GetCollides() || (allowedInsideLineOfSight && GetExists())))
        return false;
    return AnyChild(
        [&](T3D* child) { return child->SegmentCollision(pos1, pos2, trianglesToIgnore, allowedInsideLineOfSight); });
}

bool T3DList::SphereCollision(const TVector3Single& pos, float radius, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetCollides())
        return false;
    return AnyChild([&](T3D* child) { return child->SphereCollision(pos, radius, trianglesToIgnore); });
}

bool T3DList::BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetCollides())
        return false;
    return AnyChild([&](T3D* child) { return child->BoxCollision(box, trianglesToIgnore); });
}

std::unique_ptr<TRayCollision> T3DList::RayCollision(const TVector3Single& rayOrigin,
                                                     const TVector3Single& rayDirection,
                                                     const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetExists())
        return nullptr;
    std::unique_ptr<TRayCollision> best;
    AnyChild([&](T3D* child) {
        std::unique_ptr<TRayCollision> hit = child->RayCollision(rayOrigin, rayDirection, trianglesToIgnore);
        if (hit && (!best || hit->HitDistance < best->HitDistance))
            best = std::move(hit);
        return false;
    });
    if (best) {
        const TVector3Single hitPoint = best->LastNode().HitPoint;
        TRayCollisionNode& node = best->AddNode();
        node.HitObject = this;
        node.HitPoint = hitPoint;
        node.HitTriangle = nullptr;
        node.NodeRayOrigin = rayOrigin;
        node.NodeRayDirection = rayDirection;
    }
    return best;
}

// ---------------------------------------------------------------------------
// T3DWorld

int T3DWorld::GravityAxisIndex()
{
    return MaxAbsVectorCoord(GetGravityUp());
}
