// The NURBS node classes: which files and URNs name them, the curve and
// patch read from a file with their proxies, boxes and counts, the undrawn
// and the trimmed surfaces, active children, and the three interpolators.
#include "viewer/engine/x3d/nodes/x3d_nurbs_nodes.h"

#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"
#include "x3d_proxy_test_support.h"
#include "x3d_scene_test_support.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

TMFVec3f* PointsOf(TSFNode& coord)
{
    auto* node = dynamic_cast<TCoordinateNode*>(coord.Value());
    return node ? node->FdPoint : nullptr;
}

// The geometry of the first Shape of an X3D file whose body is given.
template <class TNode> struct TReadGeometry {
    explicit TReadGeometry(const std::string& body)
        : Root(ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n" + body)),
          Node(dynamic_cast<TNode*>(FirstChild<TShapeNode>(*Root)->FdGeometry->Value()))
    {
        EXPECT_NE(Node, nullptr);
    }
    std::unique_ptr<TX3DRootNode> Root;
    TNode* Node;
};

// A 3 x 3 patch in the plane z = 0 over [0, 2] x [0, 2].
const char* const FlatPatch = "uDimension 3 vDimension 3\n"
                              "controlPoint Coordinate { point [0 0 0, 1 0 0, 2 0 0, 0 1 0, 1 1 0, 2 1 0,"
                              " 0 2 0, 1 2 0, 2 2 0] }";

// The values an output event sends.
template <class TField> class TReceived {
public:
    explicit TReceived(TX3DEvent& event)
    {
        TX3DEventReceive receive;
        receive.Code = [](void* data, TX3DEvent*, const TX3DField& value, const TX3DTime&) {
            static_cast<TReceived*>(data)->Values.push_back(dynamic_cast<const TField&>(value).Value());
        };
        receive.Data = this;
        event.OnReceive().Add(receive);
    }
    std::vector<typename TField::TValue> Values;
};

void SendFraction(TNurbsCurveInterpolatorNode& node, float fraction)
{
    node.EventSet_fraction->Send(TSFFloat(nullptr, "set_fraction", fraction), TX3DTime{1, 0});
}

// Four control points along +X from (0, 0, 0) to (3, 0, 0).
void StraightControlPoints(TNurbsCurveInterpolatorNode& node)
{
    auto* coordinate = new TCoordinateNode();
    for (float x : {0.f, 1.f, 2.f, 3.f})
        coordinate->FdPoint->Items().Add({x, 0, 0});
    node.FdControlPoint->SetValue(coordinate);
}

class X3DNurbsNodesTest : public ::testing::Test {
protected:
    TX3DGraphTraverseState State;
    TWarningCapture Warnings;
};

}  // namespace

TEST_F(X3DNurbsNodesTest, TypeNamesAndUrnsServeTheirFileVersions)
{
    const TNodesManager& manager = NodesManagerInstance();
    // Found: the class itself is what the version finds; not found: the
    // version finds some other class (VRML 97 has NURBS classes of its own) or none.
    struct {
        const char* TypeName;
        TX3DVersionNumber Version;
        TX3DNodeClass NodeClass;
        bool Found;
    } cases[] = {
        {"NurbsCurve", X3D32, &TNurbsCurveNode::ClassInfo, true},
        {"NurbsCurve", Vrml97, &TNurbsCurveNode::ClassInfo, false},
        {"NurbsPositionInterpolator", Vrml97, &TNurbsPositionInterpolatorNode::ClassInfo, false},
        {"NurbsPositionInterpolator", X3D33, &TNurbsPositionInterpolatorNode::ClassInfo, true},
        {"Contour2D", Vrml97, &TContour2DNode::ClassInfo, false},
        {"Contour2D", X3D33, &TContour2DNode::ClassInfo, true},
        {"NurbsPatchSurface", Vrml97, &TNurbsPatchSurfaceNode::ClassInfo, true},
        {"NurbsCurve2D", Vrml97, &TNurbsCurve2DNode::ClassInfo, true},
        {"CoordinateDouble", X3D32, &TCoordinateDoubleNode::ClassInfo, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.TypeName);
        EXPECT_EQ(manager.NodeTypeNameToClass(c.TypeName, c.Version) == c.NodeClass, c.Found);
    }
    EXPECT_EQ(manager.UrnToClass("urn:web3d:vrml97:node:NurbsCurve2D"), &TNurbsCurve2DNode::ClassInfo);
    EXPECT_EQ(manager.UrnToClass("urn:web3d:x3d:node:NurbsCurve2D"), &TNurbsCurve2DNode::ClassInfo);
    EXPECT_NE(manager.UrnToClass("urn:web3d:vrml97:node:NurbsCurve"), &TNurbsCurveNode::ClassInfo);
}

TEST_F(X3DNurbsNodesTest, SurfaceBaseFieldsFollowMetadataAndInitializeOnlyOnesHaveNoEvents)
{
    TNurbsPatchSurfaceNode patch;
    ASSERT_EQ(patch.FieldsCount(), 15);
    EXPECT_EQ(patch.Field(0)->Name(), "metadata");
    EXPECT_EQ(patch.Field(1)->Name(), "controlPoint");
    EXPECT_EQ(patch.Field(14)->Name(), "vOrder");
    for (TX3DField* field :
         std::initializer_list<TX3DField*>{patch.FdUClosed, patch.FdUDimension, patch.FdUKnot, patch.FdUOrder,
                                           patch.FdVClosed, patch.FdVDimension, patch.FdVKnot, patch.FdVOrder}) {
        EXPECT_EQ(field->EventIn(), nullptr) << field->Name();
        EXPECT_EQ(field->EventOut(), nullptr) << field->Name();
    }
    EXPECT_NE(patch.FdUTessellation->EventIn(), nullptr);
}

TEST_F(X3DNurbsNodesTest, CurveWithoutKnotsRunsFromTheFirstToTheLastControlPoint)
{
    TReadGeometry<TNurbsCurveNode> read("Shape { geometry NurbsCurve {\n"
                                        "  controlPoint Coordinate { point [0 0 0, 1 2 0, 3 2 1, 4 0 -1] }\n"
                                        "} }\n");
    TNurbsCurveNode& curve = *read.Node;
    EXPECT_FALSE(curve.ProxyUsesOverTriangulate());
    auto proxy = ProxyOf<TLineSetNode>(curve, State);
    TMFVec3f* points = PointsOf(*proxy->FdCoord);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->Count(), 9);
    ExpectNear(points->Item(0), {0, 0, 0});
    ExpectNear(points->Item(8), {4, 0, -1});
    ASSERT_EQ(proxy->FdVertexCount->Count(), 1);
    EXPECT_EQ(proxy->FdVertexCount->Items()[0], 9);

    // Counts and boxes come from the control points, not the proxy.
    EXPECT_EQ(curve.TrianglesCount(State, false, proxy.get(), &State), 0u);
    EXPECT_EQ(curve.VerticesCount(State, false, proxy.get(), &State), 4u);
    const TBox3D local = curve.LocalBoundingBox(State, proxy.get(), &State);
    ExpectNear(local[0], {0, 0, -1});
    ExpectNear(local[1], {4, 2, 1});
    State.Transform = TranslationMatrix(TVector3Single{10, 0, 0});
    const TBox3D moved = curve.BoundingBox(State, proxy.get(), &State);
    ExpectNear(moved[0], {10, 0, -1});
    ExpectNear(moved[1], {14, 2, 1});
    EXPECT_TRUE(Warnings.Messages().empty());
}

TEST_F(X3DNurbsNodesTest, CurveOverDoubleCoordinatesHasNoPointsAndAnEmptyBox)
{
    TReadGeometry<TNurbsCurveNode> read("Shape { geometry NurbsCurve {\n"
                                        "  controlPoint CoordinateDouble { point [0 0 0, 1 2 0, 3 2 1] }\n"
                                        "} }\n");
    TNurbsCurveNode& curve = *read.Node;
    EXPECT_EQ(dynamic_cast<TCoordinateDoubleNode&>(*curve.FdControlPoint->Value()).CoordCount(), 3);
    auto proxy = ProxyOf<TLineSetNode>(curve, State);
    EXPECT_EQ(proxy->FdCoord->Value(), nullptr);
    EXPECT_TRUE(curve.LocalBoundingBox(State, proxy.get(), &State).IsEmpty());
    EXPECT_TRUE(curve.BoundingBox(State, proxy.get(), &State).IsEmpty());
    EXPECT_EQ(curve.VerticesCount(State, false, proxy.get(), &State), 0u);
}

TEST_F(X3DNurbsNodesTest, PatchGivesAQuadMeshCountedWithoutItsProxy)
{
    TReadGeometry<TNurbsPatchSurfaceNode> read(std::string("Shape { geometry NurbsPatchSurface {\n") + FlatPatch
                                               + "\n solid FALSE } }\n");
    TNurbsPatchSurfaceNode& patch = *read.Node;
    EXPECT_EQ(patch.TrianglesCount(State, false, nullptr, nullptr), 72u);
    EXPECT_EQ(patch.VerticesCount(State, false, nullptr, nullptr), 9u);
    EXPECT_FALSE(patch.Solid());

    auto proxy = ProxyOf<TIndexedQuadSetNode>(patch, State);
    TMFVec3f* points = PointsOf(*proxy->FdCoord);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->Count(), 49);
    EXPECT_EQ(proxy->FdIndex->Count(), 144);
    EXPECT_EQ(proxy->TrianglesCount(State, false, nullptr, nullptr), 72u);
    EXPECT_FALSE(proxy->FdSolid->Value());
    ExpectNear(points->Item(0), {0, 0, 0});
    ExpectNear(points->Item(48), {2, 2, 0});
    // No texCoord in the file: coordinates generated across the grid.
    auto* texCoord = dynamic_cast<TTextureCoordinateNode*>(proxy->FdTexCoord->Value());
    ASSERT_NE(texCoord, nullptr);
    EXPECT_EQ(texCoord->FdPoint->Count(), 49);

    const TBox3D box = patch.LocalBoundingBox(State, nullptr, nullptr);
    ExpectNear(box[0], {0, 0, 0});
    ExpectNear(box[1], {2, 2, 0});
}

TEST_F(X3DNurbsNodesTest, SurfaceTriangleCountsFollowTheTessellation)
{
    struct {
        std::int32_t UDimension, VDimension, UTessellation, VTessellation;
        std::uint32_t Triangles;
    } cases[] = {
        {3, 3, 0, 0, 72},
        {4, 3, 0, 0, 96},
        {4, 3, 2, -1, 2 * 2 * 3},
        {0, 3, 0, 0, 0},
        {3, -2, 0, 0, 0},
        // Beyond the point budget nothing is drawn, so nothing is counted.
        {3, 3, 1 << 20, 1 << 20, 0},
    };
    for (const auto& c : cases) {
        TNurbsPatchSurfaceNode patch;
        patch.FdUDimension->SetValue(c.UDimension);
        patch.FdVDimension->SetValue(c.VDimension);
        patch.FdUTessellation->SetValue(c.UTessellation);
        patch.FdVTessellation->SetValue(c.VTessellation);
        EXPECT_EQ(patch.TrianglesCount(State, false, nullptr, nullptr), c.Triangles)
            << c.UDimension << " x " << c.VDimension << " at " << c.UTessellation << ", " << c.VTessellation;
    }
}

TEST_F(X3DNurbsNodesTest, PatchWithTheWrongPointCountGivesAnEmptyQuadSetAndTheCountWarning)
{
    TReadGeometry<TNurbsPatchSurfaceNode> read("Shape { geometry NurbsPatchSurface { uDimension 2 vDimension 2\n"
                                               "  controlPoint Coordinate { point [0 0 0, 1 0 0, 2 0 0, 0 1 0,"
                                               " 1 1 0, 2 1 0] } } }\n");
    auto proxy = ProxyOf<TIndexedQuadSetNode>(*read.Node, State);
    EXPECT_EQ(proxy->FdCoord->Value(), nullptr);
    EXPECT_EQ(proxy->FdIndex->Count(), 0);
    EXPECT_EQ(Warnings.Messages(),
              std::vector<std::string>{"Number of coordinates in Nurbs[Patch]Surface.controlPoint (6) doesn't match "
                                       "uDimension * vDimension (2 * 2 = 4)"});
}

TEST_F(X3DNurbsNodesTest, TrimmedSurfaceDrawsAsThePatchAndWarnsAtEachProxyWithContours)
{
    const std::string shape = std::string("Shape { geometry NurbsTrimmedSurface {\n") + FlatPatch;
    TReadGeometry<TNurbsTrimmedSurfaceNode> plain(shape + " } }\n");
    TReadGeometry<TNurbsTrimmedSurfaceNode> trimmed(
        shape + "\n trimmingContour Contour2D { children ContourPolyline2D { controlPoint [0 0, 1 1] } } } }\n");
    TReadGeometry<TNurbsPatchSurfaceNode> patch(std::string("Shape { geometry NurbsPatchSurface {\n") + FlatPatch
                                                + " } }\n");

    auto patchProxy = ProxyOf<TIndexedQuadSetNode>(*patch.Node, State);
    auto plainProxy = ProxyOf<TIndexedQuadSetNode>(*plain.Node, State);
    EXPECT_TRUE(Warnings.Messages().empty());
    for (int build = 0; build < 2; ++build) {
        auto proxy = ProxyOf<TIndexedQuadSetNode>(*trimmed.Node, State);
        EXPECT_TRUE(proxy->FdIndex->Equals(*patchProxy->FdIndex, 0));
        EXPECT_TRUE(PointsOf(*proxy->FdCoord)->Equals(*PointsOf(*patchProxy->FdCoord), 0));
    }
    EXPECT_TRUE(PointsOf(*plainProxy->FdCoord)->Equals(*PointsOf(*patchProxy->FdCoord), 0));
    const std::string warning = "NurbsTrimmedSurface.trimmingContour is not implemented yet (that is, "
                                "NurbsTrimmedSurface is rendered just like NurbsPatchSurface)";
    EXPECT_EQ(Warnings.Messages(), (std::vector<std::string>{warning, warning}));
    EXPECT_EQ(Warnings.Warnings()[0].Category, "VRML/X3D");

    // Only the contours are active children, and a contour's curves below it.
    std::vector<std::string> visited;
    FirstChild<TShapeNode>(*trimmed.Root)
        ->EnumerateNodes(
            &TX3DNode::ClassInfo, [&visited](TX3DNode* node) { visited.push_back(node->NodeTypeName()); }, true);
    EXPECT_EQ(visited, (std::vector<std::string>{"Shape", "NurbsTrimmedSurface", "Contour2D", "ContourPolyline2D"}));
}

TEST_F(X3DNurbsNodesTest, SweptAndSwungSurfacesDrawNothing)
{
    TReadGeometry<TNurbsSweptSurfaceNode> swept(
        "Shape { geometry NurbsSweptSurface {\n"
        "  crossSectionCurve NurbsCurve2D { controlPoint [0 0, 1 0, 1 1] }\n"
        "  trajectoryCurve NurbsCurve { controlPoint Coordinate { point [0 0 0, 0 0 5, 0 1 9] } } } }\n");
    TNurbsSweptSurfaceNode& node = *swept.Node;
    TX3DGraphTraverseState* used = &State;
    EXPECT_EQ(node.Proxy(used, false), nullptr);
    EXPECT_TRUE(node.LocalBoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_TRUE(node.BoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(node.VerticesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_EQ(node.TrianglesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_TRUE(node.Solid());
    std::vector<std::string> children;
    node.EnumerateActiveChildren(
        [&children](TX3DNode*, TX3DNode* child) { children.push_back(child->NodeTypeName()); });
    EXPECT_EQ(children, (std::vector<std::string>{"NurbsCurve2D", "NurbsCurve"}));

    TNurbsSwungSurfaceNode swung;
    EXPECT_EQ(swung.TrianglesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_TRUE(swung.LocalBoundingBox(State, nullptr, nullptr).IsEmpty());
}

TEST_F(X3DNurbsNodesTest, PositionInterpolatorMovesAlongTheCurveOnlyWhenObserved)
{
    TNurbsPositionInterpolatorNode interpolator;
    StraightControlPoints(interpolator);
    interpolator.FdOrder->SetValue(1);
    // Nobody listens: the fraction is not even looked at.
    SendFraction(interpolator, 0.5f);
    EXPECT_TRUE(Warnings.Messages().empty());

    TReceived<TSFVec3f> received(*interpolator.EventValue_changed);
    interpolator.FdOrder->SetValue(3);
    for (float fraction : {0.f, 1.f, 0.5f})
        SendFraction(interpolator, fraction);
    ASSERT_EQ(received.Values.size(), 3u);
    ExpectNear(received.Values[0], {0, 0, 0});
    ExpectNear(received.Values[1], {3, 0, 0});
    ExpectNear(received.Values[2], {1.5f, 0, 0});
    // The default knots are the interpolator's own: the field stays empty.
    EXPECT_EQ(interpolator.FdKnot->Count(), 0);
    EXPECT_TRUE(Warnings.Messages().empty());
}

TEST_F(X3DNurbsNodesTest, CurveInterpolatorsWithUnusableFieldsSendNothingAndWarnOnce)
{
    struct {
        std::int32_t Order;
        std::vector<double> Weights;
        const char* Warning;
    } cases[] = {
        {1, {}, "NURBS order must be >= 2"},
        {5, {}, "NURBS order (5) is larger than the number of control points (4)"},
        {3, {0, 0, 0, 0}, "NURBS weighted sum is 0 at a sample: nothing is drawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Warning);
        TWarningCapture warnings;
        TNurbsPositionInterpolatorNode position;
        TNurbsOrientationInterpolatorNode orientation;
        TReceived<TSFVec3f> positions(*position.EventValue_changed);
        TReceived<TSFRotation> orientations(*orientation.EventValue_changed);
        for (TNurbsCurveInterpolatorNode* node : {static_cast<TNurbsCurveInterpolatorNode*>(&position),
                                                  static_cast<TNurbsCurveInterpolatorNode*>(&orientation)}) {
            StraightControlPoints(*node);
            node->FdOrder->SetValue(c.Order);
            for (double w : c.Weights)
                node->FdWeight->Items().Add(w);
            SendFraction(*node, 0.25f);
            SendFraction(*node, 0.75f);
        }
        EXPECT_TRUE(positions.Values.empty());
        EXPECT_TRUE(orientations.Values.empty());
        EXPECT_EQ(warnings.Messages(), (std::vector<std::string>{c.Warning, c.Warning}));
    }
}

TEST_F(X3DNurbsNodesTest, OrientationInterpolatorLooksAlongTheTangent)
{
    TNurbsOrientationInterpolatorNode interpolator;
    StraightControlPoints(interpolator);
    TReceived<TSFRotation> received(*interpolator.EventValue_changed);
    SendFraction(interpolator, 0.4f);
    ASSERT_EQ(received.Values.size(), 1u);
    const TVector4Single rotation = received.Values[0];
    const TVector3Single axis{rotation[0], rotation[1], rotation[2]};
    // The default camera direction -Z turned by the rotation is the curve's +X.
    ExpectNear(RotatePointAroundAxisRad(rotation[3], TVector3Single{0, 0, -1}, axis), {1, 0, 0});
}

TEST_F(X3DNurbsNodesTest, SurfaceInterpolatorSendsPositionAndNormal)
{
    TReadGeometry<TNurbsPatchSurfaceNode> read(std::string("Shape { geometry NurbsPatchSurface {\n") + FlatPatch
                                               + " } }\n");
    TNurbsSurfaceInterpolatorNode interpolator;
    interpolator.FdControlPoint->SetValue(read.Node->FdControlPoint->Value());
    interpolator.FdUDimension->SetValue(3);
    interpolator.FdVDimension->SetValue(3);
    // Only the normal is observed; both are sent.
    TReceived<TSFVec3f> normals(*interpolator.EventNormal_changed);
    interpolator.EventSet_fraction->Send(TSFVec2f(nullptr, "set_fraction", TVector2Single{0.5f, 0.25f}),
                                         TX3DTime{1, 0});
    ASSERT_EQ(normals.Values.size(), 1u);
    EXPECT_NEAR(std::fabs(normals.Values[0][2]), 1, 1e-5);
    TReceived<TSFVec3f> positions(*interpolator.EventPosition_changed);
    interpolator.EventSet_fraction->Send(TSFVec2f(nullptr, "set_fraction", TVector2Single{0.5f, 0.25f}),
                                         TX3DTime{2, 0});
    ASSERT_EQ(positions.Values.size(), 1u);
    ExpectNear(positions.Values[0], {1, 0.5f, 0});
    EXPECT_TRUE(Warnings.Messages().empty());
}

TEST_F(X3DNurbsNodesTest, SurfaceInterpolatorWithTheWrongPointCountWarnsOnceAndSendsNothing)
{
    TNurbsSurfaceInterpolatorNode interpolator;
    auto* coordinate = new TCoordinateNode();
    for (int i = 0; i < 6; ++i)
        coordinate->FdPoint->Items().Add({float(i), 0, 0});
    interpolator.FdControlPoint->SetValue(coordinate);
    interpolator.FdUDimension->SetValue(2);
    interpolator.FdVDimension->SetValue(2);
    TReceived<TSFVec3f> positions(*interpolator.EventPosition_changed);
    for (int i = 0; i < 3; ++i)
        interpolator.EventSet_fraction->Send(TSFVec2f(nullptr, "set_fraction", TVector2Single{0.5f, 0.5f}),
                                             TX3DTime{double(i), 0});
    EXPECT_TRUE(positions.Values.empty());
    EXPECT_EQ(Warnings.Messages(),
              std::vector<std::string>{"Number of coordinates in NurbsSurfaceInterpolator.controlPoint (6) doesn't "
                                       "match uDimension * vDimension (2 * 2 = 4)"});
}

TEST_F(X3DNurbsNodesTest, XmlChildrenGoToTheDefaultContainersAndTheProxyKeepsTheTexCoord)
{
    std::unique_ptr<TX3DRootNode> root(
        LoadX3DXmlDocument("<X3D version='3.2' profile='Full'><Scene><Shape>"
                           "<NurbsTrimmedSurface uDimension='2' vDimension='2' uOrder='2' vOrder='2'>"
                           "<Coordinate containerField='controlPoint' point='0 0 0, 1 0 0, 0 1 0, 1 1 0'/>"
                           "<NurbsTextureCoordinate uDimension='2' vDimension='2' controlPoint='0 0, 1 0, 0 1, 1 1'/>"
                           "<Contour2D><NurbsCurve2D controlPoint='0 0, 1 0, 1 1'/></Contour2D>"
                           "</NurbsTrimmedSurface></Shape></Scene></X3D>",
                           "file:///scene/a.x3d"));
    auto* surface = dynamic_cast<TNurbsTrimmedSurfaceNode*>(FirstChild<TShapeNode>(*root)->FdGeometry->Value());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->FdTrimmingContour->Count(), 1);
    auto* contour = dynamic_cast<TContour2DNode*>(surface->FdTrimmingContour->GetItem(0));
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->FdChildren->Count(), 1);
    auto* texCoord = dynamic_cast<TNurbsTextureCoordinateNode*>(surface->FdTexCoord->Value());
    ASSERT_NE(texCoord, nullptr);
    EXPECT_EQ(texCoord->FdControlPoint->Count(), 4);

    auto proxy = ProxyOf<TIndexedQuadSetNode>(*surface, State);
    EXPECT_EQ(proxy->FdTexCoord->Value(), texCoord);
    // Order 2 over 2 x 2 points, 5 x 5 samples: a flat unit square of 32 triangles.
    EXPECT_EQ(PointsOf(*proxy->FdCoord)->Count(), 25);
    EXPECT_EQ(surface->TrianglesCount(State, false, nullptr, nullptr), 32u);
    ExpectNear(PointsOf(*proxy->FdCoord)->Item(24), {1, 1, 0});
}
