// A container without a window for the camera tests: the test sets the
// size, mouse position, held buttons and keys; counts of a camera's
// visible changes are kept by TChangeCounter.
#pragma once

#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/ui/ui_controls.h"

#include <gtest/gtest.h>

class TCameraTestContainer : public TUIContainer {
public:
    TCameraTestContainer() : TUIContainer(nullptr) { }

    std::uint32_t W = 200, H = 100;
    std::int32_t X = 0, Y = 0;
    TMouseButtons Buttons = 0;
    TKeysPressed Keys;
    TFramesPerSecond Frames;

    void SetCursor(TMouseCursor) override { }
    void EventRender() override { }
    void Invalidate() override { }
    bool GLInitialized() override { return true; }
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
};

class TChangeCounter {
public:
    explicit TChangeCounter(TInputListener& listener)
    {
        listener.OnVisibleChange = TListenerEvent::Of<TChangeCounter, &TChangeCounter::Changed>(this);
    }
    int Count = 0;

private:
    void Changed(TInputListener&) { ++Count; }
};

// Runs idle steps of a fixed length.
inline void IdleSteps(TCamera& camera, int steps, float secondsPassed)
{
    for (int i = 0; i < steps; ++i) {
        bool handleInput = true;
        camera.Idle(secondsPassed, handleInput);
    }
}

inline void ExpectVectorNear(const TVector3Single& actual, const TVector3Single& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual[0], expected[0], tolerance);
    EXPECT_NEAR(actual[1], expected[1], tolerance);
    EXPECT_NEAR(actual[2], expected[2], tolerance);
}
