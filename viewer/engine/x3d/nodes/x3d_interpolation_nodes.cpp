#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"

#include "viewer/engine/base/colors.h"
#include "viewer/engine/base/quaternions.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>

std::int32_t FindKeyRange(const TSingleList& keys, float fraction, float& t)
{
    const std::int32_t n = keys.Count();
    // An LOD with an empty range asks too.
    if (n == 0) return 0;
    const float* k = keys.L();
    if (fraction <= k[0]) return 0;
    if (fraction >= k[n - 1]) return n;
    std::int32_t a = 0, b = n - 1;
    while (b - a > 1) {
        const std::int32_t m = (a + b) / 2;
        if (fraction > k[m])
            a = m;
        else
            b = m;
    }
    t = k[a] < k[b] ? (fraction - k[a]) / (k[b] - k[a]) : 0;
    return b;
}

namespace {

constexpr const char* UrnsVrml97X3DAndEngine[] = {UrnVrml97Nodes, UrnX3DNodes, UrnEngineNodes};

constexpr TX3DFieldDescriptor AbstractInterpolatorNodeFields[] = {
    {.Name = "set_fraction", .Type = &TSFFloat::ClassInfo, .Access = atInputOnly},
    {.Name = "key", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput},
};

// keyValue and value_changed of the classes.
template <const TX3DFieldClassInfo* KeyValue, const TX3DFieldClassInfo* Value>
constexpr TX3DFieldDescriptor KeyValueRows[] = {
    {.Name = "keyValue", .Type = KeyValue, .Access = atInputOutput},
    {.Name = "value_changed", .Type = Value, .Access = atOutputOnly},
};

// The spline classes: closed, keyValue, keyVelocity, normalizeVelocity, value_changed.
template <const TX3DFieldClassInfo* KeyValue, const TX3DFieldClassInfo* Value>
constexpr TX3DFieldDescriptor SplineRows[] = {
    {.Name = "closed", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
    {.Name = "keyValue", .Type = KeyValue, .Access = atInputOutput},
    {.Name = "keyVelocity", .Type = KeyValue, .Access = atInputOutput},
    {.Name = "normalizeVelocity", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
    {.Name = "value_changed", .Type = Value, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor SquadOrientationInterpolatorNodeFields[] = {
    {.Name = "keyValue", .Type = &TMFRotation::ClassInfo, .Access = atInputOutput},
    {.Name = "normalizeVelocity", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
    {.Name = "value_changed", .Type = &TSFRotation::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor EaseInEaseOutNodeFields[] = {
    {.Name = "set_fraction", .Type = &TSFFloat::ClassInfo, .Access = atInputOnly},
    {.Name = "easeInEaseOut", .Type = &TMFVec2f::ClassInfo, .Access = atInputOutput},
    {.Name = "key", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput},
    {.Name = "modifiedFraction_changed", .Type = &TSFFloat::ClassInfo, .Access = atOutputOnly},
};

// Item i, or the zero value past the end of a short list.
template <class TList>
auto ItemOrZero(const TList& list, std::int32_t i)
{
    using TItem = std::remove_cvref_t<decltype(list.L()[0])>;
    return i < list.Count() ? list.L()[i] : TItem{};
}

// The value at the fraction from one keyValue item per key.
template <class TList, class TLerp>
auto InterpolateOne(const TAbstractInterpolatorNode& node, const TList& values, float fraction, TLerp lerp)
{
    const std::int32_t n = node.FdKey->Count();
    float t = 0;
    const std::int32_t range = node.KeyRange(fraction, t);
    if (range == 0) return ItemOrZero(values, 0);
    if (range == n) return ItemOrZero(values, n - 1);
    return lerp(t, ItemOrZero(values, range - 1), ItemOrZero(values, range));
}

// Sends the set of items at the fraction from one set per key;
// assignLerp(target, t, values, index1, index2, count) interpolates two sets.
template <class TMField, class TAssignLerp>
void SendSet(const TAbstractInterpolatorNode& node, const TMField& keyValue, TX3DEvent& valueChanged,
             float fraction, const TX3DTime& time, TAssignLerp assignLerp)
{
    const std::int32_t n = node.FdKey->Count();
    float t = 0;
    const std::int32_t range = node.KeyRange(fraction, t);
    // Items past per * n are never used; fewer items than keys give an empty set.
    const std::int32_t per = keyValue.Count() / n;
    auto* value = static_cast<TMField*>(valueChanged.CreateTemp());
    try {
        auto& items = value->Items();
        const auto& source = keyValue.Items();
        if (range == 0 || range == n) {
            const std::int32_t first = range == 0 ? 0 : (n - 1) * per;
            items.SetCount(per);
            std::copy_n(source.L() + first, per, items.L());
        } else {
            assignLerp(items, t, source, (range - 1) * per, range * per, per);
        }
        valueChanged.Send(*value, time);
    } catch (...) {
        valueChanged.FreeTemp(value);
        throw;
    }
    valueChanged.FreeTemp(value);
}

}  // namespace

// ---------------------------------------------------------------------------
// Class descriptors

// The descriptor of a concrete class of the component.
#define X3D_INTERPOLATOR_CLASS(Class, ParentClass, Type, Urns, Rows) \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, Rows, Urns)

constinit const TX3DNodeClassInfo TAbstractInterpolatorNode::ClassInfo = {
    .ClassName = "TAbstractInterpolatorNode",
    .Parent = &TAbstractChildNode::ClassInfo,
    .Fields = AbstractInterpolatorNodeFields};

X3D_INTERPOLATOR_CLASS(TColorInterpolatorNode, TAbstractInterpolatorNode, "ColorInterpolator", UrnsVrml97AndX3D,
                       (KeyValueRows<&TMFColor::ClassInfo, &TSFColor::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TColorSetInterpolatorNode, TAbstractInterpolatorNode, "ColorSetInterpolator",
                       UrnsVrml97X3DAndEngine, (KeyValueRows<&TMFColor::ClassInfo, &TMFColor::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TCoordinateInterpolatorNode, TAbstractInterpolatorNode, "CoordinateInterpolator",
                       UrnsVrml97AndX3D, (KeyValueRows<&TMFVec3f::ClassInfo, &TMFVec3f::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TCoordinateInterpolator2DNode, TAbstractInterpolatorNode, "CoordinateInterpolator2D",
                       UrnsX3D, (KeyValueRows<&TMFVec2f::ClassInfo, &TMFVec2f::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TEaseInEaseOutNode, TAbstractNode, "EaseInEaseOut", UrnsX3D, EaseInEaseOutNodeFields);
X3D_INTERPOLATOR_CLASS(TNormalInterpolatorNode, TAbstractInterpolatorNode, "NormalInterpolator", UrnsVrml97AndX3D,
                       (KeyValueRows<&TMFVec3f::ClassInfo, &TMFVec3f::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TOrientationInterpolatorNode, TAbstractInterpolatorNode, "OrientationInterpolator",
                       UrnsVrml97AndX3D, (KeyValueRows<&TMFRotation::ClassInfo, &TSFRotation::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TPositionInterpolatorNode, TAbstractInterpolatorNode, "PositionInterpolator",
                       UrnsVrml97AndX3D, (KeyValueRows<&TMFVec3f::ClassInfo, &TSFVec3f::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TPositionInterpolator2DNode, TAbstractInterpolatorNode, "PositionInterpolator2D", UrnsX3D,
                       (KeyValueRows<&TMFVec2f::ClassInfo, &TSFVec2f::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TScalarInterpolatorNode, TAbstractInterpolatorNode, "ScalarInterpolator", UrnsVrml97AndX3D,
                       (KeyValueRows<&TMFFloat::ClassInfo, &TSFFloat::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TSplinePositionInterpolatorNode, TAbstractInterpolatorNode, "SplinePositionInterpolator",
                       UrnsX3D, (SplineRows<&TMFVec3f::ClassInfo, &TSFVec3f::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TSplinePositionInterpolator2DNode, TAbstractInterpolatorNode,
                       "SplinePositionInterpolator2D", UrnsX3D,
                       (SplineRows<&TMFVec2f::ClassInfo, &TSFVec2f::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TSplineScalarInterpolatorNode, TAbstractInterpolatorNode, "SplineScalarInterpolator",
                       UrnsX3D, (SplineRows<&TMFFloat::ClassInfo, &TSFFloat::ClassInfo>));
X3D_INTERPOLATOR_CLASS(TSquadOrientationInterpolatorNode, TAbstractInterpolatorNode,
                       "SquadOrientationInterpolator", UrnsX3D, SquadOrientationInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TVectorInterpolatorNode, TAbstractInterpolatorNode, "VectorInterpolator",
                       UrnsVrml97X3DAndEngine, (KeyValueRows<&TMFFloat::ClassInfo, &TMFFloat::ClassInfo>));

#undef X3D_INTERPOLATOR_CLASS

void RegisterInterpolationNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TColorInterpolatorNode::ClassInfo, &TColorSetInterpolatorNode::ClassInfo,
         &TCoordinateInterpolatorNode::ClassInfo, &TCoordinateInterpolator2DNode::ClassInfo,
         &TEaseInEaseOutNode::ClassInfo, &TNormalInterpolatorNode::ClassInfo,
         &TOrientationInterpolatorNode::ClassInfo, &TPositionInterpolatorNode::ClassInfo,
         &TPositionInterpolator2DNode::ClassInfo, &TScalarInterpolatorNode::ClassInfo,
         &TSplinePositionInterpolatorNode::ClassInfo, &TSplinePositionInterpolator2DNode::ClassInfo,
         &TSplineScalarInterpolatorNode::ClassInfo, &TSquadOrientationInterpolatorNode::ClassInfo,
         &TVectorInterpolatorNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// The base

TAbstractInterpolatorNode::TAbstractInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_fraction, FdKey);
    DefaultContainerField = "children";
}

void TAbstractInterpolatorNode::ReceiveFractions(TX3DEvent* valueChanged)
{
    m_valueChanged = valueChanged;
    EventSet_fraction->OnReceive().Add(
        MakeEventReceive<TAbstractInterpolatorNode, &TAbstractInterpolatorNode::EventSet_fractionReceive>(this));
}

void TAbstractInterpolatorNode::EventSet_fractionReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    // An animation nobody observes costs only the dispatch.
    if (!m_valueChanged->HasReceivers() || FdKey->Count() == 0) return;
    const auto* fraction = dynamic_cast<const TSFFloat*>(&value);
    if (!fraction) return;
    Interpolate(fraction->Value(), time);
}

// ---------------------------------------------------------------------------
// One value

TColorInterpolatorNode::TColorInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TColorInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    EventValue_changed->Send(InterpolateOne(*this, FdKeyValue->Items(), fraction, &LerpRgbInHsv), time);
}

TOrientationInterpolatorNode::TOrientationInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TOrientationInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    EventValue_changed->Send(
        InterpolateOne(*this, FdKeyValue->Items(), fraction,
                       [](float t, const TVector4Single& a, const TVector4Single& b) { return SlerpAxisAngle(a, b, t); }),
        time);
}

TPositionInterpolatorNode::TPositionInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TPositionInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    EventValue_changed->Send(InterpolateOne(*this, FdKeyValue->Items(), fraction, &LerpVector3), time);
}

TPositionInterpolator2DNode::TPositionInterpolator2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TPositionInterpolator2DNode::Interpolate(float fraction, const TX3DTime& time)
{
    EventValue_changed->Send(InterpolateOne(*this, FdKeyValue->Items(), fraction, &LerpVector2), time);
}

TScalarInterpolatorNode::TScalarInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TScalarInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    EventValue_changed->Send(
        InterpolateOne(*this, FdKeyValue->Items(), fraction, [](float t, float a, float b) { return a + (b - a) * t; }),
        time);
}

// ---------------------------------------------------------------------------
// Sets of values

TColorSetInterpolatorNode::TColorSetInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TColorSetInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TVector3SingleList& target, float t, const TVector3SingleList& values, std::int32_t index1,
               std::int32_t index2, std::int32_t count) {
                target.AssignLerpRgbInHsv(t, values, values, index1, index2, count);
            });
}

TCoordinateInterpolatorNode::TCoordinateInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TCoordinateInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TVector3SingleList& target, float t, const TVector3SingleList& values, std::int32_t index1,
               std::int32_t index2, std::int32_t count) {
                target.AssignLerp(t, values, values, index1, index2, count);
            });
}

TCoordinateInterpolator2DNode::TCoordinateInterpolator2DNode(const std::string& nodeName,
                                                             const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TCoordinateInterpolator2DNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TVector2SingleList& target, float t, const TVector2SingleList& values, std::int32_t index1,
               std::int32_t index2, std::int32_t count) {
                target.AssignLerp(t, values, values, index1, index2, count);
            });
}

TNormalInterpolatorNode::TNormalInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TNormalInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TVector3SingleList& target, float t, const TVector3SingleList& values, std::int32_t index1,
               std::int32_t index2, std::int32_t count) {
                target.AssignLerpNormals(t, values, values, index1, index2, count);
            });
}

TVectorInterpolatorNode::TVectorInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TVectorInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TSingleList& target, float t, const TSingleList& values, std::int32_t index1, std::int32_t index2,
               std::int32_t count) { target.AssignLerp(t, values, values, index1, index2, count); });
}

// ---------------------------------------------------------------------------
// Held only

TEaseInEaseOutNode::TEaseInEaseOutNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_fraction, FdEaseInEaseOut, FdKey, EventModifiedFraction_changed);
    DefaultContainerField = "children";
}

TSplinePositionInterpolatorNode::TSplinePositionInterpolatorNode(const std::string& nodeName,
                                                                 const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdClosed, FdKeyValue, FdKeyVelocity, FdNormalizeVelocity, EventValue_changed);
    DefaultContainerField = "children";
}

TSplinePositionInterpolator2DNode::TSplinePositionInterpolator2DNode(const std::string& nodeName,
                                                                     const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdClosed, FdKeyValue, FdKeyVelocity, FdNormalizeVelocity, EventValue_changed);
    DefaultContainerField = "children";
}

TSplineScalarInterpolatorNode::TSplineScalarInterpolatorNode(const std::string& nodeName,
                                                             const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdClosed, FdKeyValue, FdKeyVelocity, FdNormalizeVelocity, EventValue_changed);
    DefaultContainerField = "children";
}

TSquadOrientationInterpolatorNode::TSquadOrientationInterpolatorNode(const std::string& nodeName,
                                                                     const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, FdNormalizeVelocity, EventValue_changed);
    DefaultContainerField = "children";
}
