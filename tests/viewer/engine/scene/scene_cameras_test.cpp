#include "scene_core_test_support.h"

#include "viewer/engine/cameras/examine_camera.h"
#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace scene_test;

namespace {

// A box whose average size is 200.
const TBox3D Box200{TVector3Single{0, 0, 0}, TVector3Single{200, 200, 200}};

struct TEventLog {
    int Count = 0;
    void Receive(TX3DEvent*, const TX3DField&, const TX3DTime&) { ++Count; }
};

struct TConfigured {
    std::unique_ptr<TUniversalCamera> Camera{new TUniversalCamera(nullptr)};
    TWalkCamera& Walk() { return Camera->Walk(); }
};

TConfigured Configure(TTestScene& scene, const std::string& body)
{
    scene.Load(body);
    TConfigured result;
    scene.ConfigureCameraFromNavigation(*result.Camera, Box200);
    return result;
}

}  // namespace

TEST(SceneCameraNavigation, WithoutNavigationInfoTheBoxSetsRadiusHeightAndSpeed)
{
    TTestScene scene;
    TConfigured c = Configure(scene, "Group { }");
    EXPECT_FLOAT_EQ(c.Camera->Radius(), 1.0f);
    EXPECT_FLOAT_EQ(c.Walk().PreferredHeight, 4.0f);
    EXPECT_FLOAT_EQ(c.Walk().MoveSpeed, 20.0f);
    EXPECT_EQ(c.Camera->NavigationClass(), ncExamine);
}

TEST(SceneCameraNavigation, TypeWordsChooseTheCameraPart)
{
    struct TRow {
        const char* Types;
        TNavigationClass Class;
        bool Gravity;
        bool Turntable;
        std::size_t Warnings;
    };
    const TRow rows[] = {
        {"\"ANY\"", ncExamine, false, false, 0},      {"\"WALK\"", ncWalk, true, false, 0},
        {"\"FLY\"", ncWalk, false, false, 0},         {"\"TURNTABLE\"", ncExamine, false, true, 0},
        {"\"ANY\" \"WALK\"", ncWalk, true, false, 0}, {"\"HOVER\" \"WALK\"", ncWalk, true, false, 1},
        {"\"LOOKAT\"", ncExamine, false, false, 1},
    };
    for (const TRow& row : rows) {
        TWarningCatcher warnings;
        TTestScene scene;
        TConfigured c = Configure(scene, std::string("NavigationInfo { type [ ") + row.Types + " ] }");
        EXPECT_EQ(c.Camera->NavigationClass(), row.Class) << row.Types;
        EXPECT_EQ(c.Walk().Gravity, row.Gravity) << row.Types;
        EXPECT_EQ(c.Camera->Examine().Turntable, row.Turntable) << row.Types;
        EXPECT_EQ(Warnings().size(), row.Warnings) << row.Types;
    }
    TWarningCatcher warnings;
    TTestScene scene;
    Configure(scene, "NavigationInfo { type [ \"HOVER\" \"WALK\" ] }");
    EXPECT_EQ(Warnings(), std::vector<std::string>{"VRML/X3D: Unknown NavigationInfo.type \"HOVER\""});
}

TEST(SceneCameraNavigation, NoneTakesEveryInputAway)
{
    TTestScene scene;
    TConfigured c = Configure(scene, "NavigationInfo { type \"NONE\" }");
    EXPECT_EQ(c.Camera->Input(), 0);
    scene.Load("NavigationInfo { type \"WALK\" }");
    scene.ConfigureCameraFromNavigation(*c.Camera, Box200);
    EXPECT_EQ(c.Camera->Input(), AllCameraInputs);
}

TEST(SceneCameraNavigation, OneAvatarSizeGivesTheHeightFromTheRadius)
{
    TTestScene scene;
    TConfigured c = Configure(scene, "NavigationInfo { avatarSize [ 0.5 ] speed 3 }");
    EXPECT_FLOAT_EQ(c.Camera->Radius(), 0.5f);
    EXPECT_FLOAT_EQ(c.Walk().PreferredHeight, 2.0f);
    EXPECT_FLOAT_EQ(c.Walk().ClimbHeight, 0.0f);
    EXPECT_FLOAT_EQ(c.Walk().MoveSpeed, 3.0f);
    scene.Load("NavigationInfo { avatarSize [ 0.25 1.75 -2 ] }");
    scene.ConfigureCameraFromNavigation(*c.Camera, Box200, "", 0.3f);
    EXPECT_FLOAT_EQ(c.Camera->Radius(), 0.3f) << "a forced radius wins";
    EXPECT_FLOAT_EQ(c.Walk().PreferredHeight, 1.75f);
    EXPECT_FLOAT_EQ(c.Walk().ClimbHeight, 0.0f) << "never negative";
}

TEST(SceneCameraViews, TransitionTimeZeroJumpsAndCompletesAtOnce)
{
    TTestScene scene;
    scene.Load("DEF N NavigationInfo { transitionTime 0 }");
    TEventLog log;
    auto* navigation =
        static_cast<TNavigationInfoNode*>(scene.RootNode()->FindNode(&TNavigationInfoNode::ClassInfo, "N", false));
    navigation->EventTransitionComplete->OnReceive().Add(MakeEventReceive<TEventLog, &TEventLog::Receive>(&log));
    TUniversalCamera camera(nullptr);

    scene.MoveCameraToView(camera, {1, 2, 3}, {0, 0, -1}, {0, 1, 0});

    EXPECT_FALSE(camera.Animation());
    EXPECT_FALSE(scene.CameraTransitionRunning());
    TVector3Single position, direction, up;
    camera.GetView(position, direction, up);
    EXPECT_FLOAT_EQ(position[0], 1);
    EXPECT_FLOAT_EQ(position[2], 3);
    EXPECT_EQ(log.Count, 1);
}

TEST(SceneCameraViews, AnAnimatedTransitionCompletesWhenTheCameraArrives)
{
    TTestScene scene;
    scene.Load("DEF N NavigationInfo { transitionTime 0.5 transitionType \"LINEAR\" }");
    scene.SetProcessEvents(true);
    TEventLog log;
    auto* navigation =
        static_cast<TNavigationInfoNode*>(scene.RootNode()->FindNode(&TNavigationInfoNode::ClassInfo, "N", false));
    navigation->EventTransitionComplete->OnReceive().Add(MakeEventReceive<TEventLog, &TEventLog::Receive>(&log));
    TUniversalCamera camera(nullptr);

    scene.MoveCameraToView(camera, {0, 0, 9}, {0, 0, -1}, {0, 1, 0});
    EXPECT_TRUE(camera.Animation());
    EXPECT_TRUE(scene.CameraTransitionRunning());
    scene.CameraChanged(camera, 0);
    EXPECT_EQ(log.Count, 0);
    bool handleInput = true;
    camera.Idle(1.0f, handleInput);
    scene.CameraChanged(camera, 0);
    EXPECT_FALSE(scene.CameraTransitionRunning());
    EXPECT_EQ(log.Count, 1);
}

TEST(SceneCameraViews, TheViewpointBoundWhileLoadingIsNeverAnimatedTo)
{
    TTestScene scene;
    TUniversalCamera camera(nullptr);
    scene.ViewpointStack()->OnBoundNodeChanged = [&](IX3DBindableStackOwner*) {
        scene.PlaceCameraAtBoundViewpoint(camera, false, true);
    };
    scene.Load("NavigationInfo { transitionType \"ANIMATE\" transitionTime 5 } Viewpoint { position 0 0 40 }");
    EXPECT_FALSE(camera.Animation());
    TVector3Single position, direction, up;
    camera.GetView(position, direction, up);
    EXPECT_FLOAT_EQ(position[2], 40);
}

TEST(SceneCameraViews, AViewpointBoundWhileTheWorldStartsIsJumpedToAndOneBoundLaterAnimatedTo)
{
    const std::string body =
        "NavigationInfo { transitionType \"ANIMATE\" transitionTime 5 } "
        "Viewpoint { position 0 0 40 } DEF Second Viewpoint { position 0 0 70 } "
        "DEF Third Viewpoint { position 0 0 90 } DEF S Script { url \"compiled:initialize=bind\" }";
    for (const bool eventsOnAtLoad : {false, true}) {
        SCOPED_TRACE(eventsOnAtLoad ? "a graph loaded while events are on" : "events started after the load");
        TTestScene scene;
        TUniversalCamera camera(nullptr);
        scene.ViewpointStack()->OnBoundNodeChanged = [&](IX3DBindableStackOwner*) {
            scene.PlaceCameraAtBoundViewpoint(camera, false, true);
        };
        const auto viewpoint = [&scene](const char* name) {
            return static_cast<TAbstractViewpointNode*>(
                scene.RootNode()->FindNode(&TAbstractViewpointNode::ClassInfo, name, false));
        };
        scene.NamedScriptHandlers.push_back({"bind", [&](const TX3DField*, const TX3DTime& time) {
                                                 viewpoint("Second")->EventSet_bind->Send(true, time);
                                             }});
        if (eventsOnAtLoad) {
            scene.SetProcessEvents(true);
            scene.Load(body);
        } else {
            scene.Load(body);
            scene.StartWorld();
        }
        EXPECT_FALSE(camera.Animation());
        EXPECT_FLOAT_EQ(camera.GetPosition()[2], 70);

        viewpoint("Third")->EventSet_bind->Send(true, scene.WorldTime());
        EXPECT_TRUE(camera.Animation()) << "once started, the world's transitions are its own";
    }
}

TEST(SceneCameraHeadlight, TheSwitchFollowsTheBoundNavigationInfoBothWays)
{
    TTestScene scene;
    scene.Load("DEF N NavigationInfo { headlight FALSE }");
    EXPECT_FALSE(scene.HeadlightEnabled());
    auto* navigation =
        static_cast<TNavigationInfoNode*>(scene.RootNode()->FindNode(&TNavigationInfoNode::ClassInfo, "N", false));
    int changes = 0;
    scene.OnHeadlightChange = [&](TZidariSceneCore*) { ++changes; };
    scene.SetHeadlightEnabled(true);
    EXPECT_TRUE(navigation->FdHeadlight->Value());
    navigation->FdHeadlight->Send(false);
    EXPECT_FALSE(scene.HeadlightEnabled());
    EXPECT_EQ(changes, 2);
    scene.Load("Group { }");
    EXPECT_TRUE(scene.HeadlightEnabled());
}
