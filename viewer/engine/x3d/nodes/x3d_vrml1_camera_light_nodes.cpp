#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr TX3DFieldDescriptor AbstractCameraNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractCameraNode_1)};

constexpr TX3DFieldDescriptor OrthographicCameraNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TOrthographicCameraNode_1)};

constexpr TX3DFieldDescriptor PerspectiveCameraNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPerspectiveCameraNode_1)};

constexpr TX3DFieldDescriptor SpotLightNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSpotLightNode_1)};

template <class TField, class TValue> void ReplaceDefault(TField& field, const TValue& value)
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

X3D_ABSTRACT_CLASS(TAbstractCameraNode_1, TAbstractViewpointNode, .Fields = AbstractCameraNodeFields_1);
X3D_COMPONENT_CLASS(TOrthographicCameraNode_1, TAbstractCameraNode_1, "OrthographicCamera",
                    OrthographicCameraNodeFields_1, {});
X3D_COMPONENT_CLASS(TPerspectiveCameraNode_1, TAbstractCameraNode_1, "PerspectiveCamera", PerspectiveCameraNodeFields_1,
                    {});
X3D_CONCRETE_CLASS(TDirectionalLightNode_1, TAbstractDirectionalLightNode, "DirectionalLight",
                   .IsForVersionProc = &X3DVersionVrml1);
X3D_CONCRETE_CLASS(TPointLightNode_1, TAbstractPointLightNode, "PointLight", .IsForVersionProc = &X3DVersionVrml1);
X3D_CONCRETE_CLASS(TSpotLightNode_1, TAbstractPositionalLightNode, "SpotLight", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = SpotLightNodeFields_1);

// --- cameras

TAbstractCameraNode_1::TAbstractCameraNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractCameraNode_1);
}

TOrthographicCameraNode_1::TOrthographicCameraNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractCameraNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TOrthographicCameraNode_1);
}

TPerspectiveCameraNode_1::TPerspectiveCameraNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractCameraNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPerspectiveCameraNode_1);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSpotLightNode_1);
    SetVrml1LightDefaults(*this, FdLocation);
}

float TSpotLightNode_1::SpotExponent() const
{
    return std::clamp(128 * FdDropOffRate->Value(), 0.0f, 128.0f);
}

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
