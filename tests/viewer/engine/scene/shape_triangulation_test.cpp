#include "scene_core_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace scene_test;

namespace {

// A closed cube [0, 2]^3 of 12 triangles, every one wound counter-clockwise seen from outside.
const std::string ClosedCube =
    "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 2 0 0, 2 2 0, 0 2 0, "
    "0 0 2, 2 0 2, 2 2 2, 0 2 2 ] } coordIndex [ "
    "0 2 1 -1 0 3 2 -1 4 5 6 -1 4 6 7 -1 0 1 5 -1 0 5 4 -1 "
    "1 2 6 -1 1 6 5 -1 2 3 7 -1 2 7 6 -1 3 0 4 -1 3 4 7 -1 ] } }";

struct TCollected {
    std::vector<TTriangle3Single> Positions;
    std::vector<TTriangle3Single> Normals;
    std::vector<TFaceIndex> Faces;
};

TTriangleHandler Collect(TCollected& into)
{
    return [&into](TShape*, const TTriangle3Single& position, const TTriangle3Single& normal, const TTriangle4Single&,
                   const TFaceIndex& face) {
        into.Positions.push_back(position);
        into.Normals.push_back(normal);
        into.Faces.push_back(face);
    };
}

TShape& FirstShape(TTestScene& scene)
{
    TShapeTreeIterator it(scene.ShapeTree(), false);
    EXPECT_TRUE(it.Advance());
    return *it.Current();
}

bool AxisAligned(const TVector3Single& n)
{
    int ones = 0;
    for (int k = 0; k < 3; ++k)
        ones += std::fabs(std::fabs(n[k]) - 1) < 1e-6f ? 1 : (std::fabs(n[k]) < 1e-6f ? 0 : 10);
    return ones == 1;
}

TEST(ShapeTriangulation, StripAlternatesItsWinding)
{
    TTestScene scene;
    scene.Load("Shape { geometry TriangleStripSet { stripCount [ 5 ] coord Coordinate { point [ "
               "0 0 0, 0 1 0, 1 0 0, 1 1 0, 2 0 0 ] } } }");
    TCollected got;
    FirstShape(scene).LocalTriangulate(false, Collect(got));
    // The corners by their x + 10 y, to name the vertices 0 .. 4.
    const std::vector<std::array<int, 3>> expected = {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}};
    const TVector3Single points[5] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    ASSERT_EQ(got.Positions.size(), expected.size());
    for (std::size_t t = 0; t < expected.size(); ++t)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(VectorsPerfectlyEqual(got.Positions[t][c], points[expected[t][static_cast<std::size_t>(c)]]))
                << t << " " << c;
}

TEST(ShapeTriangulation, WorldTrianglesMoveWithTheTransformAndNormalsStayLocal)
{
    TTestScene scene;
    scene.Load("Transform { translation 10 0 0 children Shape { geometry QUAD } }");
    TShape& shape = FirstShape(scene);
    TCollected local, world;
    shape.LocalTriangulate(false, Collect(local));
    shape.WorldTriangulate(false, Collect(world));
    ASSERT_EQ(local.Positions.size(), 2u);
    ASSERT_EQ(world.Positions.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t)
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(world.Positions[t][c][0], local.Positions[t][c][0] + 10);
            EXPECT_TRUE(VectorsPerfectlyEqual(world.Normals[t][c], local.Normals[t][c]));
        }
    EXPECT_EQ(local.Faces[0].IndexBegin, 0);
}

TEST(ShapeTriangulation, OctreeAfterACoordinateChangeHoldsTheBoxOnly)
{
    TTestScene scene;
    scene.Load(ClosedCube);
    TShape& shape = FirstShape(scene);
    EXPECT_EQ(shape.OctreeTriangles(), nullptr);  // not asked for
    shape.SetSpatialStructures(1u << sssTriangleOctree);
    ASSERT_NE(shape.OctreeTriangles(), nullptr);
    EXPECT_EQ(shape.OctreeTriangles()->CountTriangles(), 12);
    EXPECT_EQ(shape.OctreeTriangles()->MaxDepth(), 10);
    EXPECT_EQ(shape.OctreeTriangles()->LeafCapacity(), 32);
    EXPECT_FALSE(shape.DetectedDynamic());

    shape.ApplyChanges(false, TX3DChanges{chCoordPoints});
    EXPECT_TRUE(shape.DetectedDynamic());
    EXPECT_FALSE(shape.HasTriangleOctree());
    TTriangleOctree* boxOctree = shape.OctreeTriangles();
    ASSERT_NE(boxOctree, nullptr);
    ASSERT_EQ(boxOctree->CountTriangles(), 12);
    for (const TTriangle& t : boxOctree->Triangles().GetList()) {
        const TVector3Single normal{t.LocalGeom.Plane[0], t.LocalGeom.Plane[1], t.LocalGeom.Plane[2]};
        EXPECT_TRUE(AxisAligned(normal)) << VectorToRawStr(normal);
    }
    // The handler sees the unit axis as every corner's normal, on both faces.
    TCollected box;
    BoxTriangles(&shape, Box3D({0, 0, 0}, {1, 2, 3}), Collect(box));
    ASSERT_EQ(box.Positions.size(), 12u);
    for (std::size_t t = 0; t < 12; ++t) {
        TVector3Single axis{0, 0, 0};
        axis[static_cast<int>(t / 4)] = 1;
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(VectorsPerfectlyEqual(box.Normals[t][c], axis)) << t;
        EXPECT_EQ(box.Faces[t].IndexBegin, -1);
    }
}

// The triangle octree reads positions alone from the arrays: its records
// are LocalTriangulate's triangles in order, less the degenerate ones, for
// every way the arrays are laid out (indexed or not, runs, texture units
// read, face indexes made).
TEST(ShapeTriangulation, OctreeHoldsTheTrianglesOfLocalTriangulateInOrder)
{
    const std::string points = "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 2 0 1, 2 2 1, 0 0 0 ] }";
    const std::string cases[] = {
        "IndexedFaceSet { " + points + " coordIndex [ 0 1 2 3 -1 1 4 5 2 -1 0 6 1 -1 ] }",
        "IndexedFaceSet { creaseAngle 1 convex FALSE " + points + " coordIndex [ 0 1 2 3 -1 1 4 5 2 ] }",
        // Smooth normals follow the coordinates: drawn through an index list.
        "IndexedFaceSet { creaseAngle 4 " + points + " coordIndex [ 3 2 5 -1 0 1 2 3 -1 1 4 5 2 ] }",
        "IndexedFaceSet { " + points
            + " texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1, 0 1, 2 0, 2 2, 0 0 ] } "
              "coordIndex [ 0 1 2 3 -1 3 2 5 ] }",
        "IndexedFaceSet { " + points
            + " texCoord TextureCoordinate3D { point [ 0 0 0, 1 0 0, 1 1 0 ] } "
              "texCoordIndex [ 0 1 2 -1 ] coordIndex [ 0 1 2 -1 ] }",
        "IndexedFaceSet { normalPerVertex FALSE normal Normal { vector [ 0 0 1, 0 1 0 ] } " + points
            + " coordIndex [ 0 1 2 -1 1 4 5 -1 ] }",
        "TriangleSet { " + points + " }",
        "IndexedTriangleSet { index [ 0 1 2 2 3 0 1 4 5 ] " + points + " }",
        "TriangleFanSet { fanCount [ 4 3 ] " + points + " }",
        "TriangleStripSet { stripCount [ 5 ] " + points + " }",
        "IndexedTriangleStripSet { index [ 0 1 3 2 -1 1 4 2 5 ] " + points + " }",
        "QuadSet { " + points + " }",
        "IndexedQuadSet { index [ 0 1 2 3 1 4 5 2 ] " + points + " }",
    };
    for (const std::string& geometry : cases) {
        TTestScene scene;
        scene.Load("Shape { appearance Appearance { texture ImageTexture { } } geometry " + geometry + " }");
        TShape& shape = FirstShape(scene);
        TCollected expected;
        shape.LocalTriangulate(false, Collect(expected));
        std::erase_if(expected.Positions, [](const TTriangle3Single& t) { return !TriangleNonDegenerate(t); });
        ASSERT_FALSE(expected.Positions.empty()) << geometry;
        shape.SetSpatialStructures(1u << sssTriangleOctree);
        ASSERT_NE(shape.OctreeTriangles(), nullptr) << geometry;
        const auto got = shape.OctreeTriangles()->Triangles().GetList();
        ASSERT_EQ(got.size(), expected.Positions.size()) << geometry;
        for (std::size_t t = 0; t < got.size(); ++t)
            for (int c = 0; c < 3; ++c)
                EXPECT_TRUE(VectorsPerfectlyEqual(got[t].LocalGeom.Points[c], expected.Positions[t][c]))
                    << geometry << " " << t << " " << c;
    }
}

TEST(ShapeTriangulation, OneNormalsListIsCachedPerKind)
{
    TTestScene scene;
    scene.Load("Shape { geometry QUAD }");
    TShape& shape = FirstShape(scene);
    const TVector3SingleList* smooth = shape.SmoothNormals(false);
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth->Count(), 4);  // one per coordinate
    EXPECT_EQ(shape.SmoothNormals(false), smooth);
    const TVector3SingleList* flat = shape.FlatNormals(false);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Count(), 1);  // one per face
    EXPECT_EQ(shape.FlatNormals(false), flat);
    const TVector3SingleList* crease = shape.CreaseNormals(false, 0.5f);
    ASSERT_NE(crease, nullptr);
    EXPECT_EQ(crease->Count(), 5);  // one per coordIndex position
    EXPECT_EQ(shape.CreaseNormals(false, 0.5f), crease);
    const TVector3SingleList* wider = shape.CreaseNormals(false, 0.7f);
    ASSERT_NE(wider, nullptr);
    EXPECT_EQ(shape.FlatNormals(false)->Count(), 1);
}

TEST(ShapeTriangulation, OneQueryTagAsksTheOctreeOnce)
{
    TTestScene scene;
    scene.Load("Shape { geometry QUAD }");
    TShape& shape = FirstShape(scene);
    shape.SetSpatialStructures(1u << sssTriangleOctree);
    TVector3Single hit;
    float distance = -1;
    const std::uint64_t tag = NewQueryTag();
    const TTriangle* first =
        shape.CachedRayCollision(hit, distance, {0, 0, 5}, {0, 0, -1}, true, nullptr, false, nullptr, tag);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(distance, 5);
    const std::int64_t tests = TriangleCollisionTestsCounter;
    distance = -1;
    // Another ray, the same tag: the first answer, no triangle tested.
    EXPECT_EQ(shape.CachedRayCollision(hit, distance, {9, 9, 9}, {1, 0, 0}, true, nullptr, false, nullptr, tag), first);
    EXPECT_FLOAT_EQ(distance, 5);
    EXPECT_EQ(TriangleCollisionTestsCounter, tests);

    const std::uint64_t missTag = NewQueryTag();
    EXPECT_EQ(
        shape.CachedSegmentCollision(hit, distance, {5, 5, 5}, {6, 6, 6}, false, nullptr, false, nullptr, missTag),
        nullptr);
    const std::int64_t afterMiss = TriangleCollisionTestsCounter;
    EXPECT_EQ(
        shape.CachedSegmentCollision(hit, distance, {0, 0, 1}, {0, 0, -1}, false, nullptr, false, nullptr, missTag),
        nullptr);
    EXPECT_EQ(TriangleCollisionTestsCounter, afterMiss);
    EXPECT_NE(shape.CachedSegmentCollision(hit, distance, {0, 0, 1}, {0, 0, -1}, false, nullptr, false, nullptr,
                                           NewQueryTag()),
              nullptr);
}

}  // namespace
