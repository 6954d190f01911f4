#include "x3d_node_test_support.h"

#include <algorithm>
#include <map>
#include <memory>

namespace x3d_test {

namespace {

constexpr TX3DFieldDescriptor ShapeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTestShapeNode)};
constexpr TX3DFieldDescriptor AppearanceFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTestAppearanceNode)};
constexpr TX3DFieldDescriptor LightFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTestLightNode)};

}  // namespace

X3D_COMPONENT_CLASS(TTestShapeNode, TAbstractChildNode, "Shape", ShapeFields, {});
X3D_COMPONENT_CLASS(TTestAppearanceNode, TAbstractNode, "Appearance", AppearanceFields, {});
X3D_ABSTRACT_CLASS(TTestPlainNode, TAbstractNode);
X3D_COMPONENT_CLASS(TTestLightNode, TAbstractChildNode, "PointLight", LightFields, {});
X3D_COMPONENT_CLASS(TTestViewpointNode, TAbstractBindableNode, "Viewpoint", {}, {});
X3D_COMPONENT_CLASS(TTestTouchSensorNode, TAbstractSensorNode, "TouchSensor", {}, {});
X3D_COMPONENT_CLASS(TTestSeparatorNode, TX3DNode, "Separator", {}, {});
X3D_CONCRETE_CLASS(TTestMaterialNode_1, TX3DNode, "Material", .IsForVersionProc = &X3DVersionVrml1);

TTestShapeNode::TTestShapeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTestShapeNode);
}

void TTestShapeNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    FdAppearance->EnumerateValidChild(handler);
    FdGeometry->EnumerateValidChild(handler);
}

TTestAppearanceNode::TTestAppearanceNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTestAppearanceNode);
}

namespace {

// One descriptor per type name of the plain nodes.
const TX3DNodeClassInfo& PlainClass(const std::string& typeName)
{
    static std::map<std::string, std::unique_ptr<TX3DNodeClassInfo>> classes;
    static const std::vector<std::string> names = {"Material",  "Box",      "BlendMode", "ImageTexture",
                                                   "ClipPlane", "LocalFog", "Effect",    "LayerSet"};
    // The descriptors point into the names, which live as long.
    auto it = std::find(names.begin(), names.end(), typeName);
    if (it == names.end())
        throw Exception("No plain test node of type " + typeName);
    std::unique_ptr<TX3DNodeClassInfo>& info = classes[typeName];
    if (!info)
        info = std::make_unique<TX3DNodeClassInfo>(TX3DNodeClassInfo{
            .ClassName = "TTestPlainNode", .Parent = &TTestPlainNode::ClassInfo, .TypeName = it->c_str()});
    return *info;
}

}  // namespace

TTestPlainNode::TTestPlainNode(const std::string& typeName, const std::string& nodeName)
    : TAbstractNode(nodeName, ""), m_class(&PlainClass(typeName))
{
}

TTestLightNode::TTestLightNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTestLightNode);
}

TLightInstance TTestLightNode::CreateLightInstance(TX3DGraphTraverseState& state)
{
    TLightInstance result;
    result.Node = this;
    result.Transform = state.Transform;
    result.TransformScale = state.TransformScale;
    return result;
}

TTestSeparatorNode::TTestSeparatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DNode(nodeName, baseUrl)
{
    Vrml1ChildrenAllowed = true;
    Vrml1ChildrenParsed = true;
}

void TTestSeparatorNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TX3DNode::BeforeTraverse(stateStack);
    stateStack.Push();
}

void TTestSeparatorNode::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    stateStack.Pop();
    TX3DNode::AfterTraverse(stateStack);
}

// ---------------------------------------------------------------------------

TDestructionLog::~TDestructionLog()
{
    // Nodes still alive must not call a log that is gone.
    for (TX3DNode* node : m_watched)
        if (std::find(m_destroyed.begin(), m_destroyed.end(), node) == m_destroyed.end())
            node->DestructionNotifications().Remove(
                MakeNodeDestructionNotification<TDestructionLog, &TDestructionLog::Destroyed>(this));
}

bool TDestructionLog::IsDestroyed(const std::string& name) const
{
    return std::find(Names.begin(), Names.end(), name) != Names.end();
}

void TDestructionLog::Destroyed(TX3DNode* node)
{
    Names.push_back(node->NodeName);
    m_destroyed.push_back(node);
}

// ---------------------------------------------------------------------------

TX3DNode* CreateTestNode(const std::string& typeName, const std::string& nodeName)
{
    if (typeName == "Group")
        return new TGroupNode(nodeName);
    if (typeName == "Transform")
        return new TTransformNode(nodeName);
    if (typeName == "Switch")
        return new TSwitchNode(nodeName);
    if (typeName == "Shape")
        return new TTestShapeNode(nodeName);
    return new TTestPlainNode(typeName, nodeName);
}

namespace {

TX3DNode* ReadClassicTestNode(TX3DLexer& lexer, TX3DReaderNames& names, bool nilIfUnresolvedUse)
{
    if (lexer.IsKeywordToken(vkUSE)) {
        lexer.NextTokenAsName();
        const std::string name = lexer.TokenNameText();
        lexer.NextToken();
        bool finished = false;
        TX3DNode* node = names.NodeNames().Find(name, finished);
        if (node && finished)
            return node;
        const std::string message = "Incorrect USE clause: node name \"" + name + "\" undefined";
        if (!nilIfUnresolvedUse)
            throw EX3DParserError(lexer, message);
        OnWarning(wtMajor, "VRML/X3D", message);
        return nullptr;
    }
    std::string defName;
    if (lexer.IsKeywordToken(vkDEF)) {
        lexer.NextTokenAsName();
        defName = lexer.TokenNameText();
        lexer.NextToken();
    }
    lexer.RequireToken(tkName, "node type");
    const std::string typeName = lexer.TokenNameText();
    lexer.NextToken();
    std::unique_ptr<TX3DNode> node(CreateTestNode(typeName, defName));
    names.NodeNames().Bind(node.get(), false);
    lexer.RequireToken(tkOpenBrace);
    lexer.NextToken();
    lexer.RequireToken(tkCloseBrace);
    lexer.NextToken();
    names.NodeNames().Bind(node.get(), true);
    return node.release();
}

TX3DNode* ReadXmlTestNode(const pugi::xml_node& element, std::string& containerField, TX3DReaderNames& names,
                          bool nilIfUnresolvedUse)
{
    containerField = element.attribute("containerField").value();
    if (pugi::xml_attribute use = element.attribute("USE")) {
        bool finished = false;
        TX3DNode* node = names.NodeNames().Find(use.value(), finished);
        if (!node)
            OnWarning(wtMajor, "VRML/X3D", std::string("Incorrect USE clause: ") + use.value());
        return node;
    }
    TX3DNode* node = CreateTestNode(element.name(), element.attribute("DEF").value());
    names.NodeNames().Bind(node, true);
    return node;
}

}  // namespace

TTestNodeReaders::TTestNodeReaders() : m_previous(X3DNodeReaders())
{
    X3DNodeReaders().Classic = &ReadClassicTestNode;
    X3DNodeReaders().Xml = &ReadXmlTestNode;
}

TTestNodeReaders::~TTestNodeReaders()
{
    X3DNodeReaders() = m_previous;
}

std::string SavedNode(TX3DNode& node, TX3DEncoding encoding, TX3DVersionNumber version)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, version, encoding);
    node.SaveToStream(writer);
    const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
    return bytes ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

}  // namespace x3d_test
