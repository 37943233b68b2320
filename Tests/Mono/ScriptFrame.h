#pragma once
// What the fixtures that drive script components frame by frame share (header only, so the
// script-bridge and the scripting-API tests both use it): the script message handler, a time
// manager on a clock the test moves, the delayed-call manager, and one frame of the passes in
// player-loop order.
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/TimeManager.h"

namespace scriptframe
{
inline double StoppedClock(void* seconds)
{
    return *static_cast<double*>(seconds);
}

// The scripts' general message handler joins the tables when they were built without it; the
// behaviour managers are made once.
inline void EnsureScriptMessagesAndManagers()
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr || table->GetClassHandlers(MonoBehaviour::kClassID).generalHandler == nullptr)
    {
        DestroyMessageTables();
        CreateMessageTables();
        MonoBehaviour::InitializeClass();
        BuildMessageTables();
    }
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
}

// The global time manager, reading `realtime` as its clock (restarted on it).
inline TimeManager* InstallStoppedTimeManager(double& realtime)
{
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    time->SetRealtimeClock(RealtimeClock{&StoppedClock, &realtime});
    time->ResetTime();
    SetGlobalManager(kTimeManagerSlot, time);
    return time;
}

inline DelayedCallManager* InstallDelayedCallManager()
{
    auto* calls = static_cast<DelayedCallManager*>(
        ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    SetGlobalManager(kDelayedCallManagerSlot, calls);
    return calls;
}

// One frame of `seconds`: frame start, one fixed step (FixedUpdate, then the fixed-step calls),
// Update and its calls, LateUpdate and its calls, then the end-of-frame calls.
inline void RunFrame(TimeManager& time, DelayedCallManager& calls, double& realtime, double seconds)
{
    realtime += seconds;
    time.Update();
    // The game clock is set outright, so frames move it by exactly what they are given.
    time.SetTime(realtime);
    calls.Update(kRunStartupFrame);
    GetFixedBehaviourManager().Update();
    calls.Update(kRunFixedFrameRate);
    GetBehaviourManager().Update();
    calls.Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    calls.Update(kRunDynamicFrameRate);
    calls.Update(kEndOfFrame);
}
} // namespace scriptframe
