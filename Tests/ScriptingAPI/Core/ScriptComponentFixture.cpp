#include "Tests/ScriptingAPI/Core/ScriptComponentFixture.h"
#include "Tests/ScriptingAPI/Core/BehaviourScripts.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
double StoppedClock(void* seconds)
{
    return *static_cast<double*>(seconds);
}

// The scripts' general message handler joins the tables when they were built without it.
void EnsureScriptMessageHandler()
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table != nullptr && table->GetClassHandlers(MonoBehaviour::kClassID).generalHandler != nullptr)
        return;
    DestroyMessageTables();
    CreateMessageTables();
    MonoBehaviour::InitializeClass();
    BuildMessageTables();
}
} // namespace

void ScriptComponentApiTest::SetUp()
{
    GameObjectApiTest::SetUp();
    EnsureScriptMessageHandler();
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    m_Time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    m_Time->SetRealtimeClock(RealtimeClock{&StoppedClock, &m_Realtime});
    m_Time->ResetTime();
    SetGlobalManager(kTimeManagerSlot, m_Time);
    m_Calls = static_cast<DelayedCallManager*>(
        ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    SetGlobalManager(kDelayedCallManagerSlot, m_Calls);
    // The first frame after a reset leaves the clock where it is; from here every frame moves it.
    RunFrame();
}

void ScriptComponentApiTest::TearDown()
{
    GameObjectApiTest::TearDown();
    // The script assets made for the test scripts' classes.
    for (lintra::ClassInfo* klass : {&lintra::ClassStorage<Scheduler>(), &lintra::ClassStorage<Settings>()})
    {
        if (MonoScript* script = FindScriptForClass(klass))
            DeleteObject(script);
    }
    SetGlobalManager(kDelayedCallManagerSlot, nullptr);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DeleteObject(m_Calls);
    DeleteObject(m_Time);
}

void ScriptComponentApiTest::RunFrame(double seconds)
{
    m_Realtime += seconds;
    m_Time->Update();
    // The game clock is set outright, so frames move it by exactly what they are given.
    m_Time->SetTime(m_Realtime);
    m_Calls->Update(kRunStartupFrame);
    GetFixedBehaviourManager().Update();
    m_Calls->Update(kRunFixedFrameRate);
    GetBehaviourManager().Update();
    m_Calls->Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    m_Calls->Update(kRunDynamicFrameRate);
    m_Calls->Update(kEndOfFrame);
}
