#include "viewer/engine/scene/transform_change_helper.h"

#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/x3d_sparing_traversal.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

namespace {

// Puts the cursor back when a nested walk ends, also on the way out of an error.
class TCursorRestore {
public:
    explicit TCursorRestore(TTransformChangeHelper::TCursor& cursor) : m_cursor(cursor), m_saved(cursor) { }
    ~TCursorRestore() { m_cursor = m_saved; }
    TCursorRestore(const TCursorRestore&) = delete;
    TCursorRestore& operator=(const TCursorRestore&) = delete;

private:
    TTransformChangeHelper::TCursor& m_cursor;
    TTransformChangeHelper::TCursor m_saved;
};

}  // namespace

void TTransformChangeHelper::WalkInstance(TShapeTreeGroup* instance, const TX3DGraphTraverseState& stateBefore)
{
    TX3DGraphTraverseStateStack stateStack;
    stateStack.Push(stateBefore);
    Cursor = {instance, 0};
    AnythingChanged = false;
    Inside = false;
    InactiveDepth = 0;
    TraverseNode(ChangingNode, stateStack);
}

template <class TMember> TMember* TTransformChangeHelper::NextMember()
{
    TShapeTreeGroup* group = Cursor.Group;
    if (!group || Cursor.Index >= group->Members().Count())
        throw EShapeTreeMismatch("Missing shape in Shapes tree");
    auto* member = dynamic_cast<TMember*>(group->Members().Items(Cursor.Index));
    if (!member)
        throw EShapeTreeMismatch("Missing shape in Shapes tree");
    ++Cursor.Index;
    return member;
}

void TTransformChangeHelper::TraverseNode(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack)
{
    if (node != ChangingNode && node->NodeClass()->TransformationChangeKind() == tcTransform)
        m_stateBefore.AssignTransform(*stateStack.Top());
    // The rebuild met the same content error, warned and skipped the rest of
    // the node: the tree holds nothing more of it either.
    TraverseNodeSparingOthers(*node, stateStack, nullptr,
                              [this](TX3DNode* visited, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*,
                                     bool& intoChildren) { HandleTransform(visited, stack, intoChildren); });
}

void TTransformChangeHelper::TraverseChildren(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack)
{
    node->EnumerateActiveChildrenForTraverse(
        [&](TX3DNode*, TX3DNode* child) {
            if (child)
                TraverseNode(child, stateStack);
        },
        stateStack);
}

void TTransformChangeHelper::WalkChoices(TX3DNode* node, TShapeTreeGroup& chooser, std::int32_t chosen,
                                         TX3DGraphTraverseStateStack& stateStack)
{
    auto* grouping = dynamic_cast<TAbstractX3DGroupingNode*>(node);
    if (!grouping)
        throw EShapeTreeMismatch("Missing shape in Shapes tree");
    TMFNode& children = *grouping->FdChildren;
    if (children.Count() != chooser.Members().Count())
        throw EShapeTreeMismatch("Missing shape in Shapes tree");
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        TCursorRestore restore(Cursor);
        Cursor = {dynamic_cast<TShapeTreeGroup*>(chooser.Members().Items(i)), 0};
        if (!Cursor.Group)
            throw EShapeTreeMismatch("Missing shape in Shapes tree");
        TX3DNode* child = children.GetItem(i);
        if (!child)
            continue;
        const bool inactive = i != chosen;
        if (inactive)
            ++InactiveDepth;
        try {
            TraverseNode(child, stateStack);
        } catch (...) {
            if (inactive)
                --InactiveDepth;
            throw;
        }
        if (inactive)
            --InactiveDepth;
    }
}

void TTransformChangeHelper::UpdateLight(TX3DNode* light, const TX3DGraphTraverseState& state)
{
    auto* lightNode = dynamic_cast<TAbstractLightNode*>(light);
    if (!lightNode)
        return;
    TShapeTreeIterator it(OwnerScene->ShapeTree(), false);
    while (it.Advance()) {
        TShape* shape = it.Current();
        TX3DGraphTraverseState* states[3] = {shape->SourceState(), shape->ProxyStateOrNil(true),
                                             shape->ProxyStateOrNil(false)};
        for (int s = 0; s < 3; ++s) {
            TX3DGraphTraverseState* shapeState = states[s];
            if (!shapeState || (s == 2 && shapeState == states[1]) || !shapeState->Lights())
                continue;
            for (TLightInstance& instance : *shapeState->Lights())
                if (instance.Node == light)
                    lightNode->UpdateLightInstanceState(instance, state);
        }
        OwnerScene->VisibleChangeHere(vcVisibleNonGeometry);
    }
    OwnerScene->SceneWideLightChanged(lightNode, &state);
    OwnerScene->MarkShadowMapsOfLight(light);
    OwnerScene->LightMoved(light);
}

void TTransformChangeHelper::UpdateSavedState(TShapeTreeTransform& member)
{
    if (member.SavedState().SameTransformAs(m_stateBefore))
        return;
    if (TX3DGraphTraverseState* sole = member.SoleSavedState()) {
        sole->AssignTransform(m_stateBefore);
        return;
    }
    auto& [old, changed] = m_replacedStates[&member.SavedState()];
    if (old == member.SharedSavedState() && changed->SameTransformAs(m_stateBefore)) {
        member.SetSavedState(changed);
        return;
    }
    old = member.SharedSavedState();
    changed = std::make_shared<TX3DGraphTraverseState>(member.SavedState());
    changed->AssignTransform(m_stateBefore);
    member.SetSavedState(changed);
}

void TTransformChangeHelper::HandleTransform(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack,
                                             bool& traverseIntoChildren)
{
    const TX3DGraphTraverseState& state = *stateStack.Top();
    // Every child goes through TraverseNode, which keeps the state in front of transforming nodes.
    traverseIntoChildren = false;
    switch (node->NodeClass()->TransformationChangeKind()) {
    case tcNone: TraverseChildren(node, stateStack); break;
    case tcTransform:
        if (node == ChangingNode) {
            Inside = true;
            TraverseChildren(node, stateStack);
        } else {
            auto* member = NextMember<TShapeTreeTransform>();
            UpdateSavedState(*member);
            TCursorRestore restore(Cursor);
            Cursor = {member, 0};
            TraverseChildren(node, stateStack);
        }
        break;
    case tcSwitch: {
        auto* member = NextMember<TShapeTreeSwitch>();
        auto* switchNode = dynamic_cast<TSwitchNode*>(node);
        WalkChoices(node, *member, switchNode ? switchNode->FdWhichChoice->Value() : -1, stateStack);
        break;
    }
    case tcLod: {
        auto* member = NextMember<TShapeTreeLOD>();
        if (Inside) {
            member->InverseTransform = state.InvertedTransform;
            OwnerScene->RefreshLodLevel(member);
        }
        WalkChoices(node, *member, member->ActiveLevel, stateStack);
        break;
    }
    case tcGeometry: {
        TShape* shape = NextMember<TShape>();
        shape->AssignTransformState(state);
        shape->ApplyChanges(InactiveDepth > 0, Changes);
        if (InactiveDepth == 0) {
            if (shape->IsVisible())
                OwnerScene->GeometryChanged(gcVisibleTransform, nullptr);
            if (shape->IsCollidable())
                OwnerScene->GeometryChanged(gcCollidableTransform, nullptr);
            AnythingChanged = true;
        }
        TraverseChildren(node, stateStack);
        break;
    }
    case tcBackground: AnythingChanged = true; break;
    case tcFog:
        if (InactiveDepth == 0)
            OwnerScene->VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
        break;
    case tcViewpoint:
        if (OwnerScene->ViewpointStack()->Top() == dynamic_cast<TX3DNodeIdentity*>(node)
            && OwnerScene->OnBoundViewpointMoved)
            OwnerScene->OnBoundViewpointMoved(OwnerScene);
        break;
    case tcLight: UpdateLight(node, state); break;
    case tcProximitySensor: {
        auto* instance = NextMember<TProximitySensorInstance>();
        instance->InverseTransform = state.InvertedTransform;
        if (InactiveDepth == 0 && OwnerScene->CameraViewReceived())
            OwnerScene->EvaluateProximitySensor(*instance);
        break;
    }
    case tcVisibilitySensor: NextMember<TVisibilitySensorInstance>()->SetTransform(state.Transform); break;
    default: throw EInternalError("HandleTransform: NodeTransformationChange?");
    }
}
