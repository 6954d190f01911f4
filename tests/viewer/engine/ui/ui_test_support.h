// A container without a window for the UI tests: the mouse position,
// held buttons, GL state, size and idle clock are set by the test, and
// cursor and redraw requests are counted.
#pragma once

#include "viewer/engine/ui/gl_container.h"

#include <string>
#include <vector>

class TFakeContainer : public TGLContainer {
public:
    explicit TFakeContainer(bool glInitialized = true) : TGLContainer(nullptr), GLReady(glInitialized) { }

    bool GLReady;
    std::uint32_t W = 200, H = 100;
    std::int32_t X = 0, Y = 0;
    TMouseButtons Buttons = 0;
    TKeysPressed Keys;
    TFramesPerSecond Frames;
    float SecondsPassed = 0.03f;
    TTimerResult StartTime = 0;
    std::vector<TMouseCursor> Cursors;
    int Invalidates = 0;

    // Moves the mouse as the window does: the event first, then the new position.
    void MoveMouse(std::int32_t x, std::int32_t y)
    {
        EventMouseMove(x, y);
        X = x;
        Y = y;
    }
    // Milliseconds on the idle clock.
    void IdleAt(std::int64_t milliseconds)
    {
        StartTime = milliseconds * TimerFrequency() / 1000;
        EventIdle();
    }

    void SetCursor(TMouseCursor value) override { Cursors.push_back(value); }
    void Invalidate() override { ++Invalidates; }
    bool GLInitialized() override { return GLReady; }
    std::uint32_t Width() override { return W; }
    std::uint32_t Height() override { return H; }
    TRectangle Rect() override { return Rectangle(0, 0, W, H); }
    std::int32_t MouseX() override { return X; }
    std::int32_t MouseY() override { return Y; }
    void SetMousePosition(std::int32_t x, std::int32_t y) override
    {
        X = x;
        Y = y;
    }
    std::uint32_t Dpi() override { return 96; }
    TMouseButtons MousePressed() override { return Buttons; }
    TKeysPressed* Pressed() override { return &Keys; }
    TFramesPerSecond& Fps() override { return Frames; }
    float FpsSecondsPassed() override { return SecondsPassed; }
    TTimerResult FpsUpdateStartTime() override { return StartTime; }
};

// A control covering a rectangle (container pixels, Y from the bottom)
// that logs what it receives.
class TRecordingControl : public TUIControl {
public:
    TRecordingControl(std::string name, TRectangle area, std::vector<std::string>* log = nullptr)
        : TUIControl(nullptr), Tag(std::move(name)), Area(area), Log(log)
    {
    }

    std::string Tag;
    TRectangle Area;
    std::vector<std::string>* Log;
    bool HandlePress = true;
    bool HandleRelease = true;
    bool HandleMove = true;
    bool ClearsHandleInput = false;
    bool RemoveSelfOnPress = false;
    bool HasTooltip = false;
    TRenderStyle Style = rs2D;
    int Opens = 0, Closes = 0, Resizes = 0, Draws = 0;
    std::vector<bool> IdleInputs;
    std::vector<float> Mouse3dSeconds;

    void Note(const std::string& what)
    {
        if (Log)
            Log->push_back(Tag + ":" + what);
    }
    bool PositionInside(std::int32_t x, std::int32_t y) override
    {
        return Container() && Area.Contains(x, static_cast<std::int32_t>(Container()->Height()) - y);
    }
    bool Press(const TInputEvent&) override
    {
        Note("press");
        if (RemoveSelfOnPress)
            Container()->Controls().Remove(this);
        return HandlePress;
    }
    bool Release(const TInputEvent&) override
    {
        Note("release");
        return HandleRelease;
    }
    bool MouseMove(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override
    {
        Note("move");
        return HandleMove;
    }
    void Idle(float, bool& handleInput) override
    {
        IdleInputs.push_back(handleInput);
        if (ClearsHandleInput)
            handleInput = false;
    }
    bool Mouse3dTranslation(double, double, double, double, float seconds) override
    {
        Mouse3dSeconds.push_back(seconds);
        return true;
    }
    bool TooltipExists() override { return HasTooltip; }
    TRenderStyle DrawStyle() override { return Style; }
    void Draw() override
    {
        ++Draws;
        Note("draw");
    }
    void GLContextOpen() override
    {
        ++Opens;
        TUIControl::GLContextOpen();
    }
    void GLContextClose() override
    {
        ++Closes;
        TUIControl::GLContextClose();
    }
    void ContainerResize(std::uint32_t, std::uint32_t) override { ++Resizes; }
};
