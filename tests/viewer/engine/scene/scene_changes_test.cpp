#include "scene_core_test_support.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"

#include <gtest/gtest.h>

using namespace scene_test;

namespace {

// One Transform used twice: once at the root, once inside a Transform moved along y.
const char* const DefUseScene = R"(
DEF T Transform { translation 1 0 0 children Shape { geometry QUAD } }
Transform { translation 0 5 0 children USE T }
)";

TTransformNode* NamedTransform(TTestScene& scene, const char* name)
{
    return static_cast<TTransformNode*>(scene.RootNode()->FindNode(&TTransformNode::ClassInfo, name, false));
}

void ExpectBoxX(const TBox3D& box, float low, float high, float lowY, float highY)
{
    EXPECT_FLOAT_EQ(box[0][0], low);
    EXPECT_FLOAT_EQ(box[1][0], high);
    EXPECT_FLOAT_EQ(box[0][1], lowY);
    EXPECT_FLOAT_EQ(box[1][1], highY);
}

}  // namespace

TEST(SceneChanges, ANewTranslationMovesTheShapesOfEveryInstanceAndKeepsTheirCaches)
{
    TTestScene scene;
    scene.Load(DefUseScene);
    TShapeList shapes(scene.ShapeTree(), false, false, false);
    ASSERT_EQ(shapes.Count(), 2);
    const TVector3SingleList* normals[2];
    TTriangleOctree* octrees[2];
    for (int i = 0; i < 2; ++i) {
        TShape* shape = shapes.GetItem(i);
        shape->SetSpatialStructures(1u << sssTriangleOctree);
        octrees[i] = shape->OctreeTriangles();
        ASSERT_NE(octrees[i], nullptr);
        normals[i] = shape->SmoothNormals(true);
        ASSERT_NE(normals[i], nullptr);
        EXPECT_EQ(shape->TriangleCount(true), 2);
    }
    ExpectBoxX(shapes.GetItem(0)->BoundingBox(), 0, 2, -1, 1);
    ExpectBoxX(shapes.GetItem(1)->BoundingBox(), 0, 2, 4, 6);
    const int rebuilds = scene.ViewpointListChanges;

    NamedTransform(scene, "T")->FdTranslation->Send(TVector3Single{3, 0, 0});

    EXPECT_EQ(scene.ViewpointListChanges, rebuilds) << "no full rebuild";
    TShapeList after(scene.ShapeTree(), false, false, false);
    ASSERT_EQ(after.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        TShape* shape = after.GetItem(i);
        EXPECT_EQ(shape, shapes.GetItem(i)) << "the same shape objects";
        ExpectBoxX(shape->LocalBoundingBox(), -1, 1, -1, 1);
        EXPECT_EQ(shape->TriangleCount(true), 2);
        EXPECT_EQ(shape->SmoothNormals(true), normals[i]);
        EXPECT_EQ(shape->OctreeTriangles(), octrees[i]);
    }
    ExpectBoxX(after.GetItem(0)->BoundingBox(), 2, 4, -1, 1);
    ExpectBoxX(after.GetItem(1)->BoundingBox(), 2, 4, 4, 6);
    ExpectBoxX(scene.BoundingBox(), 2, 4, -1, 6);
}

TEST(SceneChanges, AnOuterTransformMovesTheInnerInstanceToo)
{
    TTestScene scene;
    scene.Load(
        "DEF Outer Transform { children DEF Inner Transform { translation 1 0 0 children Shape { geometry QUAD } } }");
    NamedTransform(scene, "Outer")->FdTranslation->Send(TVector3Single{0, 10, 0});
    TShapeList shapes(scene.ShapeTree(), false, false, false);
    ASSERT_EQ(shapes.Count(), 1);
    ExpectBoxX(shapes.GetItem(0)->BoundingBox(), 0, 2, 9, 11);
    // The inner instance kept the new state in front of it: changing it now starts from there.
    NamedTransform(scene, "Inner")->FdTranslation->Send(TVector3Single{5, 0, 0});
    ExpectBoxX(shapes.GetItem(0)->BoundingBox(), 4, 6, 9, 11);
}

TEST(SceneChanges, ATransformTheRebuildNeverMetChangesNothing)
{
    TTestScene scene;
    scene.Load("Shape { geometry QUAD }");
    TTransformNode stranger;
    stranger.SetScene(&scene);
    const int rebuilds = scene.ViewpointListChanges;
    stranger.FdTranslation->Send(TVector3Single{7, 0, 0});
    EXPECT_EQ(scene.ViewpointListChanges, rebuilds);
    ExpectBoxX(scene.BoundingBox(), -1, 1, -1, 1);
    stranger.SetScene(nullptr);
}

TEST(SceneChanges, ANewChoiceChangesTheCountsWithoutARebuild)
{
    TTestScene scene;
    scene.Load("DEF S Switch { whichChoice 0 children [ Shape { geometry QUAD } Group {} ] }");
    TShape* shape = TShapeList(scene.ShapeTree(), false, false, false).GetItem(0);
    EXPECT_EQ(scene.SceneTriangleCount(true), 2);
    EXPECT_EQ(scene.ActiveVisibleShapeCount(), 1);
    const int rebuilds = scene.ViewpointListChanges;

    static_cast<TSwitchNode*>(scene.RootNode()->FindNode(&TSwitchNode::ClassInfo, "S", false))->FdWhichChoice->Send(1);

    EXPECT_EQ(scene.ViewpointListChanges, rebuilds);
    EXPECT_EQ(TShapeList(scene.ShapeTree(), false, false, false).GetItem(0), shape);
    EXPECT_EQ(scene.SceneTriangleCount(true), 0);
    EXPECT_EQ(scene.ActiveVisibleShapeCount(), 0);
    EXPECT_TRUE(scene.BoundingBox().IsEmpty());
}

TEST(SceneChanges, AShapeUnderAnInactiveChoiceFollowsItsTransformQuietly)
{
    TTestScene scene;
    scene.Load("DEF T Transform { children Switch { whichChoice -1 children Shape { geometry QUAD } } }");
    int visibleTransformChanges = 0;
    scene.OnGeometryChange = [&](TZidariSceneCore*, bool, TShape*) { ++visibleTransformChanges; };
    NamedTransform(scene, "T")->FdTranslation->Send(TVector3Single{0, 0, 3});
    TShape* shape = TShapeList(scene.ShapeTree(), false, false, false).GetItem(0);
    EXPECT_FLOAT_EQ(shape->BoundingBox()[0][2], 3);
    EXPECT_EQ(visibleTransformChanges, 0);
}

TEST(SceneChanges, EverythingInsideABatchRebuildsOnceAtItsEnd)
{
    TTestScene scene;
    scene.Load("DEF T Transform { children Shape { geometry QUAD } }");
    TX3DField* children = NamedTransform(scene, "T")->FdChildren;
    const int rebuilds = scene.ViewpointListChanges;
    scene.BeginChangeBatch();
    children->SetChangeFlags(TX3DChanges{chSceneStructure});
    scene.ChangedField(children);
    scene.ChangedField(children);
    EXPECT_EQ(scene.ViewpointListChanges, rebuilds);
    scene.EndChangeBatch();
    EXPECT_EQ(scene.ViewpointListChanges, rebuilds + 1);
}

TEST(SceneChanges, AFieldWithoutChangeKindsChangesNothing)
{
    TTestScene scene;
    scene.Load("DEF T Transform { children Shape { geometry QUAD } }");
    TX3DField* children = NamedTransform(scene, "T")->FdChildren;
    children->SetChangeFlags(TX3DChanges{});
    const int rebuilds = scene.ViewpointListChanges;
    scene.ChangedField(children);
    EXPECT_EQ(scene.ViewpointListChanges, rebuilds);
}

TEST(SceneChanges, AStaleShapeTreeWarnsAndRebuildsInsteadOfFailing)
{
    TWarningCatcher warnings;
    TTestScene scene;
    scene.Load("DEF T Transform { children [ Shape { geometry QUAD } Shape { geometry QUAD } ] }");
    TTransformNode* transform = NamedTransform(scene, "T");
    // The tree lost a member the graph still has.
    (*scene.TransformNodes().Instances(transform, false))[0]->Members().Delete(1);
    const int rebuilds = scene.ViewpointListChanges;

    EXPECT_NO_THROW(transform->FdTranslation->Send(TVector3Single{1, 0, 0}));

    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], "VRML/X3D: Missing shape in Shapes tree");
    EXPECT_EQ(scene.ViewpointListChanges, rebuilds + 1);
    EXPECT_EQ(scene.Shapes(false), 2);
    ExpectBoxX(scene.BoundingBox(), 0, 2, -1, 1);
}

namespace {

struct TSiblingTranslations {
    TVector3Single P, A, C, D;
};

// Three sibling transforms under P (one inside a Group), a nested one under
// A, and A used again under another root transform.
std::string SiblingScene(const TSiblingTranslations& t)
{
    auto at = [](const TVector3Single& v) { return " translation " + VectorToRawStr(v) + " "; };
    return "DEF P Transform {" + at(t.P) + "children [\n" + "  DEF A Transform {" + at(t.A)
        + "children DEF C Transform {" + at(t.C) + "children Shape { geometry QUAD } } }\n"
        + "  Group { children DEF B Transform { translation 0 3 0 children Shape { geometry QUAD } } }\n"
        + "  DEF D Transform {" + at(t.D) + "children Shape { geometry QUAD } }\n"
        + "] }\nTransform { translation 0 0 -8 children USE A }\n";
}

std::vector<TBox3D> ShapeBoxes(TTestScene& scene)
{
    std::vector<TBox3D> boxes;
    TShapeList shapes(scene.ShapeTree(), false, false, false);
    for (std::int32_t i = 0; i < shapes.Count(); ++i)
        boxes.push_back(shapes.GetItem(i)->BoundingBox());
    return boxes;
}

TShapeTreeTransform* FirstInstance(TTestScene& scene, const char* name)
{
    return (*scene.TransformNodes().Instances(NamedTransform(scene, name), false))[0];
}

}  // namespace

TEST(SceneChanges, SiblingTransformsShareOneSavedStateThroughEveryMove)
{
    TSiblingTranslations t{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 6, 0}};
    TTestScene scene;
    scene.Load(SiblingScene(t));
    const int rebuilds = scene.ViewpointListChanges;
    struct TMove {
        const char* Node;
        TVector3Single TSiblingTranslations::*Field;
        TVector3Single Value;
    };
    const TMove moves[] = {
        {"P", &TSiblingTranslations::P, {0, 10, 0}}, {"A", &TSiblingTranslations::A, {5, 0, 0}},
        {"C", &TSiblingTranslations::C, {0, 2, 2}},  {"P", &TSiblingTranslations::P, {1, 1, 1}},
        {"D", &TSiblingTranslations::D, {0, 0, -4}}, {"P", &TSiblingTranslations::P, {1, 1, 1}},
    };
    for (const TMove& move : moves) {
        SCOPED_TRACE(std::string(move.Node) + " to " + VectorToRawStr(move.Value));
        NamedTransform(scene, move.Node)->FdTranslation->Send(move.Value);
        t.*move.Field = move.Value;

        TTestScene fresh;
        fresh.Load(SiblingScene(t));
        const std::vector<TBox3D> expected = ShapeBoxes(fresh), boxes = ShapeBoxes(scene);
        ASSERT_EQ(boxes.size(), expected.size());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (int corner = 0; corner < 2; ++corner)
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_FLOAT_EQ(boxes[i][corner][axis], expected[i][corner][axis]) << "shape " << i;
        // The siblings still hold one state between them, and no one else does.
        const auto& shared = FirstInstance(scene, "A")->SharedSavedState();
        EXPECT_EQ(FirstInstance(scene, "B")->SharedSavedState(), shared);
        EXPECT_EQ(FirstInstance(scene, "D")->SharedSavedState(), shared);
        EXPECT_EQ(shared.use_count(), 3);
        EXPECT_TRUE(MatricesPerfectlyEqual(shared->Transform, FirstInstance(fresh, "A")->SavedState().Transform));
    }
    EXPECT_EQ(scene.ViewpointListChanges, rebuilds) << "no full rebuild";
}
