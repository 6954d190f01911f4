// The scene's four bindable stacks, typed by the kind of node they bind.
// The navigation and viewpoint stacks let the scene react to a new top
// before the listeners hear of it.
#pragma once

#include "viewer/engine/base/bindable_stack.h"

class TZidariSceneCore;
class TAbstractBackgroundNode;
class TFogNode;
class TNavigationInfoNode;
class TAbstractViewpointNode;

template <class TNode> class TTypedBindableStack : public TX3DBindableStack {
public:
    explicit TTypedBindableStack(TZidariSceneCore* ownerScene);
    TZidariSceneCore* Scene() const { return m_scene; }
    // The bound node; null when none.
    TNode* TopNode() const;

private:
    TZidariSceneCore* m_scene;
};

class TBackgroundStack : public TTypedBindableStack<TAbstractBackgroundNode> {
public:
    using TTypedBindableStack::TTypedBindableStack;
};

class TFogStack : public TTypedBindableStack<TFogNode> {
public:
    using TTypedBindableStack::TTypedBindableStack;
};

class TNavigationInfoStack : public TTypedBindableStack<TNavigationInfoNode> {
public:
    using TTypedBindableStack::TTypedBindableStack;
    // The headlight follows the new navigation info.
    void BoundChanged() override;
};

class TViewpointStack : public TTypedBindableStack<TAbstractViewpointNode> {
public:
    using TTypedBindableStack::TTypedBindableStack;
    void BoundChanged() override;
};
