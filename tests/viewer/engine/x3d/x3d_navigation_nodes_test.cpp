#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "x3d_node_test_support.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

std::vector<std::string> FieldNames(const TX3DNode& node)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < node.FieldsCount(); ++i)
        names.push_back(node.Field(i)->Name());
    return names;
}

std::vector<std::string> EventNames(const TX3DNode& node)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < node.Events().Count(); ++i)
        names.push_back(node.Events().Items(i)->Name());
    return names;
}

}  // namespace

TEST(X3DViewpointNode, FieldsAndEventsComeInTableOrderAfterTheBindableOnes)
{
    TViewpointNode viewpoint;
    EXPECT_EQ(FieldNames(viewpoint),
              (std::vector<std::string>{"metadata", "orientation", "direction", "up", "gravityUp",
                                        "cameraMatrixSendAlsoOnOffscreenRendering", "description", "centerOfRotation",
                                        "jump", "retainUserOffsets", "fieldOfView", "position"}));
    EXPECT_EQ(EventNames(viewpoint),
              (std::vector<std::string>{"set_bind", "bindTime", "isBound", "cameraMatrix", "cameraInverseMatrix",
                                        "cameraRotationMatrix", "cameraRotationInverseMatrix"}));
    EXPECT_FALSE(viewpoint.EventCameraMatrix->InEvent());
    EXPECT_EQ(viewpoint.EventCameraRotationMatrix->FieldClass(), &TSFMatrix3f::ClassInfo);
    for (std::int32_t i = 0; i < viewpoint.FieldsCount(); ++i)
        EXPECT_TRUE(viewpoint.Field(i)->Exposed());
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
    for (TX3DField* pose :
         std::initializer_list<TX3DField*>{viewpoint.FdPosition, viewpoint.FdOrientation, viewpoint.FdDirection,
                                           viewpoint.FdUp, viewpoint.FdGravityUp})
        EXPECT_TRUE(pose->ChangeFlags() == TX3DChanges{chViewpointPose}) << pose->Name();
    EXPECT_TRUE(viewpoint.FdFieldOfView->ChangeFlags() == TX3DChanges{chViewpointLens});
    EXPECT_TRUE(viewpoint.FdDescription->ChangeFlags() == TX3DChanges{});
    EXPECT_TRUE(viewpoint.FdJump->ChangeFlags() == TX3DChanges{});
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
    std::unique_ptr<TPeekCharStream> stream(
        StreamOver("#VRML V2.0 utf8\n"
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

// ---------------------------------------------------------------------------
// The view of a viewpoint

namespace {

struct TView {
    TVector3Single Position, Direction, Up, GravityUp;
};

TView ViewOf(TAbstractViewpointNode& viewpoint)
{
    TView view;
    viewpoint.GetView(view.Position, view.Direction, view.Up, view.GravityUp);
    return view;
}

// For the values written to three digits.
constexpr float ThreeDigits = 1e-3f;

}  // namespace

TEST(X3DViewpointView, DefaultsLookAlongMinusZFromPlusTen)
{
    TViewpointNode viewpoint;
    const TView view = ViewOf(viewpoint);
    EXPECT_TRUE(VectorsPerfectlyEqual(view.Position, TVector3Single{0, 0, 10}));
    EXPECT_TRUE(VectorsPerfectlyEqual(view.Direction, TVector3Single{0, 0, -1}));
    EXPECT_TRUE(VectorsPerfectlyEqual(view.Up, TVector3Single{0, 1, 0}));
    EXPECT_TRUE(VectorsPerfectlyEqual(view.GravityUp, TVector3Single{0, 1, 0}));
}

TEST(X3DViewpointView, ExportedStandardViewTurnsAboutXWithoutWarnings)
{
    TWarningCapture warnings;
    auto root = ReadClassic("#VRML V2.0 utf8\n"
                            "DEF MV_VIEW2 Viewpoint {description \"Front View\" jump FALSE position 5.00 9.50 12.00 "
                            "orientation 1 0 0 -1 fieldOfView .9}\n");
    auto* viewpoint = FirstChild<TViewpointNode>(*root);
    ASSERT_NE(viewpoint, nullptr);
    const TView view = ViewOf(*viewpoint);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    ExpectNear(view.Position, {5, 9.5f, 12});
    ExpectNear(view.Direction, {0, -0.841f, -0.540f}, ThreeDigits);
    ExpectNear(view.Up, {0, 0.540f, -0.841f}, ThreeDigits);
    ExpectNear(view.GravityUp, {0, 1, 0});
}

TEST(X3DViewpointView, ZeroDirectionOrUpItemWarnsOnceAndFallsBackToTheOrientation)
{
    TWarningCapture warnings;
    TViewpointNode viewpoint;
    viewpoint.FdOrientation->SetValue({1, 0, 0, -1});
    viewpoint.FdDirection->Items().Add({0, 0, 0});
    viewpoint.FdUp->Items().Add({0, 0, 0});
    const TView view = ViewOf(viewpoint);
    ViewOf(viewpoint);
    ExpectNear(view.Direction, {0, -0.841f, -0.540f}, ThreeDigits);
    ExpectNear(view.Up, {0, 0.540f, -0.841f}, ThreeDigits);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"Viewpoint \"direction\" must not be zero, assuming defaults",
                                        "Viewpoint \"up\" must not be zero, assuming defaults"}));
    EXPECT_EQ(TWarningCapture::Warnings()[0].Category, "VRML/X3D");
}

TEST(X3DViewpointView, GivenDirectionAndUpReplaceTheOrientationAndZeroGravityUpIsPlusY)
{
    TWarningCapture warnings;
    TViewpointNode viewpoint;
    viewpoint.FdOrientation->SetValue({0, 1, 0, 1});
    viewpoint.FdDirection->Items().Add({3, 0, 0});
    viewpoint.FdUp->Items().Add({0, 0, 2});
    viewpoint.FdGravityUp->SetValue({0, 0, 0});
    const TView view = ViewOf(viewpoint);
    ExpectNear(view.Direction, {1, 0, 0});
    ExpectNear(view.Up, {0, 0, 1});
    ExpectNear(view.GravityUp, {0, 1, 0});
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
}

TEST(X3DViewpointView, UnderAScaledTransformThePositionMovesAndTheVectorsStayUnit)
{
    auto root = ReadClassic("#VRML V2.0 utf8\n"
                            "Transform { translation 1 0 0 scale 2 2 2 children Viewpoint { position 0 0 3 } }\n");
    TViewpointNode* viewpoint = nullptr;
    root->Traverse(&TViewpointNode::ClassInfo,
                   [&](TX3DNode* node, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {
                       viewpoint = dynamic_cast<TViewpointNode*>(node);
                   });
    ASSERT_NE(viewpoint, nullptr);
    const TView view = ViewOf(*viewpoint);
    ExpectNear(view.Position, {1, 0, 6});
    ExpectNear(view.Direction, {0, 0, -1});
    ExpectNear(view.Up, {0, 1, 0});
    ExpectNear(view.GravityUp, {0, 1, 0});
    // The view matrix takes the camera's position to the origin.
    ExpectNear(MatrixMultPoint(viewpoint->GetViewMatrix(), view.Position), {0, 0, 0});
}

TEST(X3DViewpointLens, AngleOfViewSpansTheSmallerDimension)
{
    const float pi = std::numbers::pi_v<float>;
    struct TCase {
        float FieldOfView, Ratio, Expected;
    };
    for (const TCase& c : {TCase{0.9f, 1, 0.9f}, TCase{0.9f, 2, 1.5363f}, TCase{0.9f, 0.5f, 0.9f},
                           // Clamped to [0.01, pi - 0.01] first.
                           TCase{5, 1, pi - 0.01f}, TCase{-1, 1, 0.01f}, TCase{5, 0.5f, pi - 0.01f}})
        EXPECT_NEAR(TViewpointNode::AngleOfView(c.FieldOfView, c.Ratio), c.Expected, 2e-3f)
            << c.FieldOfView << " " << c.Ratio;
    // The wider dimension never spans more than half a turn.
    EXPECT_LE(TViewpointNode::AngleOfView(3, 50), pi);
}

TEST(X3DViewpointLens, ProjectionMatricesUseTheFieldOfViewAsStored)
{
    TViewpointNode viewpoint;
    viewpoint.FdFieldOfView->SetValue(0.9f);
    const TMatrix4Single p = viewpoint.ProjectionMatrix();
    EXPECT_NEAR(p[1][1], 1 / std::tan(0.45f), 1e-5f);
    EXPECT_NEAR(p[0][0], p[1][1], 1e-6f);
    EXPECT_EQ(p[2][3], -1);

    TOrthoViewpointNode ortho;
    ortho.FdFieldOfView->Items().Clear();
    ortho.FdFieldOfView->Items().Add(-4);
    // Missing items are -1 1 1: x from -4 to 1, y from -1 to 1.
    ExpectNear(MatrixMultPoint(ortho.ProjectionMatrix(), {1, 1, -1}), {1, 1, -1});
    ExpectNear(MatrixMultPoint(ortho.ProjectionMatrix(), {-4, -1, -100}), {-1, -1, 1});
    // As a projector the viewpoint maps its own view: the point 2 before the camera to the middle.
    ExpectNear(MatrixMultPoint(ortho.GetProjectorMatrix(), {-1.5f, 0, 8}), {0, 0, -1 + 2 * (2 - 1) / 99.0f});
}

TEST(X3DOrthoViewpoint, AdjustFieldOfViewToAspectWidensOneExtent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct TCase {
        float Aspect;
        TVector4Single Given, Expected;
    };
    const TCase cases[] = {
        {2, {-1, -1, 1, 1}, {-2, -1, 2, 1}},
        {0.5f, {-1, -1, 1, 1}, {-1, -2, 1, 2}},
        {1, {-1, -1, 1, 1}, {-1, -1, 1, 1}},
        {2, {0, 0, 4, 1}, {0, -0.5f, 4, 1.5f}},
        // A zero extent, an inverted one (which must not flip the other), and
        // aspects of a window without height.
        {2, {1, -1, 1, 1}, {1, -1, 1, 1}},
        {0.5f, {-1, 1, 1, -1}, {-1, 1, 1, -1}},
        {2, {1, -1, -1, 1}, {1, -1, -1, 1}},
        {0, {-1, -1, 1, 1}, {-1, -1, 1, 1}},
        {-1, {-1, -1, 1, 1}, {-1, -1, 1, 1}},
        {inf, {-1, -1, 1, 1}, {-1, -1, 1, 1}},
        {nan, {-1, -1, 1, 1}, {-1, -1, 1, 1}},
    };
    for (const TCase& c : cases) {
        TVector4Single fieldOfView = c.Given;
        TOrthoViewpointNode::AdjustFieldOfViewToAspect(c.Aspect, fieldOfView);
        EXPECT_TRUE(VectorsPerfectlyEqual4Single(fieldOfView, c.Expected))
            << c.Aspect << ": " << fieldOfView[0] << " " << fieldOfView[1] << " " << fieldOfView[2] << " "
            << fieldOfView[3];
    }
}

// ---------------------------------------------------------------------------
// Binding

TEST(X3DBindableNodes, TrueSetBindReachesTheStackOfItsKindOnceInASceneOnly)
{
    TBindingScene scene;
    TViewpointNode viewpoint;
    TOrthoViewpointNode ortho;
    TNavigationInfoNode navigation;
    TSFBool bind(nullptr, "set_bind", true);

    // Outside a scene nothing happens.
    viewpoint.EventSet_bind->Send(bind, scene.Time);
    navigation.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.Viewpoints.Count(), 0);
    EXPECT_EQ(scene.NavigationInfos.Count(), 0);

    viewpoint.SetScene(&scene);
    ortho.SetScene(&scene);
    navigation.SetScene(&scene);
    std::vector<bool> isBound;
    TX3DEventReceive record;
    record.Code = [](void* data, TX3DEvent*, const TX3DField& value, const TX3DTime&) {
        static_cast<std::vector<bool>*>(data)->push_back(static_cast<const TSFBool&>(value).Value());
    };
    record.Data = &isBound;
    viewpoint.EventIsBound->OnReceive().Add(record);

    viewpoint.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.Viewpoints.Count(), 1);
    EXPECT_EQ(scene.Viewpoints.TopAs<TViewpointNode>(), &viewpoint);
    EXPECT_EQ(isBound, std::vector<bool>{true});
    ortho.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.Viewpoints.TopAs<TOrthoViewpointNode>(), &ortho);
    EXPECT_EQ(isBound, (std::vector<bool>{true, false}));
    navigation.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.NavigationInfos.TopAs<TNavigationInfoNode>(), &navigation);
    EXPECT_EQ(scene.Viewpoints.Count(), 2);
    EXPECT_EQ(scene.VisibleChanges, 0);

    bind.SetValue(false);
    ortho.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.Viewpoints.TopAs<TViewpointNode>(), &viewpoint);
    EXPECT_EQ(isBound, (std::vector<bool>{true, false, true}));
}

TEST(X3DNavigationInfo, ExportedLineReadsWithoutWarnings)
{
    TWarningCapture warnings;
    auto root = ReadClassic("#VRML V2.0 utf8\n"
                            "DEF FLY_NAV1 NavigationInfo { headlight FALSE avatarSize [.05, 1.60, .60]  "
                            "type [\"FLY\", \"ANY\"]}\n");
    auto* navigation = FirstChild<TNavigationInfoNode>(*root);
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    EXPECT_FALSE(navigation->FdHeadlight->Value());
    ASSERT_EQ(navigation->FdAvatarSize->Count(), 3);
    EXPECT_EQ(navigation->FdAvatarSize->Item(1), 1.6f);
    ASSERT_EQ(navigation->FdType->Count(), 2);
    EXPECT_EQ(navigation->FdType->Item(0), "FLY");
    EXPECT_EQ(navigation->FdSpeed->Value(), 1);

    TNavigationInfoNode defaults;
    EXPECT_EQ(defaults.FdAvatarSize->Count(), 3);
    EXPECT_EQ(defaults.FdType->Count(), 2);
    EXPECT_EQ(defaults.FdTransitionType->Item(0), "LINEAR");
    EXPECT_TRUE(defaults.FdHeadlight->ChangeFlags() == TX3DChanges{chHeadLightSwitch});
}

// ---------------------------------------------------------------------------
// Billboard, Collision, LOD, ViewpointGroup

namespace {

// The state a billboard gives its children: its transformation applied to an identity state.
TMatrix4Single BillboardTransform(TBillboardNode& billboard, TMatrix4Single& inverse)
{
    TX3DGraphTraverseState state;
    billboard.ApplyTransformation(state);
    inverse = state.InvertedTransform;
    return state.Transform;
}

}  // namespace

TEST(X3DBillboard, TurnsAboutItsAxisTowardsTheCamera)
{
    TBillboardNode billboard;
    TMatrix4Single inverse;
    // No camera yet: nothing changes.
    EXPECT_TRUE(MatricesPerfectlyEqual(BillboardTransform(billboard, inverse), IdentityMatrix4Single));

    billboard.CameraChanged({10, 3, 0}, {-1, 0, 0}, {0, 1, 0});
    TMatrix4Single m = BillboardTransform(billboard, inverse);
    ExpectNear(MatrixMultDirection(m, {0, 0, 1}), {1, 0, 0});
    ExpectNear(MatrixMultPoint(inverse * m, {1, 2, 3}), {1, 2, 3});
    billboard.CameraChanged({-10, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ExpectNear(MatrixMultDirection(BillboardTransform(billboard, inverse), {0, 0, 1}), {-1, 0, 0});

    // The camera straight above the origin gives no direction to turn to.
    billboard.CameraChanged({0, 5, 0}, {0, -1, 0}, {0, 0, -1});
    EXPECT_TRUE(MatricesPerfectlyEqual(BillboardTransform(billboard, inverse), IdentityMatrix4Single));
}

TEST(X3DBillboard, ZeroAxisFacesTheScreen)
{
    TBillboardNode billboard;
    billboard.FdAxisOfRotation->SetValue({0, 0, 0});
    billboard.CameraChanged({5, 0, 0}, {-1, 0, 0}, {0, 1, 0});
    TMatrix4Single inverse;
    const TMatrix4Single m = BillboardTransform(billboard, inverse);
    // Local +z towards the camera, +y its up.
    ExpectNear(MatrixMultDirection(m, {0, 0, 1}), {1, 0, 0});
    ExpectNear(MatrixMultDirection(m, {0, 1, 0}), {0, 1, 0});
    ExpectNear(MatrixMultPoint(inverse * m, {1, 2, 3}), {1, 2, 3});
}

namespace {

struct TVisit {
    std::string Name;
    std::int32_t InsideInvisible;
    std::int32_t InsideIgnoreCollision;
    bool operator==(const TVisit&) const = default;
};

std::vector<TVisit> Visits(TX3DNode& root)
{
    std::vector<TVisit> visits;
    root.Traverse(
        &TX3DNode::ClassInfo,
        [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
            if (!node->NodeName.empty())
                visits.push_back({node->NodeName, stack.Top()->InsideInvisible, stack.Top()->InsideIgnoreCollision});
        });
    return visits;
}

}  // namespace

TEST(X3DCollision, TheProxyCollidesUnseenAndTheChildrenAreSeenWithoutColliding)
{
    auto withProxy = ReadClassic("#VRML V2.0 utf8\n"
                                 "Collision { proxy DEF P Group {} children DEF C Group {} }\n"
                                 "DEF After Group {}\n");
    EXPECT_EQ(Visits(*withProxy), (std::vector<TVisit>{{"P", 1, 0}, {"C", 0, 1}, {"After", 0, 0}}));

    auto plain = ReadClassic("#VRML V2.0 utf8\nCollision { children DEF C Group {} }\n");
    EXPECT_EQ(Visits(*plain), (std::vector<TVisit>{{"C", 0, 0}}));

    // VRML 97 names the switch "collide".
    auto disabled = ReadClassic("#VRML V2.0 utf8\n"
                                "Collision { collide FALSE proxy DEF P Group {} children DEF C Group {} }\n");
    auto* collision = FirstChild<TCollisionNode>(*disabled);
    ASSERT_NE(collision, nullptr);
    EXPECT_FALSE(collision->FdEnabled->Value());
    EXPECT_EQ(Visits(*disabled), (std::vector<TVisit>{{"C", 0, 1}}));
}

TEST(X3DLOD, Vrml97LevelFillsChildrenAndOnlyTheFirstIsActive)
{
    TWarningCapture warnings;
    auto root = ReadClassic("#VRML V2.0 utf8\n"
                            "LOD { range [10] level [DEF Near Group {}, DEF Far Group {}] }\n");
    auto* lod = FirstChild<TLODNode_2>(*root);
    ASSERT_NE(lod, nullptr);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    ASSERT_EQ(lod->FdChildren->Count(), 2);
    EXPECT_EQ(lod->FdRange->Count(), 1);
    std::vector<std::string> active;
    lod->EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { active.push_back(child->NodeName); });
    EXPECT_EQ(active, std::vector<std::string>{"Near"});

    auto x3d = ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\nLOD { children [Group {}] }\n");
    EXPECT_NE(FirstChild<TLODNode>(*x3d), nullptr);
    TLODNode empty;
    active.clear();
    empty.EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { active.push_back(child->NodeName); });
    EXPECT_TRUE(active.empty());
}

TEST(X3DViewpointGroup, HoldsViewpointsAndGroupsOnly)
{
    TWarningCapture warnings;
    auto root =
        ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\n"
                    "ViewpointGroup { children [ DEF V Viewpoint {} DEF G ViewpointGroup {} DEF X Group {} ] }\n");
    auto* group = FirstChild<TViewpointGroupNode>(*root);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(warnings.Messages().size(), 1u) << "the Group is not allowed";
    std::vector<std::string> active;
    group->EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { active.push_back(child->NodeName); });
    EXPECT_EQ(active, (std::vector<std::string>{"V", "G"}));
}
