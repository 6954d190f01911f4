#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include <algorithm>

namespace {

constexpr TX3DChanges Everything{chSceneStructure};

constexpr TX3DFieldDescriptor MatrixTransformNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TMatrixTransformNode_1)};

constexpr TX3DFieldDescriptor RotationNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TRotationNode_1)};

constexpr TX3DFieldDescriptor ScaleNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TScaleNode_1)};

constexpr TX3DFieldDescriptor TransformNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTransformNode_1)};

constexpr TX3DFieldDescriptor TranslationNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTranslationNode_1)};

// Enumerations need their names, which a default text cannot give.
TX3DField* CreateRenderCullingField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"ON", "OFF", "AUTO"}, rcAuto);
}

TX3DField* CreateAxisField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"X", "Y", "Z"}, raX);
}

TX3DField* CreateAnchorMapField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"NONE", "POINT"}, 0);
}

constexpr TX3DFieldDescriptor RotationXYZNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TRotationXYZNode)};

constexpr TX3DFieldDescriptor Texture2TransformNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTexture2TransformNode_1)};

constexpr TX3DFieldDescriptor SeparatorNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSeparatorNode_1)};

constexpr TX3DFieldDescriptor WWWAnchorNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TWWWAnchorNode_1)};

constexpr TX3DFieldDescriptor SwitchNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSwitchNode_1)};

constexpr TX3DFieldDescriptor LODNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TLODNode_1)};

// A node that holds VRML 1.0 children, read from its body.
void AllowVrml1Children(TX3DNode& node)
{
    node.Vrml1ChildrenAllowed = true;
    node.Vrml1ChildrenParsed = true;
}

}  // namespace

// The classes whose type names later versions use too serve VRML 1.0 only;
// the others serve every version.
X3D_ABSTRACT_CLASS(TAbstractTransformationNode_1, TAbstractChildNode);
X3D_CONCRETE_CLASS(TMatrixTransformNode_1, TAbstractTransformationNode_1, "MatrixTransform",
                   .IsForVersionProc = &X3DVersionVrml1, .Fields = MatrixTransformNodeFields_1);
X3D_CONCRETE_CLASS(TRotationNode_1, TAbstractTransformationNode_1, "Rotation", .Fields = RotationNodeFields_1);
X3D_CONCRETE_CLASS(TScaleNode_1, TAbstractTransformationNode_1, "Scale", .Fields = ScaleNodeFields_1);
X3D_CONCRETE_CLASS(TTransformNode_1, TAbstractTransformationNode_1, "Transform", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = TransformNodeFields_1);
X3D_CONCRETE_CLASS(TTranslationNode_1, TAbstractTransformationNode_1, "Translation", .Fields = TranslationNodeFields_1);
X3D_CONCRETE_CLASS(TRotationXYZNode, TAbstractTransformationNode_1, "RotationXYZ", .Fields = RotationXYZNodeFields);
X3D_CONCRETE_CLASS(TTexture2TransformNode_1, TAbstractChildNode, "Texture2Transform",
                   .Fields = Texture2TransformNodeFields_1);
X3D_CONCRETE_CLASS(TGroupNode_1, TAbstractChildNode, "Group", .IsForVersionProc = &X3DVersionVrml1, .Fields = {});
X3D_ABSTRACT_CLASS(TAbstractSeparatorNode_1, TAbstractChildNode);
X3D_CONCRETE_CLASS(TSeparatorNode_1, TAbstractSeparatorNode_1, "Separator", .Fields = SeparatorNodeFields_1);
X3D_CONCRETE_CLASS(TWWWAnchorNode_1, TAbstractSeparatorNode_1, "WWWAnchor", .Fields = WWWAnchorNodeFields_1);
X3D_CONCRETE_CLASS(TTransformSeparatorNode_1, TAbstractChildNode, "TransformSeparator", .Fields = {});
X3D_CONCRETE_CLASS(TSwitchNode_1, TAbstractChildNode, "Switch", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = SwitchNodeFields_1);
X3D_CONCRETE_CLASS(TLODNode_1, TAbstractChildNode, "LOD", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = LODNodeFields_1);

void RegisterVrml1Nodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TAsciiTextNode_1::ClassInfo,
                                 &TConeNode_1::ClassInfo,
                                 &TCubeNode_1::ClassInfo,
                                 &TCylinderNode_1::ClassInfo,
                                 &TIndexedFaceSetNode_1::ClassInfo,
                                 &TIndexedLineSetNode_1::ClassInfo,
                                 &TPointSetNode_1::ClassInfo,
                                 &TSphereNode_1::ClassInfo,
                                 &TCoordinate3Node_1::ClassInfo,
                                 &TFontStyleNode_1::ClassInfo,
                                 &TInfoNode_1::ClassInfo,
                                 &TLODNode_1::ClassInfo,
                                 &TMaterialNode_1::ClassInfo,
                                 &TMaterialBindingNode_1::ClassInfo,
                                 &TNormalBindingNode_1::ClassInfo,
                                 &TTexture2Node_1::ClassInfo,
                                 &TTexture2TransformNode_1::ClassInfo,
                                 &TTextureCoordinate2Node_1::ClassInfo,
                                 &TShapeHintsNode_1::ClassInfo,
                                 &TMatrixTransformNode_1::ClassInfo,
                                 &TRotationNode_1::ClassInfo,
                                 &TScaleNode_1::ClassInfo,
                                 &TTransformNode_1::ClassInfo,
                                 &TTranslationNode_1::ClassInfo,
                                 &TOrthographicCameraNode_1::ClassInfo,
                                 &TPerspectiveCameraNode_1::ClassInfo,
                                 &TDirectionalLightNode_1::ClassInfo,
                                 &TPointLightNode_1::ClassInfo,
                                 &TSpotLightNode_1::ClassInfo,
                                 &TGroupNode_1::ClassInfo,
                                 &TSeparatorNode_1::ClassInfo,
                                 &TSwitchNode_1::ClassInfo,
                                 &TTransformSeparatorNode_1::ClassInfo,
                                 &TWWWAnchorNode_1::ClassInfo});
    RegisterVrml1InlineNode(manager);
    RegisterVrml1EngineNodes(manager);
}

void RegisterVrml1EngineNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TIndexedTriangleMeshNode_1::ClassInfo, &TRotationXYZNode::ClassInfo});
}

// --- transformations

void TAbstractTransformationNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::MiddleTraverse(stateStack);
    TMatrix4Single matrix, inverted;
    LocalMatrices(matrix, inverted);
    TX3DGraphTraverseState& state = *stateStack.Top();
    state.Transform = state.Transform * matrix;
    state.InvertedTransform = inverted * state.InvertedTransform;
    state.TransformScale *= MeanScaleFactor();
}

TMatrixTransformNode_1::TMatrixTransformNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTransformationNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMatrixTransformNode_1);
}

void TMatrixTransformNode_1::LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix)
{
    matrix = FdMatrix->Value();
    if (!TryMatrixInverse(matrix, invertedMatrix))
        invertedMatrix = IdentityMatrix4Single;
}

float TMatrixTransformNode_1::MeanScaleFactor()
{
    const TMatrix4Single& m = FdMatrix->Value();
    return (m[0][0] + m[1][1] + m[2][2]) / 3;
}

TRotationNode_1::TRotationNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTransformationNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TRotationNode_1);
}

void TRotationNode_1::LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix)
{
    RotationMatricesRadAxisAngle(FdRotation->Value(), matrix, invertedMatrix);
}

namespace {

// S and its inverse; the identity inverse when a component is (nearly) zero.
void ScaleMatrices(const TVector3Single& scale, TMatrix4Single& matrix, TMatrix4Single& invertedMatrix)
{
    ScalingMatrices(scale, false, matrix, invertedMatrix);
    if (IsZero(scale[0]) || IsZero(scale[1]) || IsZero(scale[2]))
        invertedMatrix = IdentityMatrix4Single;
}

float MeanOf(const TVector3Single& v)
{
    return (v[0] + v[1] + v[2]) / 3;
}

}  // namespace

TScaleNode_1::TScaleNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTransformationNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TScaleNode_1);
}

void TScaleNode_1::LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix)
{
    ScaleMatrices(FdScaleFactor->Value(), matrix, invertedMatrix);
}

float TScaleNode_1::MeanScaleFactor()
{
    return MeanOf(FdScaleFactor->Value());
}

TTransformNode_1::TTransformNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTransformationNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTransformNode_1);
}

void TTransformNode_1::LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix)
{
    const TVector3Single& center = FdCenter->Value();
    const TVector3Single& scale = FdScaleFactor->Value();
    TranslationMatrices(FdTranslation->Value() + center, matrix, invertedMatrix);
    TMatrix4Single m, inverse;
    RotationMatricesRadAxisAngle(FdRotation->Value(), m, inverse);
    matrix = matrix * m;
    invertedMatrix = inverse * invertedMatrix;
    if (scale[0] != 1 || scale[1] != 1 || scale[2] != 1) {
        TMatrix4Single orientation, orientationInverse;
        RotationMatricesRadAxisAngle(FdScaleOrientation->Value(), orientation, orientationInverse);
        ScaleMatrices(scale, m, inverse);
        matrix = matrix * orientation * m * orientationInverse;
        invertedMatrix = orientation * inverse * orientationInverse * invertedMatrix;
    }
    MultMatricesTranslation(matrix, invertedMatrix, -center);
}

float TTransformNode_1::MeanScaleFactor()
{
    return MeanOf(FdScaleFactor->Value());
}

TTranslationNode_1::TTranslationNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTransformationNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTranslationNode_1);
}

void TTranslationNode_1::LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix)
{
    TranslationMatrices(FdTranslation->Value(), matrix, invertedMatrix);
}

TRotationXYZNode::TRotationXYZNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTransformationNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TRotationXYZNode);
}

void TRotationXYZNode::LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix)
{
    TVector3Single axis{0, 0, 0};
    axis[std::clamp<std::int32_t>(FdAxis->Value(), raX, raZ)] = 1;
    RotationMatricesRad(FdAngle->Value(), axis, matrix, invertedMatrix);
}

TTexture2TransformNode_1::TTexture2TransformNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTexture2TransformNode_1);
}

TMatrix4Single TTexture2TransformNode_1::TextureMatrix() const
{
    const TVector2Single& t = FdTranslation->Value();
    const TVector2Single& c = FdCenter->Value();
    const TVector2Single& s = FdScaleFactor->Value();
    return TranslationMatrix({t[0] + c[0], t[1] + c[1], 0}) * RotationMatrixRad(FdRotation->Value(), {0, 0, 1})
        * ScalingMatrix({s[0], s[1], 1}) * TranslationMatrix({-c[0], -c[1], 0});
}

void TTexture2TransformNode_1::MiddleTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::MiddleTraverse(stateStack);
    TX3DGraphTraverseState& state = *stateStack.Top();
    state.SetTextureTransform(state.TextureTransform() * TextureMatrix());
}

// --- grouping

TGroupNode_1::TGroupNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    AllowVrml1Children(*this);
}

TAbstractSeparatorNode_1::TAbstractSeparatorNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    AllowVrml1Children(*this);
}

void TAbstractSeparatorNode_1::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    stateStack.Push();
    TX3DGraphTraverseState& state = *stateStack.Top();
    EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) {
        if (dynamic_cast<TLocalFogNode*>(child))
            state.LocalFog = child;
    });
}

void TAbstractSeparatorNode_1::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    stateStack.Pop();
    TAbstractChildNode::AfterTraverse(stateStack);
}

TSeparatorNode_1::TSeparatorNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSeparatorNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSeparatorNode_1);
}

TWWWAnchorNode_1::TWWWAnchorNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSeparatorNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TWWWAnchorNode_1);
}

TTransformSeparatorNode_1::TTransformSeparatorNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    AllowVrml1Children(*this);
}

void TTransformSeparatorNode_1::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    const TX3DGraphTraverseState& state = *stateStack.Top();
    m_savedTransform = state.Transform;
    m_savedInvertedTransform = state.InvertedTransform;
    m_savedTransformScale = state.TransformScale;
}

void TTransformSeparatorNode_1::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TX3DGraphTraverseState& state = *stateStack.Top();
    state.Transform = m_savedTransform;
    state.InvertedTransform = m_savedInvertedTransform;
    state.TransformScale = m_savedTransformScale;
    TAbstractChildNode::AfterTraverse(stateStack);
}

TSwitchNode_1::TSwitchNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSwitchNode_1);
    AllowVrml1Children(*this);
}

void TSwitchNode_1::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    const std::int32_t which = FdWhichChild->Value();
    if (which == -3) {
        TAbstractChildNode::EnumerateActiveChildren(handler);
    } else if (which >= 0 && which < Vrml1ChildrenCount()) {
        handler(this, GetVrml1Child(which));
    }
}

TLODNode_1::TLODNode_1(const std::string& nodeName, const std::string& baseUrl) : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TLODNode_1);
    AllowVrml1Children(*this);
}

void TLODNode_1::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    if (Vrml1ChildrenCount() == 0)
        throw EX3DError("LOD node must have at least one child");
    handler(this, GetVrml1Child(0));
}
