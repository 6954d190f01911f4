// A rectangle of the window that shows a world through a camera: it
// chooses the projection from the main scene's bound viewpoint and
// navigation info, clears, draws the background, lights the world with the
// headlight and the global lights and renders the world items in four
// passes, or through the stencil shadow-volume algorithm. The world itself
// comes from the subclass (the scene manager that owns it, or a viewport
// that borrows one).
#pragma once

#include "viewer/engine/base/frustum.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/scene/objects_3d.h"
#include "viewer/engine/scene/render_params.h"
#include "viewer/engine/ui/ui_controls.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <functional>
#include <memory>

class TCamera;
class TWalkCamera;
class TZidariScene;
class TZidariAbstractViewport;
class TDirectionalLightNode;
class TSceneBackground;
class TGLShadowVolumeRenderer;
class TGLSLProgram;
class TGLRenderToTexture;

// The render parameters of a frame: the main scene gets its own light list
// (the headlight only) when its global lights light the other items.
class TManagerRenderParams : public TRenderParams {
public:
    TZidariScene* LightsMainScene = nullptr;
    TLightInstancesList OtherScenesLights;
    TLightInstancesList MainSceneLights;
    TLightInstancesList* BaseLights(T3D* scene) override;
    TMatrix4Single CameraMatrix() const override;
};

// A colour laid over the whole view, fading: how a player shows that it
// was hurt. The world's player item tells it; the viewport draws it over
// every frame while its intensity is above 0.
class IViewFade {
public:
    virtual ~IViewFade() = default;
    virtual TVector4Single ViewFadeColor() const = 0;
    // 1 at the start of a fade, 0 when it is over.
    virtual float ViewFadeIntensity() const = 0;
};

// How a player sees under water: the world's player item tells whether it
// is, and how fast the view then wobbles.
class IUnderwaterView {
public:
    virtual ~IUnderwaterView() = default;
    virtual bool ViewUnderWater() const = 0;
    // Radians of the wobble per second under water.
    virtual float ViewWobbleSpeed() const = 0;
};

// Buffers and colour of the clear at the start of a frame.
struct TViewportClear {
    TClearBuffers Buffers = 0;
    TVector4Single Color{0, 0, 0, 1};
};

class TZidariAbstractViewport : public TUIRectangularControl {
public:
    using TRender3DEvent = std::function<void(TZidariAbstractViewport& viewport, TRenderParams& params)>;

    explicit TZidariAbstractViewport(TComponent* owner);
    ~TZidariAbstractViewport() override;

    bool FullSize = true;
    std::uint32_t Width = 0, Height = 0;
    TCamera* Camera() const { return m_camera; }
    virtual void SetCamera(TCamera* value);
    bool Paused = false;
    TRender3DEvent OnRender3D;
    bool ShadowVolumes = true;
    bool ShadowVolumesRender = false;
    bool BackgroundWireframe = false;
    bool Transparent = false;
    bool HeadlightFromViewport = false;
    bool UseGlobalLights = true;
    bool ApproximateActivation = false;
    float DefaultVisibilityLimit = 0;

    TVector4Single ClearColor{0, 0, 0, 1};
    // Factors of the vertical view angle and of the aspect ratio of the
    // perspective projection; 1 but for a player under water.
    float FieldOfViewDistortion = 1;
    float AspectDistortion = 1;
    // Seconds of idle steps spent under water, the phase of the wobble.
    double UnderwaterWobbleTime = 0;

    // --- the last projection
    bool IsPerspective() const { return m_isPerspective; }
    float ViewAngleX() const { return m_viewAngleX; }
    float ViewAngleY() const { return m_viewAngleY; }
    // Left, bottom, right, top.
    const TVector4Single& OrthoBounds() const { return m_orthoBounds; }
    float NearClip() const { return m_nearClip; }
    // 0: the far plane is at infinity.
    float FarClip() const { return m_farClip; }
    float FiniteFarClip() const { return m_finiteFarClip; }

    TRectangle Rect() override;
    TRenderStyle DrawStyle() override { return rs3D; }
    bool PositionInside(std::int32_t x, std::int32_t y) override;

    // --- input and idle: the UI base, then the world items, the pointing-device sensors, last the camera
    bool Press(const TInputEvent& event) override;
    bool Release(const TInputEvent& event) override;
    bool MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY) override;
    bool Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed) override;
    bool Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed) override;
    void SetContainer(TUIContainer* value) override;
    void ContainerResize(std::uint32_t width, std::uint32_t height) override;
    bool SuspendAllowed() override;
    void Idle(float secondsPassed, bool& handleInput) override;
    // No player, or one that is neither blocked nor dead.
    virtual bool PlayerCanAct() { return true; }

    // --- projection and frames
    // Nothing for a viewport of no area.
    virtual void SetupProjection();
    void RenderToScreen(TCamera& camera);
    virtual void RenderCompleteView();
    virtual void RenderView3D(TRenderParams& params);
    virtual void RenderItems(TRenderParams& params);
    virtual void RenderItemsShadowVolumes();
    // What RenderCompleteView will clear, for the current state.
    TViewportClear FrameClear();

    // --- lights
    bool FindHeadlight(TX3DNode*& node);
    bool BuildHeadlightInstance(TLightInstance& instance);
    void CollectViewerLights(TLightInstancesList& lights);
    TLightInstancesList* ViewerLights();
    TSceneBackground* BackgroundRenderer();
    bool ShadowLightPosition(TVector4Single& position);
    // The context can draw stencil shadows and this viewport wants them.
    bool ShadowVolumesPossible();

    // --- screen effects: the frame rendered into a texture, then each
    // effect reads the last image (and the depth) and writes the next
    bool ScreenSpaceAmbientOcclusion() const { return m_screenSpaceAmbientOcclusion; }
    // A change asks for a redraw.
    void SetScreenSpaceAmbientOcclusion(bool value);
    // The built-in occlusion shader could be made on this context.
    bool AmbientOcclusionAvailable() const { return m_ambientOcclusionShader != nullptr; }
    // The main scene's effects, after the occlusion when it is on.
    virtual std::int32_t ScreenEffectCount();
    virtual TGLSLProgram& ScreenEffectAt(std::int32_t index);
    virtual bool ScreenEffectsNeedDepthTexture();
    // The frame through the effects; false (nothing drawn) when there are
    // none or the context lacks what they need.
    bool RenderScreenEffects();
    // Of the last frame through the effects.
    std::int32_t CurrentEffectCount() const { return m_currentEffectCount; }
    bool CurrentEffectsNeedDepth() const { return m_currentEffectsNeedDepth; }
    // The occlusion shader is made here; the effects' textures go at close.
    void GLContextOpen() override;
    void GLContextClose() override;

    // --- the world, from the subclass
    virtual T3DWorld* ManagerItems() = 0;
    virtual TZidariScene* ManagerMainScene() = 0;
    virtual TGLShadowVolumeRenderer* ManagerStencilShadowRenderer() = 0;
    virtual TRayCollision* ManagerPointerRayHit() = 0;
    virtual TCamera* ManagerCamera() = 0;
    // The world's player; none by default.
    virtual T3D* ManagerPlayer() { return nullptr; }
    virtual TCamera* CreateCameraForWorld(TComponent* owner) = 0;

    // --- input that needs the world
    virtual bool MovePointingDevice(const TVector3Single& rayOrigin, const TVector3Single& rayDirection) = 0;
    virtual bool ActivatePointingDevice(bool active) = 0;
    virtual bool CanCameraMove(TWalkCamera& camera, const TVector3Single& proposedPosition, TVector3Single& newPosition,
                               bool becauseOfGravity) = 0;
    virtual bool CameraHeightAbove(TWalkCamera& camera, const TVector3Single& position, float& height,
                                   const TTriangle*& ground) = 0;
    virtual std::unique_ptr<TRayCollision> CameraRayCollision(const TVector3Single& rayOrigin,
                                                              const TVector3Single& rayDirection) = 0;
    virtual void CameraViewChanged(TInputListener& sender) = 0;

    // The pick ray through a container point (Y from the top) with the last projection.
    bool PickRay(std::int32_t x, std::int32_t y, TVector3Single& rayOrigin, TVector3Single& rayDirection);

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void RefreshCursor(TInputListener& sender);
    TManagerRenderParams& FrameParams() { return *m_frameParams; }

private:
    // The player's fade over the frame just drawn: the colour, its alpha
    // scaled by the intensity, blended over the viewport's rectangle.
    void DrawPlayerFade();
    void SetupPerspective(const TRectangle& rect);
    void SetupOrthographic(const TRectangle& rect, TX3DNode* viewpoint, const TBox3D& box);
    // Textures and render target of the viewport's size; false when the framebuffer is refused.
    bool PrepareEffectTargets(std::uint32_t width, std::uint32_t height);
    void FreeEffectTargets();
    void DrawEffect(TGLSLProgram& program);
    void MakeAmbientOcclusionShader();

    TCamera* m_camera = nullptr;
    std::unique_ptr<TManagerRenderParams> m_frameParams;
    std::unique_ptr<TDirectionalLightNode> m_defaultHeadlightNode;
    bool m_isPerspective = true;
    float m_viewAngleX = 0, m_viewAngleY = 0;
    TVector4Single m_orthoBounds{0, 0, 0, 0};
    float m_nearClip = 0, m_farClip = 0, m_finiteFarClip = 0;

    bool m_screenSpaceAmbientOcclusion = false;
    GLuint m_effectTextureA = 0, m_effectTextureB = 0, m_effectDepthTexture = 0;
    GLenum m_effectTextureTarget = 0;
    std::unique_ptr<TGLRenderToTexture> m_effectRenderTarget;
    std::uint32_t m_effectTextureWidth = 0, m_effectTextureHeight = 0;
    std::int32_t m_currentEffectCount = 0;
    bool m_currentEffectsNeedDepth = false;
    GLuint m_effectQuadBuffer = 0;
    std::unique_ptr<TGLSLProgram> m_ambientOcclusionShader;
};
