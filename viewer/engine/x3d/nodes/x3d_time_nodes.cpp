#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

X3D_BEHAVIOUR_FIELD_CLASS_INFO(TSFTimeIgnoreWhenActive, "SFTime", TSFTime, &CreateTypedX3DEvent<TSFTimeEvent>);
X3D_BEHAVIOUR_FIELD_CLASS_INFO(TSFStopTime, "SFTime", TSFTime, &CreateTypedX3DEvent<TSFTimeEvent>);

namespace {

// The handler of the field's node when that node is time-dependent.
TTimeDependentNodeHandler* ParentTimeHandler(const TX3DField& field)
{
    auto* node = dynamic_cast<IX3DTimeDependentNode*>(field.ParentNode);
    return node ? &node->TimeHandler() : nullptr;
}

}  // namespace

void TSFTimeIgnoreWhenActive::ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
{
    const TTimeDependentNodeHandler* handler = ParentTimeHandler(*this);
    if (handler && handler->ActiveNow())
        return;
    TSFTime::ExposedEventReceive(event, value, time);
}

void TSFStopTime::ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
{
    const TTimeDependentNodeHandler* handler = ParentTimeHandler(*this);
    const auto* stopTime = dynamic_cast<const TSFTime*>(&value);
    if (handler && handler->ActiveNow() && stopTime && stopTime->Value() <= handler->FdStartTime->Value())
        return;
    TSFTime::ExposedEventReceive(event, value, time);
}

// ---------------------------------------------------------------------------
// TTimeDependentNodeHandler

void TTimeDependentNodeHandler::SetActiveNow(bool value)
{
    if (value == m_activeNow)
        return;
    m_activeNow = value;
    EventIsActive->Send(value, LastTime);
}

void TTimeDependentNodeHandler::SetPausedNow(bool value)
{
    if (value == m_pausedNow)
        return;
    m_pausedNow = value;
    EventIsPaused->Send(value, LastTime);
}

void TTimeDependentNodeHandler::SetElapsedSinceStart(double value)
{
    if (value == m_elapsedSinceStart)
        return;
    m_elapsedSinceStart = value;
    EventElapsedTime->Send(value, LastTime);
}

void TTimeDependentNodeHandler::Link(TSFBool* loop, TSFTime* pauseTime, TSFTime* resumeTime, TSFTime* startTime,
                                     TSFTime* stopTime, TSFTimeEvent* elapsedTime, TSFBoolEvent* isActive,
                                     TSFBoolEvent* isPaused)
{
    FdLoop = loop;
    FdPauseTime = pauseTime;
    FdResumeTime = resumeTime;
    FdStartTime = startTime;
    FdStopTime = stopTime;
    EventElapsedTime = elapsedTime;
    EventIsActive = isActive;
    EventIsPaused = isPaused;
}

bool TTimeDependentNodeHandler::UpdateAtTime(const TX3DTime& newTime, bool resetTime, double timeIncrease)
{
    LastTime = newTime;
    if (FdEnabled && !FdEnabled->Value()) {
        SetActiveNow(false);
        return false;
    }

    const double t = newTime.Seconds;
    const double startTime = FdStartTime->Value();
    const double stopTime = FdStopTime->Value();
    const double pauseTime = FdPauseTime->Value();
    const double resumeTime = FdResumeTime->Value();
    const bool loop = FdLoop->Value();

    bool newActive = m_activeNow, newPaused = m_pausedNow;
    double newElapsed = m_elapsedSinceStart;
    if (resetTime) {
        newActive = false;
        newPaused = false;
        newElapsed = 0;
        ElapsedInCycle = 0;
    }
    bool cycleTimePending = false;
    double cycleTime = 0;

    auto advance = [&](double d, bool stoppingAllowed) {
        newElapsed += d;
        ElapsedInCycle += d;
        const double ci = CycleInterval();
        if (ElapsedInCycle > ci) {
            if (ci == 0) {
                ElapsedInCycle = 0;
                if (!loop && stoppingAllowed)
                    newActive = false;
            } else if (loop) {
                const double whole = ElapsedInCycle;
                ElapsedInCycle = std::fmod(whole, ci);
                // A remainder short of a cycle by no more than the rounding
                // of so long a time (a start in 1970, a world that starts
                // now) is a whole cycle: kept, the next step would begin
                // the same cycle again. A cycle not yet known (a movie's
                // duration before its frames load) is no cycle to round to.
                if (ci > 0 && ci - ElapsedInCycle <= 4 * std::numeric_limits<double>::epsilon() * whole)
                    ElapsedInCycle = 0;
                cycleTimePending = true;
                cycleTime = t - ElapsedInCycle;
            } else if (stoppingAllowed) {
                newActive = false;
            }
        }
    };

    bool result = false;
    if (!newActive) {
        if (t >= startTime && (t < stopTime || stopTime <= startTime) && (t - startTime <= CycleInterval() || loop)) {
            newActive = true;
            newPaused = false;
            newElapsed = 0;
            ElapsedInCycle = 0;
            advance(t - startTime, true);
            if (!cycleTimePending) {
                cycleTimePending = true;
                cycleTime = startTime;
            }
            result = true;
        }
    } else if (newPaused) {
        if (t >= resumeTime && resumeTime > pauseTime) {
            newPaused = false;
            advance(t - resumeTime, true);
            result = true;
        }
    } else {
        result = true;
        if (t >= stopTime && stopTime > startTime) {
            newActive = false;
            if (timeIncrease != 0)
                advance(timeIncrease - (t - stopTime), false);
        } else if (t >= pauseTime && pauseTime > resumeTime) {
            newPaused = true;
            if (timeIncrease != 0)
                advance(timeIncrease - (t - pauseTime), false);
        } else if (resetTime) {
            newElapsed = 0;
            ElapsedInCycle = 0;
        } else {
            advance(timeIncrease, true);
        }
    }

    auto sendPausedAndElapsed = [&] {
        if (newPaused) {
            SetElapsedSinceStart(newElapsed);
            SetPausedNow(newPaused);
        } else {
            SetPausedNow(newPaused);
            SetElapsedSinceStart(newElapsed);
        }
    };
    if (newActive) {
        SetActiveNow(true);
        sendPausedAndElapsed();
        if (cycleTimePending && EventCycleTime)
            EventCycleTime->Send(cycleTime, LastTime);
    } else {
        sendPausedAndElapsed();
        SetActiveNow(false);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Nodes

namespace {

constexpr TX3DFieldDescriptor TimeDependentNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractTimeDependentNode)};

constexpr TX3DFieldDescriptor TimeSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTimeSensorNode)};

// The stamp of FakeTime's sends: the ticks carry into the seconds.
TX3DTime FakeTimeStamp{0, 0};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractTimeDependentNode, TAbstractChildNode, .Fields = TimeDependentNodeFields);
X3D_COMPONENT_CLASS(TTimeSensorNode, TAbstractTimeDependentNode, "TimeSensor", TimeSensorNodeFields, UrnsVrml97AndX3D);

void RegisterTimeNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TTimeSensorNode::ClassInfo});
}

TAbstractTimeDependentNode::TAbstractTimeDependentNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractTimeDependentNode);
    m_timeHandler = std::make_unique<TTimeDependentNodeHandler>(this);
    m_timeHandler->CycleInterval = [this] { return CycleInterval(); };
    m_timeHandler->Link(FdLoop, FdPauseTime, FdResumeTime, FdStartTime, FdStopTime, EventElapsedTime, EventIsActive,
                        EventIsPaused);
}

TTimeSensorNode::TTimeSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTimeDependentNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTimeSensorNode);
    TimeHandler().FdEnabled = FdEnabled;
    TimeHandler().EventCycleTime = EventCycleTime;
    EventElapsedTime->OnReceive().Add(
        MakeEventReceive<TTimeSensorNode, &TTimeSensorNode::EventElapsedTimeReceive>(this));
}

void TTimeSensorNode::EventElapsedTimeReceive(TX3DEvent*, const TX3DField&, const TX3DTime& time)
{
    if (!FdEnabled->Value())
        return;
    const auto cycleInterval = static_cast<float>(FdCycleInterval->Value());
    // A cycle interval of 0 has no position in its cycle: 0, which the rule
    // below turns into an ended cycle.
    float fraction = cycleInterval != 0 ? static_cast<float>(TimeHandler().ElapsedInCycle) / cycleInterval : 0;
    if (fraction == 0 && FdStartTime->Value() < time.Seconds)
        fraction = 1;
    EventFraction_changed->Send(fraction, time);
    EventTime->Send(time.Seconds, time);
}

void TTimeSensorNode::FakeTime(double time, bool looping)
{
    if (!FdEnabled->Value())
        return;
    if (FakeTimeStamp.Ticks == std::numeric_limits<std::uint32_t>::max()) {
        FakeTimeStamp.Ticks = 0;
        FakeTimeStamp.Seconds += 1;
    } else {
        ++FakeTimeStamp.Ticks;
    }
    // Posing a scene whose sensor drives nothing changes nothing: the
    // resources of still models pose them at every look at their box.
    if (!EventFraction_changed->HasReceivers() && !EventTime->HasReceivers())
        return;
    const double ratio = time / FdCycleInterval->Value();
    float fraction = 0;
    if (looping)
        fraction = static_cast<float>(ratio - std::trunc(ratio));
    else
        fraction = static_cast<float>(std::clamp(ratio, 0.0, 1.0));
    // 0 / 0 has no position either.
    if (std::isnan(fraction))
        fraction = 0;
    EventFraction_changed->Send(fraction, FakeTimeStamp);
    EventTime->Send(time, FakeTimeStamp);
}
