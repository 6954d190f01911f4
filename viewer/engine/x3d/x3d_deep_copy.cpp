// Deep copy of a node graph: every node reached is copied once, so a node
// shared in the source (DEF/USE) is shared in the copy; the routes, imports
// and exports of each node follow its copy.
#include "viewer/engine/x3d/x3d_node.h"

#include "viewer/engine/x3d/reading/x3d_import_export.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/reading/x3d_shared_body_nodes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

TX3DNode* TX3DNodeDeepCopyState::DeepCopy(TX3DNode* node)
{
    if (TX3DNode* copy = CopyOf(node))
        return copy;
    if (SharedNodes) {
        if (TX3DNode* twin = MergeTwins ? SharedNodes->TwinOf(node) : nullptr) {
            // Its copy stands for the twin too, also when the clauses of the
            // body's nodes are looked up.
            TX3DNode* copy = DeepCopy(twin);
            if (copy != twin)
                Add(node, copy);
            return copy;
        }
        if (SharedNodes->Contains(node))
            return node;
    }
    return node->DeepCopyCore(*this);
}

void TX3DNodeDeepCopyState::Add(TX3DNode* original, TX3DNode* copy)
{
    // At most half full, so that a search meets an empty slot soon.
    if (2 * (static_cast<std::size_t>(Originals.Count()) + 1) > m_index.size())
        Rehash(std::max<std::size_t>(16, 2 * m_index.size()));
    TIndexSlot& slot = m_index[SlotIndex(original)];
    if (!slot.Original)
        slot = {original, Originals.Count()};
    Originals.Add(original);
    Copies.Add(copy);
}

void TX3DNodeDeepCopyState::Reserve(std::int32_t count)
{
    std::size_t capacity = 16;
    while (capacity < 2 * static_cast<std::size_t>(std::max(count, 0)))
        capacity *= 2;
    if (capacity > m_index.size())
        Rehash(capacity);
    Originals.SetCapacity(std::max(Originals.Count(), count));
    Copies.SetCapacity(std::max(Copies.Count(), count));
}

TX3DNode* TX3DNodeDeepCopyState::CopyOf(const TX3DNode* original) const
{
    if (m_index.empty())
        return nullptr;
    const TIndexSlot& slot = m_index[SlotIndex(original)];
    return slot.Original ? Copies.Items(slot.Index) : nullptr;
}

std::size_t TX3DNodeDeepCopyState::SlotIndex(const TX3DNode* node) const
{
    // Nodes lie at least 16 bytes apart: the low bits say nothing.
    const std::size_t mask = m_index.size() - 1;
    const std::uint64_t spread = (reinterpret_cast<std::uintptr_t>(node) >> 4) * 0x9E3779B97F4A7C15ull;
    std::size_t i = static_cast<std::size_t>(spread >> 32) & mask;
    while (m_index[i].Original && m_index[i].Original != node)
        i = (i + 1) & mask;
    return i;
}

void TX3DNodeDeepCopyState::Rehash(std::size_t capacity)
{
    std::vector<TIndexSlot> old(capacity);
    old.swap(m_index);
    for (const TIndexSlot& slot : old)
        if (slot.Original)
            m_index[SlotIndex(slot.Original)] = slot;
}

TX3DNode* TX3DNode::DeepCopy()
{
    TX3DNodeDeepCopyState copyState;
    return copyState.DeepCopy(this);
}

TX3DNode* TX3DNode::DeepCopyCore(TX3DNodeDeepCopyState& copyState)
{
    std::unique_ptr<TX3DNode> result(DeepCopyCreate(copyState));
    TX3DNode& r = *result;
    // Recorded first, so every later reference to this node gets the copy.
    copyState.Add(this, &r);
    // On an error the unique pointer frees the copy with what hangs on it.
    {
        const TX3DNodeRareParts& rare = Rare();
        for (TX3DNode* child : rare.Vrml1Children)
            r.AddVrml1Child(copyState.DeepCopy(child));

        r.SetDeclarationAccessTypes(rare.DeclarationAccessTypes);
        if (TX3DInterfaceDeclarationList* declarations = rare.InterfaceDeclarations.get())
            for (std::int32_t i = 0; i < declarations->Count(); ++i) {
                TX3DInterfaceDeclaration* copy = declarations->Items(i)->DeepCopy(&r, copyState);
                r.m_rare->InterfaceDeclarations->Add(copy);
                r.InterfaceDeclarationAdded(copy);
            }

        for (std::int32_t i = 0; i < m_fields.Count(); ++i) {
            TX3DField* source = m_fields.Items(i);
            if (source->ParentInterfaceDeclaration())
                continue;
            TX3DField* target = r.m_fields.Items(i);
            target->Assign(*source);
            if (const TX3DNodeValued kind = X3DNodeValued(*target); kind == TX3DNodeValued::Single) {
                auto* sf = static_cast<TSFNode*>(target);
                if (TX3DNode* value = sf->Value())
                    sf->SetValue(copyState.DeepCopy(value));
            } else if (kind == TX3DNodeValued::Multiple) {
                auto* mf = static_cast<TMFNode*>(target);
                for (std::int32_t j = 0; j < mf->Count(); ++j)
                    if (TX3DNode* item = mf->GetItem(j))
                        mf->SetItem(j, copyState.DeepCopy(item));
            }
            if (source->Exposed()) {
                // An instance's interface field that passes its input to the body stays so.
                target->SetExposedEventsLinked(source->ExposedEventsLinked());
                // An event not made yet has nothing of its own to copy: the
                // copy's is made from the field's names when first asked for.
                for (const bool inEvent : {true, false})
                    if (const TX3DEvent* event = source->MadeExposedEvent(inEvent))
                        target->ExposedEvents(inEvent)->Assign(*event);
            }
        }
        for (std::int32_t i = 0; i < m_events.Count(); ++i) {
            TX3DEvent* source = m_events.Items(i);
            if (!source->ParentInterfaceDeclaration())
                r.m_events.Items(i)->Assign(*source);
        }

        for (std::int32_t i = 0; i < rare.Routes.Count(); ++i)
            r.Routes().Add(rare.Routes[i]->DeepCopy(copyState));
        for (TX3DFileItem* item : rare.ImportItems)
            r.ImportItems().Add(static_cast<TX3DImport*>(item)->DeepCopy());
        for (TX3DFileItem* item : rare.ExportItems)
            r.ExportItems().Add(static_cast<TX3DExport*>(item)->DeepCopy());

        if (const TX3DInstanceLinks& links = rare.Instance; links.IsPrototypeInstance) {
            r.SetInstanceLinks({.IsPrototypeInstance = true, .TakenOver = links.TakenOver});
            if (links.SourceNode)
                r.m_rare->Instance.SourceNode = copyState.DeepCopy(links.SourceNode);
            if (links.Helpers)
                r.m_rare->Instance.Helpers = copyState.DeepCopy(links.Helpers);
        }
        r.DefaultContainerField = DefaultContainerField;
    }
    return result.release();
}
