#include "viewer/engine/x3d/reading/x3d_shared_body_nodes.h"

#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/x3d_root_node.h"

namespace {

bool HasBehaviour(const TX3DNode& node)
{
    return node.IsPrototypeInstance() || node.NodeClass() == &TX3DPrototypeNode::ClassInfo
        || dynamic_cast<const TAbstractScriptNode*>(&node) || dynamic_cast<const TInlineNode*>(&node)
        || dynamic_cast<const TAbstractSensorNode*>(&node) || dynamic_cast<const TAbstractBindableNode*>(&node)
        || dynamic_cast<const TAbstractInterpolatorNode*>(&node) || dynamic_cast<const IX3DTimeDependentNode*>(&node);
}

// Connected to something of one instance, or able to send by itself.
bool Connected(const TX3DEvent& event)
{
    return event.IsClauseNamesCount() > 0 || event.HasReceivers() || !event.InEvent();
}

// The node on its own (not what lies below it) is the same in every instance.
bool ShareableAlone(const TX3DNode& node)
{
    if (!node.NodeName.empty() || HasBehaviour(node) || node.InterfaceDeclarations() || node.Vrml1ChildrenCount() > 0
        || node.Routes().Count() > 0 || node.Prototypes().Count() > 0 || node.ImportItems().Count() > 0
        || node.ExportItems().Count() > 0)
        return false;
    for (std::int32_t i = 0; i < node.Fields().Count(); ++i) {
        const TX3DField& field = *node.Fields().Items(i);
        if (field.IsClauseNamesCount() > 0 || field.ValueFromIsClause || field.ParentInterfaceDeclaration())
            return false;
        // An exposed event is made when something asks for it: an IS clause, a route.
        if (field.MadeExposedEvent(true) || field.MadeExposedEvent(false))
            return false;
    }
    for (std::int32_t i = 0; i < node.Events().Count(); ++i)
        if (Connected(*node.Events().Items(i)))
            return false;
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

TX3DSharedBodyNodes::TX3DSharedBodyNodes(TX3DRootNode& body)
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
