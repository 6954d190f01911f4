// The Geospatial component. Its nodes are read and written with every
// field, and routes reach their events; nothing geographic is computed:
// no coordinate conversion, GeoTransform and GeoLocation are plain groups,
// GeoElevationGrid draws nothing, GeoLOD loads nothing, and the geospatial
// interpolator and sensors send nothing.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_pointing_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <memory>
#include <string>

class TNodesManager;

class TGeoCoordinateNode : public TAbstractCoordinateNode {
    X3D_NODE_CLASS(TGeoCoordinateNode)
public:
    explicit TGeoCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec3d* FdPoint = nullptr;
    TSFNode* FdGeoOrigin = nullptr;
    TMFString* FdGeoSystem = nullptr;
    std::int32_t CoordCount() const override { return FdPoint->Count(); }
};

#define X3D_FIELDS_TGeoElevationGridNode(FIELD, EVENT)                                                                 \
    EVENT(TMFDoubleEvent, Set_height, "set_height", atInputOnly)                                                       \
    FIELD(TSFNode, Color, "color", atInputOutput, .Flags = GeometryFlags, .AllowedClasses = ColorClasses)              \
    FIELD(TSFNode, Normal, "normal", atInputOutput, .Flags = GeometryFlags, .AllowedClasses = NormalClasses)           \
    FIELD(TSFNode, TexCoord, "texCoord", atInputOutput, .Flags = GeometryFlags,                                        \
          .AllowedClasses = TextureCoordinateClasses)                                                                  \
    FIELD(TSFFloat, YScale, "yScale", atInputOutput, .Default = "1", .Flags = GeometryFlags)                           \
    FIELD(TSFBool, Ccw, "ccw", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                            \
    FIELD(TSFBool, ColorPerVertex, "colorPerVertex", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)      \
    FIELD(TSFDouble, CreaseAngle, "creaseAngle", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)             \
    FIELD(TSFVec3d, GeoGridOrigin, "geoGridOrigin", atInitializeOnly, .Default = "0 0 0", .Flags = GeometryFlags)      \
    FIELD(TSFNode, GeoOrigin, "geoOrigin", atInitializeOnly, .Flags = GeometryFlags,                                   \
          .AllowedClasses = GeoOriginClasses)                                                                          \
    FIELD(TMFString, GeoSystem, "geoSystem", atInitializeOnly, .Default = "[\"GD\", \"WE\"]", .Flags = GeometryFlags)  \
    FIELD(TMFDouble, Height, "height", atInitializeOnly, .Default = "[0, 0]", .Flags = GeometryFlags)                  \
    FIELD(TSFBool, NormalPerVertex, "normalPerVertex", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)    \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                        \
    FIELD(TSFInt32, XDimension, "xDimension", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)                \
    FIELD(TSFDouble, XSpacing, "xSpacing", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)                   \
    FIELD(TSFInt32, ZDimension, "zDimension", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)                \
    FIELD(TSFDouble, ZSpacing, "zSpacing", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)

class TGeoElevationGridNode : public TX3DUndrawnGeometry<TAbstractX3DGeometryNode> {
    X3D_NODE_CLASS(TGeoElevationGridNode)
public:
    explicit TGeoElevationGridNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoElevationGridNode)
};

// A plain group: its children are traversed without a transformation.
class TGeoLocationNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TGeoLocationNode)
public:
    explicit TGeoLocationNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3d* FdGeoCoords = nullptr;
    TSFNode* FdGeoOrigin = nullptr;
    TMFString* FdGeoSystem = nullptr;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

class TGeoLODNode : public TAbstractGroupingNode {
    X3D_NODE_CLASS(TGeoLODNode)
public:
    explicit TGeoLODNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFNodeEvent* EventChildren = nullptr;
    TSFInt32Event* EventLevel_changed = nullptr;
    TSFVec3d* FdCenter = nullptr;
    TMFString* FdChild1Url = nullptr;
    TMFString* FdChild2Url = nullptr;
    TMFString* FdChild3Url = nullptr;
    TMFString* FdChild4Url = nullptr;
    TSFNode* FdGeoOrigin = nullptr;
    TMFString* FdGeoSystem = nullptr;
    TSFFloat* FdRange = nullptr;
    TMFString* FdRootUrl = nullptr;
    TMFNode* FdRootNode = nullptr;
    TSFVec3f* FdBboxCenter = nullptr;
    TSFVec3f* FdBboxSize = nullptr;
};

#define X3D_FIELDS_TGeoMetadataNode(FIELD, EVENT)                                                                      \
    FIELD(TMFNode, Data, "data", atInputOutput)                                                                        \
    FIELD(TMFString, Summary, "summary", atInputOutput)                                                                \
    FIELD(TMFString, Url, "url", atInputOutput)

class TGeoMetadataNode : public TAbstractInfoNode {
    X3D_NODE_CLASS(TGeoMetadataNode)
public:
    explicit TGeoMetadataNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoMetadataNode)
};

#define X3D_FIELDS_TGeoOriginNode(FIELD, EVENT)                                                                        \
    FIELD(TSFVec3d, GeoCoords, "geoCoords", atInputOutput, .Default = "0 0 0")                                         \
    FIELD(TMFString, GeoSystem, "geoSystem", atInitializeOnly, .Default = "[\"GD\", \"WE\"]")                          \
    FIELD(TSFBool, RotateYUp, "rotateYUp", atInitializeOnly, .Default = "FALSE")

class TGeoOriginNode : public TAbstractNode {
    X3D_NODE_CLASS(TGeoOriginNode)
public:
    explicit TGeoOriginNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoOriginNode)
};

// Takes no fraction: it never sends value_changed or geovalue_changed.
class TGeoPositionInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TGeoPositionInterpolatorNode)
public:
    explicit TGeoPositionInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec3d* FdKeyValue = nullptr;
    TSFVec3dEvent* EventGeovalue_changed = nullptr;
    TSFVec3fEvent* EventValue_changed = nullptr;
    TSFNode* FdGeoOrigin = nullptr;
    TMFString* FdGeoSystem = nullptr;
};

class TGeoProximitySensorNode : public TAbstractEnvironmentalSensorNode {
    X3D_NODE_CLASS(TGeoProximitySensorNode)
public:
    explicit TGeoProximitySensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3d* FdGeoCenter = nullptr;
    TSFVec3fEvent* EventCenterOfRotation_changed = nullptr;
    TSFVec3dEvent* EventGeoCoord_changed = nullptr;
    TSFRotationEvent* EventOrientation_changed = nullptr;
    TSFVec3fEvent* EventPosition_changed = nullptr;
    TSFNode* FdGeoOrigin = nullptr;
    TMFString* FdGeoSystem = nullptr;
};

class TGeoTouchSensorNode : public TAbstractTouchSensorNode {
    X3D_NODE_CLASS(TGeoTouchSensorNode)
public:
    explicit TGeoTouchSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3fEvent* EventHitNormal_changed = nullptr;
    TSFVec3fEvent* EventHitPoint_changed = nullptr;
    TSFVec2fEvent* EventHitTexCoord_changed = nullptr;
    TSFVec3dEvent* EventHitGeoCoord_changed = nullptr;
    TSFNode* FdGeoOrigin = nullptr;
    TMFString* FdGeoSystem = nullptr;
};

// A plain group: its fields do not transform its children.
class TGeoTransformNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TGeoTransformNode)
public:
    explicit TGeoTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3d* FdGeoCenter = nullptr;
    TSFRotation* FdRotation = nullptr;
    TSFVec3f* FdScale = nullptr;
    TSFRotation* FdScaleOrientation = nullptr;
    TSFVec3f* FdTranslation = nullptr;
    TSFNode* FdGeoOrigin = nullptr;
    TMFString* FdGeoSystem = nullptr;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

// Bound like any viewpoint: its view is the position narrowed to single
// precision (no geographic conversion), its lens a perspective one.
class TGeoViewpointNode : public TAbstractX3DViewpointNode {
    X3D_NODE_CLASS(TGeoViewpointNode)
public:
    explicit TGeoViewpointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFRotationEvent* EventSet_orientation = nullptr;
    TSFVec3dEvent* EventSet_position = nullptr;
    TSFFloat* FdFieldOfView = nullptr;
    TSFBool* FdHeadlight = nullptr;
    TMFString* FdNavType = nullptr;
    TSFNode* FdGeoOrigin = nullptr;
    TMFString* FdGeoSystem = nullptr;
    TSFVec3d* FdPosition = nullptr;
    TSFFloat* FdSpeedFactor = nullptr;

    // A single-precision copy of position, made anew at each call; it is
    // not one of the node's fields.
    TSFVec3f* PositionField() override;
    TProjectionType ProjectionType() const override { return ptPerspective; }
    // As a Viewpoint's: vertical angle fieldOfView, aspect 1, near 1, far 100.
    TMatrix4Single ProjectionMatrix() override;

private:
    std::unique_ptr<TSFVec3f> m_narrowedPosition;
};

// The eleven classes of the component.
void RegisterGeospatialNodes(TNodesManager& manager);
