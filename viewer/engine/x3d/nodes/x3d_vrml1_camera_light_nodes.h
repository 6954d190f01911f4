// VRML 1.0 cameras and lights. The cameras are viewpoints of the scene's
// stack; the lights have the fields of the X3D lights of their kind, with an
// ambient intensity of -1 (the diffuse term serves as ambient), and light
// the nodes after them in their separator unless they are global.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <string>

class TAbstractCameraNode_1 : public TAbstractViewpointNode {
    X3D_NODE_CLASS(TAbstractCameraNode_1)
public:
    TAbstractCameraNode_1(const std::string& nodeName, const std::string& baseUrl);
    TSFVec3f* FdPosition = nullptr;
    TSFFloat* FdFocalDistance = nullptr;
    TSFFloat* FdNearDistance = nullptr;
    TSFFloat* FdFarDistance = nullptr;

    TSFVec3f* PositionField() override { return FdPosition; }
};

class TOrthographicCameraNode_1 : public TAbstractCameraNode_1 {
    X3D_NODE_CLASS(TOrthographicCameraNode_1)
public:
    explicit TOrthographicCameraNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdHeight = nullptr;
    TProjectionType ProjectionType() const override { return ptOrthographic; }
};

// Placed at position, turned by orientation from the default view along -Z
// with up +Y.
class TPerspectiveCameraNode_1 : public TAbstractCameraNode_1 {
    X3D_NODE_CLASS(TPerspectiveCameraNode_1)
public:
    explicit TPerspectiveCameraNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdHeightAngle = nullptr;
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

class TSpotLightNode_1 : public TAbstractPositionalLightNode {
    X3D_NODE_CLASS(TSpotLightNode_1)
public:
    explicit TSpotLightNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdDirection = nullptr;
    TSFFloat* FdDropOffRate = nullptr;
    // Radians.
    TSFFloat* FdCutOffAngle = nullptr;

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
