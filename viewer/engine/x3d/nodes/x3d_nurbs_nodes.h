// The NURBS component. Every class reads, keeps and writes its fields; a
// NurbsCurve is drawn as a polyline (a LineSet proxy), NurbsPatchSurface and
// NurbsTrimmedSurface as quad meshes (an IndexedQuadSet proxy, the trimming
// contours not cutting it), the swept and swung surfaces not at all. The
// three interpolators move along a curve or over a surface.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <string>

class TNodesManager;

class TAbstractParametricGeometryNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TAbstractParametricGeometryNode)
public:
    using TAbstractX3DGeometryNode::TAbstractX3DGeometryNode;
};

#define X3D_FIELDS_TAbstractNurbsControlCurveNode(FIELD, EVENT)                                                        \
    FIELD(TMFVec2d, ControlPoint, "controlPoint", atInputOutput)

class TAbstractNurbsControlCurveNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractNurbsControlCurveNode)
public:
    TAbstractNurbsControlCurveNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractNurbsControlCurveNode)
};

#define X3D_NURBS_CONTROL_POINT_FIELDS(FIELD, EVENT)                                                                   \
    FIELD(TSFNode, ControlPoint, "controlPoint", atInputOutput, .Flags = GeometryFlags,                                \
          .AllowedClasses = CoordinateClasses)

#define X3D_NURBS_WEIGHT_FIELDS(FIELD, EVENT) FIELD(TMFDouble, Weight, "weight", atInputOutput, .Flags = GeometryFlags)

// The curve and the surfaces drawn from a Coordinate node of control
// points (each class makes them from its own table): their coordinates are
// the control points (null for another coordinate node) and their boxes
// bound them, weighted.
class TNurbsControlPointGeometryNode : public TAbstractParametricGeometryNode {
public:
    using TAbstractParametricGeometryNode::TAbstractParametricGeometryNode;
    X3D_DECLARE_FIELDS(X3D_NURBS_CONTROL_POINT_FIELDS)
    X3D_DECLARE_FIELDS(X3D_NURBS_WEIGHT_FIELDS)

    bool Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord) override;
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};

#define X3D_FIELDS_TAbstractNurbsSurfaceGeometryNode(FIELD, EVENT)                                                     \
    X3D_NURBS_CONTROL_POINT_FIELDS(FIELD, EVENT)                                                                       \
    X3D_SURFACE_TESSELLATION_FIELDS(FIELD, EVENT)                                                                      \
    X3D_NURBS_WEIGHT_FIELDS(FIELD, EVENT)                                                                              \
    X3D_SURFACE_PATCH_FIELDS(FIELD, EVENT)

#define X3D_SURFACE_TESSELLATION_FIELDS(FIELD, EVENT)                                                                  \
    FIELD(TSFNode, TexCoord, "texCoord", atInputOutput, .Flags = GeometryFlags,                                        \
          .AllowedClasses = SurfaceTexCoordClasses)                                                                    \
    FIELD(TSFInt32, UTessellation, "uTessellation", atInputOutput, .Default = "0", .Flags = GeometryFlags)             \
    FIELD(TSFInt32, VTessellation, "vTessellation", atInputOutput, .Default = "0", .Flags = GeometryFlags)

#define X3D_SURFACE_PATCH_FIELDS(FIELD, EVENT)                                                                         \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                        \
    FIELD(TSFBool, UClosed, "uClosed", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)                   \
    FIELD(TSFInt32, UDimension, "uDimension", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)                \
    FIELD(TMFDouble, UKnot, "uKnot", atInitializeOnly, .Flags = GeometryFlags)                                         \
    FIELD(TSFInt32, UOrder, "uOrder", atInitializeOnly, .Default = "3", .Flags = GeometryFlags)                        \
    FIELD(TSFBool, VClosed, "vClosed", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)                   \
    FIELD(TSFInt32, VDimension, "vDimension", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)                \
    FIELD(TMFDouble, VKnot, "vKnot", atInitializeOnly, .Flags = GeometryFlags)                                         \
    FIELD(TSFInt32, VOrder, "vOrder", atInitializeOnly, .Default = "3", .Flags = GeometryFlags)

// A patch of uDimension x vDimension control points stored row by row.
// Counts come from the tessellation.
class TAbstractNurbsSurfaceGeometryNode : public TNurbsControlPointGeometryNode {
    X3D_NODE_CLASS(TAbstractNurbsSurfaceGeometryNode)
public:
    TAbstractNurbsSurfaceGeometryNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_SURFACE_TESSELLATION_FIELDS)
    X3D_DECLARE_FIELDS(X3D_SURFACE_PATCH_FIELDS)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    TSFBool* SolidField() override { return FdSolid; }
};

#define X3D_FIELDS_TContour2DNode(FIELD, EVENT)                                                                        \
    EVENT(TMFNodeEvent, AddChildren, "addChildren", atInputOnly)                                                       \
    EVENT(TMFNodeEvent, RemoveChildren, "removeChildren", atInputOnly)                                                 \
    FIELD(TMFNode, Children, "children", atInputOutput, .Flags = {chSceneStructure},                                   \
          .AllowedClasses = ContourChildClasses)

class TContour2DNode : public TAbstractNode {
    X3D_NODE_CLASS(TContour2DNode)
public:
    explicit TContour2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TContour2DNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

class TContourPolyline2DNode : public TAbstractNurbsControlCurveNode {
    X3D_NODE_CLASS(TContourPolyline2DNode)
public:
    explicit TContourPolyline2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

#define X3D_FIELDS_TCoordinateDoubleNode(FIELD, EVENT)                                                                 \
    FIELD(TMFVec3d, Point, "point", atInputOutput, .Flags = {chCoordPoints})

class TCoordinateDoubleNode : public TAbstractCoordinateNode {
    X3D_NODE_CLASS(TCoordinateDoubleNode)
public:
    explicit TCoordinateDoubleNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCoordinateDoubleNode)
    std::int32_t CoordCount() const override { return FdPoint->Count(); }
};

#define X3D_FIELDS_TNurbsCurveNode(FIELD, EVENT)                                                                       \
    X3D_NURBS_CONTROL_POINT_FIELDS(FIELD, EVENT)                                                                       \
    X3D_CURVE_TESSELLATION_FIELDS(FIELD, EVENT)                                                                        \
    X3D_NURBS_WEIGHT_FIELDS(FIELD, EVENT)                                                                              \
    X3D_CURVE_SHAPE_FIELDS(FIELD, EVENT)

#define X3D_CURVE_TESSELLATION_FIELDS(FIELD, EVENT)                                                                    \
    FIELD(TSFInt32, Tessellation, "tessellation", atInputOutput, .Default = "0", .Flags = GeometryFlags)

#define X3D_CURVE_SHAPE_FIELDS(FIELD, EVENT)                                                                           \
    FIELD(TSFBool, Closed, "closed", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)                     \
    FIELD(TMFDouble, Knot, "knot", atInitializeOnly, .Flags = GeometryFlags)                                           \
    FIELD(TSFInt32, Order, "order", atInitializeOnly, .Default = "3", .Flags = GeometryFlags)

class TNurbsCurveNode : public TNurbsControlPointGeometryNode {
    X3D_NODE_CLASS(TNurbsCurveNode)
public:
    explicit TNurbsCurveNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_CURVE_TESSELLATION_FIELDS)
    X3D_DECLARE_FIELDS(X3D_CURVE_SHAPE_FIELDS)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                 const TX3DGraphTraverseState*) override
    {
        return 0;
    }
    // One polyline sampled along the curve.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

#define X3D_FIELDS_TNurbsCurve2DNode(FIELD, EVENT)                                                                     \
    FIELD(TSFInt32, Tessellation, "tessellation", atInputOutput, .Default = "0")                                       \
    FIELD(TMFDouble, Weight, "weight", atInputOutput)                                                                  \
    FIELD(TSFBool, Closed, "closed", atInitializeOnly, .Default = "FALSE")                                             \
    FIELD(TMFDouble, Knot, "knot", atInitializeOnly)                                                                   \
    FIELD(TSFInt32, Order, "order", atInitializeOnly, .Default = "3")

class TNurbsCurve2DNode : public TAbstractNurbsControlCurveNode {
    X3D_NODE_CLASS(TNurbsCurve2DNode)
public:
    explicit TNurbsCurve2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNurbsCurve2DNode)
};

#define X3D_CURVE_INTERPOLATOR_FIELDS(FIELD, EVENT)                                                                    \
    EVENT(TSFFloatEvent, Set_fraction, "set_fraction", atInputOnly)                                                    \
    FIELD(TSFNode, ControlPoint, "controlPoint", atInputOutput, .AllowedClasses = CoordinateClasses)                   \
    FIELD(TMFDouble, Knot, "knot", atInputOutput)                                                                      \
    FIELD(TSFInt32, Order, "order", atInputOutput, .Default = "3")                                                     \
    FIELD(TMFDouble, Weight, "weight", atInputOutput)

// The fields both curve interpolators share (each class makes them from its
// own table); a fraction received while value_changed has receivers gives
// the point of the curve there.
class TNurbsCurveInterpolatorNode : public TAbstractChildNode {
public:
    TNurbsCurveInterpolatorNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_CURVE_INTERPOLATOR_FIELDS)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;

protected:
    // Called by the constructor of the class once its fields exist.
    void ReceiveFractions(TX3DEvent* valueChanged);
    // The point and its tangent have been computed at the fraction.
    virtual void SendValue(const TVector3Single& point, const TVector3Single& tangent, const TX3DTime& time) = 0;

private:
    void EventSet_fractionReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    TX3DEvent* m_valueChanged = nullptr;
    // A problem of the fields is told once, not at every fraction of an animation.
    bool m_warned = false;
};

#define X3D_FIELDS_TNurbsOrientationInterpolatorNode(FIELD, EVENT)                                                     \
    X3D_CURVE_INTERPOLATOR_FIELDS(FIELD, EVENT)                                                                        \
    X3D_ORIENTATION_VALUE_FIELDS(FIELD, EVENT)

#define X3D_ORIENTATION_VALUE_FIELDS(FIELD, EVENT) EVENT(TSFRotationEvent, Value_changed, "value_changed", atOutputOnly)

// Sends the orientation looking along the tangent.
class TNurbsOrientationInterpolatorNode : public TNurbsCurveInterpolatorNode {
    X3D_NODE_CLASS(TNurbsOrientationInterpolatorNode)
public:
    explicit TNurbsOrientationInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_ORIENTATION_VALUE_FIELDS)

protected:
    void SendValue(const TVector3Single& point, const TVector3Single& tangent, const TX3DTime& time) override;
};

class TNurbsPatchSurfaceNode : public TAbstractNurbsSurfaceGeometryNode {
    X3D_NODE_CLASS(TNurbsPatchSurfaceNode)
public:
    explicit TNurbsPatchSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractNurbsSurfaceGeometryNode(nodeName, baseUrl)
    {
    }
};

#define X3D_FIELDS_TNurbsPositionInterpolatorNode(FIELD, EVENT)                                                        \
    X3D_CURVE_INTERPOLATOR_FIELDS(FIELD, EVENT)                                                                        \
    X3D_POSITION_VALUE_FIELDS(FIELD, EVENT)

#define X3D_POSITION_VALUE_FIELDS(FIELD, EVENT) EVENT(TSFVec3fEvent, Value_changed, "value_changed", atOutputOnly)

// Sends the point of the curve.
class TNurbsPositionInterpolatorNode : public TNurbsCurveInterpolatorNode {
    X3D_NODE_CLASS(TNurbsPositionInterpolatorNode)
public:
    explicit TNurbsPositionInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_POSITION_VALUE_FIELDS)

protected:
    void SendValue(const TVector3Single& point, const TVector3Single& tangent, const TX3DTime& time) override;
};

#define X3D_FIELDS_TNurbsSetNode(FIELD, EVENT)                                                                         \
    EVENT(TMFNodeEvent, AddGeometry, "addGeometry", atInputOnly)                                                       \
    EVENT(TMFNodeEvent, RemoveGeometry, "removeGeometry", atInputOnly)                                                 \
    FIELD(TMFNode, Geometry, "geometry", atInputOutput, .AllowedClasses = ParametricGeometryClasses)                   \
    FIELD(TSFFloat, TessellationScale, "tessellationScale", atInputOutput, .Default = "1")                             \
    FIELD(TSFVec3f, BboxCenter, "bboxCenter", atInitializeOnly, .Default = "0 0 0")                                    \
    FIELD(TSFVec3f, BboxSize, "bboxSize", atInitializeOnly, .Default = "-1 -1 -1")

class TNurbsSetNode : public TAbstractChildNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TNurbsSetNode)
public:
    explicit TNurbsSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNurbsSetNode)
};

#define X3D_FIELDS_TNurbsSurfaceInterpolatorNode(FIELD, EVENT)                                                         \
    X3D_SURFACE_INTERPOLATOR_FIELDS(FIELD, EVENT)                                                                      \
    X3D_GRID_FIELDS(FIELD, EVENT)

#define X3D_GRID_FIELDS(FIELD, EVENT)                                                                                  \
    FIELD(TSFInt32, UDimension, "uDimension", atInitializeOnly, .Default = "0")                                        \
    FIELD(TMFDouble, UKnot, "uKnot", atInitializeOnly)                                                                 \
    FIELD(TSFInt32, UOrder, "uOrder", atInitializeOnly, .Default = "3")                                                \
    FIELD(TSFInt32, VDimension, "vDimension", atInitializeOnly, .Default = "0")                                        \
    FIELD(TMFDouble, VKnot, "vKnot", atInitializeOnly)                                                                 \
    FIELD(TSFInt32, VOrder, "vOrder", atInitializeOnly, .Default = "3")

#define X3D_SURFACE_INTERPOLATOR_FIELDS(FIELD, EVENT)                                                                  \
    EVENT(TSFVec2fEvent, Set_fraction, "set_fraction", atInputOnly)                                                    \
    FIELD(TSFNode, ControlPoint, "controlPoint", atInputOutput, .AllowedClasses = CoordinateClasses)                   \
    FIELD(TMFDouble, Weight, "weight", atInputOutput)                                                                  \
    EVENT(TSFVec3fEvent, Position_changed, "position_changed", atOutputOnly)                                           \
    EVENT(TSFVec3fEvent, Normal_changed, "normal_changed", atOutputOnly)

// A fraction (u, v) received while position_changed or normal_changed has
// receivers sends the surface point there and its normal.
class TNurbsSurfaceInterpolatorNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TNurbsSurfaceInterpolatorNode)
public:
    explicit TNurbsSurfaceInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_SURFACE_INTERPOLATOR_FIELDS)
    X3D_DECLARE_FIELDS(X3D_GRID_FIELDS)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;

private:
    void EventSet_fractionReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    bool m_warned = false;
};

#define X3D_UNDRAWN_SURFACE_FIELDS(FIELD, EVENT)                                                                       \
    FIELD(TSFBool, Ccw, "ccw", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                            \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)

// The swept and swung surfaces (each class makes ccw and solid from its own
// table): they hold their curves and draw nothing.
class TNurbsUndrawnSurfaceNode : public TX3DUndrawnGeometry<TAbstractParametricGeometryNode> {
public:
    using TX3DUndrawnGeometry::TX3DUndrawnGeometry;
    X3D_DECLARE_FIELDS(X3D_UNDRAWN_SURFACE_FIELDS)
    TSFBool* SolidField() override { return FdSolid; }
};

#define X3D_FIELDS_TNurbsSweptSurfaceNode(FIELD, EVENT)                                                                \
    X3D_SWEPT_SURFACE_CURVE_FIELDS(FIELD, EVENT)                                                                       \
    X3D_UNDRAWN_SURFACE_FIELDS(FIELD, EVENT)

#define X3D_SWEPT_SURFACE_CURVE_FIELDS(FIELD, EVENT)                                                                   \
    FIELD(TSFNode, CrossSectionCurve, "crossSectionCurve", atInputOutput, .Flags = GeometryFlags,                      \
          .AllowedClasses = ControlCurveClasses)                                                                       \
    FIELD(TSFNode, TrajectoryCurve, "trajectoryCurve", atInputOutput, .Flags = GeometryFlags,                          \
          .AllowedClasses = CurveClasses)

class TNurbsSweptSurfaceNode : public TNurbsUndrawnSurfaceNode {
    X3D_NODE_CLASS(TNurbsSweptSurfaceNode)
public:
    explicit TNurbsSweptSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_SWEPT_SURFACE_CURVE_FIELDS)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TNurbsSwungSurfaceNode(FIELD, EVENT)                                                                \
    X3D_SWUNG_SURFACE_CURVE_FIELDS(FIELD, EVENT)                                                                       \
    X3D_UNDRAWN_SURFACE_FIELDS(FIELD, EVENT)

#define X3D_SWUNG_SURFACE_CURVE_FIELDS(FIELD, EVENT)                                                                   \
    FIELD(TSFNode, ProfileCurve, "profileCurve", atInputOutput, .Flags = GeometryFlags,                                \
          .AllowedClasses = ControlCurveClasses)                                                                       \
    FIELD(TSFNode, TrajectoryCurve, "trajectoryCurve", atInputOutput, .Flags = GeometryFlags,                          \
          .AllowedClasses = ControlCurveClasses)

class TNurbsSwungSurfaceNode : public TNurbsUndrawnSurfaceNode {
    X3D_NODE_CLASS(TNurbsSwungSurfaceNode)
public:
    explicit TNurbsSwungSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_SWUNG_SURFACE_CURVE_FIELDS)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TNurbsTextureCoordinateNode(FIELD, EVENT)                                                           \
    X3D_TEXTURE_COORDINATE_FIELDS(FIELD, EVENT)                                                                        \
    X3D_GRID_FIELDS(FIELD, EVENT)

#define X3D_TEXTURE_COORDINATE_FIELDS(FIELD, EVENT)                                                                    \
    FIELD(TMFVec2f, ControlPoint, "controlPoint", atInputOutput)                                                       \
    FIELD(TMFFloat, Weight, "weight", atInputOutput)

class TNurbsTextureCoordinateNode : public TAbstractNode {
    X3D_NODE_CLASS(TNurbsTextureCoordinateNode)
public:
    explicit TNurbsTextureCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_TEXTURE_COORDINATE_FIELDS)
    X3D_DECLARE_FIELDS(X3D_GRID_FIELDS)
};

#define X3D_FIELDS_TNurbsTrimmedSurfaceNode(FIELD, EVENT)                                                              \
    EVENT(TMFNodeEvent, AddTrimmingContour, "addTrimmingContour", atInputOnly)                                         \
    EVENT(TMFNodeEvent, RemoveTrimmingContour, "removeTrimmingContour", atInputOnly)                                   \
    FIELD(TMFNode, TrimmingContour, "trimmingContour", atInputOutput, .Flags = GeometryFlags,                          \
          .AllowedClasses = ContourClasses)

// Drawn as the patch of the same fields: the contours do not cut it yet,
// which every proxy with contours says in a warning.
class TNurbsTrimmedSurfaceNode : public TAbstractNurbsSurfaceGeometryNode {
    X3D_NODE_CLASS(TNurbsTrimmedSurfaceNode)
public:
    explicit TNurbsTrimmedSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNurbsTrimmedSurfaceNode)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

// Contour2D, ContourPolyline2D, CoordinateDouble, NurbsCurve, NurbsCurve2D,
// NurbsOrientationInterpolator, NurbsPatchSurface, NurbsPositionInterpolator,
// NurbsSet, NurbsSurfaceInterpolator, NurbsSweptSurface, NurbsSwungSurface,
// NurbsTextureCoordinate, NurbsTrimmedSurface.
void RegisterNurbsNodes(TNodesManager& manager);
