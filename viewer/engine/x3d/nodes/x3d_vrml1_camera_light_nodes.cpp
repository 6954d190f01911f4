#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr TX3DFieldDescriptor AbstractCameraNodeFields_1[] = {
    {.Name = "position", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 1",
     .Flags = {chViewpointPose}},
    {.Name = "focalDistance", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "5",
     .NonNegative = true},
    {.Name = "nearDistance", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chViewpointLens}},
    {.Name = "farDistance", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chViewpointLens}},
};

constexpr TX3DFieldDescriptor OrthographicCameraNodeFields_1[] = {
    {.Name = "height", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "2", .NonNegative = true},
};

constexpr TX3DFieldDescriptor PerspectiveCameraNodeFields_1[] = {
    // Pi / 4, rounded to single precision when read.
    {.Name = "heightAngle", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput,
     .Default = "0.78539816339744831", .NonNegative = true},
};

constexpr TX3DFieldDescriptor SpotLightNodeFields_1[] = {
    {.Name = "direction", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 -1",
     .Flags = {chLightParameters, chLightPlacement}},
    {.Name = "dropOffRate", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chRedrawAppearance}},
    {.Name = "cutOffAngle", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput,
     .Default = "0.78539816339744831", .Flags = {chRedrawAppearance}},
};

template <class TField, class TValue>
void ReplaceDefault(TField& field, const TValue& value)
{
    field.SetValue(value);
    field.AssignDefaultValueFromValue();
}

// The ambient intensity of every VRML 1.0 light, the location of the positional ones.
void SetVrml1LightDefaults(TAbstractLightNode& light, TSFVec3f* location)
{
    ReplaceDefault(*light.FdAmbientIntensity, -1.0f);
    if (location)
        ReplaceDefault(*location, TVector3Single{0, 0, 1});
}

}  // namespace

constinit const TX3DNodeClassInfo TAbstractCameraNode_1::ClassInfo = {.ClassName = "TAbstractCameraNode_1",
                                                                       .Parent = &TAbstractViewpointNode::ClassInfo,
                                                                       .Fields = AbstractCameraNodeFields_1};
X3D_COMPONENT_CLASS(TOrthographicCameraNode_1, TAbstractCameraNode_1, "OrthographicCamera",
                    OrthographicCameraNodeFields_1, {});
X3D_COMPONENT_CLASS(TPerspectiveCameraNode_1, TAbstractCameraNode_1, "PerspectiveCamera", PerspectiveCameraNodeFields_1,
                    {});
constinit const TX3DNodeClassInfo TDirectionalLightNode_1::ClassInfo = {
    .ClassName = "TDirectionalLightNode_1",
    .Parent = &TAbstractDirectionalLightNode::ClassInfo,
    .TypeName = "DirectionalLight",
    .CreateProc = &X3DNewNode<TDirectionalLightNode_1>,
    .IsForVersionProc = &X3DVersionVrml1};
constinit const TX3DNodeClassInfo TPointLightNode_1::ClassInfo = {.ClassName = "TPointLightNode_1",
                                                                   .Parent = &TAbstractPointLightNode::ClassInfo,
                                                                   .TypeName = "PointLight",
                                                                   .CreateProc = &X3DNewNode<TPointLightNode_1>,
                                                                   .IsForVersionProc = &X3DVersionVrml1};
constinit const TX3DNodeClassInfo TSpotLightNode_1::ClassInfo = {.ClassName = "TSpotLightNode_1",
                                                                  .Parent = &TAbstractPositionalLightNode::ClassInfo,
                                                                  .TypeName = "SpotLight",
                                                                  .CreateProc = &X3DNewNode<TSpotLightNode_1>,
                                                                  .IsForVersionProc = &X3DVersionVrml1,
                                                                  .Fields = SpotLightNodeFields_1};

// --- cameras

TAbstractCameraNode_1::TAbstractCameraNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdPosition, FdFocalDistance, FdNearDistance, FdFarDistance);
}

TOrthographicCameraNode_1::TOrthographicCameraNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractCameraNode_1(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdHeight);
}

TPerspectiveCameraNode_1::TPerspectiveCameraNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractCameraNode_1(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdHeightAngle);
}

// --- lights

TLightScope Vrml1LightScope(const TAbstractLightNode& light)
{
    return light.FdGlobal->Value() ? lsWorld : lsFollowing;
}

TDirectionalLightNode_1::TDirectionalLightNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDirectionalLightNode(nodeName, baseUrl)
{
    SetVrml1LightDefaults(*this, nullptr);
}

TPointLightNode_1::TPointLightNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPointLightNode(nodeName, baseUrl)
{
    SetVrml1LightDefaults(*this, FdLocation);
}

TSpotLightNode_1::TSpotLightNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPositionalLightNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdDirection, FdDropOffRate, FdCutOffAngle);
    SetVrml1LightDefaults(*this, FdLocation);
}

float TSpotLightNode_1::SpotExponent() const { return std::clamp(128 * FdDropOffRate->Value(), 0.0f, 128.0f); }

float TSpotLightNode_1::SpotCutoffDegrees() const
{
    return std::min(90.0f, FdCutOffAngle->Value() * static_cast<float>(180 / std::numbers::pi));
}

TMatrix4Single TSpotLightNode_1::ProjectionMatrix()
{
    return PerspectiveProjMatrixRad(2 * FdCutOffAngle->Value(), 1, ProjectionNear(), ProjectionFar());
}

void TSpotLightNode_1::Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance)
{
    box.DirectionDistances(ProjectionWorldLocation(), ProjectionWorldDirection(), minDistance, maxDistance);
}

void TSpotLightNode_1::UpdateLightInstance(TLightInstance& instance)
{
    TAbstractPositionalLightNode::UpdateLightInstance(instance);
    instance.Direction = Normalized(MatrixMultDirection(instance.Transform, FdDirection->Value()));
}
