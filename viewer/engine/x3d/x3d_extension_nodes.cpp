#include "viewer/engine/x3d/x3d_extension_nodes.h"

#include "viewer/engine/x3d/x3d_extension_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_vrml1_camera_light_nodes.h"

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

void RegisterExtensionNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TTovelTriangulationNode::ClassInfo, &TTovelHeadLightNode::ClassInfo,
                                 &TText3DNode::ClassInfo, &TBlendModeNode::ClassInfo,
                                 &TTovelAppearanceNode::ClassInfo, &TTovelNavigationInfoNode::ClassInfo,
                                 &TTovelOctreePropertiesNode::ClassInfo, &TProjectedTextureCoordinateNode::ClassInfo,
                                 &TMultiGeneratedTextureCoordinateNode::ClassInfo, &TShaderTextureNode::ClassInfo});
}

void RegisterMoreExtensionNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TMatrixTransformNode::ClassInfo, &TTeapotNode::ClassInfo, &TLoggerNode::ClassInfo,
                                 &TConverterNode::ClassInfo, &TPlaneNode::ClassInfo, &TTogglerNode::ClassInfo});
}

TBlendModeNode::TBlendModeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceChildNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdSrcFactor, FdDestFactor, FdColor, FdColorTransparency});
    DefaultContainerField = "blendMode";
}

TProjectedTextureCoordinateNode::TProjectedTextureCoordinateNode(const std::string& nodeName,
                                                                 const std::string& baseUrl)
    : TAbstractTextureCoordinateNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdProjector});
}

TShaderTextureNode::TShaderTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdDefaultTexCoord});
}
