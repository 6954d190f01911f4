#include "viewer/engine/x3d/nodes/x3d_key_device_sensor_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

constexpr TX3DFieldDescriptor KeySensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TKeySensorNode)};

constexpr TX3DFieldDescriptor StringSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TStringSensorNode)};

constexpr char CharBackSpace = 8;
constexpr char CharEnter = 13;

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractKeyDeviceSensorNode, TAbstractSensorNode);
X3D_COMPONENT_CLASS(TKeySensorNode, TAbstractKeyDeviceSensorNode, "KeySensor", KeySensorNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TStringSensorNode, TAbstractKeyDeviceSensorNode, "StringSensor", StringSensorNodeFields, UrnsX3D);

void RegisterKeyDeviceSensorNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TKeySensorNode::ClassInfo, &TStringSensorNode::ClassInfo});
}

std::int32_t X3DActionKey(TKey key)
{
    if (key >= K_F1 && key <= K_F12)
        return key - K_F1 + 1;
    switch (key) {
    case K_Home: return 13;
    case K_End: return 14;
    case K_PageUp: return 15;
    case K_PageDown: return 16;
    case K_Up: return 17;
    case K_Down: return 18;
    case K_Left: return 19;
    case K_Right: return 20;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// KeySensor

TKeySensorNode::TKeySensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractKeyDeviceSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TKeySensorNode);
    DefaultContainerField = "children";
}

TSFBoolEvent* TKeySensorNode::ModifierEvent(TKey key, bool*& down)
{
    switch (key) {
    case K_Shift: down = &m_shiftDown; return EventShiftKey;
    case K_Ctrl: down = &m_controlDown; return EventControlKey;
    case K_Alt: down = &m_altDown; return EventAltKey;
    default: down = nullptr; return nullptr;
    }
}

void TKeySensorNode::KeyDown(TKey key, char character, const TX3DTime& time)
{
    if (!FdEnabled->Value())
        return;
    if (const std::int32_t action = X3DActionKey(key)) {
        EventActionKeyPress->Send(action, time);
        EventIsActive->Send(true, time);
    }
    if (character != 0) {
        EventKeyPress->Send(std::string(1, character), time);
        EventIsActive->Send(true, time);
    }
    bool* down = nullptr;
    // A held modifier repeats its key-down: only the first counts.
    if (TSFBoolEvent* modifier = ModifierEvent(key, down); modifier && !*down) {
        modifier->Send(true, time);
        EventIsActive->Send(true, time);
        *down = true;
    }
}

void TKeySensorNode::KeyUp(TKey key, char character, const TX3DTime& time)
{
    if (!FdEnabled->Value())
        return;
    if (const std::int32_t action = X3DActionKey(key)) {
        EventActionKeyRelease->Send(action, time);
        EventIsActive->Send(false, time);
    }
    if (character != 0) {
        EventKeyRelease->Send(std::string(1, character), time);
        EventIsActive->Send(false, time);
    }
    bool* down = nullptr;
    if (TSFBoolEvent* modifier = ModifierEvent(key, down); modifier && *down) {
        modifier->Send(false, time);
        EventIsActive->Send(false, time);
        *down = false;
    }
}

// ---------------------------------------------------------------------------
// StringSensor

TStringSensorNode::TStringSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractKeyDeviceSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TStringSensorNode);
    DefaultContainerField = "children";
}

void TStringSensorNode::KeyDown(TKey key, char character, const TX3DTime& time)
{
    if (!FdEnabled->Value() || (character == 0 && key != K_BackSpace && key != K_Enter))
        return;
    if (!m_active) {
        m_active = true;
        EventIsActive->Send(true, time);
    }
    if (character == CharBackSpace || key == K_BackSpace) {
        if (FdDeletionAllowed->Value() && !m_text.empty()) {
            m_text.pop_back();
            EventEnteredText->Send(m_text, time);
        }
    } else if (character == CharEnter || key == K_Enter) {
        EventFinalText->Send(m_text, time);
        m_text.clear();
        m_active = false;
        EventIsActive->Send(false, time);
    } else {
        m_text += character;
        EventEnteredText->Send(m_text, time);
    }
}
