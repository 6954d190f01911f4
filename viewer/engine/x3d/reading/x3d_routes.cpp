#include "viewer/engine/x3d/reading/x3d_routes.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/reading/x3d_names.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* EndNames[2] = {"source", "destination"};

std::atomic<std::int32_t> g_routesWithEventTime{0};

// The node that owns a field or event, when it is a node.
TX3DNode* OwnerNodeOf(const TX3DFieldOrEvent* fieldOrEvent)
{
    return fieldOrEvent ? dynamic_cast<TX3DNode*>(fieldOrEvent->ParentNode) : nullptr;
}

}  // namespace

TX3DRoute::TX3DRoute() = default;

TX3DRoute::~TX3DRoute()
{
    ResetLastEventTime();
    UnsetEnding(0, true);
    UnsetEnding(1, true);
}

void TX3DRoute::FreeAll(TX3DRouteList& routes)
{
    std::unordered_set<const void*> freed;
    std::vector<TX3DNode*> nodes;
    std::vector<TX3DEvent*> events;
    for (std::int32_t i = 0; i < routes.Count(); ++i) {
        TX3DRoute* route = routes[i];
        freed.insert(route);
        for (TX3DNode* node : route->m_nodes)
            if (node)
                nodes.push_back(node);
        if (route->m_events[0])
            events.push_back(route->m_events[0]);
    }
    const auto unique = [](auto& list) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    };
    unique(nodes);
    unique(events);

    const auto notification = MakeNodeDestructionNotification<TX3DRoute, &TX3DRoute::DestructionNotification>(nullptr);
    for (TX3DNode* node : nodes)
        node->DestructionNotifications().RemoveAll([&](const TNodeDestructionNotification& handler) {
            return handler.Code == notification.Code && freed.contains(handler.Data);
        });
    const auto receive = MakeEventReceive<TX3DRoute, &TX3DRoute::EventReceive>(nullptr);
    for (TX3DEvent* event : events)
        event->RemoveHandlers([&](const TX3DEventReceive& handler) {
            return handler.Code == receive.Code && freed.contains(handler.Data);
        });

    for (std::int32_t i = 0; i < routes.Count(); ++i) {
        TX3DRoute* route = routes[i];
        route->m_nodes[0] = route->m_nodes[1] = nullptr;
        route->m_events[0] = route->m_events[1] = nullptr;
    }
    routes.Clear();
}

void TX3DRoute::ResetLastEventTime()
{
    m_lastEventTime = EarliestX3DTime;
    if (m_hasEventTime) {
        m_hasEventTime = false;
        g_routesWithEventTime.fetch_sub(1, std::memory_order_relaxed);
    }
}

std::int32_t TX3DRoute::RoutesWithEventTimeCount()
{
    return g_routesWithEventTime.load(std::memory_order_relaxed);
}

void TX3DRoute::ParseXml(const pugi::xml_node& element, TX3DReaderNames& names)
{
    auto requireAttribute = [&element](const char* name) -> std::string {
        const pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute) {
            OnWarning(wtMajor, "VRML/X3D", std::string("Missing ROUTE ") + name + " attribute");
            return {};
        }
        return attribute.value();
    };
    const std::string sourceNode = requireAttribute("fromNode");
    const std::string sourceField = requireAttribute("fromField");
    const std::string destinationNode = requireAttribute("toNode");
    const std::string destinationField = requireAttribute("toField");
    BindSource(sourceNode, sourceField, names);
    BindDestination(destinationNode, destinationField, names);
}

void TX3DRoute::Parse(TX3DLexer& lexer, TX3DReaderNames& names)
{
    auto requireName = [&lexer](const char* description) {
        lexer.NextToken();
        lexer.RequireToken(tkName, description);
        return lexer.TokenNameText();
    };
    auto requirePeriod = [&lexer] {
        lexer.NextToken();
        lexer.RequireToken(tkPeriod);
    };
    const std::string sourceNode = requireName("VRML node name");
    requirePeriod();
    const std::string sourceField = requireName("VRML field/event name");
    lexer.NextToken();
    lexer.RequireKeyword(vkTO);
    const std::string destinationNode = requireName("VRML node name");
    requirePeriod();
    const std::string destinationField = requireName("VRML field/event name");
    lexer.NextToken();

    BindSource(sourceNode, sourceField, names);
    BindDestination(destinationNode, destinationField, names);
}

void TX3DRoute::BindSource(const std::string& nodeName, const std::string& fieldOrEventName, TX3DReaderNames& names)
{
    BindEndingByName(nodeName, fieldOrEventName, 0, names);
}

void TX3DRoute::BindDestination(const std::string& nodeName, const std::string& fieldOrEventName,
                                TX3DReaderNames& names)
{
    BindEndingByName(nodeName, fieldOrEventName, 1, names);
}

void TX3DRoute::BindSourceTo(TX3DNode* node, TX3DFieldOrEvent* fieldOrEvent)
{
    BindEndingTo(node, fieldOrEvent, nullptr, 0);
}
void TX3DRoute::BindDestinationTo(TX3DNode* node, TX3DFieldOrEvent* fieldOrEvent)
{
    BindEndingTo(node, fieldOrEvent, nullptr, 1);
}
void TX3DRoute::BindSourceTo(TX3DNode* node, TX3DEvent* event)
{
    BindEndingTo(node, event, event, 0);
}
void TX3DRoute::BindDestinationTo(TX3DNode* node, TX3DEvent* event)
{
    BindEndingTo(node, event, event, 1);
}
void TX3DRoute::BindSourceTo(TX3DFieldOrEvent* fieldOrEvent)
{
    BindSourceTo(OwnerNodeOf(fieldOrEvent), fieldOrEvent);
}
void TX3DRoute::BindDestinationTo(TX3DFieldOrEvent* fieldOrEvent)
{
    BindDestinationTo(OwnerNodeOf(fieldOrEvent), fieldOrEvent);
}

void TX3DRoute::BindEndingByName(const std::string& nodeName, const std::string& fieldOrEventName, int end,
                                 TX3DReaderNames& names)
{
    UnsetEnding(end, true);
    try {
        // A route inside a node may name the node that contains it: the
        // finished flag is not looked at.
        bool finished = false;
        TX3DNode* node = names.NodeNames().Find(nodeName, finished);
        if (!node)
            node = names.ImportedNames().Find(nodeName, finished);
        if (!node)
            throw ERouteSetEndingError(Format("Route %s node name \"%s\" not found", {EndNames[end], nodeName}));
        // Routes address the interface of an expanded prototype instance.
        if (node->IsPrototypeInstance() && node->InstanceSourceNode())
            node = node->InstanceSourceNode();
        SetEndingNode(node, end);
        TX3DFieldOrEvent* fieldOrEvent = node->FindFieldOrEvent(fieldOrEventName);
        if (!fieldOrEvent)
            throw ERouteSetEndingError(
                Format("Route %s field/event name \"%s\" (for node \"%s\", type \"%s\") not found",
                       {EndNames[end], fieldOrEventName, nodeName, node->NodeTypeName()}));
        BindEnding(node, fieldOrEvent, end);
    } catch (const ERouteSetEndingError& e) {
        UnsetEnding(end, true);
        VrmlX3DWarning(e.Message());
    }
}

void TX3DRoute::BindEndingTo(TX3DNode* node, TX3DFieldOrEvent* fieldOrEvent, TX3DEvent* event, int end)
{
    UnsetEnding(end, true);
    try {
        if (node)
            SetEndingNode(node, end);
        if (event)
            BindEvent(event, end);
        else
            BindEnding(node, fieldOrEvent, end);
    } catch (const ERouteSetEndingError& e) {
        UnsetEnding(end, true);
        VrmlX3DWarning(e.Message());
    }
}

void TX3DRoute::SetEndingNode(TX3DNode* node, int end)
{
    m_nodes[end] = node;
    node->DestructionNotifications().Add(
        MakeNodeDestructionNotification<TX3DRoute, &TX3DRoute::DestructionNotification>(this));
}

void TX3DRoute::BindEnding(TX3DNode* node, TX3DFieldOrEvent* fieldOrEvent, int end)
{
    TX3DEvent* event;
    if (auto* field = dynamic_cast<TX3DField*>(fieldOrEvent)) {
        if (!field->Exposed())
            throw ERouteSetEndingError(Format("Route %s specifies field \"%s\" (for node \"%s\"), but this is not an "
                                              "exposed field (cannot generate/receive events)",
                                              {EndNames[end], field->Name(), node ? node->NodeName : std::string()}));
        event = field->ExposedEvents(end == 1);
    } else {
        event = dynamic_cast<TX3DEvent*>(fieldOrEvent);
        if (!event)
            throw EInternalError("TX3DRoute.BindEnding: neither a field nor an event");
    }
    BindEvent(event, end);
}

void TX3DRoute::BindEvent(TX3DEvent* event, int end)
{
    m_events[end] = event;

    if (!IsInternal && event->InEvent() != (end == 1)) {
        const std::string type = event->FieldClass()->X3DType;
        if (end == 0)
            throw ERouteSetEndingError(
                Format("Route uses wrong event: source of the route (%s, type %s) can only be input event",
                       {event->Name(), type}));
        throw ERouteSetEndingError(
            Format("Route uses wrong event: destination of the route (%s, type %s) can only be output event",
                   {event->Name(), type}));
    }

    TX3DEvent* source = m_events[0];
    TX3DEvent* destination = m_events[1];
    if (source && destination && source->FieldClass() != destination->FieldClass()
        && destination->FieldClass() != &TX3DField::ClassInfo)
        throw ERouteSetEndingError(
            Format("Route has different event types for source (%s, type %s) and destination (%s, type %s)",
                   {source->Name(), std::string(source->FieldClass()->X3DType), destination->Name(),
                    std::string(destination->FieldClass()->X3DType)}));

    if (end == 0)
        event->OnReceive().Add(MakeEventReceive<TX3DRoute, &TX3DRoute::EventReceive>(this));
}

void TX3DRoute::UnsetEnding(int end, bool removeNotification)
{
    // Only the source end has the receive handler. It may be removed while
    // that event is sending, so the event postpones the removal.
    if (end == 0 && m_events[0])
        m_events[0]->RemoveHandler(MakeEventReceive<TX3DRoute, &TX3DRoute::EventReceive>(this));
    if (m_nodes[end]) {
        if (removeNotification)
            m_nodes[end]->DestructionNotifications().Remove(
                MakeNodeDestructionNotification<TX3DRoute, &TX3DRoute::DestructionNotification>(this));
        m_nodes[end] = nullptr;
    }
    m_events[end] = nullptr;
}

void TX3DRoute::DestructionNotification(TX3DNode* node)
{
    // Both checks: a route from a node to itself loses both ends.
    if (node == m_nodes[0])
        UnsetEnding(0, false);
    if (node == m_nodes[1])
        UnsetEnding(1, false);
}

void TX3DRoute::EventReceive(TX3DEvent* /*event*/, const TX3DField& value, const TX3DTime& time)
{
    if (X3DTimeIsLater(time, m_lastEventTime)) {
        m_lastEventTime = time;
        if (!m_hasEventTime) {
            m_hasEventTime = true;
            g_routesWithEventTime.fetch_add(1, std::memory_order_relaxed);
        }
        if (m_events[1])
            m_events[1]->Send(value, time);
    } else if (Log()) {
        WritelnLog("VRMLRoute",
                   Format("Route from %s.%s ignored another event at <= timestamp (%f, while last event was on %f). "
                          "Potential routes loop avoided",
                          {m_nodes[0] ? m_nodes[0]->NodeName : std::string(),
                           m_events[0] ? m_events[0]->Name() : std::string(), time.Seconds, m_lastEventTime.Seconds}));
    }
}

TX3DRoute* TX3DRoute::DeepCopy(TX3DNodeDeepCopyState& copyState) const
{
    auto result = std::make_unique<TX3DRoute>();
    result->IsInternal = IsInternal;
    result->SetPositionInParent(PositionInParent());
    static constexpr const char* missingEvent[2] = {
        "Route source node \"%s\" (%s) has event \"%s\", which is not found in this node's deep copy",
        "Route destination node \"%s\" (%s) has event \"%s\", which is not found in this node's deep copy"};
    for (int end = 0; end < 2; ++end) {
        if (!m_nodes[end] || !m_events[end])
            continue;
        TX3DNode* copy = copyState.DeepCopy(m_nodes[end]);
        TX3DEvent* event = copy->FindEvent(m_events[end]->Name());
        if (!event)
            throw EInternalError(
                Format(missingEvent[end], {copy->NodeName, copy->NodeTypeName(), m_events[end]->Name()}));
        result->BindEndingTo(copy, event, event, end);
    }
    return result.release();
}

void TX3DRoute::EndingNames(const TX3DWriter& writer, int end, std::string& nodeName, std::string& eventName) const
{
    const char* endName = EndNames[end];
    TX3DNode* node = m_nodes[end];
    if (!node)
        throw EX3DRouteSaveError(Format(
            "Cannot save VRML route: %s node not assigned (look for warnings when reading this VRML file)", {endName}));
    if (node->NodeName.empty())
        throw EX3DRouteSaveError(Format("Cannot save VRML route: %s node not named", {endName}));
    if (const auto* names = dynamic_cast<const TX3DWriterNames*>(&writer)) {
        bool finished = false;
        TX3DNode* bound = names->NodeNames().Find(node->NodeName, finished);
        if (!bound)
            throw EX3DRouteSaveError(
                Format("Cannot save VRML route: %s node name \"%s\" not bound", {endName, node->NodeName}));
        // An expanded instance is written as its prototype node, to which the route is bound.
        if (bound->IsPrototypeInstance() && bound->InstanceSourceNode())
            bound = bound->InstanceSourceNode();
        if (bound != node)
            throw EX3DRouteSaveError(
                Format("Cannot save VRML route: %s node name \"%s\" not bound (another node bound to the same name)",
                       {endName, node->NodeName}));
    }
    TX3DEvent* event = m_events[end];
    if (!event)
        throw EX3DRouteSaveError(Format("Cannot save VRML route: %s event not assigned", {endName}));
    eventName = event->NameForVersion(writer);
    if (eventName.empty())
        throw EX3DRouteSaveError(Format("Cannot save VRML route: %s event not named", {endName}));
    nodeName = node->NodeName;
}

void TX3DRoute::SaveToStream(TX3DWriter& writer)
{
    if (IsInternal)
        return;
    try {
        std::string sourceNode, sourceEvent, destinationNode, destinationEvent;
        EndingNames(writer, 0, sourceNode, sourceEvent);
        EndingNames(writer, 1, destinationNode, destinationEvent);
        switch (writer.Encoding()) {
        case TX3DEncoding::xeClassic:
            writer.WritelnIndent(
                Format("ROUTE %s.%s TO %s.%s", {sourceNode, sourceEvent, destinationNode, destinationEvent}));
            break;
        case TX3DEncoding::xeXml:
            writer.WritelnIndent(Format("<ROUTE fromNode=%s fromField=%s toNode=%s toField=%s />",
                                        {EncodeX3DXmlString(sourceNode), EncodeX3DXmlString(sourceEvent),
                                         EncodeX3DXmlString(destinationNode), EncodeX3DXmlString(destinationEvent)}));
            break;
        default: throw EInternalError("TX3DRoute.SaveToStream Encoding?");
        }
    } catch (const EX3DRouteSaveError& e) {
        VrmlX3DWarning(e.Message());
    }
}
