#include "scene_core_test_support.h"

#include "../x3d/x3d_test_support.h"

#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/x3d/nodes/x3d_hanim_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_key_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_pointing_device_sensor_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <set>

using namespace scene_test;

namespace {

// The events one output sent, as "name=value" for booleans, else the name.
struct TEventLog {
    std::vector<std::string> Items;
    void Receive(TX3DEvent* event, const TX3DField& value, const TX3DTime&)
    {
        const auto* boolean = dynamic_cast<const TSFBool*>(&value);
        Items.push_back(event->Name() + (boolean ? (boolean->Value() ? "=TRUE" : "=FALSE") : ""));
    }
    void Listen(TX3DEvent* event) { event->OnReceive().Add(MakeEventReceive<TEventLog, &TEventLog::Receive>(this)); }
};

template <class TNode> TNode* Named(TTestScene& scene, const char* name)
{
    return static_cast<TNode*>(scene.RootNode()->FindNode(&TNode::ClassInfo, name, false));
}

// The camera stands at the position looking along -z.
void MoveCamera(TTestScene& scene, TWalkCamera& camera, const TVector3Single& position)
{
    camera.SetView(position, {0, 0, -1}, {0, 1, 0});
    scene.CameraChanged(camera, 0);
}

}  // namespace

TEST(SceneWorldTime, StepsThatAreNotPositiveLeaveTheTime)
{
    TTestScene scene;
    scene.Load("Group { }");
    const double start = scene.WorldTime().Seconds;
    for (double step : {0.0, -1.0, -1e9}) {
        scene.AdvanceWorldTime(step);
        EXPECT_EQ(scene.WorldTime().Seconds, start) << step;
    }
    scene.AdvanceWorldTimeTo(start - 5);
    EXPECT_EQ(scene.WorldTime().Seconds, start);
    scene.AdvanceWorldTime(0.5);
    EXPECT_DOUBLE_EQ(scene.WorldTime().Seconds, start + 0.5);
}

TEST(SceneWorldTime, IdleAdvancesByTheStepTimesThePlayingSpeed)
{
    TTestScene scene;
    scene.Load("Group { }");
    TRemoveRequest remove = rrKeep;
    const double start = scene.WorldTime().Seconds;
    scene.TimePlayingSpeed = 0;
    scene.Idle(1.0f, remove);
    EXPECT_EQ(scene.WorldTime().Seconds, start);
    scene.TimePlayingSpeed = 2;
    scene.Idle(0.25f, remove);
    EXPECT_DOUBLE_EQ(scene.WorldTime().Seconds, start + 0.5);
    scene.TimePlaying = false;
    scene.Idle(0.25f, remove);
    EXPECT_DOUBLE_EQ(scene.WorldTime().Seconds, start + 0.5);
}

TEST(SceneWorldTime, TheOriginAtLoadIsUtcSecondsSince1970)
{
    TTestScene scene;
    const double before = static_cast<double>(std::time(nullptr));
    scene.Load("Group { }");
    const double after = static_cast<double>(std::time(nullptr));
    EXPECT_GE(scene.WorldTime().Seconds, before);
    EXPECT_LE(scene.WorldTime().Seconds, after);
}

TEST(SceneWorldTime, WithoutEventProcessingTimeMovesButNoNodeReacts)
{
    TTestScene scene;
    scene.Load("DEF Clock TimeSensor { loop TRUE cycleInterval 1 }");
    auto* clock = Named<TTimeSensorNode>(scene, "Clock");
    TEventLog log;
    log.Listen(clock->EventIsActive);
    const double start = scene.WorldTime().Seconds;

    scene.AdvanceWorldTime(1);
    EXPECT_DOUBLE_EQ(scene.WorldTime().Seconds, start + 1);
    EXPECT_TRUE(log.Items.empty());
    EXPECT_FALSE(clock->TimeHandler().ActiveNow());

    scene.SetProcessEvents(true);
    scene.AdvanceWorldTime(1);
    EXPECT_TRUE(clock->TimeHandler().ActiveNow());
    EXPECT_EQ(log.Items, std::vector<std::string>{"isActive=TRUE"});
}

TEST(SceneProximitySensors, TheBoxDecidesAndAFlatBoxIsNeverEntered)
{
    TTestScene scene;
    scene.Load("DEF Flat ProximitySensor { size 10 10 0 } DEF Room ProximitySensor { center 0 0 20 size 10 10 10 }");
    scene.SetProcessEvents(true);
    TEventLog flat, room;
    flat.Listen(Named<TProximitySensorNode>(scene, "Flat")->EventIsActive);
    room.Listen(Named<TProximitySensorNode>(scene, "Room")->EventIsActive);
    room.Listen(Named<TProximitySensorNode>(scene, "Room")->EventEnterTime);
    room.Listen(Named<TProximitySensorNode>(scene, "Room")->EventExitTime);
    TWalkCamera camera(nullptr);

    MoveCamera(scene, camera, {0, 0, 0});
    MoveCamera(scene, camera, {0, 0, 20});
    MoveCamera(scene, camera, {0, 0, 25});  // on the face: still inside
    MoveCamera(scene, camera, {0, 0, 26});

    EXPECT_TRUE(flat.Items.empty());
    EXPECT_EQ(room.Items, (std::vector<std::string>{"isActive=TRUE", "enterTime", "isActive=FALSE", "exitTime"}));
}

TEST(ScenePointer, MovingBetweenTwoShapesOfOneTouchSensorSendsNoIsOver)
{
    TTestScene scene;
    scene.Load("Group { children [ DEF Touch TouchSensor { } Shape { geometry QUAD } "
               "Transform { translation 3 0 0 children Shape { geometry QUAD } } ] } Shape { geometry QUAD }");
    scene.SetProcessEvents(true);
    TShapeList shapes(scene.ShapeTree(), false, false, false);
    ASSERT_EQ(shapes.Count(), 3);
    TEventLog log;
    log.Listen(Named<TTouchSensorNode>(scene, "Touch")->EventIsOver);
    TTriangle triangles[3];
    for (int i = 0; i < 3; ++i)
        triangles[i].Setup({TVector3Single{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}, shapes.GetItem(i));
    const auto moveTo = [&](const TTriangle* triangle) {
        return scene.PointingDeviceMove({&scene, {0, 0, 0}, triangle, {0, 0, 5}, {0, 0, -1}}, 5);
    };

    EXPECT_FALSE(moveTo(&triangles[0]));
    EXPECT_FALSE(moveTo(&triangles[1]));
    EXPECT_EQ(log.Items, std::vector<std::string>{"isOver=TRUE"});
    moveTo(&triangles[2]);
    moveTo(nullptr);
    EXPECT_EQ(log.Items, (std::vector<std::string>{"isOver=TRUE", "isOver=FALSE"}));
}

TEST(ScenePointer, ReleasingOverAnotherShapeDeactivatesWithoutTouchTime)
{
    TTestScene scene;
    scene.Load("Group { children [ DEF Touch TouchSensor { } Shape { geometry QUAD } ] } Shape { geometry QUAD }");
    scene.SetProcessEvents(true);
    TShapeList shapes(scene.ShapeTree(), false, false, false);
    TTriangle sensed, other;
    sensed.Setup({TVector3Single{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}, shapes.GetItem(0));
    other.Setup({TVector3Single{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}, shapes.GetItem(1));
    auto* touch = Named<TTouchSensorNode>(scene, "Touch");
    TEventLog log;
    log.Listen(touch->EventIsActive);
    log.Listen(touch->EventTouchTime);

    scene.PointingDeviceMove({&scene, {0, 0, 0}, &sensed, {0, 0, 5}, {0, 0, -1}}, 5);
    EXPECT_TRUE(scene.PointingDeviceActivate(true, 5));
    EXPECT_EQ(scene.ActivatedPointerSensors().Count(), 1);
    scene.PointingDeviceMove({&scene, {0, 0, 0}, &other, {0, 0, 5}, {0, 0, -1}}, 5);
    EXPECT_TRUE(scene.PointingDeviceActivate(false, 5));
    EXPECT_EQ(scene.ActivatedPointerSensors().Count(), 0);
    EXPECT_EQ(log.Items, (std::vector<std::string>{"isActive=TRUE", "isActive=FALSE"}));

    // Pressed and released over the sensor's own shape: a touch.
    scene.PointingDeviceMove({&scene, {0, 0, 0}, &sensed, {0, 0, 5}, {0, 0, -1}}, 5);
    scene.PointingDeviceActivate(true, 5);
    scene.PointingDeviceActivate(false, 5);
    EXPECT_EQ(log.Items.back(), "touchTime");
}

TEST(SceneKeys, AKeyReachesTheKeySensorsButIsNeverConsumed)
{
    TTestScene scene;
    scene.Load("DEF Keys KeySensor { }");
    TEventLog log;
    log.Listen(Named<TKeySensorNode>(scene, "Keys")->EventKeyPress);
    TInputPressRelease press;
    static_cast<TInputEvent&>(press) = InputKey(K_None, 'a');

    EXPECT_FALSE(scene.Press(press));
    EXPECT_TRUE(log.Items.empty()) << "events are off";
    scene.SetProcessEvents(true);
    EXPECT_FALSE(scene.Press(press));
    EXPECT_FALSE(scene.Release(press));
    EXPECT_EQ(log.Items, std::vector<std::string>{"keyPress"});
}

TEST(SceneHumanoids, AMovedJointSkinsItsHumanoidAtTheNextTimeStep)
{
    TTestScene scene;
    scene.Load(R"(Humanoid {
  skeleton DEF A Joint { center 1 0 0 skinCoordIndex [ 0 ] skinCoordWeight [ 1 ] }
  joints USE A
  skin Shape { geometry PointSet { coord DEF SKIN Coordinate { point [ 2 0 0, 5 5 5 ] } } }
  skinCoord USE SKIN
})");
    scene.SetProcessEvents(true);
    auto* skin = Named<TCoordinateNode>(scene, "SKIN");
    auto pointX = [&](int i) { return skin->FdPoint->Item(i)[0]; };
    ASSERT_FLOAT_EQ(pointX(0), 2);

    // A half turn about y around the joint's centre takes point 0 to x = 0.
    Named<THAnimJointNode>(scene, "A")->FdRotation->Send(TVector4Single{0, 1, 0, 3.14159265f});
    EXPECT_FLOAT_EQ(pointX(0), 2) << "the skin waits for the time step";
    scene.AdvanceWorldTime(0.1);
    EXPECT_NEAR(pointX(0), 0, 1e-5);
    EXPECT_FLOAT_EQ(pointX(1), 5) << "a point of no joint stays";
    TShapeTreeIterator shapes(scene.ShapeTree(), false);
    ASSERT_TRUE(shapes.Advance());
    EXPECT_NEAR(shapes.Current()->BoundingBox().Data[0][0], 0, 1e-5) << "the shape sees the moved points";

    // The joint rests again, the skin with it; a step without moves keeps it.
    Named<THAnimJointNode>(scene, "A")->FdRotation->Send(TVector4Single{0, 0, 1, 0});
    scene.AdvanceWorldTime(0.1);
    EXPECT_NEAR(pointX(0), 2, 1e-5);
    skin->FdPoint->Items()[0] = {9, 9, 9};
    scene.AdvanceWorldTime(0.1);
    EXPECT_FLOAT_EQ(pointX(0), 9) << "no humanoid is skinned without a moved joint";
}

TEST(SceneRenderingCamera, TheBoundViewpointSendsTheCameraMatricesItsReceiversWant)
{
    TRenderingCamera& camera = ActiveRenderingCamera();
    const std::int32_t listenersBefore = camera.ChangeListeners.Count();
    TMatrix4Single view = IdentityMatrix4Single;
    view[3] = {1, 2, 3, 1};
    {
        TTestScene scene;
        scene.Load("DEF V Viewpoint { } DEF W Viewpoint { cameraMatrixSendAlsoOnOffscreenRendering TRUE }");
        auto* first = Named<TAbstractViewpointNode>(scene, "V");
        auto* second = Named<TAbstractViewpointNode>(scene, "W");
        std::vector<TMatrix4Single> matrices;
        std::vector<TMatrix4Single> inverses;
        int rotations = 0;
        struct TSink {
            std::vector<TMatrix4Single>* Into;
            void Receive(TX3DEvent*, const TX3DField& value, const TX3DTime&)
            {
                Into->push_back(static_cast<const TSFMatrix4f&>(value).Value());
            }
        } matrixSink{&matrices}, inverseSink{&inverses};
        struct TCounter {
            int* Count;
            void Receive(TX3DEvent*, const TX3DField&, const TX3DTime&) { ++*Count; }
        } rotationCounter{&rotations};
        for (TAbstractViewpointNode* viewpoint : {first, second}) {
            viewpoint->EventCameraMatrix->OnReceive().Add(MakeEventReceive<TSink, &TSink::Receive>(&matrixSink));
            viewpoint->EventCameraInverseMatrix->OnReceive().Add(
                MakeEventReceive<TSink, &TSink::Receive>(&inverseSink));
            viewpoint->EventCameraRotationMatrix->OnReceive().Add(
                MakeEventReceive<TCounter, &TCounter::Receive>(&rotationCounter));
        }

        camera.TargetKind = ctScreen;
        camera.SetFromMatrices(view, IdentityMatrix4Single, IdentityMatrix4Single);
        EXPECT_TRUE(matrices.empty()) << "nothing is sent while events are off";

        scene.SetProcessEvents(true);
        camera.SetFromMatrices(view, IdentityMatrix4Single, IdentityMatrix4Single);
        ASSERT_EQ(matrices.size(), 1u) << "the bound viewpoint only";
        EXPECT_EQ(matrices[0][3][0], 1);
        ASSERT_EQ(inverses.size(), 1u);
        EXPECT_EQ(inverses[0][3][2], -3);
        EXPECT_EQ(rotations, 1);

        // An offscreen pass reaches only a viewpoint that asks for it.
        camera.TargetKind = ctShadowMap;
        camera.SetFromMatrices(view, IdentityMatrix4Single, IdentityMatrix4Single);
        camera.SetFromMatrices(view, IdentityMatrix4Single, IdentityMatrix4Single, first);
        EXPECT_EQ(matrices.size(), 1u);
        camera.SetFromMatrices(view, IdentityMatrix4Single, IdentityMatrix4Single, second);
        EXPECT_EQ(matrices.size(), 2u);
        camera.TargetKind = ctScreen;
    }
    // A freed scene no longer listens (the camera outlives every scene).
    EXPECT_EQ(camera.ChangeListeners.Count(), listenersBefore);
    camera.SetFromMatrices(view, IdentityMatrix4Single, IdentityMatrix4Single);
}

namespace {

// The scripts a walk over the whole graph meets: the compiled ones (each
// named as its node and its handler) in the order first met, those of them
// that stand in the scene, and the meetings of scripts without a usable url.
// Turning events on initializes the first, runs the handlers of the second
// and refuses at each of the third.
struct TScriptVisits {
    std::vector<TAbstractScriptNode*> Compiled;
    std::vector<std::string> InScene;
    std::size_t Refusals = 0;
};

TScriptVisits VisitsOfTheWholeWalk(TX3DNode* root, const TZidariSceneCore& scene)
{
    TScriptVisits visits;
    std::set<TX3DNode*> met;
    root->EnumerateNodes(
        &TAbstractScriptNode::ClassInfo,
        [&](TX3DNode* node) {
            auto* script = static_cast<TAbstractScriptNode*>(node);
            if (script->FdUrl->Count() == 0) {
                ++visits.Refusals;
            } else if (met.insert(node).second) {
                visits.Compiled.push_back(script);
                if (script->Scene() == &scene)
                    visits.InScene.push_back(node->NodeName);
            }
        },
        false);
    return visits;
}

// A scene whose compiled-script handlers log the names they are called by.
class TScriptLogScene : public TTestScene {
public:
    TScriptLogScene()
    {
        for (const char* name : {"A", "B", "C", "D", "E"})
            NamedScriptHandlers.push_back(
                {name, [this, name](const TX3DField*, const TX3DTime&) { Initialized.push_back(name); }});
    }
    std::vector<std::string> Initialized;
};

struct TScriptSceneCase {
    const char* Name;
    std::string Text;
    // After loading, a script read elsewhere joins the group G.
    bool ScriptAddedToG = false;
};

std::string Compiled(const char* name)
{
    return std::string("DEF ") + name + " Script { url \"compiled:initialize=" + name + "\" }";
}

}  // namespace

// Turning events on meets the scripts a walk over the whole graph meets,
// once per path, however they came into the graph; with no script alive in
// the process it walks nowhere. Each scene runs alone and beside a graph
// that keeps a script alive.
TEST(SceneScripts, TurningEventsOnReachesTheScriptsOfTheWholeWalk)
{
    x3d_test::TScratchFolder folder;
    folder.WriteFile("inner.wrl", "#VRML V2.0 utf8\n" + Compiled("D") + " Script { }\n");
    const std::vector<TScriptSceneCase> cases = {
        {"no script", "Group { children Shape { geometry QUAD } }"},
        {"read", Compiled("A") + " Transform { children " + Compiled("B") + " }"},
        {"two paths", "DEF G Group { children [ " + Compiled("A") + " Script { } ] } Transform { children USE G }"},
        {"prototype instances",
         "PROTO P [ ] { Group { children " + Compiled("C") + " } } P { } Group { children P { } }"},
        {"prototype never used", "PROTO Q [ ] { Group { children Script { } } } Group { }"},
        {"inline", "Transform { children Inline { url \"inner.wrl\" } }"},
        {"added after loading", "DEF G Group { }", true},
    };
    for (bool bystander : {false, true}) {
        std::unique_ptr<TX3DRootNode> keeper(bystander ? ReadVrml97(Compiled("E")) : nullptr);
        for (const TScriptSceneCase& scene : cases) {
            SCOPED_TRACE(std::string(scene.Name) + (bystander ? " beside a script" : ""));
            TWarningCatcher warnings;
            TScriptLogScene logScene;
            folder.WriteFile("scene.wrl", "#VRML V2.0 utf8\n" + scene.Text);
            logScene.LoadURL((folder.Path / "scene.wrl").string(), false, true);
            std::unique_ptr<TX3DRootNode> added(scene.ScriptAddedToG ? ReadVrml97(Compiled("B")) : nullptr);
            if (added)
                static_cast<TGroupNode*>(logScene.RootNode()->FindNode(&TGroupNode::ClassInfo, "G", false))
                    ->FdChildren->Add(added->FdChildren->GetItem(0));
            const TScriptVisits expected = VisitsOfTheWholeWalk(logScene.RootNode(), logScene);
            if (!bystander && std::string(scene.Name) == "no script") {
                EXPECT_EQ(TAbstractScriptNode::LiveCount(), 0) << "so the walk is left out";
            }
            logScene.SetProcessEvents(true);
            for (TAbstractScriptNode* script : expected.Compiled)
                EXPECT_TRUE(script->Initialized()) << script->NodeName;
            EXPECT_EQ(logScene.Initialized, expected.InScene);
            std::size_t refusals = 0;
            for (const std::string& warning : Warnings())
                refusals += warning == "VRML/X3D: Script node ignored: no supported protocol found";
            EXPECT_EQ(refusals, expected.Refusals);
        }
    }
    EXPECT_EQ(TAbstractScriptNode::LiveCount(), 0) << "every script read here is gone with its graph";
}

// The count the walk trusts: one for each node of every script class while
// it lives, none for the other classes.
TEST(SceneScripts, EveryScriptClassCountsWhileItLivesAndNoOtherClassDoes)
{
    TNodesManager& manager = NodesManagerInstance();
    std::int32_t scriptClasses = 0;
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = manager.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        const std::int32_t before = TAbstractScriptNode::LiveCount();
        const std::int32_t expected = nodeClass->InheritsFrom(&TAbstractScriptNode::ClassInfo) ? 1 : 0;
        std::unique_ptr<TX3DNode> node(nodeClass->CreateProc("", ""));
        EXPECT_EQ(TAbstractScriptNode::LiveCount() - before, expected);
        std::unique_ptr<TX3DNode> copy(node->DeepCopy());
        EXPECT_EQ(TAbstractScriptNode::LiveCount() - before, 2 * expected);
        node.reset();
        copy.reset();
        EXPECT_EQ(TAbstractScriptNode::LiveCount(), before);
        scriptClasses += expected;
    }
    EXPECT_GT(scriptClasses, 0);
}
