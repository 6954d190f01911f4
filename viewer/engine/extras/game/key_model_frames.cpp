#include "viewer/engine/extras/game/key_model_frames.h"

#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"

namespace {

[[noreturn]] void Different(std::string_view format, std::initializer_list<TFormatArg> args)
{
    throw EModelsStructureDifferent(Format(format, args));
}

void CheckFieldsStructurallyEqual(TX3DNode* model1, TX3DNode* model2, std::int32_t index, double epsilon)
{
    TX3DField* f1 = model1->Field(index);
    TX3DField* f2 = model2->Field(index);
    if (f1->FieldClass() != f2->FieldClass())
        Different("Different type of field number %d in nodes: \"%s\" and \"%s\"",
                  {index, f1->ClassName(), f2->ClassName()});

    if (auto* s1 = dynamic_cast<TSFNode*>(f1)) {
        auto* s2 = static_cast<TSFNode*>(f2);
        if (s1->Value() && s2->Value())
            CheckNodesStructurallyEqual(s1->Value(), s2->Value(), epsilon);
        else if (s1->Value() || s2->Value())
            Different("Field \"%s\" of type SFNode is once NULL and once not-NULL", {f1->Name()});
        return;
    }
    if (auto* m1 = dynamic_cast<TMFNode*>(f1)) {
        auto* m2 = static_cast<TMFNode*>(f2);
        if (m1->Count() != m2->Count())
            Different("Different number of children in MFNode fields: \"%d\" and \"%d\"", {m1->Count(), m2->Count()});
        for (std::int32_t i = 0; i < m1->Count(); ++i)
            CheckNodesStructurallyEqual(m1->GetItem(i), m2->GetItem(i), epsilon);
        return;
    }
    if (f1->CanAssignLerp()) {
        // Interpolable values may differ; only the item counts must match.
        if (auto* mult1 = dynamic_cast<TX3DMultField*>(f1)) {
            try {
                mult1->CheckCountEqual(static_cast<const TX3DMultField&>(*f2));
            } catch (const EX3DMultFieldDifferentCount& e) {
                throw EModelsStructureDifferent(e.Message());
            }
        }
        return;
    }
    // Inlined content takes part as the children, whatever file it came from.
    if (dynamic_cast<TInlineNode*>(model1) && f1->Name() == "url")
        return;
    if (!f1->Equals(*f2, epsilon))
        Different("Fields \"%s\" (class \"%s\") are not equal", {f1->Name(), f1->ClassName()});
}

}  // namespace

void CheckNodesStructurallyEqual(TX3DNode* model1, TX3DNode* model2, double equalityEpsilon)
{
    if (model1->NodeClass() != model2->NodeClass())
        Different("Different nodes classes: \"%s\" and \"%s\"", {model1->ClassName(), model2->ClassName()});

    if (auto* inline1 = dynamic_cast<TInlineNode*>(model1)) {
        inline1->LoadInlined(false);
        static_cast<TInlineNode*>(model2)->LoadInlined(false);
    }

    if (model1->NodeName != model2->NodeName)
        Different("Different names of nodes: \"%s\" and \"%s\"", {model1->NodeName, model2->NodeName});
    // Equal base URLs are the ones that resolve a relative URL alike; the same text does so
    // without resolving (which asks the system for the working folder each time).
    if (model1->BaseUrl.Text() != model2->BaseUrl.Text()
        && CombineURI(model1->BaseUrl.Text(), "test") != CombineURI(model2->BaseUrl.Text(), "test"))
        Different("BaseUrl of nodes different (will resolve relative URLs to different things): \"%s\" and \"%s\"",
                  {model1->BaseUrl.Text(), model2->BaseUrl.Text()});

    if (model1->Vrml1ChildrenCount() != model2->Vrml1ChildrenCount())
        Different("Different number of children in nodes: \"%d\" and \"%d\"",
                  {model1->Vrml1ChildrenCount(), model2->Vrml1ChildrenCount()});
    for (std::int32_t i = 0; i < model1->Vrml1ChildrenCount(); ++i)
        CheckNodesStructurallyEqual(model1->GetVrml1Child(i), model2->GetVrml1Child(i), equalityEpsilon);

    if (model1->FieldsCount() != model2->FieldsCount())
        Different("Different number of fields in nodes: \"%d\" and \"%d\"",
                  {model1->FieldsCount(), model2->FieldsCount()});
    for (std::int32_t i = 0; i < model1->FieldsCount(); ++i)
        CheckFieldsStructurallyEqual(model1, model2, i, equalityEpsilon);
}

bool NodesMerge(TX3DNode* model1, TX3DNode* model2, double equalityEpsilon)
{
    if (model1 == model2)
        return true;

    bool result = true;
    for (std::int32_t i = 0; i < model1->Vrml1ChildrenCount(); ++i) {
        if (NodesMerge(model1->GetVrml1Child(i), model2->GetVrml1Child(i), equalityEpsilon))
            model1->SetVrml1Child(i, model2->GetVrml1Child(i));
        else
            result = false;
    }
    if (!result)
        return false;

    // Every field is visited even after a difference, so every mergeable subgraph is shared.
    for (std::int32_t i = 0; i < model1->FieldsCount(); ++i) {
        TX3DField* f1 = model1->Field(i);
        TX3DField* f2 = model2->Field(i);
        if (auto* s1 = dynamic_cast<TSFNode*>(f1)) {
            auto* s2 = static_cast<TSFNode*>(f2);
            if (s1->Value()) {
                if (NodesMerge(s1->Value(), s2->Value(), equalityEpsilon))
                    s1->SetValue(s2->Value());
                else
                    result = false;
            }
        } else if (auto* m1 = dynamic_cast<TMFNode*>(f1)) {
            auto* m2 = static_cast<TMFNode*>(f2);
            for (std::int32_t j = 0; j < m1->Count(); ++j) {
                if (NodesMerge(m1->GetItem(j), m2->GetItem(j), equalityEpsilon))
                    m1->SetItem(j, m2->GetItem(j));
                else
                    result = false;
            }
        } else if (f1->CanAssignLerp()) {
            if (!f1->Equals(*f2, equalityEpsilon))
                result = false;
        }
    }
    return result;
}

TX3DNode* NodesLerp(TX3DNode* model1, TX3DNode* model2, double a)
{
    if (model1 == model2)
        return model1;

    // A fresh node of model1's class, name and base URL (root nodes have no class constructor).
    TX3DNodeDeepCopyState unused;
    TX3DNode* result = model1->DeepCopyCreate(unused);
    try {
        // Loaded before any child comes, so the interpolated content arrives
        // as the children and the node never reads its url.
        if (auto* inlineNode = dynamic_cast<TInlineNode*>(result))
            inlineNode->MarkLoadedFromChildren();

        for (std::int32_t i = 0; i < model1->Vrml1ChildrenCount(); ++i)
            result->AddVrml1Child(NodesLerp(model1->GetVrml1Child(i), model2->GetVrml1Child(i), a));

        // A node with fields of its own declarations has more than its class makes.
        const std::int32_t count = std::min(result->FieldsCount(), model1->FieldsCount());
        for (std::int32_t i = 0; i < count; ++i) {
            TX3DField* target = result->Field(i);
            TX3DField* f1 = model1->Field(i);
            TX3DField* f2 = model2->Field(i);
            if (auto* s = dynamic_cast<TSFNode*>(target)) {
                TX3DNode* v1 = static_cast<TSFNode*>(f1)->Value();
                TX3DNode* v2 = static_cast<TSFNode*>(f2)->Value();
                s->SetValue(v1 && v2 ? NodesLerp(v1, v2, a) : nullptr);
            } else if (auto* m = dynamic_cast<TMFNode*>(target)) {
                auto* m1 = static_cast<TMFNode*>(f1);
                auto* m2 = static_cast<TMFNode*>(f2);
                for (std::int32_t j = 0; j < m1->Count(); ++j)
                    m->Add(NodesLerp(m1->GetItem(j), m2->GetItem(j), a));
            } else if (target->CanAssignLerp()) {
                target->AssignLerp(a, *f1, *f2);
            } else {
                target->AssignValue(*f1);
            }
        }
    } catch (...) {
        TX3DNode::FreeWhenUnreferenced(result);
        throw;
    }
    return result;
}
