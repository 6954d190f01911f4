#include "viewer/engine/x3d/x3d_navigation_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

constexpr TX3DFieldDescriptor AbstractViewpointNodeFields[] = {
    {.Name = "orientation",
     .Type = &TSFRotation::ClassInfo,
     .Access = atInputOutput,
     .Default = "0 0 1 0",
     .Flags = {chViewpointPose}},
    {.Name = "direction", .Type = &TMFVec3f::ClassInfo, .Access = atInputOutput, .Flags = {chViewpointPose}},
    {.Name = "up", .Type = &TMFVec3f::ClassInfo, .Access = atInputOutput, .Flags = {chViewpointPose}},
    {.Name = "gravityUp",
     .Type = &TSFVec3f::ClassInfo,
     .Access = atInputOutput,
     .Default = "0 1 0",
     .Flags = {chViewpointPose}},
    {.Name = "cameraMatrix", .Type = &TSFMatrix4f::ClassInfo, .Access = atOutputOnly},
    {.Name = "cameraInverseMatrix", .Type = &TSFMatrix4f::ClassInfo, .Access = atOutputOnly},
    {.Name = "cameraRotationMatrix", .Type = &TSFMatrix3f::ClassInfo, .Access = atOutputOnly},
    {.Name = "cameraRotationInverseMatrix", .Type = &TSFMatrix3f::ClassInfo, .Access = atOutputOnly},
    {.Name = "cameraMatrixSendAlsoOnOffscreenRendering",
     .Type = &TSFBool::ClassInfo,
     .Access = atInputOutput,
     .Default = "FALSE"},
    {.Name = "description", .Type = &TSFString::ClassInfo, .Access = atInputOutput},
};

constexpr TX3DFieldDescriptor AbstractX3DViewpointNodeFields[] = {
    {.Name = "centerOfRotation", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
    {.Name = "jump", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE"},
    {.Name = "retainUserOffsets", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
};

constexpr TX3DFieldDescriptor ViewpointNodeFields[] = {
    // Pi / 4, rounded to single precision when read.
    {.Name = "fieldOfView",
     .Type = &TSFFloat::ClassInfo,
     .Access = atInputOutput,
     .Default = "0.78539816339744831",
     .Flags = {chViewpointLens}},
    {.Name = "position",
     .Type = &TSFVec3f::ClassInfo,
     .Access = atInputOutput,
     .Default = "0 0 10",
     .Flags = {chViewpointPose}},
};

}  // namespace

constinit const TX3DNodeClassInfo TAbstractViewpointNode::ClassInfo = {
    .ClassName = "TAbstractViewpointNode",
    .Parent = &TAbstractBindableNode::ClassInfo,
    .TransformationChange = tcViewpoint,
    .Fields = AbstractViewpointNodeFields};
constinit const TX3DNodeClassInfo TAbstractX3DViewpointNode::ClassInfo = {
    .ClassName = "TAbstractX3DViewpointNode",
    .Parent = &TAbstractViewpointNode::ClassInfo,
    .Fields = AbstractX3DViewpointNodeFields};
constinit const TX3DNodeClassInfo TViewpointNode::ClassInfo = {.ClassName = "TViewpointNode",
                                                                .Parent = &TAbstractX3DViewpointNode::ClassInfo,
                                                                .TypeName = "Viewpoint",
                                                                .CreateProc = &X3DNewNode<TViewpointNode>,
                                                                .UrnPrefixes = UrnsVrml97AndX3D,
                                                                .Fields = ViewpointNodeFields};

void RegisterNavigationNodes(TNodesManager& manager) { manager.RegisterNodeClasses({&TViewpointNode::ClassInfo}); }

TAbstractViewpointNode::TAbstractViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractBindableNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdOrientation, FdDirection, FdUp, FdGravityUp, EventCameraMatrix,
                             EventCameraInverseMatrix, EventCameraRotationMatrix, EventCameraRotationInverseMatrix,
                             FdCameraMatrixSendAlsoOnOffscreenRendering, FdDescription});
}

std::string TAbstractViewpointNode::DisplayDescription() const
{
    if (!FdDescription->Value().empty()) return FdDescription->Value();
    if (!NodeName.empty()) return NodeName;
    return NodeTypeName();
}

TAbstractX3DViewpointNode::TAbstractX3DViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractViewpointNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdCenterOfRotation, FdJump, FdRetainUserOffsets});
    DefaultContainerField = "children";
}

TViewpointNode::TViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DViewpointNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdFieldOfView, FdPosition});
    DefaultContainerField = "children";
}
