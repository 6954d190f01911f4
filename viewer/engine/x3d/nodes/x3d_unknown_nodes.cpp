#include "viewer/engine/x3d/nodes/x3d_unknown_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"

namespace {

// Raises before anything of the node is made.
const std::string& RefuseConstructionWithoutTypeName()
{
    throw Exception("You cannot create Unknown node using default constructor");
}

}  // namespace

X3D_COMPONENT_CLASS(TX3DUnknownNode, TX3DNode, "", {}, {});

TX3DUnknownNode::TX3DUnknownNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DNode(RefuseConstructionWithoutTypeName(), baseUrl)
{
    static_cast<void>(nodeName);
}

TX3DUnknownNode::TX3DUnknownNode(const std::string& nodeName, const std::string& baseUrl,
                                 const std::string& nodeTypeName)
    : TX3DNode(nodeName, baseUrl), m_nodeTypeName(nodeTypeName)
{
}

TX3DNode* TX3DUnknownNode::DeepCopyCreate(TX3DNodeDeepCopyState& /*copyState*/)
{
    return CreateUnknown(NodeName, BaseUrl, m_nodeTypeName);
}

void TX3DUnknownNode::ParseNodeBody(TX3DLexer& lexer, TX3DReaderNames& reader)
{
    // Whatever the body holds is skipped, children included.
    Vrml1ChildrenAllowed = false;
    Vrml1ChildrenParsed = false;
    lexer.RequireToken(tkOpenBrace);
    lexer.NextToken();
    SkipToMatchingBracket(lexer, 0, 1);
    BaseUrl = reader.BaseUrl;
    OnWarning(wtMajor, "VRML/X3D", "Unknown VRML node of type '" + m_nodeTypeName + "' (named '" + NodeName + "')");
}
