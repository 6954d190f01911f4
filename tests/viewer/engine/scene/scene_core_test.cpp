#include "scene_core_test_support.h"
#include "tests/viewer/engine/x3d/x3d_large_scenes.h"

#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace scene_test;

namespace {

TAbstractViewpointNode* BoundViewpoint(TZidariSceneCore& scene)
{
    return scene.ViewpointStack()->TopNode();
}

const char* const FourViewpoints = R"(
DEF A Viewpoint { description "first" }
DEF B Viewpoint { description "second" }
DEF A Viewpoint { description "third" }
DEF A Viewpoint { description "fourth" }
)";

std::string Description(TAbstractViewpointNode* viewpoint)
{
    return viewpoint ? static_cast<TViewpointNode*>(viewpoint)->FdDescription->Value() : "none";
}

}  // namespace

TEST(SceneCoreInitialViewpoint, NameAndIndexChooseAmongTheNamedViewpoints)
{
    struct TCase {
        const char* Name;
        std::uint32_t Index;
        const char* Bound;
    };
    const TCase cases[] = {
        {"", 0, "first"},   {"", 2, "third"}, {"A", 1, "third"}, {"A", 2, "fourth"},
        {"B", 0, "second"}, {"Z", 0, "none"}, {"A", 3, "none"},
    };
    for (const TCase& c : cases) {
        TTestScene scene;
        scene.InitialViewpointName = c.Name;
        scene.InitialViewpointIndex = c.Index;
        scene.Load(FourViewpoints);
        EXPECT_EQ(Description(BoundViewpoint(scene)), c.Bound) << c.Name << " " << c.Index;
        // Every active viewpoint is listed, whatever its name.
        EXPECT_EQ(scene.ViewpointNodes().size(), 4u);
    }
}

TEST(SceneCoreInitialViewpoint, InactiveSwitchChildrenHideTheirViewpoints)
{
    TTestScene scene;
    scene.Load(R"(
Switch { whichChoice 1 children [ Viewpoint { description "hidden" } Viewpoint { description "chosen" } ] }
Viewpoint { description "after" }
)");
    EXPECT_EQ(Description(BoundViewpoint(scene)), "chosen");
    ASSERT_EQ(scene.ViewpointNodes().size(), 2u);
    EXPECT_EQ(Description(scene.ViewpointNodes()[0]), "chosen");
    EXPECT_EQ(Description(scene.ViewpointNodes()[1]), "after");
}

TEST(SceneCoreBinding, SetBindEventsReachTheScenesStack)
{
    TTestScene scene;
    scene.Load(R"(DEF V1 Viewpoint {} DEF V2 Viewpoint {} DEF V3 Viewpoint {})");
    auto* v1 = static_cast<TViewpointNode*>(scene.ViewpointNodes()[0]);
    auto* v2 = static_cast<TViewpointNode*>(scene.ViewpointNodes()[1]);
    auto* v3 = static_cast<TViewpointNode*>(scene.ViewpointNodes()[2]);
    TViewpointStack& stack = *scene.ViewpointStack();
    ASSERT_EQ(stack.TopNode(), v1);
    v2->EventSet_bind->Send(true);
    v3->EventSet_bind->Send(true);
    v2->EventSet_bind->Send(true);  // the middle one goes on top
    ASSERT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack.Items(0), v1);
    EXPECT_EQ(stack.Items(1), v3);
    EXPECT_EQ(stack.Items(2), v2);

    const int changes = scene.ViewpointBoundChanges;
    stack.BeginBoundChangeBatch();
    v1->EventSet_bind->Send(true);
    v3->EventSet_bind->Send(true);
    v3->EventSet_bind->Send(false);
    stack.EndBoundChangeBatch();
    EXPECT_EQ(scene.ViewpointBoundChanges, changes + 1);
    EXPECT_EQ(stack.TopNode(), v1);
}

TEST(SceneCoreBinding, RebuildKeepsTheBoundNodeWhileItStaysInTheGraph)
{
    TTestScene scene;
    scene.Load(R"(DEF G Group { children [ DEF V1 Viewpoint {} ] } DEF V2 Viewpoint {})");
    auto* v2 = static_cast<TViewpointNode*>(scene.ViewpointNodes()[1]);
    v2->EventSet_bind->Send(true);
    scene.ChangedAll();
    EXPECT_EQ(scene.ViewpointStack()->TopNode(), v2);
    EXPECT_EQ(scene.ViewpointStack()->Count(), 2);

    // V2 leaves the graph: V1, next down, is bound again.
    scene.RootNode()->FdChildren->Delete(1);
    scene.ChangedAll();
    ASSERT_EQ(scene.ViewpointStack()->Count(), 1);
    EXPECT_EQ(Description(scene.ViewpointStack()->TopNode()), Description(scene.ViewpointNodes()[0]));
}

TEST(SceneCoreLoading, NoRootEmptiesTheScene)
{
    TTestScene scene;
    scene.Load(R"(Viewpoint {} Background {} Fog {} NavigationInfo {} Shape { geometry QUAD })");
    EXPECT_EQ(scene.Shapes(false), 1);
    EXPECT_NE(scene.BackgroundStack()->TopNode(), nullptr);
    EXPECT_NE(scene.FogStack()->TopNode(), nullptr);
    EXPECT_NE(scene.NavigationInfoStack()->TopNode(), nullptr);
    const int listChanges = scene.ViewpointListChanges;

    scene.LoadRootNode(nullptr, true);
    EXPECT_EQ(scene.Shapes(false), 0);
    EXPECT_TRUE(scene.BoundingBox().IsEmpty());
    EXPECT_EQ(scene.BackgroundStack()->Count() + scene.FogStack()->Count() + scene.NavigationInfoStack()->Count()
                  + scene.ViewpointStack()->Count(),
              0);
    EXPECT_TRUE(scene.ViewpointNodes().empty());
    EXPECT_EQ(scene.ViewpointListChanges, listChanges + 1);
}

TEST(SceneCoreLoading, TheSameUrlDoesNotReload)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "scene_core_same_url.wrl";
    {
        std::ofstream file(path);
        file << "#VRML V2.0 utf8\nShape { geometry " << Quad << " }\n";
    }
    TTestScene scene;
    scene.SetURL(path.string());
    ASSERT_NE(scene.RootNode(), nullptr);
    EXPECT_EQ(scene.RootNode()->FdChildren->Count(), 1);
    EXPECT_EQ(scene.Shapes(false), 1);
    TX3DRootNode* root = scene.RootNode();
    const int listChanges = scene.ViewpointListChanges;
    scene.SetURL(path.string());
    EXPECT_EQ(scene.RootNode(), root);
    EXPECT_EQ(scene.ViewpointListChanges, listChanges);
    EXPECT_EQ(scene.FileName(), path.string());
    std::filesystem::remove(path);
}

TEST(SceneCoreLoading, AReadingErrorKeepsThePreviousScene)
{
    TTestScene scene;
    scene.Load("Shape { geometry QUAD }");
    TX3DRootNode* root = scene.RootNode();
    EXPECT_ANY_THROW(scene.LoadURL("/nonexistent/folder/model.wrl"));
    EXPECT_EQ(scene.RootNode(), root);
    EXPECT_EQ(scene.Shapes(false), 1);
}

TEST(SceneCoreLoading, ABorrowedGraphOutlivesTheSceneDisconnected)
{
    std::unique_ptr<TX3DRootNode> root(ReadVrml97("DEF T Transform { children Shape { geometry QUAD } }"));
    TX3DNode* transform = root->FdChildren->GetItem(0);
    {
        TTestScene scene;
        scene.LoadRootNode(root.get(), false);
        EXPECT_EQ(transform->Scene(), &scene);
    }
    EXPECT_EQ(transform->Scene(), nullptr);
    EXPECT_EQ(root->FdChildren->Count(), 1);

    // Replaced by another graph, the borrowed one forgets the scene too.
    TTestScene scene;
    scene.LoadRootNode(root.get(), false);
    scene.Load("Group {}");
    EXPECT_EQ(transform->Scene(), nullptr);
}

TEST(SceneCoreRebuild, AChangedFieldRebuildsTheShapes)
{
    TTestScene scene;
    scene.Load("DEF S Switch { whichChoice 0 children [ Shape { geometry QUAD } Group {} ] }");
    EXPECT_EQ(scene.Shapes(true), 1);
    auto* switchNode = static_cast<TSwitchNode*>(scene.RootNode()->FdChildren->GetItem(0));
    switchNode->FdWhichChoice->SetValue(1);
    switchNode->FdWhichChoice->NotifyChanged();
    EXPECT_EQ(scene.Shapes(true), 0);
    EXPECT_EQ(scene.Shapes(false), 1);
}

TEST(SceneCoreRebuild, ChangesInsideABatchRebuildOnce)
{
    TTestScene scene;
    scene.Load("Shape { geometry QUAD }");
    const int rebuilds = scene.ViewpointListChanges;
    scene.BeginChangeBatch();
    scene.BeginChangeBatch();
    scene.RequestRebuild();
    scene.RequestRebuild();
    scene.EndChangeBatch();
    EXPECT_EQ(scene.ViewpointListChanges, rebuilds);
    scene.EndChangeBatch();
    EXPECT_EQ(scene.ViewpointListChanges, rebuilds + 1);
}

TEST(SceneCoreRebuild, DefUseGeometryMakesAShapePerOccurrence)
{
    TTestScene scene;
    scene.Load(R"(
DEF T Transform { translation 10 0 0 children DEF S Shape { geometry DEF B QUAD } }
Shape { geometry USE B }
)");
    ASSERT_EQ(scene.Shapes(false), 2);
    ASSERT_EQ(scene.TransformNodes().Count(), 1);
    EXPECT_EQ(scene.TransformNodes().Instances(scene.TransformNodes().Items(0), false)->size(), 1u);
    const TBox3D box = scene.BoundingBox();
    EXPECT_FLOAT_EQ(box[0][0], -1);
    EXPECT_FLOAT_EQ(box[1][0], 11);
    EXPECT_EQ(scene.SceneTriangleCount(false), 4);
}

TEST(SceneCoreRebuild, ThousandPrototypeInstancesOfALargeBodyMakeAllTheirShapes)
{
    const TWarningCatcher catcher;
    TTestScene scene;
    scene.Load(x3d_large_scenes::ThousandInstances());
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    ASSERT_EQ(scene.Shapes(false), 24000);
    // Each instance's shapes are in its place, in its colour: the last
    // instance's as well as the first's.
    TShapeList shapes(scene.ShapeTree(), false, false, false);
    for (const std::int32_t i : {0, 23999}) {
        const TBox3D box = shapes.Items(i)->BoundingBox();
        const int instance = i / 24;
        EXPECT_NEAR(box.Middle()[0], instance % 40 * 30 + i % 24, 1e-3) << i;
        EXPECT_NEAR(box.Middle()[1], instance / 40 * 3, 1e-3) << i;
    }
}

TEST(SceneCoreRebuild, SceneWideLightsReachTheShapesWithinTheirRadius)
{
    TTestScene scene;
    scene.Load(R"(
PointLight { location 0 0 0 radius 5 }
DirectionalLight { global TRUE }
DirectionalLight { global FALSE }
Switch { whichChoice -1 children DirectionalLight { global TRUE } }
Shape { geometry QUAD }
Transform { translation 100 0 0 children Shape { geometry QUAD } }
)");
    ASSERT_EQ(scene.SceneWideLights().Count(), 2);
    TShapeList shapes(scene.ShapeTree(), false, false, false);
    ASSERT_EQ(shapes.Count(), 2);
    const TX3DNode* pointLight = scene.RootNode()->FdChildren->GetItem(0);
    const TX3DNode* globalLight = scene.RootNode()->FdChildren->GetItem(1);
    const TLightInstancesList& nearLights = *shapes.Items(0)->State(true)->Lights();
    const TLightInstancesList& farLights = *shapes.Items(1)->State(true)->Lights();
    EXPECT_GE(nearLights.IndexOfNode(pointLight), 0);
    EXPECT_GE(nearLights.IndexOfNode(globalLight), 0);
    EXPECT_LT(farLights.IndexOfNode(pointLight), 0);
    EXPECT_GE(farLights.IndexOfNode(globalLight), 0);
}

TEST(SceneCoreRebuild, AContentErrorSkipsTheNodeAndWarns)
{
    TWarningCatcher catcher;
    // A VRML 1.0 LOD without children fails when its children are asked for.
    TX3DRootNode* root = ReadVrml97("Shape { geometry QUAD } Viewpoint {}");
    std::unique_ptr<TX3DRootNode> parts(ReadVrml97("Shape { geometry QUAD }"));
    auto* separator = new TSeparatorNode_1();
    separator->AddVrml1Child(new TLODNode_1());
    separator->AddVrml1Child(parts->FdChildren->GetItem(0));
    root->FdChildren->Insert(1, separator);
    TTestScene scene;
    scene.LoadRootNode(root, true);
    EXPECT_EQ(scene.Shapes(false), 2);
    EXPECT_NE(scene.ViewpointStack()->TopNode(), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"VRML/X3D: LOD node must have at least one child"});
    EXPECT_EQ(scene.RebuildDepth(), 0);
}

TEST(SceneCoreRebuild, CadPartsAreTransformsAndLayersHideTheirChildren)
{
    TTestScene scene;
    scene.Load(R"(
CADPart { translation 10 0 0 children Shape { geometry IndexedQuadSet {
  index [ 0 1 2 3 0 1 2 3 0 1 ] coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } } } }
CADLayer { visible [ TRUE FALSE ] children [ Shape { geometry QUAD } Shape { geometry QUAD } Shape { geometry QUAD } ] }
)");
    EXPECT_EQ(scene.TransformNodes().Count(), 1);
    EXPECT_EQ(scene.Shapes(false), 3);
    EXPECT_EQ(scene.SceneTriangleCount(false), 4 + 2 + 2);
    EXPECT_FLOAT_EQ(scene.BoundingBox()[1][0], 11);
}

TEST(SceneCoreRebuild, NurbsSurfacesBecomeShapesThroughTheirQuadProxies)
{
    TWarningCatcher warnings;
    TTestScene scene;
    // Contours are X3D nodes.
    std::unique_ptr<TPeekCharStream> stream(new TBufferedReadStream(MemoryStreamLoadFromString(R"(#X3D V3.2 utf8
PROFILE Full
Transform { translation 10 0 0 children Shape { geometry NurbsTrimmedSurface { uDimension 3 vDimension 3
  controlPoint Coordinate { point [ 0 0 0, 1 0 0, 2 0 0, 0 1 0, 1 1 0, 2 1 0, 0 2 0, 1 2 0, 2 2 0 ] }
  trimmingContour Contour2D { children ContourPolyline2D { controlPoint [ 0 0, 1 1 ] } } } } }
Shape { geometry NurbsSweptSurface { } }
)",
                                                                                               true),
                                                                    true, 4096));
    scene.LoadRootNode(LoadX3DClassicStream(*stream, ""), true);
    EXPECT_EQ(scene.Shapes(false), 2);
    // 7 x 7 samples of the patch; the swept surface adds nothing.
    EXPECT_EQ(scene.SceneTriangleCount(false), 72);
    const TBox3D box = scene.BoundingBox();
    EXPECT_FLOAT_EQ(box[0][0], 10);
    EXPECT_FLOAT_EQ(box[1][0], 12);
    EXPECT_FLOAT_EQ(box[1][1], 2);
    ASSERT_FALSE(Warnings().empty());
    for (const std::string& warning : Warnings())
        EXPECT_EQ(warning,
                  "VRML/X3D: NurbsTrimmedSurface.trimmingContour is not implemented yet (that is, "
                  "NurbsTrimmedSurface is rendered just like NurbsPatchSurface)");
}
