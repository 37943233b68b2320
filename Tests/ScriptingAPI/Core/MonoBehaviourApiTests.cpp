// Translated scripts against the managed MonoBehaviour, Behaviour and ScriptableObject API:
// invokes later, repeated and cancelled; coroutines by name and by enumerator, stopped each
// way; print; the enabled flag; script assets made by name, by type and with `new`.
#include "Kits/Lintra/LintraCast.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Objects/DestroyObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Tests/ScriptingAPI/Core/BehaviourScripts.h"
#include "Tests/ScriptingAPI/Core/ScriptComponentFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace MonoBehaviourApiTests
{
using KestoEngine::Coroutine;
using KestoEngine::ScriptableObject;
using System::Collections::IEnumerator;

namespace
{
class MonoBehaviourApiTest : public ScriptComponentApiTest
{
protected:
    // The steps counted over `frames` more frames.
    int32_t StepsOver(Scheduler* scheduler, int frames)
    {
        const int32_t before = scheduler->steps;
        for (int i = 0; i < frames; ++i)
            RunFrame();
        return scheduler->steps - before;
    }
    // What the handles' finalizers do once the collector takes them; done here so that the
    // records' release does not wait for a collection.
    static void ReleaseHandles(Scheduler* scheduler)
    {
        ReleaseCoroutineOfHandle(scheduler->byName);
        ReleaseCoroutineOfHandle(scheduler->byEnumerator);
    }
};

TEST_F(MonoBehaviourApiTest, InvokesRunLaterRepeatAndCancel)
{
    Scheduler* scheduler = AddScript<Scheduler>("Invoker");
    ASSERT_NE(scheduler, nullptr);
    scheduler->PlanInvokes();
    // Nothing runs inside the request; both wait.
    EXPECT_EQ(scheduler->pings + scheduler->ticks, 0);
    EXPECT_TRUE(scheduler->IsInvoking());
    EXPECT_TRUE(scheduler->IsInvoking(Text("Ping")));
    EXPECT_FALSE(scheduler->IsInvoking(Text("Pong")));

    // Frames of 0.1 s: Ping is due after 0.15 s; Tick now (once, not a burst) and every 0.25 s.
    RunFrame();
    EXPECT_EQ(scheduler->pings, 0) << "the delay has not passed";
    EXPECT_EQ(scheduler->ticks, 1);
    for (int i = 0; i < 3; ++i)
        RunFrame();
    EXPECT_EQ(scheduler->pings, 1) << "a plain invoke runs once";
    EXPECT_FALSE(scheduler->IsInvoking(Text("Ping")));
    EXPECT_EQ(scheduler->ticks, 2);
    EXPECT_TRUE(scheduler->IsInvoking(Text("Tick")));

    scheduler->CancelInvoke(Text("Tick"));
    EXPECT_FALSE(scheduler->IsInvoking());
    const int32_t ticks = scheduler->ticks;
    RunFrame();
    EXPECT_EQ(scheduler->ticks, ticks);

    // The parameterless forms cover every method.
    scheduler->InvokeRepeating(Text("Tick"), 0.0f, 0.1f);
    scheduler->Invoke(Text("Ping"), 0.0f);
    scheduler->CancelInvoke();
    EXPECT_FALSE(scheduler->IsInvoking());
    RunFrame();
    EXPECT_EQ(scheduler->ticks, ticks);
    EXPECT_EQ(scheduler->pings, 1);
}

TEST_F(MonoBehaviourApiTest, ARepeatRateTooSmallIsRefusedWithAnError)
{
    Scheduler* scheduler = AddScript<Scheduler>("Refused");
    LoggedMessages logged;
    scheduler->InvokeRepeating(Text("Tick"), 0.0f, -1.0f);
    EXPECT_FALSE(scheduler->IsInvoking());
    ASSERT_EQ(logged.All().size(), 1u);
    EXPECT_EQ(logged.All()[0].message, "Invoke repeat rate has to be larger than 0.00001F)");
    EXPECT_EQ(logged.All()[0].instanceID, scheduler->GetInstanceID());
}

TEST_F(MonoBehaviourApiTest, CoroutinesStartByNameAndEnumeratorAndStopEachWay)
{
    Scheduler* scheduler = AddScript<Scheduler>("Runner");
    scheduler->StartBoth(100);
    // Each ran its first step inside StartCoroutine; the name form passed its value.
    EXPECT_EQ(scheduler->steps, 2);
    EXPECT_EQ(scheduler->startedWith, 100);
    EXPECT_TRUE(lintra::IsInst<Coroutine>(scheduler->byName));
    EXPECT_TRUE(lintra::IsInst<Coroutine>(scheduler->byEnumerator));
    EXPECT_EQ(StepsOver(scheduler, 1), 2);

    scheduler->StopBoth();
    EXPECT_EQ(StepsOver(scheduler, 2), 0);
    ReleaseHandles(scheduler);

    scheduler->StartBoth(100);
    scheduler->StopAllCoroutines();
    EXPECT_EQ(StepsOver(scheduler, 2), 0);
    ReleaseHandles(scheduler);

    Coroutine* handle = scheduler->StartCoroutine(NewCountingSteps(scheduler, 100));
    EXPECT_EQ(StepsOver(scheduler, 1), 1);
    scheduler->StopCoroutine(handle);
    EXPECT_EQ(StepsOver(scheduler, 2), 0);
    ReleaseCoroutineOfHandle(handle);

    // A coroutine that ends on its own: two steps, then nothing more.
    Coroutine* ending = scheduler->StartCoroutine(NewCountingSteps(scheduler, 2));
    EXPECT_EQ(StepsOver(scheduler, 3), 1);
    ReleaseCoroutineOfHandle(ending);
}

TEST_F(MonoBehaviourApiTest, CoroutineRequestsThatCannotRunRaiseOrLog)
{
    Scheduler* scheduler = AddScript<Scheduler>("Strict");
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { scheduler->StartCoroutine(static_cast<IEnumerator*>(nullptr)); },
             [&] { scheduler->StartCoroutine(static_cast<lintra::String*>(nullptr)); },
             [&] { scheduler->StopCoroutine(static_cast<IEnumerator*>(nullptr)); },
             [&] { scheduler->StopCoroutine(static_cast<Coroutine*>(nullptr)); },
             [&] { scheduler->StopCoroutine(lintra::New<Coroutine>(&lintra::ClassStorage<Coroutine>())); },
         })
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "(null)");
    }

    LoggedMessages logged;
    EXPECT_EQ(scheduler->StartCoroutine(Text("NoSuchRoutine")), nullptr);
    scheduler->get_gameObject()->SetActive(false);
    EXPECT_EQ(scheduler->StartCoroutine(NewCountingSteps(scheduler, 3)), nullptr);
    ASSERT_EQ(logged.All().size(), 2u);
    EXPECT_EQ(logged.All()[0].message, "Coroutine 'NoSuchRoutine' couldn't be started!");
    EXPECT_EQ(logged.All()[1].message, "Coroutine couldn't be started because the the game object 'Strict' is inactive!");
    EXPECT_EQ(scheduler->steps, 0);

    // A destroyed script is a missing object, whatever is asked of it.
    KestoEngine::Object::DestroyImmediate(scheduler);
    const RaisedException raised = CatchRaise([&] { scheduler->StartCoroutine(Text("Count")); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "");
}

TEST_F(MonoBehaviourApiTest, PrintLogsLikeDebugLog)
{
    LoggedMessages logged;
    KestoEngine::MonoBehaviour::print(Text("hello from a script"));
    ASSERT_EQ(logged.All().size(), 1u);
    EXPECT_EQ(logged.All()[0].message, "hello from a script");
    EXPECT_EQ(logged.All()[0].mode, 0x4400);
}

TEST_F(MonoBehaviourApiTest, EnabledSwitchesTheScriptOffAndOn)
{
    Scheduler* scheduler = AddScript<Scheduler>("Switch");
    EXPECT_TRUE(scheduler->get_enabled());
    EXPECT_TRUE(scheduler->get_isActiveAndEnabled());
    scheduler->set_enabled(false);
    EXPECT_FALSE(scheduler->get_enabled());
    EXPECT_FALSE(scheduler->get_isActiveAndEnabled());
    scheduler->set_enabled(true);
    scheduler->get_gameObject()->SetActive(false);
    // Enabled but on an inactive game object: not running.
    EXPECT_TRUE(scheduler->get_enabled());
    EXPECT_FALSE(scheduler->get_isActiveAndEnabled());
    scheduler->set_useGUILayout(false);
    EXPECT_FALSE(reinterpret_cast<::MonoBehaviour*>(scheduler->m_KestoRuntimeReferenceData.cachedPtr)->GetUseGUILayout());
}

TEST_F(MonoBehaviourApiTest, AScriptMadeWithNewHasNoEngineObject)
{
    auto* made = lintra::New<Scheduler>(&lintra::ClassStorage<Scheduler>());
    made->ctor();
    EXPECT_EQ(made->GetInstanceID(), 0);
    EXPECT_TRUE(KestoEngine::Object::op_Equality(made, nullptr));
    const RaisedException raised = CatchRaise([&] { made->Invoke(Text("Ping"), 0.0f); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "");
}

TEST_F(MonoBehaviourApiTest, ScriptAssetsAreMadeByNameByTypeAndWithNew)
{
    MonoScript* script = CreateMonoScriptForClass(&lintra::ClassStorage<Settings>());
    ASSERT_NE(script, nullptr);
    LoggedMessages logged;
    Settings* byName = lintra::As<Settings>(ScriptableObject::CreateInstance(Text("Settings")));
    Settings* byType = ScriptableObject::CreateInstance<Settings>();
    for (Settings* made : {byName, byType})
    {
        ASSERT_NE(made, nullptr);
        Remember(made);
        EXPECT_NE(made->GetInstanceID(), 0);
        EXPECT_EQ(made->volume, 7) << "the constructor ran";
    }
    EXPECT_TRUE(logged.All().empty());

    auto* made = lintra::New<Settings>(&lintra::ClassStorage<Settings>());
    made->ctor();
    Remember(made);
    EXPECT_NE(made->GetInstanceID(), 0);
    EXPECT_FALSE(KestoEngine::Object::op_Equality(made, nullptr));
    ASSERT_EQ(logged.All().size(), 1u);
    EXPECT_EQ(logged.All()[0].message,
              "Settings must be instantiated using the ScriptableObject.CreateInstance method instead of new Settings.");

    EXPECT_EQ(ScriptableObject::CreateInstance(Text("NoSuchAsset")), nullptr);
    EXPECT_EQ(logged.All().back().message,
              "Instance of NoSuchAsset couldn't be created because there is no script with that name.");
    EXPECT_EQ(ScriptableObject::CreateInstance(static_cast<lintra::Type*>(nullptr)), nullptr);
    // A script component class is no asset: refused, not made without a game object.
    EXPECT_EQ(ScriptableObject::CreateInstance(KestoEngine::TypeObjectOf<Scheduler>()), nullptr);
    EXPECT_EQ(logged.All().back().message,
              "Instance of Scheduler couldn't be created. The the script class needs to derive from ScriptableObject.");
}
} // namespace

namespace
{
// Waits 0.25 s, then waits for a nested coroutine of two steps, then pings.
System::Collections::IteratorBlock WaitThenCount(Scheduler* scheduler)
{
    auto* wait = lintra::New<KestoEngine::WaitForSeconds>(&lintra::ClassStorage<KestoEngine::WaitForSeconds>());
    wait->ctor(0.25f);
    co_yield wait;
    ++scheduler->ticks;
    scheduler->byEnumerator = scheduler->StartCoroutine(CountSteps(scheduler, 2));
    co_yield scheduler->byEnumerator;
    ++scheduler->pings;
}
} // namespace

TEST_F(MonoBehaviourApiTest, ACoroutineBlockWaitsForSecondsAndForAnotherCoroutine)
{
    Scheduler* scheduler = AddScript<Scheduler>("Waiter");
    Coroutine* handle = scheduler->StartCoroutine(WaitThenCount(scheduler));
    // Frames of 0.1 s: the wait is over in the third.
    EXPECT_EQ(StepsOver(scheduler, 2), 0);
    EXPECT_EQ(scheduler->ticks, 0);
    RunFrame();
    EXPECT_EQ(scheduler->ticks, 1);
    EXPECT_EQ(scheduler->steps, 1) << "the nested coroutine ran its first step when it started";
    EXPECT_EQ(scheduler->pings, 0);
    for (int i = 0; i < 3 && scheduler->pings == 0; ++i)
        RunFrame();
    EXPECT_EQ(scheduler->steps, 2);
    EXPECT_EQ(scheduler->pings, 1) << "resumed once the nested coroutine ended";
    ReleaseCoroutineOfHandle(handle);
    ReleaseCoroutineOfHandle(scheduler->byEnumerator);
}
} // namespace MonoBehaviourApiTests
