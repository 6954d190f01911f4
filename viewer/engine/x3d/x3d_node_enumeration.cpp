// The simple walks of the node graph: all or only the active children,
// nodes of one class or name, the first such node, whether a node is
// present, and the replacement of children through a handler.
#include "viewer/engine/x3d/x3d_node.h"

#include "viewer/engine/x3d/fields/x3d_node_fields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Leave the walk at the first hit; caught by the operation that raised them.
class BreakTryFindNode : public TCodeBreaker {
public:
    explicit BreakTryFindNode(TX3DNode* node) : FoundNode(node) { }
    const char* ClassName() const override { return "BreakTryFindNode"; }
    TX3DNode* FoundNode;
};
ZIDARI_BREAKER_CLASS(BreakIsNodePresent, TCodeBreaker);

// Where a node of a class keeps its node-valued fields among those its
// class tables make: the constructors make the tables' fields first, the
// ancestors' before the class's own, and reading adds the fields of an
// interface after them. A walk of a large graph then looks only at the
// fields that may hold nodes, not at every field of every node.
struct TNodeFieldsLayout {
    // The fields made from the tables, and which of them hold nodes.
    std::int32_t TableFields = 0;
    std::vector<std::int32_t> NodeValued;
    // False when the first node of the class seen does not lay its fields
    // out so (a constructor that makes fields of its own): all are looked at.
    bool Usable = false;

    explicit TNodeFieldsLayout(const TX3DNode& node)
    {
        std::vector<TX3DNodeClass> chain;
        for (TX3DNodeClass c = node.NodeClass(); c; c = c->Parent)
            chain.push_back(c);
        for (auto c = chain.rbegin(); c != chain.rend(); ++c)
            for (const TX3DFieldDescriptor& descriptor : (*c)->Fields) {
                if (descriptor.IsEvent())
                    continue;
                if (descriptor.Type->InheritsFrom(&TSFNode::ClassInfo)
                    || descriptor.Type->InheritsFrom(&TMFNode::ClassInfo))
                    NodeValued.push_back(TableFields);
                ++TableFields;
            }
        const TX3DFieldList& fields = node.Fields();
        if (fields.Count() < TableFields)
            return;
        std::size_t next = 0;
        for (std::int32_t f = 0; f < TableFields; ++f) {
            const bool listed = next < NodeValued.size() && NodeValued[next] == f;
            if (listed)
                ++next;
            if (listed != (X3DNodeValued(*fields.Items(f)) != TX3DNodeValued::None))
                return;
        }
        Usable = true;
    }
};

// Found once per class, and by a thread once more: a few slots by address
// answer nearly every node of a walk before the shared table.
const TNodeFieldsLayout& FieldsLayout(const TX3DNode& node)
{
    struct TRecent {
        TX3DNodeClass Class = nullptr;
        const TNodeFieldsLayout* Layout = nullptr;
    };
    thread_local std::array<TRecent, 64> recent;
    const TX3DNodeClass nodeClass = node.NodeClass();
    TRecent& slot = recent[(reinterpret_cast<std::uintptr_t>(nodeClass) / alignof(TX3DNodeClassInfo)) % recent.size()];
    if (slot.Class == nodeClass)
        return *slot.Layout;
    // Never freed, as the classes: nodes may be walked after the statics go.
    static auto& mutex = *new std::mutex;
    static auto& known = *new std::unordered_map<TX3DNodeClass, std::unique_ptr<const TNodeFieldsLayout>>;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<const TNodeFieldsLayout>& layout = known[nodeClass];
    if (!layout)
        layout = std::make_unique<const TNodeFieldsLayout>(node);
    slot = {nodeClass, layout.get()};
    return *layout;
}

void VisitNodeField(TX3DNode* parent, TX3DField* field, const TX3DNodeChildHandler& handler)
{
    switch (X3DNodeValued(*field)) {
    case TX3DNodeValued::None: break;
    case TX3DNodeValued::Single:
        if (TX3DNode* child = static_cast<TSFNode*>(field)->Value())
            handler(parent, child);
        break;
    case TX3DNodeValued::Multiple: {
        auto* mf = static_cast<TMFNode*>(field);
        for (std::int32_t i = 0; i < mf->Count(); ++i)
            if (TX3DNode* child = mf->GetItem(i))
                handler(parent, child);
        break;
    }
    }
}

}  // namespace

void TX3DNode::EnumerateAllChildren(const TX3DNodeChildHandler& handler)
{
    for (std::int32_t i = 0; i < Vrml1ChildrenCount(); ++i)
        handler(this, m_rare->Vrml1Children.Items(i));
    std::int32_t scanFrom = 0;
    const TNodeFieldsLayout& layout = FieldsLayout(*this);
    if (layout.Usable && m_fields.Count() >= layout.TableFields) {
        for (std::int32_t f : layout.NodeValued)
            VisitNodeField(this, m_fields.Items(f), handler);
        scanFrom = layout.TableFields;
    }
    for (std::int32_t f = scanFrom; f < m_fields.Count(); ++f)
        VisitNodeField(this, m_fields.Items(f), handler);
    if (IsPrototypeInstance()) {
        if (TX3DNode* source = InstanceSourceNode())
            handler(this, source);
        if (TX3DNode* helpers = InstanceHelpers())
            handler(this, helpers);
    }
}

void TX3DNode::EnumerateChildren(const TX3DNodeChildHandler& handler, bool onlyActive)
{
    if (onlyActive)
        EnumerateActiveChildren(handler);
    else
        EnumerateAllChildren(handler);
}

void TX3DNode::EnumerateNodesWalk(const TX3DNodeHandler& visit, bool onlyActive)
{
    visit(this);
    auto visitChild = [&](TX3DNode*, TX3DNode* child) {
        if (child)
            child->EnumerateNodesWalk(visit, onlyActive);
    };
    EnumerateChildren(visitChild, onlyActive);
}

void TX3DNode::EnumerateNodes(const TX3DNodeHandler& handler, bool onlyActive)
{
    EnumerateNodesWalk(handler, onlyActive);
}

void TX3DNode::EnumerateNodes(TX3DNodeClass nodeClass, const TX3DNodeHandler& handler, bool onlyActive)
{
    auto visit = [&](TX3DNode* node) {
        if (node->NodeClass()->InheritsFrom(nodeClass))
            handler(node);
    };
    EnumerateNodesWalk(visit, onlyActive);
}

void TX3DNode::EnumerateNodes(TX3DNodeClass nodeClass, std::string_view seekNodeName, const TX3DNodeHandler& handler,
                              bool onlyActive)
{
    auto visit = [&](TX3DNode* node) {
        if (node->NodeName == seekNodeName && node->NodeClass()->InheritsFrom(nodeClass))
            handler(node);
    };
    EnumerateNodesWalk(visit, onlyActive);
}

TX3DNode* TX3DNode::TryFindNode(TX3DNodeClass nodeClass, std::string_view nodeName, bool onlyActive)
{
    auto found = [](TX3DNode* node) { throw BreakTryFindNode(node); };
    try {
        EnumerateNodes(nodeClass, nodeName, found, onlyActive);
    } catch (const BreakTryFindNode& b) {
        return b.FoundNode;
    }
    return nullptr;
}

TX3DNode* TX3DNode::FindNode(TX3DNodeClass nodeClass, std::string_view nodeName, bool onlyActive)
{
    TX3DNode* node = TryFindNode(nodeClass, nodeName, onlyActive);
    if (!node)
        throw EX3DNotFound(Format("Node name \"%s\" not found", {nodeName}));
    return node;
}

bool TX3DNode::IsNodePresent(const TX3DNode* node, bool onlyActive)
{
    auto check = [node](TX3DNode* n) {
        if (n == node)
            throw BreakIsNodePresent();
    };
    try {
        EnumerateNodes(check, onlyActive);
    } catch (const BreakIsNodePresent&) {
        return true;
    }
    return false;
}

std::int32_t TX3DNode::ReplaceChildNodes(const TX3DNodeReplaceHandler& handler)
{
    std::int32_t result = 0;
    // A new node goes in before the old one leaves: it may live only below the old one.
    std::int32_t i = 0;
    while (i < Vrml1ChildrenCount()) {
        TX3DNode* child = m_rare->Vrml1Children.Items(i);
        TX3DNode* replacement = child;
        handler(this, replacement);
        if (replacement == child) {
            result += child->ReplaceChildNodes(handler);
            ++i;
            continue;
        }
        ++result;
        if (replacement) {
            InsertVrml1Child(i, replacement);
            RemoveVrml1Child(i + 1);
            ++i;
        } else {
            RemoveVrml1Child(i);
        }
    }
    for (std::int32_t f = 0; f < m_fields.Count(); ++f) {
        TX3DField* field = m_fields.Items(f);
        const TX3DNodeValued kind = X3DNodeValued(*field);
        if (kind == TX3DNodeValued::Single) {
            auto* sf = static_cast<TSFNode*>(field);
            TX3DNode* child = sf->Value();
            if (!child)
                continue;
            TX3DNode* replacement = child;
            handler(this, replacement);
            if (replacement == child) {
                result += child->ReplaceChildNodes(handler);
            } else {
                sf->SetValue(replacement);
                ++result;
            }
        } else if (kind == TX3DNodeValued::Multiple) {
            auto* mf = static_cast<TMFNode*>(field);
            std::int32_t j = 0;
            while (j < mf->Count()) {
                TX3DNode* child = mf->GetItem(j);
                if (!child) {
                    ++j;
                    continue;
                }
                TX3DNode* replacement = child;
                handler(this, replacement);
                if (replacement == child) {
                    result += child->ReplaceChildNodes(handler);
                    ++j;
                    continue;
                }
                ++result;
                if (replacement) {
                    mf->Insert(j, replacement);
                    mf->Delete(j + 1);
                    ++j;
                } else {
                    mf->Delete(j);
                }
            }
        }
    }
    return result;
}
