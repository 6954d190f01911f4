// A container without a window: a fixed size, no mouse or keys, for
// drawing the controls into an offscreen framebuffer (screenshots, tests).
#pragma once

#include "viewer/engine/ui/gl_container.h"

class TOffscreenContainer : public TGLContainer {
public:
    TOffscreenContainer(std::uint32_t width, std::uint32_t height)
        : TGLContainer(nullptr), m_width(width), m_height(height)
    {
    }

    // Where the pointer is taken to be (pixels, Y from the top).
    std::int32_t PointerX = 0, PointerY = 0;
    // Made true by the caller once the context is current.
    bool Opened = false;

    void SetCursor(TMouseCursor) override { }
    void Invalidate() override { }
    bool GLInitialized() override { return Opened; }
    std::uint32_t Width() override { return m_width; }
    std::uint32_t Height() override { return m_height; }
    TRectangle Rect() override { return Rectangle(0, 0, m_width, m_height); }
    std::int32_t MouseX() override { return PointerX; }
    std::int32_t MouseY() override { return PointerY; }
    void SetMousePosition(std::int32_t x, std::int32_t y) override
    {
        PointerX = x;
        PointerY = y;
    }
    std::uint32_t Dpi() override { return 96; }
    TMouseButtons MousePressed() override { return 0; }
    TKeysPressed* Pressed() override { return &m_keys; }
    TFramesPerSecond& Fps() override { return m_fps; }

private:
    std::uint32_t m_width, m_height;
    TKeysPressed m_keys;
    TFramesPerSecond m_fps;
};
