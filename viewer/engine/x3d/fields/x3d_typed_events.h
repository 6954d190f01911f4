// The typed events: one class per field type, fixing the class of the
// values the event carries; some add a Send of a plain value, which stores
// the value in the event's reusable value field and sends that.
#pragma once

#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <cstddef>
#include <new>
#include <string>

template <class TField> class TX3DFieldEvent : public TX3DEvent {
public:
    using TFieldType = TField;
    TX3DFieldEvent(TX3DFileItem* parentNode, const std::string& name, bool inEvent)
        : TX3DEvent(parentNode, name, &TField::ClassInfo, inEvent)
    {
    }
};

template <class TField, bool WithSendWithoutTime> class TX3DSendingEvent : public TX3DFieldEvent<TField> {
public:
    using TValue = typename TField::TValue;
    using TX3DFieldEvent<TField>::TX3DFieldEvent;
    using TX3DEvent::Send;

    void Send(const TValue& value, const TX3DTime& time)
    {
        TField* field = static_cast<TField*>(this->CreateTemp());
        try {
            field->SetValue(value);
            TX3DEvent::Send(*field, time);
        } catch (...) {
            this->FreeTemp(field);
            throw;
        }
        this->FreeTemp(field);
    }
    // With the scene's current time; nothing outside a scene.
    void Send(const TValue& value) requires WithSendWithoutTime
    {
        if (TX3DEventsEngine* scene = this->ParentScene())
            Send(value, scene->CurrentTime());
    }
};

using TSFBoolEvent = TX3DSendingEvent<TSFBool, true>;
using TSFDoubleEvent = TX3DFieldEvent<TSFDouble>;
using TSFTimeEvent = TX3DSendingEvent<TSFTime, true>;
using TSFFloatEvent = TX3DSendingEvent<TSFFloat, false>;
using TSFImageEvent = TX3DFieldEvent<TSFImage>;
using TSFLongEvent = TX3DFieldEvent<TSFLong>;
using TSFInt32Event = TX3DSendingEvent<TSFInt32, false>;
using TSFMatrix3dEvent = TX3DFieldEvent<TSFMatrix3d>;
using TSFMatrix3fEvent = TX3DSendingEvent<TSFMatrix3f, false>;
using TSFMatrix4dEvent = TX3DFieldEvent<TSFMatrix4d>;
using TSFMatrix4fEvent = TX3DSendingEvent<TSFMatrix4f, true>;
using TSFRotationEvent = TX3DSendingEvent<TSFRotation, false>;
using TSFStringEvent = TX3DSendingEvent<TSFString, false>;
using TSFVec2dEvent = TX3DFieldEvent<TSFVec2d>;
using TSFVec2fEvent = TX3DSendingEvent<TSFVec2f, false>;
using TSFVec3dEvent = TX3DFieldEvent<TSFVec3d>;
using TSFVec3fEvent = TX3DSendingEvent<TSFVec3f, false>;
using TSFVec4dEvent = TX3DFieldEvent<TSFVec4d>;
using TSFVec4fEvent = TX3DFieldEvent<TSFVec4f>;
using TSFColorEvent = TX3DSendingEvent<TSFColor, false>;
using TSFColorRGBAEvent = TX3DFieldEvent<TSFColorRGBA>;
// Carries values of any type.
using TXFAnyEvent = TX3DFieldEvent<TX3DField>;

using TMFBoolEvent = TX3DFieldEvent<TMFBool>;
using TMFDoubleEvent = TX3DFieldEvent<TMFDouble>;
using TMFTimeEvent = TX3DFieldEvent<TMFTime>;
using TMFFloatEvent = TX3DFieldEvent<TMFFloat>;
using TMFLongEvent = TX3DFieldEvent<TMFLong>;
using TMFInt32Event = TX3DFieldEvent<TMFInt32>;
using TMFMatrix3dEvent = TX3DFieldEvent<TMFMatrix3d>;
using TMFMatrix3fEvent = TX3DFieldEvent<TMFMatrix3f>;
using TMFMatrix4dEvent = TX3DFieldEvent<TMFMatrix4d>;
using TMFMatrix4fEvent = TX3DFieldEvent<TMFMatrix4f>;
using TMFRotationEvent = TX3DFieldEvent<TMFRotation>;
using TMFStringEvent = TX3DFieldEvent<TMFString>;
using TMFVec2dEvent = TX3DFieldEvent<TMFVec2d>;
using TMFVec2fEvent = TX3DFieldEvent<TMFVec2f>;
using TMFVec3dEvent = TX3DFieldEvent<TMFVec3d>;
using TMFVec3fEvent = TX3DFieldEvent<TMFVec3f>;
using TMFVec4dEvent = TX3DFieldEvent<TMFVec4d>;
using TMFVec4fEvent = TX3DFieldEvent<TMFVec4f>;
using TMFColorEvent = TX3DFieldEvent<TMFColor>;
using TMFColorRGBAEvent = TX3DFieldEvent<TMFColorRGBA>;

// The CreateEvent of a field class whose events are TEvent.
template <class TEvent>
TX3DEvent* CreateTypedX3DEvent(const TX3DFieldClassInfo&, TX3DFileItem* parentNode, const std::string& name,
                               bool inEvent, void* place)
{
    // The memory given holds a TX3DEvent: typed events add behaviour, no data.
    static_assert(sizeof(TEvent) == sizeof(TX3DEvent) && alignof(TEvent) == alignof(TX3DEvent));
    return place ? new (place) TEvent(parentNode, name, inEvent) : new TEvent(parentNode, name, inEvent);
}
