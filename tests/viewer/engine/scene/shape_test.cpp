#include "raising_geometry.h"
#include "scene_core_test_support.h"

#include "viewer/engine/cameras/walk_camera.h"

#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace scene_test;

namespace {

// The shapes of the scene in tree order (all of them).
std::vector<TShape*> AllShapes(TZidariSceneCore& scene)
{
    std::vector<TShape*> shapes;
    TShapeTreeIterator it(scene.ShapeTree(), false);
    while (it.Advance())
        shapes.push_back(it.Current());
    return shapes;
}

}  // namespace

TEST(ShapeTreeLOD, LevelFollowsTheCameraDistanceAndTheMembers)
{
    std::unique_ptr<TX3DRootNode> root(ReadVrml97("LOD { center 1 0 0 range [ 10 20 ] }"));
    auto* lod = static_cast<TAbstractLODNode*>(root->FdChildren->GetItem(0));
    struct TCase {
        float Distance;
        int Members;
        int Level;
    };
    const TCase cases[] = {{5, 3, 0}, {15, 3, 1}, {20, 3, 2}, {25, 3, 2}, {25, 2, 1}, {25, 0, 0}};
    for (const TCase& c : cases) {
        TShapeTreeLOD tree(nullptr);
        tree.LevelNode = lod;
        for (int i = 0; i < c.Members; ++i)
            tree.Members().Add(new TShapeTreeGroup(nullptr));
        EXPECT_EQ(tree.ComputeLevel({1 + c.Distance, 0, 0}), c.Level) << c.Distance << " " << c.Members;
    }
    // The camera is taken into the LOD's own space first.
    TShapeTreeLOD moved(nullptr);
    moved.LevelNode = lod;
    for (int i = 0; i < 3; ++i)
        moved.Members().Add(new TShapeTreeGroup(nullptr));
    moved.InverseTransform = TranslationMatrix(TVector3Single{-100, 0, 0});
    EXPECT_EQ(moved.ComputeLevel({116, 0, 0}), 1);

    std::unique_ptr<TX3DRootNode> noRange(ReadVrml97("LOD {}"));
    moved.LevelNode = static_cast<TAbstractLODNode*>(noRange->FdChildren->GetItem(0));
    EXPECT_EQ(moved.ComputeLevel({1000, 0, 0}), 0);
}

TEST(ShapeTreeSwitch, OnlyTheChosenChildIsActive)
{
    struct TCase {
        int WhichChoice;
        int Active;
    };
    for (const TCase& c : {TCase{-1, 0}, TCase{7, 0}, TCase{0, 1}, TCase{1, 2}}) {
        TTestScene scene;
        scene.Load("Switch { whichChoice " + std::to_string(c.WhichChoice)
                   + " children [ Shape { geometry QUAD } Group { children [ Shape { geometry QUAD } "
                     "Shape { geometry QUAD } ] } ] }");
        EXPECT_EQ(scene.Shapes(true), c.Active) << c.WhichChoice;
        EXPECT_EQ(scene.Shapes(false), 3) << c.WhichChoice;
    }
}

namespace {

// A member of the tree that counts how often a walk or a count reaches it.
class TWalkCounter : public TShapeTree {
public:
    using TShapeTree::TShapeTree;
    void VisitShapes(const TShapeVisitor&, bool, bool, bool) override { ++Walks; }
    std::int32_t CountShapes(bool, bool, bool) override
    {
        ++Walks;
        return 0;
    }
    void ForEachTexture(const TShapeTextureHandler&) override { }
    void DescribeTree(const std::string& indent, std::string& text) override { text = indent + "counter\r\n"; }
    int Walks = 0;
};

}  // namespace

// What a first frame asks of the tree (the box, the counts, the lists of
// the octree and the render passes) walks it once for the active shapes
// and once for all of them, after each change of what a Switch or an LOD
// chooses; and each walk gives the shapes active after the change.
TEST(ShapeTreeWalks, TheTreeIsWalkedOncePerChangeOfWhatIsActive)
{
    TTestScene scene;
    scene.Load("DEF S Switch { whichChoice 0 children [ Shape { geometry QUAD } Group { children [ "
               "Shape { geometry QUAD } Shape { geometry QUAD } ] } ] } "
               "LOD { range [ 10 ] level [ Shape { geometry QUAD } Group { } ] } Shape { geometry QUAD }");
    auto* counter = new TWalkCounter(&scene);
    scene.ShapeTree().Members().Add(counter);
    const auto walkAsAFirstFrame = [&] {
        scene.BoundingBox();
        const std::int32_t visible = scene.ActiveVisibleShapeCount();
        const TShapeList octreeShapes(scene.ShapeTree(), true, true, false);
        EXPECT_EQ(octreeShapes.Count(), visible);
        for (int pass = 0; pass < 3; ++pass) {
            std::int32_t drawn = 0;
            scene.ShapeTree().VisitShapes([&](TShape*) { ++drawn; }, true, true, false);
            EXPECT_EQ(drawn, visible);
        }
        return visible;
    };
    const struct {
        const char* Change;
        std::function<void()> Make;
        std::int32_t Active;
    } changes[] = {
        {"Switch to its group",
         [&] {
             auto* switchNode =
                 static_cast<TSwitchNode*>(scene.RootNode()->FindNode(&TSwitchNode::ClassInfo, "S", false));
             switchNode->FdWhichChoice->SetValue(1);
             switchNode->FdWhichChoice->NotifyChanged();
         },
         4},
        {"the camera beyond the LOD's range",
         [&] {
             TWalkCamera camera(nullptr);
             camera.SetView({0, 0, 20}, {0, 0, -1}, {0, 1, 0});
             scene.CameraChanged(camera, 0);
         },
         3},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Change);
        change.Make();
        counter->Walks = 0;
        EXPECT_EQ(walkAsAFirstFrame(), change.Active);
        EXPECT_EQ(scene.Shapes(false), 5);
        EXPECT_EQ(counter->Walks, 2);
    }
}

TEST(ShapeTreeFilters, CollisionNodesDecideVisibleAndCollidableShapes)
{
    TTestScene scene;
    scene.Load(R"(
Collision { collide FALSE children Shape { geometry QUAD } }
Collision { proxy Shape { geometry QUAD } children Shape { geometry QUAD } }
Shape { geometry QUAD }
)");
    EXPECT_EQ(scene.ShapeTree().CountShapes(false, false, false), 4);
    EXPECT_EQ(scene.ShapeTree().CountShapes(false, true, false), 3);
    EXPECT_EQ(scene.ShapeTree().CountShapes(false, false, true), 2);
    EXPECT_EQ(scene.ActiveVisibleShapeCount(), 3);
}

TEST(ShapeCaches, ATransformChangeKeepsTheLocalBoxAndCounts)
{
    std::unique_ptr<TX3DRootNode> root(ReadVrml97("Shape { geometry QUAD }"));
    auto* geometry =
        static_cast<TIndexedFaceSetNode*>(static_cast<TShapeNode*>(root->FdChildren->GetItem(0))->FdGeometry->Value());
    auto* coordinate = static_cast<TCoordinateNode*>(geometry->FdCoord->Value());
    TShape shape(nullptr, geometry, new TX3DGraphTraverseState(), nullptr);
    EXPECT_FLOAT_EQ(shape.LocalBoundingBox()[1][0], 1);
    EXPECT_FLOAT_EQ(shape.BoundingBox()[1][0], 1);
    EXPECT_EQ(shape.TriangleCount(true), 2);

    // Values changed behind the shape's back show only where a change kind says so.
    coordinate->FdPoint->Items().L()[1] = TVector3Single{3, -1, 0};
    coordinate->FdPoint->Items().L()[2] = TVector3Single{3, 1, 0};
    geometry->FdCoordIndex->Items().Add(0);
    geometry->FdCoordIndex->Items().Add(1);
    geometry->FdCoordIndex->Items().Add(2);
    geometry->FdCoordIndex->Items().Add(-1);
    shape.ApplyChanges(true, TX3DChanges{chTransform});
    EXPECT_FLOAT_EQ(shape.LocalBoundingBox()[1][0], 1);
    EXPECT_EQ(shape.TriangleCount(true), 2);
    EXPECT_FLOAT_EQ(shape.BoundingBox()[1][0], 3);

    shape.ApplyChanges(true, TX3DChanges{chGeometryNode});
    EXPECT_FLOAT_EQ(shape.LocalBoundingBox()[1][0], 3);
    EXPECT_EQ(shape.TriangleCount(true), 3);
}

TEST(ShapeCaches, AnEmptyBoxHasASphereOfRadiusZero)
{
    std::unique_ptr<TX3DRootNode> root(ReadVrml97("Shape { geometry IndexedFaceSet {} }"));
    auto* geometry = static_cast<TAbstractGeometryNode*>(
        static_cast<TShapeNode*>(root->FdChildren->GetItem(0))->FdGeometry->Value());
    TShape shape(nullptr, geometry, new TX3DGraphTraverseState(), nullptr);
    TVector3Single centre;
    float radiusSqr = -1;
    shape.EnclosingSphere(centre, radiusSqr);
    EXPECT_TRUE(shape.BoundingBox().IsEmpty());
    EXPECT_EQ(radiusSqr, 0);
}

TEST(ShapeList, SortsPutEmptyBoxesFirstWhenNearAndLastWhenFar)
{
    TTestScene scene;
    scene.Load(R"(
Transform { translation 10 0 0 children Shape { geometry QUAD } }
Shape { geometry IndexedFaceSet {} }
Transform { translation 1 0 0 children Shape { geometry QUAD } }
Transform { translation 5 0 0 children Shape { geometry QUAD } }
)");
    auto order = [](const TShapeList& list) {
        std::vector<float> xs;
        for (std::int32_t i = 0; i < list.Count(); ++i) {
            const TBox3D box = list.Items(i)->BoundingBox();
            xs.push_back(box.IsEmpty() ? -1 : box.Middle()[0]);
        }
        return xs;
    };
    TShapeList list(scene.ShapeTree(), false, false, false);
    list.SortNearFirst({0, 0, 0});
    EXPECT_EQ(order(list), (std::vector<float>{-1, 1, 5, 10}));
    list.SortFarFirst({0, 0, 0});
    EXPECT_EQ(order(list), (std::vector<float>{10, 5, 1, -1}));
}

TEST(ShapeTextures, TheWalkReachesMultiTextureItemsAndBlendingFollowsTransparency)
{
    TTestScene scene;
    scene.Load(R"(
Shape {
  appearance Appearance {
    material Material { transparency 0.5 }
    texture MultiTexture { texture [ DEF I ImageTexture {} Material {} DEF P PixelTexture {} ] }
  }
  geometry QUAD
}
Shape { appearance Appearance { material Material {} } geometry QUAD }
)");
    std::vector<TShape*> shapes = AllShapes(scene);
    ASSERT_EQ(shapes.size(), 2u);
    std::vector<std::string> reached;
    shapes[0]->ForEachTexture([&](TX3DNode* texture) { reached.push_back(texture->NodeTypeName()); });
    // The VRML 1.0 texture slot comes first; here it holds the state's default Texture2.
    EXPECT_EQ(reached, (std::vector<std::string>{"Texture2", "MultiTexture", "ImageTexture", "PixelTexture"}));
    TX3DNode* image = scene.RootNode()->TryFindNode(&TImageTextureNode::ClassInfo, "I", false);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(shapes[0]->HasTexture(image));
    EXPECT_FALSE(shapes[1]->HasTexture(image));
    EXPECT_TRUE(shapes[0]->NeedsBlending());
    EXPECT_FALSE(shapes[1]->NeedsBlending());
    EXPECT_TRUE(shapes[1]->CastsShadow());
}

TEST(ShapeTree, DescribeTreeIndentsMembersByTheirIndex)
{
    TTestScene scene;
    scene.Load("Switch { children [ Group {} Shape { geometry QUAD } ] }");
    std::string text = "old text";
    scene.ShapeTree().DescribeTree("", text);
    EXPECT_EQ(text,
              "TShapeTreeGroup\r\n"
              "    0:TShapeTreeSwitch\r\n"
              "    0:    0:TShapeTreeGroup\r\n"
              "    0:    1:TShapeTreeGroup\r\n"
              "    0:    1:    0:IndexedFaceSet\r\n");
}

TEST(PlaceholderNames, ConventionsNameTheShapeOrItsExportedObject)
{
    struct TCase {
        const char* GreatGrandparent;
        const char* Expected;
    };
    const TCase cases[] = {{"OB_Chair_ifs_TRANSFORM", "Chair"},
                           {"Chair_ifs_TRANSFORM", "Chair"},
                           {"OB_Chair", "Chair"},
                           {"ob_Chair_ifs_transform", "ob_Chair_ifs_transform"}};
    TTestScene scene;
    scene.Load("DEF Marker Shape { geometry QUAD }");
    TShape* shape = AllShapes(scene).at(0);
    EXPECT_EQ(PlaceholderNameFunctions().at("x3dshape")(*shape), "Marker");
    for (const TCase& c : cases) {
        TGroupNode parent("Shape1"), grandparent("Group1"), greatGrandparent(c.GreatGrandparent);
        const TTraverseParentInfo outer{&greatGrandparent, nullptr};
        const TTraverseParentInfo middle{&grandparent, &outer};
        const TTraverseParentInfo nearest{&parent, &middle};
        TShape named(nullptr, shape->SourceGeometry(), new TX3DGraphTraverseState(), &nearest);
        EXPECT_EQ(PlaceholderNameFunctions().at("blender")(named), c.Expected);
        EXPECT_EQ(PlaceholderNameFunctions().at("x3dshape")(named), "");
    }
    // Unnamed nodes in the chain keep their places empty.
    for (const char* far : {"OB_Chair", ""}) {
        TGroupNode parent, grandparent, greatGrandparent(far);
        const TTraverseParentInfo outer{&greatGrandparent, nullptr};
        const TTraverseParentInfo middle{&grandparent, &outer};
        const TTraverseParentInfo nearest{&parent, &middle};
        TShape named(nullptr, shape->SourceGeometry(), new TX3DGraphTraverseState(), &nearest);
        EXPECT_EQ(named.ParentNodeNames(), (TShape::TParentNodeNames{"", "", far}));
        EXPECT_EQ(PlaceholderNameFunctions().at("blender")(named), *far ? "Chair" : "");
    }
}

TEST(ShapeCaches, AProxyThatKeepsTheSourceStateGivesABoxAndCounts)
{
    // These geometries make a proxy over the shape's own state.
    const char* geometries[] = {
        "ElevationGrid { xDimension 2 zDimension 2 height [0 0 0 0] }",
        "Teapot {}",
        "Plane {}",
        "Rectangle2D {}",
        "Circle2D {}",
    };
    for (const char* text : geometries) {
        std::unique_ptr<TX3DRootNode> root(ReadVrml97(std::string("Shape { geometry ") + text + " }"));
        auto* geometry = static_cast<TAbstractGeometryNode*>(
            static_cast<TShapeNode*>(root->FdChildren->GetItem(0))->FdGeometry->Value());
        TShape shape(nullptr, geometry, new TX3DGraphTraverseState(), nullptr);
        const TBox3D world = shape.BoundingBox();
        const TBox3D local = shape.LocalBoundingBox();
        ASSERT_FALSE(world.IsEmpty()) << text;
        EXPECT_TRUE(VectorsPerfectlyEqual(world[0], local[0])) << text;
        EXPECT_TRUE(VectorsPerfectlyEqual(world[1], local[1])) << text;
        EXPECT_GT(world[1][0], world[0][0]) << text;
        EXPECT_GE(shape.TriangleCount(false), 0) << text;
    }
}

TEST(ShapeCaches, RangeCountsAreTrustedOnlyAsFarAsThePointsGo)
{
    const std::string points = "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }";
    struct TCase {
        std::string Geometry;
        std::int32_t Triangles;
        std::string Warning;
    };
    const TCase cases[] = {
        {"TriangleFanSet { fanCount [ 2147483647 2147483647 ] " + points + " }", 0,
         "Too much fans (not enough coordinates) in TriangleFanSet"},
        {"TriangleStripSet { stripCount [ -5 2147483647 ] " + points + " }", 0,
         "Too much strips (not enough coordinates) in TriangleStripSet"},
        {"TriangleFanSet { fanCount [ 3 2147483647 ] " + points + " }", 1,
         "Too much fans (not enough coordinates) in TriangleFanSet"},
        {"TriangleStripSet { stripCount [ 4 ] " + points + " }", 2, ""},
        {"TriangleFanSet { fanCount [ -1 4 ] " + points + " }", 2, "Fan count is less than 3 in TriangleFanSet"},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TX3DRootNode> root(ReadVrml97("Shape { geometry " + c.Geometry + " }"));
        auto* geometry = static_cast<TAbstractGeometryNode*>(
            static_cast<TShapeNode*>(root->FdChildren->GetItem(0))->FdGeometry->Value());
        TShape shape(nullptr, geometry, new TX3DGraphTraverseState(), nullptr);
        TWarningCatcher warnings;
        EXPECT_EQ(shape.TriangleCount(false), c.Triangles) << c.Geometry;
        shape.SetSpatialStructures(1u << sssTriangleOctree);
        ASSERT_NE(shape.OctreeTriangles(), nullptr) << c.Geometry;
        EXPECT_EQ(shape.OctreeTriangles()->Triangles().Count(), c.Triangles) << c.Geometry;
        EXPECT_FALSE(shape.GeometryFailed()) << c.Geometry;
        const bool warned = std::any_of(Warnings().begin(), Warnings().end(), [&](const std::string& w) {
            return !c.Warning.empty() && w.find(c.Warning) != std::string::npos;
        });
        EXPECT_EQ(warned, !c.Warning.empty()) << c.Geometry;
        if (c.Warning.empty()) {
            EXPECT_TRUE(Warnings().empty()) << c.Geometry << ": " << Warnings().front();
        }
    }
}

TEST(ShapeCaches, AGeometryThatRaisesLeavesTheShapeOutWithOneWarning)
{
    auto* geometry = new TRaisingGeometry();
    std::unique_ptr<TX3DNode> owner(geometry);
    TWarningCatcher warnings;
    TShape shape(nullptr, geometry, new TX3DGraphTraverseState(), nullptr);
    EXPECT_TRUE(shape.LocalBoundingBox().IsEmpty());
    EXPECT_TRUE(shape.BoundingBox().IsEmpty());
    EXPECT_EQ(shape.TriangleCount(false), 0);
    shape.SetSpatialStructures(1u << sssTriangleOctree);
    ASSERT_NE(shape.OctreeTriangles(), nullptr);
    EXPECT_EQ(shape.OctreeTriangles()->Triangles().Count(), 0);
    EXPECT_TRUE(shape.GeometryFailed());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("left out: "), std::string::npos) << Warnings()[0];
    EXPECT_NE(Warnings()[0].find("broken geometry"), std::string::npos) << Warnings()[0];
}

// A Box USEd (wherever placed, whatever the appearance of its shape) gives
// its shapes one proxy, not a face set each; another primitive makes its
// own. A change of the Box gives every shape a fresh proxy of the new size.
TEST(SharedProxies, UsesOfOnePrimitiveInEqualStatesShareOneProxyTillItChanges)
{
    TTestScene scene;
    scene.Load("DEF S Shape { appearance Appearance { material Material {} } geometry DEF B Box {} } "
               "Transform { translation 5 0 0 children USE S } "
               "Shape { geometry USE B } Shape { geometry Sphere {} }");
    const std::vector<TShape*> shapes = AllShapes(scene);
    ASSERT_EQ(shapes.size(), 4u);
    TAbstractGeometryNode* proxy = shapes[0]->Geometry(true);
    ASSERT_NE(proxy, shapes[0]->SourceGeometry());
    EXPECT_EQ(shapes[1]->Geometry(true), proxy);
    EXPECT_EQ(shapes[1]->Geometry(false), shapes[0]->Geometry(false));
    EXPECT_EQ(shapes[2]->Geometry(true), proxy) << "another appearance";
    EXPECT_NE(shapes[3]->Geometry(true), proxy);
    EXPECT_EQ(shapes[0]->TriangleCount(false), 12);
    EXPECT_FLOAT_EQ(shapes[1]->BoundingBox()[1][0], 6);

    scene.SetProcessEvents(true);
    static_cast<TBoxNode*>(scene.RootNode()->FindNode(&TBoxNode::ClassInfo, "B", false))
        ->FdSize->Send(TVector3Single{4, 4, 4});
    const std::vector<TShape*> after = AllShapes(scene);
    ASSERT_EQ(after.size(), 4u);
    TAbstractGeometryNode* resized = after[0]->Geometry(true);
    EXPECT_EQ(after[1]->Geometry(true), resized);
    EXPECT_FLOAT_EQ(after[0]->LocalBoundingBox()[1][0], 2);
    // The proxy's own points, not the box's formula.
    float largest = 0;
    after[1]->LocalTriangulate(false,
                               [&](TShape*, const TTriangle3Single& position, const TTriangle3Single&,
                                   const TTriangle4Single&, const TFaceIndex&) {
                                   for (int i = 0; i < 3; ++i)
                                       largest = std::max(largest, position[i][0]);
                               });
    EXPECT_FLOAT_EQ(largest, 2);
}

// Distinct primitives of one class, name and field values (a file of many
// placed boxes, each written out) give their shapes one proxy too; a
// primitive that differs in any field or in its name makes its own, and a
// change of one of them gives its shape a proxy of its own while the others
// keep the one they have.
TEST(SharedProxies, DistinctPrimitivesOfEqualFieldsShareOneProxy)
{
    TTestScene scene;
    scene.Load("Transform { translation 0 0 0 children DEF S Shape { geometry Box { size 1 2 3 } } } "
               "Transform { translation 4 0 0 children Shape { geometry Box { size 1 2 3 } } } "
               "Transform { translation 8 0 0 children Shape { geometry Box { size 1 2 3 } } } "
               "Shape { geometry Box { size 1 2 4 } } "
               "Shape { geometry Box { size 1 2 3 solid FALSE } } "
               "Shape { geometry DEF N Box { size 1 2 3 } } "
               "Shape { geometry Sphere { radius 1 } } Shape { geometry Sphere { radius 1 } }");
    const std::vector<TShape*> shapes = AllShapes(scene);
    ASSERT_EQ(shapes.size(), 8u);
    TAbstractGeometryNode* proxy = shapes[0]->Geometry(true);
    ASSERT_NE(proxy, shapes[0]->SourceGeometry());
    EXPECT_NE(shapes[1]->SourceGeometry(), shapes[0]->SourceGeometry());
    EXPECT_EQ(shapes[1]->Geometry(true), proxy);
    EXPECT_EQ(shapes[2]->Geometry(false), shapes[0]->Geometry(false));
    EXPECT_NE(shapes[3]->Geometry(true), proxy) << "another size";
    EXPECT_NE(shapes[4]->Geometry(true), proxy) << "another solid";
    EXPECT_NE(shapes[5]->Geometry(true), proxy) << "another name";
    EXPECT_EQ(shapes[5]->Geometry(true)->NodeName, "N");
    EXPECT_EQ(shapes[7]->Geometry(true), shapes[6]->Geometry(true));
    EXPECT_NE(shapes[6]->Geometry(true), proxy);
    EXPECT_FLOAT_EQ(shapes[2]->BoundingBox()[1][0], 8.5f);
    EXPECT_FLOAT_EQ(shapes[3]->LocalBoundingBox()[1][2], 2);

    scene.SetProcessEvents(true);
    auto* first = static_cast<TBoxNode*>(shapes[0]->SourceGeometry());
    first->FdSize->Send(TVector3Single{4, 4, 4});
    const std::vector<TShape*> after = AllShapes(scene);
    ASSERT_EQ(after.size(), 8u);
    EXPECT_NE(after[0]->Geometry(true), proxy);
    EXPECT_EQ(after[1]->Geometry(true), proxy) << "kept by the unchanged box";
    float largest[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        after[i]->LocalTriangulate(false,
                                   [&](TShape*, const TTriangle3Single& position, const TTriangle3Single&,
                                       const TTriangle4Single&, const TFaceIndex&) {
                                       for (int c = 0; c < 3; ++c)
                                           largest[i] = std::max(largest[i], position[c][2]);
                                   });
    EXPECT_FLOAT_EQ(largest[0], 2);
    EXPECT_FLOAT_EQ(largest[1], 1.5f);
}
