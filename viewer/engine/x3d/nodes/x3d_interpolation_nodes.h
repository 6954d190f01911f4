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

// keyValue and value_changed, of the classes the interpolator works in.
#define X3D_KEY_VALUE_FIELDS(FIELD, EVENT, KeyValueClass, ValueEventClass)                                             \
    FIELD(KeyValueClass, KeyValue, "keyValue", atInputOutput)                                                          \
    EVENT(ValueEventClass, Value_changed, "value_changed", atOutputOnly)

// The spline interpolators': closed, keyValue, keyVelocity, normalizeVelocity, value_changed.
#define X3D_SPLINE_FIELDS(FIELD, EVENT, KeyValueClass, ValueEventClass)                                                \
    FIELD(TSFBool, Closed, "closed", atInputOutput, .Default = "FALSE")                                                \
    FIELD(KeyValueClass, KeyValue, "keyValue", atInputOutput)                                                          \
    FIELD(KeyValueClass, KeyVelocity, "keyVelocity", atInputOutput)                                                    \
    FIELD(TSFBool, NormalizeVelocity, "normalizeVelocity", atInputOutput, .Default = "FALSE")                          \
    EVENT(ValueEventClass, Value_changed, "value_changed", atOutputOnly)

// The range of ascending keys that holds the fraction: 0 at or before the
// first key, Count at or after the last (t not set then), else the index
// B of the range's upper key with t the position between keys B-1 and B
// (0 for equal keys). 0, with t not set, for no keys at all.
std::int32_t FindKeyRange(const TSingleList& keys, float fraction, float& t);

#define X3D_FIELDS_TAbstractInterpolatorNode(FIELD, EVENT)                                                             \
    EVENT(TSFFloatEvent, Set_fraction, "set_fraction", atInputOnly)                                                    \
    FIELD(TMFFloat, Key, "key", atInputOutput)

class TAbstractInterpolatorNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractInterpolatorNode)
public:
    TAbstractInterpolatorNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractInterpolatorNode)

    // FindKeyRange over key.
    std::int32_t KeyRange(float fraction, float& t) const { return FindKeyRange(FdKey->Items(), fraction, t); }

protected:
    // Makes set_fraction call Interpolate, unless nobody listens to the
    // output or there are no keys.
    void ReceiveFractions(TX3DEvent* valueChanged);
    virtual void Interpolate(float fraction, const TX3DTime& time) { }

private:
    void EventSet_fractionReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    TX3DEvent* m_valueChanged = nullptr;
};

// --- one value

#define X3D_FIELDS_TColorInterpolatorNode(FIELD, EVENT) X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFColor, TSFColorEvent)

class TColorInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TColorInterpolatorNode)
public:
    explicit TColorInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TColorInterpolatorNode)

protected:
    // Through HSV.
    void Interpolate(float fraction, const TX3DTime& time) override;
};

#define X3D_FIELDS_TOrientationInterpolatorNode(FIELD, EVENT)                                                          \
    X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFRotation, TSFRotationEvent)

class TOrientationInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TOrientationInterpolatorNode)
public:
    explicit TOrientationInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TOrientationInterpolatorNode)

protected:
    // Spherical, along the shorter arc.
    void Interpolate(float fraction, const TX3DTime& time) override;
};

#define X3D_FIELDS_TPositionInterpolatorNode(FIELD, EVENT) X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFVec3f, TSFVec3fEvent)

class TPositionInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TPositionInterpolatorNode)
public:
    explicit TPositionInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPositionInterpolatorNode)

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

#define X3D_FIELDS_TPositionInterpolator2DNode(FIELD, EVENT) X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFVec2f, TSFVec2fEvent)

class TPositionInterpolator2DNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TPositionInterpolator2DNode)
public:
    explicit TPositionInterpolator2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPositionInterpolator2DNode)

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

#define X3D_FIELDS_TScalarInterpolatorNode(FIELD, EVENT) X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFFloat, TSFFloatEvent)

class TScalarInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TScalarInterpolatorNode)
public:
    explicit TScalarInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TScalarInterpolatorNode)

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

// --- sets of values: keyValue holds one set per key, of count / keys items

#define X3D_FIELDS_TColorSetInterpolatorNode(FIELD, EVENT) X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFColor, TMFColorEvent)

class TColorSetInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TColorSetInterpolatorNode)
public:
    explicit TColorSetInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TColorSetInterpolatorNode)

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

#define X3D_FIELDS_TCoordinateInterpolatorNode(FIELD, EVENT) X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFVec3f, TMFVec3fEvent)

class TCoordinateInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TCoordinateInterpolatorNode)
public:
    explicit TCoordinateInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCoordinateInterpolatorNode)

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

#define X3D_FIELDS_TCoordinateInterpolator2DNode(FIELD, EVENT)                                                         \
    X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFVec2f, TMFVec2fEvent)

class TCoordinateInterpolator2DNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TCoordinateInterpolator2DNode)
public:
    explicit TCoordinateInterpolator2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCoordinateInterpolator2DNode)

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

#define X3D_FIELDS_TNormalInterpolatorNode(FIELD, EVENT) X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFVec3f, TMFVec3fEvent)

// Each vector normalized after the linear step.
class TNormalInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TNormalInterpolatorNode)
public:
    explicit TNormalInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNormalInterpolatorNode)

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

#define X3D_FIELDS_TVectorInterpolatorNode(FIELD, EVENT) X3D_KEY_VALUE_FIELDS(FIELD, EVENT, TMFFloat, TMFFloatEvent)

class TVectorInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TVectorInterpolatorNode)
public:
    explicit TVectorInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TVectorInterpolatorNode)

protected:
    void Interpolate(float fraction, const TX3DTime& time) override;
};

// --- held, never sending

#define X3D_FIELDS_TEaseInEaseOutNode(FIELD, EVENT)                                                                    \
    EVENT(TSFFloatEvent, Set_fraction, "set_fraction", atInputOnly)                                                    \
    FIELD(TMFVec2f, EaseInEaseOut, "easeInEaseOut", atInputOutput)                                                     \
    FIELD(TMFFloat, Key, "key", atInputOutput)                                                                         \
    EVENT(TSFFloatEvent, ModifiedFraction_changed, "modifiedFraction_changed", atOutputOnly)

class TEaseInEaseOutNode : public TAbstractNode {
    X3D_NODE_CLASS(TEaseInEaseOutNode)
public:
    explicit TEaseInEaseOutNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TEaseInEaseOutNode)
};

#define X3D_FIELDS_TSplinePositionInterpolatorNode(FIELD, EVENT)                                                       \
    X3D_SPLINE_FIELDS(FIELD, EVENT, TMFVec3f, TSFVec3fEvent)

class TSplinePositionInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TSplinePositionInterpolatorNode)
public:
    explicit TSplinePositionInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSplinePositionInterpolatorNode)
};

#define X3D_FIELDS_TSplinePositionInterpolator2DNode(FIELD, EVENT)                                                     \
    X3D_SPLINE_FIELDS(FIELD, EVENT, TMFVec2f, TSFVec2fEvent)

class TSplinePositionInterpolator2DNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TSplinePositionInterpolator2DNode)
public:
    explicit TSplinePositionInterpolator2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSplinePositionInterpolator2DNode)
};

#define X3D_FIELDS_TSplineScalarInterpolatorNode(FIELD, EVENT) X3D_SPLINE_FIELDS(FIELD, EVENT, TMFFloat, TSFFloatEvent)

class TSplineScalarInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TSplineScalarInterpolatorNode)
public:
    explicit TSplineScalarInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSplineScalarInterpolatorNode)
};

#define X3D_FIELDS_TSquadOrientationInterpolatorNode(FIELD, EVENT)                                                     \
    FIELD(TMFRotation, KeyValue, "keyValue", atInputOutput)                                                            \
    FIELD(TSFBool, NormalizeVelocity, "normalizeVelocity", atInputOutput, .Default = "FALSE")                          \
    EVENT(TSFRotationEvent, Value_changed, "value_changed", atOutputOnly)

class TSquadOrientationInterpolatorNode : public TAbstractInterpolatorNode {
    X3D_NODE_CLASS(TSquadOrientationInterpolatorNode)
public:
    explicit TSquadOrientationInterpolatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSquadOrientationInterpolatorNode)
};

// The component's classes in registration order.
void RegisterInterpolationNodes(TNodesManager& manager);
