// The primitives as indexed face sets: counts at the default detail, the
// proxies' points, faces and orientation, boxes without a proxy, and the
// point budget.
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_primitive_triangulation.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace x3d_test;

namespace {

struct TProxyDeleter {
    void operator()(TAbstractGeometryNode* node) const { TX3DNode::FreeWhenUnreferenced(node); }
};
using TProxy = std::unique_ptr<TIndexedFaceSetNode, TProxyDeleter>;

// Faces of a proxy, as lists of coordinate numbers.
std::vector<std::vector<std::int32_t>> Faces(const TIndexedFaceSetNode& faceSet)
{
    std::vector<std::vector<std::int32_t>> faces(1);
    const TLongIntList& index = faceSet.FdCoordIndex->Items();
    for (std::int32_t i = 0; i < index.Count(); ++i)
        if (index[i] < 0)
            faces.emplace_back();
        else
            faces.back().push_back(index[i]);
    faces.pop_back();
    return faces;
}

TMFVec3f& Points(const TIndexedFaceSetNode& faceSet)
{
    return *dynamic_cast<TCoordinateNode&>(*faceSet.FdCoord->Value()).FdPoint;
}

class X3DPrimitiveTest : public ::testing::Test {
protected:
    ~X3DPrimitiveTest() override { DefaultTriangulationDetail() = TTriangulationDetail(); }
    TProxy ProxyOf(TAbstractGeometryNode& node, bool overTriangulate)
    {
        TX3DGraphTraverseState* state = &State;
        TAbstractGeometryNode* proxy = node.Proxy(state, overTriangulate);
        EXPECT_EQ(state, &State) << "the state is not replaced";
        auto* faceSet = dynamic_cast<TIndexedFaceSetNode*>(proxy);
        EXPECT_NE(faceSet, nullptr);
        return TProxy(faceSet);
    }
    TX3DGraphTraverseState State;
    TWarningCapture Warnings;
};

}  // namespace

TEST_F(X3DPrimitiveTest, DefaultCylinderCapsAndSideAtBothDetails)
{
    TCylinderNode cylinder;
    TProxy coarse = ProxyOf(cylinder, false);
    EXPECT_EQ(Points(*coarse).Count(), 31 + 31 + 62);
    EXPECT_EQ(Faces(*coarse).size(), 90u);
    EXPECT_EQ(cylinder.TrianglesCount(State, false, nullptr, nullptr), 120u);
    EXPECT_EQ(coarse->TrianglesCount(State, false, nullptr, nullptr), 120u);
    EXPECT_EQ(cylinder.VerticesCount(State, false, coarse.get(), &State), 124u);

    TProxy fine = ProxyOf(cylinder, true);
    // Two caps of 31 points and 21 side rings of 31, 600 side quads.
    EXPECT_EQ(Points(*fine).Count(), 31 + 31 + 21 * 31);
    const auto faces = Faces(*fine);
    EXPECT_EQ(std::count_if(faces.begin(), faces.end(), [](const auto& f) { return f.size() == 4; }), 600);
    EXPECT_EQ(cylinder.TrianglesCount(State, true, nullptr, nullptr), 30u * 40 + 60);
    EXPECT_EQ(fine->TrianglesCount(State, true, nullptr, nullptr), 30u * 40 + 60);
}

TEST_F(X3DPrimitiveTest, ProxyCarriesNormalsTextureAndFlags)
{
    TCylinderNode cylinder;
    cylinder.FdSolid->SetValue(false);
    TProxy proxy = ProxyOf(cylinder, false);
    EXPECT_TRUE(proxy->FdNormalPerVertex->Value());
    EXPECT_FALSE(proxy->FdSolid->Value());
    EXPECT_FLOAT_EQ(proxy->FdCreaseAngle->Value(), 4);
    const auto& normals = dynamic_cast<TNormalNode&>(*proxy->FdNormal->Value()).FdVector->Items();
    const auto& texture = dynamic_cast<TTextureCoordinateNode&>(*proxy->FdTexCoord->Value()).FdPoint->Items();
    EXPECT_EQ(normals.Count(), Points(*proxy).Count());
    EXPECT_EQ(texture.Count(), Points(*proxy).Count());
    // The bottom cap starts at (0, -1, -1) facing down; its centre maps to the texture's middle.
    const TVector3Single first = Points(*proxy).Item(0);
    EXPECT_NEAR(first[0], 0, 1e-6);
    EXPECT_FLOAT_EQ(first[1], -1);
    EXPECT_FLOAT_EQ(first[2], -1);
    EXPECT_FLOAT_EQ(normals[0][1], -1);
    EXPECT_FLOAT_EQ(texture[30][0], 0.5f);
    EXPECT_FLOAT_EQ(texture[30][1], 0.5f);

    TBoxNode box;
    TProxy boxProxy = ProxyOf(box, false);
    EXPECT_FLOAT_EQ(boxProxy->FdCreaseAngle->Value(), 0);
}

TEST_F(X3DPrimitiveTest, BoxFacesAreDividedAndFaceOutwards)
{
    TBoxNode box;
    box.FdSize->SetValue({2, 4, 6});
    for (bool overTriangulate : {false, true}) {
        SCOPED_TRACE(overTriangulate);
        TProxy proxy = ProxyOf(box, overTriangulate);
        const std::int32_t side = overTriangulate ? 4 : 2;
        EXPECT_EQ(Points(*proxy).Count(), 6 * side * side);
        const auto faces = Faces(*proxy);
        EXPECT_EQ(faces.size(), overTriangulate ? 54u : 6u);
        EXPECT_EQ(box.TrianglesCount(State, overTriangulate, nullptr, nullptr), overTriangulate ? 108u : 12u);
        const auto& normals = dynamic_cast<TNormalNode&>(*proxy->FdNormal->Value()).FdVector->Items();
        for (const auto& face : faces) {
            const TVector3Single& a = Points(*proxy).Item(face[0]);
            const TVector3Single turn =
                VectorProduct(Points(*proxy).Item(face[1]) - a, Points(*proxy).Item(face[2]) - a);
            // Counter-clockwise seen from outside: the turn follows the outward normal.
            EXPECT_GT(VectorDotProduct(turn, normals[face[0]]), 0);
            EXPECT_GT(VectorDotProduct(a, normals[face[0]]), 0);
        }
    }
    const TBox3D local = box.LocalBoundingBox(State, nullptr, nullptr);
    EXPECT_FLOAT_EQ(local[0][2], -3);
    EXPECT_FLOAT_EQ(local[1][1], 2);
}

TEST_F(X3DPrimitiveTest, SphereAndConeCountsMatchTheirProxies)
{
    TSphereNode sphere;
    sphere.FdRadius->SetValue(2);
    EXPECT_EQ(sphere.TrianglesCount(State, false, nullptr, nullptr), 1140u);
    TProxy proxy = ProxyOf(sphere, false);
    EXPECT_EQ(proxy->TrianglesCount(State, false, nullptr, nullptr), 1140u);
    for (std::int32_t i = 0; i < Points(*proxy).Count(); ++i)
        EXPECT_NEAR(VectorLen(Points(*proxy).Item(i)), 2, 1e-5);

    TConeNode cone;
    for (bool overTriangulate : {false, true}) {
        TProxy coneProxy = ProxyOf(cone, overTriangulate);
        EXPECT_EQ(cone.TrianglesCount(State, overTriangulate, nullptr, nullptr),
                  coneProxy->TrianglesCount(State, overTriangulate, nullptr, nullptr));
    }
    EXPECT_EQ(cone.TrianglesCount(State, true, nullptr, nullptr), 30u * 39 + 30);
}

TEST_F(X3DPrimitiveTest, ConeWithoutPartsIsEmptyAndAConeBoxTransformsItsCorners)
{
    TConeNode cone;
    cone.FdSide->SetValue(false);
    cone.FdBottom->SetValue(false);
    EXPECT_TRUE(cone.LocalBoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_TRUE(cone.BoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(cone.TrianglesCount(State, true, nullptr, nullptr), 0u);
    TProxy proxy = ProxyOf(cone, true);
    EXPECT_TRUE(Faces(*proxy).empty());

    // Turned upside down around X, the apex goes to y = -1 and the base to y = 1.
    TConeNode upright;
    State.Transform = RotationMatrixRad(std::numbers::pi_v<float>, {1, 0, 0});
    const TBox3D box = upright.BoundingBox(State, nullptr, nullptr);
    EXPECT_NEAR(box[0][1], -1, 1e-5);
    EXPECT_NEAR(box[1][1], 1, 1e-5);
    EXPECT_NEAR(box[1][0], 1, 1e-5);
    // Only the bottom: a flat box at the base.
    upright.FdSide->SetValue(false);
    const TBox3D base = upright.LocalBoundingBox(State, nullptr, nullptr);
    EXPECT_FLOAT_EQ(base[0][1], -1);
    EXPECT_FLOAT_EQ(base[1][1], -1);
}

TEST_F(X3DPrimitiveTest, CylinderBoxFollowsItsParts)
{
    struct TCase {
        bool Side, Top, Bottom;
        float YMin, YMax;
        bool Empty;
    } cases[] = {
        {true, false, false, -1, 1, false}, {false, true, true, -1, 1, false}, {false, false, true, -1, -1, false},
        {false, true, false, 1, 1, false},  {false, false, false, 0, 0, true},
    };
    for (const TCase& c : cases) {
        TCylinderNode cylinder;
        cylinder.FdSide->SetValue(c.Side);
        cylinder.FdTop->SetValue(c.Top);
        cylinder.FdBottom->SetValue(c.Bottom);
        const TBox3D box = cylinder.LocalBoundingBox(State, nullptr, nullptr);
        ASSERT_EQ(box.IsEmpty(), c.Empty);
        if (c.Empty)
            continue;
        EXPECT_FLOAT_EQ(box[0][1], c.YMin);
        EXPECT_FLOAT_EQ(box[1][1], c.YMax);
    }
}

TEST_F(X3DPrimitiveTest, AllowedTexCoordNodeIsUsedInsteadOfGeneratedPoints)
{
    TBoxNode box;
    auto* generator = new TTextureCoordinateGeneratorNode();
    box.FdTexCoord->SetValue(generator);
    TProxy proxy = ProxyOf(box, false);
    EXPECT_EQ(proxy->FdTexCoord->Value(), generator);
}

TEST_F(X3DPrimitiveTest, DetailBeyondThePointBudgetGivesAnEmptyProxyWithOneWarning)
{
    DefaultTriangulationDetail().Slices = 1 << 26;
    TSphereNode sphere;
    TProxy proxy = ProxyOf(sphere, false);
    EXPECT_EQ(Points(*proxy).Count(), 0);
    EXPECT_TRUE(Faces(*proxy).empty());
    EXPECT_EQ(Warnings.Messages().size(), 1u);
    EXPECT_EQ(sphere.TrianglesCount(State, false, nullptr, nullptr), 0u);
    // A detail below the minimum falls back to the defaults.
    DefaultTriangulationDetail().Slices = 2;
    EXPECT_EQ(sphere.TrianglesCount(State, false, nullptr, nullptr), 1140u);
}
