// The engine's own appearance and texturing nodes: blending factors, an
// Appearance under another name, projective texture coordinates, generated
// texture coordinates and a texture drawn by shader effects. Also the two
// routines that register every engine extension node.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_generated_texture_handler.h"
#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <memory>
#include <string>

class TAbstractLightNode;
class TNodesManager;
class TX3DGLSLProgram;
class TX3DGraphTraverseState;

// The descriptor of an engine extension class: named only by the engine's
// two URN prefixes, never by the URNs of its standard base.
template <class TNode>
constexpr TX3DNodeClassInfo ExtensionNodeClass(const char* className, TX3DNodeClass parent, const char* typeName,
                                               std::span<const TX3DFieldDescriptor> fields = {})
{
    return {.ClassName = className,
            .Parent = parent,
            .TypeName = typeName,
            .CreateProc = &X3DNewNode<TNode>,
            .UrnPrefixes = UrnsExtension,
            .InheritsUrns = false,
            .Fields = fields};
}

class TBlendModeNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TBlendModeNode)
public:
    explicit TBlendModeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdSrcFactor = nullptr;
    TSFString* FdDestFactor = nullptr;
    TSFColor* FdColor = nullptr;
    TSFFloat* FdColorTransparency = nullptr;
};

// Exactly an Appearance.
class TTovelAppearanceNode : public TAppearanceNode {
    X3D_NODE_CLASS(TTovelAppearanceNode)
public:
    using TAppearanceNode::TAppearanceNode;
};

// Coordinates projected from a light or a viewpoint.
class TProjectedTextureCoordinateNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TProjectedTextureCoordinateNode)
public:
    explicit TProjectedTextureCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFNode* FdProjector = nullptr;
};

// Exactly a MultiTextureCoordinate.
class TMultiGeneratedTextureCoordinateNode : public TMultiTextureCoordinateNode {
    X3D_NODE_CLASS(TMultiGeneratedTextureCoordinateNode)
public:
    using TMultiTextureCoordinateNode::TMultiTextureCoordinateNode;
};

// A texture whose colours come entirely from shader effects.
class TShaderTextureNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TShaderTextureNode)
public:
    explicit TShaderTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdDefaultTexCoord = nullptr;
};

// A shadow map rendered from a light; the renderer reads every field.
class TGeneratedShadowMapNode : public TAbstractTextureNode, public IX3DGeneratedTextureNode {
    X3D_NODE_CLASS(TGeneratedShadowMapNode)
public:
    explicit TGeneratedShadowMapNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFStringUpdate* FdUpdate = nullptr;
    TSFInt32* FdSize = nullptr;
    TSFNode* FdLight = nullptr;
    TSFFloat* FdScale = nullptr;
    TSFFloat* FdBias = nullptr;
    TSFString* FdCompareMode = nullptr;

    // The node in light when it is a light; else null.
    TAbstractLightNode* GetLight() const;
    TGeneratedTextureHandler& GeneratedTextureHandler() override { return *m_handler; }

private:
    std::unique_ptr<TGeneratedTextureHandler> m_handler;
};

// Shaders applied to the whole rendered screen. The scene copies the state
// at the node into it when it collects the effects; the renderer keeps its
// prepared shader here.
class TScreenEffectNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TScreenEffectNode)
public:
    explicit TScreenEffectNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~TScreenEffectNode() override;
    TSFBool* FdEnabled = nullptr;
    TMFNodeShaders* FdShaders = nullptr;
    TSFBool* FdNeedsDepth = nullptr;

    // The VRML 1.0 children, then every allowed shader, so that traversals
    // reach the shaders' fields.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;

    TX3DGraphTraverseState& StateForShaderPrepare() { return *m_stateForShaderPrepare; }
    // The renderer's prepared program (not owned); null until prepared.
    TX3DGLSLProgram* Shader = nullptr;
    bool ShaderLoaded = false;

private:
    std::unique_ptr<TX3DGraphTraverseState> m_stateForShaderPrepare;
};

class TEffectPartNode;

// Shader code plugged into the generated shader; its declared fields are
// the uniforms.
class TEffectNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TEffectNode)
public:
    explicit TEffectNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdLanguage = nullptr;
    TMFNode* FdParts = nullptr;
    TSFBool* FdEnabled = nullptr;
};

class TEffectPartNode : public TAbstractNode {
    X3D_NODE_CLASS(TEffectPartNode)
public:
    explicit TEffectPartNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFStringShaderType* FdType = nullptr;
    TMFString* FdUrl = nullptr;

    // Loaded on the first call and again after url changes.
    const std::string& SourceText() { return m_source->SourceText(); }

private:
    std::unique_ptr<TShaderSourceCache> m_source;
};

// A texture rendered from a viewpoint of the scene (or of another scene).
class TRenderedTextureNode : public TAbstractTextureNode, public IX3DGeneratedTextureNode {
    X3D_NODE_CLASS(TRenderedTextureNode)
public:
    explicit TRenderedTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFNode* FdViewpoint = nullptr;
    TSFNode* FdBackground = nullptr;
    TSFNode* FdFog = nullptr;
    TSFNode* FdEnvironment = nullptr;
    TSFNode* FdScene = nullptr;
    TMFInt32* FdDimensions = nullptr;
    TMFBool* FdDepthMap = nullptr;
    TSFNode* FdForeground = nullptr;
    TMFInt32* FdZOffset = nullptr;
    TMFNode* FdTargets = nullptr;
    TSFString* FdDescription = nullptr;
    TSFMatrix4fEvent* EventViewing = nullptr;
    TSFMatrix4fEvent* EventProjection = nullptr;
    TSFStringUpdate* FdUpdate = nullptr;
    TSFString* FdFrameBufferMode = nullptr;
    TMFNode* FdExcludeNodes = nullptr;
    TSFString* FdTriggerName = nullptr;
    TSFTimeEvent* EventTriggerSlot = nullptr;
    TSFImageEvent* EventImage_changed = nullptr;
    TSFNode* FdTextureProperties = nullptr;
    TSFBool* FdRepeatS = nullptr;
    TSFBool* FdRepeatT = nullptr;
    TSFBool* FdRepeatR = nullptr;
    TSFBoolEvent* EventRendering = nullptr;

    TGeneratedTextureHandler& GeneratedTextureHandler() override { return *m_handler; }

private:
    std::unique_ptr<TGeneratedTextureHandler> m_handler;
};

// TovelTriangulation, TovelHeadLight, Text3D, BlendMode, TovelAppearance,
// TovelInline, TovelNavigationInfo, TovelOctreeProperties, GeneratedShadowMap,
// ProjectedTextureCoordinate, ScreenEffect, MultiGeneratedTextureCoordinate,
// Effect, EffectPart, ShaderTexture.
void RegisterExtensionNodes(TNodesManager& manager);
// MatrixTransform, Teapot, Logger, Converter, RenderedTexture, Plane, Toggler.
void RegisterMoreExtensionNodes(TNodesManager& manager);
