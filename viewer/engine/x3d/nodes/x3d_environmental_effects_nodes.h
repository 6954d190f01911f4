// The Environmental effects component: the backgrounds (Background,
// TextureBackground), the bound Fog, the scoped LocalFog and FogCoordinate.
// They hold what the renderer turns into the sky, the ground, the six side
// images and the fog; backgrounds and fogs are bound through the scene's
// stacks.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <cstdint>
#include <string>

class TNodesManager;
class TMFNodeShaders;
class TAbstractTextureNode;

// The six sides of a background, in the order of the side fields.
enum TBackgroundSide : std::uint8_t { bsBack, bsBottom, bsFront, bsLeft, bsRight, bsTop };
inline constexpr int BackgroundSidesCount = 6;

#define X3D_FIELDS_TAbstractBackgroundNode(FIELD, EVENT)                                                               \
    FIELD(TMFFloat, GroundAngle, "groundAngle", atInputOutput, .Flags = {chBackgroundValues})                          \
    FIELD(TMFColor, GroundColor, "groundColor", atInputOutput, .Flags = {chBackgroundValues})                          \
    FIELD(TMFFloat, SkyAngle, "skyAngle", atInputOutput, .Flags = {chBackgroundValues})                                \
    FIELD(TMFColor, SkyColor, "skyColor", atInputOutput, .Default = "[0 0 0]", .Flags = {chBackgroundValues})          \
    FIELD(TSFFloat, Transparency, "transparency", atInputOutput, .Default = "0", .Flags = {chBackgroundValues})        \
    FIELD(TMFNodeShaders, Shaders, "shaders", atInputOutput, .Flags = {chSceneStructure},                              \
          .CreateProc = &CreateShadersField)                                                                           \
    FIELD(TMFNode, Effects, "effects", atInitializeOnly, .Flags = {chSceneStructure})

class TAbstractBackgroundNode : public TAbstractBindableNode {
    X3D_NODE_CLASS(TAbstractBackgroundNode)
public:
    TAbstractBackgroundNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractBackgroundNode)

    // The texture of a side (an int of TBackgroundSide); null when the side
    // has none. EInternalError for another side number.
    virtual TAbstractTextureNode* Texture(int side) = 0;
    // Transform without its translation: the background turns with the
    // world but never moves.
    TMatrix4Single RotationOnlyTransform() const;

    // The VRML 1.0 children, then the shaders.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TBackgroundNode(FIELD, EVENT)                                                                       \
    FIELD(TMFString, BackUrl, "backUrl", atInputOutput, .Flags = {chSceneStructure})                                   \
    FIELD(TMFString, BottomUrl, "bottomUrl", atInputOutput, .Flags = {chSceneStructure})                               \
    FIELD(TMFString, FrontUrl, "frontUrl", atInputOutput, .Flags = {chSceneStructure})                                 \
    FIELD(TMFString, LeftUrl, "leftUrl", atInputOutput, .Flags = {chSceneStructure})                                   \
    FIELD(TMFString, RightUrl, "rightUrl", atInputOutput, .Flags = {chSceneStructure})                                 \
    FIELD(TMFString, TopUrl, "topUrl", atInputOutput, .Flags = {chSceneStructure})

class TBackgroundNode : public TAbstractBackgroundNode {
    X3D_NODE_CLASS(TBackgroundNode)
public:
    explicit TBackgroundNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TBackgroundNode)

    // A new ImageTexture of the side's URLs, with this node's base URL,
    // which no graph holds: the caller owns it. Null for an empty list.
    TAbstractTextureNode* Texture(int side) override;
};

#define X3D_FIELDS_TTextureBackgroundNode(FIELD, EVENT)                                                                \
    FIELD(TSFNode, BackTexture, "backTexture", atInputOutput, .AllowedClasses = TextureClasses)                        \
    FIELD(TSFNode, BottomTexture, "bottomTexture", atInputOutput, .AllowedClasses = TextureClasses)                    \
    FIELD(TSFNode, FrontTexture, "frontTexture", atInputOutput, .AllowedClasses = TextureClasses)                      \
    FIELD(TSFNode, LeftTexture, "leftTexture", atInputOutput, .AllowedClasses = TextureClasses)                        \
    FIELD(TSFNode, RightTexture, "rightTexture", atInputOutput, .AllowedClasses = TextureClasses)                      \
    FIELD(TSFNode, TopTexture, "topTexture", atInputOutput, .AllowedClasses = TextureClasses)

class TTextureBackgroundNode : public TAbstractBackgroundNode {
    X3D_NODE_CLASS(TTextureBackgroundNode)
public:
    explicit TTextureBackgroundNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureBackgroundNode)

    // The side field's node when it is a texture, still held by the field.
    TAbstractTextureNode* Texture(int side) override;
};

#define X3D_FIELDS_TFogNode(FIELD, EVENT)                                                                              \
    FIELD(TSFColor, Color, "color", atInputOutput, .Default = "1 1 1", .Flags = {chSceneStructure})                    \
    FIELD(TSFString, FogType, "fogType", atInputOutput, .Default = "\"LINEAR\"", .Flags = {chSceneStructure})          \
    FIELD(TSFFloat, VisibilityRange, "visibilityRange", atInputOutput, .Default = "0", .Flags = {chSceneStructure})    \
    FIELD(TSFBool, Volumetric, "volumetric", atInputOutput, .Default = "FALSE", .Flags = {chSceneStructure})           \
    FIELD(TSFVec3f, VolumetricDirection, "volumetricDirection", atInputOutput, .Default = "0 -1 0",                    \
          .Flags = {chSceneStructure})                                                                                 \
    FIELD(TSFFloat, VolumetricVisibilityStart, "volumetricVisibilityStart", atInputOutput, .Default = "0",             \
          .Flags = {chSceneStructure})                                                                                 \
    FIELD(TSFNode, Alternative, "alternative", atInputOutput, .Flags = {chSceneStructure}, .AllowedClasses = FogClasses)

class TFogNode : public TAbstractBindableNode, public IAbstractFogObject {
    X3D_NODE_CLASS(TFogNode)
public:
    explicit TFogNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TFogNode)

    TSFColor* FogColor() const override { return FdColor; }
    TSFString* FogTypeField() const override { return FdFogType; }
    TSFFloat* FogVisibilityRange() const override { return FdVisibilityRange; }
    TSFBool* FogVolumetric() const override { return FdVolumetric; }
    TSFVec3f* FogVolumetricDirection() const override { return FdVolumetricDirection; }
    TSFFloat* FogVolumetricVisibilityStart() const override { return FdVolumetricVisibilityStart; }
    void ParseAfter(TX3DReaderNames& reader) override;
};
inline constexpr TX3DNodeClass FogClasses[] = {&TFogNode::ClassInfo};

#define X3D_FIELDS_TLocalFogNode(FIELD, EVENT)                                                                         \
    FIELD(TSFColor, Color, "color", atInputOutput, .Default = "1 1 1")                                                 \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE")                                               \
    FIELD(TSFString, FogType, "fogType", atInputOutput, .Default = "\"LINEAR\"")                                       \
    FIELD(TSFFloat, VisibilityRange, "visibilityRange", atInputOutput, .Default = "0")                                 \
    FIELD(TSFBool, Volumetric, "volumetric", atInputOutput, .Default = "FALSE", .Flags = {chSceneStructure})           \
    FIELD(TSFVec3f, VolumetricDirection, "volumetricDirection", atInputOutput, .Default = "0 -1 0",                    \
          .Flags = {chSceneStructure})                                                                                 \
    FIELD(TSFFloat, VolumetricVisibilityStart, "volumetricVisibilityStart", atInputOutput, .Default = "0",             \
          .Flags = {chSceneStructure})

class TLocalFogNode : public TAbstractChildNode, public IAbstractFogObject {
    X3D_NODE_CLASS(TLocalFogNode)
public:
    explicit TLocalFogNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TLocalFogNode)

    // The scale where the fog was last traversed; the renderer scales the
    // visibility range by it.
    float TransformScale = 1;

    TSFColor* FogColor() const override { return FdColor; }
    TSFString* FogTypeField() const override { return FdFogType; }
    TSFFloat* FogVisibilityRange() const override { return FdVisibilityRange; }
    TSFBool* FogVolumetric() const override { return FdVolumetric; }
    TSFVec3f* FogVolumetricDirection() const override { return FdVolumetricDirection; }
    TSFFloat* FogVolumetricVisibilityStart() const override { return FdVolumetricVisibilityStart; }

    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void ParseAfter(TX3DReaderNames& reader) override;
};

#define X3D_FIELDS_TFogCoordinateNode(FIELD, EVENT) FIELD(TMFFloat, Depth, "depth", atInputOutput)

class TFogCoordinateNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TFogCoordinateNode)
public:
    explicit TFogCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TFogCoordinateNode)
};

// Background, Fog, FogCoordinate, LocalFog, TextureBackground.
void RegisterEnvironmentalEffectsNodes(TNodesManager& manager);
