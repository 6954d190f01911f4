#include "viewer/engine/view/zidari_scene.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/render/background.h"
#include "viewer/engine/render/generated_textures.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/render/x3d_glsl_program.h"
#include "viewer/engine/render/shadow_map_receivers.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"
#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <string>

// ---------------------------------------------------------------------------
// TGLSceneShape

TGLSceneShape::TGLSceneShape(TZidariScene* scene, TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                             const TTraverseParentInfo* parentInfo)
    : TGLShape(scene, geometry, state, parentInfo)
{
}

TZidariScene& TGLSceneShape::Scene() const
{
    // The owner given to the constructor, kept by the shape tree.
    return *static_cast<TZidariScene*>(OwnerScene());
}

TGLRenderer& TGLSceneShape::OwnerRenderer()
{
    return Scene().Renderer();
}

void TGLSceneShape::RequestPrepare()
{
    Scene().ShapeObjectsPrepared = false;
}

// ---------------------------------------------------------------------------
// Background kinds, basic parameters

namespace {

// The bound node drawn by the render layer's private background scene.
class TRenderedBackground : public TSceneBackground {
public:
    TRenderedBackground(TAbstractBackgroundNode& node, float skySphereRadius)
    {
        m_background.BuildFromNode(node, skySphereRadius);
        m_rotation = node.RotationOnlyTransform();
    }
    void SetSkyTransform(const TMatrix4Single& rotation) override
    {
        // Asked every frame: an unchanged rotation sends no event to the private scene.
        if (SameMatrix(rotation, m_rotation))
            return;
        m_rotation = rotation;
        m_background.SetRotationMatrix(rotation);
    }
    void Draw(bool wireframe, const TFrustum&) override
    {
        m_background.Render(wireframe, ActiveRenderingCamera().ViewRotation());
    }
    void FreeResources() override { m_background.FreeResources(); }

private:
    static bool SameMatrix(const TMatrix4Single& a, const TMatrix4Single& b)
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (a[i][j] != b[i][j])
                    return false;
        return true;
    }
    TBackground m_background;
    TMatrix4Single m_rotation;
};

}  // namespace

TSceneBackgroundFactory& SceneBackgroundFactory()
{
    static TSceneBackgroundFactory factory;
    return factory;
}

float SkyRadiusForClipping(float nearClip, float farClip, float current)
{
    return TBackground::SkySphereRadiusFor(nearClip, farClip, current);
}

TBasicRenderParams::TBasicRenderParams()
{
    TransparentPass = false;
    ShadowReceiversPass = true;
    InShadowPass = false;
}

TMatrix4Single TBasicRenderParams::CameraMatrix() const
{
    return ActiveRenderingCamera().ViewMatrix();
}

// ---------------------------------------------------------------------------
// Construction

TZidariScene::TZidariScene(TComponent* owner) : TZidariScene(owner, nullptr, nullptr) { }

TZidariScene::TZidariScene(TComponent* owner, TGLRendererContextCache* cache, TGLRenderer* renderer)
    : TZidariSceneCore(owner)
{
    m_rendererCache = cache ? cache : &SharedRendererContextCache();
    if (renderer) {
        m_renderer = renderer;
        m_ownsRenderer = false;
    } else {
        m_renderer = new TGLRenderer(&TSceneRenderingAttributes::Create, m_rendererCache);
        m_ownsRenderer = true;
    }
    Attributes().AttachedScenes().Add(this);
    SetFrustumCulling(fcBox);
    SetOctreeFrustumCulling(fcBox);
    m_occlusionRenderer = std::make_unique<THierarchicalOcclusionQueryRenderer>(*this);
}

std::unique_ptr<TZidariScene> TZidariScene::CreateWithCache(TComponent* owner, TGLRendererContextCache* cache)
{
    return std::unique_ptr<TZidariScene>(new TZidariScene(owner, cache, nullptr));
}

std::unique_ptr<TZidariScene> TZidariScene::CreateWithRenderer(TComponent* owner, TGLRenderer* renderer)
{
    return std::unique_ptr<TZidariScene>(new TZidariScene(owner, &renderer->ContextCache(), renderer));
}

TZidariScene::~TZidariScene()
{
    m_occlusionRenderer.reset();
    GLContextClose();
    if (m_renderer) {
        Attributes().AttachedScenes().Remove(this);
        if (m_ownsRenderer) {
            // The shapes and texture images go while the cache and the renderer still exist.
            LoadRootNode(nullptr, true);
            ReleaseResources((1u << frTextureImages) | (1u << frRendererResources));
            delete m_renderer;
        }
        m_renderer = nullptr;
    }
}

TSceneRenderingAttributes& TZidariScene::Attributes() const
{
    auto* attributes = dynamic_cast<TSceneRenderingAttributes*>(&m_renderer->Attributes());
    if (!attributes)
        throw EInternalError("TZidariScene: the renderer's attributes are not scene attributes");
    return *attributes;
}

TShape* TZidariScene::MakeShape(TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                                const TTraverseParentInfo* parentInfo)
{
    return new TGLSceneShape(this, geometry, state, parentInfo);
}

// ---------------------------------------------------------------------------
// Culling

TZidariScene::TShapeTest TZidariScene::CullingTest(TFrustumCulling culling, bool acceptAllWhenNone)
{
    switch (culling) {
    case fcNone:
        if (acceptAllWhenNone)
            return [](TGLShape&) { return true; };
        return nullptr;
    case fcSphere: return [this](TGLShape& shape) { return shape.SphereInFrustum(m_currentFrustum); };
    case fcBox: return [this](TGLShape& shape) { return m_currentFrustum.BoxMayCollide(shape.BoundingBox()); };
    case fcBoth:
        return [this](TGLShape& shape) {
            return shape.SphereInFrustum(m_currentFrustum) && m_currentFrustum.BoxMayCollide(shape.BoundingBox());
        };
    }
    return nullptr;
}

void TZidariScene::SetFrustumCulling(TFrustumCulling value)
{
    if (value == m_frustumCulling && m_frustumCullingTest)
        return;
    if (value > fcBoth)
        throw EInternalError("SetFrustumCulling?");
    m_frustumCulling = value;
    m_frustumCullingTest = CullingTest(value, false);
}

void TZidariScene::SetOctreeFrustumCulling(TFrustumCulling value)
{
    if (value == m_octreeFrustumCulling && m_octreeCullingTest)
        return;
    if (value > fcBoth)
        throw EInternalError("SetOctreeFrustumCulling?");
    m_octreeFrustumCulling = value;
    m_octreeCullingTest = CullingTest(value, true);
}

void TZidariScene::Render(const TFrustum& frustum, TRenderParams& params)
{
    if (!GetExists() || Busy() || ReceiveShadowVolumes != params.ShadowReceiversPass)
        return;
    m_currentFrustum = frustum;
    if (TShapeOctree* octree = OctreeRendering()) {
        ShapeTree().VisitShapes([](TShape* shape) { static_cast<TGLSceneShape*>(shape)->InFrustum = false; }, false,
                                true, false);
        TShapeList& items = octree->ShapeItems();
        octree->ForEachItemInFrustum(frustum, [&](std::int32_t index, bool collidesForSure) {
            auto* shape = static_cast<TGLSceneShape*>(items.GetItem(index));
            if (!shape->InFrustum && (collidesForSure || m_octreeCullingTest(*shape)))
                shape->InFrustum = true;
        });
        RenderWithTest([](TGLShape& shape) { return static_cast<TGLSceneShape&>(shape).InFrustum; }, frustum, params);
    } else {
        RenderWithTest(m_frustumCullingTest, frustum, params);
    }
}

void TZidariScene::RenderWithTest(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params)
{
    if (!GetExists() || Busy() || ReceiveShadowVolumes != params.ShadowReceiversPass)
        return;
    PrepareResources(prRender, false, params.BaseLights(this));
    RenderPass(test, m_currentFrustum, params);
}

// ---------------------------------------------------------------------------
// Resources

IAbstractFogObject* TZidariScene::ShapeFog(TShape& shape)
{
    if (TX3DNode* local = shape.State()->LocalFog)
        if (auto* fog = dynamic_cast<IAbstractFogObject*>(local))
            return fog;
    return FogStack()->TopNode();
}

void TZidariScene::PrepareResources(TPrepareResourcesOptions options, bool progressStep,
                                    TLightInstancesList* baseLights)
{
    TZidariSceneCore::PrepareResources(options, progressStep, baseLights);
    if (Busy())
        return;
    if (!GLFeatures) {
        WritelnLog("PrepareResources",
                   "OpenGL context not available, skipping preparing TZidariScene OpenGL resources");
        return;
    }
    ++m_busy;
    try {
        if (!ShapeObjectsPrepared) {
            ShapeObjectsPrepared = true;
            const bool queries = Attributes().UseOcclusionQuery() || Attributes().UseHierarchicalOcclusionQuery();
            ShapeTree().VisitShapes(
                [queries](TShape* shape) { static_cast<TGLShape*>(shape)->PrepareResources(queries); }, false, false,
                false);
        }
        if ((options & prRender) && !ShapesPrepared) {
            ShapesPrepared = true;
            if (!Attributes().VertexColorCallback().Call && !Attributes().RadianceTransferCallback().Call) {
                ++m_shapePreparations;
                m_renderer->BeginPass(baseLights, nullptr, 0);
                ++m_renderer->PreparingCount;
                try {
                    ShapeTree().VisitShapes(
                        [this](TShape* shape) {
                            m_renderer->DrawShape(*static_cast<TGLShape*>(shape), ShapeFog(*shape));
                        },
                        false, false, false);
                } catch (...) {
                    --m_renderer->PreparingCount;
                    m_renderer->EndPass();
                    throw;
                }
                --m_renderer->PreparingCount;
                m_renderer->EndPass();
            }
        }
        if (options & prBackground)
            PrepareBackground();
        if (options & prScreenEffects)
            PrepareScreenEffects();
    } catch (...) {
        --m_busy;
        throw;
    }
    --m_busy;
}

void TZidariScene::ReleaseRendererSide()
{
    ShapesPrepared = false;
    ShapeObjectsPrepared = false;
    // Every shape gives its arrays and queries back, visible or not.
    ShapeTree().VisitShapes([](TShape* shape) { static_cast<TGLShape*>(shape)->GLContextClose(); }, false, false,
                            false);
    // GL names can only be deleted while a context exists.
    const bool context = GLFeatures != nullptr;
    // The renderer frees the effects' programs: the nodes forget them.
    for (std::int32_t i = 0; i < ScreenEffects().Count(); ++i)
        if (auto* effect = dynamic_cast<TScreenEffectNode*>(ScreenEffects().Items(i))) {
            if (context && !m_ownsRenderer && effect->Shader)
                m_renderer->ReleaseEffectProgram(effect->Shader);
            effect->Shader = nullptr;
            effect->ShaderLoaded = false;
        }
    if (!context)
        return;
    m_depthMomentsShader.reset();
    m_depthMomentsShaderAlphaTest.reset();
    if (m_ownsRenderer) {
        m_renderer->UnprepareAll();
    } else {
        // The renderer also draws other scenes: only this scene's textures go.
        ShapeTree().VisitShapes(
            [this](TShape* shape) {
                shape->ForEachTexture([this](TX3DNode* texture) { m_renderer->ReleaseTexture(texture); });
            },
            false, false, false);
    }
}

void TZidariScene::GLContextClose()
{
    TZidariSceneCore::GLContextClose();
    ReleaseRendererSide();
    InvalidateBackground();
}

void TZidariScene::ReleaseNodeReferences(bool forRebuild)
{
    // The shapes release their GL objects before they go.
    if (!forRebuild)
        ReleaseRendererSide();
    InvalidateBackground();
    TZidariSceneCore::ReleaseNodeReferences(forRebuild);
}

void TZidariScene::ReleaseResources(TSceneFreeResources resources)
{
    TZidariSceneCore::ReleaseResources(resources);
    if ((resources & (1u << frTextureImages)) && m_backgroundRenderer)
        m_backgroundRenderer->FreeResources();
}

void TZidariScene::VisibleChangeNotification(TVisibleChanges changes)
{
    TZidariSceneCore::VisibleChangeNotification(changes);
    if (changes == 0)
        return;
    // Cube maps and the other generated textures follow any change; shadow maps only geometry.
    for (TGeneratedTexture& entry : GeneratedTextureEntries()) {
        const bool shadowMap = dynamic_cast<TGeneratedShadowMapNode*>(entry.TextureNode) != nullptr;
        if (entry.Handler && (!shadowMap || (changes & vcVisibleGeometry)))
            entry.Handler->UpdateNeeded = true;
    }
}

void TZidariScene::UpdateGeneratedTextures(const TRenderFromViewFunction& renderFunc, float projectionNear,
                                           float projectionFar, const TRectangle& originalViewport)
{
    if (!GLFeatures || Busy())
        return;
    TCurrentCameraView camera;
    camera.Viewpoint = ViewpointStack()->TopNode();
    camera.Known = m_cameraViewKnown;
    camera.Position = m_cameraPosition;
    camera.Direction = m_cameraDirection;
    camera.Up = m_cameraUp;
    bool needsRestoreViewport = false;
    // By index: a render may send events that change the scene.
    for (std::size_t i = 0; i < GeneratedTextureEntries().size(); ++i) {
        const TGeneratedTexture entry = GeneratedTextureEntries()[i];
        if (!entry.Shape || !entry.TextureNode)
            continue;
        // A cube map shows the surroundings of its shape, not the shape itself;
        // a shadow map holds the depth of the casters alone.
        const bool cubeMap = dynamic_cast<TGeneratedCubeMapTextureNode*>(entry.TextureNode) != nullptr;
        const bool shadowMap = dynamic_cast<TGeneratedShadowMapNode*>(entry.TextureNode) != nullptr;
        TShape* const savedNotRendered = ShapeNotRendered;
        const bool savedOnlyCasters = OnlyShadowCasters;
        if (cubeMap)
            ShapeNotRendered = entry.Shape;
        if (shadowMap)
            OnlyShadowCasters = true;
        try {
            m_renderer->RegenerateTexture(*entry.Shape, entry.TextureNode, renderFunc, projectionNear, projectionFar,
                                          needsRestoreViewport, camera);
        } catch (...) {
            ShapeNotRendered = savedNotRendered;
            OnlyShadowCasters = savedOnlyCasters;
            throw;
        }
        ShapeNotRendered = savedNotRendered;
        OnlyShadowCasters = savedOnlyCasters;
    }
    if (needsRestoreViewport)
        glViewport(originalViewport.Left, originalViewport.Bottom, static_cast<GLsizei>(originalViewport.Width),
                   static_cast<GLsizei>(originalViewport.Height));
}

void TZidariScene::ProcessShadowMapsReceivers()
{
    ::ProcessShadowMapsReceivers(RootNode(), ShapeTree(), ShadowMaps(), ShadowMapsDefaultSize());
    // The pass adds and removes shadow-map nodes: the generated textures
    // are listed again, so none points at a removed node and new ones update.
    GeneratedTextureEntries().clear();
    GeneratedTextureEntries().CollectFrom(ShapeTree());
}

void TZidariScene::ViewChangedSuddenly()
{
    if (!Attributes().UseOcclusionQuery())
        return;
    if (Log())
        WritelnLog("Occlusion query", "View changed suddenly");
    ShapeTree().VisitShapes([](TShape* shape) { static_cast<TGLShape*>(shape)->OcclusionQueryIssued = false; }, false,
                            false, false);
}

// ---------------------------------------------------------------------------
// Background

void TZidariScene::InvalidateBackground()
{
    m_backgroundRenderer.reset();
    m_backgroundSourceNode = nullptr;
    m_backgroundUpToDate = false;
}

void TZidariScene::SetSkySphereRadius(float value)
{
    if (value == m_skySphereRadius)
        return;
    InvalidateBackground();
    m_skySphereRadius = value;
}

void TZidariScene::PrepareBackground()
{
    TAbstractBackgroundNode* top = BackgroundStack()->TopNode();
    if (m_backgroundUpToDate && top == m_backgroundSourceNode)
        return;
    if (m_backgroundUpToDate)
        InvalidateBackground();
    if (top) {
        if (Log())
            WritelnLogFormat("Background", "OpenGL background recreated, with radius %f", {m_skySphereRadius});
        if (SceneBackgroundFactory())
            m_backgroundRenderer = SceneBackgroundFactory()(*top, m_skySphereRadius);
        else
            m_backgroundRenderer = std::make_unique<TRenderedBackground>(*top, m_skySphereRadius);
    }
    m_backgroundSourceNode = top;
    m_backgroundUpToDate = true;
}

TSceneBackground* TZidariScene::Background()
{
    PrepareBackground();
    if (m_backgroundSourceNode && m_backgroundRenderer)
        m_backgroundRenderer->SetSkyTransform(m_backgroundSourceNode->RotationOnlyTransform());
    return m_backgroundRenderer.get();
}

// ---------------------------------------------------------------------------
// Camera, headlight, lights

void TZidariScene::UpdateFromCamera(TCamera& camera, TVisibleChanges changes)
{
    camera.GetView(m_cameraPosition, m_cameraDirection, m_cameraUp);
    m_cameraViewKnown = true;
    // LOD levels, proximity sensors, billboards and viewpoint transitions follow the camera.
    CameraChanged(camera, changes);
}

void TZidariScene::GlobalLights(TLightInstancesList& lights)
{
    TLightInstancesList& all = SceneWideLights();
    for (std::int32_t i = 0; i < all.Count(); ++i) {
        auto* light = dynamic_cast<TAbstractLightNode*>(all.Items(i).Node);
        if (light && light->IsGlobalLight())
            lights.Add(all.Items(i));
    }
}

// ---------------------------------------------------------------------------
// Screen effects

void TZidariScene::PrepareScreenEffects()
{
    for (std::int32_t i = 0; i < ScreenEffects().Count(); ++i)
        if (auto* effect = dynamic_cast<TScreenEffectNode*>(ScreenEffects().Items(i)))
            m_renderer->PrepareEffectNode(*effect);
}

std::int32_t TZidariScene::ScreenEffectsCount()
{
    if (Attributes().ShaderUse() == suNever)
        return 0;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < ScreenEffects().Count(); ++i)
        if (auto* effect = dynamic_cast<TScreenEffectNode*>(ScreenEffects().Items(i))) {
            m_renderer->PrepareEffectNode(*effect);
            if (effect->Shader)
                ++count;
        }
    return count;
}

TGLSLProgram& TZidariScene::ScreenEffects(std::int32_t index)
{
    std::int32_t found = 0;
    for (std::int32_t i = 0; i < ScreenEffects().Count(); ++i)
        if (auto* effect = dynamic_cast<TScreenEffectNode*>(ScreenEffects().Items(i)); effect && effect->Shader) {
            if (found == index)
                return *effect->Shader;
            ++found;
        }
    throw EInternalError("TZidariScene.ScreenEffects: Invalid index");
}

bool TZidariScene::ScreenEffectsNeedDepth()
{
    for (std::int32_t i = 0; i < ScreenEffects().Count(); ++i)
        if (auto* effect = dynamic_cast<TScreenEffectNode*>(ScreenEffects().Items(i));
            effect && effect->Shader && effect->FdNeedsDepth->Value())
            return true;
    return false;
}
