#include "scene_core_test_support.h"

#include "viewer/engine/x3d/nodes/x3d_geospatial_nodes.h"

#include <gtest/gtest.h>

using namespace scene_test;

TEST(SceneCoreGeospatial, AFirstGeoViewpointIsBoundAndGivesAView)
{
    TWarningCatcher warnings;
    TTestScene scene;
    scene.Load("Transform { translation 0 0 5 children GeoViewpoint { position 1 2 3 } } Viewpoint { }");
    auto* bound = dynamic_cast<TGeoViewpointNode*>(scene.ViewpointStack()->TopNode());
    ASSERT_NE(bound, nullptr);
    TVector3Single position, direction, up, gravityUp;
    bound->GetView(position, direction, up, gravityUp);
    EXPECT_FLOAT_EQ(position[0], 1);
    EXPECT_FLOAT_EQ(position[1], 2);
    EXPECT_FLOAT_EQ(position[2], 8);
    EXPECT_EQ(bound->ProjectionType(), ptPerspective);
    EXPECT_EQ(scene.ViewpointNodes().size(), 2u);
    EXPECT_TRUE(Warnings().empty());
}

TEST(SceneCoreGeospatial, AnElevationGridShapeHasNoBoxAndNoTriangles)
{
    TTestScene scene;
    scene.Load("Shape { geometry GeoElevationGrid { xDimension 2 zDimension 2 height [ 0 1 2 3 ] } }");
    ASSERT_EQ(scene.Shapes(false), 1);
    EXPECT_TRUE(scene.BoundingBox().IsEmpty());
    EXPECT_EQ(scene.SceneTriangleCount(false), 0);
    EXPECT_EQ(scene.SceneTriangleCount(true), 0);
}
