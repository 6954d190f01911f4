// Projection and the frame of a viewport: passes, clearing, background.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/cameras/camera.h"

#include <cmath>

using namespace view_test;

using ViewportProjection = TManagerFixture;

TEST_F(ViewportProjection, FarPlaneComesFromNavigationDefaultOrWorldSize)
{
    const struct {
        const char* Body;
        float DefaultVisibilityLimit;
        float Far;
    } cases[] = {
        // The world box is 2 x 2 x 0 (average size 4 / 3).
        {"Shape { geometry QUAD }", 0, 20 * 4.0f / 3},
        {"NavigationInfo { visibilityLimit 0 } Shape { geometry QUAD }", 100, 100},
        {"NavigationInfo { visibilityLimit 30 } Shape { geometry QUAD }", 100, 30},
        {"Viewpoint { position 0 0 5 } Shape { geometry QUAD }", 7, 7},
    };
    TFeaturesOverride features(*GLFeatures);
    features.Features().StencilShadowsPossible = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body);
        Manager->SetMainScene(nullptr);
        Manager->SetCamera(nullptr);
        Manager->Items().Clear();
        Show(c.Body);
        Manager->DefaultVisibilityLimit = c.DefaultVisibilityLimit;
        Manager->SetupProjection();
        ASSERT_NE(Manager->Camera(), nullptr);
        EXPECT_NEAR(Manager->FarClip(), c.Far, 1e-4f);
        EXPECT_FLOAT_EQ(Manager->NearClip(), Manager->Camera()->Radius() * 0.6f);
        EXPECT_TRUE(Manager->IsPerspective());
    }
}

TEST_F(ViewportProjection, TheNearPlaneStaysShortOfTheShapesInFrontOfTheCamera)
{
    const std::string farBox = "Transform { translation 1e4 0 0 children Shape { geometry Box { } } }";
    const struct {
        std::string Body;
        float Radius, Near;
    } cases[] = {
        // The radius from the world box (average size (10001 + 2 + 2) / 3) would put the plane at 10,
        // behind the near box's face 7 in front of the camera: the plane stops at half of that.
        {"Viewpoint { position 0 0 8 } Shape { geometry Box { } } " + farBox, 0.005f * 10005 / 3, 3.5f},
        // Where the radius is small beside the distances, the plane stays where the radius puts it.
        {"Viewpoint { position 0 0 8 } Shape { geometry Box { } }", 0.01f, 0.006f},
        // A shape whose box holds the camera tells nothing of where its faces are.
        {"Viewpoint { position 0 0 0 } Shape { geometry Box { } } " + farBox, 0.005f * 10005 / 3,
         0.6f * 0.005f * 10005 / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body);
        Manager->SetMainScene(nullptr);
        Manager->SetCamera(nullptr);
        Manager->Items().Clear();
        Show(c.Body);
        Manager->SetupProjection();
        ASSERT_NE(Manager->Camera(), nullptr);
        EXPECT_NEAR(Manager->Camera()->Radius(), c.Radius, c.Radius * 1e-4f) << "the camera's radius keeps its rule";
        EXPECT_NEAR(Manager->NearClip(), c.Near, c.Near * 1e-4f);
    }
}

TEST_F(ViewportProjection, WithoutViewpointTheAngleIsAQuarterPi)
{
    Show(OneQuad);
    Manager->SetupProjection();
    // A square viewport: the angle spans both sides.
    EXPECT_NEAR(Manager->ViewAngleX(), 45, 1e-3f);
    EXPECT_NEAR(Manager->ViewAngleY(), 45, 1e-3f);
}

TEST_F(ViewportProjection, StencilShadowsMakeOnlyThePerspectiveFarPlaneInfinite)
{
    TFeaturesOverride features(*GLFeatures);
    features.Features().StencilShadowsPossible = true;
    const struct {
        const char* Body;
        bool Perspective;
        bool ShadowVolumes;
        bool Infinite;
    } cases[] = {
        {"Shape { geometry QUAD }", true, true, true},
        {"Shape { geometry QUAD }", true, false, false},
        {"OrthoViewpoint { } Shape { geometry QUAD }", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body);
        Manager->SetMainScene(nullptr);
        Manager->Items().Clear();
        Show(c.Body);
        Manager->ShadowVolumes = c.ShadowVolumes;
        Manager->SetupProjection();
        EXPECT_EQ(Manager->IsPerspective(), c.Perspective);
        EXPECT_EQ(Manager->FarClip() == 0, c.Infinite);
        EXPECT_NEAR(Manager->FiniteFarClip(), 20 * 4.0f / 3, 1e-4f);
    }
}

TEST_F(ViewportProjection, AnOrthoViewpointKeepsOneForTheBoundsItDoesNotGive)
{
    Show("OrthoViewpoint { fieldOfView [ -3 -1 ] } Shape { geometry QUAD }");
    // An aspect of 2 leaves the 4 x 2 extent as it is.
    Manager->FullSize = false;
    Manager->Width = 256;
    Manager->Height = 128;
    Manager->SetupProjection();
    EXPECT_FALSE(Manager->IsPerspective());
    EXPECT_TRUE(VectorsEqualEpsilon4Single(Manager->OrthoBounds(), {-3, -1, 1, 1}, 1e-6f));
}

TEST_F(ViewportProjection, AViewportWithoutAreaSetsNoProjectionAndDrawsNothing)
{
    Show(OneQuad);
    std::vector<TPassRecord> passes;
    WatchPasses(*Manager, passes);
    Manager->FullSize = false;
    Manager->Width = 0;
    Manager->Height = 100;
    Context->BindScreen();
    const TMatrix4Single before = SetOrthoProjection(0, 1, 0, 1, -1, 1);
    Container->EventBeforeDraw();
    Container->EventRender();
    EXPECT_TRUE(MatricesNear(CurrentProjectionMatrix(), before));
    EXPECT_TRUE(passes.empty());
}

using ViewportFrame = TManagerFixture;

TEST_F(ViewportFrame, FourPassesOpaqueFirstWithoutShadowVolumes)
{
    Show(OpaqueAndBlended);
    std::vector<TPassRecord> passes;
    WatchPasses(*Manager, passes);
    Frame();
    EXPECT_EQ(passes,
              (std::vector<TPassRecord>{{false, false, 0}, {false, true, 1}, {true, false, 0}, {true, true, 1}}));
}

TEST_F(ViewportFrame, WithoutBlendingTheTransparentShapeIsDrawnWithTheOpaqueOnes)
{
    Show(OpaqueAndBlended);
    Scene->Attributes().SetBlendTransparent(false);
    std::vector<TPassRecord> passes;
    WatchPasses(*Manager, passes);
    Frame();
    EXPECT_EQ(passes,
              (std::vector<TPassRecord>{{false, false, 0}, {false, true, 2}, {true, false, 0}, {true, true, 0}}));
}

TEST_F(ViewportFrame, ClearingFollowsTransparencyAndBackground)
{
    Show(OneQuad);
    EXPECT_EQ(Manager->FrameClear().Buffers, cbClearColor | cbClearDepth);
    Manager->Transparent = true;
    EXPECT_EQ(Manager->FrameClear().Buffers, cbClearDepth);

    // What was drawn before stays under a transparent viewport.
    Manager->SetMainScene(nullptr);
    Manager->Items().Clear();
    ClearScreen(0, 1, 0);
    Frame();
    EXPECT_EQ(Rgb(render_test::PixelAt(*render_test::GrabPicture(*Context), 5, 5)), (std::array<int, 3>{0, 255, 0}));
    Manager->Transparent = false;
    Manager->ClearColor = {0, 0, 1, 1};
    Frame();
    EXPECT_EQ(Rgb(render_test::PixelAt(*render_test::GrabPicture(*Context), 5, 5)), (std::array<int, 3>{0, 0, 255}));
}

namespace {

// A player that only fades.
class TFadingPlayer : public T3D, public IViewFade {
public:
    TFadingPlayer() : T3D(nullptr) { }
    TBox3D BoundingBox() override { return EmptyBox3D; }
    TVector4Single ViewFadeColor() const override { return Color; }
    float ViewFadeIntensity() const override { return Intensity; }
    TVector4Single Color{1, 0, 0, 1};
    float Intensity = 0;
};

}  // namespace

TEST_F(ViewportFrame, ThePlayersFadeCoversTheWholeViewByItsIntensity)
{
    // A white square in the middle of a blue view.
    Show("Shape { appearance Appearance { material Material { emissiveColor 1 1 1 diffuseColor 0 0 0 } } "
         "geometry QUAD }");
    Manager->ClearColor = {0, 0, 1, 1};
    TFadingPlayer player;
    Manager->SetPlayer(&player);
    const auto pixels = [&] {
        Frame();
        const auto picture = render_test::GrabPicture(*Context);
        return std::make_pair(Rgb(render_test::PixelAt(*picture, 2, 2)),
                              Rgb(render_test::PixelAt(*picture, Context->Width() / 2, Context->Height() / 2)));
    };
    const struct {
        TVector4Single Color;
        float Intensity;
        std::array<int, 3> Corner, Middle;
    } cases[] = {
        {{1, 0, 0, 1}, 0, {0, 0, 255}, {255, 255, 255}},
        {{1, 0, 0, 1}, 1, {255, 0, 0}, {255, 0, 0}},
        {{1, 0, 0, 1}, 0.5f, {128, 0, 128}, {255, 128, 128}},
        {{0, 0.5f, 0, 1}, 0.5f, {0, 64, 128}, {128, 191, 128}},
        // The colour's own alpha weakens it further.
        {{1, 0, 0, 0.5f}, 1, {128, 0, 128}, {255, 128, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "intensity " << c.Intensity << " alpha " << c.Color[3]);
        player.Color = c.Color;
        player.Intensity = c.Intensity;
        const auto [corner, middle] = pixels();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(corner[i], c.Corner[i], 2) << i;
            EXPECT_NEAR(middle[i], c.Middle[i], 2) << i;
        }
    }
    Manager->SetPlayer(nullptr);
}

namespace {

class TProjectionRecorder : public TSceneBackground {
public:
    explicit TProjectionRecorder(TMatrix4Single& drawnWith) : m_drawnWith(drawnWith) { }
    void SetSkyTransform(const TMatrix4Single&) override { }
    void Draw(bool, const TFrustum&) override { m_drawnWith = CurrentProjectionMatrix(); }

private:
    TMatrix4Single& m_drawnWith;
};

}  // namespace

TEST_F(ViewportFrame, AnOrthographicViewDrawsItsBackgroundInPerspectiveAndRestoresTheMatrix)
{
    TMatrix4Single drawnWith = IdentityMatrix4Single;
    SceneBackgroundFactory() = [&drawnWith](TAbstractBackgroundNode&, float) {
        return std::make_unique<TProjectionRecorder>(drawnWith);
    };
    Show("OrthoViewpoint { } Background { skyColor 0 0 1 } Shape { geometry QUAD }");
    Frame();
    SceneBackgroundFactory() = nullptr;
    EXPECT_FALSE(Manager->IsPerspective());
    const TMatrix4Single expected = PerspectiveProjMatrixDeg(45, 1, Manager->NearClip(), Manager->FarClip());
    EXPECT_TRUE(MatricesNear(drawnWith, expected));
    const TVector4Single& b = Manager->OrthoBounds();
    EXPECT_TRUE(MatricesNear(CurrentProjectionMatrix(),
                             OrthoProjMatrix(b[0], b[2], b[1], b[3], Manager->NearClip(), Manager->FarClip())));
    // With a background the colour is not cleared.
    EXPECT_EQ(Manager->FrameClear().Buffers, cbClearDepth);
}

TEST_F(ViewportFrame, GlobalLightsLightTheOtherItemsNotTwiceTheMainScene)
{
    Show("DirectionalLight { global TRUE } DirectionalLight { global FALSE } Shape { geometry QUAD }");
    auto other = SceneFrom(OneQuad);
    Manager->Items().Add(other.get());
    std::vector<std::pair<std::int32_t, std::int32_t>> lightCounts;
    Manager->OnRender3D = [&](TZidariAbstractViewport&, TRenderParams& params) {
        lightCounts.push_back({params.BaseLights(Scene.get())->Count(), params.BaseLights(other.get())->Count()});
    };
    Frame();
    ASSERT_FALSE(lightCounts.empty());
    // The headlight for both; the global light only for the other scene.
    EXPECT_EQ(lightCounts[0], std::make_pair(1, 2));
    Manager->UseGlobalLights = false;
    lightCounts.clear();
    Frame();
    EXPECT_EQ(lightCounts[0], std::make_pair(1, 1));
    Manager->Items().List()->Remove(other.get());
}
