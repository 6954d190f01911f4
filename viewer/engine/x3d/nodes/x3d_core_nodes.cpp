#include "viewer/engine/x3d/nodes/x3d_core_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

template <class TValueField>
constexpr TX3DFieldDescriptor MetadataNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TX3DMetadataValueNode)};

constexpr TX3DFieldDescriptor WorldInfoNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TWorldInfoNode)};

}  // namespace

#define X3D_METADATA_NODE_INFO(Class, Type)                                                                            \
    X3D_COMPONENT_CLASS(Class, TAbstractNode, Type, MetadataNodeFields<Class::TValue>, UrnsX3D);                       \
    Class::Class(const std::string& nodeName, const std::string& baseUrl) : TX3DMetadataValueNode(nodeName, baseUrl)   \
    {                                                                                                                  \
        X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TX3DMetadataValueNode);                                                  \
    }

X3D_METADATA_NODE_INFO(TMetadataBooleanNode, "MetadataBoolean")
X3D_METADATA_NODE_INFO(TMetadataDoubleNode, "MetadataDouble")
X3D_METADATA_NODE_INFO(TMetadataFloatNode, "MetadataFloat")
X3D_METADATA_NODE_INFO(TMetadataIntegerNode, "MetadataInteger")
X3D_METADATA_NODE_INFO(TMetadataSetNode, "MetadataSet")
X3D_METADATA_NODE_INFO(TMetadataStringNode, "MetadataString")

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
