#include "viewer/engine/ui/gl_container.h"

#include "viewer/engine/base/gl/gl_features.h"

namespace {

bool Drawable(TUIControl& control)
{
    return control.GetExists() && control.GLInitialized();
}

}  // namespace

void TGLContainer::EventRender()
{
    TContainerControls& controls = Controls();
    bool need2D = false;
    for (std::int32_t i = controls.Count() - 1; i >= 0; --i) {
        TUIControl& control = *controls[i];
        if (!Drawable(control))
            continue;
        if (control.DrawStyle() == rs2D) {
            need2D = true;
        } else {
            glLoadIdentity();
            control.Draw();
        }
    }
    if (TooltipVisible() && Focus()) {
        if (Focus()->TooltipStyle() == rs2D) {
            need2D = true;
        } else {
            glLoadIdentity();
            Focus()->DrawTooltip();
        }
    }
    if (RenderStyle == rs2D) {
        need2D = true;
    } else {
        glLoadIdentity();
        if (OnDraw)
            OnDraw(*this);
    }
    if (!need2D)
        return;

    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    DisableScissor();
    GLEnableTexture(ttNone);
    SetViewportRect(Rect());
    SetOrthoProjection(0, static_cast<float>(Width()), 0, static_cast<float>(Height()), -1, 1);
    const auto prepare = [] {
        glLoadIdentity();
        SetRasterPos2D(0, 0);
    };
    for (std::int32_t i = controls.Count() - 1; i >= 0; --i) {
        TUIControl& control = *controls[i];
        if (Drawable(control) && control.DrawStyle() == rs2D) {
            prepare();
            control.Draw();
        }
    }
    if (TooltipVisible() && Focus() && Focus()->TooltipStyle() == rs2D) {
        prepare();
        Focus()->DrawTooltip();
    }
    if (RenderStyle == rs2D) {
        prepare();
        if (OnDraw)
            OnDraw(*this);
    }
}
