// The scene that draws itself with OpenGL: the scene core with a renderer,
// per-scene rendering attributes, frustum and octree culling, the opaque
// and transparent passes, a background made from the bound Background
// node, and the update of generated textures. It also sets a camera from
// its bound viewpoint and navigation info.
#pragma once

#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/gl_shape.h"
#include "viewer/engine/scene/render_params.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/view/scene_rendering_attributes.h"

#include <functional>
#include <memory>

class TCamera;
class TUniversalCamera;
class TAbstractBackgroundNode;
class TGLSLProgram;

// The preparation options of the renderable scene (bits 0, 1 and 6 of T3D's options).
inline constexpr TPrepareResourcesOptions prRender = 1u << 0;
inline constexpr TPrepareResourcesOptions prBackground = 1u << 1;
inline constexpr TPrepareResourcesOptions prScreenEffects = 1u << 6;

enum TFrustumCulling : std::uint8_t { fcNone, fcSphere, fcBox, fcBoth };

class TZidariScene;

// A shape of the renderable scene: it draws with the scene's renderer.
class TGLSceneShape : public TGLShape {
public:
    TGLSceneShape(TZidariScene* scene, TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                  const TTraverseParentInfo* parentInfo);
    TGLRenderer& OwnerRenderer() override;
    void RequestPrepare() override;
    // The mark of the octree culling of the running pass.
    bool InFrustum = false;

private:
    TZidariScene& Scene() const;
};

// A background that can draw itself: TBackground's sky sphere and cube sides
// for the bound node, unless SceneBackgroundFactory supplies another kind.
class TSceneBackground {
public:
    virtual ~TSceneBackground() = default;
    virtual void SetSkyTransform(const TMatrix4Single& rotation) = 0;
    virtual void Draw(bool wireframe, const TFrustum& frustum) = 0;
    virtual void FreeResources() { }
};
using TSceneBackgroundFactory =
    std::function<std::unique_ptr<TSceneBackground>(TAbstractBackgroundNode& node, float skySphereRadius)>;
// Empty: scenes draw their bound background with TBackground.
TSceneBackgroundFactory& SceneBackgroundFactory();
// The sky-sphere radius for the clipping planes: the current one while it
// lies between 10 % and 90 % of the way from the smallest radius the near
// plane allows to far, else the middle.
float SkyRadiusForClipping(float nearClip, float farClip, float current);

// Render parameters for drawing scenes outside a scene manager.
class TBasicRenderParams : public TRenderParams {
public:
    TBasicRenderParams();
    TLightInstancesList* BaseLights(T3D* scene) override { return &Lights; }
    TMatrix4Single CameraMatrix() const override;
    TLightInstancesList Lights;
};

class TShadowVolumeSink;

class TZidariScene : public TZidariSceneCore {
public:
    using TShapeTest = std::function<bool(TGLShape& shape)>;

    explicit TZidariScene(TComponent* owner);
    static std::unique_ptr<TZidariScene> CreateWithCache(TComponent* owner, TGLRendererContextCache* cache);
    // The scene draws with a renderer someone else owns (frames of one animation share one).
    static std::unique_ptr<TZidariScene> CreateWithRenderer(TComponent* owner, TGLRenderer* renderer);
    ~TZidariScene() override;

    TGLRenderer& Renderer() const { return *m_renderer; }
    bool OwnsSceneRenderer() const { return m_ownsRenderer; }
    TSceneRenderingAttributes& Attributes() const;

    TFrustumCulling FrustumCulling() const { return m_frustumCulling; }
    void SetFrustumCulling(TFrustumCulling value);
    TFrustumCulling OctreeFrustumCulling() const { return m_octreeFrustumCulling; }
    void SetOctreeFrustumCulling(TFrustumCulling value);
    bool ReceiveShadowVolumes = true;

    // A shape not to draw (the one whose cube map is being made), or none.
    TShape* ShapeNotRendered = nullptr;
    bool OnlyShadowCasters = false;
    bool ShapeObjectsPrepared = false;
    bool ShapesPrepared = false;

    void Render(const TFrustum& frustum, TRenderParams& params) override;
    void PrepareResources(TPrepareResourcesOptions options, bool progressStep,
                          TLightInstancesList* baseLights) override;
    void VisibleChangeNotification(TVisibleChanges changes) override;
    void GLContextClose() override;
    void UpdateGeneratedTextures(const TRenderFromViewFunction& renderFunc, float projectionNear, float projectionFar,
                                 const TRectangle& originalViewport) override;
    void ReleaseNodeReferences(bool forRebuild) override;
    TShape* MakeShape(TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                      const TTraverseParentInfo* parentInfo) override;
    void BackgroundChanged() override { InvalidateBackground(); }
    void ReleaseResources(TSceneFreeResources resources) override;
    // The shapes receiving shadow maps get them after each rebuild.
    void ProcessShadowMapsReceivers() override;

    // --- shadow volumes
    // Asks the renderer whether the shadow of the (transformed) box may be
    // seen and draws the volume when so.
    void RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer, bool parentTransformIsIdentity,
                            const TMatrix4Single& parentTransform) override;
    // Nothing for a model with any open edge. lightPosition has w = 0 for a
    // directional light, which never gets dark caps.
    void RenderSilhouetteShadowVolume(const TVector4Single& lightPosition, bool transformIsIdentity,
                                      const TMatrix4Single& transform, bool lightCap, bool darkCap);
    void RenderSilhouetteShadowVolume(const TVector4Single& lightPosition, bool transformIsIdentity,
                                      const TMatrix4Single& transform, bool lightCap, bool darkCap,
                                      TShadowVolumeSink& sink);

    // The shapes forget their remembered visibility of the last occlusion query.
    void ViewChangedSuddenly();
    // Everything the renderer prepared for this scene goes back.
    void ReleaseRendererSide();

    // --- background
    float SkySphereRadius() const { return m_skySphereRadius; }
    void SetSkySphereRadius(float value);
    // The renderer of the bound background with its sky rotation set; none without either.
    TSceneBackground* Background();
    void InvalidateBackground();

    // --- camera, headlight, lights
    // The camera set-up from the bound navigation info and viewpoint is the
    // scene core's (MakeSceneCamera, ConfigureCameraFromNavigation,
    // PlaceCameraAtBoundViewpoint).
    // The camera's view for the billboards and the later view-dependent queries.
    void UpdateFromCamera(TCamera& camera, TVisibleChanges changes);
    bool CameraViewKnown() const { return m_cameraViewKnown; }
    const TVector3Single& CameraPosition() const { return m_cameraPosition; }
    // The bound navigation info's headlight (on without one), switchable by the user.
    bool HeadlightOn() const { return HeadlightEnabled(); }
    // The light the bound navigation info names as headlight; without one the
    // viewport uses its default directional light.
    TX3DNode* HeadlightNode() { return NavigationHeadlightNode(); }
    // The scene-wide lights marked global, in the scene's coordinates.
    void GlobalLights(TLightInstancesList& lights);

    // --- screen effects of the scene's ScreenEffect nodes
    using TZidariSceneCore::ScreenEffects;
    // The effects whose shader could be linked (each node prepared first);
    // none while the attributes forbid shaders.
    std::int32_t ScreenEffectsCount();
    // The program of the index-th effect that has one.
    TGLSLProgram& ScreenEffects(std::int32_t index);
    // Some effect with a program reads the depth.
    bool ScreenEffectsNeedDepth();

    // The two programs that write depth moments into a variance shadow map
    // (made on the first such pass; null before).
    TGLSLProgram* DepthMomentsShader() const { return m_depthMomentsShader.get(); }
    TGLSLProgram* DepthMomentsShaderAlphaTest() const { return m_depthMomentsShaderAlphaTest.get(); }

    // Counts of the resource passes, for the manager's tests and statistics.
    std::int32_t ShapePreparations() const { return m_shapePreparations; }

protected:
    // A renderer given is not owned; without one the scene makes its own over the cache.
    TZidariScene(TComponent* owner, TGLRendererContextCache* cache, TGLRenderer* renderer);

private:
    bool Busy() const { return m_busy > 0 || RebuildDepth() > 0; }
    void RenderWithTest(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params);
    TShapeTest CullingTest(TFrustumCulling culling, bool acceptAllWhenNone);
    void PrepareBackground();
    IAbstractFogObject* ShapeFog(TShape& shape);

    // The render pass.
    void RenderPass(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params);
    void RenderWireframeEffect(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params);
    void RenderWireframePass(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params, bool useColor);
    void RenderPassBody(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params);
    void DrawAllAsOpaque(const TShapeTest& test, TRenderParams& params);
    void DrawWithAllTests(TGLShape& shape, const TShapeTest& test, TRenderParams& params);
    void DrawWithTests(TGLShape& shape, TRenderParams& params);
    void DrawShape(TGLShape& shape, TRenderParams& params);
    // Each enabled VisibilitySensor is active when one of its boxes may be in the frustum.
    void UpdateVisibilitySensors(const TFrustum& frustum);
    void PrepareScreenEffects();

    TGLRenderer* m_renderer = nullptr;
    bool m_ownsRenderer = false;
    TGLRendererContextCache* m_rendererCache = nullptr;
    TFrustumCulling m_frustumCulling = fcNone;
    TFrustumCulling m_octreeFrustumCulling = fcNone;
    TShapeTest m_frustumCullingTest;
    TShapeTest m_octreeCullingTest;
    TFrustum m_currentFrustum{};
    TShapeList m_sortedShapes;
    std::unique_ptr<THierarchicalOcclusionQueryRenderer> m_occlusionRenderer;
    std::unique_ptr<TBlendingRenderer> m_blending;
    TOcclusionBoxState m_boxState;
    std::int32_t m_busy = 0;
    std::unique_ptr<TGLSLProgram> m_depthMomentsShader;
    std::unique_ptr<TGLSLProgram> m_depthMomentsShaderAlphaTest;
    std::int32_t m_shapePreparations = 0;

    float m_skySphereRadius = 1.0f;
    TAbstractBackgroundNode* m_backgroundSourceNode = nullptr;
    std::unique_ptr<TSceneBackground> m_backgroundRenderer;
    bool m_backgroundUpToDate = false;

    bool m_cameraViewKnown = false;
    TVector3Single m_cameraPosition{0, 0, 0};
    TVector3Single m_cameraDirection{0, 0, -1};
    TVector3Single m_cameraUp{0, 1, 0};
};
