// The tree of 3D objects that make up a world. T3D is the base of everything
// placed into a world; a T3DList holds children and answers each operation
// by asking them in a fixed order (ExtraChild first, then the items), so the
// whole world is queried through its root. Lists do not own their children:
// lifetime follows the component owner tree, and a destroyed child leaves
// every list that holds it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/component.h"
#include "viewer/engine/base/frustum.h"
#include "viewer/engine/base/rectangles.h"
#include "viewer/engine/scene/ray_collision.h"
#include "viewer/engine/scene/render_params.h"
#include "viewer/engine/scene/triangle.h"
#include "viewer/engine/ui/keys.h"

// Supplied by the scene manager and the renderer.
class TBaseShadowVolumeRenderer;
class TLightInstancesList;
class TSectorList;

// A key, mouse button or wheel event as the world items get it.
struct TInputPressRelease : TInputEvent { };

class T3DList;
class T3DWorld;

// Sets of visible-change kinds, one bit per kind.
using TVisibleChanges = std::uint32_t;
enum TVisibleChange : std::uint32_t { vcVisibleGeometry = 1u << 0, vcVisibleNonGeometry = 1u << 1 };

// Sets of resource kinds to prepare, one bit per kind.
using TPrepareResourcesOptions = std::uint32_t;

using TRenderFromViewFunction = std::function<void()>;

enum TRemoveRequest { rrKeep, rrRemove, rrRemoveAndFree };

// The height reported when nothing is below: the single nearest to 3.4e38.
inline constexpr float NoGroundHeight = 3.4e38f;

// Debug aids drawn by the game objects: boxes, spheres and axes, and the
// creatures' captions. Off by default.
extern bool RenderDebug3D;
extern bool RenderDebugCaptions;

class T3D : public TComponent {
public:
    explicit T3D(TComponent* owner);
    ~T3D() override;

    bool CastShadowVolumes = true;
    bool Exists = true;
    bool Collides = true;

    T3DList* Parent() const { return m_parent; }
    std::int32_t CursorKind() const { return m_cursorKind; }
    // Calls CursorChange only when the kind changes.
    void SetCursorKind(std::int32_t kind);
    std::int32_t DisabledCount() const { return m_disabledCount; }
    // In pairs around a query that must not see the object.
    void Disable() { ++m_disabledCount; }
    void Enable() { --m_disabledCount; }

    virtual void CursorChange();
    virtual bool GetExists() const;
    virtual bool GetCollides() const;

    // Collision answers by the bounding box; lists combine their children.
    virtual bool HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                                 const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                                 const TTriangle*& aboveGround);
    virtual bool MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                             bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                             const TTriangleIgnoreFunc& trianglesToIgnore);
    virtual bool MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius,
                                  float radius, const TBox3D& oldBox, const TBox3D& newBox,
                                  const TTriangleIgnoreFunc& trianglesToIgnore);
    virtual bool SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                                  const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight);
    virtual bool SphereCollision(const TVector3Single& pos, float radius, const TTriangleIgnoreFunc& trianglesToIgnore);
    virtual bool BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore);
    // Null when nothing is hit; rays see objects that do not collide.
    virtual std::unique_ptr<TRayCollision> RayCollision(const TVector3Single& rayOrigin,
                                                        const TVector3Single& rayDirection,
                                                        const TTriangleIgnoreFunc& trianglesToIgnore);

    virtual TBox3D BoundingBox() = 0;
    virtual void Render(const TFrustum& frustum, TRenderParams& params) { }
    virtual void RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer, bool parentTransformIsIdentity,
                                    const TMatrix4Single& parentTransform)
    {
    }
    virtual void PrepareResources(TPrepareResourcesOptions options, bool progressStep, TLightInstancesList* baseLights)
    {
    }
    virtual std::int32_t PrepareResourcesSteps() { return 0; }
    virtual bool Press(const TInputPressRelease& event) { return false; }
    virtual bool Release(const TInputPressRelease& event) { return false; }
    virtual bool PointingDeviceActivate(bool active, float distance) { return false; }
    virtual bool PointingDeviceMove(const TRayCollisionNode& pick, float distance) { return false; }
    virtual void Idle(float compSpeed, TRemoveRequest& removeMe) { }
    // Travels up to the world.
    virtual void VisibleChangeHere(TVisibleChanges changes);
    // Null outside any world.
    virtual T3DWorld* World() const;
    // Travels down from the world to every object.
    virtual void VisibleChangeNotification(TVisibleChanges changes) { }
    virtual void GLContextClose() { }
    virtual void UpdateGeneratedTextures(const TRenderFromViewFunction& renderFunc, float projectionNear,
                                         float projectionFar, const TRectangle& originalViewport)
    {
    }
    virtual bool Dragging() const { return false; }
    virtual void Translate(const TVector3Single& translation) { }
    virtual TVector3Single Middle() { return ZeroVector3Single; }
    virtual bool Sphere(float& radius) const;
    virtual T3D* CollisionOwner() { return this; }

    // Questions to the world that exclude the object itself. Outside any
    // world they answer: nothing below, move refused, line of sight free,
    // no ray hit.
    bool QueryHeight(const TVector3Single& position, float& aboveHeight, const TTriangle*& aboveGround);
    bool QueryHeight(const TVector3Single& position, float& aboveHeight);
    bool QueryLineOfSight(const TVector3Single& pos1, const TVector3Single& pos2);
    bool QueryMoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, bool becauseOfGravity,
                          TVector3Single& newPos);
    bool QueryMoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool becauseOfGravity);
    std::unique_ptr<TRayCollision> Ray(const TVector3Single& rayOrigin, const TVector3Single& rayDirection);
    // Moves the middle by the translation when the world allows it.
    bool MoveBy(const TVector3Single& translation, bool becauseOfGravity, bool enableWallSliding = true);

private:
    friend class T3DListCore;
    T3DList* m_parent = nullptr;
    std::int32_t m_cursorKind = 0;
    std::int32_t m_disabledCount = 0;
};

// The children of a list; items are never freed by it.
class T3DListCore final {
public:
    enum TListNotification { lnAdded, lnExtracted, lnDeleted };

    explicit T3DListCore(T3DList* owner) : m_owner(owner) { }
    // The items leave one by one, as by Delete.
    ~T3DListCore();
    T3DListCore(const T3DListCore&) = delete;
    T3DListCore& operator=(const T3DListCore&) = delete;

    T3DList* Owner() const { return m_owner; }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    T3D* Items(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)); }
    void Add(T3D* item);
    void Delete(std::int32_t index);
    // Every occurrence.
    void Remove(T3D* item);
    void Clear();

protected:
    virtual void Notify(T3D* item, TListNotification action);

private:
    T3DList* m_owner;
    std::vector<T3D*> m_items;
};

class T3DList : public T3D {
public:
    explicit T3DList(TComponent* owner);
    ~T3DList() override;

    // Null while the list is being destroyed.
    T3DListCore* List() const { return m_list.get(); }
    void Add(T3D* item) { m_list->Add(item); }
    T3D* Items(std::int32_t index) const { return m_list->Items(index); }
    std::int32_t Count() const { return m_list->Count(); }
    void Clear() { m_list->Clear(); }

    bool HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                         const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                         const TTriangle*& aboveGround) override;
    bool MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                     bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                     const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius, float radius,
                          const TBox3D& oldBox, const TBox3D& newBox,
                          const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                          const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight) override;
    bool SphereCollision(const TVector3Single& pos, float radius,
                         const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore) override;
    std::unique_ptr<TRayCollision> RayCollision(const TVector3Single& rayOrigin, const TVector3Single& rayDirection,
                                                const TTriangleIgnoreFunc& trianglesToIgnore) override;

    TBox3D BoundingBox() override;
    void Render(const TFrustum& frustum, TRenderParams& params) override;
    void RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer, bool parentTransformIsIdentity,
                            const TMatrix4Single& parentTransform) override;
    void PrepareResources(TPrepareResourcesOptions options, bool progressStep,
                          TLightInstancesList* baseLights) override;
    std::int32_t PrepareResourcesSteps() override;
    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    void Idle(float compSpeed, TRemoveRequest& removeMe) override;
    void VisibleChangeNotification(TVisibleChanges changes) override;
    void GLContextClose() override;
    void UpdateGeneratedTextures(const TRenderFromViewFunction& renderFunc, float projectionNear, float projectionFar,
                                 const TRectangle& originalViewport) override;
    bool Dragging() const override;

    // Asked before the items; none here.
    virtual T3D* ExtraChild() const { return nullptr; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    // ExtraChild, then the items by index, the count read again before
    // every step; stops when visit answers true, and answers that. A
    // template: the world's queries walk it for every object they meet, so
    // the visit is called directly, with nothing to allocate.
    template <class TVisit> bool AnyChild(TVisit&& visit) const
    {
        if (T3D* extra = ExtraChild(); extra && visit(extra))
            return true;
        if (!m_list)
            return false;
        for (std::int32_t i = 0; i < m_list->Count(); ++i)
            if (visit(m_list->Items(i)))
                return true;
        return false;
    }

    std::unique_ptr<T3DListCore> m_list;
};

// The root of a world; the scene manager's world supplies the operations.
class T3DWorld : public T3DList {
public:
    using T3DList::T3DList;

    T3DWorld* World() const override { return const_cast<T3DWorld*>(this); }

    virtual bool IgnoreTriangle(const void* sender, const TTriangle* triangle) = 0;
    virtual TVector3Single GetGravityUp() = 0;
    virtual T3D* PlayerObject() = 0;
    virtual TLightInstancesList* BaseLightList() = 0;
    virtual TSectorList* SectorList() = 0;
    virtual TBox3D WaterBox() = 0;
    virtual bool MoveAllowedInWorld(const TVector3Single& oldPos, const TVector3Single& proposedNewPos,
                                    TVector3Single& newPos, bool isRadius, float radius, const TBox3D& oldBox,
                                    const TBox3D& newBox, bool becauseOfGravity) = 0;
    virtual bool MoveAllowedInWorldExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius,
                                         float radius, const TBox3D& oldBox, const TBox3D& newBox,
                                         bool becauseOfGravity) = 0;
    virtual bool HeightInWorld(const TVector3Single& position, float& aboveHeight, const TTriangle*& aboveGround) = 0;
    virtual bool LineOfSightInWorld(const TVector3Single& pos1, const TVector3Single& pos2) = 0;
    virtual std::unique_ptr<TRayCollision> RayCastInWorld(const TVector3Single& rayOrigin,
                                                          const TVector3Single& rayDirection) = 0;

    // The coordinate of GetGravityUp with the largest magnitude.
    int GravityAxisIndex();
};
