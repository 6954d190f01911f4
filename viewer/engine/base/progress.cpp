#include "viewer/engine/base/progress.h"

#include "viewer/engine/base/core_utils.h"

void TProgress::Init(std::uint32_t max, const std::string& title, bool delayUserInterface)
{
    Check(!m_active, "TProgress.Init error: progress is already active");
    m_active = true;
    if (!UserInterface) {
        m_active = false;
        Check(false, "TProgress.Init error: UserInterface not initialized");
    }
    m_position = 0;
    m_max = max < 1 ? 1 : max;
    m_title = title;
    m_lastUpdatePos = 0;
    m_lastUpdateTick = GetTickCount();
    m_displayDelayed = delayUserInterface;
    try {
        if (!m_displayDelayed)
            UserInterface->Init(*this);
        if (max < m_max)
            Step(1);
    } catch (...) {
        Fini();
        throw;
    }
}

void TProgress::Step(std::uint32_t stepSize)
{
    std::uint64_t position = static_cast<std::uint64_t>(m_position) + stepSize;
    m_position = position > m_max ? m_max : static_cast<std::uint32_t>(position);
    if (m_displayDelayed) {
        if (TimeTickDiff(m_lastUpdateTick, GetTickCount()) <= UpdateDelay)
            return;
        UserInterface->Init(*this);
        m_displayDelayed = false;
    }
    // (Position - last) / Max > 1 / UpdatePart, in integers.
    std::uint64_t moved = m_position - m_lastUpdatePos;
    if (moved * UpdatePart <= m_max)
        return;
    TMilisecTime now = GetTickCount();
    if (TimeTickDiff(m_lastUpdateTick, now) > UpdateDelay) {
        m_lastUpdatePos = m_position;
        m_lastUpdateTick = now;
        UserInterface->Update(*this);
    }
}

void TProgress::SetPosition(std::uint32_t value)
{
    if (value > m_position)
        Step(value - m_position);
}

void TProgress::Fini()
{
    Check(m_active, "TProgress.Fini error: progress is not active");
    m_active = false;
    if (m_displayDelayed)
        return;
    if (m_lastUpdatePos < m_position)
        UserInterface->Update(*this);
    UserInterface->Fini(*this);
}

TProgressNullInterface& ProgressNullInterface()
{
    static TProgressNullInterface instance;
    return instance;
}

TProgress& Progress()
{
    static TProgress& instance = *[] {
        static TProgress progress;
        progress.UserInterface = &ProgressNullInterface();
        return &progress;
    }();
    return instance;
}
