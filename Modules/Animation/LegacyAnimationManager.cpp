#include "Modules/Animation/LegacyAnimationManager.h"

#include "Modules/Animation/Animation.h"
#include "Modules/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
LegacyAnimationManager* g_LegacyAnimationManager = nullptr;

void RunLegacyAnimation(bool)
{
    if (g_LegacyAnimationManager != nullptr)
        g_LegacyAnimationManager->Update();
}
} // namespace

void LegacyAnimationManager::Update()
{
    TimeManager* time = GetTimeManagerIfExists();
    if (time == nullptr)
        return;
    Update(time->IsUsingFixedTimeStep(), time->GetCurTime());
}

void LegacyAnimationManager::Update(bool fixedStep, double time)
{
    IntrusiveList& list = fixedStep ? m_PhysicsList : m_NormalList;
    // Components that leave or join during another's update: one taken from the pending list is
    // updated once; one another update unlinked from it is not updated now.
    IntrusiveList pending;
    while (IntrusiveListNode* node = list.Front())
        pending.PushBack(*node);
    while (IntrusiveListNode* node = pending.Front())
    {
        list.PushBack(*node);
        static_cast<AnimationManagerNode*>(node)->owner->Update(time);
    }
}

void CreateLegacyAnimationManager()
{
    if (g_LegacyAnimationManager != nullptr)
        return;
    g_LegacyAnimationManager = new LegacyAnimationManager();
    GetPlayerLoopHooks().legacyAnimation = &RunLegacyAnimation;
    SetAnimationStateNetworkProvider(new AnimationStateNetworkProvider());
}

void DestroyLegacyAnimationManager()
{
    if (g_LegacyAnimationManager != nullptr)
    {
        g_LegacyAnimationManager->GetPhysicsList().Clear();
        g_LegacyAnimationManager->GetNormalList().Clear();
        delete g_LegacyAnimationManager;
        g_LegacyAnimationManager = nullptr;
    }
    if (GetPlayerLoopHooks().legacyAnimation == &RunLegacyAnimation)
        GetPlayerLoopHooks().legacyAnimation = nullptr;
    delete GetAnimationStateNetworkProvider();
    SetAnimationStateNetworkProvider(nullptr);
}

LegacyAnimationManager* GetLegacyAnimationManager()
{
    return g_LegacyAnimationManager;
}
