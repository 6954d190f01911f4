// Events: the named inputs and outputs of nodes through which values travel
// at run time. Receivers register on an event; Send delivers a value to all
// of them. Re-entrant sends are allowed: removals asked during a send wait
// until the outermost send on the event has finished.
#pragma once

#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The receivers of an event in the order added. Most events have one at
// most (the handler their node installs, or a route): the first is kept in
// the list itself, so that making such an event allocates nothing more.
class TX3DEventReceiveList {
public:
    TX3DEventReceiveList() = default;
    TX3DEventReceiveList(const TX3DEventReceiveList&) = delete;
    TX3DEventReceiveList& operator=(const TX3DEventReceiveList&) = delete;

    std::int32_t Count() const { return m_count; }
    // Unchecked, as for the other lists.
    const TX3DEventReceive& operator[](std::int32_t index) const { return Items()[index]; }
    const TX3DEventReceive* begin() const { return Items(); }
    const TX3DEventReceive* end() const { return Items() + m_count; }

    std::int32_t Add(const TX3DEventReceive& handler);
    // EListError for an index outside 0..Count.
    void Insert(std::int32_t index, const TX3DEventReceive& handler);
    // EListError for an index outside the list.
    void Delete(std::int32_t index);
    // Index of the first entry equal in code and object, -1 when none.
    std::int32_t IndexOf(const TX3DEventReceive& handler) const;
    // Deletes the first entry equal in code and object; its former index, -1 when absent.
    std::int32_t Remove(const TX3DEventReceive& handler);
    void Clear();
    // Deletes every entry the predicate holds for, the others keeping their
    // order, in one pass.
    void RemoveAll(const std::function<bool(const TX3DEventReceive&)>& predicate);
    // Calls the entries in index order over the count taken at the start, so
    // handlers added meanwhile are not called.
    void ExecuteAll(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) const;

private:
    const TX3DEventReceive* Items() const { return m_more ? m_more.get() : &m_first; }
    TX3DEventReceive* Items() { return m_more ? m_more.get() : &m_first; }

    TX3DEventReceive m_first;
    // All entries once there is more than one.
    std::unique_ptr<TX3DEventReceive[]> m_more;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 1;
};

class TX3DEvent : public TX3DFieldOrEvent {
public:
    TX3DEvent(TX3DFileItem* parentNode, const std::string& name, TX3DFieldClass fieldClass, bool inEvent)
        : TX3DFieldOrEvent(parentNode, fieldClass->PlainRow(), name), m_inEvent(inEvent)
    {
    }
    ~TX3DEvent() override;

    // The class of the values this event carries (TX3DField for any type).
    TX3DFieldClass FieldClass() const { return Row().Class; }
    bool InEvent() const { return m_inEvent; }
    TX3DEventReceiveList& OnReceive() { return m_onReceive; }
    const TX3DEventReceiveList& OnReceive() const { return m_onReceive; }
    bool HasReceivers() const { return m_onReceive.Count() > 0; }
    // The exposed field whose "set_" or "_changed" event this is.
    TX3DField* ParentExposedField = nullptr;
    // Depth of the sends running on this event.
    std::int32_t SendLevel() const { return m_sendLevel; }

    // An IS clause at the current token.
    void Parse(TX3DLexer& lexer) { ParseIsClause(lexer); }
    // Events are written by their node.
    void SaveToStream(TX3DWriter& writer) override { }
    TXmlSaveKind XmlSaveKind() const override { return xsNone; }
    // Name, IS names, position, alternative names, field class and
    // direction; not the receivers. Nothing for a source that is no event.
    void Assign(const TPersistent& source) override;
    const char* ClassName() const override { return "TX3DEvent"; }

    // Delivers the value to every receiver with the time stamp.
    void Send(const TX3DField& value, const TX3DTime& time);
    // With the scene's current time; nothing outside a scene.
    void Send(const TX3DField& value);
    // Removes a receiver, at the end of the outermost running send if one runs.
    void RemoveHandler(const TX3DEventReceive& handler);
    // Removes every receiver the predicate holds for, in one pass; those
    // found during a running send go as RemoveHandler would take them.
    void RemoveHandlers(const std::function<bool(const TX3DEventReceive&)>& predicate);

    // A value field of FieldClass: the cached one when free, else a new one.
    TX3DField* CreateTemp();
    // Gives the field back (frees it unless it is the cached one).
    void FreeTemp(TX3DField* field);

    // The parent node's scene; null when there is none.
    TX3DEventsEngine* ParentScene() const;

private:
    // Leaves one send level; the outermost applies the deferred removals.
    void EndSend();

    bool m_inEvent;
    // The temporary value field (in the extras) is lent out.
    bool m_tempInUse = false;
    std::int32_t m_sendLevel = 0;
    TX3DEventReceiveList m_onReceive;
};

// The scene of a node given as a field's or event's parent, or null.
TX3DEventsEngine* ParentNodeScene(const TX3DFileItem* parentNode);
