// What fields and events need of the scene and of the node that owns them.
// The scene core derives its scene from TX3DEventsEngine; the node class
// implements IX3DFieldParentNode.
#pragma once

#include "viewer/engine/base/bindable_stack.h"
#include "viewer/engine/x3d/fields/x3d_time.h"

#include <string>

class TX3DField;

class TX3DEventsEngine {
public:
    virtual ~TX3DEventsEngine() = default;
    // A field of a node in this scene changed: update what its change flags name.
    virtual void ChangedField(TX3DField* field) = 0;
    // The time stamp of sends made without an explicit time.
    virtual TX3DTime CurrentTime() const = 0;
    // Brackets a batch of changes (Inline reloads).
    virtual void BeginChangesSchedule() = 0;
    virtual void EndChangesSchedule() = 0;
    // The graph below a node changed without a field telling (an Inline
    // loaded or freed its file): what the scene built from it must be
    // rebuilt, at the end of the current batch.
    virtual void RequestRebuild() { }

    // The bindable stacks, where set_bind events of the scene's nodes go;
    // null for a scene that binds no nodes of the kind.
    virtual TX3DBindableStackBasic* ViewpointStack() { return nullptr; }
    virtual TX3DBindableStackBasic* NavigationInfoStack() { return nullptr; }
    virtual TX3DBindableStackBasic* BackgroundStack() { return nullptr; }
    virtual TX3DBindableStackBasic* FogStack() { return nullptr; }
    // Something visible other than geometry changed (a background or fog was bound).
    virtual void VisibleChangeHere() { }
    // Runs the handler the application registered under the name for
    // compiled Script nodes; an unknown name does nothing. value may be null.
    virtual void RunNamedScriptHandler(const std::string& handlerName, const TX3DField* value) { }
};

class IX3DFieldParentNode {
public:
    // The scene the node belongs to; null outside a scene.
    virtual TX3DEventsEngine* Scene() const = 0;
    // For messages: the type name, with the node name in parentheses when named.
    virtual std::string DisplayName() const = 0;

protected:
    ~IX3DFieldParentNode() = default;
};
