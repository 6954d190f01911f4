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

constexpr TX3DFieldDescriptor BlendModeNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TBlendModeNode)};

constexpr TX3DNodeClass ProjectorClasses[] = {&TSpotLightNode_1::ClassInfo, &TDirectionalLightNode_1::ClassInfo,
                                              &TSpotLightNode::ClassInfo, &TDirectionalLightNode::ClassInfo,
                                              &TAbstractX3DViewpointNode::ClassInfo};

constexpr TX3DFieldDescriptor ProjectedTextureCoordinateNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TProjectedTextureCoordinateNode)};

constexpr TX3DFieldDescriptor ShaderTextureNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TShaderTextureNode)};

constexpr TX3DFieldDescriptor GeneratedShadowMapNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TGeneratedShadowMapNode)};

constexpr TX3DNodeClass ShaderClasses[] = {&TAbstractShaderNode::ClassInfo};

constexpr TX3DFieldDescriptor ScreenEffectNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TScreenEffectNode)};

constexpr TX3DNodeClass EffectPartClasses[] = {&TEffectPartNode::ClassInfo};

constexpr TX3DFieldDescriptor EffectNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TEffectNode)};

constexpr TX3DFieldDescriptor EffectPartNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TEffectPartNode)};

constexpr TX3DNodeClass ViewpointClasses[] = {&TAbstractViewpointNode::ClassInfo};
constexpr TX3DNodeClass BackgroundClasses[] = {&TAbstractBackgroundNode::ClassInfo};

constexpr TX3DChanges GeneratedTextureFlags{chGeneratedTexture};
constexpr TX3DChanges RendererFlags{chTextureParameters};

constexpr TX3DFieldDescriptor RenderedTextureNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TRenderedTextureNode)};

// Every access type: an effect's declared fields become its uniforms.
const TX3DAccessTypes AllAccessTypes{atInputOnly, atOutputOnly, atInitializeOnly, atInputOutput};

}  // namespace

X3D_EXTENSION_CLASS(TBlendModeNode, TAbstractAppearanceChildNode, "BlendMode", BlendModeNodeFields);
X3D_EXTENSION_CLASS(TTovelAppearanceNode, TAppearanceNode, "TovelAppearance");
X3D_EXTENSION_CLASS(TProjectedTextureCoordinateNode, TAbstractTextureCoordinateNode, "ProjectedTextureCoordinate",
                    ProjectedTextureCoordinateNodeFields);
X3D_EXTENSION_CLASS(TMultiGeneratedTextureCoordinateNode, TMultiTextureCoordinateNode,
                    "MultiGeneratedTextureCoordinate");
X3D_EXTENSION_CLASS(TShaderTextureNode, TAbstractTextureNode, "ShaderTexture", ShaderTextureNodeFields);

X3D_EXTENSION_CLASS(TGeneratedShadowMapNode, TAbstractTextureNode, "GeneratedShadowMap", GeneratedShadowMapNodeFields);
X3D_EXTENSION_CLASS(TScreenEffectNode, TAbstractChildNode, "ScreenEffect", ScreenEffectNodeFields);
X3D_EXTENSION_CLASS(TEffectNode, TAbstractChildNode, "Effect", EffectNodeFields);
X3D_EXTENSION_CLASS(TEffectPartNode, TAbstractNode, "EffectPart", EffectPartNodeFields);
X3D_EXTENSION_CLASS(TRenderedTextureNode, TAbstractTextureNode, "RenderedTexture", RenderedTextureNodeFields);

void RegisterExtensionNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TTovelTriangulationNode::ClassInfo, &TTovelHeadLightNode::ClassInfo,
                                 &TText3DNode::ClassInfo, &TBlendModeNode::ClassInfo, &TTovelAppearanceNode::ClassInfo,
                                 &TTovelInlineNode::ClassInfo, &TTovelNavigationInfoNode::ClassInfo,
                                 &TTovelOctreePropertiesNode::ClassInfo, &TGeneratedShadowMapNode::ClassInfo,
                                 &TProjectedTextureCoordinateNode::ClassInfo, &TScreenEffectNode::ClassInfo,
                                 &TMultiGeneratedTextureCoordinateNode::ClassInfo, &TEffectNode::ClassInfo,
                                 &TEffectPartNode::ClassInfo, &TShaderTextureNode::ClassInfo});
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TBlendModeNode);
    DefaultContainerField = "blendMode";
}

TProjectedTextureCoordinateNode::TProjectedTextureCoordinateNode(const std::string& nodeName,
                                                                 const std::string& baseUrl)
    : TAbstractTextureCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TProjectedTextureCoordinateNode);
}

TShaderTextureNode::TShaderTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TShaderTextureNode);
}

TGeneratedShadowMapNode::TGeneratedShadowMapNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeneratedShadowMapNode);
    m_handler = std::make_unique<TGeneratedTextureHandler>(FdUpdate);
}

TAbstractLightNode* TGeneratedShadowMapNode::GetLight() const
{
    return dynamic_cast<TAbstractLightNode*>(FdLight->Value());
}

TScreenEffectNode::TScreenEffectNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl), m_stateForShaderPrepare(std::make_unique<TX3DGraphTraverseState>())
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TScreenEffectNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TEffectNode);
    SetDeclarationAccessTypes(AllAccessTypes);
}

TEffectPartNode::TEffectPartNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TEffectPartNode);
    SetCDataField(FdUrl);
    m_source = std::make_unique<TShaderSourceCache>(*this, *FdUrl);
    DefaultContainerField = "parts";
}

TRenderedTextureNode::TRenderedTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TRenderedTextureNode);
    m_handler = std::make_unique<TGeneratedTextureHandler>(FdUpdate);
}
