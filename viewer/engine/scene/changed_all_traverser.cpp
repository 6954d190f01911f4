#include "viewer/engine/scene/changed_all_traverser.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/x3d_sparing_traversal.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_key_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

#include <typeindex>
#include <unordered_map>

namespace {

// Asked of nearly every node the traversal meets, so answered once per C++
// class: the cast to the interface climbs the class's whole hierarchy, with
// name comparisons, for every node that is not transforming.
bool IsTransformNode(const TX3DNode& node)
{
    static thread_local std::unordered_map<std::type_index, bool> answers;
    const auto [answer, added] = answers.try_emplace(std::type_index(typeid(node)), false);
    if (added)
        answer->second = X3DNodeSupports<ITransformNode>(node);
    return answer->second;
}

}  // namespace

void TChangedAllTraverser::TraverseNode(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack,
                                        const TTraverseParentInfo* parentInfo)
{
    if (IsTransformNode(*node) && !(m_stateBefore && m_stateBefore->SameAs(*stateStack.Top())))
        m_stateBefore = std::make_shared<TX3DGraphTraverseState>(*stateStack.Top());
    const std::optional<std::string> error = TraverseNodeSparingOthers(
        *node, stateStack, parentInfo,
        [this](TX3DNode* visited, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo* info,
               bool& intoChildren) { Handle(visited, stack, info, intoChildren); });
    if (error) {
        OwnerScene->m_activeLightsKnown = false;
        OnWarning(1, "VRML/X3D", *error);
    }
}

void TChangedAllTraverser::TraverseChildren(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack,
                                            const TTraverseParentInfo* parentInfo)
{
    const TTraverseParentInfo info{node, parentInfo};
    node->EnumerateActiveChildrenForTraverse(
        [&](TX3DNode*, TX3DNode* child) {
            if (child)
                TraverseNode(child, stateStack, &info);
        },
        stateStack);
}

void TChangedAllTraverser::TraverseChoices(TX3DNode* node, TMFNode& children, TShapeTreeGroup& chooser,
                                           std::int32_t chosen, TX3DGraphTraverseStateStack& stateStack,
                                           const TTraverseParentInfo* parentInfo)
{
    const TTraverseParentInfo info{node, parentInfo};
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        auto* member = new TShapeTreeGroup(OwnerScene);
        chooser.Members().Add(member);
        if (TX3DNode* child = children.GetItem(i)) {
            TChangedAllTraverser childTraverser(OwnerScene, member, Active && i == chosen);
            childTraverser.TraverseNode(child, stateStack, &info);
        }
    }
}

void TChangedAllTraverser::HandleBindable(TX3DNode* node, const TX3DGraphTraverseState& state)
{
    if (state.InsideInline > 0 || !Active)
        return;
    TZidariSceneCore& scene = *OwnerScene;
    if (X3DNodeAs<TAbstractBackgroundNode>(node)) {
        scene.BackgroundStack()->PushWhenEmpty(dynamic_cast<TX3DNodeIdentity*>(node), true);
    } else if (X3DNodeAs<TFogNode>(node)) {
        scene.FogStack()->PushWhenEmpty(dynamic_cast<TX3DNodeIdentity*>(node), true);
    } else if (X3DNodeAs<TNavigationInfoNode>(node)) {
        scene.NavigationInfoStack()->PushWhenEmpty(dynamic_cast<TX3DNodeIdentity*>(node), true);
    } else if (auto* viewpoint = X3DNodeAs<TAbstractViewpointNode>(node)) {
        if (scene.InitialViewpointName.empty() || scene.InitialViewpointName == node->NodeName) {
            if (scene.InitialViewpointIndex == scene.m_viewpointCounter)
                scene.ViewpointStack()->PushWhenEmpty(viewpoint, true);
            ++scene.m_viewpointCounter;
        }
        scene.m_viewpointNodes.push_back(viewpoint);
    }
}

void TChangedAllTraverser::Handle(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack,
                                  const TTraverseParentInfo* parentInfo, bool& traverseIntoChildren)
{
    TX3DGraphTraverseState& state = *stateStack.Top();
    TZidariSceneCore& scene = *OwnerScene;

    if (auto* geometry = X3DNodeAs<TAbstractGeometryNode>(node)) {
        TargetGroup->Members().Add(scene.MakeShape(geometry, new TX3DGraphTraverseState(state), parentInfo));
    } else if (auto* light = X3DNodeAs<TAbstractLightNode>(node)) {
        if (Active) {
            scene.m_activeLights.push_back({light, state.Transform});
            if (light->Scope() == lsWorld)
                if (TLightInstance instance = light->CreateLightInstance(state); instance.Node)
                    scene.m_sceneWideLights.Add(instance);
        }
    } else if (auto* switchNode = X3DNodeAs<TSwitchNode>(node)) {
        auto* group = new TShapeTreeSwitch(OwnerScene);
        group->ChoiceNode = switchNode;
        TargetGroup->Members().Add(group);
        TraverseChoices(node, *switchNode->FdChildren, *group, switchNode->FdWhichChoice->Value(), stateStack,
                        parentInfo);
        traverseIntoChildren = false;
        return;
    } else if (auto* lod = X3DNodeAs<TAbstractLODNode>(node)) {
        auto* group = new TShapeTreeLOD(OwnerScene);
        group->LevelNode = lod;
        group->InverseTransform = state.InvertedTransform;
        TargetGroup->Members().Add(group);
        scene.m_lodShapeTrees.push_back(group);
        // Until the camera is known the first level shows.
        group->ActiveLevel = 0;
        TraverseChoices(node, *lod->FdChildren, *group, group->ActiveLevel, stateStack, parentInfo);
        traverseIntoChildren = false;
        return;
    } else if (IsTransformNode(*node)) {
        auto* group = new TShapeTreeTransform(OwnerScene, m_stateBefore);
        group->GroupingNode = node;
        TargetGroup->Members().Add(group);
        TTransformInstancesList& instances =
            X3DNodeAs<TBillboardNode>(node) ? scene.m_billboardNodes : scene.m_transformNodes;
        instances.Instances(node, true)->push_back(group);
        TChangedAllTraverser inner(OwnerScene, group, Active);
        inner.TraverseChildren(node, stateStack, parentInfo);
        traverseIntoChildren = false;
        return;
    } else if (X3DNodeAs<TAbstractBindableNode>(node)) {
        HandleBindable(node, state);
    } else if (auto* proximitySensor = X3DNodeAs<TProximitySensorNode>(node)) {
        auto* instance = new TProximitySensorInstance(OwnerScene);
        instance->Sensor = proximitySensor;
        instance->InverseTransform = state.InvertedTransform;
        TargetGroup->Members().Add(instance);
        scene.m_proximitySensorInstances.push_back(instance);
    } else if (auto* visibilitySensor = X3DNodeAs<TVisibilitySensorNode>(node)) {
        auto* instance = new TVisibilitySensorInstance(OwnerScene);
        instance->Sensor = visibilitySensor;
        instance->SetTransform(state.Transform);
        TargetGroup->Members().Add(instance);
        scene.m_visibilitySensorInstances.Instances(node, true)->push_back(instance);
    } else if (Active && X3DNodeAs<TAbstractKeyDeviceSensorNode>(node)) {
        scene.m_keyDeviceSensors.AddIfAbsent(node);
    } else if (auto* screenEffect = X3DNodeAs<TScreenEffectNode>(node)) {
        // The renderer prepares the effect's shaders later, in the state found here.
        screenEffect->StateForShaderPrepare().Assign(state);
        scene.m_screenEffects.Add(node);
    }
    // The children go through TraverseNode, so an error in one of them
    // spares its siblings.
    if (traverseIntoChildren) {
        traverseIntoChildren = false;
        TraverseChildren(node, stateStack, parentInfo);
    }
}
