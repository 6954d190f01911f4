// The Core component: the metadata nodes that annotate other nodes with
// named values, and WorldInfo.
#pragma once

#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <string>

class TNodesManager;

#define X3D_METADATA_FIELDS(FIELD, EVENT)                                                                              \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TSFString, Reference, "reference", atInputOutput)

// The name and reference of every metadata node (each class makes them from
// its own table); each class adds its value.
class TX3DMetadataNode : public TAbstractNode, public IX3DMetadataObject {
public:
    TX3DMetadataNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_METADATA_FIELDS)
};

// The nodes in a MetadataSet's value are metadata nodes; other values hold no nodes.
template <class TValueField> inline constexpr const TX3DNodeInterface* X3DMetadataValueInterface = nullptr;
template <>
inline constexpr const TX3DNodeInterface* X3DMetadataValueInterface<TMFNode> = &X3DInterfaceId<IX3DMetadataObject>;

// The fields of every metadata class, its value of the class's value type.
#define X3D_FIELDS_TX3DMetadataValueNode(FIELD, EVENT)                                                                 \
    X3D_METADATA_FIELDS(FIELD, EVENT)                                                                                  \
    X3D_METADATA_VALUE_FIELDS(FIELD, EVENT)

#define X3D_METADATA_VALUE_FIELDS(FIELD, EVENT)                                                                        \
    FIELD(TValueField, Value, "value", atInputOutput, .AllowedInterface = X3DMetadataValueInterface<TValueField>)

// One metadata class per value type.
template <class TValueField> class TX3DMetadataValueNode : public TX3DMetadataNode {
public:
    using TValue = TValueField;
    using TX3DMetadataNode::TX3DMetadataNode;
    X3D_DECLARE_FIELDS(X3D_METADATA_VALUE_FIELDS)
};

#define X3D_METADATA_NODE_CLASS(Class, ValueField)                                                                     \
    class Class : public TX3DMetadataValueNode<ValueField> {                                                           \
        X3D_NODE_CLASS(Class)                                                                                          \
    public:                                                                                                            \
        explicit Class(const std::string& nodeName = "", const std::string& baseUrl = "");                             \
    }

X3D_METADATA_NODE_CLASS(TMetadataBooleanNode, TMFBool);
X3D_METADATA_NODE_CLASS(TMetadataDoubleNode, TMFDouble);
X3D_METADATA_NODE_CLASS(TMetadataFloatNode, TMFFloat);
X3D_METADATA_NODE_CLASS(TMetadataIntegerNode, TMFInt32);
X3D_METADATA_NODE_CLASS(TMetadataSetNode, TMFNode);
X3D_METADATA_NODE_CLASS(TMetadataStringNode, TMFString);

#undef X3D_METADATA_NODE_CLASS

#define X3D_FIELDS_TWorldInfoNode(FIELD, EVENT)                                                                        \
    FIELD(TMFString, Info, "info", atInitializeOnly)                                                                   \
    FIELD(TSFString, Title, "title", atInitializeOnly)

class TWorldInfoNode : public TAbstractInfoNode {
    X3D_NODE_CLASS(TWorldInfoNode)
public:
    explicit TWorldInfoNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TWorldInfoNode)
};

// The metadata classes, then WorldInfo.
void RegisterCoreNodes(TNodesManager& manager);
