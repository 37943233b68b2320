// Scripts' clocks, time scale and random numbers.
#include "Runtime/Bindings/PlayerPrefsBindings.h"
#include "ScriptingAPI/Application/Random.h"
#include "ScriptingAPI/Application/Time.h"
#include "Tests/Bindings/AppApiTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

namespace TimeApiTests
{
using namespace KestoEngine;

namespace
{
constexpr const char* kTimeScaleRefusal = "Time.timeScale is out of range. Needs to be between 0 and 100.";

using TimeApiTest = AppApiTest;

TEST_F(TimeApiTest, ClocksFollowTheTimeManager)
{
    for (double seconds : {0.05, 0.1, 0.1, 0.1})
        StepFrame(seconds);
    EXPECT_FLOAT_EQ(Time::get_deltaTime(), m_Time->GetDeltaTime());
    EXPECT_GT(Time::get_deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::get_time(), static_cast<float>(m_Time->GetCurTime()));
    EXPECT_FLOAT_EQ(Time::get_timeSinceLevelLoad(), static_cast<float>(m_Time->GetTimeSinceLevelLoad()));
    EXPECT_FLOAT_EQ(Time::get_unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::get_realtimeSinceStartup(), 0.35f);
    EXPECT_FLOAT_EQ(Time::get_unscaledTime(), 0.35f);
}

TEST_F(TimeApiTest, TimeScaleKeepsToZeroToOneHundred)
{
    struct Case
    {
        float value;
        bool accepted;
    };
    const Case cases[] = {{100.0f, true}, {0.0f, true}, {0.5f, true}, {100.5f, false}, {-0.1f, false}};
    for (const Case& c : cases)
    {
        Time::set_timeScale(2.0f);
        ConsoleCapture console;
        Time::set_timeScale(c.value);
        EXPECT_FLOAT_EQ(Time::get_timeScale(), c.accepted ? c.value : 2.0f) << c.value;
        EXPECT_EQ(console.Contains(kTimeScaleRefusal), !c.accepted) << c.value;
    }
}

TEST(RandomApi, SeedWordsFollowTheStartUpRule)
{
    // The closed forms of the seeding steps for a few seconds values.
    for (uint32_t t : {0u, 1u, 12345u, 0xFFFFFFFFu})
    {
        SeedScriptRandom(t);
        const ScriptRandomState& state = GetScriptRandomState();
        EXPECT_EQ(state.x, t);
        EXPECT_EQ(state.y, t * 1812433253u + 1u);
        EXPECT_EQ(state.z, t * 88293849u + 1812433254u);
        EXPECT_EQ(state.w, t * 1790253981u + 1900727103u);
    }
}

TEST(RandomApi, AFixedSeedGivesTheSameSequence)
{
    std::vector<int32_t> first;
    SeedScriptRandom(42);
    for (int i = 0; i < 16; ++i)
        first.push_back(Random::Range(0, 1000));
    SeedScriptRandom(42);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Random::Range(0, 1000), first[i]) << i;
}

TEST(RandomApi, IntegerRangesNeverAnswerTheirMaximum)
{
    SeedScriptRandom(7);
    const ScriptRandomState before = GetScriptRandomState();
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(GetScriptRandomState().w, before.w);
    EXPECT_EQ(GetScriptRandomState().x, before.x);

    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i)
    {
        const int32_t up = Random::Range(0, 10);
        EXPECT_GE(up, 0);
        EXPECT_LE(up, 9);
        const int32_t down = Random::RandomRangeInt(10, 0);
        EXPECT_GE(down, 1);
        EXPECT_LE(down, 10);
        sawLow |= up == 0;
        sawHigh |= down == 10;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    // The whole int range does not overflow.
    const int32_t wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomApi, FloatRangesReachBothEnds)
{
    SeedScriptRandom(3);
    EXPECT_FLOAT_EQ(Random::Range(1.0f, 1.0f), 1.0f);
    for (int i = 0; i < 1000; ++i)
    {
        const float value = Random::Range(0.0f, 1.0f);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
    // An all-zero state draws 0: e = 0, so the maximum itself.
    ScriptRandomState& state = GetScriptRandomState();
    state = ScriptRandomState{0, 0, 0, 0};
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 1.0f);
}
} // namespace
} // namespace TimeApiTests
