#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

namespace {

// The shader and effect nodes have no classes yet: those fields accept any node.
constexpr TX3DFieldDescriptor AbstractBackgroundNodeFields[] = {
    {.Name = "groundAngle", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput, .Flags = {chBackgroundValues}},
    {.Name = "groundColor", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Flags = {chBackgroundValues}},
    {.Name = "skyAngle", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput, .Flags = {chBackgroundValues}},
    {.Name = "skyColor", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Default = "[0 0 0]",
     .Flags = {chBackgroundValues}},
    {.Name = "transparency", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chBackgroundValues}},
    {.Name = "shaders", .Type = &TMFNodeShaders::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure},
     .CreateProc = &CreateShadersField},
    {.Name = "effects", .Type = &TMFNode::ClassInfo, .Access = atInitializeOnly, .Flags = {chSceneStructure}},
};

constexpr TX3DFieldDescriptor BackgroundNodeFields[] = {
    {.Name = "backUrl", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure}},
    {.Name = "bottomUrl", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure}},
    {.Name = "frontUrl", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure}},
    {.Name = "leftUrl", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure}},
    {.Name = "rightUrl", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure}},
    {.Name = "topUrl", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure}},
};


constexpr TX3DFieldDescriptor TextureBackgroundNodeFields[] = {
    {.Name = "backTexture", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .AllowedClasses = TextureClasses},
    {.Name = "bottomTexture", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .AllowedClasses = TextureClasses},
    {.Name = "frontTexture", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .AllowedClasses = TextureClasses},
    {.Name = "leftTexture", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .AllowedClasses = TextureClasses},
    {.Name = "rightTexture", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .AllowedClasses = TextureClasses},
    {.Name = "topTexture", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .AllowedClasses = TextureClasses},
};


constexpr TX3DFieldDescriptor FogNodeFields[] = {
    {.Name = "color", .Type = &TSFColor::ClassInfo, .Access = atInputOutput, .Default = "1 1 1",
     .Flags = {chSceneStructure}},
    {.Name = "fogType", .Type = &TSFString::ClassInfo, .Access = atInputOutput, .Default = "\"LINEAR\"",
     .Flags = {chSceneStructure}},
    {.Name = "visibilityRange", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chSceneStructure}},
    {.Name = "volumetric", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE",
     .Flags = {chSceneStructure}},
    {.Name = "volumetricDirection", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 -1 0",
     .Flags = {chSceneStructure}},
    {.Name = "volumetricVisibilityStart", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chSceneStructure}},
    {.Name = "alternative", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chSceneStructure},
     .AllowedClasses = FogClasses},
};

constexpr TX3DFieldDescriptor LocalFogNodeFields[] = {
    {.Name = "color", .Type = &TSFColor::ClassInfo, .Access = atInputOutput, .Default = "1 1 1"},
    {.Name = "enabled", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE"},
    {.Name = "fogType", .Type = &TSFString::ClassInfo, .Access = atInputOutput, .Default = "\"LINEAR\""},
    {.Name = "visibilityRange", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0"},
    {.Name = "volumetric", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE",
     .Flags = {chSceneStructure}},
    {.Name = "volumetricDirection", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 -1 0",
     .Flags = {chSceneStructure}},
    {.Name = "volumetricVisibilityStart", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chSceneStructure}},
};

constexpr TX3DFieldDescriptor FogCoordinateNodeFields[] = {
    {.Name = "depth", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput},
};

}  // namespace

constinit const TX3DNodeClassInfo TAbstractBackgroundNode::ClassInfo = {.ClassName = "TAbstractBackgroundNode",
                                                                         .Parent = &TAbstractBindableNode::ClassInfo,
                                                                         .TransformationChange = tcBackground,
                                                                         .Fields = AbstractBackgroundNodeFields};
X3D_COMPONENT_CLASS(TBackgroundNode, TAbstractBackgroundNode, "Background", BackgroundNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TTextureBackgroundNode, TAbstractBackgroundNode, "TextureBackground", TextureBackgroundNodeFields,
                    UrnsX3D);
constinit const TX3DNodeClassInfo TFogNode::ClassInfo = {.ClassName = "TFogNode",
                                                          .Parent = &TAbstractBindableNode::ClassInfo,
                                                          .TypeName = "Fog",
                                                          .CreateProc = &X3DNewNode<TFogNode>,
                                                          .UrnPrefixes = UrnsVrml97AndX3D,
                                                          .TransformationChange = tcFog,
                                                          .Fields = FogNodeFields};
X3D_COMPONENT_CLASS(TLocalFogNode, TAbstractChildNode, "LocalFog", LocalFogNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TFogCoordinateNode, TAbstractGeometricPropertyNode, "FogCoordinate", FogCoordinateNodeFields,
                    UrnsX3D);

void RegisterEnvironmentalEffectsNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TBackgroundNode::ClassInfo, &TFogNode::ClassInfo, &TFogCoordinateNode::ClassInfo,
                                 &TLocalFogNode::ClassInfo, &TTextureBackgroundNode::ClassInfo});
}

TAbstractBackgroundNode::TAbstractBackgroundNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractBindableNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdGroundAngle, FdGroundColor, FdSkyAngle, FdSkyColor, FdTransparency, FdShaders,
                      FdEffects);
    DefaultContainerField = "children";
    RouteSetBindTo(&TX3DEventsEngine::BackgroundStack, true);
}

TMatrix4Single TAbstractBackgroundNode::RotationOnlyTransform() const
{
    TMatrix4Single result = Transform;
    result[3][0] = 0;
    result[3][1] = 0;
    result[3][2] = 0;
    return result;
}

void TAbstractBackgroundNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractBindableNode::EnumerateActiveChildren(handler);
    FdShaders->EnumerateValidChildren(handler);
}

TBackgroundNode::TBackgroundNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractBackgroundNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdBackUrl, FdBottomUrl, FdFrontUrl, FdLeftUrl, FdRightUrl, FdTopUrl);
    DefaultContainerField = "children";
}

TAbstractTextureNode* TBackgroundNode::Texture(int side)
{
    const TMFString* const urls[BackgroundSidesCount] = {FdBackUrl, FdBottomUrl, FdFrontUrl,
                                                         FdLeftUrl, FdRightUrl,  FdTopUrl};
    if (side < 0 || side >= BackgroundSidesCount) throw EInternalError("TBackgroundNode.Texture:Side?");
    const TMFString& url = *urls[side];
    if (url.Count() == 0) return nullptr;
    auto* texture = new TImageTextureNode("", BaseUrl);
    texture->FdUrl->AssignValue(url);
    return texture;
}

TTextureBackgroundNode::TTextureBackgroundNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractBackgroundNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdBackTexture, FdBottomTexture, FdFrontTexture, FdLeftTexture, FdRightTexture,
                      FdTopTexture);
    DefaultContainerField = "children";
}

TAbstractTextureNode* TTextureBackgroundNode::Texture(int side)
{
    const TSFNode* const textures[BackgroundSidesCount] = {FdBackTexture, FdBottomTexture, FdFrontTexture,
                                                           FdLeftTexture, FdRightTexture,  FdTopTexture};
    if (side < 0 || side >= BackgroundSidesCount) throw EInternalError("TTextureBackgroundNode.Texture:Side?");
    return dynamic_cast<TAbstractTextureNode*>(textures[side]->Value());
}

TFogNode::TFogNode(const std::string& nodeName, const std::string& baseUrl) : TAbstractBindableNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdColor, FdFogType, FdVisibilityRange, FdVolumetric, FdVolumetricDirection,
                      FdVolumetricVisibilityStart, FdAlternative);
    DefaultContainerField = "children";
    RouteSetBindTo(&TX3DEventsEngine::FogStack, true);
}

TLocalFogNode::TLocalFogNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdColor, FdEnabled, FdFogType, FdVisibilityRange, FdVolumetric, FdVolumetricDirection,
                      FdVolumetricVisibilityStart);
    DefaultContainerField = "children";
}

void TLocalFogNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    TransformScale = stateStack.Top()->TransformScale;
}

TFogCoordinateNode::TFogCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometricPropertyNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdDepth);
    DefaultContainerField = "fogCoord";
}
