#include "scene_core_test_support.h"

#include "viewer/engine/scene/normals_generation.h"
#include "viewer/engine/scene/shape.h"

#include "vector_comparison.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scene_test;

namespace {

TLongIntList Indexes(std::initializer_list<std::int32_t> items)
{
    TLongIntList list;
    for (std::int32_t i : items)
        list.Add(i);
    return list;
}

// The unit cube as six counter-clockwise quads (seen from outside).
struct TCube {
    TVector3SingleList Coords;
    TLongIntList CoordIndex;
    TCube()
    {
        for (int i = 0; i < 8; ++i)
            Coords.Add({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), static_cast<float>((i >> 2) & 1)});
        CoordIndex =
            Indexes({0, 2, 3, 1, -1, 4, 5, 7, 6, -1, 0, 1, 5, 4, -1, 2, 6, 7, 3, -1, 0, 4, 6, 2, -1, 1, 3, 7, 5, -1});
    }
};

}  // namespace

TEST(FlatNormals, OneEntryPerFaceIncludingEmptyRuns)
{
    TVector3SingleList coords;
    for (int i = 0; i < 6; ++i)
        coords.Add({static_cast<float>(i % 2), static_cast<float>(i / 2 % 2), 0});
    const TLongIntList faces = Indexes({0, 1, 3, -1, -1, 0, 1, 3});
    const auto normals = ComputeFlatNormals(faces, coords, true, true);
    ASSERT_EQ(normals->Count(), 3);
    EXPECT_EQ((*normals)[0], (TVector3Single{0, 0, 1}));
    EXPECT_EQ((*normals)[1], (TVector3Single{0, 0, 0}));
    EXPECT_EQ((*normals)[2], (TVector3Single{0, 0, 1}));
    const auto turned = ComputeFlatNormals(faces, coords, false, false);
    EXPECT_EQ((*turned)[2], (TVector3Single{0, 0, -1}));
}

TEST(CreaseNormals, CubeCornersAreSharpBelowARightAngleAndSmoothAbove)
{
    TCube cube;
    const auto sharp = ComputeCreaseNormals(cube.CoordIndex, cube.Coords, true, true, 1.5f);
    const auto flat = ComputeFlatNormals(cube.CoordIndex, cube.Coords, true, true);
    ASSERT_EQ(sharp->Count(), cube.CoordIndex.Count());
    for (std::int32_t p = 0; p < cube.CoordIndex.Count(); ++p) {
        if (cube.CoordIndex[p] < 0) {
            EXPECT_EQ((*sharp)[p], (TVector3Single{0, 0, 0}));
            continue;
        }
        EXPECT_TRUE(VectorsEqualEpsilon((*sharp)[p], (*flat)[p / 5], 1e-6f)) << p;
    }
    const auto smooth = ComputeCreaseNormals(cube.CoordIndex, cube.Coords, true, true, 1.7f);
    const float d = 1 / std::sqrt(3.0f);
    // Corner 7 is (1, 1, 1): its normal points along the diagonal everywhere it is used.
    for (std::int32_t p = 0; p < cube.CoordIndex.Count(); ++p)
        if (cube.CoordIndex[p] == 7) {
            EXPECT_TRUE(VectorsEqualEpsilon((*smooth)[p], {d, d, d}, 1e-6f)) << p;
        }
    // Angle 0: no dot product exceeds 1.
    const auto zero = ComputeCreaseNormals(cube.CoordIndex, cube.Coords, true, true, 0);
    for (std::int32_t p = 0; p < cube.CoordIndex.Count(); ++p)
        if (cube.CoordIndex[p] >= 0) {
            EXPECT_TRUE(VectorsEqualEpsilon((*zero)[p], (*flat)[p / 5], 1e-6f)) << p;
        }
}

// Faces by the thousand around the same corners, copies of two faces on
// planes 45 degrees apart taken in turns (also reversed, which no angle
// smooths with the others): below that angle each face keeps its plane's
// normal; above it the two planes' faces get the mean of their normals
// (two flat ones to a tilted one) at the corners they share and their
// plane's normal at the others.
TEST(CreaseNormals, CopiesTakenInTurnsAroundOneCornerAreSmoothedByTheirPlanes)
{
    TVector3SingleList coords;
    for (const TVector3Single& point :
         std::initializer_list<TVector3Single>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 1}})
        coords.Add(point);
    const float h = 1 / std::sqrt(2.0f);
    const struct {
        std::int32_t Corners[3];
        TVector3Single Normal;
    } faces[] = {{{0, 1, 2}, {0, 0, 1}}, {{0, 3, 1}, {0, h, h}}, {{0, 1, 2}, {0, 0, 1}}, {{0, 2, 1}, {0, 0, -1}}};
    TLongIntList coordIndex;
    for (int i = 0; i < 1000; ++i)
        for (const auto& face : faces)
            for (int corner = 0; corner <= 3; ++corner)
                coordIndex.Add(corner < 3 ? face.Corners[corner] : -1);
    const TVector3Single mean = Normalized(VectorAdd(VectorAdd(faces[0].Normal, faces[2].Normal), faces[1].Normal));
    for (const float angle : {0.5f, 1.0f}) {
        SCOPED_TRACE(angle);
        const auto normals = ComputeCreaseNormals(coordIndex, coords, true, true, angle);
        ASSERT_EQ(normals->Count(), coordIndex.Count());
        for (std::int32_t p = 0; p < coordIndex.Count(); ++p) {
            const int face = p / 4 % 4;
            const bool shared = angle > 0.8f && face != 3 && (coordIndex[p] == 0 || coordIndex[p] == 1);
            const TVector3Single wanted = p % 4 == 3 ? TVector3Single{0, 0, 0} : (shared ? mean : faces[face].Normal);
            ASSERT_TRUE(VectorsEqualEpsilon((*normals)[p], wanted, 1e-3f)) << p;
        }
    }
}

TEST(SmoothNormals, OnePerCoordinateAveragedOverItsFaces)
{
    TTestScene scene;
    scene.Load("Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 0 0 1 ] } "
               "coordIndex [ 0 2 1 -1 0 1 3 -1 ] } }");
    TShapeTreeIterator it(scene.ShapeTree(), false);
    ASSERT_TRUE(it.Advance());
    TShape* shape = it.Current();
    const auto normals = ComputeSmoothNormals(*shape->Geometry(), *shape->State(), true);
    ASSERT_EQ(normals->Count(), 4);
    const float h = 1 / std::sqrt(2.0f);
    EXPECT_TRUE(VectorsEqualEpsilon((*normals)[0], {0, -h, -h}, 1e-6f));
    EXPECT_TRUE(VectorsEqualEpsilon((*normals)[2], {0, 0, -1}, 1e-6f));
    EXPECT_TRUE(VectorsEqualEpsilon((*normals)[3], {0, -1, 0}, 1e-6f));
    const auto turned = ComputeSmoothNormals(*shape->Geometry(), *shape->State(), false);
    EXPECT_TRUE(VectorsEqualEpsilon((*turned)[3], {0, 1, 0}, 1e-6f));
}
