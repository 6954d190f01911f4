// The Shaders component: programmable shader nodes of an Appearance's
// shaders field with their source parts, and the per-vertex attribute
// nodes of a geometry's attrib field. The nodes hold their fields; the
// renderer asks a part for its stage and its (cached) source text.
#pragma once

#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <cstdint>
#include <memory>
#include <string>

class TNodesManager;

enum TShaderType : std::uint8_t { stVertex, stGeometry, stFragment };

// The type of a shader part; matched ignoring case, each kind of complaint
// given once per field.
class TSFStringShaderType : public TSFString {
    X3D_FIELD_CLASS(TSFStringShaderType, TSFString)
    // False for a type that names no stage.
    bool StageOfType(TShaderType& stage);

private:
    bool m_uppercaseWarningDone = false;
    bool m_unknownWarningDone = false;
};

// The source text of the first item of the url field that gives one: an
// item of several lines without a protocol is the source itself, others are
// read (empty when none loads).
void ShaderSourceFromUrls(TX3DNode& node, TMFString& url, std::string& text);

// The source text of a node's url field, read on first use and again after
// the field changes.
class TShaderSourceCache {
public:
    TShaderSourceCache(TX3DNode& node, TMFString& url);
    const std::string& SourceText();

private:
    void UrlChangedReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);

    TX3DNode& m_node;
    TMFString& m_url;
    std::string m_source;
    bool m_sourceValid = false;
};

class TAbstractShaderNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TAbstractShaderNode)
public:
    TAbstractShaderNode(const std::string& nodeName, const std::string& baseUrl);
    TSFBoolEvent* EventActivate = nullptr;
    TSFBoolEvent* EventIsSelected = nullptr;
    TSFBoolEvent* EventIsValid = nullptr;
    TSFString* FdLanguage = nullptr;
};

class TAbstractVertexAttributeNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TAbstractVertexAttributeNode)
public:
    TAbstractVertexAttributeNode(const std::string& nodeName, const std::string& baseUrl);
    TSFString* FdName = nullptr;
};

class TComposedShaderNode : public TAbstractShaderNode, public IX3DProgrammableShaderObject {
    X3D_NODE_CLASS(TComposedShaderNode)
public:
    explicit TComposedShaderNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFNode* FdParts = nullptr;
};

class TPackagedShaderNode : public TAbstractShaderNode, public IX3DProgrammableShaderObject, public IX3DUrlObject {
    X3D_NODE_CLASS(TPackagedShaderNode)
public:
    explicit TPackagedShaderNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdUrl = nullptr;
};

class TProgramShaderNode : public TAbstractShaderNode {
    X3D_NODE_CLASS(TProgramShaderNode)
public:
    explicit TProgramShaderNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFNode* FdPrograms = nullptr;
};

class TShaderPartNode : public TAbstractNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TShaderPartNode)
public:
    explicit TShaderPartNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdUrl = nullptr;
    TSFStringShaderType* FdType = nullptr;

    // Loaded on the first call and again after url changes.
    const std::string& SourceText() { return m_source->SourceText(); }

private:
    std::unique_ptr<TShaderSourceCache> m_source;
};

class TShaderProgramNode : public TAbstractNode, public IX3DProgrammableShaderObject, public IX3DUrlObject {
    X3D_NODE_CLASS(TShaderProgramNode)
public:
    explicit TShaderProgramNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdUrl = nullptr;
    TSFStringShaderType* FdType = nullptr;
};

class TFloatVertexAttributeNode : public TAbstractVertexAttributeNode {
    X3D_NODE_CLASS(TFloatVertexAttributeNode)
public:
    explicit TFloatVertexAttributeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFFloat* FdValue = nullptr;
    TSFInt32* FdNumComponents = nullptr;
};

class TMatrix3VertexAttributeNode : public TAbstractVertexAttributeNode {
    X3D_NODE_CLASS(TMatrix3VertexAttributeNode)
public:
    explicit TMatrix3VertexAttributeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFMatrix3f* FdValue = nullptr;
};

class TMatrix4VertexAttributeNode : public TAbstractVertexAttributeNode {
    X3D_NODE_CLASS(TMatrix4VertexAttributeNode)
public:
    explicit TMatrix4VertexAttributeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFMatrix4f* FdValue = nullptr;
};

// ComposedShader, FloatVertexAttribute, Matrix3VertexAttribute,
// Matrix4VertexAttribute, PackagedShader, ProgramShader, ShaderPart, ShaderProgram.
void RegisterShaderNodes(TNodesManager& manager);
