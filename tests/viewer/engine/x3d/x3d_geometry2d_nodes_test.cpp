// Geometry2D: Circle2D as a line set, Rectangle2D as a quad set, the
// undrawn classes, and the VRML 97 name of Polyline2D's field.
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry2d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_proxy_test_support.h"
#include "x3d_scene_test_support.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace x3d_test;

namespace {

TMFVec3f& Points(TSFNode& coord)
{
    return *dynamic_cast<TCoordinateNode&>(*coord.Value()).FdPoint;
}

void ExpectPoint(const TVector3Single& p, float x, float y, float z)
{
    EXPECT_NEAR(p[0], x, 1e-6);
    EXPECT_NEAR(p[1], y, 1e-6);
    EXPECT_NEAR(p[2], z, 1e-6);
}

class X3DGeometry2DTest : public ::testing::Test {
protected:
    TX3DGraphTraverseState State;
    TWarningCapture Warnings;
};

}  // namespace

TEST_F(X3DGeometry2DTest, CircleIsAClosedLineSetFromTheTop)
{
    TCircle2DNode circle("Ring");
    EXPECT_FALSE(circle.ProxyUsesOverTriangulate());
    auto proxy = ProxyOf<TLineSetNode>(circle, State);
    EXPECT_EQ(proxy->NodeName, "Ring");
    TMFVec3f& points = Points(*proxy->FdCoord);
    ASSERT_EQ(points.Count(), 31);
    ExpectPoint(points.Item(0), 0, 1, 0);
    ExpectPoint(points.Item(30), 0, 1, 0);
    ExpectPoint(points.Item(15), 0, -1, 0);
    EXPECT_GT(points.Item(1)[0], 0) << "runs towards +X";
    ASSERT_EQ(proxy->FdVertexCount->Count(), 1);
    EXPECT_EQ(proxy->FdVertexCount->Items()[0], 31);
    EXPECT_EQ(circle.TrianglesCount(State, false, proxy.get(), &State), 0u);
    EXPECT_EQ(circle.VerticesCount(State, false, proxy.get(), &State), 31u);
    const TBox3D box = circle.LocalBoundingBox(State, proxy.get(), &State);
    EXPECT_NEAR(box[0][1], -1, 1e-6);
    EXPECT_NEAR(box[1][0], 1, 1e-2);
}

TEST_F(X3DGeometry2DTest, RectangleIsOneQuadKeepingSolid)
{
    TRectangle2DNode rectangle;
    auto proxy = ProxyOf<TQuadSetNode>(rectangle, State);
    TMFVec3f& points = Points(*proxy->FdCoord);
    ASSERT_EQ(points.Count(), 4);
    ExpectPoint(points.Item(0), -1, -1, 0);
    ExpectPoint(points.Item(2), 1, 1, 0);
    // Counter-clockwise seen from +Z.
    const TVector3Single turn = VectorProduct(points.Item(1) - points.Item(0), points.Item(2) - points.Item(0));
    EXPECT_GT(turn[2], 0);
    EXPECT_FALSE(proxy->FdSolid->Value());
    EXPECT_EQ(dynamic_cast<TTextureCoordinateNode&>(*proxy->FdTexCoord->Value()).FdPoint->Count(), 4);
    EXPECT_EQ(rectangle.TrianglesCount(State, false, proxy.get(), &State), 2u);
    EXPECT_EQ(rectangle.VerticesCount(State, false, proxy.get(), &State), 4u);
    // The solid field stays data: the node itself counts as solid.
    EXPECT_TRUE(rectangle.Solid());
}

TEST_F(X3DGeometry2DTest, UndrawnClassesHaveNoBoxAndNoTriangles)
{
    TTriangleSet2DNode triangles;
    triangles.FdVertices->Items().Add({0, 0});
    triangles.FdVertices->Items().Add({1, 0});
    triangles.FdVertices->Items().Add({0, 1});
    TArc2DNode arc;
    TDisk2DNode disk;
    for (TAbstractGeometryNode* node : std::initializer_list<TAbstractGeometryNode*>{&triangles, &arc, &disk}) {
        TX3DGraphTraverseState* state = &State;
        EXPECT_EQ(node->Proxy(state, false), nullptr);
        EXPECT_TRUE(node->BoundingBox(State, nullptr, nullptr).IsEmpty());
        EXPECT_EQ(node->TrianglesCount(State, false, nullptr, nullptr), 0u);
        EXPECT_EQ(node->VerticesCount(State, false, nullptr, nullptr), 0u);
    }
}

TEST_F(X3DGeometry2DTest, Polyline2DTakesThePointNameOnlyInVrml97)
{
    auto vrml = ReadClassic("#VRML V2.0 utf8\nShape { geometry Polyline2D { point [ 1 2, 3 4 ] } }\n");
    auto* shape = FirstChild<TShapeNode>(*vrml);
    ASSERT_NE(shape, nullptr);
    auto* line = dynamic_cast<TPolyline2DNode*>(shape->FdGeometry->Value());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->FdLineSegments->Count(), 2);

    Warnings.Warnings().clear();
    auto x3d = ReadClassic("#X3D V3.0 utf8\nShape { geometry Polyline2D { point [ 1 2 ] } }\n");
    EXPECT_FALSE(Warnings.Messages().empty()) << "an X3D file must say lineSegments";
}
