#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"

#include "viewer/engine/base/planes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// GeneratedShadowMap and the effect nodes have no classes yet: those
// fields accept any node.
constexpr TX3DFieldDescriptor AbstractLightNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractLightNode)};

constexpr TX3DFieldDescriptor AbstractDirectionalLightNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TAbstractDirectionalLightNode)};

constexpr TX3DFieldDescriptor AbstractPositionalLightNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TAbstractPositionalLightNode)};

constexpr TX3DFieldDescriptor SpotLightNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSpotLightNode)};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractLightNode, TAbstractChildNode, .TransformationChange = tcLight,
                   .Fields = AbstractLightNodeFields);
X3D_ABSTRACT_CLASS(TAbstractDirectionalLightNode, TAbstractLightNode, .TypeName = "DirectionalLight",
                   .Fields = AbstractDirectionalLightNodeFields);
X3D_ABSTRACT_CLASS(TAbstractPositionalLightNode, TAbstractLightNode, .Fields = AbstractPositionalLightNodeFields);
X3D_ABSTRACT_CLASS(TAbstractPointLightNode, TAbstractPositionalLightNode, .TypeName = "PointLight");
X3D_CONCRETE_CLASS(TDirectionalLightNode, TAbstractDirectionalLightNode, "DirectionalLight",
                   .IsForVersionProc = &X3DVersionAboveVrml1, .UrnPrefixes = UrnsVrml97AndX3D);
X3D_CONCRETE_CLASS(TPointLightNode, TAbstractPointLightNode, "PointLight", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D);
X3D_CONCRETE_CLASS(TSpotLightNode, TAbstractPositionalLightNode, "SpotLight", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .Fields = SpotLightNodeFields);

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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractLightNode);
    DefaultContainerField = "children";
}

TLightScope TAbstractLightNode::Scope() const
{
    return FdGlobal->Value() ? lsWorld : lsGroup;
}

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
    try {
        UpdateLightInstance(instance);
    } catch (const ETransformedResultInvalid& e) {
        // A projective matrix above the light sends its direction or place to
        // no point of the world: the light cannot shine anywhere.
        instance.Node = nullptr;
        if (!m_unplacedWarned)
            OnWarning(wtMajor, "VRML/X3D",
                      NodeTypeName() + " under a projective transformation is left out: " + e.Message());
        m_unplacedWarned = true;
    }
}

TVector3Single TAbstractLightNode::ProjectionWorldLocation()
{
    return MatrixMultPoint(Transform, ProjectionLocalLocation());
}

TVector3Single TAbstractLightNode::ProjectionWorldDirection()
{
    return MatrixMultDirection(Transform, ProjectionLocalDirection());
}

TMatrix4Single TAbstractLightNode::ProjectionModelviewMatrix()
{
    return ProjectionMatrix() * ModelviewMatrix();
}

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
    if (PerfectlyZeroVector(up))
        up = {0, 1, 0};
    up = MatrixMultDirection(Transform, up);
    if (VectorsParallel(up, direction))
        up = AnyOrthogonalVector(direction);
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

TAbstractDirectionalLightNode::TAbstractDirectionalLightNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractLightNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractDirectionalLightNode);
    DefaultContainerField = "children";
}

TMatrix4Single TAbstractDirectionalLightNode::ProjectionMatrix()
{
    TVector4Single rectangle = FdProjectionRectangle->Value();
    if (PerfectlyZeroVector4Single(rectangle))
        rectangle = {-10, -10, 10, 10};
    return OrthoProjMatrix(rectangle[0], rectangle[2], rectangle[1], rectangle[3], ProjectionNear(), ProjectionFar());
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractPositionalLightNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSpotLightNode);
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
    if (beamWidth >= FdCutOffAngle->Value())
        return 0;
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
