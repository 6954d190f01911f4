// Progress of long engine operations through one process-wide object,
// which throttles the redraws of a replaceable user interface: not before
// UpdateDelay ms since the last one and not before the position moved by
// more than 1/UpdatePart of the range.
#pragma once

#include "viewer/engine/base/timing.h"

#include <cstdint>
#include <string>

class TProgress;

class TProgressUserInterface {
public:
    virtual ~TProgressUserInterface() = default;
    virtual void Init(TProgress& progress) = 0;
    virtual void Update(TProgress& progress) = 0;
    virtual void Fini(TProgress& progress) = 0;
};

// Shows nothing.
class TProgressNullInterface : public TProgressUserInterface {
public:
    void Init(TProgress&) override { }
    void Update(TProgress&) override { }
    void Fini(TProgress&) override { }
};

class TProgress {
public:
    TProgress() = default;

    // Not owned; must be set before Init.
    TProgressUserInterface* UserInterface = nullptr;
    std::uint32_t UpdatePart = 100;
    std::uint32_t UpdateDelay = 250;

    // Starts an operation; a maximum of 0 shows as complete at once.
    // ECheckFailed while active or without a user interface.
    void Init(std::uint32_t max, const std::string& title, bool delayUserInterface = false);
    // Advances, limited to Max.
    void Step(std::uint32_t stepSize = 1);
    // Advances to the value; a value at or below the position does nothing.
    void SetPosition(std::uint32_t value);
    // Ends the operation; ECheckFailed while idle.
    void Fini();

    std::uint32_t Max() const { return m_max; }
    std::uint32_t Position() const { return m_position; }
    const std::string& Title() const { return m_title; }
    bool Active() const { return m_active; }

private:
    std::uint32_t m_max = 1;
    std::uint32_t m_position = 0;
    std::uint32_t m_lastUpdatePos = 0;
    TMilisecTime m_lastUpdateTick = 0;
    bool m_displayDelayed = false;
    std::string m_title;
    bool m_active = false;
};

// The process-wide progress, with ProgressNullInterface as its user interface.
TProgress& Progress();
TProgressNullInterface& ProgressNullInterface();
