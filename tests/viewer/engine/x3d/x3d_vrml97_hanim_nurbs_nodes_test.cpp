// The VRML 97 H-Anim and NURBS classes: which file versions find them, the
// curve and surface proxies, and the interpolator with usable and unusable
// orders.
#include "viewer/engine/x3d/nodes/x3d_vrml97_hanim_nurbs_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_nurbs_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_scene_test_support.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// The proxy's points, or -1 when the line set has no coordinates.
int PolylinePoints(TNurbsCurveNode_2& curve)
{
    TX3DGraphTraverseState state;
    TX3DGraphTraverseState* statePointer = &state;
    std::unique_ptr<TAbstractGeometryNode> proxy(curve.Proxy(statePointer, false));
    auto* lineSet = dynamic_cast<TLineSetNode*>(proxy.get());
    EXPECT_NE(lineSet, nullptr);
    auto* coord = lineSet ? dynamic_cast<TCoordinateNode*>(lineSet->FdCoord->Value()) : nullptr;
    if (!coord)
        return -1;
    EXPECT_EQ(lineSet->FdVertexCount->Count(), 1);
    return coord->FdPoint->Count();
}

void FourPoints(TMFVec3f& points)
{
    for (float x : {0.f, 1.f, 2.f, 3.f})
        points.Items().Add({x, x * x, 0});
}

}  // namespace

TEST(X3DVrml97NurbsNodes, CurveTessellationGivesThePolylinePointCount)
{
    struct {
        int Tessellation;
        int Points;
    } cases[] = {{0, 9}, {-2, 9}, {5, 6}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tessellation);
        TWarningCapture warnings;
        TNurbsCurveNode_2 curve;
        FourPoints(*curve.FdControlPoint);
        curve.FdTessellation->SetValue(c.Tessellation);
        EXPECT_EQ(PolylinePoints(curve), c.Points);
        EXPECT_TRUE(warnings.Messages().empty());
        EXPECT_EQ(curve.TrianglesCount(TX3DGraphTraverseState(), false, nullptr, nullptr), 0u);
    }
}

TEST(X3DVrml97NurbsNodes, CurveWithAnUnusableOrderWarnsAndDrawsNoLine)
{
    struct {
        int Order;
        const char* Warning;
    } cases[] = {
        {1, "NURBS order must be >= 2"},
        // More than the four points: the open uniform knots would divide by zero.
        {5, "NURBS order (5) is larger than the number of control points (4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Order);
        TWarningCapture warnings;
        TNurbsCurveNode_2 curve;
        FourPoints(*curve.FdControlPoint);
        curve.FdOrder->SetValue(c.Order);
        EXPECT_EQ(PolylinePoints(curve), -1);
        EXPECT_EQ(warnings.Messages(), std::vector<std::string>{c.Warning});
    }
}

TEST(X3DVrml97NurbsNodes, CurveBoxDividesByTheWeights)
{
    TNurbsCurveNode_2 curve;
    FourPoints(*curve.FdControlPoint);
    for (float w : {1.f, 1.f, 2.f, 1.f})
        curve.FdWeight->Items().Add(w);
    const TBox3D box = curve.LocalBoundingBox(TX3DGraphTraverseState(), nullptr, nullptr);
    // (2, 4, 0) / 2 = (1, 2, 0); (3, 9, 0) stays the far corner.
    EXPECT_FLOAT_EQ(box.Data[1][0], 3);
    EXPECT_FLOAT_EQ(box.Data[1][1], 9);
    TNurbsCurveNode_2 empty;
    EXPECT_TRUE(empty.LocalBoundingBox(TX3DGraphTraverseState(), nullptr, nullptr).IsEmpty());
}

TEST(X3DVrml97NurbsNodes, SurfaceProxyIsAQuadSetOnlyWhenThePatchCanBeEvaluated)
{
    const char* const flat = "controlPoint [0 0 0, 1 0 0, 2 0 0, 0 1 0, 1 1 0, 2 1 0, 0 2 0, 1 2 0, 2 2 0]";
    struct {
        std::string Fields;
        std::uint32_t Triangles;
        bool Warns;
    } cases[] = {
        {std::string("uDimension 3 vDimension 3 uTessellation 2 vTessellation 4 ") + flat, 2 * 2 * 4, false},
        {std::string("uDimension 0 vDimension 3 ") + flat, 0, true},
        // An order above the dimension leaves the patch empty rather than dividing by zero.
        {std::string("uDimension 3 vDimension 3 uOrder 4 ") + flat, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fields);
        TWarningCapture warnings;
        auto root = ReadClassic("#VRML V2.0 utf8\nShape { geometry NurbsSurface { " + c.Fields + " } }");
        auto* surface = dynamic_cast<TNurbsSurfaceNode*>(FirstChild<TShapeNode>(*root)->FdGeometry->Value());
        ASSERT_NE(surface, nullptr);
        TX3DGraphTraverseState state;
        TX3DGraphTraverseState* statePointer = &state;
        EXPECT_EQ(surface->TrianglesCount(state, false, nullptr, nullptr), c.Triangles);
        std::unique_ptr<TAbstractGeometryNode> proxy(surface->Proxy(statePointer, false));
        auto* quads = dynamic_cast<TIndexedQuadSetNode*>(proxy.get());
        ASSERT_NE(quads, nullptr);
        EXPECT_EQ(quads->FdIndex->Count(), static_cast<std::int32_t>(c.Triangles * 2));
        EXPECT_EQ(!warnings.Messages().empty(), c.Warns);
        EXPECT_EQ(surface->SolidField(), surface->FdSolid);
    }
}

TEST(X3DVrml97NurbsNodes, TypeNamesFindTheFormOfTheFileVersion)
{
    const TNodesManager& manager = NodesManagerInstance();
    struct {
        const char* TypeName;
        TX3DVersionNumber Version;
        TX3DNodeClass Expected;
    } cases[] = {
        {"Joint", X3D32, &TJointNode::ClassInfo},
        {"Joint", Vrml97, &TJointNode::ClassInfo},
        {"Humanoid", X3D32, &THumanoidNode::ClassInfo},
        {"NurbsCurve", Vrml97, &TNurbsCurveNode_2::ClassInfo},
        {"NurbsCurve", X3D32, &TNurbsCurveNode::ClassInfo},
        {"NurbsPositionInterpolator", Vrml97, &TNurbsPositionInterpolatorNode_2::ClassInfo},
        {"NurbsPositionInterpolator", X3D32, &TNurbsPositionInterpolatorNode::ClassInfo},
        {"Contour2D", Vrml97, &TContour2DNode_2::ClassInfo},
        {"Contour2D", X3D32, &TContour2DNode::ClassInfo},
        {"NurbsSurface", X3D32, &TNurbsSurfaceNode::ClassInfo},
        {"TrimmedSurface", Vrml97, &TTrimmedSurfaceNode::ClassInfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.TypeName);
        EXPECT_EQ(manager.NodeTypeNameToClass(c.TypeName, c.Version), c.Expected);
    }
    EXPECT_EQ(manager.UrnToClass("urn:web3d:vrml97:node:Joint"), &TJointNode::ClassInfo);
    EXPECT_EQ(manager.UrnToClass("urn:web3d:vrml97:node:NurbsGroup"), &TNurbsGroupNode::ClassInfo);

    // Read from a file: the alias keeps the X3D joint's behaviour.
    auto root = ReadClassic("#X3D V3.2 utf8\nPROFILE Full\nJoint { name \"l_knee\" }");
    auto* joint = FirstChild<TJointNode>(*root);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->NodeTypeName(), "Joint");
    EXPECT_NE(dynamic_cast<THAnimJointNode*>(joint), nullptr);
}

TEST(X3DVrml97NurbsNodes, TrimmedSurfaceAndContourDrawNothing)
{
    TX3DGraphTraverseState state;
    TTrimmedSurfaceNode trimmed;
    EXPECT_TRUE(trimmed.LocalBoundingBox(state, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(trimmed.TrianglesCount(state, false, nullptr, nullptr), 0u);
    TContour2DNode_2 contour;
    EXPECT_EQ(contour.VerticesCount(state, false, nullptr, nullptr), 0u);
    EXPECT_EQ(contour.DefaultContainerField, "trimmingContour");
}

namespace {

// An interpolator of four points, read with a route from value_changed or without.
struct TInterpolatorFile {
    TInterpolatorFile(int order, bool routed)
        : Root(ReadClassic(std::string("#VRML V2.0 utf8\n"
                                       "DEF I NurbsPositionInterpolator { keyValue [0 0 0, 1 0 0, 2 0 0, 3 0 0] "
                                       "order ")
                           + std::to_string(order) + " }\nDEF T Transform { }\n"
                           + (routed ? "ROUTE I.value_changed TO T.set_translation\n" : ""))),
          Node(FirstChild<TNurbsPositionInterpolatorNode_2>(*Root)),
          Target(dynamic_cast<TTransformNode*>(Root->FdChildren->GetItem(1)))
    {
    }
    void Send(float fraction)
    {
        // Each fraction in a cascade of its own, as a route passes one event per time stamp.
        Node->EventSet_fraction->Send(TSFFloat(nullptr, "set_fraction", fraction), TX3DTime{++Time, 0});
    }
    std::unique_ptr<TX3DRootNode> Root;
    TNurbsPositionInterpolatorNode_2* Node;
    TTransformNode* Target;
    double Time = 0;
};

}  // namespace

TEST(X3DVrml97NurbsNodes, InterpolatorSendsTheCurvePointToItsRoute)
{
    TWarningCapture warnings;
    TInterpolatorFile file(3, true);
    ASSERT_NE(file.Node, nullptr);
    ASSERT_NE(file.Target, nullptr);
    file.Send(0.5f);
    EXPECT_NEAR(file.Target->FdTranslation->Value()[0], 1.5f, 1e-5f);
    file.Send(1);
    EXPECT_NEAR(file.Target->FdTranslation->Value()[0], 3, 1e-5f);
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST(X3DVrml97NurbsNodes, InterpolatorWithAnUnusableOrderWarnsAtEveryFractionOnlyWhenRouted)
{
    struct {
        int Order;
        bool Routed;
        std::vector<std::string> Warnings;
    } cases[] = {
        {1, true, {"NURBS order must be >= 2", "NURBS order must be >= 2"}},
        {1, false, {}},
        {5,
         true,
         {"NURBS order (5) is larger than the number of control points (4)",
          "NURBS order (5) is larger than the number of control points (4)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Order);
        TWarningCapture warnings;
        TInterpolatorFile file(c.Order, c.Routed);
        ASSERT_NE(file.Node, nullptr);
        file.Target->FdTranslation->SetValue({7, 7, 7});
        file.Send(0.25f);
        file.Send(0.75f);
        EXPECT_EQ(warnings.Messages(), c.Warnings);
        EXPECT_EQ(file.Target->FdTranslation->Value()[0], 7);
    }
}
