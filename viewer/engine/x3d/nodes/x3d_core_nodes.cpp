#include "viewer/engine/x3d/nodes/x3d_core_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

constexpr TX3DFieldDescriptor MetadataNameRows[] = {
    {.Name = "name", .Type = &TSFString::ClassInfo, .Access = atInputOutput},
    {.Name = "reference", .Type = &TSFString::ClassInfo, .Access = atInputOutput},
};

template <const TX3DFieldClassInfo& ValueClass>
constexpr TX3DFieldDescriptor MetadataValueRow[] = {
    {.Name = "value", .Type = &ValueClass, .Access = atInputOutput},
};

constexpr TX3DFieldDescriptor MetadataSetValueRow[] = {
    {.Name = "value",
     .Type = &TMFNode::ClassInfo,
     .Access = atInputOutput,
     .AllowedInterface = &X3DInterfaceId<IX3DMetadataObject>},
};

constexpr auto MetadataBooleanFields = X3DJoinFieldRows(MetadataNameRows, MetadataValueRow<TMFBool::ClassInfo>);
constexpr auto MetadataDoubleFields = X3DJoinFieldRows(MetadataNameRows, MetadataValueRow<TMFDouble::ClassInfo>);
constexpr auto MetadataFloatFields = X3DJoinFieldRows(MetadataNameRows, MetadataValueRow<TMFFloat::ClassInfo>);
constexpr auto MetadataIntegerFields = X3DJoinFieldRows(MetadataNameRows, MetadataValueRow<TMFInt32::ClassInfo>);
constexpr auto MetadataSetFields = X3DJoinFieldRows(MetadataNameRows, MetadataSetValueRow);
constexpr auto MetadataStringFields = X3DJoinFieldRows(MetadataNameRows, MetadataValueRow<TMFString::ClassInfo>);

constexpr TX3DFieldDescriptor WorldInfoNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TWorldInfoNode)};

}  // namespace

#define X3D_METADATA_NODE_INFO(Class, Type, Rows)                                                                      \
    X3D_COMPONENT_CLASS(Class, TAbstractNode, Type, Rows, UrnsX3D);                                                    \
    Class::Class(const std::string& nodeName, const std::string& baseUrl) : TX3DMetadataValueNode(nodeName, baseUrl)   \
    {                                                                                                                  \
        X3D_CREATE_FIELDS(ClassInfo, FdName, FdReference, FdValue);                                                    \
    }

X3D_METADATA_NODE_INFO(TMetadataBooleanNode, "MetadataBoolean", MetadataBooleanFields)
X3D_METADATA_NODE_INFO(TMetadataDoubleNode, "MetadataDouble", MetadataDoubleFields)
X3D_METADATA_NODE_INFO(TMetadataFloatNode, "MetadataFloat", MetadataFloatFields)
X3D_METADATA_NODE_INFO(TMetadataIntegerNode, "MetadataInteger", MetadataIntegerFields)
X3D_METADATA_NODE_INFO(TMetadataSetNode, "MetadataSet", MetadataSetFields)
X3D_METADATA_NODE_INFO(TMetadataStringNode, "MetadataString", MetadataStringFields)

#undef X3D_METADATA_NODE_INFO

X3D_COMPONENT_CLASS(TWorldInfoNode, TAbstractInfoNode, "WorldInfo", WorldInfoNodeFields, UrnsVrml97AndX3D);

TX3DMetadataNode::TX3DMetadataNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    DefaultContainerField = "metadata";
}

TWorldInfoNode::TWorldInfoNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInfoNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TWorldInfoNode);
}

void RegisterCoreNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TMetadataBooleanNode::ClassInfo, &TMetadataDoubleNode::ClassInfo,
                                 &TMetadataFloatNode::ClassInfo, &TMetadataIntegerNode::ClassInfo,
                                 &TMetadataSetNode::ClassInfo, &TMetadataStringNode::ClassInfo,
                                 &TWorldInfoNode::ClassInfo});
}
