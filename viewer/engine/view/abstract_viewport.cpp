#include "viewer/engine/view/abstract_viewport.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/rays_window.h"
#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/base/gl/render_to_texture.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/render/shadow_volume_renderer.h"
#include "viewer/engine/render/simple_drawing.h"
#include "viewer/engine/view/game_shortcuts.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float DefaultFieldOfView = 0.7853982f;
constexpr float UnlimitedRadius = 3.4e38f;
// The largest part by which the view angle and the aspect wobble under water.
constexpr double UnderwaterWobble = 0.03;

float Degrees(float radians)
{
    return static_cast<float>(radians * 180.0 / 3.14159265358979323846);
}

// The camera's radius, from the world box's size when the scene names
// none, can pass the distance to what stands right in front of the camera
// in a sparse world (a small model beside a far one), and its near plane
// would cut all of it away. The plane stays within half the distance to
// each visible shape the camera is outside of. It stays above a thousandth
// of where the radius puts it, or of the nearest shape's own size where
// that is less, which keeps the depth buffer's precision at the scale of
// what is seen near the camera, however far the farthest shape is.
float NearClipShortOfShapes(float nearClip, TZidariScene* scene, const TVector3Single& eye)
{
    if (!scene)
        return nearClip;
    float nearest = 2 * nearClip;  // only shapes nearer than that bound the plane
    float nearestSize = nearClip;
    scene->ShapeTree().VisitShapes(
        [&](TShape* shape) {
            const TBox3D box = shape->BoundingBox();
            if (box.IsEmpty())
                return;
            const float distance = box.PointDistance(eye);
            if (distance > 0 && distance < nearest) {
                nearest = distance;
                nearestSize = box.AverageSize(false, distance);
            }
        },
        true, true, false);
    return std::max(nearest / 2, std::min(nearClip, nearestSize) / 1000);
}

// The far plane of a world that spans most of the single range would
// overflow the projection's terms (2 x near x far) and the sky sphere
// between the planes; beyond this a farther plane gains nothing the depth
// buffer could tell apart.
float FarClipInSingleRange(float farClip, float nearClip)
{
    constexpr float Largest = std::numeric_limits<float>::max() / 8;
    return std::min(farClip, Largest / std::max(nearClip, 1.0f));
}

}  // namespace

// ---------------------------------------------------------------------------
// TManagerRenderParams

TLightInstancesList* TManagerRenderParams::BaseLights(T3D* scene)
{
    return scene && LightsMainScene && scene == static_cast<T3D*>(LightsMainScene) ? &MainSceneLights
                                                                                   : &OtherScenesLights;
}

TMatrix4Single TManagerRenderParams::CameraMatrix() const
{
    return ActiveRenderingCamera().ViewMatrix();
}

// ---------------------------------------------------------------------------
// Construction, camera

TZidariAbstractViewport::TZidariAbstractViewport(TComponent* owner)
    : TUIRectangularControl(owner), m_frameParams(std::make_unique<TManagerRenderParams>())
{
}

TZidariAbstractViewport::~TZidariAbstractViewport()
{
    SetCamera(nullptr);
    // Normally gone with the context's close already.
    FreeEffectTargets();
    GLFreeBuffer(m_effectQuadBuffer);
}

void TZidariAbstractViewport::SetCamera(TCamera* value)
{
    if (value == m_camera)
        return;
    if (m_camera) {
        m_camera->OnVisibleChange = {};
        m_camera->OnCursorChange = {};
        TWalkCamera* walk = dynamic_cast<TWalkCamera*>(m_camera);
        if (auto* universal = dynamic_cast<TUniversalCamera*>(m_camera))
            walk = &universal->Walk();
        if (walk) {
            walk->OnMoveAllowed = nullptr;
            walk->OnHeight = nullptr;
        }
        m_camera->RemoveFreeNotification(this);
        m_camera->SetContainer(nullptr);
    }
    m_camera = value;
    if (!m_camera)
        return;
    m_camera->OnVisibleChange =
        TListenerEvent::Of<TZidariAbstractViewport, &TZidariAbstractViewport::CameraViewChanged>(this);
    m_camera->OnCursorChange =
        TListenerEvent::Of<TZidariAbstractViewport, &TZidariAbstractViewport::RefreshCursor>(this);
    TWalkCamera* walk = dynamic_cast<TWalkCamera*>(m_camera);
    if (auto* universal = dynamic_cast<TUniversalCamera*>(m_camera))
        walk = &universal->Walk();
    if (walk) {
        walk->OnMoveAllowed = [this](TWalkCamera& camera, const TVector3Single& proposed, TVector3Single& newPosition,
                                     bool becauseOfGravity) {
            return CanCameraMove(camera, proposed, newPosition, becauseOfGravity);
        };
        walk->OnHeight = [this](TWalkCamera& camera, const TVector3Single& position, float& height,
                                const TTriangle*& ground) {
            return CameraHeightAbove(camera, position, height, ground);
        };
    }
    m_camera->FreeNotification(this);
    m_camera->SetContainer(Container());
    if (ContainerSizeKnown())
        m_camera->ContainerResize(ContainerWidth(), ContainerHeight());
}

void TZidariAbstractViewport::Notification(TComponent* component, TOperation operation)
{
    TUIRectangularControl::Notification(component, operation);
    if (operation == opRemove && component == m_camera) {
        // The camera is going: nothing of it may be touched any more.
        m_camera = nullptr;
    }
}

void TZidariAbstractViewport::RefreshCursor(TInputListener& sender)
{
    if (m_camera && m_camera->Cursor() == mcNone) {
        SetCursor(mcNone);
        return;
    }
    // Otherwise the item under the mouse chooses, the nearest one first.
    TRayCollision* hit = ManagerPointerRayHit();
    if (hit && hit->Count() > 0 && hit->GetNode(0).HitObject)
        SetCursor(hit->GetNode(0).HitObject->CursorKind());
    else
        SetCursor(mcDefault);
}

// ---------------------------------------------------------------------------
// Input and idle

bool TZidariAbstractViewport::Press(const TInputEvent& event)
{
    if (TUIRectangularControl::Press(event) || Paused || !GetExists())
        return false;
    // The pick and the cursor are brought up to date first; the answer does not count.
    if (Container())
        MouseMove(Container()->MouseX(), Container()->MouseY(), Container()->MouseX(), Container()->MouseY());
    if (ManagerItems() && ManagerItems()->Press(TInputPressRelease{event}))
        return true;
    bool result = false;
    if (PlayerCanAct() && InteractShortcut().IsEvent(event))
        result = ActivatePointingDevice(true);
    // A click may both activate a sensor and start a camera drag.
    if (m_camera)
        result = m_camera->Press(event);
    return result;
}

bool TZidariAbstractViewport::Release(const TInputEvent& event)
{
    if (TUIRectangularControl::Release(event) || Paused || !GetExists())
        return false;
    if (ManagerItems() && ManagerItems()->Release(TInputPressRelease{event}))
        return true;
    bool result = false;
    if (PlayerCanAct() && InteractShortcut().IsEvent(event))
        result = ActivatePointingDevice(false);
    // A release always reaches the camera, so that its drags end.
    if (m_camera)
        result = m_camera->Release(event);
    return result;
}

bool TZidariAbstractViewport::MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY)
{
    bool result = TUIRectangularControl::MouseMove(oldX, oldY, newX, newY);
    if (!result && !Paused && GetExists() && m_camera) {
        m_camera->SetEnableDragging(!(ManagerItems() && ManagerItems()->Dragging()));
        result = m_camera->MouseMove(oldX, oldY, newX, newY);
        if (!result) {
            TVector3Single rayOrigin, rayDirection;
            if (PickRay(newX, newY, rayOrigin, rayDirection))
                MovePointingDevice(rayOrigin, rayDirection);
        }
    }
    RefreshCursor(*this);
    return result;
}

bool TZidariAbstractViewport::Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed)
{
    return m_camera && m_camera->Mouse3dRotation(x, y, z, angle, secondsPassed);
}

bool TZidariAbstractViewport::Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed)
{
    return m_camera && m_camera->Mouse3dTranslation(x, y, z, length, secondsPassed);
}

void TZidariAbstractViewport::SetContainer(TUIContainer* value)
{
    TUIRectangularControl::SetContainer(value);
    if (m_camera)
        m_camera->SetContainer(value);
}

void TZidariAbstractViewport::ContainerResize(std::uint32_t width, std::uint32_t height)
{
    TUIRectangularControl::ContainerResize(width, height);
    if (m_camera)
        m_camera->ContainerResize(width, height);
}

bool TZidariAbstractViewport::SuspendAllowed()
{
    return !m_camera || Paused || !GetExists() || m_camera->SuspendAllowed();
}

void TZidariAbstractViewport::Idle(float secondsPassed, bool& handleInput)
{
    TUIRectangularControl::Idle(secondsPassed, handleInput);
    if (Paused || !GetExists())
        return;
    if (m_camera)
        m_camera->Idle(secondsPassed, handleInput);
    // Only a player of the game layer under water distorts the view.
    FieldOfViewDistortion = 1;
    AspectDistortion = 1;
    const auto* underwater = dynamic_cast<IUnderwaterView*>(ManagerPlayer());
    if (underwater && underwater->ViewUnderWater()) {
        UnderwaterWobbleTime += secondsPassed;
        const double angle = underwater->ViewWobbleSpeed() * UnderwaterWobbleTime;
        FieldOfViewDistortion = static_cast<float>(1 + UnderwaterWobble * std::cos(angle));
        AspectDistortion = static_cast<float>(1 + UnderwaterWobble * std::sin(angle));
    }
}

TRectangle TZidariAbstractViewport::Rect()
{
    if (FullSize)
        return ContainerRect();
    return Rectangle(Left(), Bottom(), Width, Height);
}

bool TZidariAbstractViewport::PositionInside(std::int32_t x, std::int32_t y)
{
    if (FullSize)
        return true;
    const std::int32_t fromBottom = static_cast<std::int32_t>(ContainerHeight()) - y;
    return x >= Left() && x < Left() + static_cast<std::int32_t>(Width) && fromBottom >= Bottom()
        && fromBottom < Bottom() + static_cast<std::int32_t>(Height);
}

// ---------------------------------------------------------------------------
// Projection

void TZidariAbstractViewport::SetupProjection()
{
    if (!m_camera)
        SetCamera(CreateCameraForWorld(this));
    const TBox3D box = ManagerItems()->BoundingBox();
    const TRectangle rect = Rect();
    // A viewport without area has no aspect to project with.
    if (rect.Width == 0 || rect.Height == 0)
        return;
    SetViewportRect(rect);

    TZidariScene* mainScene = ManagerMainScene();
    TAbstractViewpointNode* viewpoint = mainScene ? mainScene->ViewpointStack()->TopNode() : nullptr;
    float fieldOfView = DefaultFieldOfView;
    if (auto* x3dViewpoint = dynamic_cast<TViewpointNode*>(viewpoint))
        fieldOfView = x3dViewpoint->FdFieldOfView->Value();
    else if (auto* vrml1 = dynamic_cast<TPerspectiveCameraNode_1*>(viewpoint))
        fieldOfView = vrml1->FdHeightAngle->Value();
    const float width = static_cast<float>(rect.Width), height = static_cast<float>(rect.Height);
    m_viewAngleX = Degrees(TViewpointNode::AngleOfView(fieldOfView, width / height));
    m_viewAngleY = ViewAngleDegForAspect(m_viewAngleX, height / width);

    m_nearClip = m_camera->Radius() * 0.6f;
    TNavigationInfoNode* navigation = mainScene ? mainScene->NavigationInfoStack()->TopNode() : nullptr;
    m_farClip = navigation ? navigation->FdVisibilityLimit->Value() : 0;
    if (!(m_farClip > 0))
        m_farClip = DefaultVisibilityLimit;
    if (!(m_farClip > 0))
        m_farClip = 20 * box.AverageSize(false, m_nearClip);
    m_nearClip = NearClipShortOfShapes(m_nearClip, mainScene, m_camera->GetPosition());
    m_farClip = FarClipInSingleRange(m_farClip, m_nearClip);

    const TProjectionType projection = viewpoint ? viewpoint->ProjectionType() : ptPerspective;
    if (mainScene)
        mainScene->SetSkySphereRadius(SkyRadiusForClipping(m_nearClip, m_farClip, mainScene->SkySphereRadius()));
    m_finiteFarClip = m_farClip;
    switch (projection) {
    case ptOrthographic: SetupOrthographic(rect, viewpoint, box); break;
    case ptPerspective: SetupPerspective(rect); break;
    default: throw EInternalError("TZidariScene.GLProjectionCore-ProjectionType?");
    }
}

void TZidariAbstractViewport::SetupPerspective(const TRectangle& rect)
{
    if (GLFeatures && GLFeatures->StencilShadowsPossible && ShadowVolumes)
        m_farClip = 0;
    m_isPerspective = true;
    const TMatrix4Single matrix = SetPerspectiveProjection(
        m_viewAngleY * FieldOfViewDistortion,
        static_cast<float>(rect.Width) * AspectDistortion / static_cast<float>(rect.Height), m_nearClip, m_farClip);
    m_camera->SetProjectionMatrix(matrix);
}

void TZidariAbstractViewport::SetupOrthographic(const TRectangle& rect, TX3DNode* viewpoint, const TBox3D& box)
{
    const float size = box.MaxSize(false, 1.0f);
    m_isPerspective = false;
    m_orthoBounds = {-size / 2, -size / 2, size / 2, size / 2};
    if (auto* ortho = dynamic_cast<TOrthoViewpointNode*>(viewpoint)) {
        m_orthoBounds = {-1, -1, 1, 1};
        for (std::int32_t i = 0; i < 4 && i < ortho->FdFieldOfView->Count(); ++i)
            m_orthoBounds[i] = ortho->FdFieldOfView->Item(i);
    } else if (auto* vrml1 = dynamic_cast<TOrthographicCameraNode_1*>(viewpoint)) {
        const float h = vrml1->FdHeight->Value();
        m_orthoBounds = {-h / 2, -h / 2, h / 2, h / 2};
    }
    TOrthoViewpointNode::AdjustFieldOfViewToAspect(static_cast<float>(rect.Width) / static_cast<float>(rect.Height),
                                                   m_orthoBounds);
    const TMatrix4Single matrix = SetOrthoProjection(m_orthoBounds[0], m_orthoBounds[2], m_orthoBounds[1],
                                                     m_orthoBounds[3], m_nearClip, m_farClip);
    m_camera->SetProjectionMatrix(matrix);
}

bool TZidariAbstractViewport::PickRay(std::int32_t x, std::int32_t y, TVector3Single& rayOrigin,
                                      TVector3Single& rayDirection)
{
    const TRectangle rect = Rect();
    if (!m_camera || rect.Width == 0 || rect.Height == 0)
        return false;
    m_camera->CustomRay(rect, ContainerHeight(), x, y, m_isPerspective, {m_viewAngleX, m_viewAngleY}, m_orthoBounds,
                        rayOrigin, rayDirection);
    return true;
}

// ---------------------------------------------------------------------------
// Frames

bool TZidariAbstractViewport::ShadowVolumesPossible()
{
    return GLFeatures && GLFeatures->StencilShadowsPossible && ShadowVolumes && ManagerStencilShadowRenderer();
}

void TZidariAbstractViewport::RenderToScreen(TCamera& camera)
{
    const TRectangle rect = Rect();
    if (rect.Width == 0 || rect.Height == 0)
        return;
    ActiveRenderingCamera().TargetKind = ctScreen;
    ActiveRenderingCamera().SetFromCamera(camera);
    if (!RenderScreenEffects()) {
        if (!FullSize)
            EnableScissor(rect);
        RenderCompleteView();
        if (!FullSize)
            DisableScissor();
    }
    DrawPlayerFade();
}

void TZidariAbstractViewport::DrawPlayerFade()
{
    const auto* fade = dynamic_cast<IViewFade*>(ManagerPlayer());
    if (!fade || !(fade->ViewFadeIntensity() > 0))
        return;
    TVector4Single color = fade->ViewFadeColor();
    color[3] *= std::min(fade->ViewFadeIntensity(), 1.0f);
    const TRectangle rect = Rect();
    SetViewportRect(rect);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    GLEnableTexture(ttNone);
    const TMatrix4Single savedProjection = CurrentProjectionMatrix();
    const auto width = static_cast<float>(rect.Width), height = static_cast<float>(rect.Height);
    SetOrthoProjection(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    FillRectangle2D({0, 0, width, height}, color, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true);
    glPopMatrix();
    SetProjectionMatrix(savedProjection);
    glPopAttrib();
}

TViewportClear TZidariAbstractViewport::FrameClear()
{
    TViewportClear clear;
    clear.Buffers = cbClearDepth;
    if (ActiveRenderingCamera().TargetKind == ctVarianceShadowMap) {
        clear.Buffers |= cbClearColor;
        clear.Color = {1, 1, 0, 1};
    } else if (!Transparent && !BackgroundRenderer()) {
        clear.Buffers |= cbClearColor;
        clear.Color = ClearColor;
    }
    TVector4Single light;
    if (ShadowVolumesPossible() && ShadowLightPosition(light))
        clear.Buffers |= cbClearStencil;
    return clear;
}

void TZidariAbstractViewport::RenderCompleteView()
{
    TRenderingCamera& renderingCamera = ActiveRenderingCamera();
    if (renderingCamera.TargetKind != ctVarianceShadowMap && !Transparent) {
        if (TSceneBackground* background = BackgroundRenderer()) {
            glMatrixMode(GL_MODELVIEW);
            GLLoadMatrix(renderingCamera.ViewRotation());
            const bool replaceProjection = !m_isPerspective;
            TMatrix4Single saved;
            if (replaceProjection) {
                // The sky sphere needs perspective even when the world is seen orthographically.
                saved = CurrentProjectionMatrix();
                const TRectangle rect = Rect();
                SetPerspectiveProjection(45, static_cast<float>(rect.Width) / static_cast<float>(rect.Height),
                                         m_nearClip, m_farClip);
            }
            background->Draw(BackgroundWireframe, renderingCamera.Frustum());
            if (replaceProjection)
                SetProjectionMatrix(saved);
        }
    }
    const TViewportClear clear = FrameClear();
    ClearBuffers(clear.Buffers, clear.Color);
    glMatrixMode(GL_MODELVIEW);
    GLLoadMatrix(renderingCamera.ViewMatrix());

    TManagerRenderParams& params = *m_frameParams;
    params.PassIndex = 0;
    params.ShapesRendered = 0;
    params.ShapesVisible = 0;
    params.OcclusionBoxesDrawn = 0;
    params.OtherScenesLights.Clear();
    CollectViewerLights(params.OtherScenesLights);
    TZidariScene* mainScene = ManagerMainScene();
    TLightInstancesList globalLights;
    if (UseGlobalLights && mainScene)
        mainScene->GlobalLights(globalLights);
    if (globalLights.Count() > 0) {
        params.LightsMainScene = mainScene;
        params.MainSceneLights.Assign(params.OtherScenesLights);
        params.OtherScenesLights.AppendInWorldCoordinates(globalLights);
    } else {
        params.LightsMainScene = nullptr;
    }
    RenderView3D(params);
}

void TZidariAbstractViewport::RenderView3D(TRenderParams& params)
{
    TVector4Single light;
    if (ShadowVolumesPossible() && ShadowLightPosition(light)) {
        TGLShadowVolumeRenderer* shadows = ManagerStencilShadowRenderer();
        shadows->SetFrustumAndLight(ActiveRenderingCamera().Frustum(), light);
        shadows->RenderWithShadows(
            params, [this](TRenderParams& p) { RenderItems(p); }, [this] { RenderItemsShadowVolumes(); },
            ShadowVolumesRender);
        return;
    }
    params.InShadowPass = false;
    for (const bool transparent : {false, true})
        for (const bool receivers : {false, true}) {
            params.TransparentPass = transparent;
            params.ShadowReceiversPass = receivers;
            RenderItems(params);
        }
}

void TZidariAbstractViewport::RenderItems(TRenderParams& params)
{
    ManagerItems()->Render(ActiveRenderingCamera().Frustum(), params);
    if (OnRender3D)
        OnRender3D(*this, params);
}

void TZidariAbstractViewport::RenderItemsShadowVolumes()
{
    ManagerItems()->RenderShadowVolume(ManagerStencilShadowRenderer(), true, IdentityMatrix4Single);
}

// ---------------------------------------------------------------------------
// Lights, background

bool TZidariAbstractViewport::FindHeadlight(TX3DNode*& node)
{
    node = nullptr;
    TZidariScene* mainScene = ManagerMainScene();
    if (!mainScene || !mainScene->HeadlightOn())
        return false;
    node = mainScene->HeadlightNode();
    return true;
}

bool TZidariAbstractViewport::BuildHeadlightInstance(TLightInstance& instance)
{
    TX3DNode* node = nullptr;
    if (!FindHeadlight(node))
        return false;
    TCamera* camera = HeadlightFromViewport ? m_camera : ManagerCamera();
    if (!camera)
        return false;
    if (!node) {
        if (!m_defaultHeadlightNode)
            m_defaultHeadlightNode = std::make_unique<TDirectionalLightNode>();
        node = m_defaultHeadlightNode.get();
    }
    TVector3Single position, direction, up;
    camera->GetView(position, direction, up);
    if (auto* positional = dynamic_cast<TAbstractPositionalLightNode*>(node))
        positional->FdLocation->SetValue(position);
    if (auto* spot = dynamic_cast<TSpotLightNode*>(node))
        spot->FdDirection->SetValue(direction);
    if (auto* spot1 = dynamic_cast<TSpotLightNode_1*>(node))
        spot1->FdDirection->SetValue(direction);
    if (auto* directional = dynamic_cast<TAbstractDirectionalLightNode*>(node))
        directional->FdDirection->SetValue(direction);
    instance = TLightInstance{};
    instance.Node = node;
    instance.Transform = IdentityMatrix4Single;
    instance.TransformScale = 1;
    instance.Location = position;
    instance.Direction = direction;
    instance.Radius = UnlimitedRadius;
    instance.WorldCoordinates = true;
    return true;
}

void TZidariAbstractViewport::CollectViewerLights(TLightInstancesList& lights)
{
    TLightInstance headlight;
    if (BuildHeadlightInstance(headlight))
        lights.Add(headlight);
}

TLightInstancesList* TZidariAbstractViewport::ViewerLights()
{
    m_frameParams->OtherScenesLights.Clear();
    CollectViewerLights(m_frameParams->OtherScenesLights);
    return &m_frameParams->OtherScenesLights;
}

TSceneBackground* TZidariAbstractViewport::BackgroundRenderer()
{
    TZidariScene* mainScene = ManagerMainScene();
    return mainScene ? mainScene->Background() : nullptr;
}

bool TZidariAbstractViewport::ShadowLightPosition(TVector4Single& position)
{
    TZidariScene* mainScene = ManagerMainScene();
    return mainScene && mainScene->MainLightForShadows(position);
}
