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

class TAbstractBackgroundNode : public TAbstractBindableNode {
    X3D_NODE_CLASS(TAbstractBackgroundNode)
public:
    TAbstractBackgroundNode(const std::string& nodeName, const std::string& baseUrl);

    TMFFloat* FdGroundAngle = nullptr;
    TMFColor* FdGroundColor = nullptr;
    TMFFloat* FdSkyAngle = nullptr;
    TMFColor* FdSkyColor = nullptr;
    TSFFloat* FdTransparency = nullptr;
    TMFNodeShaders* FdShaders = nullptr;
    TMFNode* FdEffects = nullptr;

    // The texture of a side (an int of TBackgroundSide); null when the side
    // has none. EInternalError for another side number.
    virtual TAbstractTextureNode* Texture(int side) = 0;
    // Transform without its translation: the background turns with the
    // world but never moves.
    TMatrix4Single RotationOnlyTransform() const;

    // The VRML 1.0 children, then the shaders.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

class TBackgroundNode : public TAbstractBackgroundNode {
    X3D_NODE_CLASS(TBackgroundNode)
public:
    explicit TBackgroundNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    TMFString* FdBackUrl = nullptr;
    TMFString* FdBottomUrl = nullptr;
    TMFString* FdFrontUrl = nullptr;
    TMFString* FdLeftUrl = nullptr;
    TMFString* FdRightUrl = nullptr;
    TMFString* FdTopUrl = nullptr;

    // A new ImageTexture of the side's URLs, with this node's base URL,
    // which no graph holds: the caller owns it. Null for an empty list.
    TAbstractTextureNode* Texture(int side) override;
};

class TTextureBackgroundNode : public TAbstractBackgroundNode {
    X3D_NODE_CLASS(TTextureBackgroundNode)
public:
    explicit TTextureBackgroundNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    TSFNode* FdBackTexture = nullptr;
    TSFNode* FdBottomTexture = nullptr;
    TSFNode* FdFrontTexture = nullptr;
    TSFNode* FdLeftTexture = nullptr;
    TSFNode* FdRightTexture = nullptr;
    TSFNode* FdTopTexture = nullptr;

    // The side field's node when it is a texture, still held by the field.
    TAbstractTextureNode* Texture(int side) override;
};

class TFogNode : public TAbstractBindableNode, public IAbstractFogObject {
    X3D_NODE_CLASS(TFogNode)
public:
    explicit TFogNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    TSFColor* FdColor = nullptr;
    TSFString* FdFogType = nullptr;
    TSFFloat* FdVisibilityRange = nullptr;
    TSFBool* FdVolumetric = nullptr;
    TSFVec3f* FdVolumetricDirection = nullptr;
    TSFFloat* FdVolumetricVisibilityStart = nullptr;
    TSFNode* FdAlternative = nullptr;

    TSFColor* FogColor() const override { return FdColor; }
    TSFString* FogTypeField() const override { return FdFogType; }
    TSFFloat* FogVisibilityRange() const override { return FdVisibilityRange; }
    TSFBool* FogVolumetric() const override { return FdVolumetric; }
    TSFVec3f* FogVolumetricDirection() const override { return FdVolumetricDirection; }
    TSFFloat* FogVolumetricVisibilityStart() const override { return FdVolumetricVisibilityStart; }
};
inline constexpr TX3DNodeClass FogClasses[] = {&TFogNode::ClassInfo};

class TLocalFogNode : public TAbstractChildNode, public IAbstractFogObject {
    X3D_NODE_CLASS(TLocalFogNode)
public:
    explicit TLocalFogNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    TSFColor* FdColor = nullptr;
    TSFBool* FdEnabled = nullptr;
    TSFString* FdFogType = nullptr;
    TSFFloat* FdVisibilityRange = nullptr;
    TSFBool* FdVolumetric = nullptr;
    TSFVec3f* FdVolumetricDirection = nullptr;
    TSFFloat* FdVolumetricVisibilityStart = nullptr;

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
};

class TFogCoordinateNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TFogCoordinateNode)
public:
    explicit TFogCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFFloat* FdDepth = nullptr;
};

// Background, Fog, FogCoordinate, LocalFog, TextureBackground.
void RegisterEnvironmentalEffectsNodes(TNodesManager& manager);
