// The OpenGL drawing of a UI container: a 3D pass over the controls that
// draw in 3D, then, only when something draws in 2D, a pass with a 2D
// projection in window pixels. Controls draw back to front (the front
// control last); the focus's tooltip and the container's OnDraw come after.
#pragma once

#include "viewer/engine/ui/ui_controls.h"

class TGLContainer : public TUIContainer {
public:
    using TUIContainer::TUIContainer;
    void EventRender() override;
};
