#include "Modules/Animator/AnimatorManager.h"

#include "Modules/Animator/Animator.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
AnimatorManager* g_AnimatorManager = nullptr;

void RunPass(bool physics, bool firstPass)
{
    TimeManager* time = GetTimeManagerIfExists();
    if (g_AnimatorManager == nullptr || time == nullptr)
        return;
    IntrusiveList& list = physics ? g_AnimatorManager->GetPhysicsList() : g_AnimatorManager->GetNormalList();
    g_AnimatorManager->UpdatePass(list, firstPass, time->GetDeltaTime());
}

void FixedFirstPass()
{
    RunPass(true, true);
}
void FixedSecondPass()
{
    RunPass(true, false);
}
void FirstPass()
{
    RunPass(false, true);
}
void SecondPass()
{
    RunPass(false, false);
}
} // namespace

void AnimatorManager::UpdatePass(IntrusiveList& list, bool firstPass, float deltaTime)
{
    list.ForEach([&](IntrusiveListNode& node) {
        Animator& animator = *static_cast<AnimatorManagerNode&>(node).owner;
        if (firstPass)
            animator.UpdatePassOne(deltaTime);
        else
            animator.UpdatePassTwo();
    });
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
        g_AnimatorManager->GetNormalList().Clear();
        g_AnimatorManager->GetPhysicsList().Clear();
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
