#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"

namespace {

constexpr TX3DChanges AppearanceFlags{chRedrawAppearance};

constexpr TX3DFieldDescriptor BlendModeNodeFields[] = {
    {.Name = "srcFactor", .Type = &TSFString::ClassInfo, .Access = atInputOutput, .Default = "\"src_alpha\"",
     .Flags = AppearanceFlags},
    {.Name = "destFactor", .Type = &TSFString::ClassInfo, .Access = atInputOutput,
     .Default = "\"one_minus_src_alpha\"", .Flags = AppearanceFlags},
    {.Name = "color", .Type = &TSFColor::ClassInfo, .Access = atInputOutput, .Default = "1 1 1",
     .Flags = AppearanceFlags},
    {.Name = "colorTransparency", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = AppearanceFlags},
};

constexpr TX3DNodeClass ProjectorClasses[] = {&TSpotLightNode_1::ClassInfo, &TDirectionalLightNode_1::ClassInfo,
                                              &TSpotLightNode::ClassInfo, &TDirectionalLightNode::ClassInfo,
                                              &TAbstractX3DViewpointNode::ClassInfo};

constexpr TX3DFieldDescriptor ProjectedTextureCoordinateNodeFields[] = {
    {.Name = "projector", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chTexCoords},
     .AllowedClasses = ProjectorClasses},
};

constexpr TX3DFieldDescriptor ShaderTextureNodeFields[] = {
    {.Name = "defaultTexCoord", .Type = &TSFString::ClassInfo, .Access = atInitializeOnly, .Default = "\"BOUNDS2D\"",
     .Flags = {chSceneStructure}},
};


constexpr TX3DFieldDescriptor GeneratedShadowMapNodeFields[] = {
    {.Name = "update", .Type = &TSFStringUpdate::ClassInfo, .Access = atInputOutput, .Default = "\"NONE\""},
    {.Name = "size", .Type = &TSFInt32::ClassInfo, .Access = atInitializeOnly, .Default = "128",
     .Flags = {chTextureParameters}, .NonNegative = true},
    {.Name = "light", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeneratedTexture},
     .AllowedClasses = LightClasses},
    {.Name = "scale", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "1.1",
     .Flags = {chGeneratedTexture}, .NonNegative = true},
    {.Name = "bias", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "4",
     .Flags = {chGeneratedTexture}, .NonNegative = true},
    {.Name = "compareMode", .Type = &TSFString::ClassInfo, .Access = atInputOutput, .Default = "\"COMPARE_R_LEQUAL\"",
     .Flags = {chTextureParameters}},
};

constexpr TX3DNodeClass ShaderClasses[] = {&TAbstractShaderNode::ClassInfo};

constexpr TX3DFieldDescriptor ScreenEffectNodeFields[] = {
    {.Name = "enabled", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE",
     .Flags = {chScreenEffectSwitch}},
    {.Name = "shaders", .Type = &TMFNodeShaders::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure},
     .AllowedClasses = ShaderClasses, .CreateProc = &CreateShadersField},
    // Read when the renderer prepares the effect: no scene update of its own.
    {.Name = "needsDepth", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
};

constexpr TX3DNodeClass EffectPartClasses[] = {&TEffectPartNode::ClassInfo};

constexpr TX3DFieldDescriptor EffectNodeFields[] = {
    {.Name = "language", .Type = &TSFString::ClassInfo, .Access = atInitializeOnly, .Flags = {chSceneStructure}},
    {.Name = "parts", .Type = &TMFNode::ClassInfo, .Access = atInitializeOnly, .Flags = {chSceneStructure},
     .AllowedClasses = EffectPartClasses},
    {.Name = "enabled", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE",
     .Flags = AppearanceFlags},
};

constexpr TX3DFieldDescriptor EffectPartNodeFields[] = {
    {.Name = "type", .Type = &TSFStringShaderType::ClassInfo, .Access = atInitializeOnly, .Default = "\"VERTEX\"",
     .Flags = {chSceneStructure}},
    {.Name = "url", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure}},
};

constexpr TX3DNodeClass ViewpointClasses[] = {&TAbstractViewpointNode::ClassInfo};
constexpr TX3DNodeClass BackgroundClasses[] = {&TAbstractBackgroundNode::ClassInfo};

constexpr TX3DChanges GeneratedTextureFlags{chGeneratedTexture};
constexpr TX3DChanges RendererFlags{chTextureParameters};

constexpr TX3DFieldDescriptor RenderedTextureNodeFields[] = {
    {.Name = "viewpoint", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeneratedTextureFlags,
     .AllowedClasses = ViewpointClasses},
    {.Name = "background", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeneratedTextureFlags,
     .AllowedClasses = BackgroundClasses},
    {.Name = "fog", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeneratedTextureFlags,
     .AllowedClasses = FogClasses},
    {.Name = "environment", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeneratedTextureFlags},
    {.Name = "scene", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeneratedTextureFlags},
    {.Name = "dimensions", .Type = &TMFInt32::ClassInfo, .Access = atInputOutput, .Default = "[128, 128, 4, 1, 1]",
     .Flags = RendererFlags},
    {.Name = "depthMap", .Type = &TMFBool::ClassInfo, .Access = atInputOutput, .Flags = RendererFlags},
    {.Name = "foreground", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeneratedTextureFlags},
    {.Name = "zOffset", .Type = &TMFInt32::ClassInfo, .Access = atInputOutput, .Flags = RendererFlags},
    {.Name = "targets", .Type = &TMFNode::ClassInfo, .Access = atInputOutput, .Flags = RendererFlags,
     .AllowedClasses = TextureClasses},
    {.Name = "description", .Type = &TSFString::ClassInfo, .Access = atInputOutput},
    {.Name = "viewing", .Type = &TSFMatrix4f::ClassInfo, .Access = atOutputOnly},
    {.Name = "projection", .Type = &TSFMatrix4f::ClassInfo, .Access = atOutputOnly},
    {.Name = "update", .Type = &TSFStringUpdate::ClassInfo, .Access = atInputOutput, .Default = "\"NONE\""},
    {.Name = "frameBufferMode", .Type = &TSFString::ClassInfo, .Access = atInputOutput, .Default = "\"auto\"",
     .Flags = RendererFlags},
    {.Name = "excludeNodes", .Type = &TMFNode::ClassInfo, .Access = atInitializeOnly, .Flags = GeneratedTextureFlags},
    {.Name = "triggerName", .Type = &TSFString::ClassInfo, .Access = atInitializeOnly, .Default = "\"Render\""},
    {.Name = "triggerSlot", .Type = &TSFTime::ClassInfo, .Access = atInputOnly},
    {.Name = "image_changed", .Type = &TSFImage::ClassInfo, .Access = atOutputOnly},
    {.Name = "textureProperties", .Type = &TSFNode::ClassInfo, .Access = atInitializeOnly, .Flags = RendererFlags,
     .AllowedClasses = TexturePropertiesClasses},
    {.Name = "repeatS", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = RendererFlags},
    {.Name = "repeatT", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = RendererFlags},
    {.Name = "repeatR", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = RendererFlags},
    {.Name = "rendering", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
};

// Every access type: an effect's declared fields become its uniforms.
const TX3DAccessTypes AllAccessTypes{atInputOnly, atOutputOnly, atInitializeOnly, atInputOutput};

}  // namespace

constinit const TX3DNodeClassInfo TBlendModeNode::ClassInfo = ExtensionNodeClass<TBlendModeNode>(
    "TBlendModeNode", &TAbstractAppearanceChildNode::ClassInfo, "BlendMode", BlendModeNodeFields);
constinit const TX3DNodeClassInfo TTovelAppearanceNode::ClassInfo =
    ExtensionNodeClass<TTovelAppearanceNode>("TTovelAppearanceNode", &TAppearanceNode::ClassInfo, "TovelAppearance");
constinit const TX3DNodeClassInfo TProjectedTextureCoordinateNode::ClassInfo =
    ExtensionNodeClass<TProjectedTextureCoordinateNode>("TProjectedTextureCoordinateNode",
                                                    &TAbstractTextureCoordinateNode::ClassInfo,
                                                    "ProjectedTextureCoordinate", ProjectedTextureCoordinateNodeFields);
constinit const TX3DNodeClassInfo TMultiGeneratedTextureCoordinateNode::ClassInfo =
    ExtensionNodeClass<TMultiGeneratedTextureCoordinateNode>("TMultiGeneratedTextureCoordinateNode",
                                                         &TMultiTextureCoordinateNode::ClassInfo,
                                                         "MultiGeneratedTextureCoordinate");
constinit const TX3DNodeClassInfo TShaderTextureNode::ClassInfo = ExtensionNodeClass<TShaderTextureNode>(
    "TShaderTextureNode", &TAbstractTextureNode::ClassInfo, "ShaderTexture", ShaderTextureNodeFields);

constinit const TX3DNodeClassInfo TGeneratedShadowMapNode::ClassInfo = ExtensionNodeClass<TGeneratedShadowMapNode>(
    "TGeneratedShadowMapNode", &TAbstractTextureNode::ClassInfo, "GeneratedShadowMap", GeneratedShadowMapNodeFields);
constinit const TX3DNodeClassInfo TScreenEffectNode::ClassInfo = ExtensionNodeClass<TScreenEffectNode>(
    "TScreenEffectNode", &TAbstractChildNode::ClassInfo, "ScreenEffect", ScreenEffectNodeFields);
constinit const TX3DNodeClassInfo TEffectNode::ClassInfo =
    ExtensionNodeClass<TEffectNode>("TEffectNode", &TAbstractChildNode::ClassInfo, "Effect", EffectNodeFields);
constinit const TX3DNodeClassInfo TEffectPartNode::ClassInfo = ExtensionNodeClass<TEffectPartNode>(
    "TEffectPartNode", &TAbstractNode::ClassInfo, "EffectPart", EffectPartNodeFields);
constinit const TX3DNodeClassInfo TRenderedTextureNode::ClassInfo = ExtensionNodeClass<TRenderedTextureNode>(
    "TRenderedTextureNode", &TAbstractTextureNode::ClassInfo, "RenderedTexture", RenderedTextureNodeFields);

void RegisterExtensionNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TTovelTriangulationNode::ClassInfo, &TTovelHeadLightNode::ClassInfo,
                                 &TText3DNode::ClassInfo, &TBlendModeNode::ClassInfo,
                                 &TTovelAppearanceNode::ClassInfo, &TTovelInlineNode::ClassInfo,
                                 &TTovelNavigationInfoNode::ClassInfo, &TTovelOctreePropertiesNode::ClassInfo,
                                 &TGeneratedShadowMapNode::ClassInfo, &TProjectedTextureCoordinateNode::ClassInfo,
                                 &TScreenEffectNode::ClassInfo, &TMultiGeneratedTextureCoordinateNode::ClassInfo,
                                 &TEffectNode::ClassInfo, &TEffectPartNode::ClassInfo,
                                 &TShaderTextureNode::ClassInfo});
}

void RegisterMoreExtensionNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TMatrixTransformNode::ClassInfo, &TTeapotNode::ClassInfo, &TLoggerNode::ClassInfo,
                                 &TConverterNode::ClassInfo, &TRenderedTextureNode::ClassInfo, &TPlaneNode::ClassInfo,
                                 &TTogglerNode::ClassInfo});
}

TBlendModeNode::TBlendModeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdSrcFactor, FdDestFactor, FdColor, FdColorTransparency);
    DefaultContainerField = "blendMode";
}

TProjectedTextureCoordinateNode::TProjectedTextureCoordinateNode(const std::string& nodeName,
                                                                 const std::string& baseUrl)
    : TAbstractTextureCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdProjector);
}

TShaderTextureNode::TShaderTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdDefaultTexCoord);
}

TGeneratedShadowMapNode::TGeneratedShadowMapNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdUpdate, FdSize, FdLight, FdScale, FdBias, FdCompareMode);
    m_handler = std::make_unique<TGeneratedTextureHandler>(FdUpdate);
}

TAbstractLightNode* TGeneratedShadowMapNode::GetLight() const
{
    return dynamic_cast<TAbstractLightNode*>(FdLight->Value());
}

TScreenEffectNode::TScreenEffectNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl), m_stateForShaderPrepare(std::make_unique<TX3DGraphTraverseState>())
{
    X3D_CREATE_FIELDS(ClassInfo, FdEnabled, FdShaders, FdNeedsDepth);
}

TScreenEffectNode::~TScreenEffectNode() = default;

void TScreenEffectNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractChildNode::EnumerateActiveChildren(handler);
    FdShaders->EnumerateValidChildren(handler);
}

TEffectNode::TEffectNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdLanguage, FdParts, FdEnabled);
    SetDeclarationAccessTypes(AllAccessTypes);
}

TEffectPartNode::TEffectPartNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdType, FdUrl);
    CDataField = FdUrl;
    m_source = std::make_unique<TShaderSourceCache>(*this, *FdUrl);
    DefaultContainerField = "parts";
}

TRenderedTextureNode::TRenderedTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdViewpoint, FdBackground, FdFog, FdEnvironment, FdScene, FdDimensions, FdDepthMap,
                      FdForeground, FdZOffset, FdTargets, FdDescription, EventViewing, EventProjection, FdUpdate,
                      FdFrameBufferMode, FdExcludeNodes, FdTriggerName, EventTriggerSlot, EventImage_changed,
                      FdTextureProperties, FdRepeatS, FdRepeatT, FdRepeatR, EventRendering);
    m_handler = std::make_unique<TGeneratedTextureHandler>(FdUpdate);
}
