// The owner of a world shown in a window: the world items, the main scene
// whose bindable nodes drive camera, background, headlight and fog, the
// camera, the stencil shadow renderer and the last pick under the mouse.
// It is the default viewport of that world; TZidariViewport shows the same
// world through another camera.
#pragma once

#include "viewer/engine/base/timing.h"
#include "viewer/engine/render/shadow_volume_renderer.h"
#include "viewer/engine/view/abstract_viewport.h"

#include <functional>
#include <string>
#include <memory>
#include <vector>

class TX3DRootNode;
class TZidariSceneManager;
class TZidariViewport;

// The world of a scene manager: every world question is the manager's.
class T3DWorldConcrete : public T3DWorld {
public:
    explicit T3DWorldConcrete(TZidariSceneManager* owner);

    bool IgnoreTriangle(const void* sender, const TTriangle* triangle) override;
    TVector3Single GetGravityUp() override;
    T3D* PlayerObject() override;
    TLightInstancesList* BaseLightList() override;
    TSectorList* SectorList() override { return nullptr; }
    TBox3D WaterBox() override;
    bool MoveAllowedInWorld(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                            bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                            bool becauseOfGravity) override;
    bool MoveAllowedInWorldExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius,
                                 float radius, const TBox3D& oldBox, const TBox3D& newBox,
                                 bool becauseOfGravity) override;
    bool HeightInWorld(const TVector3Single& position, float& aboveHeight, const TTriangle*& aboveGround) override;
    bool LineOfSightInWorld(const TVector3Single& pos1, const TVector3Single& pos2) override;
    std::unique_ptr<TRayCollision> RayCastInWorld(const TVector3Single& rayOrigin,
                                                  const TVector3Single& rayDirection) override;
    void VisibleChangeHere(TVisibleChanges changes) override;
    void CursorChange() override;

private:
    TTriangleIgnoreFunc IgnoreFilter();
    TZidariSceneManager* m_manager;
};

class TZidariSceneManager : public TZidariAbstractViewport {
public:
    using TNotifyEvent = std::function<void(TZidariSceneManager& sender)>;
    using TWorldMoveAllowedEvent =
        std::function<void(TZidariSceneManager& sender, bool& allowed, const TVector3Single& oldPosition,
                           const TVector3Single& newPosition, bool becauseOfGravity)>;

    explicit TZidariSceneManager(TComponent* owner);
    ~TZidariSceneManager() override;

    T3DWorld& Items() { return *m_items; }
    TZidariScene* MainScene() const { return m_mainScene; }
    void SetMainScene(TZidariScene* value);
    // The scene becomes the main scene and an item, takes the graph, and
    // the viewport gets a camera made from it: the window and the run
    // without a window show a read file so, in the same order.
    void LoadMainScene(TZidariScene& scene, TX3DRootNode* rootNode, bool ownsRootNode, TComponent* cameraOwner);
    TNotifyEvent OnCameraChanged;
    TNotifyEvent OnBoundViewpointChanged;
    TNotifyEvent OnBoundNavigationInfoChanged;
    bool DefaultViewport() const { return m_defaultViewport; }
    void SetDefaultViewport(bool value);
    // The game layer's player; the viewer has none.
    T3D* Player() const { return m_player; }
    void SetPlayer(T3D* value);
    TWorldMoveAllowedEvent OnMoveAllowed;

    TBox3D MoveBounds = EmptyBox3D;
    TBox3D WaterBox = EmptyBox3D;
    std::vector<TZidariAbstractViewport*>& ViewportList() { return m_viewports; }
    TRayCollision* PointerRayHit() const { return m_pointerRayHit.get(); }
    void SetPointerRayHit(std::unique_ptr<TRayCollision> value);

    void SetCamera(TCamera* value) override;
    TCamera* CreateCameraForWorld(TComponent* owner) override;
    TCamera* CreateCameraForWorld() { return CreateCameraForWorld(this); }

    // Once per frame, before drawing: the world's rendering resources.
    void PrepareResources(const std::string& displayProgressTitle = "");
    void BeforeDraw() override;
    void Draw() override;
    void GLContextOpen() override;
    void GLContextClose() override;
    // The generated textures are due once after every preparation.
    void RefreshGeneratedTextures();

    // --- world questions
    virtual bool IgnoreTriangleForCollision(const TTriangle* triangle) { return false; }
    virtual void InteractionFailed(bool active) { }
    virtual bool ActivateItem(T3D* item, bool active, float distance);
    virtual bool MoveLimitAllows(const TVector3Single& oldPosition, const TVector3Single& newPosition,
                                 bool becauseOfGravity);
    virtual void NotifyBoundNavigationInfoChanged();
    virtual void NotifyBoundViewpointChanged();
    virtual TVisibleChanges CameraChangeFlags();
    TVector3Single WorldGravityUp();

    T3DWorld* ManagerItems() override { return m_items; }
    TZidariScene* ManagerMainScene() override { return m_mainScene; }
    TGLShadowVolumeRenderer* ManagerStencilShadowRenderer() override { return m_stencilShadowRenderer.get(); }
    TRayCollision* ManagerPointerRayHit() override { return m_pointerRayHit.get(); }
    TCamera* ManagerCamera() override { return Camera(); }
    T3D* ManagerPlayer() override { return m_player; }

    bool MovePointingDevice(const TVector3Single& rayOrigin, const TVector3Single& rayDirection) override;
    bool ActivatePointingDevice(bool active) override;
    bool CanCameraMove(TWalkCamera& camera, const TVector3Single& proposedPosition, TVector3Single& newPosition,
                       bool becauseOfGravity) override;
    bool CameraHeightAbove(TWalkCamera& camera, const TVector3Single& position, float& height,
                           const TTriangle*& ground) override;
    std::unique_ptr<TRayCollision> CameraRayCollision(const TVector3Single& rayOrigin,
                                                      const TVector3Single& rayDirection) override;
    // The main scene and the sound listener follow the camera.
    void CameraViewChanged(TInputListener& sender) override;

    // The camera, then the world; the sound engine gives finished sounds'
    // sources back at most every SoundRefreshMilliseconds.
    void Idle(float secondsPassed, bool& handleInput) override;
    static constexpr TMilisecTime SoundRefreshMilliseconds = 100;
    bool PositionInside(std::int32_t x, std::int32_t y) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TZidariViewport;
    bool ActivateAlongRay(TRayCollision* hit, bool active);
    void DropMainSceneHandlers(TZidariScene* scene);
    void InstallMainSceneHandlers(TZidariScene* scene);

    T3DWorldConcrete* m_items;
    TZidariScene* m_mainScene = nullptr;
    T3D* m_player = nullptr;
    bool m_defaultViewport = true;
    std::vector<TZidariAbstractViewport*> m_viewports;
    std::unique_ptr<TGLShadowVolumeRenderer> m_stencilShadowRenderer;
    std::unique_ptr<TRayCollision> m_pointerRayHit;
    TZidariAbstractViewport* m_generatedTexturesViewport = nullptr;
    bool m_generatedTexturesDue = false;
    TMilisecTime m_lastSoundUpdateTick = 0;
};

// A further view of a scene manager's world through its own camera.
class TZidariViewport : public TZidariAbstractViewport {
public:
    explicit TZidariViewport(TComponent* owner) : TZidariAbstractViewport(owner) { }
    ~TZidariViewport() override;

    TZidariSceneManager* SceneManager() const { return m_sceneManager; }
    void SetSceneManager(TZidariSceneManager* value);
    void Draw() override;

    T3DWorld* ManagerItems() override;
    TZidariScene* ManagerMainScene() override;
    TGLShadowVolumeRenderer* ManagerStencilShadowRenderer() override;
    TRayCollision* ManagerPointerRayHit() override;
    TCamera* ManagerCamera() override;
    T3D* ManagerPlayer() override;
    TCamera* CreateCameraForWorld(TComponent* owner) override;

    bool MovePointingDevice(const TVector3Single& rayOrigin, const TVector3Single& rayDirection) override;
    bool ActivatePointingDevice(bool active) override;
    bool CanCameraMove(TWalkCamera& camera, const TVector3Single& proposedPosition, TVector3Single& newPosition,
                       bool becauseOfGravity) override;
    bool CameraHeightAbove(TWalkCamera& camera, const TVector3Single& position, float& height,
                           const TTriangle*& ground) override;
    std::unique_ptr<TRayCollision> CameraRayCollision(const TVector3Single& rayOrigin,
                                                      const TVector3Single& rayDirection) override;
    void CameraViewChanged(TInputListener& sender) override { VisibleChange(); }

private:
    friend class TZidariSceneManager;
    TZidariSceneManager& Manager() const;
    TZidariSceneManager* m_sceneManager = nullptr;
};
