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

// The curve and the surfaces drawn from a Coordinate node of control
// points: their coordinates are the control points (null for another
// coordinate node) and their boxes bound them, weighted.
class TNurbsControlPointGeometryNode : public TAbstractParametricGeometryNode {
public:
    using TAbstractParametricGeometryNode::TAbstractParametricGeometryNode;
    TSFNode* FdControlPoint = nullptr;
    TMFDouble* FdWeight = nullptr;

    bool Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord) override;
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};

// A patch of uDimension x vDimension control points stored row by row.
// Counts come from the tessellation.
class TAbstractNurbsSurfaceGeometryNode : public TNurbsControlPointGeometryNode {
    X3D_NODE_CLASS(TAbstractNurbsSurfaceGeometryNode)
public:
    TAbstractNurbsSurfaceGeometryNode(const std::string& nodeName, const std::string& baseUrl);
    TSFNode* FdTexCoord = nullptr;
    TSFInt32* FdUTessellation = nullptr;
    TSFInt32* FdVTessellation = nullptr;
    TSFBool* FdSolid = nullptr;
    TSFBool* FdUClosed = nullptr;
    TSFInt32* FdUDimension = nullptr;
    TMFDouble* FdUKnot = nullptr;
    TSFInt32* FdUOrder = nullptr;
    TSFBool* FdVClosed = nullptr;
    TSFInt32* FdVDimension = nullptr;
    TMFDouble* FdVKnot = nullptr;
    TSFInt32* FdVOrder = nullptr;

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

class TNurbsCurveNode : public TNurbsControlPointGeometryNode {
    X3D_NODE_CLASS(TNurbsCurveNode)
public:
    explicit TNurbsCurveNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFInt32* FdTessellation = nullptr;
    TSFBool* FdClosed = nullptr;
    TMFDouble* FdKnot = nullptr;
    TSFInt32* FdOrder = nullptr;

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

// The fields both curve interpolators share (each class makes them from its
// own table); a fraction received while value_changed has receivers gives
// the point of the curve there.
class TNurbsCurveInterpolatorNode : public TAbstractChildNode {
public:
    TNurbsCurveInterpolatorNode(const std::string& nodeName, const std::string& baseUrl);
    TSFFloatEvent* EventSet_fraction = nullptr;
    TSFNode* FdControlPoint = nullptr;
    TMFDouble* FdKnot = nullptr;
    TSFInt32* FdOrder = nullptr;
    TMFDouble* FdWeight = nullptr;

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

// Sends the orientation looking along the tangent.
class TNurbsOrientationInterpolatorNode : public TNurbsCurveInterpolatorNode {
    X3D_NODE_CLASS(TNurbsOrientationInterpolatorNode)
public:
    explicit TNurbsOrientationInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFRotationEvent* EventValue_changed = nullptr;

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

// Sends the point of the curve.
class TNurbsPositionInterpolatorNode : public TNurbsCurveInterpolatorNode {
    X3D_NODE_CLASS(TNurbsPositionInterpolatorNode)
public:
    explicit TNurbsPositionInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3fEvent* EventValue_changed = nullptr;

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

// The swept and swung surfaces: they hold their curves and draw nothing.
class TNurbsUndrawnSurfaceNode : public TX3DUndrawnGeometry<TAbstractParametricGeometryNode> {
public:
    using TX3DUndrawnGeometry::TX3DUndrawnGeometry;
    TSFNode* FdTrajectoryCurve = nullptr;
    TSFBool* FdCcw = nullptr;
    TSFBool* FdSolid = nullptr;
    TSFBool* SolidField() override { return FdSolid; }
};

class TNurbsSweptSurfaceNode : public TNurbsUndrawnSurfaceNode {
    X3D_NODE_CLASS(TNurbsSweptSurfaceNode)
public:
    explicit TNurbsSweptSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFNode* FdCrossSectionCurve = nullptr;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

class TNurbsSwungSurfaceNode : public TNurbsUndrawnSurfaceNode {
    X3D_NODE_CLASS(TNurbsSwungSurfaceNode)
public:
    explicit TNurbsSwungSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFNode* FdProfileCurve = nullptr;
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
