#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "x3d_node_test_support.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// The instance the light makes where the traversal meets it.
TLightInstance InstanceWhereTraversed(TX3DNode& root, TAbstractLightNode*& light)
{
    TLightInstance instance;
    light = nullptr;
    root.Traverse(&TAbstractLightNode::ClassInfo,
                  [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
                      light = dynamic_cast<TAbstractLightNode*>(node);
                      instance = light->CreateLightInstance(*stack.Top());
                  });
    return instance;
}

}  // namespace

TEST(X3DLights, PointAndSpotLightsAreGlobalAndWriteItBackDirectionalLightsAreScoped)
{
    TWarningCapture warnings;
    auto root = ReadClassic("#VRML V2.0 utf8\n"
                            "PointLight {radius 500 intensity .29 location -2.00 8.50 -2.00 ambientIntensity .16}\n"
                            "SpotLight {}\nDirectionalLight {}\n");
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    ASSERT_EQ(root->FdChildren->Count(), 3);
    auto* point = dynamic_cast<TPointLightNode*>(root->FdChildren->GetItem(0));
    auto* spot = dynamic_cast<TSpotLightNode*>(root->FdChildren->GetItem(1));
    auto* directional = dynamic_cast<TDirectionalLightNode*>(root->FdChildren->GetItem(2));
    ASSERT_TRUE(point && spot && directional);
    EXPECT_EQ(point->FdRadius->Value(), 500);
    EXPECT_EQ(point->FdIntensity->Value(), 0.29f);
    EXPECT_TRUE(VectorsPerfectlyEqual(point->FdLocation->Value(), TVector3Single{-2, 8.5f, -2}));
    EXPECT_EQ(point->FdAmbientIntensity->Value(), 0.16f);

    EXPECT_EQ(point->Scope(), lsWorld);
    EXPECT_EQ(spot->Scope(), lsWorld);
    EXPECT_EQ(directional->Scope(), lsGroup);
    EXPECT_TRUE(point->IsGlobalLight());
    EXPECT_FALSE(directional->IsGlobalLight());
    EXPECT_EQ(SavedNode(*spot), "SpotLight {\r\n\tglobal TRUE\r\n}\r\n");
    EXPECT_EQ(SavedNode(*directional), "DirectionalLight {\r\n}\r\n");
}

TEST(X3DLights, Vrml1FilesDoNotGetTheLaterClasses)
{
    TNodesManager& manager = NodesManagerInstance();
    for (const char* name : {"DirectionalLight", "PointLight", "SpotLight"}) {
        const TX3DNodeClass later = manager.NodeTypeNameToClass(name, Vrml97);
        ASSERT_NE(later, nullptr) << name;
        EXPECT_TRUE(later->InheritsFrom(&TAbstractLightNode::ClassInfo)) << name;
        EXPECT_EQ(manager.NodeTypeNameToClass(name, X3D33), later) << name;
        EXPECT_NE(manager.NodeTypeNameToClass(name, Vrml1), later) << name;
        EXPECT_EQ(later->TransformationChangeKind(), tcLight);
    }
}

TEST(X3DLights, InstancesCarryTheTransformationWhereTheLightShines)
{
    auto root =
        ReadClassic("#VRML V2.0 utf8\n"
                    "Transform { translation 1 0 0 scale 2 2 2 children PointLight { radius 10 location 0 1 0 } }\n");
    TAbstractLightNode* light = nullptr;
    const TLightInstance instance = InstanceWhereTraversed(*root, light);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(instance.Node, light);
    EXPECT_FALSE(instance.WorldCoordinates);
    EXPECT_FLOAT_EQ(instance.Radius, 20);
    ExpectNear(instance.Location, {1, 2, 0});
    ExpectNear(MatrixMultPoint(light->Transform, {0, 0, 0}), {1, 0, 0});
    ExpectNear(light->ProjectionWorldLocation(), {1, 2, 0});

    auto turned = ReadClassic("#VRML V2.0 utf8\n"
                              "Transform { rotation 0 1 0 1.5707963 scale 3 3 3 children [\n"
                              "  SpotLight { direction 0 0 -1 location 0 0 1 } ] }\n");
    const TLightInstance spot = InstanceWhereTraversed(*turned, light);
    // Directions are unit length whatever the scale.
    ExpectNear(spot.Direction, {-1, 0, 0});
    ExpectNear(spot.Location, {3, 0, 0});
}

TEST(X3DLights, SpotTermsForFixedFunctionLighting)
{
    TSpotLightNode spot;
    struct TCase {
        float BeamWidth, CutOffAngle, Exponent;
    };
    for (const TCase& c : {TCase{0.2f, 0.5f, 2.5f}, TCase{0.6f, 0.5f, 0}, TCase{0.001f, 0.5f, 128}, TCase{0, 0.5f, 128},
                           TCase{0.5f, 0.5f, 0}}) {
        spot.FdBeamWidth->SetValue(c.BeamWidth);
        spot.FdCutOffAngle->SetValue(c.CutOffAngle);
        EXPECT_FLOAT_EQ(spot.SpotExponentApprox(), c.Exponent) << c.BeamWidth;
    }
    spot.FdCutOffAngle->SetValue(2);
    EXPECT_FLOAT_EQ(spot.SpotCutoffDegrees(), 90);
    spot.FdCutOffAngle->SetValue(0.5f);
    EXPECT_NEAR(spot.SpotCutoffDegrees(), 28.6479f, 1e-3f);
}

TEST(X3DLights, AttenuationMattersUnlessConstant)
{
    TPointLightNode light;
    struct TCase {
        TVector3Single Attenuation;
        bool Has;
    };
    for (const TCase& c : {TCase{{1, 0, 0}, false}, TCase{{0, 0, 0}, false}, TCase{{0, 0, 1}, true},
                           TCase{{2, 0, 0}, true}, TCase{{1, 0.5f, 0}, true}}) {
        light.FdAttenuation->SetValue(c.Attenuation);
        EXPECT_EQ(light.HasAttenuation(), c.Has) << c.Attenuation[0] << " " << c.Attenuation[1];
    }
    EXPECT_TRUE(light.HasRadius());
}

TEST(X3DLights, DirectionalShadowMapProjectsOverTheDefaultBox)
{
    TDirectionalLightNode light;
    const TMatrix4Single p = light.ProjectionMatrix();
    EXPECT_TRUE(MatricesEqualEpsilon(p, OrthoProjMatrix(-10, 10, -10, 10, 1, 100), 1e-6f));
    ExpectNear(MatrixMultPoint(p, {10, -10, -1}), {1, -1, -1});
    ExpectNear(MatrixMultPoint(p, {-10, 10, -100}), {-1, 1, 1});

    light.FdProjectionRectangle->SetValue({-1, -2, 3, 4});
    light.FdProjectionNear->SetValue(2);
    light.FdProjectionFar->SetValue(20);
    ExpectNear(MatrixMultPoint(light.ProjectionMatrix(), {3, -2, -2}), {1, -1, -1});
    ExpectNear(MatrixMultPoint(light.ProjectionMatrix(), {-1, 4, -20}), {-1, 1, 1});
}

TEST(X3DLights, ShadowMapViewLooksAlongTheLightWithAnUpNotParallelToIt)
{
    TDirectionalLightNode light;
    light.FdDirection->SetValue({0, 1, 0});
    light.FdProjectionLocation->SetValue({0, -5, 0});
    const TMatrix4Single view = light.ModelviewMatrix();
    // The location goes to the eye, a point along the direction in front of it.
    ExpectNear(MatrixMultPoint(view, {0, -5, 0}), {0, 0, 0});
    ExpectNear(MatrixMultPoint(view, {0, -3, 0}), {0, 0, -2});
    for (float v : {view[0][0], view[1][1]})
        EXPECT_TRUE(std::isfinite(v));
    const TMatrix4Single rotation = light.ModelviewRotationMatrix();
    ExpectNear(MatrixMultPoint(rotation, {0, 2, 0}), {0, 0, -2});

    TSpotLightNode spot;
    spot.FdLocation->SetValue({1, 2, 3});
    ExpectNear(MatrixMultPoint(spot.ModelviewMatrix(), {1, 2, 0}), {0, 0, -3});
    // Twice the cut-off angle (pi / 2): a point at 45 degrees is on the frustum's side.
    const TVector3Single edge = MatrixMultPoint(spot.ProjectionModelviewMatrix(), {1, 3, 2});
    EXPECT_NEAR(edge[1], 1, 1e-4f);
}

TEST(X3DLights, HomogeneousPositionAndBoxDistances)
{
    TDirectionalLightNode directional;
    directional.FdDirection->SetValue({0, 0, -2});
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(directional.HomogeneousPosition(), TVector4Single{0, 0, 2, 0}));
    TPointLightNode point;
    point.FdLocation->SetValue({1, 2, 3});
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(point.HomogeneousPosition(), TVector4Single{1, 2, 3, 1}));

    const TBox3D box{{{2, -1, -1}, {4, 1, 1}}};
    float nearest = 0, farthest = 0;
    point.FdLocation->SetValue({0, 0, 0});
    point.Box3DDistances(box, nearest, farthest);
    // From the nearest and the farthest corner.
    EXPECT_NEAR(nearest, std::sqrt(6.0f), 1e-5f);
    EXPECT_NEAR(farthest, std::sqrt(18.0f), 1e-5f);
    directional.FdDirection->SetValue({1, 0, 0});
    directional.Box3DDistances(box, nearest, farthest);
    EXPECT_FLOAT_EQ(nearest, 2);
    EXPECT_FLOAT_EQ(farthest, 4);
}
