#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"

#include "viewer/engine/base/planes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// GeneratedShadowMap and the effect nodes have no classes yet: those
// fields accept any node.
constexpr TX3DFieldDescriptor AbstractLightNodeFields[] = {
    {.Name = "global", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE",
     .Flags = {chSceneStructure}},
    {.Name = "on", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE",
     .Flags = {chRedrawAppearance}},
    {.Name = "intensity", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "1",
     .Flags = {chRedrawAppearance}},
    {.Name = "color", .Type = &TSFColor::ClassInfo, .Access = atInputOutput, .Default = "1 1 1",
     .Flags = {chRedrawAppearance}},
    {.Name = "ambientIntensity", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chRedrawAppearance}},
    // The names of files of major version 0.
    {.Name = "shadowVolumes", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE",
     .Flags = {chShadowVolumeLight}, .AlternativeName = "tovelShadows", .AlternativeNameMajor = 0},
    {.Name = "shadowVolumesMain", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE",
     .Flags = {chShadowVolumeLight}, .AlternativeName = "tovelShadowsMain", .AlternativeNameMajor = 0},
    {.Name = "showProxyGeometry", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
    {.Name = "projectionNear", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chRedrawGeometry}},
    {.Name = "projectionFar", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chRedrawGeometry}},
    {.Name = "up", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0",
     .Flags = {chRedrawGeometry}},
    {.Name = "defaultShadowMap", .Type = &TSFNode::ClassInfo, .Access = atInitializeOnly,
     .Flags = {chSceneStructure}},
    {.Name = "shadows", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "FALSE",
     .Flags = {chShadowMapSetup}},
    {.Name = "effects", .Type = &TMFNode::ClassInfo, .Access = atInitializeOnly, .Flags = {chSceneStructure}},
};

constexpr TX3DFieldDescriptor AbstractDirectionalLightNodeFields[] = {
    {.Name = "direction", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 -1",
     .Flags = {chLightParameters, chLightPlacement}},
    {.Name = "projectionRectangle", .Type = &TSFVec4f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0 0",
     .Flags = {chRedrawGeometry}},
    {.Name = "projectionLocation", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0",
     .Flags = {chRedrawGeometry}},
};

constexpr TX3DFieldDescriptor AbstractPositionalLightNodeFields[] = {
    {.Name = "location", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0",
     .Flags = {chLightParameters, chLightPlacement}},
    {.Name = "attenuation", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "1 0 0",
     .Flags = {chRedrawAppearance}},
    {.Name = "radius", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "100",
     .Flags = {chLightParameters}},
};

constexpr TX3DFieldDescriptor SpotLightNodeFields[] = {
    // Pi / 2 and pi / 4, rounded to single precision when read.
    {.Name = "beamWidth", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "1.5707963267948966",
     .Flags = {chRedrawAppearance}},
    {.Name = "cutOffAngle", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput,
     .Default = "0.78539816339744831", .Flags = {chRedrawAppearance}},
    {.Name = "direction", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 -1",
     .Flags = {chLightParameters, chLightPlacement}},
    {.Name = "projectionAngle", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chRedrawGeometry}},
};

}  // namespace

constinit const TX3DNodeClassInfo TAbstractLightNode::ClassInfo = {.ClassName = "TAbstractLightNode",
                                                                    .Parent = &TAbstractChildNode::ClassInfo,
                                                                    .TransformationChange = tcLight,
                                                                    .Fields = AbstractLightNodeFields};
constinit const TX3DNodeClassInfo TAbstractDirectionalLightNode::ClassInfo = {
    .ClassName = "TAbstractDirectionalLightNode",
    .Parent = &TAbstractLightNode::ClassInfo,
    .TypeName = "DirectionalLight",
    .Fields = AbstractDirectionalLightNodeFields};
constinit const TX3DNodeClassInfo TAbstractPositionalLightNode::ClassInfo = {
    .ClassName = "TAbstractPositionalLightNode",
    .Parent = &TAbstractLightNode::ClassInfo,
    .Fields = AbstractPositionalLightNodeFields};
constinit const TX3DNodeClassInfo TAbstractPointLightNode::ClassInfo = {
    .ClassName = "TAbstractPointLightNode", .Parent = &TAbstractPositionalLightNode::ClassInfo, .TypeName = "PointLight"};
constinit const TX3DNodeClassInfo TDirectionalLightNode::ClassInfo = {
    .ClassName = "TDirectionalLightNode",
    .Parent = &TAbstractDirectionalLightNode::ClassInfo,
    .TypeName = "DirectionalLight",
    .CreateProc = &X3DNewNode<TDirectionalLightNode>,
    .IsForVersionProc = &X3DVersionAboveVrml1,
    .UrnPrefixes = UrnsVrml97AndX3D};
constinit const TX3DNodeClassInfo TPointLightNode::ClassInfo = {.ClassName = "TPointLightNode",
                                                                 .Parent = &TAbstractPointLightNode::ClassInfo,
                                                                 .TypeName = "PointLight",
                                                                 .CreateProc = &X3DNewNode<TPointLightNode>,
                                                                 .IsForVersionProc = &X3DVersionAboveVrml1,
                                                                 .UrnPrefixes = UrnsVrml97AndX3D};
constinit const TX3DNodeClassInfo TSpotLightNode::ClassInfo = {.ClassName = "TSpotLightNode",
                                                                .Parent = &TAbstractPositionalLightNode::ClassInfo,
                                                                .TypeName = "SpotLight",
                                                                .CreateProc = &X3DNewNode<TSpotLightNode>,
                                                                .IsForVersionProc = &X3DVersionAboveVrml1,
                                                                .UrnPrefixes = UrnsVrml97AndX3D,
                                                                .Fields = SpotLightNodeFields};

void RegisterLightingNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TDirectionalLightNode::ClassInfo, &TPointLightNode::ClassInfo, &TSpotLightNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// TAbstractLightNode

TAbstractLightNode::TAbstractLightNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdGlobal, FdOn, FdIntensity, FdColor, FdAmbientIntensity, FdShadowVolumes,
                      FdShadowVolumesMain, FdShowProxyGeometry, FdProjectionNear, FdProjectionFar, FdUp,
                      FdDefaultShadowMap, FdShadows, FdEffects);
    DefaultContainerField = "children";
}

TLightScope TAbstractLightNode::Scope() const { return FdGlobal->Value() ? lsWorld : lsGroup; }

TLightInstance TAbstractLightNode::CreateLightInstance(TX3DGraphTraverseState& state)
{
    TLightInstance instance;
    instance.Node = this;
    instance.WorldCoordinates = false;
    UpdateLightInstanceState(instance, state);
    return instance;
}

void TAbstractLightNode::UpdateLightInstanceState(TLightInstance& instance, const TX3DGraphTraverseState& state)
{
    instance.Transform = state.Transform;
    instance.TransformScale = state.TransformScale;
    UpdateLightInstance(instance);
}

TVector3Single TAbstractLightNode::ProjectionWorldLocation()
{
    return MatrixMultPoint(Transform, ProjectionLocalLocation());
}

TVector3Single TAbstractLightNode::ProjectionWorldDirection()
{
    return MatrixMultDirection(Transform, ProjectionLocalDirection());
}

TMatrix4Single TAbstractLightNode::ProjectionModelviewMatrix() { return ProjectionMatrix() * ModelviewMatrix(); }

void TAbstractLightNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    Transform = stateStack.Top()->Transform;
}

void TAbstractLightNode::MiddleTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::MiddleTraverse(stateStack);
    // Scoped lights are added by their group, global ones by the scene.
    if (Scope() == lsFollowing) {
        TX3DGraphTraverseState& state = *stateStack.Top();
        state.AddLight(CreateLightInstance(state));
    }
}

TMatrix4Single TAbstractLightNode::LookAlongProjection(bool withTranslation)
{
    const TVector3Single position = ProjectionWorldLocation();
    const TVector3Single direction = ProjectionWorldDirection();
    TVector3Single up = FdUp->Value();
    if (PerfectlyZeroVector(up)) up = {0, 1, 0};
    up = MatrixMultDirection(Transform, up);
    if (VectorsParallel(up, direction)) up = AnyOrthogonalVector(direction);
    return LookDirMatrix(withTranslation ? position : TVector3Single{0, 0, 0}, direction, up);
}

float TAbstractLightNode::ProjectionNear() const
{
    return FdProjectionNear->Value() == 0 ? 1 : FdProjectionNear->Value();
}

float TAbstractLightNode::ProjectionFar() const
{
    return FdProjectionFar->Value() == 0 ? 100 : FdProjectionFar->Value();
}

// ---------------------------------------------------------------------------
// Directional

TAbstractDirectionalLightNode::TAbstractDirectionalLightNode(const std::string& nodeName,
                                                             const std::string& baseUrl)
    : TAbstractLightNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdDirection, FdProjectionRectangle, FdProjectionLocation);
    DefaultContainerField = "children";
}

TMatrix4Single TAbstractDirectionalLightNode::ProjectionMatrix()
{
    TVector4Single rectangle = FdProjectionRectangle->Value();
    if (PerfectlyZeroVector4Single(rectangle)) rectangle = {-10, -10, 10, 10};
    return OrthoProjMatrix(rectangle[0], rectangle[2], rectangle[1], rectangle[3], ProjectionNear(),
                           ProjectionFar());
}

void TAbstractDirectionalLightNode::Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance)
{
    box.DirectionDistances(ProjectionWorldLocation(), ProjectionWorldDirection(), minDistance, maxDistance);
}

void TAbstractDirectionalLightNode::UpdateLightInstance(TLightInstance& instance)
{
    instance.Direction = Normalized(MatrixMultDirection(instance.Transform, FdDirection->Value()));
}

TVector4Single TAbstractDirectionalLightNode::HomogeneousPosition() const
{
    const TVector3Single& d = FdDirection->Value();
    return {-d[0], -d[1], -d[2], 0};
}

// ---------------------------------------------------------------------------
// Positional

TAbstractPositionalLightNode::TAbstractPositionalLightNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractLightNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdLocation, FdAttenuation, FdRadius);
    DefaultContainerField = "children";
}

bool TAbstractPositionalLightNode::HasAttenuation() const
{
    const TVector3Single& a = FdAttenuation->Value();
    return !((a[0] == 1 || a[0] == 0) && a[1] == 0 && a[2] == 0);
}

void TAbstractPositionalLightNode::UpdateLightInstance(TLightInstance& instance)
{
    instance.Location = MatrixMultPoint(instance.Transform, FdLocation->Value());
    instance.Radius = instance.TransformScale * FdRadius->Value();
}

TVector4Single TAbstractPositionalLightNode::HomogeneousPosition() const
{
    const TVector3Single& l = FdLocation->Value();
    return {l[0], l[1], l[2], 1};
}

void TAbstractPointLightNode::Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance)
{
    float minSqr = 0, maxSqr = 0;
    box.PointDistancesSqr(ProjectionWorldLocation(), minSqr, maxSqr);
    minDistance = std::sqrt(minSqr);
    maxDistance = std::sqrt(maxSqr);
}

// ---------------------------------------------------------------------------
// The concrete classes

TPointLightNode::TPointLightNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPointLightNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
    // The default stays FALSE, so the value is written back.
    FdGlobal->SetValue(true);
}

TSpotLightNode::TSpotLightNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPositionalLightNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdBeamWidth, FdCutOffAngle, FdDirection, FdProjectionAngle);
    DefaultContainerField = "children";
    // The default stays FALSE, so the value is written back.
    FdGlobal->SetValue(true);
}

float TSpotLightNode::SpotCutoffDegrees() const
{
    return std::min(90.0f, FdCutOffAngle->Value() * static_cast<float>(180 / std::numbers::pi));
}

float TSpotLightNode::SpotExponentApprox() const
{
    const float beamWidth = FdBeamWidth->Value();
    if (beamWidth >= FdCutOffAngle->Value()) return 0;
    return std::clamp(0.5f / std::max(beamWidth, 0.0001f), 0.0f, 128.0f);
}

TMatrix4Single TSpotLightNode::ProjectionMatrix()
{
    const float angle = FdProjectionAngle->Value() > 0 ? FdProjectionAngle->Value() : 2 * FdCutOffAngle->Value();
    return PerspectiveProjMatrixRad(angle, 1, ProjectionNear(), ProjectionFar());
}

void TSpotLightNode::Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance)
{
    box.DirectionDistances(ProjectionWorldLocation(), ProjectionWorldDirection(), minDistance, maxDistance);
}

void TSpotLightNode::UpdateLightInstance(TLightInstance& instance)
{
    TAbstractPositionalLightNode::UpdateLightInstance(instance);
    instance.Direction = Normalized(MatrixMultDirection(instance.Transform, FdDirection->Value()));
}
