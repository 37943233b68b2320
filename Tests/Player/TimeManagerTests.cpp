#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// A TimeManager in slot 7 driven by a clock the test moves by hand.
class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        ASSERT_NE(time, nullptr);
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&VirtualNow, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
    }
    void TearDown() override { DeleteObject(time); }

    static double VirtualNow(void* user)
    {
        TimeManagerTest* test = static_cast<TimeManagerTest*>(user);
        ++test->clockReads;
        return test->now;
    }

    // One frame that took `seconds` of real time, then its fixed steps.
    int Frame(double seconds)
    {
        now += seconds;
        time->Update();
        int steps = 0;
        while (time->StepFixedTime())
            ++steps;
        return steps;
    }

    TimeManager* time = nullptr;
    double now = 100.0;
    int clockReads = 0;
};
} // namespace

TEST_F(TimeManagerTest, TheTwoFramesAfterAResetStepFixedAmounts)
{
    time->Update();
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetFrameCount(), 1);
    // The first fixed step after a reset runs at fixed time 0 without advancing.
    EXPECT_TRUE(time->StepFixedTime());
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_TRUE(time->IsUsingFixedTimeStep());
    EXPECT_FALSE(time->StepFixedTime());
    EXPECT_FALSE(time->IsUsingFixedTimeStep());

    now += 5.0;
    time->Update();
    EXPECT_NEAR(time->GetCurTime(), 0.02, 1e-7);
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), time->GetDeltaTime());
    EXPECT_EQ(time->GetDynamicTime().m_SmoothingWeight, 0.0f);
    // Neither frame read the real time into the unscaled values.
    EXPECT_EQ(time->GetRealtimeSinceStartupAtFrameStart(), 0.0);
    EXPECT_EQ(time->GetUnscaledDeltaTime(), 0.0);
    EXPECT_TRUE(time->StepFixedTime());
    EXPECT_NEAR(time->GetCurTime(), 0.02, 1e-7);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_FALSE(time->StepFixedTime());

    // The first normal frame reports all the real time since the reset as unscaled delta.
    now += 0.05;
    time->Update();
    EXPECT_DOUBLE_EQ(time->GetUnscaledDeltaTime(), 5.05);
}

TEST_F(TimeManagerTest, FramesAdvanceByTheScaledAndClampedStep)
{
    Frame(0.0);
    Frame(0.0);
    struct Case
    {
        float scale;
        double realStep;
        double expectedStep;
    };
    const Case cases[] = {
        {1.0f, 0.05, 0.05},
        {0.5f, 0.04, 0.02},
        {1.0f, 2.0, 1.0 / 3.0},
        {2.0f, 2.0, 2.0 / 3.0},
        {1.0f, 0.0, 0.00001},
        {0.0f, 0.05, 0.0},
    };
    for (const Case& c : cases)
    {
        time->SetTimeScale(c.scale);
        const double before = time->GetCurTime();
        Frame(c.realStep);
        EXPECT_NEAR(time->GetCurTime() - before, c.expectedStep, 1e-6) << c.scale << " " << c.realStep;
        EXPECT_NEAR(time->GetDeltaTime(), c.expectedStep, 1e-6);
        EXPECT_FLOAT_EQ(time->GetInvDeltaTime(), CalcInvDeltaTime(time->GetDeltaTime()));
    }
    EXPECT_EQ(time->GetInvDeltaTime(), 1.0f);
}

TEST_F(TimeManagerTest, AStallCostsOneMaximumStepAndTheNextFrameMeasuresFromItsEnd)
{
    Frame(0.0);
    Frame(0.0);
    Frame(0.11);
    const double before = time->GetCurTime();
    // Fixed time 0.12 catches up with 0.46333: the most steps one frame can take by default.
    EXPECT_EQ(Frame(2.0), 17);
    EXPECT_NEAR(time->GetCurTime() - before, 0.33333334, 1e-6);
    const double afterStall = time->GetCurTime();
    Frame(0.05);
    EXPECT_NEAR(time->GetCurTime() - afterStall, 0.05, 1e-6);
}

TEST_F(TimeManagerTest, FixedStepsFollowTheDynamicClockAndNeverRunAhead)
{
    Frame(0.0);
    Frame(0.0);
    std::vector<int> steps;
    for (const double frame : {0.03, 0.035, 0.025, 0.015, 0.05})
        steps.push_back(Frame(frame));
    // Dynamic time 0.02, then 0.05, 0.085, 0.11, 0.125, 0.175: fixed time follows in 0.02 steps.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 1, 1, 2}));
    EXPECT_LE(time->GetFixedCurTime(), time->GetDynamicTime().m_CurFrameTime);
    EXPECT_NEAR(time->GetFixedCurTime(), 0.16, 1e-6);
    // After the loop readers see the frame's clock again.
    EXPECT_EQ(time->GetCurTime(), time->GetDynamicTime().m_CurFrameTime);

    // During a step the active clock is the fixed one.
    now += 0.02;
    time->Update();
    ASSERT_TRUE(time->StepFixedTime());
    EXPECT_EQ(time->GetCurTime(), time->GetFixedCurTime());
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), 0.02f);
    while (time->StepFixedTime())
    {
    }

    time->SetTimeScale(0.0f);
    EXPECT_EQ(Frame(1.0), 0);
}

TEST_F(TimeManagerTest, PausesAndLevelLoadsStepByTheStartupDelta)
{
    Frame(0.0);
    Frame(0.0);
    Frame(0.1);
    time->SetTimeScale(0.5f);
    time->OnPauseChanged();
    const double before = time->GetCurTime();
    Frame(30.0);
    EXPECT_NEAR(time->GetCurTime() - before, 0.01, 1e-6);

    time->DidFinishLoadingLevel();
    Frame(4.0);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.0, 1e-9);
    Frame(4.0);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.01, 1e-6);
}

TEST_F(TimeManagerTest, OutOfRangeTimeScalesAreRefusedWithTheMessage)
{
    time->SetTimeScale(2.5f);
    for (const float bad : {101.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        ConsoleCapture console;
        time->SetTimeScale(bad);
        EXPECT_TRUE(console.Contains("Time.timeScale is out of range. Needs to be between 0 and 100.")) << bad;
        EXPECT_EQ(time->GetTimeScale(), 2.5f);
    }
    time->SetTimeScale(100.0f);
    EXPECT_EQ(time->GetTimeScale(), 100.0f);
    time->SetTimeScale(0.0f);
    EXPECT_EQ(time->GetTimeScale(), 0.0f);
}

TEST_F(TimeManagerTest, ConsistencyClampsTheStoredSteps)
{
    struct Case
    {
        float fixedStep;
        float maximumStep;
        float expectedFixed;
        float expectedMaximum;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, 0.3f, 0.0001f, 0.3f},
        {20.0f, 0.3f, 10.0f, 10.0f},
        {0.02f, 0.01f, 0.02f, 0.02f},
        {nan, nan, 0.0001f, 0.0001f},
    };
    for (const Case& c : cases)
    {
        time->SetFixedDeltaTime(c.fixedStep);
        time->SetMaximumTimestep(c.maximumStep);
        time->CheckConsistency();
        EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), c.expectedFixed);
        EXPECT_FLOAT_EQ(time->GetMaximumTimestep(), c.expectedMaximum);
    }
}

TEST_F(TimeManagerTest, EachFrameReadsTheClockOnceAndFixedStepsNever)
{
    Frame(0.0);
    Frame(0.0);
    clockReads = 0;
    for (int i = 0; i < 10; ++i)
        Frame(0.1);
    EXPECT_EQ(clockReads, 10);
    EXPECT_EQ(time->GetFrameCount(), 12);
    EXPECT_EQ(time->GetRenderFrameCount(), 12);
    EXPECT_NEAR(time->GetRealtimeSinceStartup(), 1.0, 1e-9);
}
