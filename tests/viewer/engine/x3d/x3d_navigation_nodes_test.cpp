#include "viewer/engine/x3d/x3d_navigation_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_parser.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

std::vector<std::string> FieldNames(const TX3DNode& node)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < node.FieldsCount(); ++i) names.push_back(node.Field(i)->Name());
    return names;
}

std::vector<std::string> EventNames(const TX3DNode& node)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < node.Events().Count(); ++i) names.push_back(node.Events().Items(i)->Name());
    return names;
}

}  // namespace

TEST(X3DViewpointNode, FieldsAndEventsComeInTableOrderAfterTheBindableOnes)
{
    TViewpointNode viewpoint;
    EXPECT_EQ(FieldNames(viewpoint),
              (std::vector<std::string>{"metadata", "orientation", "direction", "up", "gravityUp",
                                        "cameraMatrixSendAlsoOnOffscreenRendering", "description",
                                        "centerOfRotation", "jump", "retainUserOffsets", "fieldOfView",
                                        "position"}));
    EXPECT_EQ(EventNames(viewpoint),
              (std::vector<std::string>{"set_bind", "bindTime", "isBound", "cameraMatrix", "cameraInverseMatrix",
                                        "cameraRotationMatrix", "cameraRotationInverseMatrix"}));
    EXPECT_FALSE(viewpoint.EventCameraMatrix->InEvent());
    EXPECT_EQ(viewpoint.EventCameraRotationMatrix->FieldClass(), &TSFMatrix3f::ClassInfo);
    for (std::int32_t i = 0; i < viewpoint.FieldsCount(); ++i) EXPECT_TRUE(viewpoint.Field(i)->Exposed());
}

TEST(X3DViewpointNode, DefaultsPlaceTheCameraOnPlusZLookingAlongMinusZ)
{
    TViewpointNode viewpoint;
    EXPECT_TRUE(VectorsPerfectlyEqual(viewpoint.FdPosition->Value(), TVector3Single{0, 0, 10}));
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(viewpoint.FdOrientation->Value(), TVector4Single{0, 0, 1, 0}));
    EXPECT_EQ(viewpoint.FdFieldOfView->Value(), std::numbers::pi_v<float> / 4);
    EXPECT_TRUE(VectorsPerfectlyEqual(viewpoint.FdGravityUp->Value(), TVector3Single{0, 1, 0}));
    EXPECT_EQ(viewpoint.FdDirection->Count(), 0);
    EXPECT_EQ(viewpoint.FdUp->Count(), 0);
    EXPECT_TRUE(viewpoint.FdJump->Value());
    EXPECT_FALSE(viewpoint.FdRetainUserOffsets->Value());
    EXPECT_FALSE(viewpoint.FdCameraMatrixSendAlsoOnOffscreenRendering->Value());
    EXPECT_EQ(viewpoint.FdDescription->Value(), "");
    EXPECT_EQ(viewpoint.PositionField(), viewpoint.FdPosition);
    EXPECT_EQ(viewpoint.ProjectionType(), ptPerspective);
    EXPECT_EQ(viewpoint.DefaultContainerField, "children");
    EXPECT_TRUE(MatricesPerfectlyEqual(viewpoint.Transform, IdentityMatrix4Single));
}

TEST(X3DViewpointNode, PoseAndLensFieldsCarryTheirChangeFlags)
{
    TViewpointNode viewpoint;
    for (TX3DField* pose : std::initializer_list<TX3DField*>{viewpoint.FdPosition, viewpoint.FdOrientation,
                                                               viewpoint.FdDirection, viewpoint.FdUp,
                                                               viewpoint.FdGravityUp})
        EXPECT_TRUE(pose->ChangeFlags == TX3DChanges{chViewpointPose}) << pose->Name();
    EXPECT_TRUE(viewpoint.FdFieldOfView->ChangeFlags == TX3DChanges{chViewpointLens});
    EXPECT_TRUE(viewpoint.FdDescription->ChangeFlags == TX3DChanges{});
    EXPECT_TRUE(viewpoint.FdJump->ChangeFlags == TX3DChanges{});
}

TEST(X3DViewpointNode, ClassAnswersItsNameUrnsVersionsAndTransformationKind)
{
    const TX3DNodeClass c = &TViewpointNode::ClassInfo;
    EXPECT_EQ(c->NodeTypeName(), "Viewpoint");
    EXPECT_EQ(c->TransformationChangeKind(), tcViewpoint);
    EXPECT_TRUE(c->InheritsFrom(&TAbstractBindableNode::ClassInfo));
    EXPECT_TRUE(c->MatchesUrn("urn:web3d:vrml97:node:Viewpoint"));
    EXPECT_TRUE(c->MatchesUrn("urn:web3d:x3d:node:Viewpoint"));
    EXPECT_FALSE(c->MatchesUrn("urn:web3d:x3d:node:viewpoint"));
    TNodesManager& manager = NodesManagerInstance();
    for (const TX3DVersionNumber& version : {Vrml1, Vrml97, X3D33})
        EXPECT_EQ(manager.NodeTypeNameToClass("Viewpoint", version), c) << version.Major;
    EXPECT_EQ(manager.UrnToClass("urn:web3d:x3d:node:Viewpoint"), c);
    EXPECT_EQ(TAbstractViewpointNode::ClassInfo.CreateProc, nullptr);
}

TEST(X3DViewpointNode, DisplayDescriptionFallsBackToTheNameThenTheType)
{
    TViewpointNode viewpoint;
    EXPECT_EQ(viewpoint.DisplayDescription(), "Viewpoint");
    viewpoint.NodeName = "Entry";
    EXPECT_EQ(viewpoint.DisplayDescription(), "Entry");
    viewpoint.FdDescription->SetValue("Front view");
    EXPECT_EQ(viewpoint.DisplayDescription(), "Front view");
}

TEST(X3DViewpointNode, ExportedViewpointReadsAndWritesBackItsValues)
{
    TWarningCapture warnings;
    std::unique_ptr<TPeekCharStream> stream(StreamOver(
        "#VRML V2.0 utf8\n"
        "DEF Front Viewpoint { description \"Front\" jump FALSE position 1 2 3 orientation 1 0 0 -1 "
        "fieldOfView .9 }\n"));
    std::unique_ptr<TX3DRootNode> root(LoadX3DClassicStream(*stream, ""));
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    ASSERT_EQ(root->FdChildren->Count(), 1);
    auto* viewpoint = dynamic_cast<TViewpointNode*>(root->FdChildren->GetItem(0));
    ASSERT_NE(viewpoint, nullptr);
    EXPECT_EQ(viewpoint->FdDescription->Value(), "Front");
    EXPECT_FALSE(viewpoint->FdJump->Value());
    EXPECT_TRUE(VectorsPerfectlyEqual(viewpoint->FdPosition->Value(), TVector3Single{1, 2, 3}));
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(viewpoint->FdOrientation->Value(), TVector4Single{1, 0, 0, -1}));
    EXPECT_EQ(viewpoint->FdFieldOfView->Value(), 0.9f);

    EXPECT_EQ(SavedNode(*viewpoint),
              "DEF Front Viewpoint {\r\n"
              "\tdescription \"Front\"\r\n"
              "\tjump FALSE\r\n"
              "\tposition 1 2 3\r\n"
              "\torientation 1 0 0 -1\r\n"
              "\tfieldOfView 0.89999997615814209\r\n"
              "}\r\n");
    // A viewpoint made in code writes its changed fields in field order.
    TViewpointNode made;
    made.FdPosition->SetValue({1, 2, 3});
    made.FdOrientation->SetValue({1, 0, 0, -1});
    EXPECT_EQ(SavedNode(made), "Viewpoint {\r\n\torientation 1 0 0 -1\r\n\tposition 1 2 3\r\n}\r\n");
}
