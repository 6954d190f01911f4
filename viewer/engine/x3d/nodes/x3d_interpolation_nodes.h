// The Interpolation component. An interpolator receives a fraction on
// set_fraction, finds the key range holding it and sends the interpolated
// value on value_changed, at the time stamp of the fraction. Ten classes
// compute; the spline, squad and ease-in/ease-out classes only hold their
// fields. FindKeyRange also serves the scene's choice of an LOD level.
#pragma once

#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <cstdint>
#include <string>

class TNodesManager;

// The range of ascending keys that holds the fraction: 0 at or before the
// first key, Count at or after the last (t not set then), else the index
// B of the range's upper key with t the position between keys B-1 and B
// (0 for equal keys). 0, with t not set, for no keys at all.
std::int32_t FindKeyRange(const TSingleList& keys, float fraction, float& t);

class TAbstractInterpolatorNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractInterpolatorNode)
public:
    TAbstractInterpolatorNode(const std::string& nodeName, const std::string& baseUrl);

    TSFFloatEvent* EventSet_fraction = nullptr;
    TMFFloat* FdKey = nullptr;

    // FindKeyRange over key.
    std::int32_t KeyRange(float fraction, float& t) const { return FindKeyRange(FdKey->Items(), fraction, t); }

protected:
    // Makes set_fraction call Interpolate, unless nobody listens to the
    // output or there are no keys.
    void ReceiveFractions(TX3DEvent* valueChanged);
    virtual void Interpolate(float fraction, const TX3DTime& time) {}

private:
    void EventSet_fractionReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    TX3DEvent* m_valueChanged = nullptr;
};

// --- one value

class TColorInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TColorInterpolatorNode)
public:
    explicit TColorInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFColor* FdKeyValue = nullptr;
    TSFColorEvent* EventValue_changed = nullptr;

protected:
    // Through HSV.
    void Interpolate(float fraction, const TX3DTime& time) override;
};

class TOrientationInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TOrientationInterpolatorNode)
public:
    explicit TOrientationInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFRotation* FdKeyValue = nullptr;
    TSFRotationEvent* EventValue_changed = nullptr;

protected:
    // Spherical, along the shorter arc.
    void Interpolate(float fraction, const TX3DTime& time) override;
};

class TPositionInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TPositionInterpolatorNode)
public:
    explicit TPositionInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec3f* FdKeyValue = nullptr;
    TSFVec3fEvent* EventValue_changed = nullptr;

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

class TPositionInterpolator2DNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TPositionInterpolator2DNode)
public:
    explicit TPositionInterpolator2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec2f* FdKeyValue = nullptr;
    TSFVec2fEvent* EventValue_changed = nullptr;

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

class TScalarInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TScalarInterpolatorNode)
public:
    explicit TScalarInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFFloat* FdKeyValue = nullptr;
    TSFFloatEvent* EventValue_changed = nullptr;

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

// --- sets of values: keyValue holds one set per key, of count / keys items

class TColorSetInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TColorSetInterpolatorNode)
public:
    explicit TColorSetInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFColor* FdKeyValue = nullptr;
    TMFColorEvent* EventValue_changed = nullptr;

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

class TCoordinateInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TCoordinateInterpolatorNode)
public:
    explicit TCoordinateInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec3f* FdKeyValue = nullptr;
    TMFVec3fEvent* EventValue_changed = nullptr;

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

class TCoordinateInterpolator2DNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TCoordinateInterpolator2DNode)
public:
    explicit TCoordinateInterpolator2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec2f* FdKeyValue = nullptr;
    TMFVec2fEvent* EventValue_changed = nullptr;

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

// Each vector normalized after the linear step.
class TNormalInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TNormalInterpolatorNode)
public:
    explicit TNormalInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec3f* FdKeyValue = nullptr;
    TMFVec3fEvent* EventValue_changed = nullptr;

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

class TVectorInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TVectorInterpolatorNode)
public:
    explicit TVectorInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFFloat* FdKeyValue = nullptr;
    TMFFloatEvent* EventValue_changed = nullptr;

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

// --- held, never sending

class TEaseInEaseOutNode : public TAbstractNode {
    X3D_NODE_CLASS(TEaseInEaseOutNode)
public:
    explicit TEaseInEaseOutNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloatEvent* EventSet_fraction = nullptr;
    TMFVec2f* FdEaseInEaseOut = nullptr;
    TMFFloat* FdKey = nullptr;
    TSFFloatEvent* EventModifiedFraction_changed = nullptr;
};

class TSplinePositionInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TSplinePositionInterpolatorNode)
public:
    explicit TSplinePositionInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdClosed = nullptr;
    TMFVec3f* FdKeyValue = nullptr;
    TMFVec3f* FdKeyVelocity = nullptr;
    TSFBool* FdNormalizeVelocity = nullptr;
    TSFVec3fEvent* EventValue_changed = nullptr;
};

class TSplinePositionInterpolator2DNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TSplinePositionInterpolator2DNode)
public:
    explicit TSplinePositionInterpolator2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdClosed = nullptr;
    TMFVec2f* FdKeyValue = nullptr;
    TMFVec2f* FdKeyVelocity = nullptr;
    TSFBool* FdNormalizeVelocity = nullptr;
    TSFVec2fEvent* EventValue_changed = nullptr;
};

class TSplineScalarInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TSplineScalarInterpolatorNode)
public:
    explicit TSplineScalarInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdClosed = nullptr;
    TMFFloat* FdKeyValue = nullptr;
    TMFFloat* FdKeyVelocity = nullptr;
    TSFBool* FdNormalizeVelocity = nullptr;
    TSFFloatEvent* EventValue_changed = nullptr;
};

class TSquadOrientationInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TSquadOrientationInterpolatorNode)
public:
    explicit TSquadOrientationInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFRotation* FdKeyValue = nullptr;
    TSFBool* FdNormalizeVelocity = nullptr;
    TSFRotationEvent* EventValue_changed = nullptr;
};

// The component's classes in registration order.
void RegisterInterpolationNodes(TNodesManager& manager);
