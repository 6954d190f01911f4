#include "viewer/engine/base/colors.h"
#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/timing.h"

#include "viewer/engine/base/core_utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(TimingTest, TickComparisonsAcrossTheWrap)
{
    EXPECT_TRUE(TimeTickSecondLater(1000, 3000, 2000));
    EXPECT_FALSE(TimeTickSecondLater(1001, 3000, 2000));
    EXPECT_TRUE(TimeTickSecondLater(4294967296u - 796, 100, 500));
    EXPECT_FALSE(TimeTickSecondLater(4294967296u - 296, 100, 500));
    EXPECT_EQ(TimeTickDiff(4294967295u, 5), 6u);
    EXPECT_EQ(TimeTickSubtract(5, 4294967295u), 6u);
}

TEST(TimingTest, TimerAdvancesInItsFrequency)
{
    TTimerResult start = Timer();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    double seconds = static_cast<double>(Timer() - start) / static_cast<double>(TimerFrequency());
    EXPECT_GE(seconds, 0.004);
    EXPECT_LT(seconds, 5.0);
}

TEST(FramesPerSecondTest, StartsAtThirtyAndZeroesTheFirstUpdate)
{
    TFramesPerSecond fps;
    EXPECT_EQ(fps.RealFps(), 30);
    EXPECT_EQ(fps.OnlyRenderFps(), 30);
    EXPECT_FLOAT_EQ(fps.UpdateSecondsPassed(), 1.0f / 30);
    fps.UpdateBegin();
    EXPECT_EQ(fps.UpdateSecondsPassed(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    fps.UpdateBegin();
    EXPECT_GT(fps.UpdateSecondsPassed(), 0.002f);
    fps.ZeroNextSecondsPassed();
    fps.UpdateBegin();
    EXPECT_EQ(fps.UpdateSecondsPassed(), 0);
}

TEST(FramesPerSecondTest, FirstRenderEndRecalculatesOnceTheClockIsPastOneSecond)
{
    if (GetTickCount() < 1000)
        GTEST_SKIP() << "the system has been up for less than a second";
    TFramesPerSecond fps;
    fps.RenderBegin();
    fps.RenderEnd();
    // One frame over the whole uptime: far below the starting 30.
    EXPECT_LT(fps.RealFps(), 1.0);
    EXPECT_GT(fps.RealFps(), 0.0);
}

TEST(ColorsTest, Grayscale)
{
    EXPECT_EQ(GrayscaleByte(255, 255, 255), 255);
    EXPECT_EQ(GrayscaleByte(255, 0, 0), 53);
    EXPECT_EQ(GrayscaleByte(0, 0, 0), 0);
    EXPECT_NEAR(GrayscaleValue(TVector3Single{{1, 1, 1}}), 1.0f, 1e-6f);
    EXPECT_NEAR(GrayscaleValue(TVector3Single{{0, 1, 0}}), 0.71516f, 1e-6f);
}

void ExpectVector(const TVector3Single& v, float a, float b, float c)
{
    EXPECT_NEAR(v[0], a, 1e-5f);
    EXPECT_NEAR(v[1], b, 1e-5f);
    EXPECT_NEAR(v[2], c, 1e-5f);
}

TEST(ColorsTest, RgbHsvBothWays)
{
    ExpectVector(RgbToHsv(TVector3Single{{1, 0, 0}}), 0, 1, 1);
    ExpectVector(RgbToHsv(TVector3Single{{0, 0, 1}}), 4, 1, 1);
    ExpectVector(RgbToHsv(TVector3Single{{1, 0, 0.5f}}), 5.5f, 1, 1);
    ExpectVector(RgbToHsv(TVector3Single{{0.3f, 0.3f, 0.3f}}), 0, 0, 0.3f);
    ExpectVector(HsvToRgb(TVector3Single{{4, 1, 1}}), 0, 0, 1);
    ExpectVector(HsvToRgb(TVector3Single{{6, 1, 1}}), 1, 0, 0);
    ExpectVector(HsvToRgb(TVector3Single{{2.5f, 1, 1}}), 0, 1, 0.5f);
    for (TVector3Single c : {TVector3Single{{0.2f, 0.6f, 0.9f}}, TVector3Single{{0.9f, 0.8f, 0.1f}}}) {
        TVector3Single back = HsvToRgb(RgbToHsv(c));
        ExpectVector(back, c[0], c[1], c[2]);
    }
}

TEST(ColorsTest, LerpInHsvTakesTheShortWayRound)
{
    TVector3Single red{{1, 0, 0}}, magenta{{1, 0, 1}}, gray{{0.5f, 0.5f, 0.5f}};
    // Hue 0 to 5 goes back through 5.5, a red-magenta, not through green.
    ExpectVector(LerpRgbInHsv(0.5f, red, magenta), 1, 0, 0.5f);
    ExpectVector(LerpRgbInHsv(0.5f, magenta, red), 1, 0, 0.5f);
    ExpectVector(LerpRgbInHsv(0, red, magenta), 1, 0, 0);
    // A gray end keeps the other end's hue.
    TVector3Single towardsGray = LerpRgbInHsv(0.5f, red, gray);
    EXPECT_GT(towardsGray[0], towardsGray[1]);
    EXPECT_FLOAT_EQ(towardsGray[1], towardsGray[2]);
}

class TRecordingInterface : public TProgressUserInterface {
public:
    void Init(TProgress& p) override
    {
        calls.push_back("Init " + p.Title());
        if (failInit)
            throw std::runtime_error("ui");
    }
    void Update(TProgress& p) override { calls.push_back("Update " + std::to_string(p.Position())); }
    void Fini(TProgress&) override { calls.push_back("Fini"); }
    std::vector<std::string> calls;
    bool failInit = false;
};

TEST(ProgressTest, ZeroMaximumShowsAsCompleteAtOnce)
{
    TRecordingInterface ui;
    TProgress p;
    p.UserInterface = &ui;
    p.Init(0, "t");
    EXPECT_EQ(p.Max(), 1u);
    EXPECT_EQ(p.Position(), 1u);
    p.Step(5);
    EXPECT_EQ(p.Position(), 1u);
    p.Fini();
    EXPECT_FALSE(p.Active());
    EXPECT_EQ(ui.calls.front(), "Init t");
    EXPECT_EQ(ui.calls.back(), "Fini");
}

TEST(ProgressTest, MisuseFailsWithItsTexts)
{
    TProgress p;
    try {
        p.Init(10, "t");
        FAIL();
    } catch (const ECheckFailed& e) {
        EXPECT_EQ(e.Message(), "TProgress.Init error: UserInterface not initialized");
    }
    EXPECT_FALSE(p.Active());  // a refused start leaves the progress usable
    TRecordingInterface ui;
    p.UserInterface = &ui;
    p.Init(10, "t");
    try {
        p.Init(10, "t");
        FAIL();
    } catch (const ECheckFailed& e) {
        EXPECT_EQ(e.Message(), "TProgress.Init error: progress is already active");
    }
    p.Fini();
    try {
        p.Fini();
        FAIL();
    } catch (const ECheckFailed& e) {
        EXPECT_EQ(e.Message(), "TProgress.Fini error: progress is not active");
    }
}

TEST(ProgressTest, FailingInterfaceInitLeavesProgressIdle)
{
    TRecordingInterface ui;
    ui.failInit = true;
    TProgress p;
    p.UserInterface = &ui;
    EXPECT_THROW(p.Init(10, "t"), std::runtime_error);
    EXPECT_FALSE(p.Active());
}

TEST(ProgressTest, DelayedDisplayOfAShortOperationShowsNothing)
{
    TRecordingInterface ui;
    TProgress p;
    p.UserInterface = &ui;
    p.Init(100, "t", true);
    p.Step(50);
    p.SetPosition(10);  // lower: nothing
    EXPECT_EQ(p.Position(), 50u);
    p.SetPosition(100);
    p.Fini();
    EXPECT_TRUE(ui.calls.empty());
}

TEST(ProgressTest, UpdatesOnlyAfterMoreThanAHundredthOfTheRange)
{
    TRecordingInterface ui;
    TProgress p;
    p.UserInterface = &ui;
    p.UpdateDelay = 0;
    p.Init(1000, "t");
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        p.Step();
    }
    EXPECT_EQ(ui.calls, std::vector<std::string>{"Init t"});
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    p.Step();
    EXPECT_EQ(ui.calls.back(), "Update 11");
    p.Fini();
    EXPECT_EQ(ui.calls.back(), "Fini");
}

TEST(ProgressTest, UpdatesWaitForTheDelayAndFiniShowsTheLastPosition)
{
    TRecordingInterface ui;
    TProgress p;
    p.UserInterface = &ui;
    p.UpdateDelay = 60000;
    p.Init(1000, "t");
    for (int i = 0; i < 1000; ++i)
        p.Step();
    p.Fini();
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"Init t", "Update 1000", "Fini"}));
}

TEST(ProgressTest, GlobalProgressStartsWithTheNullInterface)
{
    EXPECT_EQ(Progress().UserInterface, &ProgressNullInterface());
    EXPECT_FALSE(Progress().Active());
    Progress().Init(3, "x");
    Progress().Step(3);
    Progress().Fini();
    EXPECT_EQ(Progress().Position(), 3u);
}

}  // namespace
