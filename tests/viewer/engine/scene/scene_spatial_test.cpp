#include "scene_core_test_support.h"
#include "tests/viewer/engine/x3d/x3d_large_scenes.h"
#include "tests/viewer/engine/x3d/x3d_test_support.h"

#include "viewer/engine/base/progress.h"
#include "viewer/engine/scene/ray_collision.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

using namespace scene_test;

namespace {

// A closed cube [0, 2]^3 of 12 triangles wound counter-clockwise seen from outside.
const std::string CubeGeometry = "IndexedFaceSet { coord Coordinate { point [ 0 0 0, 2 0 0, 2 2 0, 0 2 0, "
                                 "0 0 2, 2 0 2, 2 2 2, 0 2 2 ] } coordIndex [ "
                                 "0 2 1 -1 0 3 2 -1 4 5 6 -1 4 6 7 -1 0 1 5 -1 0 5 4 -1 "
                                 "1 2 6 -1 1 6 5 -1 2 3 7 -1 2 7 6 -1 3 0 4 -1 3 4 7 -1 ] }";
const std::string Cube = "Shape { geometry " + CubeGeometry + " }";

constexpr TSceneSpatialStructures Bit(TSceneSpatialStructure s)
{
    return static_cast<TSceneSpatialStructures>(1u << s);
}

const TTriangleIgnoreFunc NoneIgnored;

std::vector<TShape*> AllShapes(TZidariSceneCore& scene)
{
    std::vector<TShape*> shapes;
    TShapeTreeIterator it(scene.ShapeTree(), false);
    while (it.Advance())
        shapes.push_back(it.Current());
    return shapes;
}

TEST(SceneSpatial, WithoutStructuresTheBoxAnswers)
{
    TTestScene scene;
    scene.Load(Cube);
    EXPECT_EQ(scene.OctreeRendering(), nullptr);
    EXPECT_EQ(scene.OctreeCollisions(), nullptr);
    // Inside the cube, touching none of its faces: the box says yes.
    EXPECT_TRUE(scene.SphereCollision({1, 1, 1}, 0.1f, NoneIgnored));
    std::unique_ptr<TRayCollision> boxHit = scene.RayCollision({1, 1, 1}, {0, 0, 1}, NoneIgnored);
    ASSERT_NE(boxHit, nullptr);
    EXPECT_EQ(boxHit->FirstNode().HitTriangle, nullptr);

    scene.SetSpatial(Bit(ssCollidableTriangles));
    ASSERT_NE(scene.OctreeCollisions(), nullptr);
    EXPECT_EQ(scene.OctreeCollisions()->CountTriangles(), 12);
    EXPECT_FALSE(scene.SphereCollision({1, 1, 1}, 0.1f, NoneIgnored));
    EXPECT_TRUE(scene.SphereCollision({1, 1, 1.95f}, 0.1f, NoneIgnored));
    std::unique_ptr<TRayCollision> hit = scene.RayCollision({1, 1, 1}, {0, 0, 1}, NoneIgnored);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->HitDistance, 1);
    EXPECT_NE(hit->FirstNode().HitTriangle, nullptr);
    EXPECT_EQ(hit->FirstNode().HitObject, &scene);
    EXPECT_FLOAT_EQ(hit->FirstNode().HitPoint[2], 2);
    float height = 0;
    const TTriangle* ground = nullptr;
    EXPECT_TRUE(scene.HeightCollision({1, 1, 1.5f}, {0, 0, 1}, NoneIgnored, height, ground));
    EXPECT_FLOAT_EQ(height, 1.5f);
    EXPECT_FALSE(scene.HeightCollision({5, 5, 1}, {0, 0, 1}, NoneIgnored, height, ground));
    EXPECT_EQ(height, NoGroundHeight);

    // Picking asks existence only.
    scene.Collides = false;
    EXPECT_FALSE(scene.SphereCollision({1, 1, 1.95f}, 0.1f, NoneIgnored));
    EXPECT_TRUE(scene.SegmentCollision({1, 1, 1}, {1, 1, 3}, NoneIgnored, true));
    EXPECT_FALSE(scene.SegmentCollision({1, 1, 1}, {1, 1, 3}, NoneIgnored, false));
    EXPECT_NE(scene.RayCollision({1, 1, 1}, {0, 0, 1}, NoneIgnored), nullptr);
}

TEST(SceneSpatial, DynamicCollisionsGiveEveryCollidableShapeItsOwnOctreeAtOnce)
{
    TTestScene scene;
    scene.Load("Transform { translation 10 0 0 children " + Cube + " } Collision { collide FALSE children " + Cube
               + " }");
    const std::vector<TShape*> shapes = AllShapes(scene);
    ASSERT_EQ(shapes.size(), 2u);
    scene.SetSpatial(Bit(ssDynamicCollisions));
    EXPECT_TRUE(shapes[0]->HasTriangleOctree());
    EXPECT_FALSE(shapes[1]->HasTriangleOctree());
    EXPECT_EQ(scene.OctreeRendering(), nullptr);

    TShapeOctree* octree = scene.OctreeDynamicCollisions();
    ASSERT_NE(octree, nullptr);
    EXPECT_EQ(octree->ShapeItems().Count(), 1);
    EXPECT_EQ(scene.OctreeCollisions(), octree);
    // The query goes into the moved shape's space and its answer comes back to the world.
    TVector3Single intersection;
    float distance = 0;
    const TTriangle* hit =
        octree->RayCollision(intersection, distance, {11, 1, -5}, {0, 0, 1}, true, nullptr, false, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(distance, 5);
    EXPECT_FLOAT_EQ(intersection[0], 11);
    EXPECT_FLOAT_EQ(intersection[2], 0);
    EXPECT_FLOAT_EQ(hit->WorldGeom.Points[0][0], hit->LocalGeom.Points[0][0] + 10);
    EXPECT_FALSE(scene.SphereCollision({1, 1, 1.95f}, 0.1f, NoneIgnored));  // the other cube does not collide
    EXPECT_TRUE(scene.SphereCollision({11, 1, 1.95f}, 0.1f, NoneIgnored));
    EXPECT_EQ(octree->CountTriangles(), 12);

    scene.SetSpatial(0);
    EXPECT_FALSE(shapes[0]->HasTriangleOctree());
    EXPECT_EQ(scene.OctreeCollisions(), nullptr);
}

// A viewer draws first: the collidable shapes get their octrees, all of
// them, only when a collision query first needs them.
TEST(SceneSpatial, ShapeOctreesOnFirstUseWaitForTheFirstCollisionQuery)
{
    TTestScene scene;
    scene.Load("Transform { translation 10 0 0 children " + Cube + " } " + Cube + " Collision { collide FALSE children "
               + Cube + " }");
    const std::vector<TShape*> shapes = AllShapes(scene);
    ASSERT_EQ(shapes.size(), 3u);
    scene.ShapeOctreesOnFirstUse = true;
    scene.SetSpatial(Bit(ssRendering) | Bit(ssDynamicCollisions));
    ASSERT_NE(scene.OctreeRendering(), nullptr);
    for (TShape* shape : shapes)
        EXPECT_FALSE(shape->HasTriangleOctree());

    EXPECT_TRUE(scene.SphereCollision({11, 1, 1.95f}, 0.1f, NoneIgnored));
    EXPECT_TRUE(shapes[0]->HasTriangleOctree());
    EXPECT_TRUE(shapes[1]->HasTriangleOctree());
    EXPECT_FALSE(shapes[2]->HasTriangleOctree());
    EXPECT_FALSE(scene.SphereCollision({5, 1, 1.95f}, 0.1f, NoneIgnored));
}

TEST(SceneSpatial, AShapesOwnOctreeBuiltOnFirstUseShowsTheScenesProgressTitle)
{
    TTestScene scene;
    scene.Load(Cube);
    scene.TriangleOctreeProgressTitle = "Building triangle octree";
    scene.ShapeOctreesOnFirstUse = true;
    scene.SetSpatial(Bit(ssDynamicCollisions));
    Progress().Init(0, "before");
    Progress().Fini();
    ASSERT_NE(AllShapes(scene)[0]->OctreeTriangles(), nullptr);
    EXPECT_EQ(Progress().Title(), "Building triangle octree");
}

TEST(SceneSpatial, ASingularTransformNeverHitsNorStopsTheQuery)
{
    TTestScene scene;
    scene.Load("Transform { scale 0 0 0 children " + Cube + " } Transform { translation 0 0 5 children " + Cube + " }");
    scene.SetSpatial(Bit(ssDynamicCollisions));
    std::unique_ptr<TRayCollision> hit = scene.RayCollision({1, 1, -5}, {0, 0, 1}, NoneIgnored);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->HitDistance, 10);
    // Where the collapsed cube's own faces would be, nothing is touched.
    EXPECT_FALSE(scene.SphereCollision({1, 1, 0}, 0.1f, NoneIgnored));
    EXPECT_TRUE(scene.SphereCollision({1, 1, 5}, 0.1f, NoneIgnored));
}

TEST(SceneSpatial, RenderingOctreeEnumeratesVisibleShapesAndIsDroppedByChanges)
{
    TTestScene scene;
    scene.Load(Cube + " Transform { translation 10 0 0 children " + Cube + " }");
    scene.SetSpatial(Bit(ssRendering));
    TShapeOctree* octree = scene.OctreeRendering();
    ASSERT_NE(octree, nullptr);
    EXPECT_EQ(octree->ShapeItems().Count(), 2);
    EXPECT_TRUE(octree->Root()->IsLeaf());
    EXPECT_EQ(octree->TotalStatistics(),
              "\r\n  Octree constructed with limits: max depth 5, leaf capacity 10.\r\n\r\n"
              "  2 items (=Shapes) defined for octree, 2 items in octree's nodes\r\n"
              "  - so each shape is present in tree about 1.00 times.\r\n");
    scene.GeometryChanged(gcVisibleTransform, nullptr);
    TShapeOctree* rebuilt = scene.OctreeRendering();
    ASSERT_NE(rebuilt, nullptr);

    TShapeList empty;
    TShapeOctree none({5, 10}, EmptyBox3D, &empty, false);
    EXPECT_EQ(none.TotalStatistics(),
              "\r\n  Octree constructed with limits: max depth 5, leaf capacity 10.\r\n\r\n"
              "  Empty octree - scene has no Shapes, i.e. no visible nodes.\r\n");
    EXPECT_EQ(none.CountTriangles(), 0);
}

TEST(SceneSpatial, FiftyThousandUsesOfOneShapeInOnePlaceStayAtTheOctreesRoot)
{
    // Each reaches every sub-node of every node: split, the octrees would
    // hold each one 8^5 times at the last level.
    TTestScene scene;
    scene.Load(x3d_large_scenes::UsedShapes());
    scene.SetSpatial(Bit(ssRendering) | Bit(ssDynamicCollisions));
    ASSERT_EQ(scene.Shapes(false), 50001);
    for (TShapeOctree* octree : {scene.OctreeRendering(), scene.OctreeDynamicCollisions()}) {
        ASSERT_NE(octree, nullptr);
        EXPECT_TRUE(octree->Root()->IsLeaf());
        EXPECT_EQ(octree->Root()->ItemsCount(), 50001);
    }
}

// A layout wide in x, narrow in y and flat in z, as a room's furniture or
// a plan's rows of copies: every split of the root's thin z cuts each box in two.
std::string FlatRowsOfBoxes(int columns, int rows)
{
    std::string text;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            text += "Transform { translation " + std::to_string(x) + " " + std::to_string(3 * y) + " 0 children "
                + (text.empty() ? "DEF B Shape { geometry Box { size 0.5 0.5 0.5 } }" : "USE B") + " }\n";
    return text;
}

// The indexes of the rendering octree's shapes the renderer takes as in
// view: those in a node wholly inside, and those of the nodes partly inside
// whose own box meets the frustum.
std::vector<std::int32_t> InViewThroughOctree(TShapeOctree& octree, const TFrustum& frustum)
{
    std::vector<bool> in(static_cast<std::size_t>(octree.ShapeItems().Count()));
    octree.ForEachItemInFrustum(frustum, [&](std::int32_t index, bool forSure) {
        if (forSure || frustum.BoxMayCollide(octree.ShapeItems().GetItem(index)->BoundingBox()))
            in[static_cast<std::size_t>(index)] = true;
    });
    std::vector<std::int32_t> indexes;
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i])
            indexes.push_back(static_cast<std::int32_t>(i));
    return indexes;
}

TEST(SceneSpatial, RenderingOctreeFindsInViewExactlyTheShapesWhoseBoxesAreInView)
{
    TTestScene scene;
    scene.Load(FlatRowsOfBoxes(64, 24));
    scene.SetSpatial(Bit(ssRendering));
    TShapeOctree* octree = scene.OctreeRendering();
    ASSERT_NE(octree, nullptr);
    ASSERT_EQ(octree->ShapeItems().Count(), 64 * 24);
    const struct {
        const char* Name;
        TVector3Single Eye, Direction;
        float FieldOfView;
    } views[] = {
        {"all from above", {32, 36, 200}, {0, 0, -1}, 60},      {"a corner, near", {4, 6, 6}, {0, 0, -1}, 50},
        {"the middle, narrow", {31.5f, 35, 30}, {0, 0, -1}, 8}, {"along the rows", {-10, 34.5f, 0}, {1, 0, 0}, 20},
        {"slanting across", {70, -20, 15}, {-1, 1, -0.4f}, 35}, {"away from all", {32, 36, 20}, {0, 0, 1}, 60},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.Name);
        TFrustum frustum;
        frustum.InitFromMatrices(PerspectiveProjMatrixDeg(view.FieldOfView, 1, 0.1f, 500),
                                 LookDirMatrix(view.Eye, view.Direction, {0, 0, 1}));
        std::vector<std::int32_t> byBoxes;
        for (std::int32_t i = 0; i < octree->ShapeItems().Count(); ++i)
            if (frustum.BoxMayCollide(octree->ShapeItems().GetItem(i)->BoundingBox()))
                byBoxes.push_back(i);
        EXPECT_EQ(InViewThroughOctree(*octree, frustum), byBoxes);
    }
}

TEST(SceneSpatial, RenderingOctreeKeepsFlatRowsOfShapesInFewLeavesEach)
{
    TTestScene scene;
    scene.Load(FlatRowsOfBoxes(64, 24));
    scene.SetSpatial(Bit(ssRendering));
    std::int64_t leafEntries = 0;
    std::vector<const TOctreeNode*> nodes{scene.OctreeRendering()->Root()};
    while (!nodes.empty()) {
        const TOctreeNode* node = nodes.back();
        nodes.pop_back();
        if (node->IsLeaf())
            leafEntries += node->ItemsCount();
        else
            for (std::int32_t bits = 0; bits < 8; ++bits)
                nodes.push_back(node->SubNodeAt(bits));
    }
    EXPECT_LE(static_cast<float>(leafEntries) / (64 * 24), RenderingShapeDuplicationLimit);
}

// --- shadow volume data

TEST(SceneSpatial, ClosedCubeHasOnlyManifoldEdges)
{
    TTestScene scene;
    scene.Load(Cube);
    ASSERT_EQ(scene.ShadowCasterTriangles()->Count(), 12);
    EXPECT_EQ(scene.ShadowCasterTriangles()->OpaqueCount, 12);
    EXPECT_EQ(scene.ManifoldEdges()->Count(), 18);
    EXPECT_EQ(scene.BorderEdges()->Count(), 0);
    for (const TManifoldEdge& e : scene.ManifoldEdges()->GetList()) {
        const TTriangle3Single& first = scene.ShadowCasterTriangles()->L()[e.FirstTriangle];
        EXPECT_TRUE(VectorsPerfectlyEqual(first[e.EdgeSlot], e.FromPoint));
        EXPECT_TRUE(VectorsPerfectlyEqual(first[(e.EdgeSlot + 1) % 3], e.ToPoint));
        EXPECT_NE(e.FirstTriangle, e.SecondTriangle);
    }

    TTestScene single;
    single.Load("Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } "
                "coordIndex [ 0 1 2 ] } }");
    EXPECT_EQ(single.ManifoldEdges()->Count(), 0);
    ASSERT_EQ(single.BorderEdges()->Count(), 3);
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(single.BorderEdges()->L()[i].EdgeSlot, i);
}

TEST(SceneSpatial, TransparentShadowCastersComeLast)
{
    TTestScene scene;
    scene.Load("Shape { appearance Appearance { material Material { transparency 0.5 } } geometry " + CubeGeometry
               + " } Transform { translation 5 0 0 children " + Cube + " }");
    TTrianglesShadowCastersList* triangles = scene.ShadowCasterTriangles();
    ASSERT_EQ(triangles->Count(), 24);
    EXPECT_EQ(triangles->OpaqueCount, 12);
    EXPECT_GE(triangles->L()[0][0][0], 5);
    EXPECT_LE(triangles->L()[12][0][0], 2);
}

// The pairing as a plain linear search over the open edges.
void LinearEdges(const TTrianglesShadowCastersList& triangles, std::vector<TManifoldEdge>& manifold,
                 std::vector<TBorderEdge>& border)
{
    std::vector<TManifoldEdge> candidates;
    for (std::int32_t t = 0; t < triangles.Count(); ++t)
        for (std::int32_t slot = 0; slot < 3; ++slot) {
            const TVector3Single& a = triangles.L()[t][slot];
            const TVector3Single& b = triangles.L()[t][(slot + 1) % 3];
            std::size_t i = 0;
            while (i < candidates.size()
                   && !(VectorsPerfectlyEqual(candidates[i].FromPoint, b)
                        && VectorsPerfectlyEqual(candidates[i].ToPoint, a)))
                ++i;
            if (i < candidates.size()) {
                candidates[i].SecondTriangle = t;
                manifold.push_back(candidates[i]);
                candidates[i] = candidates.back();
                candidates.pop_back();
            } else {
                candidates.push_back({slot, t, 0, a, b});
            }
        }
    for (const TManifoldEdge& c : candidates)
        border.push_back({c.EdgeSlot, c.FirstTriangle});
}

TEST(SceneSpatial, EdgePairingMatchesTheLinearSearch)
{
    // A grid's triangles on few points, with some triangles repeated and
    // flipped, so edges are shared by one, two or three triangles.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> coordinate(0, 3);
    TTrianglesShadowCastersList triangles;
    for (int i = 0; i < 300; ++i) {
        auto point = [&] { return TVector3Single{float(coordinate(random)), float(coordinate(random)), 0}; };
        *triangles.AddNew() = {{point(), point(), point()}};
    }
    TManifoldEdgeList manifold;
    TBorderEdgeList border;
    CalculateShadowEdges(triangles, manifold, border);
    std::vector<TManifoldEdge> expectedManifold;
    std::vector<TBorderEdge> expectedBorder;
    LinearEdges(triangles, expectedManifold, expectedBorder);
    ASSERT_EQ(manifold.Count(), static_cast<std::int32_t>(expectedManifold.size()));
    ASSERT_EQ(border.Count(), static_cast<std::int32_t>(expectedBorder.size()));
    EXPECT_GT(manifold.Count(), 50);
    for (std::int32_t i = 0; i < manifold.Count(); ++i) {
        const TManifoldEdge& got = manifold.L()[i];
        const TManifoldEdge& want = expectedManifold[static_cast<std::size_t>(i)];
        EXPECT_EQ(got.EdgeSlot, want.EdgeSlot) << i;
        EXPECT_EQ(got.FirstTriangle, want.FirstTriangle) << i;
        EXPECT_EQ(got.SecondTriangle, want.SecondTriangle) << i;
    }
    for (std::int32_t i = 0; i < border.Count(); ++i) {
        EXPECT_EQ(border.L()[i].EdgeSlot, expectedBorder[static_cast<std::size_t>(i)].EdgeSlot) << i;
        EXPECT_EQ(border.L()[i].Triangle, expectedBorder[static_cast<std::size_t>(i)].Triangle) << i;
    }
}

TEST(SceneSpatial, SharedEdgesAreNotFreedByTheScene)
{
    TTestScene owner, borrower;
    owner.Load(Cube);
    borrower.Load(Cube);
    borrower.ShareEdges(owner.ManifoldEdges(), owner.BorderEdges());
    EXPECT_EQ(borrower.ManifoldEdges(), owner.ManifoldEdges());
    borrower.GeometryChanged(gcEverything, nullptr);  // drops the borrowed lists, frees nothing
    EXPECT_NE(borrower.ManifoldEdges(), owner.ManifoldEdges());
    EXPECT_EQ(owner.ManifoldEdges()->Count(), 18);
}

TEST(SceneSpatial, MainLightIsTheFirstWithBothShadowFields)
{
    struct TCase {
        std::string Lights;
        bool Found;
        TVector4Single Vector;
    };
    const TCase cases[] = {
        {"PointLight { location 1 2 3 }", false, {}},
        {"Transform { translation 10 0 0 children SpotLight { location 1 2 3 shadowVolumes TRUE "
         "shadowVolumesMain TRUE } }",
         true,
         {11, 2, 3, 1}},
        {"DirectionalLight { direction 0 0 -2 shadowVolumes TRUE } "
         "DirectionalLight { direction 0 -3 0 shadowVolumes TRUE shadowVolumesMain TRUE }",
         true,
         {0, -1, 0, 0}},
    };
    for (const TCase& c : cases) {
        TTestScene scene;
        scene.Load(c.Lights + " " + Cube);
        TVector4Single light{9, 9, 9, 9};
        ASSERT_EQ(scene.MainLightForShadows(light), c.Found) << c.Lights;
        if (c.Found) {
            for (int k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(light[k], c.Vector[k]) << c.Lights << " " << k;
        }
    }
}

// The main light as the rebuild's traversal left it, with the graph
// changed after the load or not, is the one a walk over the graph finds.
TEST(SceneSpatial, MainLightFromTheRebuildIsTheOneAWalkFinds)
{
    const std::string main = " shadowVolumes TRUE shadowVolumesMain TRUE ";
    struct TCase {
        std::string Name;
        std::string Scene;
        bool Found;
        TVector4Single Vector;
        // A field of a named node ("Node.field") given a value after the load, before the first question.
        std::string Field = "";
        std::string Value = "";
    };
    const TCase cases[] = {
        {"under a Transform",
         "Transform { translation 10 0 0 children PointLight { location 1 2 3" + main + "} }",
         true,
         {11, 2, 3, 1}},
        {"the chosen Switch child",
         "Switch { whichChoice 1 choice [ PointLight { location 1 0 0" + main + "} PointLight { location 2 0 0" + main
             + "} ] }",
         true,
         {2, 0, 0, 1}},
        {"past the first level of an LOD",
         "LOD { level [ Group { } PointLight { location 3 0 0" + main + "} ] } PointLight { location 4 0 0" + main
             + "}",
         true,
         {4, 0, 0, 1}},
        {"in an Inline's file",
         "Transform { translation 0 1 0 children Inline { url \"inner.wrl\" } }",
         true,
         {7, 1, 0, 1}},
        {"in a PROTO body",
         "PROTO Lamp [ ] { Transform { translation 0 6 0 children PointLight {" + main + "} } } Lamp { }",
         true,
         {0, 6, 0, 1}},
        {"held by a Script only", "Script { field SFNode held PointLight {" + main + "} }", false, {}},
        {"moved before the first question",
         "DEF Moving Transform { children PointLight { location 1 0 0" + main + "} }",
         true,
         {1, 5, 0, 1},
         "Moving.translation",
         "0 5 0"},
        {"another Switch child chosen before the first question",
         "DEF Choice Switch { whichChoice 0 choice [ PointLight { location 1 0 0" + main
             + "} PointLight { location 2 0 0" + main + "} ] }",
         true,
         {2, 0, 0, 1},
         "Choice.whichChoice",
         "1"},
        {"made the main light before the first question",
         "DirectionalLight { direction 0 -3 0 shadowVolumes TRUE } DEF Late DirectionalLight { direction 0 0 -2 "
         "shadowVolumes TRUE }",
         true,
         {0, 0, -1, 0},
         "Late.shadowVolumesMain",
         "TRUE"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        x3d_test::TScratchFolder folder;
        folder.WriteFile("inner.wrl", "#VRML V2.0 utf8\nPointLight { location 7 0 0" + main + "}");
        folder.WriteFile("scene.wrl", "#VRML V2.0 utf8\n" + c.Scene + " DEF Flip Switch { } " + Cube);
        TTestScene scene;
        scene.LoadURL("file://" + (folder.Path / "scene.wrl").string(), false, true);
        if (!c.Field.empty()) {
            const std::size_t dot = c.Field.find('.');
            TX3DField* field = scene.RootNode()
                                   ->FindNode(&TX3DNode::ClassInfo, c.Field.substr(0, dot), false)
                                   ->FindField(c.Field.substr(dot + 1));
            const std::unique_ptr<TX3DField> value(field->FieldClass()->CreateUndefined(nullptr, "", false));
            x3d_test::ParseInto(*value, c.Value);
            field->Send(*value);
        }
        TVector4Single light{9, 9, 9, 9};
        ASSERT_EQ(scene.MainLightForShadows(light), c.Found);
        for (int k = 0; k < 4 && c.Found; ++k)
            EXPECT_FLOAT_EQ(light[k], c.Vector[k]) << k;

        // Another Switch choice: the main light is looked for over the graph.
        static_cast<TSwitchNode*>(scene.RootNode()->FindNode(&TSwitchNode::ClassInfo, "Flip", false))
            ->FdWhichChoice->NotifyChanged();
        TVector4Single walked{9, 9, 9, 9};
        ASSERT_EQ(scene.MainLightForShadows(walked), c.Found);
        for (int k = 0; k < 4 && c.Found; ++k)
            EXPECT_FLOAT_EQ(walked[k], light[k]) << k;
    }
}

TEST(SceneSpatial, TheMainLightFollowsATransformationChangedAfterItWasFound)
{
    TTestScene scene;
    scene.Load("DEF Moving Transform { children PointLight { location 1 0 0 shadowVolumes TRUE shadowVolumesMain TRUE "
               "} } "
               + Cube);
    auto* moving =
        static_cast<TTransformNode*>(scene.RootNode()->FindNode(&TTransformNode::ClassInfo, "Moving", false));
    for (const float y : {0.0f, 5.0f, -2.0f}) {
        moving->FdTranslation->Send(TSFVec3f(nullptr, "", {0, y, 0}));
        TVector4Single light{9, 9, 9, 9};
        ASSERT_TRUE(scene.MainLightForShadows(light));
        EXPECT_FLOAT_EQ(light[1], y);
        EXPECT_FLOAT_EQ(light[0], 1);
    }
}

}  // namespace

namespace {

TEST(SceneSpatial, CoordinatesThatAreNotFiniteStayOutOfBoxesAndOctrees)
{
    TWarningCatcher warnings;
    TTestScene scene;
    scene.Load(Cube
               + " Shape { geometry IndexedFaceSet { coord DEF C Coordinate { point [ 0 0 0, 5 0 0, 5 5 0 ] } "
                 "coordIndex [ 0 1 2 ] } }");
    auto* coordinate =
        static_cast<TCoordinateNode*>(scene.RootNode()->FindNode(&TCoordinateNode::ClassInfo, "C", false));
    coordinate->FdPoint->Items().L()[1] = {std::numeric_limits<float>::infinity(), 0, 0};
    scene.ChangedAll();
    const TBox3D box = scene.BoundingBox();
    EXPECT_EQ(box[1][0], 2);
    EXPECT_EQ(box[1][2], 2);

    scene.SetSpatial(Bit(ssCollidableTriangles) | Bit(ssRendering));
    EXPECT_EQ(scene.OctreeCollidableTriangles()->CountTriangles(), 12);
    EXPECT_EQ(scene.OctreeRendering()->Root()->ItemsCount(), 1);
    EXPECT_FALSE(Warnings().empty());
}

}  // namespace

namespace {

// A fan, strip or line set whose first range is too short to draw: the
// next range is picked and collided with from its own vertices, and the
// skipped points (far up at 5 5) make no triangles.
TEST(SceneSpatial, RangesAfterASkippedOneCollideWithTheirOwnVertices)
{
    const std::string folder = std::string(MIRVALE_TEST_DATA_DIR) + "/view/drawn/";
    const struct {
        const char* File;
        std::vector<TVector3Single> Hits, Misses;
    } cases[] = {
        // The triangle (2, 3, 4); the short fan (0, 1) would have made (0, 2, 3).
        {"fan_after_short_fan.x3dv", {{0.2f, 0.2f, 5}, {0.1f, 0.8f, 5}}, {{0.8f, 0.8f, 5}}},
        // The unit squares of the fan (moved to x -1.5) and the strip (to x 0.5),
        // and where triangles to the skipped points would lie.
        {"fanskip.x3dv",
         {{-1.2f, 0.2f, 5}, {-0.8f, 0.8f, 5}, {0.8f, 0.2f, 5}, {1.2f, 0.8f, 5}},
         {{0.5f, 1.7f, 5}, {2.5f, 1.7f, 5}, {1.5f, 3, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TTestScene scene;
        scene.LoadURL(folder + c.File);
        scene.SetSpatial(Bit(ssCollidableTriangles) | Bit(ssVisibleTriangles));
        for (const TVector3Single& from : c.Hits) {
            std::unique_ptr<TRayCollision> hit = scene.RayCollision(from, {0, 0, -1}, NoneIgnored);
            ASSERT_NE(hit, nullptr) << from[0] << " " << from[1];
            EXPECT_NEAR(hit->FirstNode().HitPoint[2], 0, 1e-5f);
            EXPECT_TRUE(scene.SegmentCollision(from, {from[0], from[1], -5}, NoneIgnored, true));
        }
        for (const TVector3Single& from : c.Misses) {
            EXPECT_EQ(scene.RayCollision(from, {0, 0, -1}, NoneIgnored), nullptr) << from[0] << " " << from[1];
            EXPECT_FALSE(scene.SegmentCollision(from, {from[0], from[1], -5}, NoneIgnored, true));
        }
    }
}

TEST(SceneSpatial, FlatShapeOnAMiddlePlaneIsStoredOnBothSides)
{
    TTestScene scene;
    scene.Load(Cube + " Transform { translation 0.2 0.2 1 scale 0.1 0.1 0.1 children Shape { geometry QUAD } }");
    scene.ShapeOctreeLimits = {1, 1};
    scene.SetSpatial(Bit(ssRendering));
    TShapeOctree* octree = scene.OctreeRendering();
    ASSERT_NE(octree, nullptr);
    ASSERT_FALSE(octree->Root()->IsLeaf());
    EXPECT_EQ(octree->Root()->ItemsCount(), 2);  // inner nodes keep what passed through
    std::vector<int> withQuad;
    for (int bits = 0; bits < 8; ++bits) {
        const TOctreeItemIndexes* items = octree->Root()->SubNodeAt(bits)->ItemIndexes();
        if (std::find(items->begin(), items->end(), 1) != items->end())
            withQuad.push_back(bits);
    }
    EXPECT_EQ(withQuad, (std::vector<int>{0b000, 0b001}));

    // Everything in view: each shape once, for sure, from the root's own list.
    TFrustum frustum;
    frustum.InitFromMatrices(PerspectiveProjMatrixDeg(90, 1, 1, 100), LookAtMatrix({1, 1, 20}, {1, 1, 0}, {0, 1, 0}));
    std::vector<std::int32_t> seen;
    octree->ForEachItemInFrustum(frustum, [&](std::int32_t index, bool forSure) {
        EXPECT_TRUE(forSure);
        seen.push_back(index);
    });
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1}));
}

TEST(SceneSpatial, PreparedStructuresAndReleasedShadowData)
{
    TTestScene scene;
    scene.Load(Cube);
    scene.SetSpatial(Bit(ssCollidableTriangles));
    scene.PrepareResources(prBoundingBox | prManifoldAndBorderEdges | prSpatial, false, nullptr);
    EXPECT_EQ(scene.RebuildDepth(), 0);
    EXPECT_EQ(scene.OctreeCollidableTriangles()->CountTriangles(), 12);
    EXPECT_EQ(scene.ManifoldEdges()->Count(), 18);
    scene.ReleaseResources((1u << frShadowCasterTriangles) | (1u << frManifoldAndBorderEdges)
                           | (1u << frTextureImages));
    EXPECT_EQ(scene.BorderEdges()->Count(), 0);
    EXPECT_EQ(scene.ManifoldEdges()->Count(), 18);
    EXPECT_EQ(scene.ShadowCasterTriangles()->Count(), 12);
}

}  // namespace

namespace {

// The engine's octree-properties node tunes the scene's octree (through the
// bound extended NavigationInfo) and a shape's own one; -1 keeps a limit.
TEST(SceneSpatial, OctreePropertiesNodesTuneTheLimits)
{
    TTestScene scene;
    scene.Load("TovelNavigationInfo { octreeCollidableTriangles TovelOctreeProperties { maxDepth 3 } }\n"
               "Shape { octreeTriangles TovelOctreeProperties { leafCapacity 7 } geometry "
               + CubeGeometry + " }");
    scene.SetSpatial(Bit(ssCollidableTriangles));
    TTriangleOctree* sceneOctree = scene.OctreeCollidableTriangles();
    ASSERT_NE(sceneOctree, nullptr);
    EXPECT_EQ(sceneOctree->MaxDepth(), 3);
    EXPECT_EQ(sceneOctree->LeafCapacity(), scene.TriangleOctreeLimits.LeafCapacity);

    TShape* shape = AllShapes(scene).front();
    shape->SetSpatialStructures(1u << sssTriangleOctree);
    ASSERT_NE(shape->OctreeTriangles(), nullptr);
    EXPECT_EQ(shape->OctreeTriangles()->MaxDepth(), 10);
    EXPECT_EQ(shape->OctreeTriangles()->LeafCapacity(), 7);
}

}  // namespace
