#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Player/AsyncOperation.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Tests/Mono/BehaviourFixture.h"
#include "Tests/Support/FlagOperation.h"

#include <functional>

using Log = std::vector<std::string>;
using behaviourtests::AddProgram;
using behaviourtests::CoroutineScript;

namespace
{
// Yields the made value once, then logs "resumed" and ends.
int32_t YieldOnce(std::function<lintra::Object*()> make)
{
    return AddProgram([make](int32_t step, lintra::Object*& value) {
        if (step == 0)
        {
            value = make();
            return true;
        }
        behaviourtests::Log("resumed");
        return false;
    });
}

// Yields null every frame, logging each step under the name, until the flag is set.
int32_t YieldUntil(const char* name, const bool* stop)
{
    return AddProgram([name, stop](int32_t step, lintra::Object*&) {
        behaviourtests::Log((std::string(name) + " " + std::to_string(step)).c_str());
        return !*stop;
    });
}

lintra::Object* WaitForSeconds(float seconds)
{
    auto* wait = static_cast<KestoEngine::WaitForSeconds*>(ScriptingObjectNew(GetCommonScriptingClasses().waitForSeconds));
    wait->m_Seconds = seconds;
    return wait;
}

CoroutineWaitResult WaitForOperation(void* operation, MonoBehaviour& behaviour, ScriptCoroutine& coroutine)
{
    const CoroutineResumeFunctions functions{&ScriptCoroutine::ContinueCallback, &ScriptCoroutine::ReleaseCallback};
    return YieldOperationFromCoroutine(*static_cast<AsyncOperation*>(operation), &behaviour, &coroutine, functions) ==
                   CoroutineYieldResult::WaitForCompletion
               ? CoroutineWaitResult::Waiting
               : CoroutineWaitResult::ContinueNextFrame;
}

void AbandonOperation(void* operation)
{
    AbandonOperationFromCoroutine(*static_cast<AsyncOperation*>(operation));
}
} // namespace

class CoroutineTest : public BehaviourTest
{
protected:
    MonoBehaviour* Script(bool active = true)
    {
        if (active)
            return MakeScript("CoroutineScript");
        GameObject* gameObject = MakeGameObject("Sleeping", nullptr, false);
        MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
        gameObject->AddComponentEntry(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(ScriptFor("CoroutineScript")->GetInstanceID()));
        behaviour->Awaken(AwakeMode::CreatedFromCode);
        return behaviour;
    }
    // The handle, let go of at once unless kept (then the test releases it).
    ScriptingObject Start(MonoBehaviour& behaviour, int32_t program, const char* name = "Run", bool keep = false)
    {
        CoroutineScript::s_NextProgram = program;
        ScriptingObject handle = behaviour.StartCoroutineByName(name, nullptr);
        if (!keep)
            ReleaseCoroutineOfHandle(handle);
        return handle;
    }
    // Runs one frame pass by pass; the name of the first pass after which the log grew.
    std::string PassOfNextStep()
    {
        const size_t before = behaviourtests::BehaviourLog().size();
        m_Realtime += 0.1;
        m_Time->Update();
        m_Time->SetTime(m_Realtime);
        const std::pair<const char*, std::function<void()>> passes[] = {
            {"frame start", [&] { m_Calls->Update(kRunStartupFrame); }},
            {"fixed step", [&] { m_Calls->Update(kRunFixedFrameRate); }},
            {"after update", [&] { m_Calls->Update(kRunDynamicFrameRate); }},
            {"after late update", [&] { m_Calls->Update(kRunDynamicFrameRate); }},
            {"end of frame", [&] { m_Calls->Update(kEndOfFrame); }},
        };
        for (const auto& [name, run] : passes)
        {
            run();
            if (behaviourtests::BehaviourLog().size() != before)
                return name;
        }
        return "";
    }
};

TEST_F(CoroutineTest, EveryYieldKindResumesAtItsPass)
{
    struct Case
    {
        const char* yielded;
        std::function<lintra::Object*()> make;
        const char* pass;
    };
    const Case cases[] = {
        {"null", [] { return nullptr; }, "after update"},
        {"WaitForSeconds(0)", [] { return WaitForSeconds(0.0f); }, "after update"},
        {"WaitForFixedUpdate", [] { return ScriptingObjectNew(GetCommonScriptingClasses().waitForFixedUpdate); },
         "fixed step"},
        {"WaitForEndOfFrame", [] { return ScriptingObjectNew(GetCommonScriptingClasses().waitForEndOfFrame); },
         "end of frame"},
        {"another object", [] { return ScriptingObjectNew(&lintra::ClassStorage<behaviourtests::NotAnEnumerator>()); },
         "after update"},
    };
    MonoBehaviour* script = Script();
    for (const Case& test : cases)
    {
        Start(*script, YieldOnce(test.make));
        EXPECT_EQ(TakeLog(), Log{"Coroutine.Run"}) << test.yielded;
        EXPECT_EQ(PassOfNextStep(), test.pass) << test.yielded;
        EXPECT_EQ(TakeLog(), Log{"resumed"}) << test.yielded;
        EXPECT_EQ(GetLiveScriptCoroutineCount(), 0) << test.yielded;
    }
}

TEST_F(CoroutineTest, WaitForSecondsResumesAfterUpdateOnceTheTimeHasCome)
{
    MonoBehaviour* script = Script();
    RunFrame();
    RunFrame();
    Start(*script, YieldOnce([] { return WaitForSeconds(0.35f); }));
    TakeLog();
    int frames = 0;
    std::string pass;
    while (pass.empty() && frames < 20)
    {
        pass = PassOfNextStep();
        ++frames;
    }
    EXPECT_EQ(pass, "after update");
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 5);
}

TEST_F(CoroutineTest, ACoroutineThatNeverYieldsRunsInsideItsStartAndAnswersNull)
{
    MonoBehaviour* script = Script();
    const int32_t program = AddProgram([](int32_t, lintra::Object*&) {
        behaviourtests::Log("only step");
        return false;
    });
    EXPECT_EQ(Start(*script, program), nullptr);
    EXPECT_EQ(TakeLog(), (Log{"Coroutine.Run", "only step"}));
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
    EXPECT_TRUE(script->GetCoroutines().IsEmpty());
    // A method that is no coroutine is called once and answers null too.
    EXPECT_EQ(script->StartCoroutineByName("Plain", nullptr), nullptr);
    EXPECT_EQ(TakeLog(), Log{"Coroutine.Plain"});
}

TEST_F(CoroutineTest, TwoWaitersOnOneCoroutineLeaveTheSecondEnded)
{
    MonoBehaviour* script = Script();
    bool stop = false;
    ScriptingObject target = Start(*script, YieldUntil("target", &stop), "Run", true);
    ASSERT_NE(target, nullptr);
    const auto waiter = [target](const char* name) {
        return AddProgram([target, name](int32_t step, lintra::Object*& value) {
            if (step == 0)
            {
                value = target;
                return true;
            }
            behaviourtests::Log((std::string(name) + " resumed").c_str());
            return false;
        });
    };
    ScriptReportCapture capture;
    EXPECT_NE(Start(*script, waiter("first")), nullptr);
    EXPECT_EQ(Start(*script, waiter("second")), nullptr);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].message, "Another coroutine is already waiting for this coroutine!\nCurrently only "
                                            "one coroutine can wait for another coroutine!");
    EXPECT_EQ(capture.Reports()[0].mode, kLogModeLog);
    EXPECT_EQ(capture.Reports()[0].instanceID, script->GetInstanceID());
    RunFrame();
    TakeLog();
    stop = true;
    RunFrame();
    // The first waiter resumes inside the step in which the target ends.
    EXPECT_EQ(TakeLog(), (Log{"target 2", "first resumed"}));

    // A finished coroutine's handle resumes its waiter at once, within the same step.
    Start(*script, waiter("late"));
    EXPECT_EQ(TakeLog(), (Log{"Coroutine.Run", "late resumed"}));
    ReleaseCoroutineOfHandle(target);
}

TEST_F(CoroutineTest, StopByNameCancelsEveryContinuationOfThatNameAndDetachesTheFirst)
{
    MonoBehaviour* script = Script();
    bool never = false;
    Start(*script, YieldUntil("run a", &never));
    Start(*script, YieldUntil("run b", &never));
    Start(*script, YieldUntil("walk", &never), "Walk");
    EXPECT_EQ(script->GetCoroutines().Count(), 3);
    TakeLog();
    script->StopCoroutineByName("Run");
    RunFrame();
    EXPECT_EQ(TakeLog(), Log{"walk 1"});
    EXPECT_EQ(script->GetCoroutines().Count(), 1);
    script->StopAllCoroutines();
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
}

TEST_F(CoroutineTest, HandlesReleasedBeforeAndAfterTheEndFreeTheRecordAtItsEnd)
{
    MonoBehaviour* script = Script();
    bool stop = false;
    const int32_t program = YieldUntil("step", &stop);

    ScriptingObject before = Start(*script, program, "Run", true);
    ASSERT_NE(before, nullptr);
    ReleaseCoroutineOfHandle(before);
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 1);
    stop = true;
    RunFrame();
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);

    stop = false;
    ScriptingObject after = Start(*script, program, "Run", true);
    stop = true;
    RunFrame();
    // Ended, but the handle still holds the record.
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 1);
    EXPECT_TRUE(CoroutineOfHandle(after)->done);
    ReleaseCoroutineOfHandle(after);
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
    // A second release of the same handle finds nothing.
    ReleaseCoroutineOfHandle(after);
}

TEST_F(CoroutineTest, DeactivatingTheGameObjectStopsCoroutinesAndDisablingTheScriptDoesNot)
{
    MonoBehaviour* script = Script();
    bool never = false;
    Start(*script, YieldUntil("step", &never));
    TakeLog();
    script->SetEnabled(false);
    RunFrame();
    EXPECT_EQ(TakeLog(), Log{"step 1"});
    script->SetEnabled(true);
    script->GetGameObject()->SetActive(false);
    RunFrame();
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
}

TEST_F(CoroutineTest, DestroyingTheScriptEndsItsCoroutines)
{
    MonoBehaviour* script = Script();
    bool never = false;
    Start(*script, YieldUntil("step", &never));
    Destroy(script);
    RunFrame();
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
}

TEST_F(CoroutineTest, BadStartsAreRefusedWithTheirTexts)
{
    MonoBehaviour* sleeping = Script(false);
    MonoBehaviour* script = Script();
    ScriptingObject notEnumerator = ScriptingObjectNew(&lintra::ClassStorage<behaviourtests::NotAnEnumerator>());
    ScriptReportCapture capture;
    EXPECT_EQ(sleeping->StartCoroutineManaged(behaviourtests::NewSteps(0)), nullptr);
    EXPECT_EQ(sleeping->StartCoroutineByName("Run", nullptr), nullptr);
    EXPECT_EQ(script->StartCoroutineByName("Missing", nullptr), nullptr);
    EXPECT_EQ(script->StartCoroutineManaged(notEnumerator), nullptr);
    EXPECT_EQ(script->StartCoroutine(notEnumerator, script->FindMethodByName("Plain")), nullptr);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Coroutine couldn't be started because the the game object 'Sleeping' is inactive!", kLogModeError},
        {"Coroutine 'Run' couldn't be started because the the game object 'Sleeping' is inactive!", kLogModeError},
        {"Coroutine 'Missing' couldn't be started!", kLogModeError},
        {"Coroutine couldn't be started!", kLogModeLog},
        {"Coroutine 'Plain' couldn't be started!", kLogModeLog},
    };
    ASSERT_EQ(capture.Reports().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(capture.Reports()[i].message, expected[i].first);
        EXPECT_EQ(capture.Reports()[i].mode, expected[i].second);
    }
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
}

TEST_F(CoroutineTest, AStaleContinuationReportsAndDoesNothingElse)
{
    MonoBehaviour* script = Script();
    MonoBehaviour* other = Script();
    bool never = false;
    ScriptingObject handle = Start(*script, YieldUntil("step", &never), "Run", true);
    TakeLog();
    ScriptReportCapture capture;
    ScriptCoroutine::ContinueCallback(other, CoroutineOfHandle(handle));
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].message, "Coroutine continue failure");
    EXPECT_EQ(TakeLog(), Log{});
    script->StopCoroutine(CoroutineOfHandle(handle));
    ReleaseCoroutineOfHandle(handle);
}

TEST_F(CoroutineTest, AnAsynchronousOperationResumesItsCoroutineWhenItCompletes)
{
    ScriptCoroutineSeams seams;
    seams.waitForOperation = &WaitForOperation;
    seams.abandonOperation = &AbandonOperation;
    SetScriptCoroutineSeams(seams);
    MonoBehaviour* script = Script();
    auto* operation = new FlagOperation();
    auto* managed = static_cast<KestoEngine::AsyncOperation*>(ScriptingObjectNew(GetCommonScriptingClasses().asyncOperation));
    managed->m_Ptr = reinterpret_cast<intptr_t>(static_cast<AsyncOperation*>(operation));

    Start(*script, YieldOnce([managed] { return managed; }));
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    ScriptReportCapture capture;
    // A second coroutine yielding the same operation is told so and goes on next frame.
    Start(*script, YieldOnce([managed] { return managed; }));
    EXPECT_EQ(capture.Containing("This asynchronous operation is already being yielded from another coroutine. An "
                                 "asynchronous operation can only be yielded once.")
                  .size(),
              1u);
    TakeLog();
    RunFrame();
    RunFrame();
    EXPECT_EQ(TakeLog(), Log{"resumed"});
    operation->done = true;
    operation->InvokeCompletionCallback();
    EXPECT_EQ(TakeLog(), Log{"resumed"});
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
    EXPECT_EQ(operation->GetReferenceCount(), 1);

    // Stopped while waiting: the operation lets the coroutine go.
    operation->done = false;
    Start(*script, YieldOnce([managed] { return managed; }));
    script->StopAllCoroutines();
    EXPECT_FALSE(operation->HasCompletionCallback());
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(GetLiveScriptCoroutineCount(), 0);
    operation->Release();
}
