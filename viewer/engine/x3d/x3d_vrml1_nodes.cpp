#include "viewer/engine/x3d/x3d_vrml1_nodes.h"

#include "viewer/engine/x3d/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

namespace {

constexpr TX3DFieldDescriptor PerspectiveCameraNodeFields[] = {
    {.Name = "position", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 1"},
    {.Name = "orientation", .Type = &TSFRotation::ClassInfo, .Access = atInputOutput, .Default = "0 0 1 0"},
    {.Name = "focalDistance", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "5"},
    {.Name = "heightAngle", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0.785398"},
};

constexpr TX3DFieldDescriptor TransformNodeFields_1[] = {
    {.Name = "translation", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
    {.Name = "rotation", .Type = &TSFRotation::ClassInfo, .Access = atInputOutput, .Default = "0 0 1 0"},
    {.Name = "scaleFactor", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "1 1 1"},
    {.Name = "scaleOrientation", .Type = &TSFRotation::ClassInfo, .Access = atInputOutput, .Default = "0 0 1 0"},
    {.Name = "center", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
};

// An enumeration needs its names, which a default text cannot give.
TX3DField* CreateRenderCullingField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"ON", "OFF", "AUTO"}, rcAuto);
}

constexpr TX3DFieldDescriptor SeparatorNodeFields_1[] = {
    {.Name = "renderCulling",
     .Type = &TSFEnum::ClassInfo,
     .Access = atInputOutput,
     .CreateProc = &CreateRenderCullingField},
};

}  // namespace

// Only Transform shares its name with a later class; the others serve every
// version, so VRML 97 and X3D files may use them too.
constinit const TX3DNodeClassInfo TPerspectiveCameraNode_1::ClassInfo = {
    .ClassName = "TPerspectiveCameraNode_1",
    .Parent = &TX3DNode::ClassInfo,
    .TypeName = "PerspectiveCamera",
    .CreateProc = &X3DNewNode<TPerspectiveCameraNode_1>,
    .Fields = PerspectiveCameraNodeFields};
constinit const TX3DNodeClassInfo TTransformNode_1::ClassInfo = {.ClassName = "TTransformNode_1",
                                                                  .Parent = &TX3DNode::ClassInfo,
                                                                  .TypeName = "Transform",
                                                                  .CreateProc = &X3DNewNode<TTransformNode_1>,
                                                                  .IsForVersionProc = &X3DVersionVrml1,
                                                                  .Fields = TransformNodeFields_1};
constinit const TX3DNodeClassInfo TSeparatorNode_1::ClassInfo = {.ClassName = "TSeparatorNode_1",
                                                                  .Parent = &TX3DNode::ClassInfo,
                                                                  .TypeName = "Separator",
                                                                  .CreateProc = &X3DNewNode<TSeparatorNode_1>,
                                                                  .Fields = SeparatorNodeFields_1};

void RegisterVrml1Nodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TTransformNode_1::ClassInfo, &TPerspectiveCameraNode_1::ClassInfo, &TSeparatorNode_1::ClassInfo});
}

TPerspectiveCameraNode_1::TPerspectiveCameraNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TX3DNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdPosition, FdOrientation, FdFocalDistance, FdHeightAngle});
}

TTransformNode_1::TTransformNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TX3DNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdTranslation, FdRotation, FdScaleFactor, FdScaleOrientation, FdCenter});
}

void TTransformNode_1::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TX3DNode::BeforeTraverse(stateStack);
    // No state of its own: the change stays for the following siblings.
    TX3DGraphTraverseState& state = *stateStack.Top();
    MultiplyTransformMatrices(state.Transform, state.InvertedTransform, FdCenter->Value(), FdRotation->Value(),
                              FdScaleFactor->Value(), FdScaleOrientation->Value(), FdTranslation->Value());
    const TVector3Single& scale = FdScaleFactor->Value();
    state.TransformScale *= (scale[0] + scale[1] + scale[2]) / 3;
}

TSeparatorNode_1::TSeparatorNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TX3DNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdRenderCulling});
    Vrml1ChildrenAllowed = true;
    Vrml1ChildrenParsed = true;
}

void TSeparatorNode_1::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TX3DNode::BeforeTraverse(stateStack);
    stateStack.Push();
}

void TSeparatorNode_1::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    stateStack.Pop();
    TX3DNode::AfterTraverse(stateStack);
}
