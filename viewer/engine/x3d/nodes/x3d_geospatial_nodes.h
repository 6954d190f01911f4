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

// The geoOrigin and geoSystem fields of the geospatial nodes.
#define X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)                                                                 \
    FIELD(TSFNode, GeoOrigin, "geoOrigin", atInitializeOnly, .AllowedClasses = GeoOriginClasses)                       \
    FIELD(TMFString, GeoSystem, "geoSystem", atInitializeOnly, .Default = "[\"GD\", \"WE\"]")

#define X3D_FIELDS_TGeoCoordinateNode(FIELD, EVENT)                                                                    \
    FIELD(TMFVec3d, Point, "point", atInputOutput)                                                                     \
    X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)

class TGeoCoordinateNode : public TAbstractCoordinateNode {
    X3D_NODE_CLASS(TGeoCoordinateNode)
public:
    explicit TGeoCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoCoordinateNode)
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

#define X3D_FIELDS_TGeoLocationNode(FIELD, EVENT)                                                                      \
    FIELD(TSFVec3d, GeoCoords, "geoCoords", atInputOutput, .Default = "0 0 0")                                         \
    X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)

// A plain group: its children are traversed without a transformation.
class TGeoLocationNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TGeoLocationNode)
public:
    explicit TGeoLocationNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoLocationNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TGeoLODNode(FIELD, EVENT)                                                                           \
    EVENT(TMFNodeEvent, Children, "children", atOutputOnly)                                                            \
    EVENT(TSFInt32Event, Level_changed, "level_changed", atOutputOnly)                                                 \
    FIELD(TSFVec3d, Center, "center", atInitializeOnly, .Default = "0 0 0")                                            \
    FIELD(TMFString, Child1Url, "child1Url", atInitializeOnly)                                                         \
    FIELD(TMFString, Child2Url, "child2Url", atInitializeOnly)                                                         \
    FIELD(TMFString, Child3Url, "child3Url", atInitializeOnly)                                                         \
    FIELD(TMFString, Child4Url, "child4Url", atInitializeOnly)                                                         \
    X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)                                                                     \
    FIELD(TSFFloat, Range, "range", atInitializeOnly, .Default = "10")                                                 \
    FIELD(TMFString, RootUrl, "rootUrl", atInitializeOnly)                                                             \
    FIELD(TMFNode, RootNode, "rootNode", atInitializeOnly, .AllowedClasses = ChildClasses)                             \
    FIELD(TSFVec3f, BboxCenter, "bboxCenter", atInitializeOnly, .Default = "0 0 0")                                    \
    FIELD(TSFVec3f, BboxSize, "bboxSize", atInitializeOnly, .Default = "-1 -1 -1")

class TGeoLODNode : public TAbstractGroupingNode {
    X3D_NODE_CLASS(TGeoLODNode)
public:
    explicit TGeoLODNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoLODNode)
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

#define X3D_FIELDS_TGeoPositionInterpolatorNode(FIELD, EVENT)                                                          \
    FIELD(TMFVec3d, KeyValue, "keyValue", atInputOutput)                                                               \
    EVENT(TSFVec3dEvent, Geovalue_changed, "geovalue_changed", atOutputOnly)                                           \
    EVENT(TSFVec3fEvent, Value_changed, "value_changed", atOutputOnly)                                                 \
    X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)

// Takes no fraction: it never sends value_changed or geovalue_changed.
class TGeoPositionInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TGeoPositionInterpolatorNode)
public:
    explicit TGeoPositionInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoPositionInterpolatorNode)
};

#define X3D_FIELDS_TGeoProximitySensorNode(FIELD, EVENT)                                                               \
    FIELD(TSFVec3d, GeoCenter, "geoCenter", atInputOutput, .Default = "0 0 0")                                         \
    EVENT(TSFVec3fEvent, CenterOfRotation_changed, "centerOfRotation_changed", atOutputOnly)                           \
    EVENT(TSFVec3dEvent, GeoCoord_changed, "geoCoord_changed", atOutputOnly)                                           \
    EVENT(TSFRotationEvent, Orientation_changed, "orientation_changed", atOutputOnly)                                  \
    EVENT(TSFVec3fEvent, Position_changed, "position_changed", atOutputOnly)                                           \
    X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)

class TGeoProximitySensorNode : public TAbstractEnvironmentalSensorNode {
    X3D_NODE_CLASS(TGeoProximitySensorNode)
public:
    explicit TGeoProximitySensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoProximitySensorNode)
};

#define X3D_FIELDS_TGeoTouchSensorNode(FIELD, EVENT)                                                                   \
    EVENT(TSFVec3fEvent, HitNormal_changed, "hitNormal_changed", atOutputOnly)                                         \
    EVENT(TSFVec3fEvent, HitPoint_changed, "hitPoint_changed", atOutputOnly)                                           \
    EVENT(TSFVec2fEvent, HitTexCoord_changed, "hitTexCoord_changed", atOutputOnly)                                     \
    EVENT(TSFVec3dEvent, HitGeoCoord_changed, "hitGeoCoord_changed", atOutputOnly)                                     \
    X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)

class TGeoTouchSensorNode : public TAbstractTouchSensorNode {
    X3D_NODE_CLASS(TGeoTouchSensorNode)
public:
    explicit TGeoTouchSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoTouchSensorNode)
};

#define X3D_FIELDS_TGeoTransformNode(FIELD, EVENT)                                                                     \
    FIELD(TSFVec3d, GeoCenter, "geoCenter", atInputOutput, .Default = "0 0 0")                                         \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0")                                      \
    FIELD(TSFVec3f, Scale, "scale", atInputOutput, .Default = "1 1 1")                                                 \
    FIELD(TSFRotation, ScaleOrientation, "scaleOrientation", atInputOutput, .Default = "0 0 1 0")                      \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0")                                     \
    X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)

// A plain group: its fields do not transform its children.
class TGeoTransformNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TGeoTransformNode)
public:
    explicit TGeoTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoTransformNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TGeoViewpointNode(FIELD, EVENT)                                                                     \
    EVENT(TSFRotationEvent, Set_orientation, "set_orientation", atInputOnly)                                           \
    EVENT(TSFVec3dEvent, Set_position, "set_position", atInputOnly)                                                    \
    /* Pi / 4, rounded to single precision when read. */                                                               \
    FIELD(TSFFloat, FieldOfView, "fieldOfView", atInputOutput, .Default = "0.78539816339744831")                       \
    FIELD(TSFBool, Headlight, "headlight", atInputOutput, .Default = "TRUE")                                           \
    FIELD(TMFString, NavType, "navType", atInputOutput, .Default = "[\"EXAMINE\", \"ANY\"]")                           \
    X3D_GEO_ORIGIN_AND_SYSTEM_FIELDS(FIELD, EVENT)                                                                     \
    FIELD(TSFVec3d, Position, "position", atInitializeOnly, .Default = "0 0 100000")                                   \
    FIELD(TSFFloat, SpeedFactor, "speedFactor", atInitializeOnly, .Default = "1")

// Bound like any viewpoint: its view is the position narrowed to single
// precision (no geographic conversion), its lens a perspective one.
class TGeoViewpointNode : public TAbstractX3DViewpointNode {
    X3D_NODE_CLASS(TGeoViewpointNode)
public:
    explicit TGeoViewpointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeoViewpointNode)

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
