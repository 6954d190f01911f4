// The simple walks of the node graph: all or only the active children,
// nodes of one class or name, the first such node, whether a node is
// present, and the replacement of children through a handler.
#include "viewer/engine/x3d/x3d_node.h"

#include "viewer/engine/x3d/fields/x3d_node_fields.h"

namespace {

// Leave the walk at the first hit; caught by the operation that raised them.
class BreakTryFindNode : public TCodeBreaker {
public:
    explicit BreakTryFindNode(TX3DNode* node) : FoundNode(node) { }
    const char* ClassName() const override { return "BreakTryFindNode"; }
    TX3DNode* FoundNode;
};
ZIDARI_BREAKER_CLASS(BreakIsNodePresent, TCodeBreaker);

}  // namespace

void TX3DNode::EnumerateAllChildren(const TX3DNodeChildHandler& handler)
{
    for (std::int32_t i = 0; i < Vrml1ChildrenCount(); ++i)
        handler(this, m_rare->Vrml1Children.Items(i));
    for (std::int32_t f = 0; f < m_fields.Count(); ++f) {
        TX3DField* field = m_fields.Items(f);
        if (auto* sf = AsSFNode(field)) {
            if (sf->Value())
                handler(this, sf->Value());
        } else if (auto* mf = AsMFNode(field)) {
            for (std::int32_t i = 0; i < mf->Count(); ++i)
                if (TX3DNode* child = mf->GetItem(i))
                    handler(this, child);
        }
    }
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
        if (auto* sf = dynamic_cast<TSFNode*>(field)) {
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
        } else if (auto* mf = dynamic_cast<TMFNode*>(field)) {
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
