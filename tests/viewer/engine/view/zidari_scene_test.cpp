// The renderable scene: preparation once per context, the background and
// its radius, shared renderers, culling choices and its render passes.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"

using namespace view_test;

namespace {

// Counts the backgrounds made and remembers the projection they were drawn with.
class TCountingBackground : public TSceneBackground {
public:
    static int& Made()
    {
        static int made = 0;
        return made;
    }
    static TMatrix4Single& DrawnWith()
    {
        static TMatrix4Single matrix;
        return matrix;
    }
    void SetSkyTransform(const TMatrix4Single&) override { }
    void Draw(bool, const TFrustum&) override { DrawnWith() = CurrentProjectionMatrix(); }
};

class TBackgroundFactoryScope {
public:
    TBackgroundFactoryScope()
    {
        TCountingBackground::Made() = 0;
        SceneBackgroundFactory() = [](TAbstractBackgroundNode&, float) {
            ++TCountingBackground::Made();
            return std::make_unique<TCountingBackground>();
        };
    }
    ~TBackgroundFactoryScope() { SceneBackgroundFactory() = nullptr; }
};

const std::string WithBackground = "Background { skyColor 0 0 1 } Shape { geometry QUAD }";

std::int32_t RenderedInPass(TZidariScene& scene, bool transparent, std::uint8_t passIndex)
{
    TBasicRenderParams params;
    params.TransparentPass = transparent;
    params.PassIndex = passIndex;
    TFrustum frustum;
    frustum.Init(ActiveRenderingCamera().ViewMatrix());
    scene.SetFrustumCulling(fcNone);
    scene.Render(frustum, params);
    return params.ShapesRendered;
}

}  // namespace

using RenderedScene = GLTest;

TEST_F(RenderedScene, ShapesArePreparedOncePerContext)
{
    auto scene = SceneFrom(OpaqueAndBlended);
    scene->PrepareResources(prRender, false, nullptr);
    scene->PrepareResources(prRender, false, nullptr);
    EXPECT_EQ(scene->ShapePreparations(), 1);
    scene->GLContextClose();
    EXPECT_FALSE(scene->ShapesPrepared);
    scene->PrepareResources(prRender, false, nullptr);
    EXPECT_EQ(scene->ShapePreparations(), 2);
}

TEST_F(RenderedScene, ANewSkyRadiusRebuildsTheBackgroundOnceWithOneLogLine)
{
    TBackgroundFactoryScope factory;
    auto scene = SceneFrom(WithBackground);
    ASSERT_NE(scene->Background(), nullptr);
    EXPECT_EQ(TCountingBackground::Made(), 1);

    TLogCatcher log;
    scene->SetSkySphereRadius(scene->SkySphereRadius());
    scene->Background();
    EXPECT_EQ(TCountingBackground::Made(), 1);
    EXPECT_EQ(log.Text(), "");

    scene->SetSkySphereRadius(12.5f);
    scene->Background();
    scene->Background();
    EXPECT_EQ(TCountingBackground::Made(), 2);
    EXPECT_NE(log.Text().find("OpenGL background recreated, with radius 12.5"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("recreated"), log.Text().rfind("recreated"));
}

TEST_F(RenderedScene, WithoutABackgroundNodeThereIsNoBackgroundRenderer)
{
    TBackgroundFactoryScope factory;
    auto scene = SceneFrom(OneQuad);
    EXPECT_EQ(scene->Background(), nullptr);
    EXPECT_EQ(TCountingBackground::Made(), 0);
}

TEST_F(RenderedScene, FreeingASceneThatSharesARendererKeepsTheRenderer)
{
    auto owner = SceneFrom(OneQuad);
    {
        auto sharing = TZidariScene::CreateWithRenderer(nullptr, &owner->Renderer());
        sharing->LoadRootNode(scene_test::ReadVrml97(OneQuad), true);
        EXPECT_FALSE(sharing->OwnsSceneRenderer());
        EXPECT_EQ(owner->Attributes().AttachedScenes().Count(), 2);
        sharing->PrepareResources(prRender, false, nullptr);
    }
    EXPECT_EQ(owner->Attributes().AttachedScenes().Count(), 1);
    EXPECT_EQ(owner->Attributes().AttachedScenes().First(), owner.get());
    // The renderer still draws.
    owner->PrepareResources(prRender, false, nullptr);
    EXPECT_EQ(RenderedInPass(*owner, false, 0), 1);
}

TEST_F(RenderedScene, CullingValuesOutsideTheSetAreInternalErrors)
{
    auto scene = SceneFrom(OneQuad);
    EXPECT_THROW(scene->SetFrustumCulling(static_cast<TFrustumCulling>(7)), EInternalError);
    EXPECT_THROW(scene->SetOctreeFrustumCulling(static_cast<TFrustumCulling>(7)), EInternalError);
    EXPECT_EQ(scene->FrustumCulling(), fcBox);
}

TEST_F(RenderedScene, BlendingDecidesWhichPassDrawsTheTransparentShape)
{
    const struct {
        bool BlendTransparent;
        TDrawMode Mode;
        std::int32_t Opaque, Transparent;
    } cases[] = {
        {true, dmComplete, 1, 1},
        {false, dmComplete, 2, 0},
        {true, dmOneColor, 2, 0},
        {true, dmDepthOnly, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "blend " << c.BlendTransparent << " mode " << int(c.Mode));
        auto scene = SceneFrom(OpaqueAndBlended);
        scene->Attributes().SetBlendTransparent(c.BlendTransparent);
        scene->Attributes().SetDrawMode(c.Mode);
        EXPECT_EQ(RenderedInPass(*scene, false, 0), c.Opaque);
        EXPECT_EQ(RenderedInPass(*scene, true, 0), c.Transparent);
    }
}

TEST_F(RenderedScene, StatisticsCountInTheFirstPassOnly)
{
    auto scene = SceneFrom(OpaqueAndBlended);
    EXPECT_EQ(RenderedInPass(*scene, false, 1), 0);
    TBasicRenderParams params;
    params.PassIndex = 0;
    TFrustum frustum;
    frustum.Init(ActiveRenderingCamera().ViewMatrix());
    scene->Render(frustum, params);
    params.TransparentPass = true;
    scene->Render(frustum, params);
    // Every opaque pass counts the scene's visible shapes once.
    EXPECT_EQ(params.ShapesVisible, 2);
}

TEST_F(RenderedScene, AShadowMapPassDrawsDepthAndRestoresTheMode)
{
    auto scene = SceneFrom(OpaqueAndBlended);
    ASSERT_EQ(RenderedInPass(*scene, true, 0), 1);
    ActiveRenderingCamera().TargetKind = ctShadowMap;
    // Depth only: the blended shape is no transparent pass's business.
    EXPECT_EQ(RenderedInPass(*scene, true, 0), 0);
    ActiveRenderingCamera().TargetKind = ctScreen;
    EXPECT_EQ(scene->Attributes().DrawMode(), dmComplete);
}

TEST_F(RenderedScene, ASceneThatReceivesNoShadowsDrawsOnlyInPassesWithoutReceivers)
{
    auto scene = SceneFrom(OneQuad);
    scene->ReceiveShadowVolumes = false;
    TFrustum frustum;
    frustum.Init(ActiveRenderingCamera().ViewMatrix());
    for (const bool receivers : {false, true}) {
        TBasicRenderParams params;
        params.ShadowReceiversPass = receivers;
        scene->SetFrustumCulling(fcNone);
        scene->Render(frustum, params);
        EXPECT_EQ(params.ShapesRendered, receivers ? 0 : 1) << "receivers " << receivers;
    }
}

TEST_F(RenderedScene, CullingByFrustumOrOctreeChoosesTheShapesDrawn)
{
    // One square in view, one far to the right of it.
    const std::string body =
        "Shape { geometry QUAD } Transform { translation 60 0 0 children Shape { geometry QUAD } }";
    TFrustum frustum;
    frustum.InitFromMatrices(PerspectiveProjMatrixDeg(45, 1, 0.1f, 100),
                             LookDirMatrix({0, 0, 10}, {0, 0, -1}, {0, 1, 0}));
    const struct {
        bool Octree;
        TFrustumCulling Culling;
        std::int32_t Drawn;
    } cases[] = {
        {false, fcNone, 2},
        {false, fcSphere, 1},
        {false, fcBox, 1},
        {false, fcBoth, 1},
        {true, fcBox, 1},
        // Both squares share the octree's only leaf, which the frustum meets.
        {true, fcNone, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "octree " << c.Octree << " culling " << int(c.Culling));
        auto scene = SceneFrom(body);
        if (c.Octree) {
            scene->SetSpatial(1u << ssRendering);
            scene->SetOctreeFrustumCulling(c.Culling);
            scene->SetFrustumCulling(fcNone);
            ASSERT_NE(scene->OctreeRendering(), nullptr);
        } else {
            scene->SetFrustumCulling(c.Culling);
        }
        TBasicRenderParams params;
        scene->Render(frustum, params);
        EXPECT_EQ(params.ShapesRendered, c.Drawn);
    }
}

TEST_F(RenderedScene, ShadowMapsFollowOnlyGeometryChangesOtherGeneratedTexturesAny)
{
    auto scene = SceneFrom("Shape { appearance Appearance { texture GeneratedCubeMapTexture { } } geometry QUAD } "
                           "Shape { appearance Appearance { texture GeneratedShadowMap { } } geometry QUAD }");
    TGeneratedTextureList& textures = scene->GeneratedTextureEntries();
    ASSERT_EQ(textures.size(), 2u);
    const struct {
        TVisibleChanges Changes;
        bool CubeMap, ShadowMap;
    } cases[] = {
        {0, false, false},
        {vcVisibleNonGeometry, true, false},
        {vcVisibleGeometry, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Changes);
        for (TGeneratedTexture& texture : textures)
            texture.Handler->UpdateNeeded = false;
        scene->VisibleChangeNotification(c.Changes);
        EXPECT_EQ(textures[0].Handler->UpdateNeeded, c.CubeMap);
        EXPECT_EQ(textures[1].Handler->UpdateNeeded, c.ShadowMap);
    }
}

TEST_F(RenderedScene, InAShadowedPassTheLightsOfTheShadowVolumesAreOff)
{
    auto scene = SceneFrom("DirectionalLight { direction 0 0 -1 shadowVolumes TRUE } "
                           "Shape { appearance Appearance { material Material { diffuseColor 1 1 1 ambientIntensity 0 "
                           "} } geometry QUAD }");
    scene->SetFrustumCulling(fcNone);
    const TMatrix4Single projection = PerspectiveProjMatrixDeg(45, 1, 0.1f, 100);
    const TMatrix4Single view = LookDirMatrix({0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    TMatrix4Single rotation = view;
    rotation[3] = {0, 0, 0, 1};
    ActiveRenderingCamera().TargetKind = ctScreen;
    ActiveRenderingCamera().SetFromMatrices(view, rotation, projection);
    std::vector<int> centreRed;
    for (const bool shadowed : {false, true}) {
        Context->BindScreen();
        ClearScreen();
        SetProjectionMatrix(projection);
        GLLoadMatrix(view);
        TBasicRenderParams params;
        params.InShadowPass = shadowed;
        scene->Render(ActiveRenderingCamera().Frustum(), params);
        glFinish();
        centreRed.push_back(Rgb(render_test::PixelAt(*render_test::GrabPicture(*Context), 128, 128))[0]);
    }
    EXPECT_GT(centreRed[0], 200);
    EXPECT_LT(centreRed[1], 60);
}

TEST_F(RenderedScene, VisibilitySensorsFollowTheFrustumOfTheFirstOpaquePass)
{
    // One sensor at the origin, one far to the right; the third is disabled.
    auto scene = SceneFrom("DEF Here VisibilitySensor { size 1 1 1 } "
                           "DEF There VisibilitySensor { center 60 0 0 size 1 1 1 } "
                           "DEF Off VisibilitySensor { enabled FALSE size 1 1 1 } Shape { geometry QUAD }");
    scene->SetProcessEvents(true);
    const auto sensor = [&](const char* name) {
        return static_cast<TVisibilitySensorNode*>(
            scene->RootNode()->FindNode(&TVisibilitySensorNode::ClassInfo, name, false));
    };
    ASSERT_NE(sensor("Here"), nullptr);
    const auto lookingAt = [](float x) {
        TFrustum frustum;
        frustum.InitFromMatrices(PerspectiveProjMatrixDeg(45, 1, 0.1f, 100),
                                 LookDirMatrix({x, 0, 10}, {0, 0, -1}, {0, 1, 0}));
        return frustum;
    };
    const struct {
        float LookAtX;
        bool Transparent;
        std::uint8_t PassIndex;
        bool Here, There;
    } passes[] = {
        {0, false, 0, true, false},
        // Only the opaque pass 0 looks at the sensors.
        {60, true, 0, true, false},
        {60, false, 1, true, false},
        {60, false, 0, false, true},
        {0, false, 0, true, false},
    };
    for (const auto& pass : passes) {
        TBasicRenderParams params;
        params.TransparentPass = pass.Transparent;
        params.PassIndex = pass.PassIndex;
        scene->Render(lookingAt(pass.LookAtX), params);
        EXPECT_EQ(sensor("Here")->IsActive(), pass.Here) << pass.LookAtX;
        EXPECT_EQ(sensor("There")->IsActive(), pass.There) << pass.LookAtX;
        EXPECT_FALSE(sensor("Off")->IsActive());
    }
}

TEST_F(RenderedScene, AVarianceShadowMapPassWritesDepthMomentsAndRestoresTheShaders)
{
    auto scene = SceneFrom(OneQuad);
    // Stands for a program of the caller's, put back after the pass; never drawn with.
    TGLSLProgram customProgram;
    TGLSLProgram* const custom = &customProgram;
    scene->Attributes().OverrideProgram = custom;
    Context->BindScreen();
    const TMatrix4Single projection = SetPerspectiveProjection(45, 1, 1, 5);
    const TMatrix4Single view = LookDirMatrix({0, 0, 3}, {0, 0, -1}, {0, 1, 0});
    TMatrix4Single rotation = view;
    rotation[3] = {0, 0, 0, 1};
    ActiveRenderingCamera().SetFromMatrices(view, rotation, projection);
    // As the frame sets it up before the passes.
    glMatrixMode(GL_MODELVIEW);
    GLLoadMatrix(view);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ActiveRenderingCamera().TargetKind = ctVarianceShadowMap;
    EXPECT_EQ(RenderedInPass(*scene, false, 0), 1);
    ActiveRenderingCamera().TargetKind = ctScreen;
    ASSERT_NE(scene->DepthMomentsShader(), nullptr);
    ASSERT_NE(scene->DepthMomentsShaderAlphaTest(), nullptr);
    EXPECT_EQ(scene->Attributes().OverrideProgram, custom);
    EXPECT_EQ(scene->Attributes().OverrideProgramAlphaTest, nullptr);
    EXPECT_EQ(scene->Attributes().DrawMode(), dmComplete);

    GLubyte pixel[4] = {0, 0, 0, 0};
    glReadPixels(Context->Width() / 2, Context->Height() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The square at distance 3 between planes 1 and 5: window depth 0.833.
    const double z = (1.0 / 1 - 1.0 / 3) / (1.0 / 1 - 1.0 / 5);
    EXPECT_NEAR(pixel[0], z * 255, 2);
    EXPECT_NEAR(pixel[1], z * z * 255, 2);
    EXPECT_EQ(pixel[2], 0);
    scene->Attributes().OverrideProgram = nullptr;
    Context->BindScreen();
}
