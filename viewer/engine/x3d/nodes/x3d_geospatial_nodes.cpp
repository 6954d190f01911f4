#include "viewer/engine/x3d/nodes/x3d_geospatial_nodes.h"

#include "viewer/engine/base/rays_window.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

namespace {

constexpr TX3DNodeClass GeoOriginClasses[] = {&TGeoOriginNode::ClassInfo};
constexpr TX3DNodeClass ColorClasses[] = {&TAbstractColorNode::ClassInfo};
constexpr TX3DNodeClass TextureCoordinateClasses[] = {&TAbstractTextureCoordinateNode::ClassInfo};

constexpr TX3DFieldDescriptor GeoCoordinateNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoCoordinateNode)};

constexpr TX3DFieldDescriptor GeoElevationGridNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoElevationGridNode)};

constexpr TX3DFieldDescriptor GeoLocationNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoLocationNode)};

constexpr TX3DFieldDescriptor GeoLODNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoLODNode)};

constexpr TX3DFieldDescriptor GeoMetadataNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoMetadataNode)};

constexpr TX3DFieldDescriptor GeoOriginNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoOriginNode)};

constexpr TX3DFieldDescriptor GeoPositionInterpolatorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TGeoPositionInterpolatorNode)};

constexpr TX3DFieldDescriptor GeoProximitySensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoProximitySensorNode)};

constexpr TX3DFieldDescriptor GeoTouchSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoTouchSensorNode)};

constexpr TX3DFieldDescriptor GeoTransformNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoTransformNode)};

constexpr TX3DFieldDescriptor GeoViewpointNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeoViewpointNode)};

constexpr const char* UrnsGeoCoordinate[] = {UrnX3DNodes, UrnVrml97Nodes};

}  // namespace

#define X3D_GEO_CLASS(Class, ParentClass, Type, Urns, FieldsTable)                                                     \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, FieldsTable, Urns)

X3D_GEO_CLASS(TGeoCoordinateNode, TAbstractCoordinateNode, "GeoCoordinate", UrnsGeoCoordinate, GeoCoordinateNodeFields);
X3D_GEO_CLASS(TGeoElevationGridNode, TAbstractX3DGeometryNode, "GeoElevationGrid", UrnsX3D, GeoElevationGridNodeFields);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoCoordinateNode);
}

TGeoElevationGridNode::TGeoElevationGridNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry<TAbstractX3DGeometryNode>(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoElevationGridNode);
}

TGeoLocationNode::TGeoLocationNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoLocationNode);
}

void TGeoLocationNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    EnumerateItems(this, *FdChildren, handler);
}

TGeoLODNode::TGeoLODNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoLODNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoPositionInterpolatorNode);
}

TGeoProximitySensorNode::TGeoProximitySensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentalSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoProximitySensorNode);
}

TGeoTouchSensorNode::TGeoTouchSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTouchSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoTouchSensorNode);
    DefaultContainerField = "children";
}

TGeoTransformNode::TGeoTransformNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoTransformNode);
}

void TGeoTransformNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    EnumerateItems(this, *FdChildren, handler);
}

TGeoViewpointNode::TGeoViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeoViewpointNode);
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
