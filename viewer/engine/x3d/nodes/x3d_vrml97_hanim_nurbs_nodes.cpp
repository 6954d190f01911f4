#include "viewer/engine/x3d/nodes/x3d_vrml97_hanim_nurbs_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/nodes/x3d_geometry2d_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_nurbs.h"
#include "viewer/engine/x3d/nodes/x3d_nurbs_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

#include <memory>

namespace {

// The H-Anim names also stand after the X3D prefix, as the X3D classes answer
// it.
constexpr const char* UrnsHAnim[] = {UrnVrml97Nodes, UrnX3DNodes};

constexpr TX3DNodeClass SurfaceTexCoordClasses[] = {&TTextureCoordinateNode::ClassInfo,
                                                    &TNurbsTextureSurfaceNode::ClassInfo};
constexpr TX3DNodeClass ContourClasses[] = {&TContour2DNode_2::ClassInfo};
constexpr TX3DNodeClass SurfaceClasses[] = {&TNurbsSurfaceNode::ClassInfo};
constexpr TX3DNodeClass Vrml97ContourChildClasses[] = {&TNurbsCurve2DNode::ClassInfo,
                                                       &TContourPolyline2DNode::ClassInfo, &TPolyline2DNode::ClassInfo,
                                                       &TContour2DNode_2::ClassInfo};
constexpr TX3DNodeClass CoordinateClasses[] = {&TCoordinateNode::ClassInfo};
constexpr TX3DNodeClass TransformClasses[] = {&TTransformNode::ClassInfo};

constexpr TX3DFieldDescriptor NurbsCurveNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNurbsCurveNode_2)};

constexpr TX3DFieldDescriptor NurbsSurfaceNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNurbsSurfaceNode)};

constexpr TX3DFieldDescriptor NurbsTextureSurfaceNodeFields[] = {
    Row("controlPoint", &TMFVec2f::ClassInfo),        Row("weight", &TMFFloat::ClassInfo),
    InitRow("uDimension", &TSFInt32::ClassInfo, "0"), InitRow("uKnot", &TMFFloat::ClassInfo),
    InitRow("uOrder", &TSFInt32::ClassInfo, "3"),     InitRow("vDimension", &TSFInt32::ClassInfo, "0"),
    InitRow("vKnot", &TMFFloat::ClassInfo),           InitRow("vOrder", &TSFInt32::ClassInfo, "3"),
};

constexpr TX3DFieldDescriptor TrimmedSurfaceNodeFields[] = {
    InRow("addTrimmingContour", &TMFNode::ClassInfo),
    InRow("removeTrimmingContour", &TMFNode::ClassInfo),
    {.Name = "trimmingContour",
     .Type = &TMFNode::ClassInfo,
     .Access = atInputOutput,
     .Flags = GeometryFlags,
     .AllowedClasses = ContourClasses},
    {.Name = "surface",
     .Type = &TSFNode::ClassInfo,
     .Access = atInputOutput,
     .Flags = GeometryFlags,
     .AllowedClasses = SurfaceClasses},
};

constexpr TX3DFieldDescriptor Contour2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TContour2DNode_2)};

constexpr TX3DFieldDescriptor NurbsGroupNodeFields[] = {
    Row("tessellationScale", &TSFFloat::ClassInfo, "1"),
};

constexpr TX3DFieldDescriptor NurbsPositionInterpolatorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TNurbsPositionInterpolatorNode_2)};

constexpr TX3DFieldDescriptor CoordinateDeformerNodeFields[] = {
    InRow("addChildren", &TMFNode::ClassInfo),
    InRow("removeChildren", &TMFNode::ClassInfo),
    NodeRow("children", &TMFNode::ClassInfo, ChildClasses),
    Row("controlPoint", &TMFVec3f::ClassInfo),
    NodeRow("inputCoord", &TMFNode::ClassInfo, CoordinateClasses),
    NodeRow("inputTransform", &TMFNode::ClassInfo, TransformClasses),
    NodeRow("outputCoord", &TMFNode::ClassInfo, CoordinateClasses),
    Row("weight", &TMFFloat::ClassInfo),
    InitRow("bboxCenter", &TSFVec3f::ClassInfo, "0 0 0"),
    InitRow("bboxSize", &TSFVec3f::ClassInfo, "-1 -1 -1"),
    InitRow("uDimension", &TSFInt32::ClassInfo, "0"),
    InitRow("uKnot", &TMFFloat::ClassInfo),
    InitRow("uOrder", &TSFInt32::ClassInfo, "2"),
    InitRow("vDimension", &TSFInt32::ClassInfo, "0"),
    InitRow("vKnot", &TMFFloat::ClassInfo),
    InitRow("vOrder", &TSFInt32::ClassInfo, "2"),
    InitRow("wDimension", &TSFInt32::ClassInfo, "0"),
    InitRow("wKnot", &TMFFloat::ClassInfo),
    InitRow("wOrder", &TSFInt32::ClassInfo, "2"),
};

// Single-precision values as the NURBS mathematics takes them.
TDoubleList Doubles(const TSingleList& singles)
{
    TDoubleList result;
    result.AssignFromSingles(singles);
    return result;
}

}  // namespace

X3D_COMPONENT_CLASS(TDisplacerNode, THAnimDisplacerNode, "Displacer", {}, UrnsHAnim);
X3D_COMPONENT_CLASS(THumanoidNode, THAnimHumanoidNode, "Humanoid", {}, UrnsHAnim);
X3D_COMPONENT_CLASS(TJointNode, THAnimJointNode, "Joint", {}, UrnsHAnim);
X3D_COMPONENT_CLASS(TSegmentNode, THAnimSegmentNode, "Segment", {}, UrnsHAnim);
X3D_COMPONENT_CLASS(TSiteNode, THAnimSiteNode, "Site", {}, UrnsHAnim);

X3D_COMPONENT_CLASS(TCoordinateDeformerNode, TAbstractGroupingNode, "CoordinateDeformer", CoordinateDeformerNodeFields,
                    UrnsVrml97);
X3D_CONCRETE_CLASS(TNurbsCurveNode_2, TAbstractX3DGeometryNode, "NurbsCurve", .IsForVersionProc = &X3DVersionVrml97,
                   .UrnPrefixes = UrnsVrml97, .Fields = NurbsCurveNodeFields);
X3D_COMPONENT_CLASS(TNurbsGroupNode, TAbstractX3DGroupingNode, "NurbsGroup", NurbsGroupNodeFields, UrnsVrml97);
X3D_CONCRETE_CLASS(TNurbsPositionInterpolatorNode_2, TAbstractChildNode, "NurbsPositionInterpolator",
                   .IsForVersionProc = &X3DVersionVrml97, .UrnPrefixes = UrnsVrml97,
                   .Fields = NurbsPositionInterpolatorNodeFields);
X3D_COMPONENT_CLASS(TNurbsSurfaceNode, TAbstractX3DGeometryNode, "NurbsSurface", NurbsSurfaceNodeFields, UrnsVrml97);
X3D_COMPONENT_CLASS(TNurbsTextureSurfaceNode, TX3DNode, "NurbsTextureSurface", NurbsTextureSurfaceNodeFields,
                    UrnsVrml97);
X3D_COMPONENT_CLASS(TTrimmedSurfaceNode, TAbstractX3DGeometryNode, "TrimmedSurface", TrimmedSurfaceNodeFields,
                    UrnsVrml97);
X3D_CONCRETE_CLASS(TContour2DNode_2, TAbstractX3DGeometryNode, "Contour2D", .IsForVersionProc = &X3DVersionVrml97,
                   .UrnPrefixes = UrnsVrml97, .Fields = Contour2DNodeFields);

void RegisterVrml97HAnimNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TDisplacerNode::ClassInfo, &THumanoidNode::ClassInfo, &TJointNode::ClassInfo,
                                 &TSegmentNode::ClassInfo, &TSiteNode::ClassInfo});
}

void RegisterVrml97NurbsNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TCoordinateDeformerNode::ClassInfo, &TNurbsCurveNode_2::ClassInfo,
                                 &TNurbsGroupNode::ClassInfo, &TNurbsPositionInterpolatorNode_2::ClassInfo,
                                 &TNurbsSurfaceNode::ClassInfo, &TNurbsTextureSurfaceNode::ClassInfo,
                                 &TTrimmedSurfaceNode::ClassInfo, &TContour2DNode_2::ClassInfo});
}

// ---------------------------------------------------------------------------
// NurbsCurve

TNurbsCurveNode_2::TNurbsCurveNode_2(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsCurveNode_2);
    DefaultContainerField = "geometry";
}

TAbstractGeometryNode* TNurbsCurveNode_2::Proxy(TX3DGraphTraverseState*&, bool)
{
    auto result = std::make_unique<TLineSetNode>(NodeName, BaseUrl);
    // The curve proxy warns, and draws nothing, for an order below 2 or
    // above the point count (the open uniform knots would divide by zero).
    if (FdControlPoint->Count() > 0)
        NurbsCurveProxy(*result, FdControlPoint->Items(), FdTessellation->Value(), Doubles(FdWeight->Items()),
                        Doubles(FdKnot->Items()), FdOrder->Value());
    return result.release();
}

TBox3D TNurbsCurveNode_2::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                      const TX3DGraphTraverseState*)
{
    return NurbsBoundingBox(FdControlPoint->Items(), FdWeight->Items(), state.Transform);
}

TBox3D TNurbsCurveNode_2::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                           const TX3DGraphTraverseState*)
{
    return NurbsBoundingBox(FdControlPoint->Items(), FdWeight->Items());
}

// ---------------------------------------------------------------------------
// NurbsSurface

TNurbsSurfaceNode::TNurbsSurfaceNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsSurfaceNode);
    DefaultContainerField = "geometry";
}

TAbstractGeometryNode* TNurbsSurfaceNode::Proxy(TX3DGraphTraverseState*&, bool)
{
    auto result = std::make_unique<TIndexedQuadSetNode>(NodeName, BaseUrl);
    NurbsPatchSurfaceProxy(*result, FdControlPoint->Items(), FdUTessellation->Value(), FdVTessellation->Value(),
                           FdTexCoord->Value(), FdCcw->Value(), FdSolid->Value(), false, false,
                           Doubles(FdWeight->Items()), Doubles(FdUKnot->Items()), Doubles(FdVKnot->Items()),
                           FdUOrder->Value(), FdVOrder->Value(), FdUDimension->Value(), FdVDimension->Value());
    return result.release();
}

TBox3D TNurbsSurfaceNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                      const TX3DGraphTraverseState*)
{
    return NurbsBoundingBox(FdControlPoint->Items(), FdWeight->Items(), state.Transform);
}

TBox3D TNurbsSurfaceNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                           const TX3DGraphTraverseState*)
{
    return NurbsBoundingBox(FdControlPoint->Items(), FdWeight->Items());
}

std::uint32_t TNurbsSurfaceNode::TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                                const TX3DGraphTraverseState*)
{
    const std::int32_t uDimension = FdUDimension->Value(), vDimension = FdVDimension->Value();
    if (uDimension <= 0 || vDimension <= 0)
        return 0;
    // A patch the proxy cannot evaluate is drawn empty: count what is drawn.
    if (!NurbsSurfaceProblem(FdControlPoint->Count(), uDimension, vDimension, FdUOrder->Value(), FdVOrder->Value(),
                             "NurbsSurface")
             .empty())
        return 0;
    const std::int64_t u = NurbsTessellationCount(FdUTessellation->Value(), uDimension);
    const std::int64_t v = NurbsTessellationCount(FdVTessellation->Value(), vDimension);
    if (u * v > MaxProxyPoints)
        return 0;
    return static_cast<std::uint32_t>(2 * (u - 1) * (v - 1));
}

// ---------------------------------------------------------------------------
// Nodes that hold their fields

TNurbsTextureSurfaceNode::TNurbsTextureSurfaceNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "texCoord";
}

TTrimmedSurfaceNode::TTrimmedSurfaceNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry<TAbstractX3DGeometryNode>(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "geometry";
}

TContour2DNode_2::TContour2DNode_2(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry<TAbstractX3DGeometryNode>(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TContour2DNode_2);
    DefaultContainerField = "trimmingContour";
}

void TContour2DNode_2::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateAllowed(this, *FdChildren, handler);
}

TNurbsGroupNode::TNurbsGroupNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
}

TCoordinateDeformerNode::TCoordinateDeformerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGroupingNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

// ---------------------------------------------------------------------------
// NurbsPositionInterpolator

TNurbsPositionInterpolatorNode_2::TNurbsPositionInterpolatorNode_2(const std::string& nodeName,
                                                                   const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsPositionInterpolatorNode_2);
    DefaultContainerField = "children";
    EventSet_fraction->OnReceive().Add(
        MakeEventReceive<TNurbsPositionInterpolatorNode_2, &TNurbsPositionInterpolatorNode_2::EventSet_fractionReceive>(
            this));
}

void TNurbsPositionInterpolatorNode_2::EventSet_fractionReceive(TX3DEvent*, const TX3DField& value,
                                                                const TX3DTime& time)
{
    const auto* fraction = dynamic_cast<const TSFFloat*>(&value);
    const std::int32_t points = FdKeyValue->Count();
    if (!fraction || !EventValue_changed->HasReceivers() || points == 0)
        return;
    const std::int32_t order = FdOrder->Value();
    // An order above the point count would make the open uniform knots
    // divide by zero or a negative count: told at every fraction, like an order
    // below 2.
    if (const std::string problem = NurbsOrderProblem(order, points); !problem.empty())
        return VrmlX3DWarning(problem);
    TDoubleList knots = Doubles(FdKnot->Items());
    NurbsKnotIfNeeded(knots, points, order);
    TVector3Single point{0, 0, 0};
    if (!NurbsCurvePoint(FdKeyValue->Items(), order, knots, Doubles(FdKeyWeight->Items()), fraction->Value(), point))
        return VrmlX3DWarning(NurbsZeroWeightMessage);
    EventValue_changed->Send(point, time);
}
