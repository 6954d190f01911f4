// The Shape component: Shape binds a geometry node to an Appearance, which
// holds the material, texture, texture transformation, line and fill
// properties, shaders and the engine's shadow, bump-mapping and blending
// fields. The scene core and the other formats' readers reach the parts of
// an appearance through the accessors of the shape.
#pragma once

#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <string>

class TNodesManager;
class TMaterialProperty;
class TAbstractTextureNode;
class TAbstractTextureTransformNode;

// The shading of a shape; warns once about a value it does not know.
class TSFStringShading : public TSFString {
    X3D_FIELD_CLASS(TSFStringShading, TSFString)
    // True only for "PHONG"; any value but "DEFAULT" and "PHONG" warns the
    // first time and counts as "DEFAULT".
    bool IsPhong();

private:
    bool m_warningDone = false;
};

// The shaders of an appearance.
class TMFNodeShaders : public TMFNode {
    X3D_FIELD_CLASS(TMFNodeShaders, TMFNode)
    // Any node, until the shader classes exist; the default is the empty list.
    TMFNodeShaders(TX3DNode* parentNode, const std::string& name);
};
// The CreateProc of a descriptor row of a shaders field; the row's allowed
// classes, when it names any, restrict the field.
TX3DField* CreateShadersField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor);

// Materials, textures, texture transformations, fill and line properties.
class TAbstractAppearanceChildNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractAppearanceChildNode)
public:
    using TAbstractNode::TAbstractNode;
};

class TAbstractAppearanceNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractAppearanceNode)
public:
    using TAbstractNode::TAbstractNode;
};

class TAbstractMaterialNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TAbstractMaterialNode)
public:
    TAbstractMaterialNode(const std::string& nodeName, const std::string& baseUrl);
};

class TFillPropertiesNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TFillPropertiesNode)
public:
    explicit TFillPropertiesNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdFilled = nullptr;
    TSFColor* FdHatchColor = nullptr;
    TSFBool* FdHatched = nullptr;
    TSFInt32* FdHatchStyle = nullptr;
};

class TLinePropertiesNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TLinePropertiesNode)
public:
    explicit TLinePropertiesNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdApplied = nullptr;
    TSFInt32* FdLinetype = nullptr;
    TSFFloat* FdLinewidthScaleFactor = nullptr;
};

class TMaterialNode : public TAbstractMaterialNode {
    X3D_NODE_CLASS(TMaterialNode)
public:
    explicit TMaterialNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdAmbientIntensity = nullptr;
    TSFColor* FdDiffuseColor = nullptr;
    TSFColor* FdEmissiveColor = nullptr;
    TSFFloat* FdShininess = nullptr;
    TSFColor* FdSpecularColor = nullptr;
    TSFFloat* FdTransparency = nullptr;
    TSFBool* FdFogImmune = nullptr;
    TSFFloat* FdMirror = nullptr;
    TMFColor* FdReflSpecular = nullptr;
    TMFColor* FdReflDiffuse = nullptr;
    TMFColor* FdTransSpecular = nullptr;
    TMFColor* FdTransDiffuse = nullptr;
    TSFFloat* FdReflSpecularExp = nullptr;
    TSFFloat* FdTransSpecularExp = nullptr;

    float Opacity() const { return 1 - FdTransparency->Value(); }
    // The specular exponent: shininess x 128 within [0, 128].
    float ShininessExp() const;
};

class TTwoSidedMaterialNode : public TAbstractMaterialNode {
    X3D_NODE_CLASS(TTwoSidedMaterialNode)
public:
    explicit TTwoSidedMaterialNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdAmbientIntensity = nullptr;
    TSFFloat* FdBackAmbientIntensity = nullptr;
    TSFColor* FdBackDiffuseColor = nullptr;
    TSFColor* FdBackEmissiveColor = nullptr;
    TSFFloat* FdBackShininess = nullptr;
    TSFColor* FdBackSpecularColor = nullptr;
    TSFFloat* FdBackTransparency = nullptr;
    TSFColor* FdDiffuseColor = nullptr;
    TSFColor* FdEmissiveColor = nullptr;
    TSFFloat* FdShininess = nullptr;
    TSFBool* FdSeparateBackColor = nullptr;
    TSFColor* FdSpecularColor = nullptr;
    TSFFloat* FdTransparency = nullptr;
};

class TAppearanceNode : public TAbstractAppearanceNode {
    X3D_NODE_CLASS(TAppearanceNode)
public:
    explicit TAppearanceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFNode* FdFillProperties = nullptr;
    TSFNode* FdLineProperties = nullptr;
    TSFNode* FdMaterial = nullptr;
    TMFNodeShaders* FdShaders = nullptr;
    TSFNode* FdTexture = nullptr;
    TSFNode* FdTextureTransform = nullptr;
    TMFNode* FdReceiveShadows = nullptr;
    TSFBool* FdShadowCaster = nullptr;
    TSFNode* FdNormalMap = nullptr;
    TSFNode* FdHeightMap = nullptr;
    TSFFloat* FdHeightMapScale = nullptr;
    TSFNode* FdBlendMode = nullptr;
    TMFNode* FdEffects = nullptr;

    TAbstractTextureNode* GetTexture() const;
    void SetTexture(TX3DNode* texture) { FdTexture->SetValue(texture); }
    // The extra properties registered for the base name of the first URL of
    // an ImageTexture texture; null when none.
    TMaterialProperty* MaterialProperty() const;

    // fillProperties, lineProperties, material, shaders, texture, textureTransform.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    // The normal map and alpha channel of the material properties, when some apply.
    void ParseAfter(TX3DReaderNames& reader) override;
};

class TAbstractShapeNode : public TAbstractChildNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TAbstractShapeNode)
public:
    TAbstractShapeNode(const std::string& nodeName, const std::string& baseUrl);
    TSFNode* FdAppearance = nullptr;
    TSFNode* FdGeometry = nullptr;
    TSFVec3f* FdBboxCenter = nullptr;
    TSFVec3f* FdBboxSize = nullptr;
    TSFStringShading* FdShading = nullptr;
    TSFNode* FdOctreeTriangles = nullptr;

    // The parts of an Appearance (of the classes named); null else.
    TAppearanceNode* GetAppearance() const;
    void SetAppearance(TX3DNode* appearance) { FdAppearance->SetValue(appearance); }
    TMaterialNode* GetMaterial() const;
    TAbstractTextureNode* GetTexture() const;
    TAbstractTextureTransformNode* GetTextureTransform() const;
    TLinePropertiesNode* GetLineProperties() const;
    // Set on the Appearance; a shape without one gets a new Appearance,
    // unless the node is null.
    void SetMaterial(TX3DNode* material);
    void SetTexture(TX3DNode* texture);
    void SetTextureTransform(TX3DNode* textureTransform);

    // The appearance and the geometry, only when there is an allowed geometry.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    // The shape is the state's current shape while its children are traversed.
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;

private:
    // The Appearance, made when missing and the value is not null; null else.
    TAppearanceNode* AppearanceFor(const TX3DNode* value);
};

class TShapeNode : public TAbstractShapeNode {
    X3D_NODE_CLASS(TShapeNode)
public:
    explicit TShapeNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractShapeNode(nodeName, baseUrl) {}
};

// Appearance, FillProperties, LineProperties, Material, Shape, TwoSidedMaterial.
void RegisterShapeNodes(TNodesManager& manager);
