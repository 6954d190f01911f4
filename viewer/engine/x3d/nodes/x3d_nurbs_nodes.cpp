#include "viewer/engine/x3d/nodes/x3d_nurbs_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_nurbs.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

#include <memory>

namespace {

constexpr TX3DNodeClass CoordinateClasses[] = {&TAbstractCoordinateNode::ClassInfo};
constexpr TX3DNodeClass SurfaceTexCoordClasses[] = {&TAbstractTextureCoordinateNode::ClassInfo,
                                                    &TNurbsTextureCoordinateNode::ClassInfo};
constexpr TX3DNodeClass ContourChildClasses[] = {&TNurbsCurve2DNode::ClassInfo, &TContourPolyline2DNode::ClassInfo};
constexpr TX3DNodeClass ControlCurveClasses[] = {&TAbstractNurbsControlCurveNode::ClassInfo};
constexpr TX3DNodeClass CurveClasses[] = {&TNurbsCurveNode::ClassInfo};
constexpr TX3DNodeClass ParametricGeometryClasses[] = {&TAbstractParametricGeometryNode::ClassInfo};
constexpr TX3DNodeClass ContourClasses[] = {&TContour2DNode::ClassInfo};

constexpr TX3DFieldDescriptor ControlCurveNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractNurbsControlCurveNode)};

constexpr TX3DFieldDescriptor SurfaceNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractNurbsSurfaceGeometryNode)};

constexpr TX3DFieldDescriptor Contour2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TContour2DNode)};

constexpr TX3DFieldDescriptor CoordinateDoubleNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCoordinateDoubleNode)};

constexpr TX3DFieldDescriptor NurbsCurveNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNurbsCurveNode)};

constexpr TX3DFieldDescriptor NurbsCurve2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNurbsCurve2DNode)};

constexpr TX3DFieldDescriptor NurbsOrientationInterpolatorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TNurbsOrientationInterpolatorNode)};

constexpr TX3DFieldDescriptor NurbsPositionInterpolatorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TNurbsPositionInterpolatorNode)};

constexpr TX3DFieldDescriptor NurbsSetNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNurbsSetNode)};

// The grid of the surface interpolator and of the texture coordinates.

constexpr TX3DFieldDescriptor NurbsSurfaceInterpolatorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TNurbsSurfaceInterpolatorNode)};

constexpr TX3DFieldDescriptor NurbsSweptSurfaceNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNurbsSweptSurfaceNode)};

constexpr TX3DFieldDescriptor NurbsSwungSurfaceNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNurbsSwungSurfaceNode)};

constexpr TX3DFieldDescriptor NurbsTextureCoordinateNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TNurbsTextureCoordinateNode)};

constexpr TX3DFieldDescriptor NurbsTrimmedSurfaceNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNurbsTrimmedSurfaceNode)};

// The control points, when the field holds a Coordinate node.
TMFVec3f* ControlPoints(const TSFNode& controlPoint)
{
    auto* coordinate = dynamic_cast<TCoordinateNode*>(controlPoint.Value());
    return coordinate ? coordinate->FdPoint : nullptr;
}

// The box of the control points, in the coordinates of the matrix when one is given.
TBox3D ControlPointBox(const TSFNode& controlPoint, const TMFDouble& weight, const TMatrix4Single* matrix)
{
    TMFVec3f* points = ControlPoints(controlPoint);
    if (!points)
        return EmptyBox3D;
    return matrix ? NurbsBoundingBox(points->Items(), weight.Items(), *matrix)
                  : NurbsBoundingBox(points->Items(), weight.Items());
}

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractParametricGeometryNode, TAbstractX3DGeometryNode);
X3D_ABSTRACT_CLASS(TAbstractNurbsControlCurveNode, TAbstractNode, .Fields = ControlCurveNodeFields);
X3D_ABSTRACT_CLASS(TAbstractNurbsSurfaceGeometryNode, TAbstractParametricGeometryNode, .Fields = SurfaceNodeFields);

X3D_CONCRETE_CLASS(TContour2DNode, TAbstractNode, "Contour2D", .IsForVersionProc = &X3DVersionX3D,
                   .UrnPrefixes = UrnsX3D, .Fields = Contour2DNodeFields);
X3D_COMPONENT_CLASS(TContourPolyline2DNode, TAbstractNurbsControlCurveNode, "ContourPolyline2D", {}, UrnsX3D);
X3D_COMPONENT_CLASS(TCoordinateDoubleNode, TAbstractCoordinateNode, "CoordinateDouble", CoordinateDoubleNodeFields,
                    UrnsX3D);
X3D_CONCRETE_CLASS(TNurbsCurveNode, TAbstractParametricGeometryNode, "NurbsCurve", .IsForVersionProc = &X3DVersionX3D,
                   .UrnPrefixes = UrnsX3D, .Fields = NurbsCurveNodeFields);
// A VRML 97 file names NurbsCurve2D by the vrml97 URN, tried first.
X3D_COMPONENT_CLASS(TNurbsCurve2DNode, TAbstractNurbsControlCurveNode, "NurbsCurve2D", NurbsCurve2DNodeFields,
                    UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TNurbsOrientationInterpolatorNode, TAbstractChildNode, "NurbsOrientationInterpolator",
                    NurbsOrientationInterpolatorNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TNurbsPatchSurfaceNode, TAbstractNurbsSurfaceGeometryNode, "NurbsPatchSurface", {}, UrnsX3D);
X3D_CONCRETE_CLASS(TNurbsPositionInterpolatorNode, TAbstractChildNode, "NurbsPositionInterpolator",
                   .IsForVersionProc = &X3DVersionX3D, .UrnPrefixes = UrnsX3D,
                   .Fields = NurbsPositionInterpolatorNodeFields);
X3D_COMPONENT_CLASS(TNurbsSetNode, TAbstractChildNode, "NurbsSet", NurbsSetNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TNurbsSurfaceInterpolatorNode, TAbstractChildNode, "NurbsSurfaceInterpolator",
                    NurbsSurfaceInterpolatorNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TNurbsSweptSurfaceNode, TAbstractParametricGeometryNode, "NurbsSweptSurface",
                    NurbsSweptSurfaceNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TNurbsSwungSurfaceNode, TAbstractParametricGeometryNode, "NurbsSwungSurface",
                    NurbsSwungSurfaceNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TNurbsTextureCoordinateNode, TAbstractNode, "NurbsTextureCoordinate",
                    NurbsTextureCoordinateNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TNurbsTrimmedSurfaceNode, TAbstractNurbsSurfaceGeometryNode, "NurbsTrimmedSurface",
                    NurbsTrimmedSurfaceNodeFields, UrnsX3D);

void RegisterNurbsNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TContour2DNode::ClassInfo, &TContourPolyline2DNode::ClassInfo,
                                 &TCoordinateDoubleNode::ClassInfo, &TNurbsCurveNode::ClassInfo,
                                 &TNurbsCurve2DNode::ClassInfo, &TNurbsOrientationInterpolatorNode::ClassInfo,
                                 &TNurbsPatchSurfaceNode::ClassInfo, &TNurbsPositionInterpolatorNode::ClassInfo,
                                 &TNurbsSetNode::ClassInfo, &TNurbsSurfaceInterpolatorNode::ClassInfo,
                                 &TNurbsSweptSurfaceNode::ClassInfo, &TNurbsSwungSurfaceNode::ClassInfo,
                                 &TNurbsTextureCoordinateNode::ClassInfo, &TNurbsTrimmedSurfaceNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// Abstract classes

bool TNurbsControlPointGeometryNode::Coord(const TX3DGraphTraverseState&, TMFVec3f*& coord)
{
    coord = ControlPoints(*FdControlPoint);
    return true;
}

TBox3D TNurbsControlPointGeometryNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                                   const TX3DGraphTraverseState*)
{
    return ControlPointBox(*FdControlPoint, *FdWeight, &state.Transform);
}

TBox3D TNurbsControlPointGeometryNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                                        const TX3DGraphTraverseState*)
{
    return ControlPointBox(*FdControlPoint, *FdWeight, nullptr);
}

TAbstractNurbsControlCurveNode::TAbstractNurbsControlCurveNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractNurbsControlCurveNode);
    DefaultContainerField = "children";
}

TAbstractNurbsSurfaceGeometryNode::TAbstractNurbsSurfaceGeometryNode(const std::string& nodeName,
                                                                     const std::string& baseUrl)
    : TNurbsControlPointGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractNurbsSurfaceGeometryNode);
}

void TAbstractNurbsSurfaceGeometryNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateIfAllowed(this, *FdControlPoint, handler);
    EnumerateIfAllowed(this, *FdTexCoord, handler);
}

std::uint32_t TAbstractNurbsSurfaceGeometryNode::TrianglesCount(const TX3DGraphTraverseState&, bool,
                                                                TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    const std::int32_t uDimension = FdUDimension->Value(), vDimension = FdVDimension->Value();
    if (uDimension <= 0 || vDimension <= 0)
        return 0;
    const std::int64_t u = NurbsTessellationCount(FdUTessellation->Value(), uDimension);
    const std::int64_t v = NurbsTessellationCount(FdVTessellation->Value(), vDimension);
    // Samples beyond the budget give an empty proxy: count what is drawn.
    if (u * v > MaxProxyPoints)
        return 0;
    return static_cast<std::uint32_t>(2 * (u - 1) * (v - 1));
}

TAbstractGeometryNode* TAbstractNurbsSurfaceGeometryNode::Proxy(TX3DGraphTraverseState*&, bool)
{
    auto result = std::make_unique<TIndexedQuadSetNode>(NodeName, BaseUrl);
    if (TMFVec3f* points = ControlPoints(*FdControlPoint))
        NurbsPatchSurfaceProxy(*result, points->Items(), FdUTessellation->Value(), FdVTessellation->Value(),
                               FdTexCoord->Value(), true, FdSolid->Value(), FdUClosed->Value(), FdVClosed->Value(),
                               FdWeight->Items(), FdUKnot->Items(), FdVKnot->Items(), FdUOrder->Value(),
                               FdVOrder->Value(), FdUDimension->Value(), FdVDimension->Value());
    return result.release();
}

// ---------------------------------------------------------------------------
// Contours and control curves

TContour2DNode::TContour2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TContour2DNode);
    DefaultContainerField = "trimmingContour";
}

void TContour2DNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateAllowed(this, *FdChildren, handler);
}

TContourPolyline2DNode::TContourPolyline2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNurbsControlCurveNode(nodeName, baseUrl)
{
    DefaultContainerField = "geometry";
}

TCoordinateDoubleNode::TCoordinateDoubleNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCoordinateDoubleNode);
}

TNurbsCurve2DNode::TNurbsCurve2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNurbsControlCurveNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsCurve2DNode);
}

// ---------------------------------------------------------------------------
// NurbsCurve

TNurbsCurveNode::TNurbsCurveNode(const std::string& nodeName, const std::string& baseUrl)
    : TNurbsControlPointGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsCurveNode);
}

void TNurbsCurveNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateIfAllowed(this, *FdControlPoint, handler);
}

TAbstractGeometryNode* TNurbsCurveNode::Proxy(TX3DGraphTraverseState*&, bool)
{
    auto result = std::make_unique<TLineSetNode>(NodeName, BaseUrl);
    TMFVec3f* points = ControlPoints(*FdControlPoint);
    if (points && points->Count() > 0)
        NurbsCurveProxy(*result, points->Items(), FdTessellation->Value(), FdWeight->Items(), FdKnot->Items(),
                        FdOrder->Value());
    return result.release();
}

// ---------------------------------------------------------------------------
// Interpolators

TNurbsCurveInterpolatorNode::TNurbsCurveInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

void TNurbsCurveInterpolatorNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateIfAllowed(this, *FdControlPoint, handler);
}

void TNurbsCurveInterpolatorNode::ReceiveFractions(TX3DEvent* valueChanged)
{
    m_valueChanged = valueChanged;
    EventSet_fraction->OnReceive().Add(
        MakeEventReceive<TNurbsCurveInterpolatorNode, &TNurbsCurveInterpolatorNode::EventSet_fractionReceive>(this));
}

void TNurbsCurveInterpolatorNode::EventSet_fractionReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    if (!m_valueChanged->HasReceivers())
        return;
    const auto* fraction = dynamic_cast<const TSFFloat*>(&value);
    TMFVec3f* points = ControlPoints(*FdControlPoint);
    if (!fraction || !points || points->Count() == 0)
        return;
    const std::int32_t order = FdOrder->Value();
    std::string problem = NurbsOrderProblem(order, points->Count());
    TVector3Single point{0, 0, 0}, tangent{0, 0, 0};
    if (problem.empty()) {
        TDoubleList knots;
        knots.Assign(FdKnot->Items());
        NurbsKnotIfNeeded(knots, points->Count(), order);
        if (NurbsCurvePoint(points->Items(), order, knots, FdWeight->Items(), fraction->Value(), point, &tangent))
            return SendValue(point, tangent, time);
        problem = NurbsZeroWeightMessage;
    }
    if (!m_warned)
        VrmlX3DWarning(problem);
    m_warned = true;
}

TNurbsOrientationInterpolatorNode::TNurbsOrientationInterpolatorNode(const std::string& nodeName,
                                                                     const std::string& baseUrl)
    : TNurbsCurveInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsOrientationInterpolatorNode);
    ReceiveFractions(EventValue_changed);
}

void TNurbsOrientationInterpolatorNode::SendValue(const TVector3Single&, const TVector3Single& tangent,
                                                  const TX3DTime& time)
{
    EventValue_changed->Send(OrientationFromDirectionUp(tangent, AnyOrthogonalVector(tangent)), time);
}

TNurbsPositionInterpolatorNode::TNurbsPositionInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TNurbsCurveInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsPositionInterpolatorNode);
    ReceiveFractions(EventValue_changed);
}

void TNurbsPositionInterpolatorNode::SendValue(const TVector3Single& point, const TVector3Single&, const TX3DTime& time)
{
    EventValue_changed->Send(point, time);
}

TNurbsSurfaceInterpolatorNode::TNurbsSurfaceInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsSurfaceInterpolatorNode);
    DefaultContainerField = "children";
    EventSet_fraction->OnReceive().Add(
        MakeEventReceive<TNurbsSurfaceInterpolatorNode, &TNurbsSurfaceInterpolatorNode::EventSet_fractionReceive>(
            this));
}

void TNurbsSurfaceInterpolatorNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateIfAllowed(this, *FdControlPoint, handler);
}

void TNurbsSurfaceInterpolatorNode::EventSet_fractionReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    if (!EventPosition_changed->HasReceivers() && !EventNormal_changed->HasReceivers())
        return;
    const auto* fraction = dynamic_cast<const TSFVec2f*>(&value);
    TMFVec3f* points = ControlPoints(*FdControlPoint);
    if (!fraction || !points || points->Count() == 0)
        return;
    const std::int32_t uDimension = FdUDimension->Value(), vDimension = FdVDimension->Value();
    const std::int32_t uOrder = FdUOrder->Value(), vOrder = FdVOrder->Value();
    std::string problem =
        NurbsSurfaceProblem(points->Count(), uDimension, vDimension, uOrder, vOrder, "NurbsSurfaceInterpolator");
    TVector3Single position{0, 0, 0}, normal{0, 0, 0};
    if (problem.empty()) {
        TDoubleList uKnots, vKnots;
        uKnots.Assign(FdUKnot->Items());
        vKnots.Assign(FdVKnot->Items());
        NurbsKnotIfNeeded(uKnots, uDimension, uOrder);
        NurbsKnotIfNeeded(vKnots, vDimension, vOrder);
        const TVector2Single uv = fraction->Value();
        if (NurbsSurfacePoint(points->Items(), uDimension, vDimension, uOrder, vOrder, uKnots, vKnots,
                              FdWeight->Items(), uv[0], uv[1], position, &normal)) {
            EventPosition_changed->Send(position, time);
            EventNormal_changed->Send(normal, time);
            return;
        }
        problem = NurbsZeroWeightMessage;
    }
    if (!m_warned)
        VrmlX3DWarning(problem);
    m_warned = true;
}

// ---------------------------------------------------------------------------
// NurbsSet, the undrawn surfaces, texture coordinates

TNurbsSetNode::TNurbsSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsSetNode);
    DefaultContainerField = "children";
}

TNurbsSweptSurfaceNode::TNurbsSweptSurfaceNode(const std::string& nodeName, const std::string& baseUrl)
    : TNurbsUndrawnSurfaceNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsSweptSurfaceNode);
}

void TNurbsSweptSurfaceNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateIfAllowed(this, *FdCrossSectionCurve, handler);
    EnumerateIfAllowed(this, *FdTrajectoryCurve, handler);
}

TNurbsSwungSurfaceNode::TNurbsSwungSurfaceNode(const std::string& nodeName, const std::string& baseUrl)
    : TNurbsUndrawnSurfaceNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsSwungSurfaceNode);
}

void TNurbsSwungSurfaceNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateIfAllowed(this, *FdProfileCurve, handler);
    EnumerateIfAllowed(this, *FdTrajectoryCurve, handler);
}

TNurbsTextureCoordinateNode::TNurbsTextureCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsTextureCoordinateNode);
    DefaultContainerField = "texCoord";
}

// ---------------------------------------------------------------------------
// NurbsTrimmedSurface

TNurbsTrimmedSurfaceNode::TNurbsTrimmedSurfaceNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNurbsSurfaceGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNurbsTrimmedSurfaceNode);
}

void TNurbsTrimmedSurfaceNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateAllowed(this, *FdTrimmingContour, handler);
}

TAbstractGeometryNode* TNurbsTrimmedSurfaceNode::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    TAbstractGeometryNode* result = TAbstractNurbsSurfaceGeometryNode::Proxy(state, overTriangulate);
    if (FdTrimmingContour->Count() > 0)
        VrmlX3DWarning("NurbsTrimmedSurface.trimmingContour is not implemented yet (that is, NurbsTrimmedSurface is "
                       "rendered just like NurbsPatchSurface)");
    return result;
}
