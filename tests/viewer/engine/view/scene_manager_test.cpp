// The scene manager's camera, references, picking and move limits.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/scene/scene_test_support.h"

#include "viewer/engine/base/sound_engine.h"
#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

using namespace view_test;

using SceneManager = TManagerFixture;

TEST_F(SceneManager, WithoutMainSceneTheCameraSeesTheWorldBoxFromPlusZ)
{
    const struct {
        const char* Body;
        float Radius;
    } cases[] = {
        {"Shape { geometry QUAD }", 0.005f * 4.0f / 3},
        {"", 0.005f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body);
        auto world = SceneFrom(c.Body);
        Manager->Items().Clear();
        Manager->Items().Add(world.get());
        std::unique_ptr<TCamera> camera(Manager->CreateCameraForWorld(nullptr));
        auto* universal = dynamic_cast<TUniversalCamera*>(camera.get());
        ASSERT_NE(universal, nullptr);
        EXPECT_NEAR(camera->Radius(), c.Radius, 1e-6f);
        TVector3Single position, direction, up;
        camera->GetView(position, direction, up);
        EXPECT_NEAR(direction[2], -1, 1e-5f);
        EXPECT_NEAR(up[1], 1, 1e-5f);
        if (*c.Body) {
            EXPECT_GT(position[2], 0);
            EXPECT_NEAR(position[0], 0, 1e-5f);
        }
        Manager->Items().Clear();
    }
}

TEST_F(SceneManager, FreeingCameraOrMainSceneClearsTheReference)
{
    Show(OneQuad);
    auto* camera = new TUniversalCamera(nullptr);
    Manager->SetCamera(camera);
    ASSERT_EQ(Manager->Camera(), camera);
    delete camera;
    EXPECT_EQ(Manager->Camera(), nullptr);
    Scene.reset();
    EXPECT_EQ(Manager->MainScene(), nullptr);
    EXPECT_EQ(Manager->Items().Count(), 0);
}

TEST_F(SceneManager, SettingNoMainSceneLeavesNoHandlerOnTheOldOne)
{
    Show(OneQuad);
    EXPECT_TRUE(static_cast<bool>(Scene->ViewpointStack()->OnBoundNodeChanged));
    Manager->SetMainScene(nullptr);
    EXPECT_FALSE(static_cast<bool>(Scene->ViewpointStack()->OnBoundNodeChanged));
    EXPECT_FALSE(static_cast<bool>(Scene->NavigationInfoStack()->OnBoundNodeChanged));
    EXPECT_FALSE(static_cast<bool>(Scene->OnBoundViewpointMoved));
    EXPECT_FALSE(static_cast<bool>(Scene->OnBoundNavigationInfoChange));
}

TEST_F(SceneManager, WithoutMoveBoundsOnlyFallingIsKeptInsideTheWorld)
{
    Show(OneQuad);
    const TVector3Single inside{0, 0, 0}, outside{0, 0, 50};
    const struct {
        bool Bounds;
        TVector3Single Target;
        bool Gravity;
        bool Allowed;
    } cases[] = {
        {false, outside, false, true}, {false, outside, true, false}, {false, inside, true, true},
        {true, outside, false, false}, {true, {0, 0, 5}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bounds " << c.Bounds << " gravity " << c.Gravity);
        Manager->MoveBounds = c.Bounds ? TBox3D{{{-10, -10, -10}, {10, 10, 10}}} : EmptyBox3D;
        EXPECT_EQ(Manager->MoveLimitAllows(inside, c.Target, c.Gravity), c.Allowed);
    }
}

TEST_F(SceneManager, TheMoveEventHasTheLastWord)
{
    Show(OneQuad);
    Manager->OnMoveAllowed = [](TZidariSceneManager&, bool& allowed, const TVector3Single&, const TVector3Single&,
                                bool) { allowed = !allowed; };
    EXPECT_FALSE(Manager->MoveLimitAllows({0, 0, 0}, {0, 0, 50}, false));
    EXPECT_TRUE(Manager->MoveLimitAllows({0, 0, 0}, {0, 0, 50}, true));
}

namespace {

// A main scene that declines every activation and remembers the distances offered.
class TDecliningScene : public TZidariScene {
public:
    using TZidariScene::TZidariScene;
    bool PointingDeviceActivate(bool active, float distance) override
    {
        Offered.push_back(distance);
        return false;
    }
    std::vector<float> Offered;
};

class TFailureRecordingManager : public TZidariSceneManager {
public:
    using TZidariSceneManager::TZidariSceneManager;
    void InteractionFailed(bool active) override { Failures.push_back(active); }
    std::vector<bool> Failures;
};

// A sensor across the plane z = 0 where x lies in [MinX, MaxX] and |y| below 0.1;
// it counts the rays cast at it and accepts activations.
class TStripSensor : public T3D {
public:
    TStripSensor() : T3D(nullptr) { }
    float MinX = 0, MaxX = 0;
    int Rays = 0;
    int HitOnRay = 0;
    TBox3D BoundingBox() override { return {{{MinX, -0.1f, -0.01f}, {MaxX, 0.1f, 0.01f}}}; }
    std::unique_ptr<TRayCollision> RayCollision(const TVector3Single& origin, const TVector3Single& direction,
                                                const TTriangleIgnoreFunc&) override
    {
        ++Rays;
        if (direction[2] == 0)
            return nullptr;
        const float t = -origin[2] / direction[2];
        const float x = origin[0] + t * direction[0], y = origin[1] + t * direction[1];
        if (t <= 0 || x < MinX || x > MaxX || std::fabs(y) > 0.1f)
            return nullptr;
        HitOnRay = Rays;
        auto hit = std::make_unique<TRayCollision>();
        TRayCollisionNode& node = hit->AddNode();
        node.HitObject = this;
        node.HitPoint = {x, y, 0};
        node.NodeRayOrigin = origin;
        node.NodeRayDirection = direction;
        hit->HitDistance = t;
        return hit;
    }
    bool PointingDeviceActivate(bool, float) override { return true; }
};

}  // namespace

TEST_F(SceneManager, AClickOnNothingOffersTheMainSceneTheFarDistanceThenFails)
{
    TFailureRecordingManager manager(nullptr);
    TDecliningScene scene(nullptr);
    scene.LoadRootNode(scene_test::ReadVrml97(OneQuad), true);
    manager.Items().Add(&scene);
    manager.SetMainScene(&scene);
    EXPECT_FALSE(manager.MovePointingDevice({0, 0, 10}, {0, 1, 0}));
    EXPECT_EQ(manager.PointerRayHit(), nullptr);
    EXPECT_FALSE(manager.ActivatePointingDevice(true));
    EXPECT_EQ(scene.Offered, std::vector<float>{3.4e38f});
    EXPECT_EQ(manager.Failures, std::vector<bool>{true});
    manager.SetMainScene(nullptr);
}

TEST_F(SceneManager, ApproximateActivationFindsASensorOnTheRightOfTheSecondRing)
{
    TFailureRecordingManager manager(nullptr);
    Container->Controls().Add(&manager);
    TStripSensor sensor;
    manager.Items().Add(&sensor);
    manager.SetCamera(manager.CreateCameraForWorld());
    manager.Camera()->SetInitialView({0, 0, 10}, {0, 0, -1}, {0, 1, 0}, false);
    manager.Camera()->GoToInitial();
    manager.SetupProjection();
    Container->PointerX = 100;
    Container->PointerY = 128;
    // The strip covers the pixels 40 to 60 right of the pointer, at its height.
    TVector3Single origin, direction;
    ASSERT_TRUE(manager.PickRay(140, 128, origin, direction));
    sensor.MinX = origin[0] - origin[2] / direction[2] * direction[0];
    ASSERT_TRUE(manager.PickRay(160, 128, origin, direction));
    sensor.MaxX = origin[0] - origin[2] / direction[2] * direction[0];
    ASSERT_LT(sensor.MinX, sensor.MaxX);

    manager.ApproximateActivation = false;
    EXPECT_FALSE(manager.ActivatePointingDevice(true));
    EXPECT_EQ(sensor.Rays, 0);
    manager.ApproximateActivation = true;
    EXPECT_TRUE(manager.ActivatePointingDevice(true));
    // Eight misses on the 25-pixel ring, seven on the 50-pixel one, then (+50, 0).
    EXPECT_EQ(sensor.HitOnRay, 16);
    EXPECT_EQ(sensor.Rays, 16);
    // Only the click without approximation failed.
    EXPECT_EQ(manager.Failures, std::vector<bool>{true});
    Container->Controls().Remove(&manager);
    manager.SetCamera(nullptr);
}

TEST_F(SceneManager, DestroyingAnItemUnderThePointerClearsTheHit)
{
    // The main scene lies behind the sensor.
    Show("Transform { translation 0 0 -5 children Shape { geometry QUAD } }");
    auto sensor = std::make_unique<TStripSensor>();
    sensor->MinX = -1;
    sensor->MaxX = 1;
    Manager->Items().Add(sensor.get());
    Manager->MovePointingDevice({0, 0, 10}, {0, 0, -1});
    ASSERT_NE(Manager->PointerRayHit(), nullptr);
    EXPECT_GE(Manager->PointerRayHit()->IndexOfItem(sensor.get()), 0);
    sensor.reset();
    EXPECT_EQ(Manager->PointerRayHit(), nullptr);
    // The main scene keeps its own watch: freeing it still clears the reference.
    Scene.reset();
    EXPECT_EQ(Manager->MainScene(), nullptr);
}

// Sight passes half-transparent surfaces; opaque ones block it, and so does
// an object that exists though one walks through it.
TEST_F(SceneManager, LineOfSightStopsAtOpaqueSurfacesAndAtObjectsOneWalksThrough)
{
    Scene = SceneFrom(OpaqueAndBlended);
    Scene->SetSpatial(1u << ssDynamicCollisions);
    Manager->Items().Add(Scene.get());
    Manager->SetMainScene(Scene.get());
    TBoxObject ghost(nullptr, Box3D({2, -1, -1}, {3, 1, 1}));
    ghost.Collides = false;
    Manager->Items().Add(&ghost);
    const struct {
        const char* Name;
        TVector3Single From, To;
        bool GhostExists;
        bool Sees;
    } cases[] = {
        {"through the opaque square", {0, 0, 1}, {0, 0, -0.5f}, true, false},
        {"through the blended square only", {0, 0, -0.5f}, {0, 0, -2}, true, true},
        {"through the walk-through object", {2.5f, 0, 2}, {2.5f, 0, -2}, true, false},
        {"through it while it does not exist", {2.5f, 0, 2}, {2.5f, 0, -2}, false, true},
        {"beside everything", {5, 0, 2}, {5, 0, -2}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ghost.Exists = c.GhostExists;
        EXPECT_EQ(Manager->Items().LineOfSightInWorld(c.From, c.To), c.Sees);
    }
    Manager->Items().List()->Remove(&ghost);
}

TEST_F(SceneManager, ASecondViewportIsLitFromTheManagersCamera)
{
    Show(OneQuad);
    Manager->SetCamera(Manager->CreateCameraForWorld());
    Manager->Camera()->SetView({0, 0, 7}, {0, 0, -1}, {0, 1, 0});
    TZidariViewport viewport(nullptr);
    viewport.SetSceneManager(Manager.get());
    viewport.SetCamera(viewport.CreateCameraForWorld(&viewport));
    viewport.Camera()->SetView({3, 0, 0}, {-1, 0, 0}, {0, 1, 0});

    const struct {
        bool FromViewport;
        TVector3Single Direction;
    } cases[] = {{false, {0, 0, -1}}, {true, {-1, 0, 0}}};
    for (const auto& c : cases) {
        viewport.HeadlightFromViewport = c.FromViewport;
        TLightInstance headlight;
        ASSERT_TRUE(viewport.BuildHeadlightInstance(headlight));
        EXPECT_TRUE(VectorsEqualEpsilon(headlight.Direction, c.Direction, 1e-5f)) << "from viewport " << c.FromViewport;
        EXPECT_EQ(headlight.Radius, 3.4e38f);
        EXPECT_TRUE(headlight.WorldCoordinates);
    }
    EXPECT_EQ(Manager->ViewportList().size(), 2u);
    viewport.SetSceneManager(nullptr);
    EXPECT_EQ(Manager->ViewportList(), std::vector<TZidariAbstractViewport*>{Manager.get()});
}

TEST_F(SceneManager, AViewportWithoutManagerAnswersOnItsOwn)
{
    TZidariViewport viewport(nullptr);
    TWalkCamera walk(nullptr);
    TVector3Single moved{0, 0, 0};
    EXPECT_TRUE(viewport.CanCameraMove(walk, {1, 2, 3}, moved, false));
    EXPECT_TRUE(VectorsEqualEpsilon(moved, {1, 2, 3}, 0));
    float height = 0;
    const TTriangle* ground = reinterpret_cast<const TTriangle*>(&height);
    EXPECT_FALSE(viewport.CameraHeightAbove(walk, {0, 0, 0}, height, ground));
    EXPECT_EQ(height, 3.4e38f);
    EXPECT_EQ(ground, nullptr);
    EXPECT_EQ(viewport.CameraRayCollision({0, 0, 0}, {0, 0, -1}), nullptr);
    EXPECT_FALSE(viewport.ActivatePointingDevice(true));
}

TEST_F(SceneManager, AManagerThatGoesFirstLeavesItsViewportsWithoutManager)
{
    TZidariViewport viewport(nullptr);
    {
        TZidariSceneManager manager(nullptr);
        viewport.SetSceneManager(&manager);
    }
    EXPECT_EQ(viewport.SceneManager(), nullptr);
}

TEST_F(SceneManager, WithoutDefaultViewportTheManagerDrawsNothingItself)
{
    Show(OneQuad);
    std::vector<TPassRecord> passes;
    WatchPasses(*Manager, passes);
    Manager->SetDefaultViewport(false);
    EXPECT_TRUE(Manager->ViewportList().empty());
    Frame();
    EXPECT_TRUE(passes.empty());
    Manager->SetDefaultViewport(true);
    Frame();
    EXPECT_EQ(passes.size(), 4u);
}

TEST_F(SceneManager, BindingAnotherViewpointMovesTheCameraAtOnceOrAnimated)
{
    const struct {
        const char* Navigation;
        bool Animated;
    } cases[] = {
        // Without a NavigationInfo its defaults hold: a linear transition of 1 s.
        {"", true},
        {"NavigationInfo { transitionType \"TELEPORT\" }", false},
        {"NavigationInfo { transitionTime 2 }", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Navigation);
        Manager->SetMainScene(nullptr);
        Manager->SetCamera(nullptr);
        Manager->Items().Clear();
        Show(std::string(c.Navigation) + " Viewpoint { position 0 0 5 } DEF Second Viewpoint { position 4 0 0 } "
             + OneQuad);
        Manager->SetCamera(Manager->CreateCameraForWorld());
        int bound = 0;
        Manager->OnBoundViewpointChanged = [&bound](TZidariSceneManager&) { ++bound; };
        auto* second = static_cast<TViewpointNode*>(Scene->ViewpointNodes()[1]);
        second->EventSet_bind->Send(true);
        EXPECT_EQ(bound, 1);
        EXPECT_TRUE(VectorsEqualEpsilon(Manager->Camera()->InitialPosition(), {4, 0, 0}, 1e-5f));
        EXPECT_EQ(Manager->Camera()->Animation(), c.Animated);
        EXPECT_EQ(VectorsEqualEpsilon(Manager->Camera()->GetPosition(), {4, 0, 0}, 1e-5f), !c.Animated);
        Manager->OnBoundViewpointChanged = nullptr;
    }
}

// ---------------------------------------------------------------------------
// The sound engine and the wobble under water

namespace {

// Installed while it lives; keeps what the scene manager asks of it.
class TListeningSoundEngine : public TNodeSoundEngine {
public:
    TListeningSoundEngine() { InstallSoundEngine(this); }
    ~TListeningSoundEngine() override { InstallSoundEngine(nullptr); }
    TNodeSoundBuffer* LoadBuffer(const std::string&) override { return nullptr; }
    void FreeBuffer(TNodeSoundBuffer*) override { }
    TNodeSound* PlaySound(TNodeSoundBuffer*, const TSoundPlayParameters&) override { return nullptr; }
    bool DeviceOpen() const override { return Open; }
    void UpdateListener(const TVector3Single& position, const TVector3Single& direction,
                        const TVector3Single& up) override
    {
        Position = position;
        Direction = direction;
        Up = up;
    }
    void Refresh() override { ++Refreshes; }

    bool Open = true;
    TVector3Single Position{}, Direction{}, Up{};
    int Refreshes = 0;
};

::testing::AssertionResult Near(const TVector3Single& a, const TVector3Single& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f)
            return ::testing::AssertionFailure()
                << a[0] << " " << a[1] << " " << a[2] << " is not " << b[0] << " " << b[1] << " " << b[2];
    return ::testing::AssertionSuccess();
}

// A player of the game layer as the viewport sees it.
class TDiver : public T3D, public IUnderwaterView {
public:
    TDiver() : T3D(nullptr) { }
    TBox3D BoundingBox() override { return EmptyBox3D; }
    bool ViewUnderWater() const override { return UnderWater; }
    float ViewWobbleSpeed() const override { return 2; }
    bool UnderWater = true;
};

}  // namespace

TEST_F(SceneManager, TheSoundListenerIsAtTheCameraFromItsFirstViewOn)
{
    TListeningSoundEngine sound;
    Show(OneQuad);
    Manager->SetCamera(Manager->CreateCameraForWorld());
    TVector3Single position, direction, up;
    Manager->Camera()->GetView(position, direction, up);
    EXPECT_TRUE(Near(sound.Position, position));
    EXPECT_TRUE(Near(sound.Direction, direction));

    auto* camera = dynamic_cast<TUniversalCamera*>(Manager->Camera());
    ASSERT_NE(camera, nullptr);
    camera->SetView({1, 2, 3}, {1, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(Near(sound.Position, {1, 2, 3}));
    EXPECT_TRUE(Near(sound.Direction, {1, 0, 0}));
    EXPECT_TRUE(Near(sound.Up, {0, 1, 0}));
}

TEST_F(SceneManager, IdleRefreshesAnOpenSoundDeviceAtMostEveryTenthOfASecond)
{
    TListeningSoundEngine sound;
    Show(OneQuad);
    bool handleInput = true;
    const TMilisecTime start = GetTickCount();
    for (int i = 0; i < 50; ++i)
        Manager->Idle(0.001f, handleInput);
    const TMilisecTime elapsed = TimeTickDiff(start, GetTickCount());
    EXPECT_GE(sound.Refreshes, 1);
    EXPECT_LE(sound.Refreshes, 1 + static_cast<int>(elapsed / TZidariSceneManager::SoundRefreshMilliseconds));

    const int before = sound.Refreshes;
    std::this_thread::sleep_for(std::chrono::milliseconds(TZidariSceneManager::SoundRefreshMilliseconds + 10));
    Manager->Idle(0.001f, handleInput);
    EXPECT_EQ(sound.Refreshes, before + 1);

    // Without a device there is nothing to refresh.
    sound.Open = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(TZidariSceneManager::SoundRefreshMilliseconds + 10));
    Manager->Idle(0.001f, handleInput);
    EXPECT_EQ(sound.Refreshes, before + 1);
}

TEST_F(SceneManager, UnderWaterTheProjectionWobblesByAtMostThreePercent)
{
    Show(OneQuad);
    Manager->SetCamera(Manager->CreateCameraForWorld());
    Manager->SetupProjection();
    const TMatrix4Single still = Manager->Camera()->ProjectionMatrix();
    TDiver diver;
    Manager->SetPlayer(&diver);
    bool handleInput = true;
    float lowest = 1, highest = 1;
    for (int step = 1; step <= 40; ++step) {
        SCOPED_TRACE(step);
        Manager->Idle(0.1f, handleInput);
        const double angle = 2 * 0.1 * step;
        EXPECT_NEAR(Manager->UnderwaterWobbleTime, 0.1 * step, 1e-5);
        EXPECT_NEAR(Manager->FieldOfViewDistortion, 1 + 0.03 * std::cos(angle), 1e-5);
        EXPECT_NEAR(Manager->AspectDistortion, 1 + 0.03 * std::sin(angle), 1e-5);
        lowest = std::min({lowest, Manager->FieldOfViewDistortion, Manager->AspectDistortion});
        highest = std::max({highest, Manager->FieldOfViewDistortion, Manager->AspectDistortion});
    }
    EXPECT_LT(lowest, 0.975f);
    EXPECT_GT(highest, 1.025f);
    // The projection takes it: a wider angle shows less, a wider aspect squeezes x.
    Manager->SetupProjection();
    const TMatrix4Single wobbled = Manager->Camera()->ProjectionMatrix();
    const float fovRatio = std::tan(Manager->ViewAngleY() * Manager->FieldOfViewDistortion * 3.14159265f / 360)
        / std::tan(Manager->ViewAngleY() * 3.14159265f / 360);
    EXPECT_NEAR(wobbled[1][1], still[1][1] / fovRatio, 1e-4f * still[1][1]);
    EXPECT_NEAR(wobbled[0][0], still[0][0] / fovRatio / Manager->AspectDistortion, 1e-4f * still[0][0]);

    // Out of the water the view is still again and the phase stays.
    diver.UnderWater = false;
    Manager->Idle(0.1f, handleInput);
    EXPECT_FLOAT_EQ(Manager->FieldOfViewDistortion, 1);
    EXPECT_FLOAT_EQ(Manager->AspectDistortion, 1);
    EXPECT_NEAR(Manager->UnderwaterWobbleTime, 4, 1e-5);
    Manager->SetPlayer(nullptr);
}
