#include "viewer/engine/x3d/reading/x3d_shared_body_nodes.h"

#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_generated_texture_handler.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

// A generated texture is rendered from the scene at its place, and so is
// a light's shadow map: one node in two places would show the view from
// one of them in both.
bool HasBehaviour(const TX3DNode& node)
{
    return node.IsPrototypeInstance() || node.NodeClass() == &TX3DPrototypeNode::ClassInfo
        || dynamic_cast<const TAbstractScriptNode*>(&node) || dynamic_cast<const TInlineNode*>(&node)
        || dynamic_cast<const TAbstractSensorNode*>(&node) || dynamic_cast<const TAbstractBindableNode*>(&node)
        || dynamic_cast<const TAbstractInterpolatorNode*>(&node) || dynamic_cast<const IX3DTimeDependentNode*>(&node)
        || dynamic_cast<const IX3DGeneratedTextureNode*>(&node) || dynamic_cast<const IX3DLightNode*>(&node);
}

// Connected to something of one instance, or able to send by itself.
bool Connected(const TX3DEvent& event)
{
    return event.IsClauseNamesCount() > 0 || event.HasReceivers() || !event.InEvent();
}

// Nothing names the node, acts through it or reaches it through its own
// events: of its fields, only their IS clauses are left to decide.
bool UnnamedAndPassive(const TX3DNode& node)
{
    if (!node.NodeName.empty() || HasBehaviour(node) || node.InterfaceDeclarations() || node.Vrml1ChildrenCount() > 0
        || node.Routes().Count() > 0 || node.Prototypes().Count() > 0 || node.ImportItems().Count() > 0
        || node.ExportItems().Count() > 0)
        return false;
    for (std::int32_t i = 0; i < node.Events().Count(); ++i)
        if (Connected(*node.Events().Items(i)))
            return false;
    return true;
}

// The node on its own (not what lies below it) is the same in every instance.
bool ShareableAlone(const TX3DNode& node)
{
    if (!UnnamedAndPassive(node))
        return false;
    for (std::int32_t i = 0; i < node.Fields().Count(); ++i) {
        const TX3DField& field = *node.Fields().Items(i);
        if (field.IsClauseNamesCount() > 0 || field.ValueFromIsClause || field.ParentInterfaceDeclaration())
            return false;
        // An exposed event is made when something asks for it: an IS clause, a route.
        if (field.MadeExposedEvent(true) || field.MadeExposedEvent(false))
            return false;
    }
    return true;
}

}  // namespace

namespace {

// A Script may hold any node of the body in a field and change it directly.
bool HoldsScript(TX3DRootNode& body)
{
    bool found = false;
    body.EnumerateNodes([&](TX3DNode* node) { found = found || dynamic_cast<TAbstractScriptNode*>(node); }, false);
    return found;
}

}  // namespace

TX3DSharedBodyNodes::TX3DSharedBodyNodes(TX3DRootNode& body, const TX3DInterfaceDeclarationList& interface)
{
    if (HoldsScript(body))
        return;
    // The root and its own nodes stay copies: the first becomes the
    // instance, which takes a name and the links of the expansion.
    m_decided.insert(&body);
    for (std::int32_t i = 0; i < body.FdChildren->Count(); ++i)
        if (TX3DNode* child = body.FdChildren->GetItem(i))
            m_decided.insert(child);
    for (std::int32_t i = 0; i < body.FdChildren->Count(); ++i)
        if (TX3DNode* child = body.FdChildren->GetItem(i))
            child->EnumerateAllChildren([this](TX3DNode*, TX3DNode* below) { Decide(below); });
    FindTwins(body, interface);
}

bool TX3DSharedBodyNodes::Decide(TX3DNode* node)
{
    if (!m_decided.insert(node).second)
        return m_shared.count(node) != 0;
    // Every child is decided, so that shareable parts below a copied node are found too.
    bool shareable = ShareableAlone(*node);
    node->EnumerateAllChildren([&](TX3DNode*, TX3DNode* child) { shareable = Decide(child) && shareable; });
    if (shareable)
        m_shared.insert(node);
    return shareable;
}

// ---------------------------------------------------------------------------
// Twins

namespace {

// The IS clauses of the field bring in values of initializeOnly interface
// fields only, and it holds no nodes through one.
bool IsClausesBringInFixedValues(const TX3DField& field, const TX3DInterfaceDeclarationList& interface)
{
    if (field.IsClauseNamesCount() == 0)
        return true;
    if (X3DNodeValued(field) != TX3DNodeValued::None)
        return false;
    for (int i = 0; i < field.IsClauseNamesCount(); ++i) {
        const TX3DField* declared = interface.FindFieldByName(field.IsClauseNames(i));
        if (!declared || declared->Exposed())
            return false;
    }
    return true;
}

// The node on its own may have twins: nothing reaches it apart from them.
bool TwinCandidate(const TX3DNode& node, const TX3DInterfaceDeclarationList& interface)
{
    if (!UnnamedAndPassive(node))
        return false;
    for (std::int32_t i = 0; i < node.Fields().Count(); ++i) {
        const TX3DField& field = *node.Fields().Items(i);
        if (field.ParentInterfaceDeclaration() || !IsClausesBringInFixedValues(field, interface))
            return false;
        for (const bool inEvent : {true, false})
            if (const TX3DEvent* event = field.MadeExposedEvent(inEvent);
                event && (event->IsClauseNamesCount() > 0 || event->HasReceivers()))
                return false;
    }
    return true;
}

bool SameIsClauses(const TX3DFieldOrEvent& a, const TX3DFieldOrEvent& b)
{
    if (a.IsClauseNamesCount() != b.IsClauseNamesCount())
        return false;
    for (int i = 0; i < a.IsClauseNamesCount(); ++i)
        if (a.IsClauseNames(i) != b.IsClauseNames(i))
            return false;
    return true;
}

// Nodes of one class and the same nodes below them, in field order, share
// a key; only their other values are left to compare.
struct TTwinKeyHash {
    std::size_t operator()(const std::vector<const void*>& key) const
    {
        std::size_t hash = key.size();
        for (const void* item : key)
            hash = hash * 1000003u ^ std::hash<const void*>()(item);
        return hash;
    }
};

// A body of thousands of nodes of one class with nothing below them
// compares each with at most this many candidates: the search stays linear.
constexpr std::size_t MaxCandidatesPerKey = 16;

}  // namespace

TX3DNode* TX3DSharedBodyNodes::TwinOf(const TX3DNode* node) const
{
    const auto found = m_twinOf.find(node);
    return found == m_twinOf.end() ? nullptr : found->second;
}

const TX3DNode* TX3DSharedBodyNodes::Representative(const TX3DNode* node) const
{
    const TX3DNode* twin = TwinOf(node);
    return twin ? twin : node;
}

bool TX3DSharedBodyNodes::MergesTwinsIn(const TX3DNode& instance) const
{
    if (m_twinOf.empty())
        return false;
    // The instance's own interface decides what its IS clauses tie (an
    // EXTERNPROTO may declare exposed what the PROTO does not).
    for (const std::string& name : m_twinInterfaceNames) {
        const std::int32_t index = instance.Fields().IndexOfName(name);
        if (index < 0)
            return false;
        const TX3DField& field = *instance.Fields().Items(index);
        if (field.Exposed() || field.IsClauseNamesCount() > 0)
            return false;
    }
    return true;
}

bool TX3DSharedBodyNodes::SameValues(const TX3DNode& node, const TX3DNode& twin) const
{
    if (node.NodeClass() != twin.NodeClass() || node.Fields().Count() != twin.Fields().Count()
        || node.Events().Count() != twin.Events().Count() || Contains(&node) != Contains(&twin)
        || node.BaseUrl.Text() != twin.BaseUrl.Text())
        return false;
    for (std::int32_t i = 0; i < node.Fields().Count(); ++i) {
        const TX3DField& a = *node.Fields().Items(i);
        const TX3DField& b = *twin.Fields().Items(i);
        if (a.Name() != b.Name() || a.ValueFromIsClause != b.ValueFromIsClause || !SameIsClauses(a, b))
            return false;
        // The nodes held are compared through the key.
        if (X3DNodeValued(a) == TX3DNodeValued::None && !a.Equals(b, 0))
            return false;
    }
    for (std::int32_t i = 0; i < node.Events().Count(); ++i)
        if (node.Events().Items(i)->Name() != twin.Events().Items(i)->Name())
            return false;
    return true;
}

void TX3DSharedBodyNodes::FindTwins(TX3DRootNode& body, const TX3DInterfaceDeclarationList& interface)
{
    // The body's own nodes are never twins: the first becomes the instance.
    std::unordered_set<const TX3DNode*> visited{&body};
    for (std::int32_t i = 0; i < body.FdChildren->Count(); ++i)
        visited.insert(body.FdChildren->GetItem(i));
    std::unordered_map<std::vector<const void*>, std::vector<TX3DNode*>, TTwinKeyHash> candidates;
    std::vector<const void*> key;
    // Below first, so that a node's key holds the representatives of what it holds.
    auto visit = [&](auto& self, TX3DNode* node) -> void {
        if (!visited.insert(node).second)
            return;
        node->EnumerateAllChildren([&](TX3DNode*, TX3DNode* child) { self(self, child); });
        if (!TwinCandidate(*node, interface))
            return;
        key.assign(1, node->NodeClass());
        for (std::int32_t i = 0; i < node->Fields().Count(); ++i) {
            TX3DField& field = *node->Fields().Items(i);
            // Each node-valued field's nodes follow its place (never an address of a node).
            const void* place = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i) + 1);
            switch (X3DNodeValued(field)) {
            case TX3DNodeValued::None: break;
            case TX3DNodeValued::Single:
                key.push_back(place);
                key.push_back(Representative(static_cast<TSFNode&>(field).Value()));
                break;
            case TX3DNodeValued::Multiple: {
                const TMFNode& list = static_cast<TMFNode&>(field);
                key.push_back(place);
                for (std::int32_t k = 0; k < list.Count(); ++k)
                    key.push_back(Representative(list.GetItem(k)));
                break;
            }
            }
        }
        std::vector<TX3DNode*>& earlier = candidates[key];
        for (TX3DNode* candidate : earlier)
            if (SameValues(*node, *candidate)) {
                m_twinOf.emplace(node, candidate);
                return;
            }
        if (earlier.size() < MaxCandidatesPerKey)
            earlier.push_back(node);
    };
    for (std::int32_t i = 0; i < body.FdChildren->Count(); ++i)
        if (TX3DNode* child = body.FdChildren->GetItem(i))
            child->EnumerateAllChildren([&](TX3DNode*, TX3DNode* below) { visit(visit, below); });
    for (const auto& [node, twin] : m_twinOf)
        for (std::int32_t i = 0; i < node->Fields().Count(); ++i) {
            const TX3DField& field = *node->Fields().Items(i);
            for (int k = 0; k < field.IsClauseNamesCount(); ++k)
                if (std::find(m_twinInterfaceNames.begin(), m_twinInterfaceNames.end(), field.IsClauseNames(k))
                    == m_twinInterfaceNames.end())
                    m_twinInterfaceNames.push_back(field.IsClauseNames(k));
        }
}
