#include "viewer/engine/x3d/nodes/x3d_pointing_device_sensor_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "x3d_event_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

constexpr TX3DTime Now{1, 0};
constexpr float Pi = std::numbers::pi_v<float>;

void ActivateAt(TAbstractPointingDeviceSensorNode& sensor, const TVector3Single& hit,
                const TMatrix4Single& transform = IdentityMatrix4Single,
                const TMatrix4Single& inverse = IdentityMatrix4Single)
{
    sensor.Activate(Now, transform, hit, inverse);
}

// A ray from outside the unit cylinder about y, towards its axis, meeting it
// where (1, 0, 0) lands when turned by the angle about +y.
void DragCylinderTo(TCylinderSensorNode& sensor, float angle)
{
    const TVector3Single onSurface{std::cos(angle), 0, -std::sin(angle)};
    sensor.Drag(Now, onSurface * 3, -onSurface);
}

// Straight down the z axis onto the plane z = 0 at (x, y).
void DragPlaneTo(TPlaneSensorNode& sensor, float x, float y)
{
    sensor.Drag(Now, {x, y, 10}, {0, 0, -1});
}

}  // namespace

TEST(X3DPlaneSensor, DragsByTheHitPointsDifferenceAndKeepsItAsOffset)
{
    TPlaneSensorNode sensor;
    TEventLog log{sensor.EventIsActive, sensor.EventTrackPoint_changed, sensor.EventTranslation_changed};
    ActivateAt(sensor, {1, 2, 0});
    DragPlaneTo(sensor, 3, 5);
    // The defaults (min 0 0, max -1 -1) do not clamp.
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"isActive TRUE", "trackPoint_changed 3 5 0", "translation_changed 2 3 0"}));
    sensor.Deactivate(Now);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"isActive FALSE"}));
    EXPECT_EQ(TEventLog::Numbers(sensor.FdOffset->Value(), 3), "2 3 0");

    // The next drag starts from the offset.
    ActivateAt(sensor, {0, 0, 0});
    DragPlaneTo(sensor, 1, 1);
    EXPECT_EQ(log.Take().back(), "translation_changed 3 4 0");
}

TEST(X3DPlaneSensor, ClampsEachAxisWhoseMinimumIsNotAboveItsMaximum)
{
    struct TCase {
        TVector2Single Min, Max;
        const char* Translation;
    };
    const TCase cases[] = {
        {{0, 0}, {1, 1}, "translation_changed 1 1 0"},
        {{0, 5}, {1, 2}, "translation_changed 1 3 0"},  // y: min above max, free
        {{3, -1}, {4, 0}, "translation_changed 3 0 0"},
        {{1, 1}, {0, 0}, "translation_changed 2 3 0"},  // neither clamps
    };
    for (const TCase& c : cases) {
        TPlaneSensorNode sensor;
        sensor.FdMinPosition->SetValue(c.Min);
        sensor.FdMaxPosition->SetValue(c.Max);
        TEventLog log{sensor.EventTranslation_changed};
        ActivateAt(sensor, {1, 2, 0});
        DragPlaneTo(sensor, 3, 5);
        EXPECT_EQ(log.Take(), (std::vector<std::string>{c.Translation})) << c.Min[0] << " " << c.Min[1];
    }
}

TEST(X3DCylinderSensor, AngleIsClampedOnlyWhenTheLimitsAreOrdered)
{
    struct TCase {
        float MinAngle, MaxAngle, DraggedAngle;
        const char* Rotation;
    };
    const TCase cases[] = {
        {0, 1.5f, 2.0f, "rotation_changed 0 1 0 1.5"},
        {0, 1.5f, -0.3f, "rotation_changed 0 1 0 0"},
        {0, 1.5f, 1.0f, "rotation_changed 0 1 0 1"},
        {0, -1, 2.0f, "rotation_changed 0 1 0 2"},  // the defaults: no clamping
        {0, -1, -0.3f, "rotation_changed 0 1 0 -0.3"},
    };
    for (const TCase& c : cases) {
        TCylinderSensorNode sensor;
        sensor.FdMinAngle->SetValue(c.MinAngle);
        sensor.FdMaxAngle->SetValue(c.MaxAngle);
        TEventLog log{sensor.EventRotation_changed};
        ActivateAt(sensor, {1, 0, 0});
        ASSERT_FALSE(sensor.DiskMode());
        DragCylinderTo(sensor, c.DraggedAngle);
        EXPECT_EQ(log.Take(), (std::vector<std::string>{c.Rotation})) << c.DraggedAngle;
    }
}

TEST(X3DCylinderSensor, APressNearTheAxisOrAtTheOriginDragsOnTheDisk)
{
    struct TCase {
        TVector3Single Hit;
        bool Disk;
    };
    // Pi / 12 is 15 degrees: atan(0.2) is about 11.3, atan(0.3) about 16.7.
    const TCase cases[] = {
        {{0.2f, 1, 0}, true}, {{0.3f, 1, 0}, false}, {{1, 0, 0}, false}, {{0, -1, 0}, false}, {{0, 0, 0}, true}};
    for (const TCase& c : cases) {
        TCylinderSensorNode sensor;
        EXPECT_NO_THROW(ActivateAt(sensor, c.Hit));
        EXPECT_EQ(sensor.DiskMode(), c.Disk) << c.Hit[0] << " " << c.Hit[1];
    }
}

TEST(X3DCylinderSensor, OnTheDiskTheAngleFollowsThePointerAroundTheAxis)
{
    TCylinderSensorNode sensor;
    TEventLog log{sensor.EventRotation_changed};
    ActivateAt(sensor, {0.2f, 1, 0});
    ASSERT_TRUE(sensor.DiskMode());
    // Down onto the plane y = 1 through the hit, a quarter turn away.
    sensor.Drag(Now, {0, 5, -0.2f}, {0, -1, 0});
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"rotation_changed 0 1 0 1.571"}));
    sensor.Deactivate(Now);
    EXPECT_NEAR(sensor.FdOffset->Value(), Pi / 2, 1e-5);
}

TEST(X3DCylinderSensor, PressedAtTheOriginTheFirstDragGivesTheStartDirection)
{
    TCylinderSensorNode sensor;
    TEventLog log{sensor.EventRotation_changed};
    ActivateAt(sensor, {0, 0, 0});
    sensor.Drag(Now, {1, 5, 0}, {0, -1, 0});
    sensor.Drag(Now, {0, 5, -1}, {0, -1, 0});
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"rotation_changed 0 1 0 0", "rotation_changed 0 1 0 1.571"}));
}

TEST(X3DSphereSensor, TurnsAboutTheAxisAcrossStartAndDragPoints)
{
    TSphereSensorNode sensor;
    TEventLog log{sensor.EventTrackPoint_changed, sensor.EventRotation_changed};
    ActivateAt(sensor, {0, 0, 1});
    sensor.Drag(Now, {3, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"trackPoint_changed 1 0 0", "rotation_changed 0 1 0 1.571"}));
    sensor.Deactivate(Now);
    EXPECT_EQ(TEventLog::Numbers(sensor.FdOffset->Value(), 4), "0 1 0 1.571");
}

namespace {

struct TMissCase {
    const char* What;
    TVector3Single Hit;
    TMatrix4Single Transform;
    TVector3Single RayOrigin, RayDirection;
};

// Each case pressed and dragged on a new sensor of the class: no output.
template <class TSensor> void ExpectNoDragOutput(std::initializer_list<TMissCase> cases, const TMatrix4Single& inverse)
{
    for (const TMissCase& c : cases) {
        TSensor sensor;
        TEventLog log{sensor.EventTrackPoint_changed};
        ActivateAt(sensor, c.Hit, c.Transform, inverse);
        for (std::int32_t i = 0; i < sensor.Events().Count(); ++i) {
            TX3DEvent* event = sensor.Events().Items(i);
            if (event->Name().ends_with("_changed") && event != sensor.EventTrackPoint_changed)
                log.Listen(*event);
        }
        sensor.Drag(Now, c.RayOrigin, c.RayDirection);
        EXPECT_EQ(log.Take(), std::vector<std::string>{}) << c.What;
    }
}

}  // namespace

TEST(X3DDragSensors, RaysThatMissTheSurfaceAndSingularMatricesSendNothing)
{
    TMatrix4Single flat, flatInverse;
    ScalingMatrices({0, 0, 0}, true, flat, flatInverse);
    const TMatrix4Single& identity = IdentityMatrix4Single;
    ExpectNoDragOutput<TPlaneSensorNode>({{"ray along the plane", {1, 2, 0}, identity, {0, 0, 5}, {1, 0, 0}},
                                          {"ray pointing away", {1, 2, 0}, identity, {0, 0, 5}, {0, 0, 1}},
                                          {"zero ray", {1, 2, 0}, identity, {0, 0, 5}, {0, 0, 0}},
                                          {"flattened plane", {1, 2, 0}, flat, {0, 0, 5}, {0, 0, -1}}},
                                         flatInverse);
    ExpectNoDragOutput<TCylinderSensorNode>({{"ray along the axis", {1, 0, 0}, identity, {3, 0, 0}, {0, 1, 0}},
                                             {"ray past the cylinder", {1, 0, 0}, identity, {3, 0, 0}, {0, 0, 1}},
                                             {"ray along the disk", {0.1f, 1, 0}, identity, {0, 1, 5}, {1, 0, 0}},
                                             {"flattened axis", {1, 0, 0}, flat, {3, 0, 0}, {-1, 0, 0}},
                                             {"flattened disk", {0.1f, 1, 0}, flat, {0, 5, 0}, {0, -1, 0}}},
                                            flatInverse);
    ExpectNoDragOutput<TSphereSensorNode>({{"ray past the sphere", {0, 0, 1}, identity, {3, 3, 0}, {-1, 0, 0}},
                                           {"zero ray", {0, 0, 1}, identity, {3, 0, 0}, {0, 0, 0}}},
                                          identity);
}

TEST(X3DDragSensors, ADragPointTheInverseSendsToInfinity)
{
    // w = x: the local point of a hit at x = 0 is at infinity.
    TMatrix4Single projection = IdentityMatrix4Single;
    projection[0][3] = 1;
    projection[3][3] = 0;
    // The cylinder and the sphere skip the step.
    TCylinderSensorNode cylinder;
    TSphereSensorNode sphere;
    TEventLog skipped{cylinder.EventTrackPoint_changed, cylinder.EventRotation_changed, sphere.EventTrackPoint_changed,
                      sphere.EventRotation_changed};
    ActivateAt(cylinder, {1, 0, 0}, IdentityMatrix4Single, projection);
    cylinder.Drag(Now, {0, 0, 3}, {0, 0, -1});
    ActivateAt(sphere, {1, 0, 0}, IdentityMatrix4Single, projection);
    sphere.Drag(Now, {0, 0, 3}, {0, 0, -1});
    EXPECT_EQ(skipped.Take(), std::vector<std::string>{});
}

TEST(X3DPlaneSensor, GoesOnInTheWorldWhenAMatrixFails)
{
    // x goes into w: directions along x would become points.
    TMatrix4Single directionsFail = IdentityMatrix4Single;
    directionsFail[0][3] = 1;
    // w = x: the local point of a hit at x = 0 is at infinity.
    TMatrix4Single pointsFail = directionsFail;
    pointsFail[3][3] = 0;
    struct TCase {
        const char* What;
        TMatrix4Single Transform, Inverse;
        float DragX, DragY;
        std::vector<std::string> Sent;
    };
    const TCase cases[] = {
        // The plane z = 0 of the world through the press, with world axes.
        {"directions", directionsFail, directionsFail, 3, 5, {"trackPoint_changed 3 5 0", "translation_changed 2 3 0"}},
        // The world point is tracked, and the drag goes on.
        {"points", IdentityMatrix4Single, pointsFail, 0, 5, {"trackPoint_changed 0 5 0", "translation_changed -1 3 0"}},
    };
    for (const TCase& c : cases) {
        TPlaneSensorNode sensor;
        TEventLog log{sensor.EventTrackPoint_changed, sensor.EventTranslation_changed};
        ActivateAt(sensor, {1, 2, 0}, c.Transform, c.Inverse);
        DragPlaneTo(sensor, c.DragX, c.DragY);
        EXPECT_EQ(log.Take(), c.Sent) << c.What;
    }
}

TEST(X3DPointingDeviceSensorList, OnlyDisabledSensorsAreLeftOutOfTheEnabledCount)
{
    TTouchSensorNode disabledTouch;
    disabledTouch.FdEnabled->SetValue(false);
    TTouchSensorNode enabledTouch;
    TAnchorNode anchor;
    TPointingDeviceSensorList list;
    list.Add(&disabledTouch);
    list.Add(&anchor);
    EXPECT_EQ(list.EnabledCount(), 1);
    list.Add(&enabledTouch);
    EXPECT_EQ(list.EnabledCount(), 2);
    EXPECT_FALSE(list.Enabled(0));
}

TEST(X3DDragSensors, DisablingTellsTheSceneToDeactivate)
{
    TPlaneSensorNode plane;
    TTouchSensorNode touch;
    EXPECT_TRUE(plane.FdEnabled->ChangeFlags().Contains(chDragSensorSwitch));
    EXPECT_FALSE(touch.FdEnabled->ChangeFlags().Contains(chDragSensorSwitch));
}
