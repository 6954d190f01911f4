// Extrusion and ElevationGrid as indexed face sets: points, faces, caps,
// warnings about scales and orientations, boxes and counts.
#include "viewer/engine/x3d/nodes/x3d_extrusion.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace x3d_test;

namespace {

struct TProxyDeleter {
    void operator()(TAbstractGeometryNode* node) const { TX3DNode::FreeWhenUnreferenced(node); }
};
using TProxy = std::unique_ptr<TIndexedFaceSetNode, TProxyDeleter>;

std::vector<std::vector<std::int32_t>> Faces(const TLongIntList& index)
{
    std::vector<std::vector<std::int32_t>> faces(1);
    for (std::int32_t i = 0; i < index.Count(); ++i)
        if (index[i] < 0)
            faces.emplace_back();
        else
            faces.back().push_back(index[i]);
    faces.pop_back();
    return faces;
}

std::int32_t PointsCount(const TIndexedFaceSetNode& faceSet)
{
    auto* coord = dynamic_cast<TCoordinateNode*>(faceSet.FdCoord->Value());
    return coord ? coord->FdPoint->Count() : 0;
}

void ExpectBox(const TBox3D& box, const TVector3Single& min, const TVector3Single& max)
{
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(box[0][c], min[c], 1e-5) << c;
        EXPECT_NEAR(box[1][c], max[c], 1e-5) << c;
    }
}

class X3DExtrusionTest : public ::testing::Test {
protected:
    TProxy ProxyOf(TAbstractGeometryNode& node)
    {
        TX3DGraphTraverseState* state = &State;
        TProxy proxy(dynamic_cast<TIndexedFaceSetNode*>(node.Proxy(state, false)));
        EXPECT_NE(proxy, nullptr);
        EXPECT_EQ(state, &State);
        return proxy;
    }
    TX3DGraphTraverseState State;
    TWarningCapture Warnings;
};

}  // namespace

TEST_F(X3DExtrusionTest, DefaultExtrusionIsAnOpenBoxWithTwoCaps)
{
    TExtrusionNode extrusion;
    EXPECT_FALSE(extrusion.ProxyUsesOverTriangulate());
    TProxy proxy = ProxyOf(extrusion);
    EXPECT_EQ(PointsCount(*proxy), 10);
    const auto faces = Faces(proxy->FdCoordIndex->Items());
    ASSERT_EQ(faces.size(), 6u);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(faces[side].size(), 4u);
    // The closed cross-section: the last point of each ring is its first.
    EXPECT_EQ(faces[3], (std::vector<std::int32_t>{3, 0, 5, 8}));
    EXPECT_EQ(faces[4], (std::vector<std::int32_t>{0, 3, 2, 1}));
    EXPECT_EQ(faces[5], (std::vector<std::int32_t>{6, 7, 8, 5}));
    EXPECT_EQ(extrusion.TrianglesCount(State, false, nullptr, nullptr), 12u);
    EXPECT_EQ(proxy->TrianglesCount(State, false, nullptr, nullptr), 12u);
    ExpectBox(extrusion.LocalBoundingBox(State, nullptr, nullptr), {-1, 0, -1}, {1, 1, 1});
    // Texture indexes run in step; the caps use their own fitted points.
    EXPECT_EQ(proxy->FdTexCoordIndex->Count(), proxy->FdCoordIndex->Count());
    const auto& texture = dynamic_cast<TTextureCoordinateNode&>(*proxy->FdTexCoord->Value()).FdPoint->Items();
    EXPECT_EQ(texture.Count(), 15);
    EXPECT_FLOAT_EQ(texture[10][0], 1);
    EXPECT_FLOAT_EQ(texture[12][1], 0);
    EXPECT_TRUE(Warnings.Messages().empty());
}

TEST_F(X3DExtrusionTest, PartialScalesWarnAndTheFirstIsUsed)
{
    TExtrusionNode extrusion;
    extrusion.FdSpine->Items().Clear();
    for (float y : {0.0f, 1.0f, 2.0f})
        extrusion.FdSpine->Items().Add({0, y, 0});
    extrusion.FdScale->Items().Clear();
    extrusion.FdScale->Items().Add({2, 2});
    extrusion.FdScale->Items().Add({5, 5});
    ExpectBox(extrusion.LocalBoundingBox(State, nullptr, nullptr), {-2, 0, -2}, {2, 2, 2});
    EXPECT_EQ(Warnings.Messages(),
              std::vector<std::string>{"Extrusion has more scales than 1, but not as much as spines. We'll use only "
                                       "the first scale."});
}

TEST_F(X3DExtrusionTest, MissingScaleGivesNothingNotEvenCaps)
{
    TExtrusionNode extrusion;
    extrusion.FdScale->Items().Clear();
    TProxy proxy = ProxyOf(extrusion);
    EXPECT_EQ(PointsCount(*proxy), 0);
    EXPECT_EQ(proxy->FdCoordIndex->Count(), 0);
    EXPECT_TRUE(extrusion.LocalBoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(extrusion.TrianglesCount(State, false, nullptr, nullptr), 0u);
    ASSERT_FALSE(Warnings.Messages().empty());
    EXPECT_EQ(Warnings.Messages()[0], "Extrusion has no scale or orientation specified");
}

TEST_F(X3DExtrusionTest, SpineFramesFollowTheSpine)
{
    // Along +X, the cross-section plane turns as +Y turns onto +X.
    TExtrusionNode extrusion;
    extrusion.FdSpine->Items().Clear();
    extrusion.FdSpine->Items().Add({0, 0, 0});
    extrusion.FdSpine->Items().Add({3, 0, 0});
    ExpectBox(extrusion.LocalBoundingBox(State, nullptr, nullptr), {0, -1, -1}, {3, 1, 1});
    TVRMLExtrusion frames;
    frames.SetNode(extrusion);
    TVector3Single lastY{0, 0, 0}, lastZ{0, 0, 0};
    TMatrix4Single transform;
    frames.SpineTransformTo1st(0, lastY, lastZ, transform);
    EXPECT_NEAR(lastY[0], 1, 1e-6);
    EXPECT_NEAR(lastZ[2], 1, 1e-6);

    // A closed spine with equal ends reuses the first ring: no seam.
    TExtrusionNode ring;
    ring.FdSpine->Items().Clear();
    for (TVector3Single p : {TVector3Single{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}})
        ring.FdSpine->Items().Add(p);
    ring.FdBeginCap->SetValue(false);
    ring.FdEndCap->SetValue(false);
    TProxy proxy = ProxyOf(ring);
    std::int32_t highest = 0;
    for (std::int32_t i = 0; i < proxy->FdCoordIndex->Count(); ++i)
        highest = std::max(highest, proxy->FdCoordIndex->Items()[i]);
    EXPECT_LT(highest, 4 * 5);
    EXPECT_EQ(PointsCount(*proxy), 25);
}

TEST_F(X3DExtrusionTest, ElevationGridOfZerosCutsCellsFromTheLowCorner)
{
    TElevationGridNode grid;
    grid.FdXDimension->SetValue(3);
    grid.FdZDimension->SetValue(3);
    for (int i = 0; i < 9; ++i)
        grid.FdHeight->Items().Add(0);
    grid.FdSolid->SetValue(false);
    TProxy proxy = ProxyOf(grid);
    EXPECT_EQ(PointsCount(*proxy), 9);
    const auto faces = Faces(proxy->FdCoordIndex->Items());
    ASSERT_EQ(faces.size(), 8u);
    // First cell: A = 1, B = 4, C = 3, D = 0; equal diagonals cut from D to B.
    EXPECT_EQ(faces[0], (std::vector<std::int32_t>{1, 0, 4}));
    EXPECT_EQ(faces[1], (std::vector<std::int32_t>{0, 3, 4}));
    EXPECT_FALSE(proxy->FdSolid->Value());
    EXPECT_EQ(grid.TrianglesCount(State, false, nullptr, nullptr), 8u);
    EXPECT_EQ(grid.VerticesCount(State, false, nullptr, nullptr), 9u);
    ExpectBox(grid.LocalBoundingBox(State, nullptr, nullptr), {0, 0, 0}, {2, 0, 2});

    // A raised corner makes the other diagonal the shorter one.
    grid.FdHeight->Items()[0] = 10;
    TProxy raised = ProxyOf(grid);
    EXPECT_EQ(Faces(raised->FdCoordIndex->Items())[0], (std::vector<std::int32_t>{1, 0, 3}));
    ExpectBox(grid.LocalBoundingBox(State, nullptr, nullptr), {0, 0, 0}, {2, 10, 2});
}

TEST_F(X3DExtrusionTest, ElevationGridTextureIsGivenOnlyWithEnoughPoints)
{
    TElevationGridNode grid;
    grid.FdXDimension->SetValue(2);
    grid.FdZDimension->SetValue(2);
    for (int i = 0; i < 4; ++i)
        grid.FdHeight->Items().Add(1);
    auto* few = new TTextureCoordinateNode();
    few->FdPoint->Items().Add({0, 0});
    grid.FdTexCoord->SetValue(few);
    TProxy generated = ProxyOf(grid);
    EXPECT_NE(generated->FdTexCoord->Value(), few);
    for (int i = 0; i < 3; ++i)
        few->FdPoint->Items().Add({1, 1});
    TProxy given = ProxyOf(grid);
    EXPECT_EQ(given->FdTexCoord->Value(), few);

    // Too few heights: empty everything, without a warning.
    grid.FdHeight->Items().SetCount(3);
    TProxy empty = ProxyOf(grid);
    EXPECT_EQ(empty->FdCoord->Value(), nullptr);
    EXPECT_TRUE(grid.LocalBoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(grid.TrianglesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_TRUE(Warnings.Messages().empty());
}
