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

#define X3D_FIELDS_TAbstractShaderNode(FIELD, EVENT)                                                                   \
    EVENT(TSFBoolEvent, Activate, "activate", atInputOnly)                                                             \
    EVENT(TSFBoolEvent, IsSelected, "isSelected", atOutputOnly)                                                        \
    EVENT(TSFBoolEvent, IsValid, "isValid", atOutputOnly)                                                              \
    FIELD(TSFString, Language, "language", atInitializeOnly, .Flags = {chSceneStructure})

class TAbstractShaderNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TAbstractShaderNode)
public:
    TAbstractShaderNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractShaderNode)
};

#define X3D_FIELDS_TAbstractVertexAttributeNode(FIELD, EVENT) FIELD(TSFString, Name, "name", atInitializeOnly)

class TAbstractVertexAttributeNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TAbstractVertexAttributeNode)
public:
    TAbstractVertexAttributeNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractVertexAttributeNode)
};

#define X3D_FIELDS_TComposedShaderNode(FIELD, EVENT)                                                                   \
    FIELD(TMFNode, Parts, "parts", atInputOutput, .Flags = {chSceneStructure}, .AllowedClasses = ShaderPartClasses)

class TComposedShaderNode : public TAbstractShaderNode, public IX3DProgrammableShaderObject {
    X3D_NODE_CLASS(TComposedShaderNode)
public:
    explicit TComposedShaderNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TComposedShaderNode)
};

#define X3D_FIELDS_TPackagedShaderNode(FIELD, EVENT) FIELD(TMFString, Url, "url", atInputOutput)

class TPackagedShaderNode : public TAbstractShaderNode, public IX3DProgrammableShaderObject, public IX3DUrlObject {
    X3D_NODE_CLASS(TPackagedShaderNode)
public:
    explicit TPackagedShaderNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPackagedShaderNode)
    // Programs given here are never run: a warning says so.
    void ParseAfter(TX3DReaderNames& reader) override;
};

#define X3D_FIELDS_TProgramShaderNode(FIELD, EVENT)                                                                    \
    FIELD(TMFNode, Programs, "programs", atInputOutput, .AllowedClasses = ShaderProgramClasses)

class TProgramShaderNode : public TAbstractShaderNode {
    X3D_NODE_CLASS(TProgramShaderNode)
public:
    explicit TProgramShaderNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TProgramShaderNode)
    // Programs given here are never run: a warning says so.
    void ParseAfter(TX3DReaderNames& reader) override;
};

#define X3D_FIELDS_TShaderPartNode(FIELD, EVENT)                                                                       \
    FIELD(TMFString, Url, "url", atInputOutput, .Flags = {chSceneStructure})                                           \
    FIELD(TSFStringShaderType, Type, "type", atInitializeOnly, .Default = "\"VERTEX\"", .Flags = {chSceneStructure})

class TShaderPartNode : public TAbstractNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TShaderPartNode)
public:
    explicit TShaderPartNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TShaderPartNode)

    // Loaded on the first call and again after url changes.
    const std::string& SourceText() { return m_source->SourceText(); }

private:
    std::unique_ptr<TShaderSourceCache> m_source;
};

#define X3D_FIELDS_TShaderProgramNode(FIELD, EVENT)                                                                    \
    FIELD(TMFString, Url, "url", atInputOutput)                                                                        \
    FIELD(TSFStringShaderType, Type, "type", atInitializeOnly, .Default = "\"VERTEX\"")

class TShaderProgramNode : public TAbstractNode, public IX3DProgrammableShaderObject, public IX3DUrlObject {
    X3D_NODE_CLASS(TShaderProgramNode)
public:
    explicit TShaderProgramNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TShaderProgramNode)
};

#define X3D_FIELDS_TFloatVertexAttributeNode(FIELD, EVENT)                                                             \
    FIELD(TMFFloat, Value, "value", atInputOutput)                                                                     \
    FIELD(TSFInt32, NumComponents, "numComponents", atInitializeOnly, .Default = "4")

class TFloatVertexAttributeNode : public TAbstractVertexAttributeNode {
    X3D_NODE_CLASS(TFloatVertexAttributeNode)
public:
    explicit TFloatVertexAttributeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TFloatVertexAttributeNode)
};

#define X3D_FIELDS_TMatrix3VertexAttributeNode(FIELD, EVENT) FIELD(TMFMatrix3f, Value, "value", atInputOutput)

class TMatrix3VertexAttributeNode : public TAbstractVertexAttributeNode {
    X3D_NODE_CLASS(TMatrix3VertexAttributeNode)
public:
    explicit TMatrix3VertexAttributeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMatrix3VertexAttributeNode)
};

#define X3D_FIELDS_TMatrix4VertexAttributeNode(FIELD, EVENT) FIELD(TMFMatrix4f, Value, "value", atInputOutput)

class TMatrix4VertexAttributeNode : public TAbstractVertexAttributeNode {
    X3D_NODE_CLASS(TMatrix4VertexAttributeNode)
public:
    explicit TMatrix4VertexAttributeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMatrix4VertexAttributeNode)
};

// ComposedShader, FloatVertexAttribute, Matrix3VertexAttribute,
// Matrix4VertexAttribute, PackagedShader, ProgramShader, ShaderPart, ShaderProgram.
void RegisterShaderNodes(TNodesManager& manager);
