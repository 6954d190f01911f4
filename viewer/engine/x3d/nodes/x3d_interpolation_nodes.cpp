#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"

#include "viewer/engine/base/colors.h"
#include "viewer/engine/base/quaternions.h"
#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>

std::int32_t FindKeyRange(const TSingleList& keys, float fraction, float& t)
{
    const std::int32_t n = keys.Count();
    // An LOD with an empty range asks too.
    if (n == 0)
        return 0;
    const float* k = keys.L();
    if (fraction <= k[0])
        return 0;
    if (fraction >= k[n - 1])
        return n;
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

constexpr TX3DFieldDescriptor AbstractInterpolatorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractInterpolatorNode)};

X3D_FIELD_TABLE(TColorInterpolatorNode);
X3D_FIELD_TABLE(TColorSetInterpolatorNode);
X3D_FIELD_TABLE(TCoordinateInterpolatorNode);
X3D_FIELD_TABLE(TCoordinateInterpolator2DNode);
X3D_FIELD_TABLE(TNormalInterpolatorNode);
X3D_FIELD_TABLE(TOrientationInterpolatorNode);
X3D_FIELD_TABLE(TPositionInterpolatorNode);
X3D_FIELD_TABLE(TPositionInterpolator2DNode);
X3D_FIELD_TABLE(TScalarInterpolatorNode);
X3D_FIELD_TABLE(TSplinePositionInterpolatorNode);
X3D_FIELD_TABLE(TSplinePositionInterpolator2DNode);
X3D_FIELD_TABLE(TSplineScalarInterpolatorNode);
X3D_FIELD_TABLE(TVectorInterpolatorNode);

constexpr TX3DFieldDescriptor SquadOrientationInterpolatorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TSquadOrientationInterpolatorNode)};

constexpr TX3DFieldDescriptor EaseInEaseOutNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TEaseInEaseOutNode)};

// Item i, or the zero value past the end of a short list.
template <class TList> auto ItemOrZero(const TList& list, std::int32_t i)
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
    if (range == 0)
        return ItemOrZero(values, 0);
    if (range == n)
        return ItemOrZero(values, n - 1);
    return lerp(t, ItemOrZero(values, range - 1), ItemOrZero(values, range));
}

// Sends the set of items at the fraction from one set per key;
// assignLerp(target, t, values, index1, index2, count) interpolates two sets.
template <class TMField, class TAssignLerp>
void SendSet(const TAbstractInterpolatorNode& node, const TMField& keyValue, TX3DEvent& valueChanged, float fraction,
             const TX3DTime& time, TAssignLerp assignLerp)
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
#define X3D_INTERPOLATOR_CLASS(Class, ParentClass, Type, Urns, Rows)                                                   \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, Rows, Urns)

X3D_ABSTRACT_CLASS(TAbstractInterpolatorNode, TAbstractChildNode, .Fields = AbstractInterpolatorNodeFields);

X3D_INTERPOLATOR_CLASS(TColorInterpolatorNode, TAbstractInterpolatorNode, "ColorInterpolator", UrnsVrml97AndX3D,
                       TColorInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TColorSetInterpolatorNode, TAbstractInterpolatorNode, "ColorSetInterpolator",
                       UrnsVrml97X3DAndEngine, TColorSetInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TCoordinateInterpolatorNode, TAbstractInterpolatorNode, "CoordinateInterpolator",
                       UrnsVrml97AndX3D, TCoordinateInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TCoordinateInterpolator2DNode, TAbstractInterpolatorNode, "CoordinateInterpolator2D", UrnsX3D,
                       TCoordinateInterpolator2DNodeFields);
X3D_INTERPOLATOR_CLASS(TEaseInEaseOutNode, TAbstractNode, "EaseInEaseOut", UrnsX3D, EaseInEaseOutNodeFields);
X3D_INTERPOLATOR_CLASS(TNormalInterpolatorNode, TAbstractInterpolatorNode, "NormalInterpolator", UrnsVrml97AndX3D,
                       TNormalInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TOrientationInterpolatorNode, TAbstractInterpolatorNode, "OrientationInterpolator",
                       UrnsVrml97AndX3D, TOrientationInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TPositionInterpolatorNode, TAbstractInterpolatorNode, "PositionInterpolator", UrnsVrml97AndX3D,
                       TPositionInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TPositionInterpolator2DNode, TAbstractInterpolatorNode, "PositionInterpolator2D", UrnsX3D,
                       TPositionInterpolator2DNodeFields);
X3D_INTERPOLATOR_CLASS(TScalarInterpolatorNode, TAbstractInterpolatorNode, "ScalarInterpolator", UrnsVrml97AndX3D,
                       TScalarInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TSplinePositionInterpolatorNode, TAbstractInterpolatorNode, "SplinePositionInterpolator",
                       UrnsX3D, TSplinePositionInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TSplinePositionInterpolator2DNode, TAbstractInterpolatorNode, "SplinePositionInterpolator2D",
                       UrnsX3D, TSplinePositionInterpolator2DNodeFields);
X3D_INTERPOLATOR_CLASS(TSplineScalarInterpolatorNode, TAbstractInterpolatorNode, "SplineScalarInterpolator", UrnsX3D,
                       TSplineScalarInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TSquadOrientationInterpolatorNode, TAbstractInterpolatorNode, "SquadOrientationInterpolator",
                       UrnsX3D, SquadOrientationInterpolatorNodeFields);
X3D_INTERPOLATOR_CLASS(TVectorInterpolatorNode, TAbstractInterpolatorNode, "VectorInterpolator", UrnsVrml97X3DAndEngine,
                       TVectorInterpolatorNodeFields);

#undef X3D_INTERPOLATOR_CLASS

void RegisterInterpolationNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TColorInterpolatorNode::ClassInfo, &TColorSetInterpolatorNode::ClassInfo,
         &TCoordinateInterpolatorNode::ClassInfo, &TCoordinateInterpolator2DNode::ClassInfo,
         &TEaseInEaseOutNode::ClassInfo, &TNormalInterpolatorNode::ClassInfo, &TOrientationInterpolatorNode::ClassInfo,
         &TPositionInterpolatorNode::ClassInfo, &TPositionInterpolator2DNode::ClassInfo,
         &TScalarInterpolatorNode::ClassInfo, &TSplinePositionInterpolatorNode::ClassInfo,
         &TSplinePositionInterpolator2DNode::ClassInfo, &TSplineScalarInterpolatorNode::ClassInfo,
         &TSquadOrientationInterpolatorNode::ClassInfo, &TVectorInterpolatorNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// The base

TAbstractInterpolatorNode::TAbstractInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractInterpolatorNode);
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
    if (!m_valueChanged->HasReceivers() || FdKey->Count() == 0)
        return;
    const auto* fraction = dynamic_cast<const TSFFloat*>(&value);
    if (!fraction)
        return;
    Interpolate(fraction->Value(), time);
}

// ---------------------------------------------------------------------------
// One value

TColorInterpolatorNode::TColorInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TColorInterpolatorNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TOrientationInterpolatorNode);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TOrientationInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    EventValue_changed->Send(InterpolateOne(*this, FdKeyValue->Items(), fraction,
                                            [](float t, const TVector4Single& a, const TVector4Single& b) {
                                                return SlerpAxisAngle(a, b, t);
                                            }),
                             time);
}

TPositionInterpolatorNode::TPositionInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPositionInterpolatorNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPositionInterpolator2DNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TScalarInterpolatorNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TColorSetInterpolatorNode);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TColorSetInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TVector3SingleList& target, float t, const TVector3SingleList& values, std::int32_t index1,
               std::int32_t index2,
               std::int32_t count) { target.AssignLerpRgbInHsv(t, values, values, index1, index2, count); });
}

TCoordinateInterpolatorNode::TCoordinateInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCoordinateInterpolatorNode);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TCoordinateInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TVector3SingleList& target, float t, const TVector3SingleList& values, std::int32_t index1,
               std::int32_t index2,
               std::int32_t count) { target.AssignLerp(t, values, values, index1, index2, count); });
}

TCoordinateInterpolator2DNode::TCoordinateInterpolator2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCoordinateInterpolator2DNode);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TCoordinateInterpolator2DNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TVector2SingleList& target, float t, const TVector2SingleList& values, std::int32_t index1,
               std::int32_t index2,
               std::int32_t count) { target.AssignLerp(t, values, values, index1, index2, count); });
}

TNormalInterpolatorNode::TNormalInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNormalInterpolatorNode);
    DefaultContainerField = "children";
    ReceiveFractions(EventValue_changed);
}

void TNormalInterpolatorNode::Interpolate(float fraction, const TX3DTime& time)
{
    SendSet(*this, *FdKeyValue, *EventValue_changed, fraction, time,
            [](TVector3SingleList& target, float t, const TVector3SingleList& values, std::int32_t index1,
               std::int32_t index2,
               std::int32_t count) { target.AssignLerpNormals(t, values, values, index1, index2, count); });
}

TVectorInterpolatorNode::TVectorInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TVectorInterpolatorNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TEaseInEaseOutNode);
    DefaultContainerField = "children";
}

TSplinePositionInterpolatorNode::TSplinePositionInterpolatorNode(const std::string& nodeName,
                                                                 const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSplinePositionInterpolatorNode);
    DefaultContainerField = "children";
}

TSplinePositionInterpolator2DNode::TSplinePositionInterpolator2DNode(const std::string& nodeName,
                                                                     const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSplinePositionInterpolator2DNode);
    DefaultContainerField = "children";
}

TSplineScalarInterpolatorNode::TSplineScalarInterpolatorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSplineScalarInterpolatorNode);
    DefaultContainerField = "children";
}

TSquadOrientationInterpolatorNode::TSquadOrientationInterpolatorNode(const std::string& nodeName,
                                                                     const std::string& baseUrl)
    : TAbstractInterpolatorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSquadOrientationInterpolatorNode);
    DefaultContainerField = "children";
}
