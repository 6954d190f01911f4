// The node that stands for a node statement of a type the reader does not
// know (neither a node class nor a prototype): the file can still be read,
// the node's body is skipped with a warning, and the node keeps the type
// name it was written with.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"

#include <string>

class TX3DUnknownNode : public TX3DNode {
    X3D_NODE_CLASS(TX3DUnknownNode)
public:
    // The constructor of the class descriptor: refused, since an unknown
    // node needs its type name (Exception "You cannot create Unknown node
    // using default constructor").
    TX3DUnknownNode(const std::string& nodeName, const std::string& baseUrl);
    TX3DUnknownNode(const std::string& nodeName, const std::string& baseUrl, const std::string& nodeTypeName);
    static TX3DUnknownNode* CreateUnknown(const std::string& nodeName, const std::string& baseUrl,
                                          const std::string& nodeTypeName)
    {
        return new TX3DUnknownNode(nodeName, baseUrl, nodeTypeName);
    }

    // The type name as read.
    std::string NodeTypeName() const override { return m_nodeTypeName; }
    // An unknown node of the same type name, name and base URL.
    TX3DNode* DeepCopyCreate(TX3DNodeDeepCopyState& copyState) override;
    // Skips the whole body up to its closing brace and warns; ParseAfter is
    // not called.
    void ParseNodeBody(TX3DLexer& lexer, TX3DReaderNames& reader) override;

private:
    std::string m_nodeTypeName;
};

// Whether the node stands for a node type the reader did not know; such a
// node was reported when read, and the checks of where nodes may stand do
// not report it again.
inline bool X3DNodeIsUnknown(const TX3DNode* node)
{
    return dynamic_cast<const TX3DUnknownNode*>(node) != nullptr;
}
