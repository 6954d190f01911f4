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

#include <array>
#include <string>
#include <string_view>

class TNodesManager;
class TMaterialProperty;
class TAbstractTextureNode;
class TAbstractTextureTransformNode;

// The shading of a shape; warns once about a value it does not know.
class TSFStringShading : public TSFString {
    X3D_FIELD_CLASS(TSFStringShading, TSFString)
    // The values the field knows: "DEFAULT" first, then "PHONG".
    static constexpr std::array<std::string_view, 2> KnownValues{"DEFAULT", "PHONG"};
    // True only for "PHONG"; any value it does not know warns the first time
    // and counts as "DEFAULT".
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

#define X3D_FIELDS_TFillPropertiesNode(FIELD, EVENT)                                                                   \
    FIELD(TSFBool, Filled, "filled", atInputOutput, .Default = "TRUE")                                                 \
    FIELD(TSFColor, HatchColor, "hatchColor", atInputOutput, .Default = "1 1 1")                                       \
    FIELD(TSFBool, Hatched, "hatched", atInputOutput, .Default = "TRUE")                                               \
    FIELD(TSFInt32, HatchStyle, "hatchStyle", atInputOutput, .Default = "1")

class TFillPropertiesNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TFillPropertiesNode)
public:
    explicit TFillPropertiesNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TFillPropertiesNode)
};

#define X3D_FIELDS_TLinePropertiesNode(FIELD, EVENT)                                                                   \
    FIELD(TSFBool, Applied, "applied", atInputOutput, .Default = "TRUE")                                               \
    FIELD(TSFInt32, Linetype, "linetype", atInputOutput, .Default = "1")                                               \
    FIELD(TSFFloat, LinewidthScaleFactor, "linewidthScaleFactor", atInputOutput, .Default = "0")

class TLinePropertiesNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TLinePropertiesNode)
public:
    explicit TLinePropertiesNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TLinePropertiesNode)
};

#define X3D_FIELDS_TMaterialNode(FIELD, EVENT)                                                                         \
    FIELD(TSFFloat, AmbientIntensity, "ambientIntensity", atInputOutput, .Default = "0.2", .Flags = MaterialFlags)     \
    FIELD(TSFColor, DiffuseColor, "diffuseColor", atInputOutput, .Default = "0.8 0.8 0.8", .Flags = MaterialFlags)     \
    FIELD(TSFColor, EmissiveColor, "emissiveColor", atInputOutput, .Default = "0 0 0", .Flags = MaterialFlags)         \
    FIELD(TSFFloat, Shininess, "shininess", atInputOutput, .Default = "0.2", .Flags = MaterialFlags)                   \
    FIELD(TSFColor, SpecularColor, "specularColor", atInputOutput, .Default = "0 0 0", .Flags = MaterialFlags)         \
    FIELD(TSFFloat, Transparency, "transparency", atInputOutput, .Default = "0", .Flags = TransparencyFlags)           \
    FIELD(TSFBool, FogImmune, "fogImmune", atInputOutput, .Default = "FALSE", .Flags = MaterialFlags)                  \
    FIELD(TSFFloat, Mirror, "mirror", atInputOutput, .Default = "0", .Flags = MaterialFlags)                           \
    FIELD(TMFColor, ReflSpecular, "reflSpecular", atInputOutput, .Flags = MaterialFlags)                               \
    FIELD(TMFColor, ReflDiffuse, "reflDiffuse", atInputOutput, .Flags = MaterialFlags)                                 \
    FIELD(TMFColor, TransSpecular, "transSpecular", atInputOutput, .Flags = MaterialFlags)                             \
    FIELD(TMFColor, TransDiffuse, "transDiffuse", atInputOutput, .Flags = MaterialFlags)                               \
    FIELD(TSFFloat, ReflSpecularExp, "reflSpecularExp", atInputOutput, .Default = "1000000", .Flags = MaterialFlags)   \
    FIELD(TSFFloat, TransSpecularExp, "transSpecularExp", atInputOutput, .Default = "1000000", .Flags = MaterialFlags)

class TMaterialNode : public TAbstractMaterialNode {
    X3D_NODE_CLASS(TMaterialNode)
public:
    explicit TMaterialNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMaterialNode)

    float Opacity() const { return 1 - FdTransparency->Value(); }
    // The specular exponent: shininess x 128 within [0, 128].
    float ShininessExp() const;
};

#define X3D_FIELDS_TTwoSidedMaterialNode(FIELD, EVENT)                                                                 \
    FIELD(TSFFloat, AmbientIntensity, "ambientIntensity", atInputOutput, .Default = "0.2", .Flags = MaterialFlags)     \
    FIELD(TSFFloat, BackAmbientIntensity, "backAmbientIntensity", atInputOutput, .Default = "0.2",                     \
          .Flags = MaterialFlags)                                                                                      \
    FIELD(TSFColor, BackDiffuseColor, "backDiffuseColor", atInputOutput, .Default = "0.8 0.8 0.8",                     \
          .Flags = MaterialFlags)                                                                                      \
    FIELD(TSFColor, BackEmissiveColor, "backEmissiveColor", atInputOutput, .Default = "0 0 0", .Flags = MaterialFlags) \
    FIELD(TSFFloat, BackShininess, "backShininess", atInputOutput, .Default = "0.2", .Flags = MaterialFlags)           \
    FIELD(TSFColor, BackSpecularColor, "backSpecularColor", atInputOutput, .Default = "0 0 0", .Flags = MaterialFlags) \
    FIELD(TSFFloat, BackTransparency, "backTransparency", atInputOutput, .Default = "0", .Flags = TransparencyFlags)   \
    FIELD(TSFColor, DiffuseColor, "diffuseColor", atInputOutput, .Default = "0.8 0.8 0.8", .Flags = MaterialFlags)     \
    FIELD(TSFColor, EmissiveColor, "emissiveColor", atInputOutput, .Default = "0 0 0", .Flags = MaterialFlags)         \
    FIELD(TSFFloat, Shininess, "shininess", atInputOutput, .Default = "0.2", .Flags = MaterialFlags)                   \
    FIELD(TSFBool, SeparateBackColor, "separateBackColor", atInputOutput, .Default = "FALSE", .Flags = MaterialFlags)  \
    FIELD(TSFColor, SpecularColor, "specularColor", atInputOutput, .Default = "0 0 0", .Flags = MaterialFlags)         \
    FIELD(TSFFloat, Transparency, "transparency", atInputOutput, .Default = "0", .Flags = TransparencyFlags)

class TTwoSidedMaterialNode : public TAbstractMaterialNode {
    X3D_NODE_CLASS(TTwoSidedMaterialNode)
public:
    explicit TTwoSidedMaterialNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTwoSidedMaterialNode)
};

#define X3D_FIELDS_TAppearanceNode(FIELD, EVENT)                                                                       \
    FIELD(TSFNode, FillProperties, "fillProperties", atInputOutput, .Flags = {chSceneStructure},                       \
          .AllowedClasses = FillPropertiesClasses)                                                                     \
    FIELD(TSFNode, LineProperties, "lineProperties", atInputOutput, .Flags = {chSceneStructure},                       \
          .AllowedClasses = LinePropertiesClasses)                                                                     \
    FIELD(TSFNode, Material, "material", atInputOutput, .Flags = {chSceneStructure},                                   \
          .AllowedClasses = MaterialClasses)                                                                           \
    FIELD(TMFNodeShaders, Shaders, "shaders", atInputOutput, .Flags = {chSceneStructure},                              \
          .CreateProc = &CreateShadersField)                                                                           \
    FIELD(TSFNode, Texture, "texture", atInputOutput, .Flags = {chSceneStructure}, .AllowedClasses = TextureClasses)   \
    FIELD(TSFNode, TextureTransform, "textureTransform", atInputOutput, .Flags = {chSceneStructure},                   \
          .AllowedClasses = TextureTransformClasses)                                                                   \
    FIELD(TMFNode, ReceiveShadows, "receiveShadows", atInitializeOnly, .Flags = {chShadowMapSetup})                    \
    FIELD(TSFBool, ShadowCaster, "shadowCaster", atInputOutput, .Default = "TRUE", .Flags = {chShadowCasterFlag})      \
    FIELD(TSFNode, NormalMap, "normalMap", atInputOutput, .Flags = {chSceneStructure},                                 \
          .AllowedClasses = TextureClasses)                                                                            \
    FIELD(TSFNode, HeightMap, "heightMap", atInputOutput, .Flags = {chSceneStructure},                                 \
          .AllowedClasses = TextureClasses)                                                                            \
    FIELD(TSFFloat, HeightMapScale, "heightMapScale", atInputOutput, .Default = "0.01", .Flags = {chSceneStructure})   \
    FIELD(TSFNode, BlendMode, "blendMode", atInputOutput, .Flags = {chSceneStructure})                                 \
    FIELD(TMFNode, Effects, "effects", atInitializeOnly, .Flags = {chSceneStructure})

class TAppearanceNode : public TAbstractAppearanceNode {
    X3D_NODE_CLASS(TAppearanceNode)
public:
    explicit TAppearanceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAppearanceNode)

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

#define X3D_FIELDS_TAbstractShapeNode(FIELD, EVENT)                                                                    \
    FIELD(TSFNode, Appearance, "appearance", atInputOutput, .Flags = {chSceneStructure},                               \
          .AllowedClasses = AppearanceClasses)                                                                         \
    FIELD(TSFNode, Geometry, "geometry", atInputOutput, .Flags = {chSceneStructure},                                   \
          .AllowedClasses = GeometryClasses)                                                                           \
    FIELD(TSFVec3f, BboxCenter, "bboxCenter", atInitializeOnly, .Default = "0 0 0")                                    \
    FIELD(TSFVec3f, BboxSize, "bboxSize", atInitializeOnly, .Default = "-1 -1 -1")                                     \
    FIELD(TSFStringShading, Shading, "shading", atInputOutput, .Default = "\"DEFAULT\"",                               \
          .Flags = {chRedrawAppearance})                                                                               \
    FIELD(TSFNode, OctreeTriangles, "octreeTriangles", atInitializeOnly, .Flags = {chSceneStructure})

class TAbstractShapeNode : public TAbstractChildNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TAbstractShapeNode)
public:
    TAbstractShapeNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractShapeNode)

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
        : TAbstractShapeNode(nodeName, baseUrl)
    {
    }
};

// Appearance, FillProperties, LineProperties, Material, Shape, TwoSidedMaterial.
void RegisterShapeNodes(TNodesManager& manager);
