#include "Tests/ScriptingAPI/Core/ScriptComponentFixture.h"

#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Mono/ScriptFrame.h"
#include "Tests/ScriptingAPI/Core/BehaviourScripts.h"

void ScriptComponentApiTest::SetUp()
{
    GameObjectApiTest::SetUp();
    scriptframe::EnsureScriptMessagesAndManagers();
    m_Time = scriptframe::InstallStoppedTimeManager(m_Realtime);
    m_Calls = scriptframe::InstallDelayedCallManager();
    m_LiveCoroutines = GetLiveScriptCoroutineCount();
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
    EXPECT_EQ(GetLiveScriptCoroutineCount(), m_LiveCoroutines);
}

void ScriptComponentApiTest::RunFrame(double seconds)
{
    scriptframe::RunFrame(*m_Time, *m_Calls, m_Realtime, seconds);
}
