#include "Tests/Mono/BehaviourFixture.h"

#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"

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

void BehaviourTest::SetUp()
{
    ScriptObjectsTest::SetUp();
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
    behaviourtests::BehaviourLog().clear();
    behaviourtests::ClearPrograms();
    // The first frame after a reset leaves the clock where it is; from here every frame moves it.
    RunFrame();
}

void BehaviourTest::TearDown()
{
    m_Made.DeleteAll();
    DeleteObject(m_Calls);
    DeleteObject(m_Time);
    SetGlobalManager(kDelayedCallManagerSlot, nullptr);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    SetScriptCoroutineSeams(ScriptCoroutineSeams());
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
}

void BehaviourTest::RunFrame(double seconds)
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

MonoBehaviour* BehaviourTest::MakeScript(const char* className, bool enabled, const char* objectName)
{
    GameObject* gameObject = MakeGameObject(objectName);
    MonoScript* script = ScriptFor(className);
    MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
    gameObject->AddComponentEntry(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
    if (!enabled)
        behaviour->SetEnabled(false);
    behaviour->Awaken(AwakeMode::CreatedFromCode);
    return behaviour;
}

std::vector<std::string> BehaviourTest::TakeLog()
{
    std::vector<std::string> log;
    log.swap(behaviourtests::BehaviourLog());
    return log;
}

void BehaviourTest::Destroy(Object* object)
{
    m_Made.Forget(object);
    DestroyObjectChecked(object, false);
}
