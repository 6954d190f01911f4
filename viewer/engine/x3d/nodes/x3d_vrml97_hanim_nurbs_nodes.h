// The VRML 97 forms of the H-Anim and NURBS nodes. The H-Anim classes are
// their X3D counterparts under the VRML 97 names; NurbsCurve and
// NurbsSurface are drawn through a line set and a quad set, the
// interpolator computes points, and the other NURBS nodes only hold their
// fields.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_hanim_nodes.h"

#include <string>

class TNodesManager;

class TDisplacerNode : public THAnimDisplacerNode {
    X3D_NODE_CLASS(TDisplacerNode)
public:
    using THAnimDisplacerNode::THAnimDisplacerNode;
};

class THumanoidNode : public THAnimHumanoidNode {
    X3D_NODE_CLASS(THumanoidNode)
public:
    using THAnimHumanoidNode::THAnimHumanoidNode;
};

class TJointNode : public THAnimJointNode {
    X3D_NODE_CLASS(TJointNode)
public:
    using THAnimJointNode::THAnimJointNode;
};

class TSegmentNode : public THAnimSegmentNode {
    X3D_NODE_CLASS(TSegmentNode)
public:
    using THAnimSegmentNode::THAnimSegmentNode;
};

class TSiteNode : public THAnimSiteNode {
    X3D_NODE_CLASS(TSiteNode)
public:
    using THAnimSiteNode::THAnimSiteNode;
};

#define X3D_FIELDS_TNurbsCurveNode_2(FIELD, EVENT)                                                                     \
    FIELD(TMFVec3f, ControlPoint, "controlPoint", atInputOutput, .Flags = GeometryFlags)                               \
    FIELD(TMFFloat, Weight, "weight", atInputOutput, .Flags = GeometryFlags)                                           \
    FIELD(TSFInt32, Tessellation, "tessellation", atInputOutput, .Default = "0", .Flags = GeometryFlags)               \
    FIELD(TMFFloat, Knot, "knot", atInitializeOnly, .Flags = GeometryFlags)                                            \
    FIELD(TSFInt32, Order, "order", atInitializeOnly, .Default = "3", .Flags = GeometryFlags)

class TNurbsCurveNode_2 : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TNurbsCurveNode_2)
public:
    explicit TNurbsCurveNode_2(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNurbsCurveNode_2)

    // One polyline sampled along the curve.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                 const TX3DGraphTraverseState*) override
    {
        return 0;
    }
};

#define X3D_FIELDS_TNurbsSurfaceNode(FIELD, EVENT)                                                                     \
    FIELD(TMFVec3f, ControlPoint, "controlPoint", atInputOutput, .Flags = GeometryFlags)                               \
    FIELD(TSFNode, TexCoord, "texCoord", atInputOutput, .Flags = GeometryFlags,                                        \
          .AllowedClasses = SurfaceTexCoordClasses)                                                                    \
    FIELD(TSFInt32, UTessellation, "uTessellation", atInputOutput, .Default = "0", .Flags = GeometryFlags)             \
    FIELD(TSFInt32, VTessellation, "vTessellation", atInputOutput, .Default = "0", .Flags = GeometryFlags)             \
    FIELD(TMFFloat, Weight, "weight", atInputOutput, .Flags = GeometryFlags)                                           \
    FIELD(TSFBool, Ccw, "ccw", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                            \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                        \
    FIELD(TSFInt32, UDimension, "uDimension", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)                \
    FIELD(TMFFloat, UKnot, "uKnot", atInitializeOnly, .Flags = GeometryFlags)                                          \
    FIELD(TSFInt32, UOrder, "uOrder", atInitializeOnly, .Default = "3", .Flags = GeometryFlags)                        \
    FIELD(TSFInt32, VDimension, "vDimension", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)                \
    FIELD(TMFFloat, VKnot, "vKnot", atInitializeOnly, .Flags = GeometryFlags)                                          \
    FIELD(TSFInt32, VOrder, "vOrder", atInitializeOnly, .Default = "3", .Flags = GeometryFlags)

class TNurbsSurfaceNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TNurbsSurfaceNode)
public:
    explicit TNurbsSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNurbsSurfaceNode)

    // The sampled patch as quads.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TSFBool* SolidField() override { return FdSolid; }
};

class TNurbsTextureSurfaceNode : public TX3DNode {
    X3D_NODE_CLASS(TNurbsTextureSurfaceNode)
public:
    explicit TNurbsTextureSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TTrimmedSurfaceNode : public TX3DUndrawnGeometry<TAbstractX3DGeometryNode> {
    X3D_NODE_CLASS(TTrimmedSurfaceNode)
public:
    explicit TTrimmedSurfaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

#define X3D_FIELDS_TContour2DNode_2(FIELD, EVENT)                                                                      \
    EVENT(TMFNodeEvent, AddChildren, "addChildren", atInputOnly)                                                       \
    EVENT(TMFNodeEvent, RemoveChildren, "removeChildren", atInputOnly)                                                 \
    FIELD(TMFNode, Children, "children", atInputOutput, .Flags = GeometryFlags,                                        \
          .AllowedClasses = Vrml97ContourChildClasses)

class TContour2DNode_2 : public TX3DUndrawnGeometry<TAbstractX3DGeometryNode> {
    X3D_NODE_CLASS(TContour2DNode_2)
public:
    explicit TContour2DNode_2(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TContour2DNode_2)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

class TNurbsGroupNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TNurbsGroupNode)
public:
    explicit TNurbsGroupNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// On set_fraction, while value_changed has receivers, sends the point of
// the curve through keyValue there.
#define X3D_FIELDS_TNurbsPositionInterpolatorNode_2(FIELD, EVENT)                                                      \
    EVENT(TSFFloatEvent, Set_fraction, "set_fraction", atInputOnly)                                                    \
    FIELD(TSFInt32, Dimension, "dimension", atInputOutput, .Default = "0")                                             \
    FIELD(TMFVec3f, KeyValue, "keyValue", atInputOutput)                                                               \
    FIELD(TMFFloat, KeyWeight, "keyWeight", atInputOutput)                                                             \
    FIELD(TMFFloat, Knot, "knot", atInputOutput)                                                                       \
    FIELD(TSFInt32, Order, "order", atInputOutput, .Default = "4")                                                     \
    EVENT(TSFVec3fEvent, Value_changed, "value_changed", atOutputOnly)

class TNurbsPositionInterpolatorNode_2 : public TAbstractChildNode {
    X3D_NODE_CLASS(TNurbsPositionInterpolatorNode_2)
public:
    explicit TNurbsPositionInterpolatorNode_2(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNurbsPositionInterpolatorNode_2)

private:
    void EventSet_fractionReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

class TCoordinateDeformerNode : public TAbstractGroupingNode {
    X3D_NODE_CLASS(TCoordinateDeformerNode)
public:
    explicit TCoordinateDeformerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// Displacer, Humanoid, Joint, Segment, Site.
void RegisterVrml97HAnimNodes(TNodesManager& manager);
// CoordinateDeformer, NurbsCurve, NurbsGroup, NurbsPositionInterpolator,
// NurbsSurface, NurbsTextureSurface, TrimmedSurface, Contour2D.
void RegisterVrml97NurbsNodes(TNodesManager& manager);
