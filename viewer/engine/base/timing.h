// The engine's two clocks, tick comparisons that survive the counter's
// wrap-around, and the frame-rate measurement of the viewer's OpenGL control.
#pragma once

#include <cstdint>

// Milliseconds since the system started; wraps to 0 after 4294967295.
using TMilisecTime = std::uint32_t;
// High-resolution timer units (TimerFrequency per second).
using TTimerResult = std::int64_t;

TMilisecTime GetTickCount();
// second - first in unsigned 32-bit arithmetic: right across one wrap.
TMilisecTime TimeTickDiff(TMilisecTime first, TMilisecTime second);
TMilisecTime TimeTickSubtract(TMilisecTime a, TMilisecTime b);
// Whether second is at least delay milliseconds after first.
bool TimeTickSecondLater(TMilisecTime first, TMilisecTime second, TMilisecTime delay);

TTimerResult Timer();
TTimerResult TimerFrequency();

class TFramesPerSecond {
public:
    TFramesPerSecond();

    void RenderBegin();
    // Counts the frame; recalculates the rates at most once a second.
    void RenderEnd();
    // Sets UpdateSecondsPassed to the time since the previous update.
    void UpdateBegin();
    // The next UpdateBegin reports 0 seconds.
    void ZeroNextSecondsPassed() { m_zeroNextSecondsPassed = true; }

    // Frames per second counting only the time spent rendering.
    double OnlyRenderFps() const { return m_onlyRenderFps; }
    // Frames per second by the wall clock.
    double RealFps() const { return m_realFps; }
    float UpdateSecondsPassed() const { return m_updateSecondsPassed; }
    // Timer() at the start of the current idle step.
    TTimerResult UpdateStartTime() const { return m_lastUpdateTime; }

private:
    double m_onlyRenderFps = 30;
    double m_realFps = 30;
    float m_updateSecondsPassed = 1.0f / 30;
    bool m_zeroNextSecondsPassed = false;
    TTimerResult m_lastUpdateTime = 0;
    TMilisecTime m_framesRenderedLastTick = 0;  // last recalculation time; 0 at start
    TTimerResult m_renderStartTime = 0;
    std::int64_t m_framesRendered = 0;
    TTimerResult m_renderTime = 0;
};
