// The Time component: the handler that drives every time-dependent node
// (TimeSensor here, MovieTexture and AudioClip elsewhere) from startTime,
// stopTime, pauseTime, resumeTime, loop and the cycle interval, the two
// time field classes that refuse changes while the node runs, and
// TimeSensor, which turns the handler's cycle into fraction_changed.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_time.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TNodesManager;

// A startTime: ignored through its input event while the node is active.
class TSFTimeIgnoreWhenActive : public TSFTime {
    X3D_FIELD_CLASS(TSFTimeIgnoreWhenActive, TSFTime)
    void ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) override;
};

// A stopTime: ignored through its input event while the node is active and
// the value is not after startTime.
class TSFStopTime : public TSFTime {
    X3D_FIELD_CLASS(TSFStopTime, TSFTime)
    void ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) override;
};

// The active / paused state of one time-dependent node, advanced by the
// scene at every time step.
class TTimeDependentNodeHandler {
public:
    explicit TTimeDependentNodeHandler(TX3DNode* node) : Node(node) { }
    // The node's time fields and output events.
    void Link(TSFBool* loop, TSFTime* pauseTime, TSFTime* resumeTime, TSFTime* startTime, TSFTime* stopTime,
              TSFTimeEvent* elapsedTime, TSFBoolEvent* isActive, TSFBoolEvent* isPaused);

    TX3DNode* Node;
    std::function<double()> CycleInterval;
    TSFBool* FdLoop = nullptr;
    TSFTime* FdPauseTime = nullptr;
    TSFTime* FdResumeTime = nullptr;
    TSFTime* FdStartTime = nullptr;
    TSFTime* FdStopTime = nullptr;
    // None for nodes without an enabled field.
    TSFBool* FdEnabled = nullptr;
    TSFTimeEvent* EventElapsedTime = nullptr;
    TSFBoolEvent* EventIsActive = nullptr;
    TSFBoolEvent* EventIsPaused = nullptr;
    // None for nodes without a cycleTime event.
    TSFTimeEvent* EventCycleTime = nullptr;

    bool ActiveNow() const { return m_activeNow; }
    bool PausedNow() const { return m_pausedNow; }
    // Active time since the last start, pauses left out.
    double ElapsedSinceStart() const { return m_elapsedSinceStart; }
    // Time since the current cycle began.
    double ElapsedInCycle = 0;
    TX3DTime LastTime{};

    // Decides the state at the new time (from the start of time when reset)
    // and sends what changed; true when the node runs during this update.
    bool UpdateAtTime(const TX3DTime& newTime, bool resetTime, double timeIncrease);

private:
    // Each sends its event with LastTime when the value changes.
    void SetActiveNow(bool value);
    void SetPausedNow(bool value);
    void SetElapsedSinceStart(double value);

    bool m_activeNow = false;
    bool m_pausedNow = false;
    double m_elapsedSinceStart = 0;
};

#define X3D_FIELDS_TAbstractTimeDependentNode(FIELD, EVENT)                                                            \
    FIELD(TSFBool, Loop, "loop", atInputOutput, .Default = "FALSE")                                                    \
    FIELD(TSFTime, PauseTime, "pauseTime", atInputOutput, .Default = "0", .Flags = {chTimeControls})                   \
    FIELD(TSFTime, ResumeTime, "resumeTime", atInputOutput, .Default = "0", .Flags = {chTimeControls})                 \
    FIELD(TSFTimeIgnoreWhenActive, StartTime, "startTime", atInputOutput, .Default = "0", .Flags = {chTimeControls})   \
    FIELD(TSFStopTime, StopTime, "stopTime", atInputOutput, .Default = "0", .Flags = {chTimeControls})                 \
    EVENT(TSFTimeEvent, ElapsedTime, "elapsedTime", atOutputOnly)                                                      \
    EVENT(TSFBoolEvent, IsActive, "isActive", atOutputOnly)                                                            \
    EVENT(TSFBoolEvent, IsPaused, "isPaused", atOutputOnly)

class TAbstractTimeDependentNode : public TAbstractChildNode, public IX3DTimeDependentNode {
    X3D_NODE_CLASS(TAbstractTimeDependentNode)
public:
    TAbstractTimeDependentNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractTimeDependentNode)

    // Seconds.
    virtual double CycleInterval() const = 0;
    TTimeDependentNodeHandler& TimeHandler() override { return *m_timeHandler; }

private:
    std::unique_ptr<TTimeDependentNodeHandler> m_timeHandler;
};

#define X3D_FIELDS_TTimeSensorNode(FIELD, EVENT)                                                                       \
    FIELD(TSFTimeIgnoreWhenActive, CycleInterval, "cycleInterval", atInputOutput, .Default = "1")                      \
    EVENT(TSFTimeEvent, CycleTime, "cycleTime", atOutputOnly, .AlternativeName = "cycleTime_changed",                  \
          .AlternativeNameMajor = 0)                                                                                   \
    EVENT(TSFFloatEvent, Fraction_changed, "fraction_changed", atOutputOnly)                                           \
    EVENT(TSFTimeEvent, Time, "time", atOutputOnly)                                                                    \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE")

class TTimeSensorNode : public TAbstractTimeDependentNode, public IX3DSensorNode {
    X3D_NODE_CLASS(TTimeSensorNode)
public:
    explicit TTimeSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTimeSensorNode)

    double CycleInterval() const override { return FdCycleInterval->Value(); }
    // Sends fraction_changed and time as at that time, without the handler
    // (poses a scene at a chosen time); only when enabled.
    void FakeTime(double time, bool looping);

private:
    // fraction_changed and time after every elapsedTime.
    void EventElapsedTimeReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

// TimeSensor.
void RegisterTimeNodes(TNodesManager& manager);
