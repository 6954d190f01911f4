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

// Defines the descriptor of an engine extension class, named as the class
// is: named only by the engine's two URN prefixes, never by the URNs of its
// standard base; the table, when it has one, last.
#define X3D_EXTENSION_CLASS(Class, ParentClass, typeName, ...)                                                         \
    X3D_CONCRETE_CLASS(Class, ParentClass, typeName, .UrnPrefixes = UrnsExtension,                                     \
                       .InheritsUrns = false __VA_OPT__(, .Fields =) __VA_ARGS__)

#define X3D_FIELDS_TBlendModeNode(FIELD, EVENT)                                                                        \
    FIELD(TSFString, SrcFactor, "srcFactor", atInputOutput, .Default = "\"src_alpha\"", .Flags = AppearanceFlags)      \
    FIELD(TSFString, DestFactor, "destFactor", atInputOutput, .Default = "\"one_minus_src_alpha\"",                    \
          .Flags = AppearanceFlags)                                                                                    \
    FIELD(TSFColor, Color, "color", atInputOutput, .Default = "1 1 1", .Flags = AppearanceFlags)                       \
    FIELD(TSFFloat, ColorTransparency, "colorTransparency", atInputOutput, .Default = "0", .Flags = AppearanceFlags)

class TBlendModeNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TBlendModeNode)
public:
    explicit TBlendModeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TBlendModeNode)
};

// Exactly an Appearance.
class TTovelAppearanceNode : public TAppearanceNode {
    X3D_NODE_CLASS(TTovelAppearanceNode)
public:
    using TAppearanceNode::TAppearanceNode;
};

#define X3D_FIELDS_TProjectedTextureCoordinateNode(FIELD, EVENT)                                                       \
    FIELD(TSFNode, Projector, "projector", atInputOutput, .Flags = {chTexCoords}, .AllowedClasses = ProjectorClasses)

// Coordinates projected from a light or a viewpoint.
class TProjectedTextureCoordinateNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TProjectedTextureCoordinateNode)
public:
    explicit TProjectedTextureCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TProjectedTextureCoordinateNode)
};

// Exactly a MultiTextureCoordinate.
class TMultiGeneratedTextureCoordinateNode : public TMultiTextureCoordinateNode {
    X3D_NODE_CLASS(TMultiGeneratedTextureCoordinateNode)
public:
    using TMultiTextureCoordinateNode::TMultiTextureCoordinateNode;
};

#define X3D_FIELDS_TShaderTextureNode(FIELD, EVENT)                                                                    \
    FIELD(TSFString, DefaultTexCoord, "defaultTexCoord", atInitializeOnly, .Default = "\"BOUNDS2D\"",                  \
          .Flags = {chSceneStructure})

// A texture whose colours come entirely from shader effects.
class TShaderTextureNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TShaderTextureNode)
public:
    explicit TShaderTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TShaderTextureNode)
};

#define X3D_FIELDS_TGeneratedShadowMapNode(FIELD, EVENT)                                                               \
    FIELD(TSFStringUpdate, Update, "update", atInputOutput, .Default = "\"NONE\"")                                     \
    FIELD(TSFInt32, Size, "size", atInitializeOnly, .Default = "128", .Flags = {chTextureParameters},                  \
          .NonNegative = true)                                                                                         \
    FIELD(TSFNode, Light, "light", atInputOutput, .Flags = {chGeneratedTexture}, .AllowedClasses = LightClasses)       \
    FIELD(TSFFloat, Scale, "scale", atInputOutput, .Default = "1.1", .Flags = {chGeneratedTexture},                    \
          .NonNegative = true)                                                                                         \
    FIELD(TSFFloat, Bias, "bias", atInputOutput, .Default = "4", .Flags = {chGeneratedTexture}, .NonNegative = true)   \
    FIELD(TSFString, CompareMode, "compareMode", atInputOutput, .Default = "\"COMPARE_R_LEQUAL\"",                     \
          .Flags = {chTextureParameters})

// A shadow map rendered from a light; the renderer reads every field.
class TGeneratedShadowMapNode : public TAbstractTextureNode, public IX3DGeneratedTextureNode {
    X3D_NODE_CLASS(TGeneratedShadowMapNode)
public:
    explicit TGeneratedShadowMapNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeneratedShadowMapNode)

    // The node in light when it is a light; else null.
    TAbstractLightNode* GetLight() const;
    TGeneratedTextureHandler& GeneratedTextureHandler() override { return *m_handler; }

private:
    std::unique_ptr<TGeneratedTextureHandler> m_handler;
};

#define X3D_FIELDS_TScreenEffectNode(FIELD, EVENT)                                                                     \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE", .Flags = {chScreenEffectSwitch})              \
    FIELD(TMFNodeShaders, Shaders, "shaders", atInputOutput, .Flags = {chSceneStructure},                              \
          .AllowedClasses = ShaderClasses, .CreateProc = &CreateShadersField)                                          \
    /* Read when the renderer prepares the effect: no scene update of its own. */                                      \
    FIELD(TSFBool, NeedsDepth, "needsDepth", atInputOutput, .Default = "FALSE")

// Shaders applied to the whole rendered screen. The scene copies the state
// at the node into it when it collects the effects; the renderer keeps its
// prepared shader here.
class TScreenEffectNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TScreenEffectNode)
public:
    explicit TScreenEffectNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~TScreenEffectNode() override;
    X3D_DECLARE_FIELDS(X3D_FIELDS_TScreenEffectNode)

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

#define X3D_FIELDS_TEffectNode(FIELD, EVENT)                                                                           \
    FIELD(TSFString, Language, "language", atInitializeOnly, .Flags = {chSceneStructure})                              \
    FIELD(TMFNode, Parts, "parts", atInitializeOnly, .Flags = {chSceneStructure}, .AllowedClasses = EffectPartClasses) \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE", .Flags = AppearanceFlags)

// Shader code plugged into the generated shader; its declared fields are
// the uniforms.
class TEffectNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TEffectNode)
public:
    explicit TEffectNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TEffectNode)
};

#define X3D_FIELDS_TEffectPartNode(FIELD, EVENT)                                                                       \
    FIELD(TSFStringShaderType, Type, "type", atInitializeOnly, .Default = "\"VERTEX\"", .Flags = {chSceneStructure})   \
    FIELD(TMFString, Url, "url", atInputOutput, .Flags = {chSceneStructure})

class TEffectPartNode : public TAbstractNode {
    X3D_NODE_CLASS(TEffectPartNode)
public:
    explicit TEffectPartNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TEffectPartNode)

    // Loaded on the first call and again after url changes.
    const std::string& SourceText() { return m_source->SourceText(); }

private:
    std::unique_ptr<TShaderSourceCache> m_source;
};

#define X3D_FIELDS_TRenderedTextureNode(FIELD, EVENT)                                                                  \
    FIELD(TSFNode, Viewpoint, "viewpoint", atInputOutput, .Flags = GeneratedTextureFlags,                              \
          .AllowedClasses = ViewpointClasses)                                                                          \
    FIELD(TSFNode, Background, "background", atInputOutput, .Flags = GeneratedTextureFlags,                            \
          .AllowedClasses = BackgroundClasses)                                                                         \
    FIELD(TSFNode, Fog, "fog", atInputOutput, .Flags = GeneratedTextureFlags, .AllowedClasses = FogClasses)            \
    FIELD(TSFNode, Environment, "environment", atInputOutput, .Flags = GeneratedTextureFlags)                          \
    FIELD(TSFNode, Scene, "scene", atInputOutput, .Flags = GeneratedTextureFlags)                                      \
    FIELD(TMFInt32, Dimensions, "dimensions", atInputOutput, .Default = "[128, 128, 4, 1, 1]", .Flags = RendererFlags) \
    FIELD(TMFBool, DepthMap, "depthMap", atInputOutput, .Flags = RendererFlags)                                        \
    FIELD(TSFNode, Foreground, "foreground", atInputOutput, .Flags = GeneratedTextureFlags)                            \
    FIELD(TMFInt32, ZOffset, "zOffset", atInputOutput, .Flags = RendererFlags)                                         \
    FIELD(TMFNode, Targets, "targets", atInputOutput, .Flags = RendererFlags, .AllowedClasses = TextureClasses)        \
    FIELD(TSFString, Description, "description", atInputOutput)                                                        \
    EVENT(TSFMatrix4fEvent, Viewing, "viewing", atOutputOnly)                                                          \
    EVENT(TSFMatrix4fEvent, Projection, "projection", atOutputOnly)                                                    \
    FIELD(TSFStringUpdate, Update, "update", atInputOutput, .Default = "\"NONE\"")                                     \
    FIELD(TSFString, FrameBufferMode, "frameBufferMode", atInputOutput, .Default = "\"auto\"", .Flags = RendererFlags) \
    FIELD(TMFNode, ExcludeNodes, "excludeNodes", atInitializeOnly, .Flags = GeneratedTextureFlags)                     \
    FIELD(TSFString, TriggerName, "triggerName", atInitializeOnly, .Default = "\"Render\"")                            \
    EVENT(TSFTimeEvent, TriggerSlot, "triggerSlot", atInputOnly)                                                       \
    EVENT(TSFImageEvent, Image_changed, "image_changed", atOutputOnly)                                                 \
    FIELD(TSFNode, TextureProperties, "textureProperties", atInitializeOnly, .Flags = RendererFlags,                   \
          .AllowedClasses = TexturePropertiesClasses)                                                                  \
    FIELD(TSFBool, RepeatS, "repeatS", atInitializeOnly, .Default = "TRUE", .Flags = RendererFlags)                    \
    FIELD(TSFBool, RepeatT, "repeatT", atInitializeOnly, .Default = "TRUE", .Flags = RendererFlags)                    \
    FIELD(TSFBool, RepeatR, "repeatR", atInitializeOnly, .Default = "TRUE", .Flags = RendererFlags)                    \
    EVENT(TSFBoolEvent, Rendering, "rendering", atOutputOnly)

// A texture rendered from a viewpoint of the scene (or of another scene).
class TRenderedTextureNode : public TAbstractTextureNode, public IX3DGeneratedTextureNode {
    X3D_NODE_CLASS(TRenderedTextureNode)
public:
    explicit TRenderedTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TRenderedTextureNode)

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
