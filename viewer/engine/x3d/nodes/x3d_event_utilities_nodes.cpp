#include "viewer/engine/x3d/nodes/x3d_event_utilities_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

constexpr TX3DFieldDescriptor AbstractSequencerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractSequencerNode)};

constexpr TX3DFieldDescriptor BooleanFilterNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TBooleanFilterNode)};

constexpr TX3DFieldDescriptor BooleanSequencerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TBooleanSequencerNode)};

constexpr TX3DFieldDescriptor BooleanToggleNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TBooleanToggleNode)};

constexpr TX3DFieldDescriptor BooleanTriggerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TBooleanTriggerNode)};

constexpr TX3DFieldDescriptor IntegerSequencerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TIntegerSequencerNode)};

constexpr TX3DFieldDescriptor IntegerTriggerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TIntegerTriggerNode)};

constexpr TX3DFieldDescriptor TimeTriggerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTimeTriggerNode)};

// The boolean an event carries; false for a value of another class.
bool BoolOf(const TX3DField& value)
{
    const auto* b = dynamic_cast<const TSFBool*>(&value);
    return b && b->Value();
}

}  // namespace

#define X3D_EVENT_UTILITY_CLASS(Class, ParentClass, Type, FieldsTable)                                                 \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, FieldsTable, UrnsX3D)

X3D_ABSTRACT_CLASS(TAbstractSequencerNode, TAbstractChildNode, .Fields = AbstractSequencerNodeFields);
X3D_ABSTRACT_CLASS(TAbstractTriggerNode, TAbstractChildNode);
X3D_EVENT_UTILITY_CLASS(TBooleanFilterNode, TAbstractChildNode, "BooleanFilter", BooleanFilterNodeFields);
X3D_EVENT_UTILITY_CLASS(TBooleanSequencerNode, TAbstractSequencerNode, "BooleanSequencer", BooleanSequencerNodeFields);
X3D_EVENT_UTILITY_CLASS(TBooleanToggleNode, TAbstractChildNode, "BooleanToggle", BooleanToggleNodeFields);
X3D_EVENT_UTILITY_CLASS(TBooleanTriggerNode, TAbstractTriggerNode, "BooleanTrigger", BooleanTriggerNodeFields);
X3D_EVENT_UTILITY_CLASS(TIntegerSequencerNode, TAbstractSequencerNode, "IntegerSequencer", IntegerSequencerNodeFields);
X3D_EVENT_UTILITY_CLASS(TIntegerTriggerNode, TAbstractTriggerNode, "IntegerTrigger", IntegerTriggerNodeFields);
X3D_EVENT_UTILITY_CLASS(TTimeTriggerNode, TAbstractTriggerNode, "TimeTrigger", TimeTriggerNodeFields);

#undef X3D_EVENT_UTILITY_CLASS

void RegisterEventUtilitiesNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TBooleanFilterNode::ClassInfo, &TBooleanSequencerNode::ClassInfo,
                                 &TBooleanToggleNode::ClassInfo, &TBooleanTriggerNode::ClassInfo,
                                 &TIntegerSequencerNode::ClassInfo, &TIntegerTriggerNode::ClassInfo,
                                 &TTimeTriggerNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// Sequencers

TAbstractSequencerNode::TAbstractSequencerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractSequencerNode);
    EventSet_fraction->OnReceive().Add(
        MakeEventReceive<TAbstractSequencerNode, &TAbstractSequencerNode::EventSet_fractionReceive>(this));
    EventNext->OnReceive().Add(
        MakeEventReceive<TAbstractSequencerNode, &TAbstractSequencerNode::EventNextReceive>(this));
    EventPrevious->OnReceive().Add(
        MakeEventReceive<TAbstractSequencerNode, &TAbstractSequencerNode::EventPreviousReceive>(this));
    DefaultContainerField = "children";
}

std::int32_t TAbstractSequencerNode::IndexForFraction(float fraction) const
{
    float t = 0;
    const std::int32_t range = FindKeyRange(FdKey->Items(), fraction, t);
    return range > 0 ? range - 1 : 0;
}

void TAbstractSequencerNode::ChangeIndex(std::int32_t newIndex, const TX3DTime& time)
{
    if (newIndex == m_index)
        return;
    m_index = newIndex;
    SendIndexValue(newIndex, time);
}

void TAbstractSequencerNode::SendIndexValue(std::int32_t index, const TX3DTime& time)
{
    if (KeyValueCount() != FdKey->Count())
        OnWarning(wtMajor, "VRML/X3D", NodeTypeName() + " node: key and keyValue fields should have the same size");
    if (index >= 0 && index < KeyValueCount())
        SendKeyValue(index, time);
}

void TAbstractSequencerNode::EventSet_fractionReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    const auto* fraction = dynamic_cast<const TSFFloat*>(&value);
    if (!fraction || FdKey->Count() == 0)
        return;
    ChangeIndex(IndexForFraction(fraction->Value()), time);
}

void TAbstractSequencerNode::EventNextReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    const std::int32_t n = FdKey->Count();
    if (!BoolOf(value) || n == 0)
        return;
    // Counts on from an index left past the end by a shorter key; wraps only at n exactly.
    ChangeIndex(m_index + 1 == n ? 0 : m_index + 1, time);
}

void TAbstractSequencerNode::EventPreviousReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    const std::int32_t n = FdKey->Count();
    if (!BoolOf(value) || n == 0)
        return;
    ChangeIndex(m_index - 1 < 0 ? n - 1 : m_index - 1, time);
}

TBooleanSequencerNode::TBooleanSequencerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSequencerNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TBooleanSequencerNode);
}

void TBooleanSequencerNode::SendKeyValue(std::int32_t index, const TX3DTime& time)
{
    EventValue_changed->Send(FdKeyValue->Item(index), time);
}

TIntegerSequencerNode::TIntegerSequencerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSequencerNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TIntegerSequencerNode);
}

void TIntegerSequencerNode::SendKeyValue(std::int32_t index, const TX3DTime& time)
{
    EventValue_changed->Send(FdKeyValue->Item(index), time);
}

// ---------------------------------------------------------------------------
// Filter, toggle, triggers

TBooleanFilterNode::TBooleanFilterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TBooleanFilterNode);
    EventSet_boolean->OnReceive().Add(
        MakeEventReceive<TBooleanFilterNode, &TBooleanFilterNode::EventSet_booleanReceive>(this));
    DefaultContainerField = "children";
}

void TBooleanFilterNode::EventSet_booleanReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    const bool v = BoolOf(value);
    (v ? EventInputTrue : EventInputFalse)->Send(v, time);
    EventInputNegate->Send(!v, time);
}

TBooleanToggleNode::TBooleanToggleNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TBooleanToggleNode);
    EventSet_boolean->OnReceive().Add(
        MakeEventReceive<TBooleanToggleNode, &TBooleanToggleNode::EventSet_booleanReceive>(this));
    DefaultContainerField = "children";
}

void TBooleanToggleNode::EventSet_booleanReceive(TX3DEvent*, const TX3DField& value, const TX3DTime&)
{
    if (BoolOf(value))
        FdToggle->Send(!FdToggle->Value());
}

TBooleanTriggerNode::TBooleanTriggerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTriggerNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TBooleanTriggerNode);
    EventSet_triggerTime->OnReceive().Add(
        MakeEventReceive<TBooleanTriggerNode, &TBooleanTriggerNode::EventSet_triggerTimeReceive>(this));
    DefaultContainerField = "children";
}

void TBooleanTriggerNode::EventSet_triggerTimeReceive(TX3DEvent*, const TX3DField&, const TX3DTime& time)
{
    EventTriggerTrue->Send(true, time);
}

TIntegerTriggerNode::TIntegerTriggerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTriggerNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TIntegerTriggerNode);
    EventSet_boolean->OnReceive().Add(
        MakeEventReceive<TIntegerTriggerNode, &TIntegerTriggerNode::EventSet_booleanReceive>(this));
    DefaultContainerField = "children";
}

void TIntegerTriggerNode::EventSet_booleanReceive(TX3DEvent*, const TX3DField&, const TX3DTime& time)
{
    EventTriggerValue->Send(FdIntegerKey->Value(), time);
}

TTimeTriggerNode::TTimeTriggerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTriggerNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTimeTriggerNode);
    EventSet_boolean->OnReceive().Add(
        MakeEventReceive<TTimeTriggerNode, &TTimeTriggerNode::EventSet_booleanReceive>(this));
    DefaultContainerField = "children";
}

void TTimeTriggerNode::EventSet_booleanReceive(TX3DEvent*, const TX3DField&, const TX3DTime& time)
{
    EventTriggerTime->Send(time.Seconds, time);
}
