#include "scene_core_test_support.h"

#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/x3d/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/x3d_key_device_sensor_nodes.h"
#include "viewer/engine/x3d/x3d_pointing_device_sensor_nodes.h"
#include "viewer/engine/x3d/x3d_time_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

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

template <class TNode>
TNode* Named(TTestScene& scene, const char* name)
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
