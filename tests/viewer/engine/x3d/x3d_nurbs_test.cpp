// The NURBS mathematics: sample counts, default knots, the curve and patch
// proxies, and the guards that keep bad orders, dimensions and weights
// from reading outside the lists.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_nurbs.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace x3d_test;

namespace {

TVector3SingleList PointsOf(std::initializer_list<TVector3Single> points)
{
    TVector3SingleList list;
    for (const TVector3Single& p : points)
        list.Add(p);
    return list;
}

// A grid of uDim x vDim points (i, j, i * j) stored row by row.
TVector3SingleList Grid(std::int32_t uDim, std::int32_t vDim)
{
    TVector3SingleList list;
    for (std::int32_t j = 0; j < vDim; ++j)
        for (std::int32_t i = 0; i < uDim; ++i)
            list.Add({float(i), float(j), float(i * j)});
    return list;
}

template <class TNode> TMFVec3f* Coords(TNode& node)
{
    auto* coord = dynamic_cast<TCoordinateNode*>(node.FdCoord->Value());
    return coord ? coord->FdPoint : nullptr;
}

class X3DNurbsTest : public ::testing::Test {
protected:
    TX3DGraphTraverseState State;
    TWarningCapture Warnings;
    TDoubleList NoWeights, NoKnots;
};

}  // namespace

TEST_F(X3DNurbsTest, SampleCountsAndDefaultKnots)
{
    struct {
        std::int32_t Tessellation, Dimension, Count;
    } cases[] = {{0, 4, 9}, {10, 4, 11}, {-3, 4, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(NurbsTessellationCount(c.Tessellation, c.Dimension), c.Count);

    TDoubleList knots;
    NurbsKnotIfNeeded(knots, 5, 3);
    const std::vector<double> expected{0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1};
    ASSERT_EQ(knots.Count(), 8);
    for (std::int32_t i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(knots[i], expected[std::size_t(i)]) << i;
    // A vector of the right length is kept as it is.
    for (std::int32_t i = 0; i < 8; ++i)
        knots[i] = 7;
    NurbsKnotIfNeeded(knots, 5, 3);
    EXPECT_EQ(knots[0], 7);
    EXPECT_TRUE(Warnings.Messages().empty());
}

TEST_F(X3DNurbsTest, CurveRunsFromTheFirstToTheLastControlPoint)
{
    const TVector3SingleList points = PointsOf({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 1}});
    TLineSetNode line;
    NurbsCurveProxy(line, points, 0, NoWeights, NoKnots, 3);
    ASSERT_NE(Coords(line), nullptr);
    ASSERT_EQ(Coords(line)->Count(), 9);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(Coords(line)->Item(0)[c], points[0][c], 1e-6);
        EXPECT_NEAR(Coords(line)->Item(8)[c], points[3][c], 1e-6);
    }
    ASSERT_EQ(line.FdVertexCount->Count(), 1);
    EXPECT_EQ(line.FdVertexCount->Items()[0], 9);

    // Equal weights of 2 on unweighted points halve the curve.
    TDoubleList twos;
    for (int i = 0; i < 4; ++i)
        twos.Add(2);
    TDoubleList knots;
    NurbsKnotIfNeeded(knots, 4, 3);
    TVector3Single plain, weighted;
    ASSERT_TRUE(NurbsCurvePoint(points, 3, knots, NoWeights, 0.4f, plain));
    ASSERT_TRUE(NurbsCurvePoint(points, 3, knots, twos, 0.4f, weighted));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(weighted[c], plain[c] / 2, 1e-5);
}

TEST_F(X3DNurbsTest, PatchOfThreeByThreeGivesSevenBySevenSamples)
{
    TIndexedQuadSetNode quads;
    NurbsPatchSurfaceProxy(quads, Grid(3, 3), 0, 0, nullptr, true, false, false, false, NoWeights, NoKnots, NoKnots, 3,
                           3, 3, 3);
    ASSERT_NE(Coords(quads), nullptr);
    EXPECT_EQ(Coords(quads)->Count(), 49);
    EXPECT_EQ(quads.FdIndex->Count(), 144);
    EXPECT_EQ(quads.TrianglesCount(State, false, nullptr, nullptr), 72u);
    EXPECT_FALSE(quads.FdSolid->Value());
    const auto& texture = dynamic_cast<TTextureCoordinateNode&>(*quads.FdTexCoord->Value()).FdPoint->Items();
    EXPECT_EQ(texture.Count(), 49);
    EXPECT_FLOAT_EQ(texture[48][0], 1);
    EXPECT_FLOAT_EQ(texture[48][1], 1);
}

TEST_F(X3DNurbsTest, ClosedPatchReusesItsFirstColumnOnlyWhenThePointsMatch)
{
    TVector3SingleList points = Grid(3, 3);
    for (std::int32_t j = 0; j < 3; ++j)
        points[j * 3 + 2] = points[j * 3];
    TIndexedQuadSetNode closed;
    NurbsPatchSurfaceProxy(closed, points, 0, 0, nullptr, true, true, true, false, NoWeights, NoKnots, NoKnots, 3, 3, 3,
                           3);
    std::int32_t highestColumn = 0;
    for (std::int32_t k = 0; k < closed.FdIndex->Count(); ++k)
        highestColumn = std::max(highestColumn, closed.FdIndex->Items()[k] % 7);
    EXPECT_EQ(highestColumn, 5);

    TIndexedQuadSetNode open;
    NurbsPatchSurfaceProxy(open, Grid(3, 3), 0, 0, nullptr, true, true, true, false, NoWeights, NoKnots, NoKnots, 3, 3,
                           3, 3);
    highestColumn = 0;
    for (std::int32_t k = 0; k < open.FdIndex->Count(); ++k)
        highestColumn = std::max(highestColumn, open.FdIndex->Items()[k] % 7);
    EXPECT_EQ(highestColumn, 6);
}

// The log says for each closed flag whether the points meet; an open
// direction is not looked at.
TEST_F(X3DNurbsTest, TheClosedTestOfEachFlagIsLogged)
{
    const std::string yes = "NURBS: Checking if NURBS surface is really closed: yes\r\n";
    const std::string no = "NURBS: Checking if NURBS surface is really closed (because it's VRML 97 NurbsSurface or "
                           "NurbsPatchSurface with .xClosed is TRUE): no, ignoring (otherwise would cause invalid "
                           "geometry/normals)\r\n";
    TVector3SingleList uMeets = Grid(3, 3);
    for (std::int32_t j = 0; j < 3; ++j)
        uMeets[j * 3 + 2] = uMeets[j * 3];
    struct TCase {
        const TVector3SingleList& Points;
        bool UClosed, VClosed;
        std::string Log;
    };
    const TVector3SingleList grid = Grid(3, 3);
    const TCase cases[] = {
        {uMeets, true, false, yes}, {grid, true, false, no}, {uMeets, true, true, yes + no}, {grid, false, false, ""}};
    for (const TCase& c : cases) {
        TMemoryStream log;
        SetLog(true, &log);
        TIndexedQuadSetNode quads;
        NurbsPatchSurfaceProxy(quads, c.Points, 0, 0, nullptr, true, true, c.UClosed, c.VClosed, NoWeights, NoKnots,
                               NoKnots, 3, 3, 3, 3);
        SetLog(false);
        const auto* bytes = reinterpret_cast<const char*>(log.Memory());
        EXPECT_EQ(bytes ? std::string(bytes, std::size_t(log.Size())) : std::string(), c.Log) << c.UClosed << c.VClosed;
    }
}

TEST_F(X3DNurbsTest, InconsistentInputGivesAnEmptyProxyWithOneWarning)
{
    TIndexedQuadSetNode wrongCount;
    NurbsPatchSurfaceProxy(wrongCount, Grid(3, 2), 0, 0, nullptr, true, true, false, false, NoWeights, NoKnots, NoKnots,
                           2, 2, 2, 2);
    EXPECT_EQ(Coords(wrongCount), nullptr);
    EXPECT_EQ(wrongCount.FdIndex->Count(), 0);
    EXPECT_EQ(Warnings.Messages(),
              std::vector<std::string>{"Number of coordinates in Nurbs[Patch]Surface.controlPoint "
                                       "(6) doesn't match uDimension * vDimension (2 * 2 = 4)"});

    struct TCase {
        std::int32_t Order;
        std::int32_t Points;
    } cases[] = {{1, 4}, {5, 4}};
    for (const TCase& c : cases) {
        Warnings.Warnings().clear();
        TLineSetNode line;
        NurbsCurveProxy(line, Grid(c.Points, 1), 0, NoWeights, NoKnots, c.Order);
        EXPECT_EQ(Coords(line), nullptr) << c.Order;
        EXPECT_EQ(Warnings.Messages().size(), 1u) << c.Order;
    }
    // A dimension below its order.
    Warnings.Warnings().clear();
    TIndexedQuadSetNode thin;
    NurbsPatchSurfaceProxy(thin, Grid(2, 3), 0, 0, nullptr, true, true, false, false, NoWeights, NoKnots, NoKnots, 3, 3,
                           2, 3);
    EXPECT_EQ(Coords(thin), nullptr);
    EXPECT_EQ(Warnings.Messages().size(), 1u);

    // Weights that are all 0: nothing to divide by.
    Warnings.Warnings().clear();
    TDoubleList zeros;
    for (int i = 0; i < 4; ++i)
        zeros.Add(0);
    TLineSetNode weightless;
    NurbsCurveProxy(weightless, Grid(4, 1), 0, zeros, NoKnots, 3);
    EXPECT_EQ(Coords(weightless), nullptr);
    EXPECT_EQ(Warnings.Messages().size(), 1u);
}

TEST_F(X3DNurbsTest, ControlPointBoxDividesByNonZeroWeights)
{
    const TVector3SingleList points = PointsOf({{2, 2, 2}, {-4, 0, 0}});
    TDoubleList weights;
    weights.Add(2);
    weights.Add(0);
    const TBox3D box = NurbsBoundingBox(points, weights);
    EXPECT_FLOAT_EQ(box[0][0], -4);
    EXPECT_FLOAT_EQ(box[1][0], 1);
    EXPECT_TRUE(NurbsBoundingBox(TVector3SingleList(), weights).IsEmpty());
}
