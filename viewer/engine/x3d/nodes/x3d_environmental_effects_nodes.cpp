#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/base/logging.h"

#include <cmath>

namespace {

// The shader and effect nodes have no classes yet: those fields accept any node.
constexpr TX3DFieldDescriptor AbstractBackgroundNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractBackgroundNode)};

constexpr TX3DFieldDescriptor BackgroundNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TBackgroundNode)};

constexpr TX3DFieldDescriptor TextureBackgroundNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTextureBackgroundNode)};

constexpr TX3DFieldDescriptor FogNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TFogNode)};

constexpr TX3DFieldDescriptor LocalFogNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TLocalFogNode)};

constexpr TX3DFieldDescriptor FogCoordinateNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TFogCoordinateNode)};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractBackgroundNode, TAbstractBindableNode, .TransformationChange = tcBackground,
                   .Fields = AbstractBackgroundNodeFields);
X3D_COMPONENT_CLASS(TBackgroundNode, TAbstractBackgroundNode, "Background", BackgroundNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TTextureBackgroundNode, TAbstractBackgroundNode, "TextureBackground", TextureBackgroundNodeFields,
                    UrnsX3D);
X3D_CONCRETE_CLASS(TFogNode, TAbstractBindableNode, "Fog", .UrnPrefixes = UrnsVrml97AndX3D,
                   .TransformationChange = tcFog, .Fields = FogNodeFields);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractBackgroundNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TBackgroundNode);
    DefaultContainerField = "children";
}

TAbstractTextureNode* TBackgroundNode::Texture(int side)
{
    const TMFString* const urls[BackgroundSidesCount] = {FdBackUrl, FdBottomUrl, FdFrontUrl,
                                                         FdLeftUrl, FdRightUrl,  FdTopUrl};
    if (side < 0 || side >= BackgroundSidesCount)
        throw EInternalError("TBackgroundNode.Texture:Side?");
    const TMFString& url = *urls[side];
    if (url.Count() == 0)
        return nullptr;
    auto* texture = new TImageTextureNode("", BaseUrl);
    texture->FdUrl->AssignValue(url);
    return texture;
}

TTextureBackgroundNode::TTextureBackgroundNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractBackgroundNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureBackgroundNode);
    DefaultContainerField = "children";
}

TAbstractTextureNode* TTextureBackgroundNode::Texture(int side)
{
    const TSFNode* const textures[BackgroundSidesCount] = {FdBackTexture, FdBottomTexture, FdFrontTexture,
                                                           FdLeftTexture, FdRightTexture,  FdTopTexture};
    if (side < 0 || side >= BackgroundSidesCount)
        throw EInternalError("TTextureBackgroundNode.Texture:Side?");
    return dynamic_cast<TAbstractTextureNode*>(textures[side]->Value());
}

namespace {

// A visibility range below 0 or too large to hold (a number read as
// infinite) becomes 0, no fog, the nearest value that means anything;
// whether the file gave it or an event.
void MendVisibilityRange(const TX3DNode& node, TSFFloat& range)
{
    const float given = range.Value();
    if (given >= 0 && std::isfinite(given))
        return;
    OnWarning(wtMajor, "VRML/X3D",
              Format("%s.visibilityRange %g is outside [0, infinity), 0 (no fog) is used instead",
                     {node.NodeTypeName(), given}));
    range.SetValue(0);
}

// After the field took the event's value.
void MendVisibilityRangeReceived(void* field, TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    auto& range = *static_cast<TSFFloat*>(field);
    if (const auto* node = dynamic_cast<const TX3DNode*>(range.ParentNode))
        MendVisibilityRange(*node, range);
}

}  // namespace

TFogNode::TFogNode(const std::string& nodeName, const std::string& baseUrl) : TAbstractBindableNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TFogNode);
    FdVisibilityRange->EventIn()->OnReceive().Add({&MendVisibilityRangeReceived, FdVisibilityRange});
    DefaultContainerField = "children";
    RouteSetBindTo(&TX3DEventsEngine::FogStack, true);
}

TLocalFogNode::TLocalFogNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TLocalFogNode);
    FdVisibilityRange->EventIn()->OnReceive().Add({&MendVisibilityRangeReceived, FdVisibilityRange});
    DefaultContainerField = "children";
}

void TLocalFogNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    TransformScale = stateStack.Top()->TransformScale;
}

void TFogNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractBindableNode::ParseAfter(reader);
    MendVisibilityRange(*this, *FdVisibilityRange);
}

void TLocalFogNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractChildNode::ParseAfter(reader);
    MendVisibilityRange(*this, *FdVisibilityRange);
}

TFogCoordinateNode::TFogCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometricPropertyNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TFogCoordinateNode);
    DefaultContainerField = "fogCoord";
}
