// The Key device sensor component: KeySensor and StringSensor turn the key
// presses and releases that the scene hands them into X3D events.
#pragma once

#include "viewer/engine/base/key_codes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <cstdint>
#include <string>

class TNodesManager;

class TAbstractKeyDeviceSensorNode : public TAbstractSensorNode {
    X3D_NODE_CLASS(TAbstractKeyDeviceSensorNode)
public:
    using TAbstractSensorNode::TAbstractSensorNode;
    // The character is the one the key types, 0 when it types none.
    virtual void KeyDown(TKey /*key*/, char /*character*/, const TX3DTime&) { }
    virtual void KeyUp(TKey /*key*/, char /*character*/, const TX3DTime&) { }
};

// The X3D action key value of the key (F1..F12 1..12, Home 13, End 14,
// PageUp 15, PageDown 16, Up 17, Down 18, Left 19, Right 20); 0 for a key
// that is no action key.
std::int32_t X3DActionKey(TKey key);

#define X3D_FIELDS_TKeySensorNode(FIELD, EVENT)                                                                        \
    EVENT(TSFInt32Event, ActionKeyPress, "actionKeyPress", atOutputOnly)                                               \
    EVENT(TSFInt32Event, ActionKeyRelease, "actionKeyRelease", atOutputOnly)                                           \
    EVENT(TSFBoolEvent, AltKey, "altKey", atOutputOnly)                                                                \
    EVENT(TSFBoolEvent, ControlKey, "controlKey", atOutputOnly)                                                        \
    EVENT(TSFStringEvent, KeyPress, "keyPress", atOutputOnly)                                                          \
    EVENT(TSFStringEvent, KeyRelease, "keyRelease", atOutputOnly)                                                      \
    EVENT(TSFBoolEvent, ShiftKey, "shiftKey", atOutputOnly)

class TKeySensorNode : public TAbstractKeyDeviceSensorNode {
    X3D_NODE_CLASS(TKeySensorNode)
public:
    explicit TKeySensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TKeySensorNode)

    void KeyDown(TKey key, char character, const TX3DTime& time) override;
    void KeyUp(TKey key, char character, const TX3DTime& time) override;

private:
    // The event and down flag of a modifier key; null for other keys.
    TSFBoolEvent* ModifierEvent(TKey key, bool*& down);

    bool m_altDown = false;
    bool m_controlDown = false;
    bool m_shiftDown = false;
};

#define X3D_FIELDS_TStringSensorNode(FIELD, EVENT)                                                                     \
    FIELD(TSFBool, DeletionAllowed, "deletionAllowed", atInputOutput, .Default = "TRUE")                               \
    EVENT(TSFStringEvent, EnteredText, "enteredText", atOutputOnly)                                                    \
    EVENT(TSFStringEvent, FinalText, "finalText", atOutputOnly)

// Collects typed characters into enteredText until Enter sends finalText.
class TStringSensorNode : public TAbstractKeyDeviceSensorNode {
    X3D_NODE_CLASS(TStringSensorNode)
public:
    explicit TStringSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TStringSensorNode)

    void KeyDown(TKey key, char character, const TX3DTime& time) override;

private:
    std::string m_text;
    bool m_active = false;
};

// KeySensor, StringSensor.
void RegisterKeyDeviceSensorNodes(TNodesManager& manager);
