// VRML 1.0 cameras and lights. The cameras are viewpoints of the scene's
// stack; the lights have the fields of the X3D lights of their kind, with an
// ambient intensity of -1 (the diffuse term serves as ambient), and light
// the nodes after them in their separator unless they are global.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <string>

#define X3D_FIELDS_TAbstractCameraNode_1(FIELD, EVENT)                                                                 \
    FIELD(TSFVec3f, Position, "position", atInputOutput, .Default = "0 0 1", .Flags = {chViewpointPose})               \
    FIELD(TSFFloat, FocalDistance, "focalDistance", atInputOutput, .Default = "5", .NonNegative = true)                \
    FIELD(TSFFloat, NearDistance, "nearDistance", atInputOutput, .Default = "0", .Flags = {chViewpointLens})           \
    FIELD(TSFFloat, FarDistance, "farDistance", atInputOutput, .Default = "0", .Flags = {chViewpointLens})

class TAbstractCameraNode_1 : public TAbstractViewpointNode {
    X3D_NODE_CLASS(TAbstractCameraNode_1)
public:
    TAbstractCameraNode_1(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractCameraNode_1)

    TSFVec3f* PositionField() override { return FdPosition; }
};

#define X3D_FIELDS_TOrthographicCameraNode_1(FIELD, EVENT)                                                             \
    FIELD(TSFFloat, Height, "height", atInputOutput, .Default = "2", .NonNegative = true)

class TOrthographicCameraNode_1 : public TAbstractCameraNode_1 {
    X3D_NODE_CLASS(TOrthographicCameraNode_1)
public:
    explicit TOrthographicCameraNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TOrthographicCameraNode_1)
    TProjectionType ProjectionType() const override { return ptOrthographic; }
};

#define X3D_FIELDS_TPerspectiveCameraNode_1(FIELD, EVENT)                                                              \
    /* Pi / 4, rounded to single precision when read. */                                                               \
    FIELD(TSFFloat, HeightAngle, "heightAngle", atInputOutput, .Default = "0.78539816339744831", .NonNegative = true)

// Placed at position, turned by orientation from the default view along -Z
// with up +Y.
class TPerspectiveCameraNode_1 : public TAbstractCameraNode_1 {
    X3D_NODE_CLASS(TPerspectiveCameraNode_1)
public:
    explicit TPerspectiveCameraNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPerspectiveCameraNode_1)
    TProjectionType ProjectionType() const override { return ptPerspective; }
};

// The scope of a VRML 1.0 light: the whole scene when global, else the
// nodes that follow it.
TLightScope Vrml1LightScope(const TAbstractLightNode& light);

class TDirectionalLightNode_1 : public TAbstractDirectionalLightNode {
    X3D_NODE_CLASS(TDirectionalLightNode_1)
public:
    explicit TDirectionalLightNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TLightScope Scope() const override { return Vrml1LightScope(*this); }
};

// No radius: it lights every shape of its scope whatever the distance.
class TPointLightNode_1 : public TAbstractPointLightNode {
    X3D_NODE_CLASS(TPointLightNode_1)
public:
    explicit TPointLightNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TLightScope Scope() const override { return Vrml1LightScope(*this); }
    bool HasRadius() const override { return false; }
};

#define X3D_FIELDS_TSpotLightNode_1(FIELD, EVENT)                                                                      \
    FIELD(TSFVec3f, Direction, "direction", atInputOutput, .Default = "0 0 -1",                                        \
          .Flags = {chLightParameters, chLightPlacement})                                                              \
    FIELD(TSFFloat, DropOffRate, "dropOffRate", atInputOutput, .Default = "0", .Flags = {chRedrawAppearance})          \
    /* Radians. */                                                                                                     \
    FIELD(TSFFloat, CutOffAngle, "cutOffAngle", atInputOutput, .Default = "0.78539816339744831",                       \
          .Flags = {chRedrawAppearance})

class TSpotLightNode_1 : public TAbstractPositionalLightNode {
    X3D_NODE_CLASS(TSpotLightNode_1)
public:
    explicit TSpotLightNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSpotLightNode_1)

    TLightScope Scope() const override { return Vrml1LightScope(*this); }
    bool HasRadius() const override { return false; }
    // 128 x dropOffRate, within 0 .. 128.
    float SpotExponent() const;
    // cutOffAngle in degrees, at most 90.
    float SpotCutoffDegrees() const;

    // Perspective of twice the cut-off angle.
    TMatrix4Single ProjectionMatrix() override;
    TMatrix4Single ModelviewMatrix() override { return LookAlongProjection(true); }
    TMatrix4Single ModelviewRotationMatrix() override { return LookAlongProjection(false); }
    TVector3Single ProjectionLocalDirection() override { return FdDirection->Value(); }
    void Box3DDistances(const TBox3D& box, float& minDistance, float& maxDistance) override;
    void UpdateLightInstance(TLightInstance& instance) override;
};
