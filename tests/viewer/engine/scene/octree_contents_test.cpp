// The octrees of a generated scene hold exactly what they held when these
// expectations were taken: the same nodes with the same boxes, and in every
// node the same items in the same order; the triangle records in the same
// order too. A change of speed must never change an octree.
#include "tests/viewer/engine/scene/octree_contents.h"
#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using octree_test::TContentsHash;

constexpr TSceneSpatialStructures Bit(TSceneSpatialStructure s)
{
    return static_cast<TSceneSpatialStructures>(1u << s);
}

// Every octree of the scene, each as the hash of its contents.
struct TSceneOctreeHashes {
    std::uint64_t Rendering = 0, DynamicCollisions = 0, VisibleTriangles = 0, CollidableTriangles = 0,
                  ShapesOwnTriangles = 0;
    std::int64_t TriangleEntries = 0;
};

TSceneOctreeHashes HashesOf(TZidariSceneCore& scene)
{
    TSceneOctreeHashes result;
    scene.SetSpatial(Bit(ssRendering) | Bit(ssDynamicCollisions) | Bit(ssVisibleTriangles)
                     | Bit(ssCollidableTriangles));
    result.Rendering = octree_test::HashOf(*scene.OctreeRendering(), scene);
    // Small limits, so that leaves at the depth limit hold many items.
    scene.ShapeOctreeLimits = {2, 3};
    result.DynamicCollisions = octree_test::HashOf(*scene.OctreeDynamicCollisions(), scene);
    result.CollidableTriangles = octree_test::HashOf(*scene.OctreeCollidableTriangles(), scene);
    scene.TriangleOctreeLimits = {4, 3};
    result.VisibleTriangles = octree_test::HashOf(*scene.OctreeVisibleTriangles(), scene);
    TContentsHash shapes;
    TShapeTreeIterator it(scene.ShapeTree(), false);
    while (it.Advance()) {
        TTriangleOctree* own = it.Current()->OctreeTriangles();
        if (own) {
            shapes.Add(octree_test::HashOf(*own, scene));
            result.TriangleEntries += own->Triangles().Count();
        }
    }
    result.ShapesOwnTriangles = shapes.Value();
    return result;
}

std::string Hex(std::uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
    return text;
}

// Restores the machine's full count of threads after each test.
class OctreeContents : public ::testing::Test {
protected:
    void TearDown() override { SetWorkerThreadLimit(Cores); }
    const std::int32_t Cores = WorkerThreadCount();
};

// The contents as the builder of one item at a time left them, hashed in each build that
// CI and the ordinary build make: clang's instrumented -O1 code rounds some of the generated
// scene's floats (sphere and transform maths) otherwise than GCC's, so each compiler has its
// own figures; within one build every way of building must give them.
struct TExpectedHashes {
    const char* Rendering;
    const char* DynamicCollisions;
    const char* CollidableTriangles;
    const char* VisibleTriangles;
    const char* ShapesOwnTriangles;
};
#if defined(__clang__)
constexpr TExpectedHashes kExpected{"0x616b3eb5e5da5ead", "0x2ea8af52207624b4", "0xd7d0a2e7ef6ccfc2",
                                    "0x2e3a3949674e3fef", "0x506842c32778a941"};
#else
constexpr TExpectedHashes kExpected{"0x0ac38b5be8a55935", "0x60b7532059a42c1c", "0x5582fd2d183c325a",
                                    "0x3adf1dc0bebe71e9", "0x1fe6ba676cdb4e00"};
#endif

// Built on one thread and on all cores.
TEST_F(OctreeContents, TheGeneratedScenesOctreesHoldWhatTheyHeldBefore)
{
    for (std::int32_t threads : {1, Cores}) {
        SetWorkerThreadLimit(threads);
        std::unique_ptr<TZidariSceneCore> scene = octree_test::GeneratedScene();
        const TSceneOctreeHashes hashes = HashesOf(*scene);
        SCOPED_TRACE("threads " + std::to_string(threads));
        EXPECT_GT(hashes.TriangleEntries, 10000);
        EXPECT_EQ(Hex(hashes.Rendering), kExpected.Rendering);
        EXPECT_EQ(Hex(hashes.DynamicCollisions), kExpected.DynamicCollisions);
        EXPECT_EQ(Hex(hashes.CollidableTriangles), kExpected.CollidableTriangles);
        EXPECT_EQ(Hex(hashes.VisibleTriangles), kExpected.VisibleTriangles);
        EXPECT_EQ(Hex(hashes.ShapesOwnTriangles), kExpected.ShapesOwnTriangles);
    }
}

// One shape of small triangles scattered through a cube: long enough for
// its own tree and the scene's to be split among all cores.
std::unique_ptr<TZidariSceneCore> LargeShapeScene(std::int32_t triangles)
{
    TX3DRootNode* root = scene_test::ReadVrml97("Shape { geometry TriangleSet { coord DEF C Coordinate {} } }");
    auto* coordinate = static_cast<TCoordinateNode*>(root->FindNode(&TCoordinateNode::ClassInfo, "C", false));
    TVector3SingleList& points = coordinate->FdPoint->Items();
    points.SetCount(triangles * 3);
    octree_test::TSceneNumbers numbers;
    for (std::int32_t t = 0; t < triangles; ++t) {
        const TVector3Single a{numbers.Between(0, 4000) / 10.0f, numbers.Between(0, 4000) / 10.0f,
                               numbers.Between(0, 4000) / 10.0f};
        for (std::int32_t c = 0; c < 3; ++c)
            points.L()[t * 3 + c] = a
                + TVector3Single{numbers.Between(-10, 10) / 10.0f, numbers.Between(-10, 10) / 10.0f,
                                 numbers.Between(-10, 10) / 10.0f};
    }
    auto scene = std::make_unique<TZidariSceneCore>(nullptr);
    scene->LoadRootNode(root, true);
    return scene;
}

// The same trees on one thread and on all cores, and each the tree that
// appending the triangles one by one gives.
TEST_F(OctreeContents, ALargeShapesTreesAreTheSameOnOneThreadAndOnAllCoresAsOneByOne)
{
    std::uint64_t own[2] = {}, whole[2] = {};
    for (std::int32_t run = 0; run < 2; ++run) {
        SetWorkerThreadLimit(run == 0 ? 1 : Cores);
        std::unique_ptr<TZidariSceneCore> scene = LargeShapeScene(70000);
        scene->SetSpatial(Bit(ssDynamicCollisions) | Bit(ssCollidableTriangles));
        TShapeTreeIterator it(scene->ShapeTree(), false);
        ASSERT_TRUE(it.Advance());
        TTriangleOctree& shapeTree = *it.Current()->OctreeTriangles();
        TTriangleOctree& sceneTree = *scene->OctreeCollidableTriangles();
        own[run] = octree_test::HashOf(shapeTree, *scene);
        whole[run] = octree_test::HashOf(sceneTree, *scene);
        if (run == 1)
            continue;
        for (TTriangleOctree* built : {&shapeTree, &sceneTree}) {
            TTriangleOctree oneByOne({built->MaxDepth(), built->LeafCapacity()}, built->Root()->Box());
            for (const TTriangle& t : built->Triangles().GetList())
                oneByOne.AppendTriangle(t.Shape, t.LocalGeom.Points);
            EXPECT_EQ(octree_test::HashOf(oneByOne, *scene), octree_test::HashOf(*built, *scene));
        }
    }
    EXPECT_EQ(own[0], own[1]);
    EXPECT_EQ(whole[0], whole[1]);
}

// Shapes of their own geometry, shapes sharing one geometry node, geometry
// through a proxy, and shapes whose triangulation warns (a coordinate index
// beyond the points), some of them sharing the warning field.
std::string ShapesThatWarnText()
{
    octree_test::TSceneNumbers numbers;
    std::string text = "DEF S Transform { children Shape { geometry DEF SHARED IndexedFaceSet { coord Coordinate "
                       "{ point [ 0 0 0, 1 0 0, 1 1 0, 0 1 1 ] } coordIndex [ 0 1 2 -1 0 2 9 -1 1 2 3 -1 ] } } }\n";
    for (int s = 0; s < 120; ++s) {
        text += "Transform { translation " + numbers.Point(40) + " children ";
        if (s % 9 == 0) {
            text += "USE S }\n";
            continue;
        }
        if (s % 11 == 0) {
            text +=
                "Shape { geometry ElevationGrid { xDimension 4 zDimension 3 height [ 0 1 0 2 1 0 1 1 0 2 1 0 ] } } }\n";
            continue;
        }
        const int points = numbers.Between(8, 30);
        text += "Shape { geometry IndexedFaceSet { coord Coordinate { point [";
        for (int p = 0; p < points; ++p)
            text += ' ' + numbers.Point(5) + ',';
        text += "] } coordIndex [";
        for (int f = 0; f < points; ++f) {
            for (int c = 0; c < 3; ++c)
                text += ' ' + std::to_string(numbers.Between(0, points - 1));
            text += " -1";
        }
        if (s % 5 == 0)
            text += ' ' + std::to_string(points + s) + " 0 1 -1";
        text += "] } } }\n";
    }
    return text;
}

// The shapes' own trees made on all cores are those of one shape after the
// other, and the warnings of their triangulations come in the same order.
TEST_F(OctreeContents, ShapesTriangulatedSideBySideGiveTheTreesAndWarningsOfOneAfterTheOther)
{
    std::vector<std::string> warnings[2];
    std::vector<std::uint64_t> trees[2];
    for (std::int32_t run = 0; run < 2; ++run) {
        SetWorkerThreadLimit(run == 0 ? 1 : Cores);
        scene_test::TWarningCatcher catcher;
        auto scene = std::make_unique<TZidariSceneCore>(nullptr);
        scene->LoadRootNode(scene_test::ReadVrml97(ShapesThatWarnText()), true);
        scene->SetSpatial(Bit(ssDynamicCollisions));
        warnings[run] = scene_test::Warnings();
        TShapeTreeIterator it(scene->ShapeTree(), false);
        while (it.Advance())
            if (TTriangleOctree* own = it.Current()->OctreeTriangles())
                trees[run].push_back(octree_test::HashOf(*own, *scene));
    }
    // One for each geometry node with a wrong index, however many shapes use it.
    EXPECT_EQ(warnings[0].size(), 20u);
    EXPECT_EQ(warnings[1], warnings[0]);
    EXPECT_EQ(trees[0].size(), 121u);  // every shape, the warning ones too
    EXPECT_EQ(trees[1], trees[0]);
}

// What the shapes' own trees start from, per shape: its local box and
// triangle count, then its tree; with the warnings of the whole build.
struct TShapesMeasured {
    std::vector<std::string> Warnings;
    std::vector<std::array<float, 6>> Boxes;
    std::vector<std::int32_t> Triangles;
    std::vector<std::uint64_t> Trees;
};

// The limits, boxes and counts of shapes whose proxies are known before the
// trees (the viewer's case: the scene's box is asked for first) are measured
// side by side; those of the others one after the other, as are all the
// shapes of a geometry node when one of them is not known. Either way every
// shape measures and warns as when one shape follows the other.
TEST_F(OctreeContents, ShapesMeasuredSideBySideMeasureAndWarnAsOneAfterTheOther)
{
    std::vector<TShapesMeasured> runs;
    for (bool proxiesKnown : {false, true})
        for (std::int32_t threads : {1, Cores}) {
            SetWorkerThreadLimit(threads);
            TShapesMeasured measured;
            scene_test::TWarningCatcher catcher;
            auto scene = std::make_unique<TZidariSceneCore>(nullptr);
            // Limits that warn too, some of them shared.
            scene->LoadRootNode(
                scene_test::ReadVrml97(ShapesThatWarnText()
                                       + "Shape { octreeTriangles DEF OP TovelOctreeProperties { maxDepth -4 } "
                                         "geometry QUAD }\nShape { octreeTriangles USE OP geometry QUAD }\n"
                                         "Shape { octreeTriangles TovelOctreeProperties { leafCapacity -2 } "
                                         "geometry QUAD }\n"),
                true);
            if (proxiesKnown) {
                // All but the last shape of the node that the USE'd Transform
                // shares: its field warns for the first shapes only, so a
                // shape measured out of turn would take another's warning.
                std::vector<TShape*> shapes;
                TShapeTreeIterator it(scene->ShapeTree(), false);
                while (it.Advance())
                    shapes.push_back(it.Current());
                TShape* lastShared = nullptr;
                for (TShape* shape : shapes)
                    if (shape->SourceGeometry()->NodeName == "SHARED")
                        lastShared = shape;
                ASSERT_NE(lastShared, nullptr);
                for (TShape* shape : shapes)
                    if (shape != lastShared) {
                        shape->Geometry(false);
                        shape->Geometry(true);
                    }
            }
            scene->SetSpatial(Bit(ssDynamicCollisions));
            measured.Warnings = scene_test::Warnings();
            TShapeTreeIterator it(scene->ShapeTree(), false);
            while (it.Advance()) {
                TShape* shape = it.Current();
                const TBox3D box = shape->LocalBoundingBox();
                measured.Boxes.push_back({box[0][0], box[0][1], box[0][2], box[1][0], box[1][1], box[1][2]});
                measured.Triangles.push_back(shape->TriangleCount(false));
                measured.Trees.push_back(octree_test::HashOf(*shape->OctreeTriangles(), *scene));
            }
            runs.push_back(measured);
        }
    EXPECT_GT(runs[0].Warnings.size(), 20u);
    EXPECT_EQ(runs[0].Trees.size(), 124u);
    for (std::size_t run = 1; run < runs.size(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_EQ(runs[run].Warnings, runs[0].Warnings);
        EXPECT_EQ(runs[run].Boxes, runs[0].Boxes);
        EXPECT_EQ(runs[run].Triangles, runs[0].Triangles);
        EXPECT_EQ(runs[run].Trees, runs[0].Trees);
    }
}

}  // namespace
