// The network records of legacy states: packing, unpacking from the current time, and received
// bytes that are short, too many or not numbers.
#include "Modules/Animation/AnimationStateNetworkProvider.h"
#include "Tests/Animation/LegacyAnimationFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using AnimationNetworkState = LegacyAnimationTest;

std::vector<uint8_t> Record(uint8_t enabled, float weight, float time)
{
    std::vector<uint8_t> bytes(12, 0xAB);
    bytes[0] = enabled;
    std::memcpy(bytes.data() + 4, &weight, 4);
    std::memcpy(bytes.data() + 8, &time, 4);
    return bytes;
}

TEST_F(AnimationNetworkState, TheProviderIsPublishedWhileTheClassLives)
{
    ASSERT_NE(GetAnimationStateNetworkProvider(), nullptr);
}

TEST_F(AnimationNetworkState, OneDisabledStatePacksAsTwelveBytesWithThePaddingUntouched)
{
    AnimationClip* a = MakeClip("A", 0.0f, 3.0f);
    Animation* animation = AddAnimation(*MakeGameObject("Net"), nullptr, {a});
    IAnimationStateNetworkProvider& provider = *GetAnimationStateNetworkProvider();
    ASSERT_EQ(provider.GetStateCount(*animation), 1);
    AnimationState& state = *animation->GetStates()[0];
    state.SetWeight(0.25f);
    state.SetTime(1.5f);
    std::vector<uint8_t> bytes(12, 0xCD);
    provider.Pack(*animation, bytes.data(), 1);
    std::vector<uint8_t> expected = Record(0, 0.25f, 1.5f);
    expected[1] = expected[2] = expected[3] = 0xCD;
    EXPECT_EQ(bytes, expected);
}

TEST_F(AnimationNetworkState, UnpackingAnEnabledRecordEnablesTheStateFromNow)
{
    AnimationClip* a = MakeClip("A", 0.0f, 3.0f);
    Animation* animation = AddAnimation(*MakeGameObject("Net"), nullptr, {a});
    IAnimationStateNetworkProvider& provider = *GetAnimationStateNetworkProvider();
    ASSERT_EQ(provider.GetStateCount(*animation), 1);
    AnimationState& state = *animation->GetStates()[0];
    SetTime(4.0);
    const std::vector<uint8_t> bytes = Record(1, 0.5f, 2.0f);
    provider.Unpack(*animation, bytes.data(), 1, bytes.size());
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.5f);
    EXPECT_DOUBLE_EQ(state.GetTime(), 2.0);
    EXPECT_DOUBLE_EQ(state.GetLastGlobalTime(), 4.0);
    EXPECT_EQ(state.GetCursorState(), AnimationState::kCursorTimeWasSet);
}

TEST_F(AnimationNetworkState, UnpackReadsNoMoreThanTheBytesAndStatesHoldAndRefusesNonFiniteValues)
{
    AnimationClip* a = MakeClip("A", 0.0f, 3.0f);
    AnimationClip* b = MakeClip("B", 0.0f, 3.0f);
    Animation* animation = AddAnimation(*MakeGameObject("Net"), nullptr, {a, b});
    IAnimationStateNetworkProvider& provider = *GetAnimationStateNetworkProvider();
    ASSERT_EQ(provider.GetStateCount(*animation), 2);
    AnimationState& first = *animation->GetStates()[0];
    AnimationState& second = *animation->GetStates()[1];

    // Three records for two states, but only 20 bytes received: one whole record.
    std::vector<uint8_t> bytes = Record(1, 0.75f, 1.0f);
    const std::vector<uint8_t> more = Record(1, 0.5f, 2.0f);
    bytes.insert(bytes.end(), more.begin(), more.end());
    bytes.insert(bytes.end(), more.begin(), more.end());
    provider.Unpack(*animation, bytes.data(), 3, 20);
    EXPECT_FLOAT_EQ(first.GetWeight(), 0.75f);
    EXPECT_FALSE(second.IsEnabled());
    EXPECT_FLOAT_EQ(second.GetWeight(), 0.0f);

    provider.Unpack(*animation, bytes.data(), 3, bytes.size());
    EXPECT_TRUE(second.IsEnabled());

    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        const std::vector<uint8_t> weight = Record(0, bad, 1.0f);
        provider.Unpack(*animation, weight.data(), 1, weight.size());
        const std::vector<uint8_t> time = Record(0, 0.1f, bad);
        provider.Unpack(*animation, time.data(), 1, time.size());
        EXPECT_FLOAT_EQ(first.GetWeight(), 0.75f);
        EXPECT_TRUE(first.IsEnabled());
        EXPECT_TRUE(std::isfinite(first.GetTime()));
    }
}

TEST_F(AnimationNetworkState, ACountBelowOneTouchesNothing)
{
    AnimationClip* a = MakeClip("A", 0.0f, 3.0f);
    Animation* animation = AddAnimation(*MakeGameObject("Net"), nullptr, {a});
    IAnimationStateNetworkProvider& provider = *GetAnimationStateNetworkProvider();
    ASSERT_EQ(provider.GetStateCount(*animation), 1);
    std::vector<uint8_t> bytes(12, 0xEE);
    provider.Pack(*animation, bytes.data(), 0);
    EXPECT_EQ(bytes, std::vector<uint8_t>(12, 0xEE));
    const std::vector<uint8_t> record = Record(1, 1.0f, 1.0f);
    provider.Unpack(*animation, record.data(), -1, record.size());
    EXPECT_FALSE(animation->GetStates()[0]->IsEnabled());
}
} // namespace
