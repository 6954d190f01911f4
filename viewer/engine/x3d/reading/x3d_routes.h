// Routes: an output event of one node sent on to an input event of another,
// with the same value and time stamp. Read from ROUTE statements, made by
// prototype expansion (internal routes), deep-copied with the nodes they
// connect and written back. A route passes at most one event per time
// stamp, which ends event loops.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/fields/x3d_time.h"

#include <cstdint>
#include <string>

class TX3DReaderNames;

// A route end that cannot be bound; always turned into a warning.
ZIDARI_EXCEPTION_CLASS(ERouteSetEndingError, EX3DError);
// A route end that cannot be written; always turned into a warning.
ZIDARI_EXCEPTION_CLASS(EX3DRouteSaveError, EX3DError);

class TX3DRoute : public TX3DPositionedFileItem {
public:
    TX3DRoute();
    ~TX3DRoute() override;

    TX3DNode* SourceNode() const { return m_nodes[0]; }
    TX3DEvent* SourceEvent() const { return m_events[0]; }
    TX3DNode* DestinationNode() const { return m_nodes[1]; }
    TX3DEvent* DestinationEvent() const { return m_events[1]; }
    // The time stamp of the last event passed; EarliestX3DTime when none
    // passed since the route was made or reset.
    const TX3DTime& LastEventTime() const { return m_lastEventTime; }
    // Made by the engine (prototype expansion): no direction checks, not written.
    bool IsInternal = false;

    // The classic statement; the current token is the keyword ROUTE.
    // Syntax errors are EX3DParserError, binding problems warnings.
    void Parse(TX3DLexer& lexer, TX3DReaderNames& names);
    // The ROUTE element; a missing attribute warns and is taken as empty.
    void ParseXml(const pugi::xml_node& element, TX3DReaderNames& names);
    // By DEF name and field or event name in the reader's names.
    void BindSource(const std::string& nodeName, const std::string& fieldOrEventName, TX3DReaderNames& names);
    void BindDestination(const std::string& nodeName, const std::string& fieldOrEventName, TX3DReaderNames& names);
    // To a given node and field or event, without names.
    void BindSourceTo(TX3DNode* node, TX3DFieldOrEvent* fieldOrEvent);
    void BindDestinationTo(TX3DNode* node, TX3DFieldOrEvent* fieldOrEvent);
    // The same for an event: nothing to tell apart (prototype expansion binds
    // dozens of routes for every instance).
    void BindSourceTo(TX3DNode* node, TX3DEvent* event);
    void BindDestinationTo(TX3DNode* node, TX3DEvent* event);
    // With the node that owns the field or event.
    void BindSourceTo(TX3DFieldOrEvent* fieldOrEvent);
    void BindDestinationTo(TX3DFieldOrEvent* fieldOrEvent);

    // Frees the routes of the list and empties it. Their nodes and events
    // forget them in one pass each: one by one, every route would search
    // and shift the lists of a node that ends 100,000 of them.
    static void FreeAll(TX3DRouteList& routes);

    void ResetLastEventTime();
    // The routes, of any graph, that passed an event since they were made
    // or reset: while there is none, resetting every route changes nothing.
    static std::int32_t RoutesWithEventTimeCount();
    // A route between the copies of its ends' nodes.
    TX3DRoute* DeepCopy(TX3DNodeDeepCopyState& copyState) const;
    // One ROUTE line; a route end that cannot be written is a warning and no line.
    void SaveToStream(TX3DWriter& writer) override;

    const char* ClassName() const override { return "TX3DRoute"; }

private:
    void BindEndingByName(const std::string& nodeName, const std::string& fieldOrEventName, int end,
                          TX3DReaderNames& names);
    // To the event when one is given (fieldOrEvent as an event), else to fieldOrEvent.
    void BindEndingTo(TX3DNode* node, TX3DFieldOrEvent* fieldOrEvent, TX3DEvent* event, int end);
    void BindEnding(TX3DNode* node, TX3DFieldOrEvent* fieldOrEvent, int end);
    // The event's checks and its receiver; ERouteSetEndingError.
    void BindEvent(TX3DEvent* event, int end);
    void SetEndingNode(TX3DNode* node, int end);
    void UnsetEnding(int end, bool removeNotification);
    void DestructionNotification(TX3DNode* node);
    void EventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    // The node and event names of one end, for writing; EX3DRouteSaveError.
    void EndingNames(const TX3DWriter& writer, int end, std::string& nodeName, std::string& eventName) const;

    TX3DNode* m_nodes[2] = {nullptr, nullptr};
    TX3DEvent* m_events[2] = {nullptr, nullptr};
    TX3DTime m_lastEventTime = EarliestX3DTime;
    bool m_hasEventTime = false;
};
