// Legacy states: time advance and wrapping in every mode, the fades that end a state, enabling
// from the current time, clips of no length and unknown wrap modes.
#include "Modules/Animation/AnimationState.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Tests/Animation/LegacyAnimationFixture.h"

#include <limits>

namespace
{
using AnimationStates = LegacyAnimationTest;

struct WrapRow
{
    int32_t wrapMode;
    float wrappedAt0;
    float wrappedAt2;
    float wrappedAt4;
};

TEST_F(AnimationStates, EachWrapModeWrapsTheAdvancedTimeIntoTheRange)
{
    AnimationClip* clip = MakeClip("Walk", 0.0f, 3.0f);
    const WrapRow rows[] = {
        {AnimationState::kWrapLoop, 0.0f, 2.0f, 1.0f},
        {AnimationState::kWrapPingPong, 0.0f, 2.0f, 2.0f},
        {AnimationState::kWrapClampForever, 0.0f, 2.0f, 3.0f},
    };
    for (const WrapRow& row : rows)
    {
        AnimationState state;
        state.Init("Walk", clip, row.wrapMode, false, 0.0);
        state.SetEnabled(true);
        state.SetWeightImmediate(1.0f, false);
        const float expected[] = {row.wrappedAt0, row.wrappedAt2, row.wrappedAt4};
        const double globalTimes[] = {0.0, 2.0, 4.0};
        for (int i = 0; i < 3; ++i)
        {
            state.UpdateTime(nullptr, globalTimes[i]);
            EXPECT_FLOAT_EQ(state.GetWrappedTime(), expected[i]) << "mode " << row.wrapMode << " at " << globalTimes[i];
        }
        EXPECT_DOUBLE_EQ(state.GetTime(), 4.0) << "mode " << row.wrapMode;
    }
}

TEST_F(AnimationStates, AOnceStateWithoutFadeStopsInTheUpdateThatPassesItsEnd)
{
    AnimationClip* clip = MakeClip("Wave", 0.0f, 3.0f);
    AnimationState state;
    state.Init("Wave", clip, AnimationState::kWrapOnce, false, 0.0);
    state.SetEnabled(true);
    state.SetWeightImmediate(1.0f, false);
    EXPECT_FALSE(state.UpdateTime(nullptr, 2.5));
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_TRUE(state.UpdateTime(nullptr, 3.2));
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_FLOAT_EQ(state.GetSavedTime(), 3.0f);
    EXPECT_DOUBLE_EQ(state.GetTime(), 0.0);
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.0f);
}

TEST_F(AnimationStates, AOnceStateWithAFadeLengthFadesOutBeforeItsEnd)
{
    AnimationClip* clip = MakeClip("Wave", 0.0f, 2.0f);
    AnimationState state;
    state.Init("Wave", clip, AnimationState::kWrapOnce, false, 0.0);
    state.SetEnabled(true);
    state.SetWeightImmediate(1.0f, false);
    state.SetFadeLength(0.5f);
    EXPECT_FALSE(state.UpdateTime(nullptr, 1.5));
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);
    // 0.25 past the start of the fade at 2 per second.
    EXPECT_FALSE(state.UpdateTime(nullptr, 1.75));
    EXPECT_NEAR(state.GetWeight(), 0.5f, 1e-5f);
    bool stopped = false;
    for (double t = 1.8; t < 2.2 && !stopped; t += 0.05)
        stopped = state.UpdateTime(nullptr, t);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStates, ClampForeverNeverFadesOrStops)
{
    AnimationClip* clip = MakeClip("Hold", 0.0f, 3.0f);
    AnimationState state;
    state.Init("Hold", clip, AnimationState::kWrapClampForever, false, 0.0);
    state.SetEnabled(true);
    state.SetWeightImmediate(1.0f, false);
    for (double t = 1.0; t <= 20.0; t += 1.0)
        EXPECT_FALSE(state.UpdateTime(nullptr, t));
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 3.0f);
    EXPECT_DOUBLE_EQ(state.GetTime(), 20.0);
}

TEST_F(AnimationStates, AStateEnabledLaterAdvancesOnlyFromThen)
{
    AnimationClip* clip = MakeClip("Run", 0.0f, 3.0f);
    AnimationState state;
    state.Init("Run", clip, AnimationState::kWrapLoop, false, 0.0);
    state.SetSpeed(2.0f);
    SetTime(10.0);
    state.SetEnabled(true);
    EXPECT_DOUBLE_EQ(state.GetLastGlobalTime(), 10.0);
    state.UpdateTime(nullptr, 10.0);
    EXPECT_DOUBLE_EQ(state.GetTime(), 0.0);
    state.UpdateTime(nullptr, 10.25);
    EXPECT_DOUBLE_EQ(state.GetTime(), 0.5);
}

TEST_F(AnimationStates, SpeedZeroLeavesTheTimeButStillFades)
{
    AnimationClip* clip = MakeClip("Idle", 0.0f, 3.0f);
    AnimationState state;
    state.Init("Idle", clip, AnimationState::kWrapLoop, false, 0.0);
    state.SetEnabled(true);
    state.SetSpeed(0.0f);
    state.FadeTo(1.0f, 1.0f, false);
    state.UpdateTime(nullptr, 0.5);
    EXPECT_DOUBLE_EQ(state.GetTime(), 0.0);
    EXPECT_NEAR(state.GetWeight(), 0.5f, 1e-6f);
    state.UpdateTime(nullptr, 1.5);
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FALSE(state.IsFading());
}

TEST_F(AnimationStates, AFadeOfNoLengthEndsAtTheNextStep)
{
    AnimationClip* clip = MakeClip("Idle", 0.0f, 3.0f);
    AnimationState state;
    state.Init("Idle", clip, AnimationState::kWrapLoop, false, 0.0);
    state.SetEnabled(true);
    state.FadeTo(1.0f, 0.0f, false);
    state.UpdateTime(nullptr, 0.01);
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FALSE(state.IsFading());
}

TEST_F(AnimationStates, AClipOfNoLengthWrapsEveryTimeToItsStartInEveryMode)
{
    AnimationClip* clip = MakeClip("Pose", 1.0f, 1.0f);
    ASSERT_EQ(clip->GetRange(), std::make_pair(1.0f, 1.0f));
    for (int32_t mode : {AnimationState::kWrapOnce, AnimationState::kWrapLoop, AnimationState::kWrapPingPong,
                         AnimationState::kWrapClampForever})
    {
        AnimationState state;
        state.Init("Pose", clip, mode, false, 0.0);
        state.SetEnabled(true);
        for (float t : {-2.5f, 0.0f, 1.0f, 7.25f})
            EXPECT_EQ(state.WrapTime(t), 1.0f) << "mode " << mode << " time " << t;
        state.UpdateTime(nullptr, 0.75);
        EXPECT_EQ(state.GetWrappedTime(), 1.0f) << "mode " << mode;
        state.UpdateTime(nullptr, 5.5);
        EXPECT_EQ(state.GetWrappedTime(), 1.0f) << "mode " << mode;
    }
}

TEST_F(AnimationStates, AnUnknownWrapModeLogsInEveryUpdateThatAdvances)
{
    AnimationClip* clip = MakeClip("Odd", 0.0f, 3.0f);
    AnimationState state;
    state.Init("Odd", clip, 3, false, 0.0);
    state.SetEnabled(true);
    LegacyLogCapture log;
    state.UpdateTime(nullptr, 1.0);
    state.UpdateTime(nullptr, 4.5);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 4.5f);
    state.SetSpeed(0.0f);
    state.UpdateTime(nullptr, 6.0);
    const std::vector<LoggedReport> reports = log.Containing("Unknown wrapMode");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].mode & kLogModeError, kLogModeError);
}

TEST_F(AnimationStates, StopKeepsTheWeightAndMarksQueuedClonesForDeletion)
{
    AnimationClip* clip = MakeClip("Wave", 0.0f, 3.0f);
    AnimationState clone;
    clone.Init("Wave - Queued Clone", clip, AnimationState::kWrapLoop, true, 0.0);
    clone.SetFlag(AnimationState::kDestroyWhenStopped, true);
    clone.SetEnabled(true);
    clone.SetWeightImmediate(0.75f, false);
    clone.UpdateTime(nullptr, 1.0);
    clone.Stop();
    EXPECT_FALSE(clone.IsEnabled());
    EXPECT_TRUE(clone.HasFlag(AnimationState::kToBeDestroyed));
    EXPECT_FLOAT_EQ(clone.GetWeight(), 0.75f);
    EXPECT_DOUBLE_EQ(clone.GetTime(), 0.0);
    EXPECT_EQ(clone.GetCursorState(), AnimationState::kCursorTimeWasSet);
}

TEST_F(AnimationStates, ADestroyedClipLeavesItsStatesWithoutClip)
{
    AnimationClip* clip = MakeClip("Gone", 0.0f, 3.0f, {1.0f});
    AnimationState state;
    state.Init("Gone", clip, AnimationState::kWrapLoop, false, 0.0);
    EXPECT_TRUE(state.HasFlag(AnimationState::kHasEvents));
    state.SetDirtyBits(0);
    m_Made.Forget(clip);
    DeleteObject(clip);
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_FALSE(state.HasFlag(AnimationState::kHasEvents));
    EXPECT_EQ(state.GetDirtyBits(), AnimationState::kDirtyBindings);
    state.SetEnabled(true);
    state.UpdateTime(nullptr, 1.5);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 1.5f);
}
} // namespace
