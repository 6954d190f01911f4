#include "viewer/engine/scene/bindable_stacks.h"

#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

template <class TNode>
TTypedBindableStack<TNode>::TTypedBindableStack(TZidariSceneCore* ownerScene)
    : TX3DBindableStack(ownerScene), m_scene(ownerScene)
{
}

template <class TNode> TNode* TTypedBindableStack<TNode>::TopNode() const
{
    return TopAs<TNode>();
}

template class TTypedBindableStack<TAbstractBackgroundNode>;
template class TTypedBindableStack<TFogNode>;
template class TTypedBindableStack<TNavigationInfoNode>;
template class TTypedBindableStack<TAbstractViewpointNode>;

void TNavigationInfoStack::BoundChanged()
{
    Scene()->UpdateHeadlightOnFromNavigationInfo();
    TX3DBindableStack::BoundChanged();
}

void TViewpointStack::BoundChanged()
{
    Scene()->ViewpointBound();
    TX3DBindableStack::BoundChanged();
}
