// The Lighting component: DirectionalLight, PointLight and SpotLight with
// their abstract bases. A light remembers the transformation where it was
// traversed and makes light instances (the light with the transformation
// in effect where it shines); it also gives the renderer its shadow-map
// projection and view, its fixed-function position and the spot terms.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <cstdint>
#include <optional>
#include <string>

class TNodesManager;

// What a light shines on.
enum TLightScope : std::uint8_t {
    // The whole scene.
    lsWorld,
    // The siblings of the light and their descendants.
    lsGroup,
    // The nodes after the light in its separator (VRML 1.0 lights).
    lsFollowing
};

#define X3D_FIELDS_TAbstractLightNode(FIELD, EVENT)                                                                    \
    FIELD(TSFBool, Global, "global", atInputOutput, .Default = "FALSE", .Flags = {chSceneStructure})                   \
    FIELD(TSFBool, On, "on", atInputOutput, .Default = "TRUE", .Flags = {chRedrawAppearance})                          \
    FIELD(TSFFloat, Intensity, "intensity", atInputOutput, .Default = "1", .Flags = {chRedrawAppearance})              \
    FIELD(TSFColor, Color, "color", atInputOutput, .Default = "1 1 1", .Flags = {chRedrawAppearance})                  \
    FIELD(TSFFloat, AmbientIntensity, "ambientIntensity", atInputOutput, .Default = "0",                               \
          .Flags = {chRedrawAppearance})                                                                               \
    /* The names of files of major version 0. */                                                                       \
    FIELD(TSFBool, ShadowVolumes, "shadowVolumes", atInputOutput, .Default = "FALSE", .Flags = {chShadowVolumeLight},  \
          .AlternativeName = "tovelShadows", .AlternativeNameMajor = 0)                                                \
    FIELD(TSFBool, ShadowVolumesMain, "shadowVolumesMain", atInputOutput, .Default = "FALSE",                          \
          .Flags = {chShadowVolumeLight}, .AlternativeName = "tovelShadowsMain", .AlternativeNameMajor = 0)            \
    FIELD(TSFBool, ShowProxyGeometry, "showProxyGeometry", atInputOutput, .Default = "FALSE")                          \
    FIELD(TSFFloat, ProjectionNear, "projectionNear", atInputOutput, .Default = "0", .Flags = {chRedrawGeometry})      \
    FIELD(TSFFloat, ProjectionFar, "projectionFar", atInputOutput, .Default = "0", .Flags = {chRedrawGeometry})        \
    FIELD(TSFVec3f, Up, "up", atInputOutput, .Default = "0 0 0", .Flags = {chRedrawGeometry})                          \
    FIELD(TSFNode, DefaultShadowMap, "defaultShadowMap", atInitializeOnly, .Flags = {chSceneStructure})                \
    FIELD(TSFBool, Shadows, "shadows", atInitializeOnly, .Default = "FALSE", .Flags = {chShadowMapSetup})              \
    FIELD(TMFNode, Effects, "effects", atInitializeOnly, .Flags = {chSceneStructure})

class TAbstractLightNode : public TAbstractChildNode, public IX3DLightNode {
    X3D_NODE_CLASS(TAbstractLightNode)
public:
    TAbstractLightNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractLightNode)

    // The transformation where the light was last traversed.
    TMatrix4Single Transform = IdentityMatrix4Single;

    // The settings of the light's own defaultShadowMap, kept when the
    // renderer takes that node off the light, so that the shadow map it
    // generates in later runs gets them back.
    struct TShadowMapSettings {
        std::string Update;
        std::int32_t Size = 0;
        float Scale = 0;
        float Bias = 0;
        std::string CompareMode;
    };
    std::optional<TShadowMapSettings> RememberedShadowMap;

    // Of a shadow map made from this light; identity in the base.
    virtual TMatrix4Single ProjectionMatrix() { return IdentityMatrix4Single; }
    virtual TMatrix4Single ModelviewMatrix() { return IdentityMatrix4Single; }
    // ModelviewMatrix without its translation.
    virtual TMatrix4Single ModelviewRotationMatrix() { return IdentityMatrix4Single; }
    // Where the light stands and looks for projections, local coordinates.
    virtual TVector3Single ProjectionLocalLocation() { return {0, 0, 0}; }
    virtual TVector3Single ProjectionLocalDirection() { return {0, 0, 0}; }
    // The range of distances of the box from the light (for near and far planes).
    virtual void Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance) = 0;
    // Fills the instance's world-space data from its Transform and TransformScale.
    virtual void UpdateLightInstance(TLightInstance& instance) { }
    // lsWorld when global, else lsGroup.
    virtual TLightScope Scope() const;
    // The position for fixed-function lighting, local coordinates (w 0: a direction).
    virtual TVector4Single HomogeneousPosition() const = 0;

    bool IsGlobalLight() const override { return FdGlobal->Value(); }
    TLightInstance CreateLightInstance(TX3DGraphTraverseState& state) override;
    // The state's transformation into the instance, then UpdateLightInstance.
    // A transformation that cannot place the light (a projective matrix)
    // leaves the instance without its node, so that it lights nothing, and
    // warns once.
    void UpdateLightInstanceState(TLightInstance& instance, const TX3DGraphTraverseState& state);

    TVector3Single ProjectionWorldLocation();
    TVector3Single ProjectionWorldDirection();
    // ProjectionMatrix x ModelviewMatrix.
    TMatrix4Single ProjectionModelviewMatrix();

    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void MiddleTraverse(TX3DGraphTraverseStateStack& stateStack) override;

private:
    bool m_unplacedWarned = false;

protected:
    // The view of a shadow map from the projection location along the
    // projection direction, with the "up" field (0 1 0 when zero).
    TMatrix4Single LookAlongProjection(bool withTranslation);
    // projectionNear, else 1; projectionFar, else 100.
    float ProjectionNear() const;
    float ProjectionFar() const;
};
inline constexpr TX3DNodeClass LightClasses[] = {&TAbstractLightNode::ClassInfo};

#define X3D_FIELDS_TAbstractDirectionalLightNode(FIELD, EVENT)                                                         \
    FIELD(TSFVec3f, Direction, "direction", atInputOutput, .Default = "0 0 -1",                                        \
          .Flags = {chLightParameters, chLightPlacement})                                                              \
    FIELD(TSFVec4f, ProjectionRectangle, "projectionRectangle", atInputOutput, .Default = "0 0 0 0",                   \
          .Flags = {chRedrawGeometry})                                                                                 \
    FIELD(TSFVec3f, ProjectionLocation, "projectionLocation", atInputOutput, .Default = "0 0 0",                       \
          .Flags = {chRedrawGeometry})

class TAbstractDirectionalLightNode : public TAbstractLightNode {
    X3D_NODE_CLASS(TAbstractDirectionalLightNode)
public:
    TAbstractDirectionalLightNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractDirectionalLightNode)

    // Orthographic over projectionRectangle (-10 -10 10 10 when all zero).
    TMatrix4Single ProjectionMatrix() override;
    TMatrix4Single ModelviewMatrix() override { return LookAlongProjection(true); }
    TMatrix4Single ModelviewRotationMatrix() override { return LookAlongProjection(false); }
    TVector3Single ProjectionLocalLocation() override { return FdProjectionLocation->Value(); }
    TVector3Single ProjectionLocalDirection() override { return FdDirection->Value(); }
    void Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance) override;
    void UpdateLightInstance(TLightInstance& instance) override;
    TVector4Single HomogeneousPosition() const override;
};

#define X3D_FIELDS_TAbstractPositionalLightNode(FIELD, EVENT)                                                          \
    FIELD(TSFVec3f, Location, "location", atInputOutput, .Default = "0 0 0",                                           \
          .Flags = {chLightParameters, chLightPlacement})                                                              \
    FIELD(TSFVec3f, Attenuation, "attenuation", atInputOutput, .Default = "1 0 0", .Flags = {chRedrawAppearance})      \
    FIELD(TSFFloat, Radius, "radius", atInputOutput, .Default = "100", .Flags = {chLightParameters})

class TAbstractPositionalLightNode : public TAbstractLightNode {
    X3D_NODE_CLASS(TAbstractPositionalLightNode)
public:
    TAbstractPositionalLightNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractPositionalLightNode)

    // False for the VRML 1.0 lights, which have no radius.
    virtual bool HasRadius() const { return true; }
    // Whether distance matters: false for attenuation 1 0 0 and 0 0 0.
    bool HasAttenuation() const;

    TVector3Single ProjectionLocalLocation() override { return FdLocation->Value(); }
    void UpdateLightInstance(TLightInstance& instance) override;
    TVector4Single HomogeneousPosition() const override;
};

class TAbstractPointLightNode : public TAbstractPositionalLightNode {
    X3D_NODE_CLASS(TAbstractPointLightNode)
public:
    using TAbstractPositionalLightNode::TAbstractPositionalLightNode;
    void Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance) override;
};

class TDirectionalLightNode : public TAbstractDirectionalLightNode {
    X3D_NODE_CLASS(TDirectionalLightNode)
public:
    explicit TDirectionalLightNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractDirectionalLightNode(nodeName, baseUrl)
    {
    }
};

// Global unless the file says otherwise.
class TPointLightNode : public TAbstractPointLightNode {
    X3D_NODE_CLASS(TPointLightNode)
public:
    explicit TPointLightNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

#define X3D_FIELDS_TSpotLightNode(FIELD, EVENT)                                                                        \
    /* Pi / 2 and pi / 4, rounded to single precision when read. */                                                    \
    FIELD(TSFFloat, BeamWidth, "beamWidth", atInputOutput, .Default = "1.5707963267948966",                            \
          .Flags = {chRedrawAppearance})                                                                               \
    FIELD(TSFFloat, CutOffAngle, "cutOffAngle", atInputOutput, .Default = "0.78539816339744831",                       \
          .Flags = {chRedrawAppearance})                                                                               \
    FIELD(TSFVec3f, Direction, "direction", atInputOutput, .Default = "0 0 -1",                                        \
          .Flags = {chLightParameters, chLightPlacement})                                                              \
    FIELD(TSFFloat, ProjectionAngle, "projectionAngle", atInputOutput, .Default = "0", .Flags = {chRedrawGeometry})

// Global unless the file says otherwise.
class TSpotLightNode : public TAbstractPositionalLightNode {
    X3D_NODE_CLASS(TSpotLightNode)
public:
    explicit TSpotLightNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TSpotLightNode)

    // cutOffAngle in degrees, at most 90.
    float SpotCutoffDegrees() const;
    // The fixed-function spot exponent that approximates beamWidth, 0 to 128.
    float SpotExponentApprox() const;

    // Perspective of projectionAngle (twice cutOffAngle when not positive).
    TMatrix4Single ProjectionMatrix() override;
    TMatrix4Single ModelviewMatrix() override { return LookAlongProjection(true); }
    TMatrix4Single ModelviewRotationMatrix() override { return LookAlongProjection(false); }
    TVector3Single ProjectionLocalDirection() override { return FdDirection->Value(); }
    void Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance) override;
    void UpdateLightInstance(TLightInstance& instance) override;
};

// DirectionalLight, PointLight, SpotLight.
void RegisterLightingNodes(TNodesManager& manager);
