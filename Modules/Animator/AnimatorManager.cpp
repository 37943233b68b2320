#include "Modules/Animator/AnimatorManager.h"

#include "Modules/Animator/Animator.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
AnimatorManager* g_AnimatorManager = nullptr;

using AnimatorStep = void (Animator::*)();

// A job's run of animators: handing one animator's few microseconds to a worker would cost about
// as much as it saves, so a phase's animators go to the jobs in runs of about equal length.
constexpr size_t kMinAnimatorsPerRun = 8;
// Runs per thread, so that threads that finish early take the runs of those that were late.
constexpr size_t kRunsPerThread = 4;

template <AnimatorStep Step>
void* RunStep(void* data)
{
    const AnimatorRunJob& run = *static_cast<const AnimatorRunJob*>(data);
    const AnimatorManager* manager = GetAnimatorManager();
    void (*observer)(Animator&) = manager != nullptr ? manager->jobObserver : nullptr;
    for (size_t i = 0; i < run.count; ++i)
    {
        if (observer != nullptr)
            observer(*run.first[i]);
        (run.first[i]->*Step)();
    }
    return nullptr;
}

JobScheduler* AnimatorJobScheduler()
{
    const AnimatorManager* manager = GetAnimatorManager();
    return manager != nullptr && manager->jobScheduler != nullptr ? manager->jobScheduler : GetJobScheduler();
}

// The phase's animators in runs, one job per run, the main thread waiting for all of them (and
// taking the runs no worker took). A job touches only its animators' own records and reads the
// shared constants, so what they compute does not depend on which thread ran which run or when.
// Without a scheduler (or a free group) the animators run here, one after the other.
template <AnimatorStep Step>
void RunPhase(const DynamicArray<Animator*>& animators, DynamicArray<AnimatorRunJob>& runs)
{
    if (animators.empty())
        return;
    JobScheduler* scheduler = AnimatorJobScheduler();
    const size_t threads = scheduler != nullptr ? static_cast<size_t>(std::max(scheduler->GetWorkerCount(), 0)) + 1 : 1;
    const size_t runCount =
        std::clamp(animators.size() / kMinAnimatorsPerRun, size_t(1), std::min(animators.size(), threads * kRunsPerThread));
    runs.ResizeUninitialized(runCount);
    const int32_t group = scheduler != nullptr && runs.size() == runCount
                              ? scheduler->BeginGroup(static_cast<int32_t>(runCount))
                              : -1;
    if (group < 0)
    {
        for (Animator* animator : animators)
            (animator->*Step)();
        return;
    }
    const size_t base = animators.size() / runCount;
    const size_t longer = animators.size() % runCount;
    Animator* const* next = animators.data();
    for (size_t r = 0; r < runCount; ++r)
    {
        runs[r] = AnimatorRunJob{next, base + (r < longer ? 1 : 0)};
        next += runs[r].count;
    }
    for (AnimatorRunJob& run : runs)
        scheduler->SubmitJob(group, &RunStep<Step>, &run, nullptr);
    scheduler->WaitForGroup(group);
}

void Remove(DynamicArray<Animator*>& list, bool physics, int32_t& index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
    {
        index = -1;
        return;
    }
    Animator* last = list[list.size() - 1];
    list[static_cast<size_t>(index)] = last;
    (physics ? last->PhysicsListIndex() : last->NormalListIndex()) = index;
    list.ResizeUninitialized(list.size() - 1);
    index = -1;
}

// The manager's lists when free, else lists of this update's own.
class PassListsLease
{
public:
    PassListsLease()
    {
        AnimatorManager* manager = GetAnimatorManager();
        if (manager != nullptr && !manager->GetPassLists().inUse)
        {
            m_Shared = &manager->GetPassLists();
            m_Shared->inUse = true;
        }
    }
    ~PassListsLease()
    {
        if (m_Shared != nullptr)
            m_Shared->inUse = false;
    }
    PassListsLease(const PassListsLease&) = delete;
    PassListsLease& operator=(const PassListsLease&) = delete;
    AnimatorManager::PassLists& Lists() { return m_Shared != nullptr ? *m_Shared : m_Own; }

private:
    AnimatorManager::PassLists* m_Shared = nullptr;
    AnimatorManager::PassLists m_Own;
};

void PassOne(Animator* const* animators, size_t count, float deltaTime, float unscaledDeltaTime,
             AnimatorManager::PassLists& lists)
{
    DynamicArray<Animator*>& bound = lists.bound;
    bound.ResizeUninitialized(0);
    bound.Reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        Animator* animator = animators[i];
        if (!animator->IsBound())
            continue;
        const bool unscaled = animator->GetUpdateMode() == Animator::kUpdateUnscaledTime && IsPlayMode();
        animator->GetRuntime()->input->m_DeltaTime = unscaled ? unscaledDeltaTime : deltaTime;
        bound.push_back(animator);
    }
    RunPhase<&Animator::PassOneJob>(bound, lists.runs);
    // Event handlers and root-motion receivers may unbind an animator: each step checks again.
    for (Animator* animator : bound)
        animator->FireEvents();
    for (Animator* animator : bound)
        animator->ApplyRootMotion();
}

void WriteOutputs(const DynamicArray<Animator*>& animators)
{
    for (Animator* animator : animators)
        animator->WriteOutput();
}

void PassTwo(Animator* const* animators, size_t count, float deltaTime, AnimatorManager::PassLists& lists)
{
    DynamicArray<Animator*>& visible = lists.visible;
    DynamicArray<Animator*>& human = lists.human;
    DynamicArray<Animator*>& posed = lists.posed;
    visible.ResizeUninitialized(0);
    human.ResizeUninitialized(0);
    posed.ResizeUninitialized(0);
    visible.Reserve(count);
    human.Reserve(count);
    posed.Reserve(count);
    uint32_t layerCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Animator* animator = animators[i];
        if (!animator->IsVisible() || !animator->IsBound())
            continue;
        visible.push_back(animator);
        layerCount = std::max(layerCount, animator->GetLayerCount());
        if (animator->HasHumanAvatar())
        {
            animator->SetPassTwoRequests(true, true);
            human.push_back(animator);
        }
        else
        {
            animator->SetPassTwoRequests(false, true);
            if (animator->NeedsPoseJob())
                posed.push_back(animator);
        }
    }
    RunPhase<&Animator::HumanPoseJob>(human, lists.runs);
    WriteOutputs(human);
    for (uint32_t layer = 0; layer < layerCount && !human.empty(); ++layer)
    {
        for (Animator* animator : human)
        {
            if (animator->GetRuntime() == nullptr)
                continue;
            const bool ik = layer < animator->GetLayerCount() && animator->LayerHasIKPass(layer);
            if (ik)
                animator->SendAnimatorIK(static_cast<int32_t>(layer));
            // The handler may have unbound it.
            if (animator->GetRuntime() != nullptr)
                animator->SetPassTwoRequests(ik, ik);
        }
        RunPhase<&Animator::PoseJob>(human, lists.runs);
        WriteOutputs(human);
    }
    // The write flag is still set only on the animators that are not human.
    RunPhase<&Animator::PoseJob>(posed, lists.runs);
    for (Animator* animator : visible)
    {
        animator->WriteOutput();
        animator->MainThreadWrite(deltaTime);
    }
}

void UpdateAnimatorListWith(AnimatorManager::PassLists& lists, Animator* const* animators, size_t count, bool passOne,
                            bool passTwo, float deltaTime, float unscaledDeltaTime)
{
    if (passOne)
        PassOne(animators, count, deltaTime, unscaledDeltaTime, lists);
    if (passTwo)
        PassTwo(animators, count, deltaTime, lists);
}

void FixedFirstPass()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->FixedUpdateFirstPass();
}
void FixedSecondPass()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->FixedUpdateSecondPass();
}
void FirstPass()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->UpdateFirstPass();
}
void SecondPass()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->UpdateSecondPass();
}

// Over a copy of the list: a handler may add or remove animators while the list runs.
void RunList(const DynamicArray<Animator*>& list, bool passOne, float deltaTime, float unscaledDeltaTime)
{
    PassListsLease lease;
    DynamicArray<Animator*>& listed = lease.Lists().listed;
    listed.AssignRange(list.begin(), list.end());
    UpdateAnimatorListWith(lease.Lists(), listed.data(), listed.size(), passOne, !passOne, deltaTime, unscaledDeltaTime);
}

void RunFixed(const DynamicArray<Animator*>& list, bool passOne)
{
    const TimeManager* time = GetTimeManagerIfExists();
    if (time == nullptr || list.empty() || time->GetFixedDeltaTime() == 0.0f)
        return;
    RunList(list, passOne, time->GetFixedDeltaTime(), 0.0f);
}

void RunNormal(const DynamicArray<Animator*>& list, bool passOne)
{
    const TimeManager* time = GetTimeManagerIfExists();
    if (time == nullptr || list.empty() || !AnimatorManager::IsTimeAdvancing())
        return;
    RunList(list, passOne, time->GetDeltaTime(), static_cast<float>(time->GetUnscaledDeltaTime()));
}
} // namespace

bool AnimatorManager::IsTimeAdvancing()
{
    const TimeManager* time = GetTimeManagerIfExists();
    if (time == nullptr)
        return false;
    if (time->GetDeltaTime() > 0.0f)
        return true;
    return std::fabs(time->GetTimeScale()) < 1e-6f && time->GetUnscaledDeltaTime() > 0.0;
}

void AnimatorManager::FixedUpdateFirstPass()
{
    RunFixed(m_PhysicsList, true);
}

void AnimatorManager::FixedUpdateSecondPass()
{
    RunFixed(m_PhysicsList, false);
}

void AnimatorManager::UpdateFirstPass()
{
    RunNormal(m_NormalList, true);
}

void AnimatorManager::UpdateSecondPass()
{
    RunNormal(m_NormalList, false);
}

void AnimatorManager::AddAnimator(Animator& animator)
{
    RemoveAnimator(animator);
    if (animator.GetUpdateMode() == Animator::kUpdateAnimatePhysics)
    {
        animator.PhysicsListIndex() = static_cast<int32_t>(m_PhysicsList.size());
        m_PhysicsList.push_back(&animator);
    }
    else
    {
        animator.NormalListIndex() = static_cast<int32_t>(m_NormalList.size());
        m_NormalList.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    if (animator.NormalListIndex() != -1)
        Remove(m_NormalList, false, animator.NormalListIndex());
    if (animator.PhysicsListIndex() != -1)
        Remove(m_PhysicsList, true, animator.PhysicsListIndex());
}

void UpdateAnimatorList(Animator* const* animators, size_t count, bool passOne, bool passTwo, float deltaTime,
                        float unscaledDeltaTime)
{
    PassListsLease lease;
    UpdateAnimatorListWith(lease.Lists(), animators, count, passOne, passTwo, deltaTime, unscaledDeltaTime);
}

void CreateAnimatorManager()
{
    if (g_AnimatorManager != nullptr)
        return;
    g_AnimatorManager = new AnimatorManager();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.animatorFixedFirstPass = &FixedFirstPass;
    hooks.animatorFixedSecondPass = &FixedSecondPass;
    hooks.animatorFirstPass = &FirstPass;
    hooks.animatorSecondPass = &SecondPass;
}

void DestroyAnimatorManager()
{
    if (g_AnimatorManager != nullptr)
    {
        for (const DynamicArray<Animator*>* list : {&g_AnimatorManager->GetNormalList(), &g_AnimatorManager->GetPhysicsList()})
            for (Animator* animator : *list)
                animator->NormalListIndex() = animator->PhysicsListIndex() = -1;
        delete g_AnimatorManager;
        g_AnimatorManager = nullptr;
    }
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.animatorFirstPass == &FirstPass)
    {
        hooks.animatorFixedFirstPass = nullptr;
        hooks.animatorFixedSecondPass = nullptr;
        hooks.animatorFirstPass = nullptr;
        hooks.animatorSecondPass = nullptr;
    }
}

AnimatorManager* GetAnimatorManager()
{
    return g_AnimatorManager;
}
