// RedeveZudaro programs of Script nodes: one script variable per declared
// field and output event of the node, refreshed from the fields before each
// run; after the run every assigned variable becomes a field change or an
// event stamped with the scene's time, at most one per variable and time
// stamp, so that routes leading back into the script cannot loop.
#pragma once

#include "viewer/engine/extras/script/script_control_functions.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"
#include "viewer/engine/x3d/fields/x3d_time.h"

#include <vector>

// A new writeable value of the script class of the field's (or event's)
// type, named like it; for a type scripts cannot handle, a float and a
// major warning.
TCasScriptValue* CreateValueForField(const TX3DFieldOrEvent& fieldOrEvent);
// Copies the current value of a field (nothing for an event), then clears
// ValueAssigned.
void AssignValueFromField(TCasScriptValue& value, const TX3DFieldOrEvent& fieldOrEvent);
// When the value was assigned: a field that is not exposed is written at
// once; an exposed field receives it through its input event and an output
// event sends it, both only at a time stamp later than lastEventTime (which
// then becomes that time). ValueAssigned is cleared in every case.
void SendValueToField(TCasScriptValue& value, TX3DFieldOrEvent& fieldOrEvent, TX3DTime& lastEventTime);

class TCasScriptX3DValueList : public TCasScriptValueList {
public:
    TCasScriptX3DValueList() : TCasScriptValueList(true) { }

    // Appends the variable of the field or event (not owned), never sent yet.
    void Add(TX3DFieldOrEvent* fieldOrEvent);
    // The variables of fields take the fields' current values; none is
    // marked assigned. Nothing during AfterExecute.
    void BeforeExecute();
    // Sends the assigned variables, pass after pass, until a pass finds
    // none assigned. Runs of the script caused by these sends skip both
    // steps: the next pass sends what they assigned.
    void AfterExecute();
    // Every variable may send again at any time stamp.
    void ResetLastEventTimes();

    const std::vector<TX3DFieldOrEvent*>& FieldsOrEvents() const { return m_fieldsOrEvents; }
    const std::vector<TX3DTime>& LastEventTimes() const { return m_lastEventTimes; }
    bool InsideAfterExecute() const { return m_insideAfterExecute; }

private:
    std::vector<TX3DFieldOrEvent*> m_fieldsOrEvents;
    std::vector<TX3DTime> m_lastEventTimes;
    bool m_insideAfterExecute = false;
};

// Makes RedeveZudaro the language of "text/x-redevezudaro" Script nodes
// ("redevezudaro:" and "tovelscript:" urls, ".redevezudaro" files).
void RegisterCasScriptX3DLanguage();
