#include "viewer/engine/x3d/nodes/x3d_event_utilities_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

constexpr TX3DFieldDescriptor AbstractSequencerNodeFields[] = {
    {.Name = "next", .Type = &TSFBool::ClassInfo, .Access = atInputOnly},
    {.Name = "previous", .Type = &TSFBool::ClassInfo, .Access = atInputOnly},
    {.Name = "set_fraction", .Type = &TSFFloat::ClassInfo, .Access = atInputOnly},
    {.Name = "key", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput},
};

constexpr TX3DFieldDescriptor BooleanFilterNodeFields[] = {
    {.Name = "set_boolean", .Type = &TSFBool::ClassInfo, .Access = atInputOnly},
    {.Name = "inputFalse", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
    {.Name = "inputNegate", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
    {.Name = "inputTrue", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor BooleanSequencerNodeFields[] = {
    {.Name = "keyValue", .Type = &TMFBool::ClassInfo, .Access = atInputOutput},
    {.Name = "value_changed", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor BooleanToggleNodeFields[] = {
    {.Name = "set_boolean", .Type = &TSFBool::ClassInfo, .Access = atInputOnly},
    {.Name = "toggle", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
};

constexpr TX3DFieldDescriptor BooleanTriggerNodeFields[] = {
    {.Name = "set_triggerTime", .Type = &TSFTime::ClassInfo, .Access = atInputOnly},
    {.Name = "triggerTrue", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor IntegerSequencerNodeFields[] = {
    {.Name = "keyValue", .Type = &TMFInt32::ClassInfo, .Access = atInputOutput},
    {.Name = "value_changed", .Type = &TSFInt32::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor IntegerTriggerNodeFields[] = {
    {.Name = "set_boolean", .Type = &TSFBool::ClassInfo, .Access = atInputOnly},
    {.Name = "integerKey", .Type = &TSFInt32::ClassInfo, .Access = atInputOutput, .Default = "0"},
    {.Name = "triggerValue", .Type = &TSFInt32::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor TimeTriggerNodeFields[] = {
    {.Name = "set_boolean", .Type = &TSFBool::ClassInfo, .Access = atInputOnly},
    {.Name = "triggerTime", .Type = &TSFTime::ClassInfo, .Access = atOutputOnly},
};

// The boolean an event carries; false for a value of another class.
bool BoolOf(const TX3DField& value)
{
    const auto* b = dynamic_cast<const TSFBool*>(&value);
    return b && b->Value();
}

}  // namespace

#define X3D_EVENT_UTILITY_CLASS(Class, ParentClass, Type, FieldsTable) \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, FieldsTable, UrnsX3D)

constinit const TX3DNodeClassInfo TAbstractSequencerNode::ClassInfo = {.ClassName = "TAbstractSequencerNode",
                                                                        .Parent = &TAbstractChildNode::ClassInfo,
                                                                        .Fields = AbstractSequencerNodeFields};
constinit const TX3DNodeClassInfo TAbstractTriggerNode::ClassInfo = {.ClassName = "TAbstractTriggerNode",
                                                                      .Parent = &TAbstractChildNode::ClassInfo};
X3D_EVENT_UTILITY_CLASS(TBooleanFilterNode, TAbstractChildNode, "BooleanFilter", BooleanFilterNodeFields);
X3D_EVENT_UTILITY_CLASS(TBooleanSequencerNode, TAbstractSequencerNode, "BooleanSequencer",
                        BooleanSequencerNodeFields);
X3D_EVENT_UTILITY_CLASS(TBooleanToggleNode, TAbstractChildNode, "BooleanToggle", BooleanToggleNodeFields);
X3D_EVENT_UTILITY_CLASS(TBooleanTriggerNode, TAbstractTriggerNode, "BooleanTrigger", BooleanTriggerNodeFields);
X3D_EVENT_UTILITY_CLASS(TIntegerSequencerNode, TAbstractSequencerNode, "IntegerSequencer",
                        IntegerSequencerNodeFields);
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
    X3D_CREATE_FIELDS(ClassInfo, EventNext, EventPrevious, EventSet_fraction, FdKey);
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
    if (newIndex == m_index) return;
    m_index = newIndex;
    SendIndexValue(newIndex, time);
}

void TAbstractSequencerNode::SendIndexValue(std::int32_t index, const TX3DTime& time)
{
    if (KeyValueCount() != FdKey->Count())
        OnWarning(wtMajor, "VRML/X3D", NodeTypeName() + " node: key and keyValue fields should have the same size");
    if (index >= 0 && index < KeyValueCount()) SendKeyValue(index, time);
}

void TAbstractSequencerNode::EventSet_fractionReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    const auto* fraction = dynamic_cast<const TSFFloat*>(&value);
    if (!fraction || FdKey->Count() == 0) return;
    ChangeIndex(IndexForFraction(fraction->Value()), time);
}

void TAbstractSequencerNode::EventNextReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    const std::int32_t n = FdKey->Count();
    if (!BoolOf(value) || n == 0) return;
    // Counts on from an index left past the end by a shorter key; wraps only at n exactly.
    ChangeIndex(m_index + 1 == n ? 0 : m_index + 1, time);
}

void TAbstractSequencerNode::EventPreviousReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    const std::int32_t n = FdKey->Count();
    if (!BoolOf(value) || n == 0) return;
    ChangeIndex(m_index - 1 < 0 ? n - 1 : m_index - 1, time);
}

TBooleanSequencerNode::TBooleanSequencerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSequencerNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
}

void TBooleanSequencerNode::SendKeyValue(std::int32_t index, const TX3DTime& time)
{
    EventValue_changed->Send(FdKeyValue->Item(index), time);
}

TIntegerSequencerNode::TIntegerSequencerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSequencerNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdKeyValue, EventValue_changed);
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
    X3D_CREATE_FIELDS(ClassInfo, EventSet_boolean, EventInputFalse, EventInputNegate, EventInputTrue);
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
    X3D_CREATE_FIELDS(ClassInfo, EventSet_boolean, FdToggle);
    EventSet_boolean->OnReceive().Add(
        MakeEventReceive<TBooleanToggleNode, &TBooleanToggleNode::EventSet_booleanReceive>(this));
    DefaultContainerField = "children";
}

void TBooleanToggleNode::EventSet_booleanReceive(TX3DEvent*, const TX3DField& value, const TX3DTime&)
{
    if (BoolOf(value)) FdToggle->Send(!FdToggle->Value());
}

TBooleanTriggerNode::TBooleanTriggerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTriggerNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_triggerTime, EventTriggerTrue);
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
    X3D_CREATE_FIELDS(ClassInfo, EventSet_boolean, FdIntegerKey, EventTriggerValue);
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
    X3D_CREATE_FIELDS(ClassInfo, EventSet_boolean, EventTriggerTime);
    EventSet_boolean->OnReceive().Add(
        MakeEventReceive<TTimeTriggerNode, &TTimeTriggerNode::EventSet_booleanReceive>(this));
    DefaultContainerField = "children";
}

void TTimeTriggerNode::EventSet_booleanReceive(TX3DEvent*, const TX3DField&, const TX3DTime& time)
{
    EventTriggerTime->Send(time.Seconds, time);
}
