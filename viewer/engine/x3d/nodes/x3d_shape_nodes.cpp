#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/nodes/material_properties.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

#include <algorithm>

X3D_BEHAVIOUR_FIELD_CLASS_INFO(TSFStringShading, "SFString", TSFString, &CreateTypedX3DEvent<TSFStringEvent>);
X3D_BEHAVIOUR_FIELD_CLASS_INFO(TMFNodeShaders, "MFNode", TMFNode, &CreateTypedX3DEvent<TMFNodeEvent>);

bool TSFStringShading::IsPhong()
{
    if (Value() == KnownValues[1])
        return true;
    if (Value() != KnownValues[0] && !m_warningDone) {
        OnWarning(wtMajor, "VRML/X3D", Format("Unknown \"shading\" value: \"%s\"", {Value()}));
        m_warningDone = true;
    }
    return false;
}

TMFNodeShaders::TMFNodeShaders(TX3DNode* parentNode, const std::string& name)
    : TMFNode(&ClassInfo, parentNode, name, true)
{
    TakeParentAsOwner();
    SetDefaultValueExists(true);
}

TX3DField* CreateShadersField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    auto* field = new TMFNodeShaders(dynamic_cast<TX3DNode*>(parentNode), descriptor.Name);
    if (!descriptor.AllowedClasses.empty())
        field->AllowLastingClasses(descriptor.AllowedClasses);
    return field;
}

namespace {

constexpr TX3DNodeClass AppearanceClasses[] = {&TAbstractAppearanceNode::ClassInfo};
constexpr TX3DNodeClass GeometryClasses[] = {&TAbstractX3DGeometryNode::ClassInfo};
constexpr TX3DNodeClass FillPropertiesClasses[] = {&TFillPropertiesNode::ClassInfo};
constexpr TX3DNodeClass LinePropertiesClasses[] = {&TLinePropertiesNode::ClassInfo};
constexpr TX3DNodeClass MaterialClasses[] = {&TAbstractMaterialNode::ClassInfo};

// The octree-properties, light, shader, blend-mode and effect nodes have no
// classes yet: those fields accept any node.
constexpr TX3DFieldDescriptor AbstractShapeNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractShapeNode)};

constexpr TX3DFieldDescriptor AppearanceNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAppearanceNode)};

constexpr TX3DFieldDescriptor FillPropertiesNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TFillPropertiesNode)};

constexpr TX3DFieldDescriptor LinePropertiesNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TLinePropertiesNode)};

constexpr TX3DChanges MaterialFlags{chMaterialNode};
constexpr TX3DChanges TransparencyFlags{chMaterialNode, chTransparencyValue};

constexpr TX3DFieldDescriptor MaterialNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TMaterialNode)};

constexpr TX3DFieldDescriptor TwoSidedMaterialNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTwoSidedMaterialNode)};

// The value of the field when it is a node of the class; null else.
template <class TNodeClass> TNodeClass* ValueOf(const TSFNode* field)
{
    return field ? X3DNodeAs<TNodeClass>(field->Value()) : nullptr;
}

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractAppearanceChildNode, TAbstractNode);
X3D_ABSTRACT_CLASS(TAbstractAppearanceNode, TAbstractNode);
X3D_ABSTRACT_CLASS(TAbstractMaterialNode, TAbstractAppearanceChildNode);
X3D_ABSTRACT_CLASS(TAbstractShapeNode, TAbstractChildNode, .Fields = AbstractShapeNodeFields);
X3D_COMPONENT_CLASS(TShapeNode, TAbstractShapeNode, "Shape", {}, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TAppearanceNode, TAbstractAppearanceNode, "Appearance", AppearanceNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TFillPropertiesNode, TAbstractAppearanceChildNode, "FillProperties", FillPropertiesNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TLinePropertiesNode, TAbstractAppearanceChildNode, "LineProperties", LinePropertiesNodeFields,
                    UrnsX3D);
X3D_CONCRETE_CLASS(TMaterialNode, TAbstractMaterialNode, "Material", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .Fields = MaterialNodeFields);
X3D_COMPONENT_CLASS(TTwoSidedMaterialNode, TAbstractMaterialNode, "TwoSidedMaterial", TwoSidedMaterialNodeFields,
                    UrnsX3D);

void RegisterShapeNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TAppearanceNode::ClassInfo, &TFillPropertiesNode::ClassInfo,
                                 &TLinePropertiesNode::ClassInfo, &TMaterialNode::ClassInfo, &TShapeNode::ClassInfo,
                                 &TTwoSidedMaterialNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// Appearance parts

TAbstractMaterialNode::TAbstractMaterialNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceChildNode(nodeName, baseUrl)
{
    DefaultContainerField = "material";
}

TFillPropertiesNode::TFillPropertiesNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TFillPropertiesNode);
    DefaultContainerField = "fillProperties";
}

TLinePropertiesNode::TLinePropertiesNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TLinePropertiesNode);
    DefaultContainerField = "lineProperties";
}

TMaterialNode::TMaterialNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractMaterialNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMaterialNode);
    DefaultContainerField = "material";
}

float TMaterialNode::ShininessExp() const
{
    return std::clamp(FdShininess->Value() * 128.0f, 0.0f, 128.0f);
}

TTwoSidedMaterialNode::TTwoSidedMaterialNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractMaterialNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTwoSidedMaterialNode);
    DefaultContainerField = "material";
}

// ---------------------------------------------------------------------------
// TAppearanceNode

TAppearanceNode::TAppearanceNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAppearanceNode);
    DefaultContainerField = "appearance";
}

TAbstractTextureNode* TAppearanceNode::GetTexture() const
{
    return ValueOf<TAbstractTextureNode>(FdTexture);
}

TMaterialProperty* TAppearanceNode::MaterialProperty() const
{
    auto* imageTexture = ValueOf<TImageTextureNode>(FdTexture);
    if (!imageTexture || imageTexture->FdUrl->Count() == 0 || imageTexture->FdUrl->Item(0).empty())
        return nullptr;
    return MaterialPropertiesInstance().FindByTextureName(DeleteURIExt(ExtractURIName(imageTexture->FdUrl->Item(0))));
}

void TAppearanceNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractAppearanceNode::EnumerateActiveChildren(handler);
    EnumerateIfAllowed(this, *FdFillProperties, handler);
    EnumerateIfAllowed(this, *FdLineProperties, handler);
    EnumerateIfAllowed(this, *FdMaterial, handler);
    FdShaders->EnumerateValidChildren(handler);
    EnumerateIfAllowed(this, *FdTexture, handler);
    EnumerateIfAllowed(this, *FdTextureTransform, handler);
}

void TAppearanceNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractAppearanceNode::ParseAfter(reader);
    TMaterialProperty* property = MaterialProperty();
    if (!property)
        return;
    if (!property->NormalMap.empty() && !FdNormalMap->Value()) {
        auto* normalMap = new TImageTextureNode("", BaseUrl);
        normalMap->FdUrl->Items().Add(property->NormalMap);
        FdNormalMap->SetValue(normalMap);
    }
    if (!property->AlphaChannel.empty())
        if (TAbstractTextureNode* texture = GetTexture())
            texture->FdAlphaChannel->SetValue(property->AlphaChannel);
}

// ---------------------------------------------------------------------------
// TAbstractShapeNode

TAbstractShapeNode::TAbstractShapeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractShapeNode);
}

TAppearanceNode* TAbstractShapeNode::GetAppearance() const
{
    return ValueOf<TAppearanceNode>(FdAppearance);
}

TMaterialNode* TAbstractShapeNode::GetMaterial() const
{
    const TAppearanceNode* appearance = GetAppearance();
    return appearance ? ValueOf<TMaterialNode>(appearance->FdMaterial) : nullptr;
}

TAbstractTextureNode* TAbstractShapeNode::GetTexture() const
{
    const TAppearanceNode* appearance = GetAppearance();
    return appearance ? appearance->GetTexture() : nullptr;
}

TAbstractTextureTransformNode* TAbstractShapeNode::GetTextureTransform() const
{
    const TAppearanceNode* appearance = GetAppearance();
    return appearance ? ValueOf<TAbstractTextureTransformNode>(appearance->FdTextureTransform) : nullptr;
}

TLinePropertiesNode* TAbstractShapeNode::GetLineProperties() const
{
    const TAppearanceNode* appearance = GetAppearance();
    return appearance ? ValueOf<TLinePropertiesNode>(appearance->FdLineProperties) : nullptr;
}

TAppearanceNode* TAbstractShapeNode::AppearanceFor(const TX3DNode* value)
{
    TAppearanceNode* appearance = GetAppearance();
    if (!appearance && value) {
        appearance = new TAppearanceNode("", BaseUrl);
        appearance->SetScene(Scene());
        SetAppearance(appearance);
    }
    return appearance;
}

void TAbstractShapeNode::SetMaterial(TX3DNode* material)
{
    if (TAppearanceNode* appearance = AppearanceFor(material))
        appearance->FdMaterial->SetValue(material);
}

void TAbstractShapeNode::SetTexture(TX3DNode* texture)
{
    if (TAppearanceNode* appearance = AppearanceFor(texture))
        appearance->SetTexture(texture);
}

void TAbstractShapeNode::SetTextureTransform(TX3DNode* textureTransform)
{
    if (TAppearanceNode* appearance = AppearanceFor(textureTransform))
        appearance->FdTextureTransform->SetValue(textureTransform);
}

void TAbstractShapeNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractChildNode::EnumerateActiveChildren(handler);
    if (!FdGeometry->Value() || !FdGeometry->ValueAllowed())
        return;
    EnumerateIfAllowed(this, *FdAppearance, handler);
    handler(this, FdGeometry->Value());
}

void TAbstractShapeNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    stateStack.Top()->ShapeNode = this;
}

void TAbstractShapeNode::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    stateStack.Top()->ShapeNode = nullptr;
    TAbstractChildNode::AfterTraverse(stateStack);
}
