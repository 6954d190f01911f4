#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <cctype>

X3D_BEHAVIOUR_FIELD_CLASS_INFO(TSFStringShaderType, "SFString", TSFString, &CreateTypedX3DEvent<TSFStringEvent>);

bool TSFStringShaderType::StageOfType(TShaderType& stage)
{
    std::string upper = Value();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != Value() && !m_uppercaseWarningDone) {
        OnWarning(wtMajor, "VRML/X3D", Format("Shader \"type\" should be uppercase, but is not: \"%s\"", {Value()}));
        m_uppercaseWarningDone = true;
    }
    if (upper == "VERTEX") {
        stage = stVertex;
        return true;
    }
    if (upper == "GEOMETRY") {
        stage = stGeometry;
        return true;
    }
    if (upper == "FRAGMENT") {
        stage = stFragment;
        return true;
    }
    if (!m_unknownWarningDone) {
        OnWarning(wtMajor, "VRML/X3D", Format("Unknown \"type\" for shader: \"%s\"", {Value()}));
        m_unknownWarningDone = true;
    }
    return false;
}

void ShaderSourceFromUrls(TX3DNode& node, TMFString& url, std::string& text)
{
    text.clear();
    for (std::int32_t i = 0; i < url.Count(); ++i) {
        const std::string& item = url.Item(i);
        if (item.find_first_of("\n\r") != std::string::npos && URIProtocol(item).empty()) {
            text = item;
            return;
        }
        const std::string fullUrl = node.ResolveUrl(item);
        try {
            std::string mimeType;
            std::unique_ptr<TStream> stream =
                DownloadRecognized(fullUrl, mimeType, TextHeadSize, TextStartFits, MaxTextFileSize);
            std::string loaded = ReadGrowingStreamToString(*stream);
            if (!mimeType.empty() && mimeType != "text/plain")
                OnWarning(wtMajor, "VRML/X3D",
                          Format("MIME type \"%s\" not recognized as shader source. Using anyway. If this is a valid "
                                 "shader source mime type that should be recognized, please submit a feature request.",
                                 {mimeType}));
            text = std::move(loaded);
            return;
        } catch (const Exception& e) {
            OnWarning(wtMinor, "VRML/X3D",
                      Format("Error %s when loading %s from URL \"%s\": %s",
                             {e.ClassName(), "shader source", URIDisplay(fullUrl), e.Message()}));
        } catch (const std::exception& e) {
            OnWarning(wtMinor, "VRML/X3D",
                      Format("Error %s when loading %s from URL \"%s\": %s",
                             {"Exception", "shader source", URIDisplay(fullUrl), e.what()}));
        }
    }
}

TShaderSourceCache::TShaderSourceCache(TX3DNode& node, TMFString& url) : m_node(node), m_url(url)
{
    url.EventOut()->OnReceive().Add(MakeEventReceive<TShaderSourceCache, &TShaderSourceCache::UrlChangedReceive>(this));
}

const std::string& TShaderSourceCache::SourceText()
{
    if (!m_sourceValid) {
        ShaderSourceFromUrls(m_node, m_url, m_source);
        m_sourceValid = true;
    }
    return m_source;
}

void TShaderSourceCache::UrlChangedReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    m_sourceValid = false;
}

namespace {

constexpr TX3DFieldDescriptor AbstractShaderNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractShaderNode)};

constexpr TX3DFieldDescriptor AbstractVertexAttributeNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TAbstractVertexAttributeNode)};

constexpr TX3DNodeClass ShaderPartClasses[] = {&TShaderPartNode::ClassInfo};
constexpr TX3DNodeClass ShaderProgramClasses[] = {&TShaderProgramNode::ClassInfo};

constexpr TX3DFieldDescriptor ComposedShaderNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TComposedShaderNode)};

constexpr TX3DFieldDescriptor UrlField[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPackagedShaderNode)};

constexpr TX3DFieldDescriptor ProgramShaderNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TProgramShaderNode)};

constexpr TX3DFieldDescriptor ShaderPartNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TShaderPartNode)};

constexpr TX3DFieldDescriptor ShaderProgramNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TShaderProgramNode)};

constexpr TX3DFieldDescriptor FloatVertexAttributeNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TFloatVertexAttributeNode)};

constexpr TX3DFieldDescriptor Matrix3VertexAttributeNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TMatrix3VertexAttributeNode)};

constexpr TX3DFieldDescriptor Matrix4VertexAttributeNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TMatrix4VertexAttributeNode)};

// Every access type: user-declared fields and events of a shader.
const TX3DAccessTypes AllAccessTypes{atInputOnly, atOutputOnly, atInitializeOnly, atInputOutput};

}  // namespace

#define X3D_SHADERS_CLASS(Class, ParentClass, Type, FieldsTable)                                                       \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, FieldsTable, UrnsX3D)

X3D_ABSTRACT_CLASS(TAbstractShaderNode, TAbstractAppearanceChildNode, .Fields = AbstractShaderNodeFields);
X3D_ABSTRACT_CLASS(TAbstractVertexAttributeNode, TAbstractGeometricPropertyNode,
                   .Fields = AbstractVertexAttributeNodeFields);
X3D_SHADERS_CLASS(TComposedShaderNode, TAbstractShaderNode, "ComposedShader", ComposedShaderNodeFields);
X3D_SHADERS_CLASS(TPackagedShaderNode, TAbstractShaderNode, "PackagedShader", UrlField);
X3D_SHADERS_CLASS(TProgramShaderNode, TAbstractShaderNode, "ProgramShader", ProgramShaderNodeFields);
X3D_SHADERS_CLASS(TShaderPartNode, TAbstractNode, "ShaderPart", ShaderPartNodeFields);
X3D_SHADERS_CLASS(TShaderProgramNode, TAbstractNode, "ShaderProgram", ShaderProgramNodeFields);
X3D_SHADERS_CLASS(TFloatVertexAttributeNode, TAbstractVertexAttributeNode, "FloatVertexAttribute",
                  FloatVertexAttributeNodeFields);
X3D_SHADERS_CLASS(TMatrix3VertexAttributeNode, TAbstractVertexAttributeNode, "Matrix3VertexAttribute",
                  Matrix3VertexAttributeNodeFields);
X3D_SHADERS_CLASS(TMatrix4VertexAttributeNode, TAbstractVertexAttributeNode, "Matrix4VertexAttribute",
                  Matrix4VertexAttributeNodeFields);

#undef X3D_SHADERS_CLASS

void RegisterShaderNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TComposedShaderNode::ClassInfo, &TFloatVertexAttributeNode::ClassInfo,
                                 &TMatrix3VertexAttributeNode::ClassInfo, &TMatrix4VertexAttributeNode::ClassInfo,
                                 &TPackagedShaderNode::ClassInfo, &TProgramShaderNode::ClassInfo,
                                 &TShaderPartNode::ClassInfo, &TShaderProgramNode::ClassInfo});
}

TAbstractShaderNode::TAbstractShaderNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractShaderNode);
    DefaultContainerField = "shaders";
}

TAbstractVertexAttributeNode::TAbstractVertexAttributeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometricPropertyNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractVertexAttributeNode);
    DefaultContainerField = "attrib";
}

TComposedShaderNode::TComposedShaderNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractShaderNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TComposedShaderNode);
    SetDeclarationAccessTypes(AllAccessTypes);
}

TPackagedShaderNode::TPackagedShaderNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractShaderNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPackagedShaderNode);
    SetDeclarationAccessTypes(AllAccessTypes);
    SetCDataField(FdUrl);
}

TProgramShaderNode::TProgramShaderNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractShaderNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TProgramShaderNode);
}

namespace {

// Only ComposedShader in GLSL draws; the shape is drawn as if this node were not there.
void WarnProgramsNotRun(const TX3DNode& node)
{
    OnWarning(wtMajor, "VRML/X3D",
              Format("%s is not supported (only ComposedShader is): its programs are not run", {node.NodeTypeName()}));
}

}  // namespace

void TPackagedShaderNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractShaderNode::ParseAfter(reader);
    if (FdUrl->Count() > 0)
        WarnProgramsNotRun(*this);
}

void TProgramShaderNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractShaderNode::ParseAfter(reader);
    for (std::int32_t i = 0; i < FdPrograms->Count(); ++i)
        if (auto* program = dynamic_cast<TShaderProgramNode*>(FdPrograms->GetItem(i));
            program && program->FdUrl->Count() > 0) {
            WarnProgramsNotRun(*this);
            return;
        }
}

TShaderPartNode::TShaderPartNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TShaderPartNode);
    SetCDataField(FdUrl);
    m_source = std::make_unique<TShaderSourceCache>(*this, *FdUrl);
    DefaultContainerField = "parts";
}

TShaderProgramNode::TShaderProgramNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TShaderProgramNode);
    SetDeclarationAccessTypes(AllAccessTypes);
    SetCDataField(FdUrl);
    DefaultContainerField = "programs";
}

TFloatVertexAttributeNode::TFloatVertexAttributeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractVertexAttributeNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TFloatVertexAttributeNode);
}

TMatrix3VertexAttributeNode::TMatrix3VertexAttributeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractVertexAttributeNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMatrix3VertexAttributeNode);
}

TMatrix4VertexAttributeNode::TMatrix4VertexAttributeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractVertexAttributeNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMatrix4VertexAttributeNode);
}
