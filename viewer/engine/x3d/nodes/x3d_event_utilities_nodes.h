// The Event utilities component: nodes that filter, toggle, sequence and
// trigger boolean, integer and time values between routes. They draw
// nothing; all their work is done in the receive handlers of their inputs.
#pragma once

#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <cstdint>
#include <string>

class TNodesManager;

#define X3D_FIELDS_TAbstractSequencerNode(FIELD, EVENT)                                                                \
    EVENT(TSFBoolEvent, Next, "next", atInputOnly)                                                                     \
    EVENT(TSFBoolEvent, Previous, "previous", atInputOnly)                                                             \
    EVENT(TSFFloatEvent, Set_fraction, "set_fraction", atInputOnly)                                                    \
    FIELD(TMFFloat, Key, "key", atInputOutput)

// Steps through its key values by fraction, next and previous, sending the
// value of the new index only when the index changes.
class TAbstractSequencerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractSequencerNode)
public:
    TAbstractSequencerNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractSequencerNode)

    // -1 until the first event sets it.
    std::int32_t CurrentIndex() const { return m_index; }
    // The start of the key interval holding the fraction (0 at or below the
    // first key, the last index at or above the last key); keys must exist.
    std::int32_t IndexForFraction(float fraction) const;
    void ChangeIndex(std::int32_t newIndex, const TX3DTime& time);

protected:
    // Sends keyValue[index], after a warning when key and keyValue differ in size.
    virtual void SendIndexValue(std::int32_t index, const TX3DTime& time);
    virtual std::int32_t KeyValueCount() const = 0;
    virtual void SendKeyValue(std::int32_t index, const TX3DTime& time) = 0;

private:
    void EventSet_fractionReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void EventNextReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void EventPreviousReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);

    std::int32_t m_index = -1;
};

class TAbstractTriggerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractTriggerNode)
public:
    using TAbstractChildNode::TAbstractChildNode;
};

#define X3D_FIELDS_TBooleanFilterNode(FIELD, EVENT)                                                                    \
    EVENT(TSFBoolEvent, Set_boolean, "set_boolean", atInputOnly)                                                       \
    EVENT(TSFBoolEvent, InputFalse, "inputFalse", atOutputOnly)                                                        \
    EVENT(TSFBoolEvent, InputNegate, "inputNegate", atOutputOnly)                                                      \
    EVENT(TSFBoolEvent, InputTrue, "inputTrue", atOutputOnly)

// TRUE goes to inputTrue, FALSE to inputFalse; the negation always to inputNegate.
class TBooleanFilterNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TBooleanFilterNode)
public:
    explicit TBooleanFilterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TBooleanFilterNode)

private:
    void EventSet_booleanReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

#define X3D_FIELDS_TBooleanSequencerNode(FIELD, EVENT)                                                                 \
    FIELD(TMFBool, KeyValue, "keyValue", atInputOutput)                                                                \
    EVENT(TSFBoolEvent, Value_changed, "value_changed", atOutputOnly)

class TBooleanSequencerNode : public TAbstractSequencerNode {
    X3D_NODE_CLASS(TBooleanSequencerNode)
public:
    explicit TBooleanSequencerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TBooleanSequencerNode)

protected:
    std::int32_t KeyValueCount() const override { return FdKeyValue->Count(); }
    void SendKeyValue(std::int32_t index, const TX3DTime& time) override;
};

#define X3D_FIELDS_TBooleanToggleNode(FIELD, EVENT)                                                                    \
    EVENT(TSFBoolEvent, Set_boolean, "set_boolean", atInputOnly)                                                       \
    FIELD(TSFBool, Toggle, "toggle", atInputOutput, .Default = "FALSE")

// TRUE on set_boolean negates toggle (through its own input, so routes see it).
class TBooleanToggleNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TBooleanToggleNode)
public:
    explicit TBooleanToggleNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TBooleanToggleNode)

private:
    void EventSet_booleanReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

#define X3D_FIELDS_TBooleanTriggerNode(FIELD, EVENT)                                                                   \
    EVENT(TSFTimeEvent, Set_triggerTime, "set_triggerTime", atInputOnly)                                               \
    EVENT(TSFBoolEvent, TriggerTrue, "triggerTrue", atOutputOnly)

// Any set_triggerTime sends TRUE.
class TBooleanTriggerNode : public TAbstractTriggerNode {
    X3D_NODE_CLASS(TBooleanTriggerNode)
public:
    explicit TBooleanTriggerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TBooleanTriggerNode)

private:
    void EventSet_triggerTimeReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

#define X3D_FIELDS_TIntegerSequencerNode(FIELD, EVENT)                                                                 \
    FIELD(TMFInt32, KeyValue, "keyValue", atInputOutput)                                                               \
    EVENT(TSFInt32Event, Value_changed, "value_changed", atOutputOnly)

class TIntegerSequencerNode : public TAbstractSequencerNode {
    X3D_NODE_CLASS(TIntegerSequencerNode)
public:
    explicit TIntegerSequencerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TIntegerSequencerNode)

protected:
    std::int32_t KeyValueCount() const override { return FdKeyValue->Count(); }
    void SendKeyValue(std::int32_t index, const TX3DTime& time) override;
};

#define X3D_FIELDS_TIntegerTriggerNode(FIELD, EVENT)                                                                   \
    EVENT(TSFBoolEvent, Set_boolean, "set_boolean", atInputOnly)                                                       \
    FIELD(TSFInt32, IntegerKey, "integerKey", atInputOutput, .Default = "0")                                           \
    EVENT(TSFInt32Event, TriggerValue, "triggerValue", atOutputOnly)

// Any set_boolean sends integerKey.
class TIntegerTriggerNode : public TAbstractTriggerNode {
    X3D_NODE_CLASS(TIntegerTriggerNode)
public:
    explicit TIntegerTriggerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TIntegerTriggerNode)

private:
    void EventSet_booleanReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

#define X3D_FIELDS_TTimeTriggerNode(FIELD, EVENT)                                                                      \
    EVENT(TSFBoolEvent, Set_boolean, "set_boolean", atInputOnly)                                                       \
    EVENT(TSFTimeEvent, TriggerTime, "triggerTime", atOutputOnly)

// Any set_boolean sends the seconds of its time stamp.
class TTimeTriggerNode : public TAbstractTriggerNode {
    X3D_NODE_CLASS(TTimeTriggerNode)
public:
    explicit TTimeTriggerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTimeTriggerNode)

private:
    void EventSet_booleanReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

// BooleanFilter, BooleanSequencer, BooleanToggle, BooleanTrigger,
// IntegerSequencer, IntegerTrigger, TimeTrigger.
void RegisterEventUtilitiesNodes(TNodesManager& manager);
