#include "viewer/engine/x3d/nodes/x3d_geospatial_nodes.h"

#include "viewer/engine/base/rays_window.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

namespace {

#define GEO_ORIGIN_AND_SYSTEM                                                                    \
    {.Name = "geoOrigin", .Type = &TSFNode::ClassInfo, .Access = atInitializeOnly,               \
     .AllowedClasses = GeoOriginClasses},                                                        \
    {                                                                                            \
        .Name = "geoSystem", .Type = &TMFString::ClassInfo, .Access = atInitializeOnly,          \
        .Default = "[\"GD\", \"WE\"]"                                                            \
    }

constexpr TX3DNodeClass GeoOriginClasses[] = {&TGeoOriginNode::ClassInfo};
constexpr TX3DNodeClass ColorClasses[] = {&TAbstractColorNode::ClassInfo};
constexpr TX3DNodeClass TextureCoordinateClasses[] = {&TAbstractTextureCoordinateNode::ClassInfo};

constexpr TX3DFieldDescriptor GeoCoordinateNodeFields[] = {
    {.Name = "point", .Type = &TMFVec3d::ClassInfo, .Access = atInputOutput},
    GEO_ORIGIN_AND_SYSTEM,
};

constexpr TX3DFieldDescriptor GeoElevationGridNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoElevationGridNode)};

constexpr TX3DFieldDescriptor GeoLocationNodeFields[] = {
    {.Name = "geoCoords", .Type = &TSFVec3d::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
    GEO_ORIGIN_AND_SYSTEM,
};

constexpr TX3DFieldDescriptor GeoLODNodeFields[] = {
    {.Name = "children", .Type = &TMFNode::ClassInfo, .Access = atOutputOnly},
    {.Name = "level_changed", .Type = &TSFInt32::ClassInfo, .Access = atOutputOnly},
    {.Name = "center", .Type = &TSFVec3d::ClassInfo, .Access = atInitializeOnly, .Default = "0 0 0"},
    {.Name = "child1Url", .Type = &TMFString::ClassInfo, .Access = atInitializeOnly},
    {.Name = "child2Url", .Type = &TMFString::ClassInfo, .Access = atInitializeOnly},
    {.Name = "child3Url", .Type = &TMFString::ClassInfo, .Access = atInitializeOnly},
    {.Name = "child4Url", .Type = &TMFString::ClassInfo, .Access = atInitializeOnly},
    GEO_ORIGIN_AND_SYSTEM,
    {.Name = "range", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "10"},
    {.Name = "rootUrl", .Type = &TMFString::ClassInfo, .Access = atInitializeOnly},
    {.Name = "rootNode", .Type = &TMFNode::ClassInfo, .Access = atInitializeOnly, .AllowedClasses = ChildClasses},
    {.Name = "bboxCenter", .Type = &TSFVec3f::ClassInfo, .Access = atInitializeOnly, .Default = "0 0 0"},
    {.Name = "bboxSize", .Type = &TSFVec3f::ClassInfo, .Access = atInitializeOnly, .Default = "-1 -1 -1"},
};

constexpr TX3DFieldDescriptor GeoMetadataNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoMetadataNode)};

constexpr TX3DFieldDescriptor GeoOriginNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoOriginNode)};

constexpr TX3DFieldDescriptor GeoPositionInterpolatorNodeFields[] = {
    {.Name = "keyValue", .Type = &TMFVec3d::ClassInfo, .Access = atInputOutput},
    {.Name = "geovalue_changed", .Type = &TSFVec3d::ClassInfo, .Access = atOutputOnly},
    {.Name = "value_changed", .Type = &TSFVec3f::ClassInfo, .Access = atOutputOnly},
    GEO_ORIGIN_AND_SYSTEM,
};

constexpr TX3DFieldDescriptor GeoProximitySensorNodeFields[] = {
    {.Name = "geoCenter", .Type = &TSFVec3d::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
    {.Name = "centerOfRotation_changed", .Type = &TSFVec3f::ClassInfo, .Access = atOutputOnly},
    {.Name = "geoCoord_changed", .Type = &TSFVec3d::ClassInfo, .Access = atOutputOnly},
    {.Name = "orientation_changed", .Type = &TSFRotation::ClassInfo, .Access = atOutputOnly},
    {.Name = "position_changed", .Type = &TSFVec3f::ClassInfo, .Access = atOutputOnly},
    GEO_ORIGIN_AND_SYSTEM,
};

constexpr TX3DFieldDescriptor GeoTouchSensorNodeFields[] = {
    {.Name = "hitNormal_changed", .Type = &TSFVec3f::ClassInfo, .Access = atOutputOnly},
    {.Name = "hitPoint_changed", .Type = &TSFVec3f::ClassInfo, .Access = atOutputOnly},
    {.Name = "hitTexCoord_changed", .Type = &TSFVec2f::ClassInfo, .Access = atOutputOnly},
    {.Name = "hitGeoCoord_changed", .Type = &TSFVec3d::ClassInfo, .Access = atOutputOnly},
    GEO_ORIGIN_AND_SYSTEM,
};

constexpr TX3DFieldDescriptor GeoTransformNodeFields[] = {
    {.Name = "geoCenter", .Type = &TSFVec3d::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
    {.Name = "rotation", .Type = &TSFRotation::ClassInfo, .Access = atInputOutput, .Default = "0 0 1 0"},
    {.Name = "scale", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "1 1 1"},
    {.Name = "scaleOrientation", .Type = &TSFRotation::ClassInfo, .Access = atInputOutput, .Default = "0 0 1 0"},
    {.Name = "translation", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
    GEO_ORIGIN_AND_SYSTEM,
};

constexpr TX3DFieldDescriptor GeoViewpointNodeFields[] = {
    {.Name = "set_orientation", .Type = &TSFRotation::ClassInfo, .Access = atInputOnly},
    {.Name = "set_position", .Type = &TSFVec3d::ClassInfo, .Access = atInputOnly},
    // Pi / 4, rounded to single precision when read.
    {.Name = "fieldOfView", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0.78539816339744831"},
    {.Name = "headlight", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE"},
    {.Name = "navType", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Default = "[\"EXAMINE\", \"ANY\"]"},
    GEO_ORIGIN_AND_SYSTEM,
    {.Name = "position", .Type = &TSFVec3d::ClassInfo, .Access = atInitializeOnly, .Default = "0 0 100000"},
    {.Name = "speedFactor", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "1"},
};

#undef GEO_ORIGIN_AND_SYSTEM

constexpr const char* UrnsGeoCoordinate[] = {UrnX3DNodes, UrnVrml97Nodes};

}  // namespace

#define X3D_GEO_CLASS(Class, ParentClass, Type, Urns, FieldsTable) \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, FieldsTable, Urns)

X3D_GEO_CLASS(TGeoCoordinateNode, TAbstractCoordinateNode, "GeoCoordinate", UrnsGeoCoordinate, GeoCoordinateNodeFields);
X3D_GEO_CLASS(TGeoElevationGridNode, TAbstractX3DGeometryNode, "GeoElevationGrid", UrnsX3D,
              GeoElevationGridNodeFields);
X3D_GEO_CLASS(TGeoLocationNode, TAbstractX3DGroupingNode, "GeoLocation", UrnsX3D, GeoLocationNodeFields);
X3D_GEO_CLASS(TGeoLODNode, TAbstractGroupingNode, "GeoLOD", UrnsX3D, GeoLODNodeFields);
X3D_GEO_CLASS(TGeoMetadataNode, TAbstractInfoNode, "GeoMetadata", UrnsX3D, GeoMetadataNodeFields);
X3D_GEO_CLASS(TGeoOriginNode, TAbstractNode, "GeoOrigin", UrnsX3D, GeoOriginNodeFields);
X3D_GEO_CLASS(TGeoPositionInterpolatorNode, TAbstractInterpolatorNode, "GeoPositionInterpolator", UrnsX3D,
              GeoPositionInterpolatorNodeFields);
X3D_GEO_CLASS(TGeoProximitySensorNode, TAbstractEnvironmentalSensorNode, "GeoProximitySensor", UrnsX3D,
              GeoProximitySensorNodeFields);
X3D_GEO_CLASS(TGeoTouchSensorNode, TAbstractTouchSensorNode, "GeoTouchSensor", UrnsX3D, GeoTouchSensorNodeFields);
X3D_GEO_CLASS(TGeoTransformNode, TAbstractX3DGroupingNode, "GeoTransform", UrnsX3D, GeoTransformNodeFields);
X3D_GEO_CLASS(TGeoViewpointNode, TAbstractX3DViewpointNode, "GeoViewpoint", UrnsX3D, GeoViewpointNodeFields);

#undef X3D_GEO_CLASS

void RegisterGeospatialNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TGeoCoordinateNode::ClassInfo, &TGeoElevationGridNode::ClassInfo,
                                 &TGeoLocationNode::ClassInfo, &TGeoLODNode::ClassInfo, &TGeoMetadataNode::ClassInfo,
                                 &TGeoOriginNode::ClassInfo, &TGeoPositionInterpolatorNode::ClassInfo,
                                 &TGeoProximitySensorNode::ClassInfo, &TGeoTouchSensorNode::ClassInfo,
                                 &TGeoTransformNode::ClassInfo, &TGeoViewpointNode::ClassInfo});
}

TGeoCoordinateNode::TGeoCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdPoint, FdGeoOrigin, FdGeoSystem);
}

TGeoElevationGridNode::TGeoElevationGridNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry<TAbstractX3DGeometryNode>(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoElevationGridNode);
}

TGeoLocationNode::TGeoLocationNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdGeoCoords, FdGeoOrigin, FdGeoSystem);
}

void TGeoLocationNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    EnumerateItems(this, *FdChildren, handler);
}

TGeoLODNode::TGeoLODNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventChildren, EventLevel_changed, FdCenter, FdChild1Url, FdChild2Url, FdChild3Url,
                      FdChild4Url, FdGeoOrigin, FdGeoSystem, FdRange, FdRootUrl, FdRootNode, FdBboxCenter, FdBboxSize);
}

TGeoMetadataNode::TGeoMetadataNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInfoNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoMetadataNode);
}

TGeoOriginNode::TGeoOriginNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoOriginNode);
    DefaultContainerField = "geoOrigin";
}

TGeoPositionInterpolatorNode::TGeoPositionInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventGeovalue_changed, EventValue_changed, FdGeoOrigin, FdGeoSystem);
}

TGeoProximitySensorNode::TGeoProximitySensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentalSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdGeoCenter, EventCenterOfRotation_changed, EventGeoCoord_changed,
                      EventOrientation_changed, EventPosition_changed, FdGeoOrigin, FdGeoSystem);
}

TGeoTouchSensorNode::TGeoTouchSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTouchSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventHitNormal_changed, EventHitPoint_changed, EventHitTexCoord_changed,
                      EventHitGeoCoord_changed, FdGeoOrigin, FdGeoSystem);
    DefaultContainerField = "children";
}

TGeoTransformNode::TGeoTransformNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdGeoCenter, FdRotation, FdScale, FdScaleOrientation, FdTranslation, FdGeoOrigin,
                      FdGeoSystem);
}

void TGeoTransformNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    EnumerateItems(this, *FdChildren, handler);
}

TGeoViewpointNode::TGeoViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_orientation, EventSet_position, FdFieldOfView, FdHeadlight, FdNavType,
                      FdGeoOrigin, FdGeoSystem, FdPosition, FdSpeedFactor);
}

TSFVec3f* TGeoViewpointNode::PositionField()
{
    const TVector3Double& p = FdPosition->Value();
    const TVector3Single narrowed{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    if (!m_narrowedPosition)
        m_narrowedPosition = std::make_unique<TSFVec3f>(nullptr, "position", narrowed);
    else
        m_narrowedPosition->SetValue(narrowed);
    return m_narrowedPosition.get();
}

TMatrix4Single TGeoViewpointNode::ProjectionMatrix()
{
    return PerspectiveProjMatrixRad(FdFieldOfView->Value(), 1, 1, 100);
}
