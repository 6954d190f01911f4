// TimeSensor driven by its time handler: when it starts, pauses, resumes
// and stops, and the events of one update in their order.
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// "name value" of every output event of the sensor, in the order the sends begin.
class TSensorLog {
public:
    explicit TSensorLog(TTimeSensorNode& sensor)
    {
        const std::vector<TX3DEvent*> events{sensor.EventIsActive,    sensor.EventIsPaused,
                                             sensor.EventElapsedTime, sensor.EventFraction_changed,
                                             sensor.EventTime,        sensor.EventCycleTime};
        for (TX3DEvent* event : events) {
            TX3DEventReceive receive;
            receive.Code = [](void* data, TX3DEvent* e, const TX3DField& value, const TX3DTime&) {
                static_cast<TSensorLog*>(data)->Lines.push_back(e->Name() + " " + Text(value));
            };
            receive.Data = this;
            // First, so that a send is logged before what the sensor sends in reply.
            event->OnReceive().Insert(0, receive);
        }
    }
    // The lines since the last call.
    std::vector<std::string> Take() { return std::exchange(Lines, {}); }
    std::vector<std::string> Lines;

private:
    static std::string Text(const TX3DField& value)
    {
        if (const auto* b = dynamic_cast<const TSFBool*>(&value))
            return b->Value() ? "TRUE" : "FALSE";
        if (const auto* f = dynamic_cast<const TSFFloat*>(&value))
            return FloatToStrG(f->Value(), 6);
        if (const auto* d = dynamic_cast<const TSFDouble*>(&value))
            return FloatToStrG(d->Value(), 6);
        return "?";
    }
};

bool Update(TTimeSensorNode& sensor, double seconds, double increase, bool reset = false)
{
    return sensor.TimeHandler().UpdateAtTime({seconds, 0}, reset, increase);
}

// The value through the field's input event, as a route would send it.
void SendTime(TSFTime& field, double value)
{
    std::unique_ptr<TSFTime> sent(TSFTime::CreateUndefined(nullptr, field.Name(), false));
    sent->SetValue(value);
    field.Send(*sent);
}

}  // namespace

TEST(X3DTimeSensor, StartsLateInALoopingCycleWithEveryEventInOrder)
{
    TTimeSensorNode sensor;
    sensor.FdLoop->SetValue(true);
    sensor.FdCycleInterval->SetValue(2);
    TSensorLog log(sensor);
    EXPECT_TRUE(Update(sensor, 5, 5));
    EXPECT_EQ(
        log.Take(),
        (std::vector<std::string>{"isActive TRUE", "elapsedTime 5", "fraction_changed 0.5", "time 5", "cycleTime 4"}));
    EXPECT_DOUBLE_EQ(sensor.TimeHandler().ElapsedInCycle, 1);
}

TEST(X3DTimeSensor, ANonLoopingSensorStartsOnlyWithinItsFirstCycle)
{
    TTimeSensorNode sensor;
    sensor.FdStartTime->SetValue(10);
    sensor.FdCycleInterval->SetValue(2);
    TSensorLog log(sensor);
    EXPECT_FALSE(Update(sensor, 13, 13));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(Update(sensor, 11, 11));
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"isActive TRUE", "elapsedTime 1", "fraction_changed 0.5", "time 11",
                                        "cycleTime 10"}));
}

TEST(X3DTimeSensor, TheLastCycleEndsAboveOneBeforeIsActiveFalse)
{
    TTimeSensorNode sensor;
    TSensorLog log(sensor);
    Update(sensor, 0, 0);
    log.Take();
    Update(sensor, 1.2, 1.2);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"elapsedTime 1.2", "fraction_changed 1.2", "time 1.2", "isActive FALSE"}));
}

TEST(X3DTimeSensor, PausesAtPauseTimeAndResumesFromThere)
{
    TTimeSensorNode sensor;
    sensor.FdLoop->SetValue(true);
    sensor.FdCycleInterval->SetValue(10);
    TSensorLog log(sensor);
    Update(sensor, 0, 0);
    sensor.FdPauseTime->SetValue(3);
    log.Take();
    EXPECT_TRUE(Update(sensor, 4, 4));
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"elapsedTime 3", "fraction_changed 0.3", "time 4", "isPaused TRUE"}));
    EXPECT_FALSE(Update(sensor, 5, 1));
    EXPECT_TRUE(log.Take().empty());
    sensor.FdResumeTime->SetValue(6);
    EXPECT_TRUE(Update(sensor, 7, 2));
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"isPaused FALSE", "elapsedTime 4", "fraction_changed 0.4", "time 7"}));
}

TEST(X3DTimeSensor, ACycleIntervalOfZeroGivesNoNaN)
{
    TTimeSensorNode sensor;
    sensor.FdLoop->SetValue(true);
    sensor.FdCycleInterval->SetValue(0);
    TSensorLog log(sensor);
    Update(sensor, 0, 0);
    Update(sensor, 0.5, 0.5);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"isActive TRUE", "cycleTime 0", "elapsedTime 0.5", "fraction_changed 1",
                                        "time 0.5"}));
    sensor.FakeTime(3, true);
    sensor.FakeTime(3, false);
    for (const std::string& line : log.Take())
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

TEST(X3DTimeSensor, DisabledSensorOnlyStops)
{
    TTimeSensorNode sensor;
    sensor.FdLoop->SetValue(true);
    TSensorLog log(sensor);
    Update(sensor, 0, 0);
    log.Take();
    sensor.FdEnabled->SetValue(false);
    EXPECT_FALSE(Update(sensor, 0.5, 0.5));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"isActive FALSE"});
}

TEST(X3DTimeSensor, StartAndStopTimesArriveOnlyWhenTheyMayChangeARunningSensor)
{
    TFakeScene scene;
    TTimeSensorNode sensor;
    sensor.SetScene(&scene);
    sensor.FdLoop->SetValue(true);
    SendTime(*sensor.FdStartTime, 1);
    EXPECT_DOUBLE_EQ(sensor.FdStartTime->Value(), 1);
    Update(sensor, 2, 2);
    ASSERT_TRUE(sensor.TimeHandler().ActiveNow());
    SendTime(*sensor.FdStartTime, 5);
    SendTime(*sensor.FdCycleInterval, 7);
    SendTime(*sensor.FdStopTime, 0.5);
    EXPECT_DOUBLE_EQ(sensor.FdStartTime->Value(), 1);
    EXPECT_DOUBLE_EQ(sensor.FdCycleInterval->Value(), 1);
    EXPECT_DOUBLE_EQ(sensor.FdStopTime->Value(), 0);
    SendTime(*sensor.FdStopTime, 3);
    EXPECT_DOUBLE_EQ(sensor.FdStopTime->Value(), 3);
    // stopTime <= startTime never stops it; a later stopTime does.
    EXPECT_TRUE(Update(sensor, 3.5, 1.5));
    EXPECT_FALSE(sensor.TimeHandler().ActiveNow());
}

// Posing a sensor sends its fraction and time to whoever listens; a sensor
// nobody listens to sends nothing, yet its posing still takes a stamp, so
// the stamps of the heard ones keep counting every posing.
TEST(X3DTimeSensor, FakeTimeStampsCountPosingsNobodyHears)
{
    TTimeSensorNode heard, unheard;
    heard.FdCycleInterval->SetValue(2);
    unheard.FdCycleInterval->SetValue(2);
    TSensorLog log(heard);
    std::vector<TX3DTime> stamps;
    TX3DEventReceive receive;
    receive.Code = [](void* data, TX3DEvent*, const TX3DField&, const TX3DTime& time) {
        static_cast<std::vector<TX3DTime>*>(data)->push_back(time);
    };
    receive.Data = &stamps;
    heard.EventTime->OnReceive().Add(receive);

    heard.FakeTime(2.5, true);
    unheard.FakeTime(1, true);
    heard.FakeTime(3, false);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"fraction_changed 0.25", "time 2.5", "fraction_changed 1", "time 3"}));
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(stamps[1].Seconds, stamps[0].Seconds);
    EXPECT_EQ(stamps[1].Ticks, stamps[0].Ticks + 2);
}
