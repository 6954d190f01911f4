#include "viewer/engine/x3d/nodes/x3d_dis_nodes.h"

#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

constexpr TX3DNodeClass DISEntityManagerMappingClasses[] = {&TDISEntityTypeMappingNode::ClassInfo};

constexpr TX3DFieldDescriptor DISEntityManagerNodeFields[] = {
    Row("address", &TSFString::ClassInfo, "\"localhost\""),
    Row("applicationID", &TSFInt32::ClassInfo, "1"),
    NodeRow("mapping", &TMFNode::ClassInfo, DISEntityManagerMappingClasses),
    Row("port", &TSFInt32::ClassInfo, "0"),
    Row("siteID", &TSFInt32::ClassInfo, "0"),
    OutRow("addedEntities", &TMFNode::ClassInfo),
    OutRow("removedEntities", &TMFNode::ClassInfo),
};

constexpr TX3DFieldDescriptor DISEntityTypeMappingNodeFields[] = {
    Row("url", &TMFString::ClassInfo),
    InitRow("category", &TSFInt32::ClassInfo, "0"),
    InitRow("country", &TSFInt32::ClassInfo, "0"),
    InitRow("domain", &TSFInt32::ClassInfo, "0"),
    InitRow("extra", &TSFInt32::ClassInfo, "0"),
    InitRow("kind", &TSFInt32::ClassInfo, "0"),
    InitRow("specific", &TSFInt32::ClassInfo, "0"),
    InitRow("subcategory", &TSFInt32::ClassInfo, "0"),
};

constexpr TX3DFieldDescriptor EspduTransformNodeFields[] = {
    InRow("set_articulationParameterValue0", &TSFFloat::ClassInfo),
    InRow("set_articulationParameterValue1", &TSFFloat::ClassInfo),
    InRow("set_articulationParameterValue2", &TSFFloat::ClassInfo),
    InRow("set_articulationParameterValue3", &TSFFloat::ClassInfo),
    InRow("set_articulationParameterValue4", &TSFFloat::ClassInfo),
    InRow("set_articulationParameterValue5", &TSFFloat::ClassInfo),
    InRow("set_articulationParameterValue6", &TSFFloat::ClassInfo),
    InRow("set_articulationParameterValue7", &TSFFloat::ClassInfo),
    Row("address", &TSFString::ClassInfo, "\"localhost\""),
    Row("applicationID", &TSFInt32::ClassInfo, "1"),
    Row("articulationParameterCount", &TSFInt32::ClassInfo, "0"),
    Row("articulationParameterDesignatorArray", &TMFInt32::ClassInfo),
    Row("articulationParameterChangeIndicatorArray", &TMFInt32::ClassInfo),
    Row("articulationParameterIdPartAttachedToArray", &TMFInt32::ClassInfo),
    Row("articulationParameterTypeArray", &TMFInt32::ClassInfo),
    Row("articulationParameterArray", &TMFFloat::ClassInfo),
    Row("center", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("collisionType", &TSFInt32::ClassInfo, "0"),
    Row("deadReckoning", &TSFInt32::ClassInfo, "0"),
    Row("detonationLocation", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("detonationRelativeLocation", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("detonationResult", &TSFInt32::ClassInfo, "0"),
    Row("enabled", &TSFBool::ClassInfo, "TRUE"),
    Row("entityCategory", &TSFInt32::ClassInfo, "0"),
    Row("entityCountry", &TSFInt32::ClassInfo, "0"),
    Row("entityDomain", &TSFInt32::ClassInfo, "0"),
    Row("entityExtra", &TSFInt32::ClassInfo, "0"),
    Row("entityID", &TSFInt32::ClassInfo, "0"),
    Row("entityKind", &TSFInt32::ClassInfo, "0"),
    Row("entitySpecific", &TSFInt32::ClassInfo, "0"),
    Row("entitySubCategory", &TSFInt32::ClassInfo, "0"),
    Row("eventApplicationID", &TSFInt32::ClassInfo, "1"),
    Row("eventEntityID", &TSFInt32::ClassInfo, "0"),
    Row("eventNumber", &TSFInt32::ClassInfo, "0"),
    Row("eventSiteID", &TSFInt32::ClassInfo, "0"),
    Row("fired1", &TSFBool::ClassInfo, "FALSE"),
    Row("fired2", &TSFBool::ClassInfo, "FALSE"),
    Row("fireMissionIndex", &TSFInt32::ClassInfo, "0"),
    Row("firingRange", &TSFFloat::ClassInfo, "0"),
    Row("firingRate", &TSFInt32::ClassInfo, "0"),
    Row("forceID", &TSFInt32::ClassInfo, "0"),
    Row("fuse", &TSFInt32::ClassInfo, "0"),
    Row("linearVelocity", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("linearAcceleration", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("marking", &TSFString::ClassInfo),
    Row("multicastRelayHost", &TSFString::ClassInfo),
    Row("multicastRelayPort", &TSFInt32::ClassInfo, "0"),
    Row("munitionApplicationID", &TSFInt32::ClassInfo, "1"),
    Row("munitionEndPoint", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("munitionEntityID", &TSFInt32::ClassInfo, "0"),
    Row("munitionQuantity", &TSFInt32::ClassInfo, "0"),
    Row("munitionSiteID", &TSFInt32::ClassInfo, "0"),
    Row("munitionStartPoint", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("networkMode", &TSFString::ClassInfo, "\"standAlone\""),
    Row("port", &TSFInt32::ClassInfo, "0"),
    Row("readInterval", &TSFTime::ClassInfo, "0.1"),
    Row("rotation", &TSFRotation::ClassInfo, "0 0 1 0"),
    Row("scale", &TSFVec3f::ClassInfo, "1 1 1"),
    Row("scaleOrientation", &TSFRotation::ClassInfo, "0 0 1 0"),
    Row("siteID", &TSFInt32::ClassInfo, "0"),
    Row("translation", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("warhead", &TSFInt32::ClassInfo, "0"),
    Row("writeInterval", &TSFTime::ClassInfo, "1"),
    OutRow("articulationParameterValue0_changed", &TSFFloat::ClassInfo),
    OutRow("articulationParameterValue1_changed", &TSFFloat::ClassInfo),
    OutRow("articulationParameterValue2_changed", &TSFFloat::ClassInfo),
    OutRow("articulationParameterValue3_changed", &TSFFloat::ClassInfo),
    OutRow("articulationParameterValue4_changed", &TSFFloat::ClassInfo),
    OutRow("articulationParameterValue5_changed", &TSFFloat::ClassInfo),
    OutRow("articulationParameterValue6_changed", &TSFFloat::ClassInfo),
    OutRow("articulationParameterValue7_changed", &TSFFloat::ClassInfo),
    OutRow("collideTime", &TSFTime::ClassInfo),
    OutRow("detonateTime", &TSFTime::ClassInfo),
    OutRow("firedTime", &TSFTime::ClassInfo),
    OutRow("isActive", &TSFBool::ClassInfo),
    OutRow("isCollided", &TSFBool::ClassInfo),
    OutRow("isDetonated", &TSFBool::ClassInfo),
    OutRow("isNetworkReader", &TSFBool::ClassInfo),
    OutRow("isNetworkWriter", &TSFBool::ClassInfo),
    OutRow("isRtpHeaderHeard", &TSFBool::ClassInfo),
    OutRow("isStandAlone", &TSFBool::ClassInfo),
    OutRow("timestamp", &TSFTime::ClassInfo),
    InitRow("rtpHeaderExpected", &TSFBool::ClassInfo, "FALSE"),
};

// The network rows every PDU node ends with.
constexpr TX3DFieldDescriptor PduNetworkRows[] = {
    Row("whichGeometry", &TSFInt32::ClassInfo, "1"),
    Row("writeInterval", &TSFFloat::ClassInfo, "1"),
    OutRow("isNetworkReader", &TSFBool::ClassInfo),
    OutRow("isNetworkWriter", &TSFBool::ClassInfo),
    OutRow("isRtpHeaderHeard", &TSFBool::ClassInfo),
    OutRow("isStandAlone", &TSFBool::ClassInfo),
    OutRow("timestamp", &TSFTime::ClassInfo),
    InitRow("bboxCenter", &TSFVec3f::ClassInfo, "0 0 0"),
    InitRow("bboxSize", &TSFVec3f::ClassInfo, "-1 -1 -1"),
};

constexpr TX3DFieldDescriptor ReceiverPduOwnRows[] = {
    Row("address", &TSFString::ClassInfo, "\"localhost\""),
    Row("applicationID", &TSFInt32::ClassInfo, "1"),
    Row("entityID", &TSFInt32::ClassInfo, "0"),
    Row("multicastRelayHost", &TSFString::ClassInfo),
    Row("multicastRelayPort", &TSFInt32::ClassInfo, "0"),
    Row("networkMode", &TSFString::ClassInfo, "\"standAlone\""),
    Row("port", &TSFInt32::ClassInfo, "0"),
    Row("radioID", &TSFInt32::ClassInfo, "0"),
    Row("readInterval", &TSFFloat::ClassInfo, "0.1"),
    Row("receivedPower", &TSFFloat::ClassInfo, "0"),
    Row("receiverState", &TSFInt32::ClassInfo, "0"),
    Row("rtpHeaderExpected", &TSFBool::ClassInfo, "FALSE"),
    Row("siteID", &TSFInt32::ClassInfo, "0"),
    Row("transmitterApplicationID", &TSFInt32::ClassInfo, "1"),
    Row("transmitterEntityID", &TSFInt32::ClassInfo, "0"),
    Row("transmitterRadioID", &TSFInt32::ClassInfo, "0"),
    Row("transmitterSiteID", &TSFInt32::ClassInfo, "0"),
};

constexpr TX3DFieldDescriptor SignalPduOwnRows[] = {
    Row("address", &TSFString::ClassInfo, "\"localhost\""),
    Row("applicationID", &TSFInt32::ClassInfo, "1"),
    Row("data", &TMFInt32::ClassInfo),
    Row("dataLength", &TSFInt32::ClassInfo, "0"),
    Row("encodingScheme", &TSFInt32::ClassInfo, "0"),
    Row("entityID", &TSFInt32::ClassInfo, "0"),
    Row("multicastRelayHost", &TSFString::ClassInfo),
    Row("multicastRelayPort", &TSFInt32::ClassInfo, "0"),
    Row("networkMode", &TSFString::ClassInfo, "\"standAlone\""),
    Row("port", &TSFInt32::ClassInfo, "0"),
    Row("radioID", &TSFInt32::ClassInfo, "0"),
    Row("readInterval", &TSFFloat::ClassInfo, "0.1"),
    Row("rtpHeaderExpected", &TSFBool::ClassInfo, "FALSE"),
    Row("sampleRate", &TSFInt32::ClassInfo, "0"),
    Row("samples", &TSFInt32::ClassInfo, "0"),
    Row("siteID", &TSFInt32::ClassInfo, "0"),
    Row("tdlType", &TSFInt32::ClassInfo, "0"),
};

constexpr TX3DFieldDescriptor TransmitterPduOwnRows[] = {
    Row("address", &TSFString::ClassInfo, "\"localhost\""),
    Row("antennaLocation", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("antennaPatternLength", &TSFInt32::ClassInfo, "0"),
    Row("antennaPatternType", &TSFInt32::ClassInfo, "0"),
    Row("applicationID", &TSFInt32::ClassInfo, "1"),
    Row("cryptoKeyID", &TSFInt32::ClassInfo, "0"),
    Row("cryptoSystem", &TSFInt32::ClassInfo, "0"),
    Row("entityID", &TSFInt32::ClassInfo, "0"),
    Row("frequency", &TSFInt32::ClassInfo, "0"),
    Row("inputSource", &TSFInt32::ClassInfo, "0"),
    Row("lengthOfModulationParameters", &TSFInt32::ClassInfo, "0"),
    Row("modulationTypeDetail", &TSFInt32::ClassInfo, "0"),
    Row("modulationTypeMajor", &TSFInt32::ClassInfo, "0"),
    Row("modulationTypeSpreadSpectrum", &TSFInt32::ClassInfo, "0"),
    Row("modulationTypeSystem", &TSFInt32::ClassInfo, "0"),
    Row("multicastRelayHost", &TSFString::ClassInfo),
    Row("multicastRelayPort", &TSFInt32::ClassInfo, "0"),
    Row("networkMode", &TSFString::ClassInfo, "\"standAlone\""),
    Row("port", &TSFInt32::ClassInfo, "0"),
    Row("power", &TSFFloat::ClassInfo, "0"),
    Row("radioEntityTypeCategory", &TSFInt32::ClassInfo, "0"),
    Row("radioEntityTypeCountry", &TSFInt32::ClassInfo, "0"),
    Row("radioEntityTypeDomain", &TSFInt32::ClassInfo, "0"),
    Row("radioEntityTypeKind", &TSFInt32::ClassInfo, "0"),
    Row("radioEntityTypeNomenclature", &TSFInt32::ClassInfo, "0"),
    Row("radioEntityTypeNomenclatureVersion", &TSFInt32::ClassInfo, "0"),
    Row("radioID", &TSFInt32::ClassInfo, "0"),
    Row("readInterval", &TSFFloat::ClassInfo, "0.1"),
    Row("relativeAntennaLocation", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("rtpHeaderExpected", &TSFBool::ClassInfo, "FALSE"),
    Row("siteID", &TSFInt32::ClassInfo, "0"),
    Row("transmitFrequencyBandwidth", &TSFFloat::ClassInfo, "0"),
    Row("transmitState", &TSFInt32::ClassInfo, "0"),
};

constexpr auto ReceiverPduNodeFields = X3DJoinFieldRows(ReceiverPduOwnRows, PduNetworkRows);
constexpr auto SignalPduNodeFields = X3DJoinFieldRows(SignalPduOwnRows, PduNetworkRows);
constexpr auto TransmitterPduNodeFields = X3DJoinFieldRows(TransmitterPduOwnRows, PduNetworkRows);

}  // namespace

X3D_COMPONENT_CLASS(TDISEntityManagerNode, TAbstractChildNode, "DISEntityManager", DISEntityManagerNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TDISEntityTypeMappingNode, TAbstractInfoNode, "DISEntityTypeMapping",
                    DISEntityTypeMappingNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TEspduTransformNode, TAbstractX3DGroupingNode, "EspduTransform", EspduTransformNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TReceiverPduNode, TAbstractSensorNode, "ReceiverPdu", ReceiverPduNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TSignalPduNode, TAbstractSensorNode, "SignalPdu", SignalPduNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TTransmitterPduNode, TAbstractSensorNode, "TransmitterPdu", TransmitterPduNodeFields, UrnsX3D);

void RegisterDISNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TDISEntityManagerNode::ClassInfo, &TDISEntityTypeMappingNode::ClassInfo,
                                 &TEspduTransformNode::ClassInfo, &TReceiverPduNode::ClassInfo,
                                 &TSignalPduNode::ClassInfo, &TTransmitterPduNode::ClassInfo});
}

TDISEntityManagerNode::TDISEntityManagerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TDISEntityTypeMappingNode::TDISEntityTypeMappingNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInfoNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TEspduTransformNode::TEspduTransformNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TReceiverPduNode::TReceiverPduNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TSignalPduNode::TSignalPduNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TTransmitterPduNode::TTransmitterPduNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}
