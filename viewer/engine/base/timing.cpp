#include "viewer/engine/base/timing.h"

#include "platform/monotonic_clock.h"

#include <chrono>

TMilisecTime GetTickCount()
{
    return platform::MillisecondsSinceBoot();
}

TMilisecTime TimeTickDiff(TMilisecTime first, TMilisecTime second)
{
    return second - first;
}

TMilisecTime TimeTickSubtract(TMilisecTime a, TMilisecTime b)
{
    return a - b;
}

bool TimeTickSecondLater(TMilisecTime first, TMilisecTime second, TMilisecTime delay)
{
    std::int64_t d = static_cast<std::int64_t>(second) - static_cast<std::int64_t>(delay);
    if (d >= 0)
        return first <= d;
    // The delay reaches back across a wrap of the counter.
    d += 4294967295LL;
    return first > second && first <= d;
}

TTimerResult Timer()
{
    // The monotonic clock always has a high-resolution counter here.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

TTimerResult TimerFrequency()
{
    return 1000000;
}

TFramesPerSecond::TFramesPerSecond()
{
    ZeroNextSecondsPassed();
}

void TFramesPerSecond::RenderBegin()
{
    m_renderStartTime = Timer();
}

void TFramesPerSecond::RenderEnd()
{
    ++m_framesRendered;
    m_renderTime += Timer() - m_renderStartTime;
    TMilisecTime now = GetTickCount();
    // Signed, so a counter that wrapped since the last recalculation waits.
    std::int64_t passed = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(m_framesRenderedLastTick);
    if (passed >= 1000) {
        m_realFps = 1000.0 * static_cast<double>(m_framesRendered) / static_cast<double>(passed);
        m_onlyRenderFps = m_renderTime > 0 ? static_cast<double>(m_framesRendered)
                * static_cast<double>(TimerFrequency()) / static_cast<double>(m_renderTime)
                                           : 0;
        m_framesRenderedLastTick = now;
        m_framesRendered = 0;
        m_renderTime = 0;
    }
}

void TFramesPerSecond::UpdateBegin()
{
    TTimerResult now = Timer();
    if (m_zeroNextSecondsPassed) {
        m_updateSecondsPassed = 0;
        m_zeroNextSecondsPassed = false;
    } else {
        m_updateSecondsPassed =
            static_cast<float>(static_cast<double>(now - m_lastUpdateTime) / static_cast<double>(TimerFrequency()));
    }
    m_lastUpdateTime = now;
}
