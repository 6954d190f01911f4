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

// Steps through its key values by fraction, next and previous, sending the
// value of the new index only when the index changes.
class TAbstractSequencerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractSequencerNode)
public:
    TAbstractSequencerNode(const std::string& nodeName, const std::string& baseUrl);
    TSFBoolEvent* EventNext = nullptr;
    TSFBoolEvent* EventPrevious = nullptr;
    TSFFloatEvent* EventSet_fraction = nullptr;
    TMFFloat* FdKey = nullptr;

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

// TRUE goes to inputTrue, FALSE to inputFalse; the negation always to inputNegate.
class TBooleanFilterNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TBooleanFilterNode)
public:
    explicit TBooleanFilterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBoolEvent* EventSet_boolean = nullptr;
    TSFBoolEvent* EventInputFalse = nullptr;
    TSFBoolEvent* EventInputNegate = nullptr;
    TSFBoolEvent* EventInputTrue = nullptr;

private:
    void EventSet_booleanReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

class TBooleanSequencerNode : public TAbstractSequencerNode {
    X3D_NODE_CLASS(TBooleanSequencerNode)
public:
    explicit TBooleanSequencerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFBool* FdKeyValue = nullptr;
    TSFBoolEvent* EventValue_changed = nullptr;

protected:
    std::int32_t KeyValueCount() const override { return FdKeyValue->Count(); }
    void SendKeyValue(std::int32_t index, const TX3DTime& time) override;
};

// TRUE on set_boolean negates toggle (through its own input, so routes see it).
class TBooleanToggleNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TBooleanToggleNode)
public:
    explicit TBooleanToggleNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBoolEvent* EventSet_boolean = nullptr;
    TSFBool* FdToggle = nullptr;

private:
    void EventSet_booleanReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

// Any set_triggerTime sends TRUE.
class TBooleanTriggerNode : public TAbstractTriggerNode {
    X3D_NODE_CLASS(TBooleanTriggerNode)
public:
    explicit TBooleanTriggerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFTimeEvent* EventSet_triggerTime = nullptr;
    TSFBoolEvent* EventTriggerTrue = nullptr;

private:
    void EventSet_triggerTimeReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

class TIntegerSequencerNode : public TAbstractSequencerNode {
    X3D_NODE_CLASS(TIntegerSequencerNode)
public:
    explicit TIntegerSequencerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFInt32* FdKeyValue = nullptr;
    TSFInt32Event* EventValue_changed = nullptr;

protected:
    std::int32_t KeyValueCount() const override { return FdKeyValue->Count(); }
    void SendKeyValue(std::int32_t index, const TX3DTime& time) override;
};

// Any set_boolean sends integerKey.
class TIntegerTriggerNode : public TAbstractTriggerNode {
    X3D_NODE_CLASS(TIntegerTriggerNode)
public:
    explicit TIntegerTriggerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBoolEvent* EventSet_boolean = nullptr;
    TSFInt32* FdIntegerKey = nullptr;
    TSFInt32Event* EventTriggerValue = nullptr;

private:
    void EventSet_booleanReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

// Any set_boolean sends the seconds of its time stamp.
class TTimeTriggerNode : public TAbstractTriggerNode {
    X3D_NODE_CLASS(TTimeTriggerNode)
public:
    explicit TTimeTriggerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBoolEvent* EventSet_boolean = nullptr;
    TSFTimeEvent* EventTriggerTime = nullptr;

private:
    void EventSet_booleanReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

// BooleanFilter, BooleanSequencer, BooleanToggle, BooleanTrigger,
// IntegerSequencer, IntegerTrigger, TimeTrigger.
void RegisterEventUtilitiesNodes(TNodesManager& manager);
