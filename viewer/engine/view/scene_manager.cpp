#include "viewer/engine/view/scene_manager.h"

#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/sound_engine.h"
#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"

#include <algorithm>

namespace {

// What a click on nothing tells the main scene: its sensors lost the pointer.
constexpr float FarAwayDistance = 3.4e38f;

// Sounds are heard from where the camera is and as it looks.
void PlaceSoundListener(TCamera& camera)
{
    TNodeSoundEngine* sound = NodeSoundEngine();
    if (!sound)
        return;
    TVector3Single position, direction, up;
    camera.GetView(position, direction, up);
    sound->UpdateListener(position, direction, up);
}

}  // namespace

// ---------------------------------------------------------------------------
// T3DWorldConcrete

T3DWorldConcrete::T3DWorldConcrete(TZidariSceneManager* owner) : T3DWorld(owner), m_manager(owner) { }

bool T3DWorldConcrete::IgnoreTriangle(const void* sender, const TTriangle* triangle)
{
    return m_manager->IgnoreTriangleForCollision(triangle);
}

TTriangleIgnoreFunc T3DWorldConcrete::IgnoreFilter()
{
    return [this](const void* sender, const TTriangle* triangle) { return IgnoreTriangle(sender, triangle); };
}

TVector3Single T3DWorldConcrete::GetGravityUp()
{
    return m_manager->WorldGravityUp();
}

T3D* T3DWorldConcrete::PlayerObject()
{
    return m_manager->Player();
}

TLightInstancesList* T3DWorldConcrete::BaseLightList()
{
    return m_manager->ViewerLights();
}

TBox3D T3DWorldConcrete::WaterBox()
{
    return m_manager->WaterBox;
}

bool T3DWorldConcrete::MoveAllowedInWorld(const TVector3Single& oldPos, const TVector3Single& proposedNewPos,
                                          TVector3Single& newPos, bool isRadius, float radius, const TBox3D& oldBox,
                                          const TBox3D& newBox, bool becauseOfGravity)
{
    return MoveAllowed(oldPos, proposedNewPos, newPos, isRadius, radius, oldBox, newBox, IgnoreFilter())
        && m_manager->MoveLimitAllows(oldPos, newPos, becauseOfGravity);
}

bool T3DWorldConcrete::MoveAllowedInWorldExact(const TVector3Single& oldPos, const TVector3Single& newPos,
                                               bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                                               bool becauseOfGravity)
{
    return MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, IgnoreFilter())
        && m_manager->MoveLimitAllows(oldPos, newPos, becauseOfGravity);
}

bool T3DWorldConcrete::HeightInWorld(const TVector3Single& position, float& aboveHeight, const TTriangle*& aboveGround)
{
    return HeightCollision(position, GetGravityUp(), IgnoreFilter(), aboveHeight, aboveGround);
}

bool T3DWorldConcrete::LineOfSightInWorld(const TVector3Single& pos1, const TVector3Single& pos2)
{
    // One can see through glass; objects one walks through still hide what is behind them.
    const TTriangleIgnoreFunc seeThrough = [](const void*, const TTriangle* triangle) {
        return triangle && triangle->IsSeeThrough();
    };
    return !SegmentCollision(pos1, pos2, seeThrough, true);
}

std::unique_ptr<TRayCollision> T3DWorldConcrete::RayCastInWorld(const TVector3Single& rayOrigin,
                                                                const TVector3Single& rayDirection)
{
    return RayCollision(rayOrigin, rayDirection, nullptr);
}

void T3DWorldConcrete::VisibleChangeHere(TVisibleChanges changes)
{
    m_manager->VisibleChange();
    VisibleChangeNotification(changes);
}

void T3DWorldConcrete::CursorChange()
{
    m_manager->CursorChanged();
}

// ---------------------------------------------------------------------------
// TZidariSceneManager: construction, main scene, camera

TZidariSceneManager::TZidariSceneManager(TComponent* owner)
    : TZidariAbstractViewport(owner), m_items(new T3DWorldConcrete(this))
{
    m_items->SetName("Items");
    m_viewports.push_back(this);
}

TZidariSceneManager::~TZidariSceneManager()
{
    SetMainScene(nullptr);
    SetPointerRayHit(nullptr);
    SetPlayer(nullptr);
    for (TZidariAbstractViewport* viewport : m_viewports)
        if (auto* other = dynamic_cast<TZidariViewport*>(viewport))
            other->m_sceneManager = nullptr;
    m_viewports.clear();
    // The camera may belong to this manager: let it go while the viewport is whole.
    SetCamera(nullptr);
}

void TZidariSceneManager::SetDefaultViewport(bool value)
{
    if (value == m_defaultViewport)
        return;
    m_defaultViewport = value;
    if (value)
        m_viewports.push_back(this);
    else
        m_viewports.erase(std::remove(m_viewports.begin(), m_viewports.end(), this), m_viewports.end());
}

void TZidariSceneManager::DropMainSceneHandlers(TZidariScene* scene)
{
    scene->OnBoundViewpointMoved = nullptr;
    scene->OnBoundNavigationInfoChange = nullptr;
    scene->ViewpointStack()->OnBoundNodeChanged = nullptr;
    scene->NavigationInfoStack()->OnBoundNodeChanged = nullptr;
}

void TZidariSceneManager::InstallMainSceneHandlers(TZidariScene* scene)
{
    scene->ViewpointStack()->OnBoundNodeChanged = [this](IX3DBindableStackOwner*) {
        if (Camera())
            m_mainScene->PlaceCameraAtBoundViewpoint(*Camera(), false, true);
        NotifyBoundViewpointChanged();
    };
    scene->OnBoundViewpointMoved = [this](TZidariSceneCore*) {
        if (Camera())
            m_mainScene->PlaceCameraAtBoundViewpoint(*Camera(), true, false);
    };
    const auto navigationChanged = [this] {
        if (Camera())
            m_mainScene->ConfigureCameraFromNavigation(*Camera(), m_items->BoundingBox());
        NotifyBoundNavigationInfoChanged();
    };
    scene->NavigationInfoStack()->OnBoundNodeChanged = [navigationChanged](IX3DBindableStackOwner*) {
        navigationChanged();
    };
    scene->OnBoundNavigationInfoChange = [navigationChanged](TZidariSceneCore*) { navigationChanged(); };
}

void TZidariSceneManager::SetMainScene(TZidariScene* value)
{
    if (value == m_mainScene)
        return;
    if (m_mainScene) {
        if (!m_pointerRayHit || m_pointerRayHit->IndexOfItem(m_mainScene) < 0)
            m_mainScene->RemoveFreeNotification(this);
        DropMainSceneHandlers(m_mainScene);
    }
    m_mainScene = value;
    if (m_mainScene) {
        m_mainScene->FreeNotification(this);
        InstallMainSceneHandlers(m_mainScene);
        if (Camera())
            m_mainScene->UpdateFromCamera(*Camera(), CameraChangeFlags());
    }
}

void TZidariSceneManager::LoadMainScene(TZidariScene& scene, TX3DRootNode* rootNode, bool ownsRootNode,
                                        TComponent* cameraOwner)
{
    SetMainScene(&scene);
    scene.LoadRootNode(rootNode, ownsRootNode, true);
    m_items->Add(&scene);
    scene.TriangleOctreeProgressTitle = "Building triangle octree";
    scene.ShapeOctreeProgressTitle = "Building shape octree";
    SetCamera(CreateCameraForWorld(cameraOwner));
}

void TZidariSceneManager::SetPlayer(T3D* value)
{
    if (value == m_player)
        return;
    if (m_player)
        m_player->RemoveFreeNotification(this);
    m_player = value;
    if (m_player)
        m_player->FreeNotification(this);
}

TVisibleChanges TZidariSceneManager::CameraChangeFlags()
{
    return m_mainScene && m_mainScene->HeadlightOn() ? TVisibleChanges{vcVisibleNonGeometry} : TVisibleChanges{0};
}

void TZidariSceneManager::SetCamera(TCamera* value)
{
    if (value == Camera()) {
        TZidariAbstractViewport::SetCamera(value);
        return;
    }
    TZidariAbstractViewport::SetCamera(value);
    if (Camera() && m_mainScene)
        m_mainScene->UpdateFromCamera(*Camera(), CameraChangeFlags());
    // A new camera is a change of the view too: sounds are not heard from
    // the old one until the user first moves.
    if (Camera())
        PlaceSoundListener(*Camera());
    if (m_mainScene)
        m_mainScene->ViewChangedSuddenly();
    NotifyBoundNavigationInfoChanged();
}

void TZidariSceneManager::NotifyBoundNavigationInfoChanged()
{
    if (OnBoundNavigationInfoChanged)
        OnBoundNavigationInfoChanged(*this);
}

void TZidariSceneManager::NotifyBoundViewpointChanged()
{
    if (OnBoundViewpointChanged)
        OnBoundViewpointChanged(*this);
}

TCamera* TZidariSceneManager::CreateCameraForWorld(TComponent* owner)
{
    const TBox3D box = m_items->BoundingBox();
    if (m_mainScene)
        return m_mainScene->MakeSceneCamera(owner, box);
    TVector3Single position, direction, up, gravityUp;
    CameraViewForBox(box, 2, 1, false, true, position, direction, up, gravityUp);
    auto* camera = new TUniversalCamera(owner);
    camera->SetRadius(box.AverageSize(false, 1.0f) * 0.005f);
    camera->Examine().SetModelBox(box);
    camera->Walk().SetView(camera->Walk().Position(), camera->Walk().Direction(), camera->Walk().Up(), gravityUp);
    camera->SetInitialView(position, direction, up, false);
    camera->GoToInitial();
    return camera;
}

void TZidariSceneManager::CameraViewChanged(TInputListener& sender)
{
    if (Camera() && m_mainScene)
        m_mainScene->UpdateFromCamera(*Camera(), CameraChangeFlags());
    VisibleChange();
    if (auto* camera = dynamic_cast<TCamera*>(&sender))
        PlaceSoundListener(*camera);
    if (OnCameraChanged)
        OnCameraChanged(*this);
}

void TZidariSceneManager::Idle(float secondsPassed, bool& handleInput)
{
    TZidariAbstractViewport::Idle(secondsPassed, handleInput);
    if (Paused || !GetExists())
        return;
    TRemoveRequest removeMe = rrKeep;
    m_items->Idle(secondsPassed, removeMe);
    TNodeSoundEngine* sound = NodeSoundEngine();
    if (sound && sound->DeviceOpen()) {
        const TMilisecTime now = GetTickCount();
        // The unsigned difference stays right across a wrap of the counter.
        if (TimeTickDiff(m_lastSoundUpdateTick, now) >= SoundRefreshMilliseconds) {
            m_lastSoundUpdateTick = now;
            sound->Refresh();
        }
    }
}

bool TZidariSceneManager::PositionInside(std::int32_t x, std::int32_t y)
{
    return m_defaultViewport && TZidariAbstractViewport::PositionInside(x, y);
}

void TZidariSceneManager::Notification(TComponent* component, TOperation operation)
{
    TZidariAbstractViewport::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == m_mainScene)
        m_mainScene = nullptr;
    if (component == m_player)
        m_player = nullptr;
    if (!m_pointerRayHit)
        return;
    // The component may be half destroyed already: compare addresses only.
    bool inHit = false;
    for (std::int32_t i = 0; i < m_pointerRayHit->Count(); ++i)
        if (static_cast<TComponent*>(m_pointerRayHit->GetNode(i).HitObject) == component)
            inHit = true;
    if (!inHit)
        return;
    for (std::int32_t i = 0; i < m_pointerRayHit->Count(); ++i) {
        T3D* item = m_pointerRayHit->GetNode(i).HitObject;
        if (static_cast<TComponent*>(item) != component && item != m_mainScene && item != m_player)
            item->RemoveFreeNotification(this);
    }
    m_pointerRayHit.reset();
}

void TZidariSceneManager::SetPointerRayHit(std::unique_ptr<TRayCollision> value)
{
    if (value == m_pointerRayHit)
        return;
    if (m_pointerRayHit)
        for (std::int32_t i = 0; i < m_pointerRayHit->Count(); ++i) {
            T3D* item = m_pointerRayHit->GetNode(i).HitObject;
            if (item != m_mainScene && item != m_player)
                item->RemoveFreeNotification(this);
        }
    m_pointerRayHit = std::move(value);
    if (m_pointerRayHit)
        for (std::int32_t i = 0; i < m_pointerRayHit->Count(); ++i)
            m_pointerRayHit->GetNode(i).HitObject->FreeNotification(this);
}

// ---------------------------------------------------------------------------
// Frames

void TZidariSceneManager::PrepareResources(const std::string& displayProgressTitle)
{
    m_generatedTexturesViewport = nullptr;
    m_generatedTexturesDue = false;
    if (m_viewports.empty())
        return;
    TPrepareResourcesOptions options = prRender | prBackground | prBoundingBox | prScreenEffects;
    TVector4Single light;
    for (TZidariAbstractViewport* viewport : m_viewports)
        if (viewport->ShadowVolumesPossible() && viewport->ShadowLightPosition(light)) {
            options |= prShadowVolume | prManifoldAndBorderEdges;
            break;
        }
    m_generatedTexturesViewport = m_viewports.front();
    m_generatedTexturesViewport->SetupProjection();
    if (TCamera* camera = m_generatedTexturesViewport->Camera())
        ActiveRenderingCamera().SetFromCamera(*camera);
    if (!displayProgressTitle.empty()) {
        Progress().Init(m_items->PrepareResourcesSteps(), displayProgressTitle);
        try {
            m_items->PrepareResources(options, true, ViewerLights());
        } catch (...) {
            Progress().Fini();
            throw;
        }
        Progress().Fini();
    } else {
        m_items->PrepareResources(options, false, ViewerLights());
    }
    m_generatedTexturesDue = true;
}

void TZidariSceneManager::BeforeDraw()
{
    TZidariAbstractViewport::BeforeDraw();
    if (GetExists())
        PrepareResources();
}

void TZidariSceneManager::RefreshGeneratedTextures()
{
    if (!m_generatedTexturesDue || !m_generatedTexturesViewport)
        return;
    m_generatedTexturesDue = false;
    TZidariAbstractViewport* viewport = m_generatedTexturesViewport;
    m_items->UpdateGeneratedTextures([this] { RenderCompleteView(); }, viewport->NearClip(), viewport->FarClip(),
                                     viewport->Rect());
}

void TZidariSceneManager::Draw()
{
    if (!GetExists())
        return;
    RefreshGeneratedTextures();
    TZidariAbstractViewport::Draw();
    if (!m_defaultViewport)
        return;
    SetupProjection();
    if (Camera())
        RenderToScreen(*Camera());
}

void TZidariSceneManager::GLContextOpen()
{
    TZidariAbstractViewport::GLContextOpen();
    if (!m_stencilShadowRenderer)
        m_stencilShadowRenderer = std::make_unique<TGLShadowVolumeRenderer>();
    m_stencilShadowRenderer->PrepareForContext();
}

void TZidariSceneManager::GLContextClose()
{
    m_items->GLContextClose();
    m_stencilShadowRenderer.reset();
    TZidariAbstractViewport::GLContextClose();
}

// ---------------------------------------------------------------------------
// Picking and world questions

TVector3Single TZidariSceneManager::WorldGravityUp()
{
    return Camera() ? Camera()->GetGravityUp() : TVector3Single{0, 1, 0};
}

std::unique_ptr<TRayCollision> TZidariSceneManager::CameraRayCollision(const TVector3Single& rayOrigin,
                                                                       const TVector3Single& rayDirection)
{
    if (m_player) {
        m_player->Disable();
        std::unique_ptr<TRayCollision> hit = m_items->RayCastInWorld(rayOrigin, rayDirection);
        m_player->Enable();
        return hit;
    }
    return m_items->RayCastInWorld(rayOrigin, rayDirection);
}

bool TZidariSceneManager::CanCameraMove(TWalkCamera& camera, const TVector3Single& proposedPosition,
                                        TVector3Single& newPosition, bool becauseOfGravity)
{
    if (m_player)
        return m_player->QueryMoveAllowed(camera.GetPosition(), proposedPosition, becauseOfGravity, newPosition);
    const TVector3Single oldPosition = camera.GetPosition();
    const float radius = camera.Radius();
    const auto around = [radius](const TVector3Single& p) {
        return TBox3D{{{p[0] - radius, p[1] - radius, p[2] - radius}, {p[0] + radius, p[1] + radius, p[2] + radius}}};
    };
    return m_items->MoveAllowedInWorld(oldPosition, proposedPosition, newPosition, true, radius, around(oldPosition),
                                       around(proposedPosition), becauseOfGravity);
}

bool TZidariSceneManager::CameraHeightAbove(TWalkCamera& camera, const TVector3Single& position, float& height,
                                            const TTriangle*& ground)
{
    if (m_player)
        return m_player->QueryHeight(position, height, ground);
    return m_items->HeightInWorld(position, height, ground);
}

bool TZidariSceneManager::MoveLimitAllows(const TVector3Single& oldPosition, const TVector3Single& newPosition,
                                          bool becauseOfGravity)
{
    bool result = true;
    if (MoveBounds.IsEmpty()) {
        // Only falling is kept inside the world, so that one cannot fall forever.
        if (becauseOfGravity)
            result = m_items->BoundingBox().PointInside(newPosition);
    } else {
        result = MoveBounds.PointInside(newPosition);
    }
    if (OnMoveAllowed)
        OnMoveAllowed(*this, result, oldPosition, newPosition, becauseOfGravity);
    return result;
}

bool TZidariSceneManager::MovePointingDevice(const TVector3Single& rayOrigin, const TVector3Single& rayDirection)
{
    SetPointerRayHit(CameraRayCollision(rayOrigin, rayDirection));
    bool result = false, passToMainScene = true;
    if (m_pointerRayHit)
        for (std::int32_t i = 0; i < m_pointerRayHit->Count(); ++i) {
            const TRayCollisionNode node = m_pointerRayHit->GetNode(i);
            if (node.HitObject == m_mainScene)
                passToMainScene = false;
            result = node.HitObject->PointingDeviceMove(node, m_pointerRayHit->HitDistance);
            if (result) {
                passToMainScene = false;
                break;
            }
        }
    if (passToMainScene && m_mainScene) {
        TRayCollisionNode node{};
        node.HitObject = m_mainScene;
        node.HitPoint = m_pointerRayHit && m_pointerRayHit->Count() > 0 ? m_pointerRayHit->LastNode().HitPoint
                                                                        : TVector3Single{0, 0, 0};
        node.HitTriangle = nullptr;
        node.NodeRayOrigin = rayOrigin;
        node.NodeRayDirection = rayDirection;
        result = m_mainScene->PointingDeviceMove(node, FarAwayDistance);
    }
    return result;
}

bool TZidariSceneManager::ActivateItem(T3D* item, bool active, float distance)
{
    return item->PointingDeviceActivate(active, distance);
}

bool TZidariSceneManager::ActivateAlongRay(TRayCollision* hit, bool active)
{
    bool passToMainScene = true;
    if (hit)
        for (std::int32_t i = 0; i < hit->Count(); ++i) {
            T3D* item = hit->GetNode(i).HitObject;
            if (item == m_mainScene)
                passToMainScene = false;
            if (ActivateItem(item, active, hit->HitDistance))
                return true;
        }
    if (passToMainScene && m_mainScene)
        return ActivateItem(m_mainScene, active, FarAwayDistance);
    return false;
}

bool TZidariSceneManager::ActivatePointingDevice(bool active)
{
    bool result = ActivateAlongRay(m_pointerRayHit.get(), active);
    if (!result && ApproximateActivation && Camera() && Container()) {
        const std::int32_t x = Container()->MouseX(), y = Container()->MouseY();
        for (const std::int32_t d : {25, 50, 100, 200}) {
            const std::int32_t offsets[8][2] = {{-d, -d}, {-d, d}, {d, d}, {d, -d}, {0, -d}, {0, d}, {-d, 0}, {d, 0}};
            for (const auto& offset : offsets) {
                TVector3Single origin, direction;
                if (!PickRay(x + offset[0], y + offset[1], origin, direction))
                    continue;
                std::unique_ptr<TRayCollision> hit = CameraRayCollision(origin, direction);
                if (hit && ActivateAlongRay(hit.get(), active)) {
                    result = true;
                    break;
                }
            }
            if (result)
                break;
        }
    }
    if (!result)
        InteractionFailed(active);
    return result;
}

// ---------------------------------------------------------------------------
// TZidariViewport

TZidariViewport::~TZidariViewport()
{
    SetSceneManager(nullptr);
    SetCamera(nullptr);
}

void TZidariViewport::SetSceneManager(TZidariSceneManager* value)
{
    if (value == m_sceneManager)
        return;
    if (m_sceneManager) {
        auto& list = m_sceneManager->m_viewports;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_sceneManager = value;
    if (m_sceneManager)
        m_sceneManager->m_viewports.push_back(this);
}

TZidariSceneManager& TZidariViewport::Manager() const
{
    if (!m_sceneManager)
        throw EInternalError("TZidariViewport: no SceneManager");
    return *m_sceneManager;
}

void TZidariViewport::Draw()
{
    if (!GetExists())
        return;
    Manager().RefreshGeneratedTextures();
    TZidariAbstractViewport::Draw();
    SetupProjection();
    if (Camera())
        RenderToScreen(*Camera());
}

T3DWorld* TZidariViewport::ManagerItems()
{
    return &Manager().Items();
}
TZidariScene* TZidariViewport::ManagerMainScene()
{
    return Manager().MainScene();
}
TGLShadowVolumeRenderer* TZidariViewport::ManagerStencilShadowRenderer()
{
    return Manager().ManagerStencilShadowRenderer();
}
TRayCollision* TZidariViewport::ManagerPointerRayHit()
{
    return Manager().PointerRayHit();
}
TCamera* TZidariViewport::ManagerCamera()
{
    return Manager().Camera();
}
T3D* TZidariViewport::ManagerPlayer()
{
    return Manager().Player();
}
TCamera* TZidariViewport::CreateCameraForWorld(TComponent* owner)
{
    return Manager().CreateCameraForWorld(owner);
}

bool TZidariViewport::MovePointingDevice(const TVector3Single& rayOrigin, const TVector3Single& rayDirection)
{
    return m_sceneManager && m_sceneManager->MovePointingDevice(rayOrigin, rayDirection);
}

bool TZidariViewport::ActivatePointingDevice(bool active)
{
    return m_sceneManager && m_sceneManager->ActivatePointingDevice(active);
}

bool TZidariViewport::CanCameraMove(TWalkCamera& camera, const TVector3Single& proposedPosition,
                                    TVector3Single& newPosition, bool becauseOfGravity)
{
    if (m_sceneManager)
        return m_sceneManager->CanCameraMove(camera, proposedPosition, newPosition, becauseOfGravity);
    newPosition = proposedPosition;
    return true;
}

bool TZidariViewport::CameraHeightAbove(TWalkCamera& camera, const TVector3Single& position, float& height,
                                        const TTriangle*& ground)
{
    if (m_sceneManager)
        return m_sceneManager->CameraHeightAbove(camera, position, height, ground);
    height = NoGroundHeight;
    ground = nullptr;
    return false;
}

std::unique_ptr<TRayCollision> TZidariViewport::CameraRayCollision(const TVector3Single& rayOrigin,
                                                                   const TVector3Single& rayDirection)
{
    if (m_sceneManager)
        return m_sceneManager->CameraRayCollision(rayOrigin, rayDirection);
    return nullptr;
}
