#include "Tests/Mono/BehaviourFixture.h"

#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Mono/ScriptFrame.h"

void BehaviourTest::SetUp()
{
    ScriptObjectsTest::SetUp();
    scriptframe::EnsureScriptMessagesAndManagers();
    m_Time = scriptframe::InstallStoppedTimeManager(m_Realtime);
    m_Calls = scriptframe::InstallDelayedCallManager();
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
    scriptframe::RunFrame(*m_Time, *m_Calls, m_Realtime, seconds);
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
