// The legacy Animation component: its states and the manager list it joins on waking, cross-fades
// across layers, the play queue and its clones, culling by renderer visibility, its serialized
// form, and its updates through the player's own loop.
#include "Modules/Animation/LegacyAnimationManager.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Tests/Animation/LegacyAnimationFixture.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <algorithm>

namespace
{
using AnimationComponent = LegacyAnimationTest;

bool IsLinkedIn(IntrusiveList& list, Animation& animation)
{
    bool found = false;
    list.ForEach([&](IntrusiveListNode& node) { found = found || &node == &animation.GetManagerNode(); });
    return found;
}

AnimationState* StateNamed(Animation& animation, const std::string& name)
{
    for (AnimationState* state : animation.GetStates())
        if (state->GetName() == name)
            return state;
    return nullptr;
}

TEST_F(AnimationComponent, WakingPlaysTheDefaultClipAndJoinsItsList)
{
    AnimationClip* a = MakeClip("A", 0.0f, 1.0f);
    AnimationClip* b = MakeClip("B", 0.0f, 1.0f);
    LegacyAnimationManager& manager = *GetLegacyAnimationManager();
    for (bool physics : {false, true})
    {
        Animation* animation = AddAnimation(*MakeGameObject("Walker"), a, {a, b}, physics);
        ASSERT_EQ(animation->GetStates().size(), 2u);
        const AnimationState& playing = *animation->GetStates()[0];
        const AnimationState& other = *animation->GetStates()[1];
        EXPECT_TRUE(playing.IsEnabled());
        EXPECT_FLOAT_EQ(playing.GetWeight(), 1.0f);
        EXPECT_FALSE(other.IsEnabled());
        EXPECT_EQ(IsLinkedIn(manager.GetPhysicsList(), *animation), physics);
        EXPECT_EQ(IsLinkedIn(manager.GetNormalList(), *animation), !physics);
    }
}

TEST_F(AnimationComponent, TheComponentsTextsForBadSetUps)
{
    AnimationClip* a = MakeClip("A", 0.0f, 1.0f);
    AnimationClip* animator = MakeClip("ForTheAnimator", 0.0f, 1.0f);
    animator->SetAnimationType(AnimationClip::kGeneric);
    AnimationClip* missing = MakeClip("Missing", 0.0f, 1.0f);
    LegacyLogCapture log;
    Animation* animation = AddAnimation(*MakeGameObject("Walker"), missing, {animator, a});
    ASSERT_EQ(animation->GetStates().size(), 1u);
    EXPECT_EQ(animation->GetStates()[0]->GetName(), "A");
    EXPECT_FALSE(animation->GetStates()[0]->IsEnabled());
    const auto legacy = log.Containing(
        "The AnimationClip 'ForTheAnimator' used by the Animation component 'Walker' must be marked as Legacy.");
    ASSERT_EQ(legacy.size(), 1u);
    EXPECT_EQ(legacy[0].mode & kLogModeWarning, kLogModeWarning);
    const auto noDefault = log.Containing("Default clip could not be found in attached animations list.");
    ASSERT_EQ(noDefault.size(), 1u);
    EXPECT_EQ(noDefault[0].instanceID, animation->GetInstanceID());

    AnimationState foreign;
    foreign.Init("Stranger", a, AnimationState::kWrapLoop, false, 0.0);
    animation->Play(foreign, Animation::kStopAll);
    EXPECT_FALSE(foreign.IsEnabled());
    EXPECT_EQ(log.Containing("The animation state Stranger could not be played because it is not attached to the "
                             "animation component!\nYou have to provide an animation state that is attached to the same "
                             "animation component.")
                  .size(),
              1u);
    EXPECT_EQ(animation->QueueCrossFade(foreign, false, 0, 0.0f), nullptr);
    EXPECT_EQ(log.Containing("Stranger could not be played").size(), 2u);
}

TEST_F(AnimationComponent, ACrossFadeFadesTheOtherStateOutAndStopsIt)
{
    AnimationClip* a = MakeClip("A", 0.0f, 2.0f);
    AnimationClip* b = MakeClip("B", 0.0f, 2.0f);
    a->SetWrapMode(AnimationState::kWrapLoop);
    b->SetWrapMode(AnimationState::kWrapLoop);
    Animation* animation = AddAnimation(*MakeGameObject("Walker"), a, {a, b});
    AnimationState& stateA = *StateNamed(*animation, "A");
    AnimationState& stateB = *StateNamed(*animation, "B");
    animation->CrossFade(stateB, Animation::kStopSameLayer, true, 0.4f);
    EXPECT_TRUE(stateB.IsEnabled());
    animation->Update(0.2);
    EXPECT_NEAR(stateA.GetWeight(), 0.5f, 1e-5f);
    EXPECT_NEAR(stateB.GetWeight(), 0.5f, 1e-5f);
    EXPECT_TRUE(stateA.IsEnabled());
    animation->Update(0.45);
    EXPECT_FALSE(stateA.IsEnabled());
    EXPECT_FLOAT_EQ(stateA.GetWeight(), 0.0f);
    EXPECT_FLOAT_EQ(stateB.GetWeight(), 1.0f);
    EXPECT_TRUE(stateB.IsEnabled());
}

TEST_F(AnimationComponent, PlayModeFourAffectsEveryLayerAndModeZeroOnlyTheTargets)
{
    AnimationClip* a = MakeClip("A", 0.0f, 2.0f);
    AnimationClip* b = MakeClip("B", 0.0f, 2.0f);
    AnimationClip* c = MakeClip("C", 0.0f, 2.0f);
    Animation* animation = AddAnimation(*MakeGameObject("Walker"), a, {a, b, c});
    AnimationState& stateA = *StateNamed(*animation, "A");
    AnimationState& upper = *StateNamed(*animation, "B");
    AnimationState& stateC = *StateNamed(*animation, "C");
    upper.SetLayer(1);

    animation->Play(upper, Animation::kStopSameLayer);
    EXPECT_TRUE(upper.IsEnabled());
    EXPECT_TRUE(stateA.IsEnabled()) << "another layer";
    animation->Play(stateC, Animation::kStopSameLayer);
    EXPECT_TRUE(stateC.IsEnabled());
    EXPECT_FALSE(stateA.IsEnabled());
    EXPECT_TRUE(upper.IsEnabled());
    animation->Play(stateA, Animation::kStopAll);
    EXPECT_TRUE(stateA.IsEnabled());
    EXPECT_FALSE(stateC.IsEnabled());
    EXPECT_FALSE(upper.IsEnabled());
}

TEST_F(AnimationComponent, AQueuedCloneStartsWhenThePlayingStateEndsAndGoesWhenItStops)
{
    AnimationClip* a = MakeClip("A", 0.0f, 2.0f);
    AnimationClip* b = MakeClip("B", 0.0f, 1.0f);
    a->SetWrapMode(AnimationState::kWrapOnce);
    b->SetWrapMode(AnimationState::kWrapOnce);
    Animation* animation = AddAnimation(*MakeGameObject("Walker"), a, {a, b});
    AnimationState& stateA = *StateNamed(*animation, "A");
    AnimationState* clone = animation->QueueCrossFade(*StateNamed(*animation, "B"), false, 0, 0.0f);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "B - Queued Clone");
    EXPECT_EQ(clone->GetParentName(), "B");
    EXPECT_EQ(animation->GetStates().size(), 3u);
    EXPECT_EQ(animation->GetPlayQueue().size(), 1u);

    animation->Update(1.0);
    EXPECT_FALSE(clone->IsEnabled());
    SetTime(2.1);
    animation->Update(2.1);
    EXPECT_FALSE(stateA.IsEnabled());
    EXPECT_TRUE(clone->IsEnabled()) << "started in the update in which A stopped";
    EXPECT_TRUE(animation->GetPlayQueue().empty());

    const uint64_t samples = animation->GetSampleRequestCount();
    animation->Update(2.6);
    EXPECT_EQ(animation->GetStates().size(), 3u);
    animation->Update(3.2);
    EXPECT_EQ(animation->GetStates().size(), 2u) << "the stopped clone is deleted in the update it stopped";
    EXPECT_EQ(StateNamed(*animation, "B - Queued Clone"), nullptr);
    EXPECT_EQ(animation->GetSampleRequestCount(), samples + 1) << "one sample, for the running clone only";
}

TEST_F(AnimationComponent, AQueuedEntryWithAFadeStartsWhenTheRemainingTimeReachesIt)
{
    AnimationClip* a = MakeClip("A", 0.0f, 2.0f);
    AnimationClip* b = MakeClip("B", 0.0f, 1.0f);
    a->SetWrapMode(AnimationState::kWrapOnce);
    Animation* animation = AddAnimation(*MakeGameObject("Walker"), a, {a, b});
    AnimationState* clone = animation->QueueCrossFade(*StateNamed(*animation, "B"), false, 0, 0.5f);
    animation->Update(1.4);
    EXPECT_FALSE(clone->IsEnabled());
    animation->Update(1.6);
    EXPECT_TRUE(clone->IsEnabled());
    EXPECT_TRUE(clone->IsFading());
}

TEST_F(AnimationComponent, StopAllLeavesWaitingClonesAsStoppedStates)
{
    AnimationClip* a = MakeClip("A", 0.0f, 2.0f);
    Animation* animation = AddAnimation(*MakeGameObject("Walker"), a, {a});
    AnimationState* clone = animation->QueueCrossFade(*animation->GetStates()[0], false, 0, 0.0f);
    animation->StopAll();
    EXPECT_TRUE(animation->GetPlayQueue().empty());
    ASSERT_EQ(animation->GetStates().size(), 2u);
    EXPECT_FALSE(clone->IsEnabled());
    EXPECT_FALSE(animation->GetStates()[0]->IsEnabled());
}

TEST_F(AnimationComponent, ACullingTypeOfTwoOrThreeReadsBackAsOne)
{
    for (int32_t stored : {0, 1, 2, 3})
    {
        Animation* source = m_Made.Make<Animation>();
        source->SetCullingType(stored);
        source->SetWrapMode(AnimationState::kWrapPingPong);
        source->SetAnimatePhysics(true);
        Animation* back = m_Made.Make<Animation>();
        ReadObjectBytes(*back, WriteObjectBytes(*source));
        EXPECT_EQ(back->GetCullingType(), stored >= 2 ? 1 : stored);
        EXPECT_EQ(back->GetWrapMode(), AnimationState::kWrapPingPong);
        EXPECT_TRUE(back->GetAnimatePhysics());
    }
}

TEST_F(AnimationComponent, ACulledComponentWaitsForAVisibleRendererAndThenUpdatesAtOnce)
{
    AnimationClip* a = MakeClip("A", 0.0f, 3.0f);
    a->SetWrapMode(AnimationState::kWrapLoop);
    GameObject* root = MakeGameObject("Body");
    GameObject* child = MakeGameObject("Mesh", root);
    auto* renderer = m_Made.Make<MeshRenderer>();
    child->AddComponentEntry(renderer);
    Animation* animation = AddAnimation(*root, a, {a}, false, Animation::kCullBasedOnRenderers);
    ASSERT_EQ(animation->GetTrackedRenderers().size(), 1u);
    EXPECT_FALSE(animation->IsInManagerList()) << "nothing visible";

    LegacyAnimationManager& manager = *GetLegacyAnimationManager();
    SetTime(1.0);
    manager.Update(false, 1.0);
    AnimationState& state = *animation->GetStates()[0];
    EXPECT_DOUBLE_EQ(state.GetTime(), 0.0);

    SetTime(1.5);
    renderer->BecameVisible();
    EXPECT_TRUE(animation->IsInManagerList());
    EXPECT_DOUBLE_EQ(state.GetTime(), 1.5) << "updated as it came into view";

    renderer->BecameInvisible();
    EXPECT_FALSE(animation->IsInManagerList());
    m_Made.Forget(renderer);
    DeleteObject(renderer);
    EXPECT_TRUE(animation->GetTrackedRenderers().empty());
}

// Each update the component asks for a sample; the sample function records where the loop was.
struct LoopRecord
{
    Animation* animation;
    PlayerLoopStep step;
    bool fixed;
    double time;
};
std::vector<LoopRecord> g_LoopRecords;
PlayerLoopStep g_LastStep = PlayerLoopStep::BehaviourUpdate;
double g_Now = 0.0;

double VirtualNow(void*)
{
    return g_Now;
}

TEST_F(AnimationComponent, ThePlayersLoopUpdatesPhysicsComponentsInEveryFixedStepAndOthersOncePerFrame)
{
    ResetPlayerLoopState();
    g_Now = 0.0;
    m_Time->SetRealtimeClock(RealtimeClock{&VirtualNow, nullptr});
    m_Time->Awaken(AwakeMode::ManagerFromCode);
    m_Time->ResetTime();
    m_Time->SetFixedDeltaTime(0.02f);
    auto* quality = static_cast<QualitySettings*>(
        ClassRegistry::CreateObject(QualitySettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    quality->Reset();
    SetGlobalManager(kQualitySettingsSlot, quality);

    AnimationClip* a = MakeClip("A", 0.0f, 3.0f);
    a->SetWrapMode(AnimationState::kWrapLoop);
    Animation* physics = AddAnimation(*MakeGameObject("Physical"), a, {a}, true);
    Animation* normal = AddAnimation(*MakeGameObject("Plain"), a, {a}, false);
    g_LoopRecords.clear();
    SetPlayerLoopObserver([](PlayerLoopStep step) { g_LastStep = step; });
    Animation::SetSampleObserver([](Animation& animation) {
        const TimeManager& time = GetTimeManager();
        g_LoopRecords.push_back({&animation, g_LastStep, time.IsUsingFixedTimeStep(), time.GetCurTime()});
    });
    for (int frame = 0; frame < 3; ++frame)
    {
        g_Now += 0.05;
        PlayerLoop(true, false);
    }
    SetPlayerLoopObserver(nullptr);

    int physicsUpdates = 0;
    int normalUpdates = 0;
    std::vector<double> fixedTimes;
    for (const LoopRecord& record : g_LoopRecords)
    {
        if (record.animation == physics)
        {
            ++physicsUpdates;
            EXPECT_TRUE(record.fixed);
            EXPECT_EQ(record.step, PlayerLoopStep::AnimationFixedFirstPass);
            fixedTimes.push_back(record.time);
        }
        else if (record.animation == normal)
        {
            ++normalUpdates;
            EXPECT_FALSE(record.fixed);
            EXPECT_EQ(record.step, PlayerLoopStep::Animation);
        }
    }
    EXPECT_EQ(normalUpdates, 3);
    EXPECT_GE(physicsUpdates, 4) << "two or more fixed steps in each 0.05 s frame after the first";
    for (size_t i = 1; i < fixedTimes.size(); ++i)
        EXPECT_NEAR(fixedTimes[i] - fixedTimes[i - 1], 0.02, 1e-6) << "each step with its own fixed time";
    // The physics component ran on the fixed clock: its state's time is the fixed time.
    EXPECT_NEAR(physics->GetStates()[0]->GetTime(), m_Time->GetFixedCurTime(), 1e-6);
    EXPECT_NEAR(normal->GetStates()[0]->GetTime(), m_Time->GetCurTime(), 1e-6);

    SetGlobalManager(kQualitySettingsSlot, nullptr);
    DeleteObject(quality);
    ResetPlayerLoopState();
}
} // namespace
