#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "x3d_event_log.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace x3d_test;

TEST(X3DVisibilitySensor, BoxIsCenterPlusMinusHalfTheSize)
{
    struct TCase {
        TVector3Single Center, Size;
        TVector3Single Low, High;
    };
    const TCase cases[] = {
        {{1, 0, 0}, {2, 2, 2}, {0, -1, -1}, {2, 1, 1}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{-1, 2, 3}, {4, 0, 1}, {-3, 2, 2.5f}, {1, 2, 3.5f}},
    };
    for (const TCase& c : cases) {
        TWarningCapture warnings;
        TVisibilitySensorNode sensor;
        sensor.FdCenter->SetValue(c.Center);
        sensor.FdSize->SetValue(c.Size);
        const TBox3D box = sensor.Box();
        EXPECT_EQ(TEventLog::Numbers(box[0], 3), TEventLog::Numbers(c.Low, 3));
        EXPECT_EQ(TEventLog::Numbers(box[1], 3), TEventLog::Numbers(c.High, 3));
        EXPECT_TRUE(warnings.Warnings().empty());
    }
}

TEST(X3DVisibilitySensor, ANegativeSizeIsWarnedAboutEachTimeAndSeesNothing)
{
    TWarningCapture warnings;
    TVisibilitySensorNode sensor;
    sensor.FdSize->SetValue({2, -0.5f, 2});
    EXPECT_TRUE(sensor.Box().IsEmpty());
    EXPECT_TRUE(sensor.Box().IsEmpty());
    ASSERT_EQ(warnings.Warnings().size(), 2u);
    EXPECT_EQ(warnings.Warnings()[0].Category, "VRML/X3D");
    EXPECT_EQ(warnings.Warnings()[0].Message, "All VisibilitySensor.size components must be >= 0");
}

TEST(X3DVisibilitySensor, ActivitySendsOnlyItsChanges)
{
    TVisibilitySensorNode sensor;
    TEventLog log{sensor.EventIsActive, sensor.EventEnterTime, sensor.EventExitTime};
    sensor.SetIsActive(false, {1, 0});
    sensor.SetIsActive(true, {2, 0});
    sensor.SetIsActive(true, {3, 0});
    sensor.SetIsActive(false, {4, 0});
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"isActive TRUE", "enterTime 2", "isActive FALSE", "exitTime 4"}));
}

TEST(X3DEnvironmentalSensors, RegionFieldsTellTheSceneAndFilesReadTheirFields)
{
    auto root = ReadClassic(R"(#X3D V3.2 utf8
PROFILE Full
DEF T Transform { }
ProximitySensor { center 1 2 3 size 4 5 6 }
TransformSensor { targetObject USE T size 1 1 1 }
VisibilitySensor { enabled FALSE }
)");
    ASSERT_EQ(root->FdChildren->Count(), 4);
    auto* proximity = dynamic_cast<TProximitySensorNode*>(root->FdChildren->GetItem(1));
    auto* transformSensor = dynamic_cast<TTransformSensorNode*>(root->FdChildren->GetItem(2));
    auto* visibility = dynamic_cast<TVisibilitySensorNode*>(root->FdChildren->GetItem(3));
    ASSERT_TRUE(proximity && transformSensor && visibility);
    EXPECT_EQ(TEventLog::Numbers(proximity->FdSize->Value(), 3), "4 5 6");
    EXPECT_EQ(transformSensor->FdTargetObject->Value(), root->FdChildren->GetItem(0));
    EXPECT_FALSE(visibility->FdEnabled->Value());
    EXPECT_TRUE(proximity->FdCenter->ChangeFlags().Contains(chSensorRegion));
    EXPECT_EQ(proximity->NodeClass()->TransformationChangeKind(), tcProximitySensor);
    EXPECT_EQ(visibility->NodeClass()->TransformationChangeKind(), tcVisibilitySensor);
}
