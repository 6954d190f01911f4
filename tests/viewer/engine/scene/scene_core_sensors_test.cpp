#include "scene_core_test_support.h"

#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"

#include <gtest/gtest.h>

using namespace scene_test;

namespace {

// Two uses of one visibility sensor, one of them scaled and moved, a
// proximity sensor inside the inactive child of a Switch, and one outside.
const char* const SensorScene = R"(
DEF V VisibilitySensor { center 1 0 0 size 2 2 2 }
Transform { translation 10 0 0 scale 2 2 2 children USE V }
Switch { whichChoice 1 choice [ DEF P1 ProximitySensor { size 1 1 1 } Group { } ] }
Transform { translation 0 5 0 children DEF P2 ProximitySensor { size 4 4 4 } }
)";

void ExpectBox(const TBox3D& box, const TVector3Single& low, const TVector3Single& high)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(box[0][i], low[i]) << "corner 0, axis " << i;
        EXPECT_FLOAT_EQ(box[1][i], high[i]) << "corner 1, axis " << i;
    }
}

}  // namespace

TEST(SceneCoreSensors, RebuildMakesAnInstancePerSensorOccurrence)
{
    TTestScene scene;
    scene.Load(SensorScene);

    TVisibilitySensors& visibility = scene.VisibilitySensorInstances();
    ASSERT_EQ(visibility.Count(), 1);
    const std::vector<TVisibilitySensorInstance*>* uses = visibility.Instances(visibility.Items(0), false);
    ASSERT_NE(uses, nullptr);
    ASSERT_EQ(uses->size(), 2u);
    ExpectBox((*uses)[0]->WorldBox, {0, -1, -1}, {2, 1, 1});
    // Scaled by 2 about the origin, then moved 10 along x.
    ExpectBox((*uses)[1]->WorldBox, {10, -2, -2}, {14, 2, 2});
    EXPECT_FLOAT_EQ((*uses)[1]->Transform[3][0], 10);

    // Inactive Switch children get instances too: the tree holds every occurrence.
    const std::vector<TProximitySensorInstance*>& proximity = scene.ProximitySensorInstances();
    ASSERT_EQ(proximity.size(), 2u);
    EXPECT_EQ(proximity[0]->Sensor->NodeName, "P1");
    EXPECT_EQ(proximity[1]->Sensor->NodeName, "P2");
    // World to local: the world point (0, 5, 0) is the sensor's origin.
    EXPECT_FLOAT_EQ(MatrixMultPoint(proximity[1]->InverseTransform, {0, 5, 0})[1], 0);
    EXPECT_FALSE(proximity[1]->Active);
}

TEST(SceneCoreSensors, SensorLeavesDescribeThemselvesAndHoldNoShapes)
{
    TTestScene scene;
    scene.Load("DEF P ProximitySensor { } DEF V VisibilitySensor { } QUAD");
    std::string text;
    scene.ShapeTree().DescribeTree("", text);
    EXPECT_NE(text.find("  0:ProximitySensor (P)\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  1:VisibilitySensor (V)\r\n"), std::string::npos) << text;
    EXPECT_EQ(scene.Shapes(false), 1);
}

TEST(SceneCoreSensors, AnotherGraphLeavesNoInstanceOfTheOldOne)
{
    TTestScene scene;
    scene.Load("ProximitySensor { } VisibilitySensor { }");
    ASSERT_EQ(scene.ProximitySensorInstances().size(), 1u);
    scene.Load("Group { }");
    EXPECT_TRUE(scene.ProximitySensorInstances().empty());
    EXPECT_EQ(scene.VisibilitySensorInstances().Count(), 0);
    // A rebuild of the same graph makes them anew, once each.
    scene.Load("ProximitySensor { } VisibilitySensor { }");
    scene.ChangedAll();
    EXPECT_EQ(scene.ProximitySensorInstances().size(), 1u);
    EXPECT_EQ(scene.VisibilitySensorInstances().Count(), 1);
}

TEST(SceneCoreSensors, NegativeSizeGivesAnEmptyWorldBoxWithAWarning)
{
    TWarningCatcher warnings;
    TTestScene scene;
    scene.Load("VisibilitySensor { size -1 2 2 }");
    TVisibilitySensors& visibility = scene.VisibilitySensorInstances();
    ASSERT_EQ(visibility.Count(), 1);
    EXPECT_TRUE((*visibility.Instances(visibility.Items(0), false))[0]->WorldBox.IsEmpty());
    EXPECT_NE(
        std::find(Warnings().begin(), Warnings().end(), "VRML/X3D: All VisibilitySensor.size components must be >= 0"),
        Warnings().end());
}
