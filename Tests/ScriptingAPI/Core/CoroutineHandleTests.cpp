// Coroutine and asynchronous-operation handles: their records go on the main thread whichever
// thread finalizes them, scripts' coroutines wait for web requests and operations, and the
// engine's calls by name reach private script methods.
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/Host/HostURLLoader.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraThread.h"
#include "Platform/iOS/WWW.h"
#include "Runtime/Bindings/MainThreadReleases.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/ScriptHelpers.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tests/Support/FlagOperation.h"
#include "Tests/Support/LocalHTTPServer.h"

#include <climits>
#include <functional>
#include <thread>

// A script with members only the engine's calls by name reach.
struct HandleScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(HandleScript, KestoEngine::MonoBehaviour)
    int32_t calls;
    int32_t Twice(int32_t value)
    {
        ++calls;
        return value * 2;
    }
    void Touch() { ++calls; }
    static lintra::String* Shout(lintra::String* text) { return text; }
};

// Yields `value` at every step; MoveNext answers false from its `limit`-th call on.
struct YieldingSteps : lintra::Object
{
    LINTRA_OBJECT(YieldingSteps, lintra::Object)
    lintra::Object* value;
    int32_t steps;
    int32_t limit;
    bool MoveNext() { return ++steps < limit; }
    lintra::Object* get_Current() { return value; }
};

// clang-format off
LINTRA_CLASS(HandleScript, "Assembly-CSharp.dll", "", "HandleScript", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(calls, lintra::kFieldPrivate)
    LINTRA_METHOD(Twice, lintra::kMethodPrivate)
    LINTRA_METHOD(Touch, lintra::kMethodPrivate)
    LINTRA_METHOD(Shout, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(YieldingSteps, "Assembly-CSharp.dll", "", "YieldingSteps", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(value, lintra::kFieldPublic)
    LINTRA_FIELD(steps, lintra::kFieldPublic)
    LINTRA_FIELD(limit, lintra::kFieldPublic)
    LINTRA_IMPLEMENTS(System::Collections::IEnumerator)
    LINTRA_METHOD(MoveNext, lintra::kMethodPublic)
    LINTRA_METHOD(get_Current, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
template <class T>
T* NewManaged()
{
    return lintra::New<T>(&lintra::ClassStorage<T>());
}

KestoEngine::AsyncOperation* OperationHandle(AsyncOperation* operation)
{
    auto* handle = NewManaged<KestoEngine::AsyncOperation>();
    handle->m_Ptr = reinterpret_cast<intptr_t>(operation);
    return handle;
}

// Runs the call on an attached thread of its own, as a finalizer thread would.
void OnOtherThread(const std::function<void()>& work)
{
    std::thread thread([&] {
        lintra::Thread* attached = lintra::ThreadAttach();
        work();
        lintra::ThreadDetach(attached);
    });
    thread.join();
}

class CoroutineHandleTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        m_PreviousTime = GetGlobalManagerIfExists(kTimeManagerSlot);
        m_PreviousCalls = GetGlobalManagerIfExists(kDelayedCallManagerSlot);
        m_Time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_Time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(
            ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kDelayedCallManagerSlot, m_Calls);
        m_Script = NewGameObject("Holder")->AddComponent<HandleScript>();
        ASSERT_NE(m_Script, nullptr);
        m_Behaviour = ScriptingObjectToMonoBehaviour(m_Script);
        ASSERT_NE(m_Behaviour, nullptr);
        m_LiveBefore = GetLiveScriptCoroutineCount();
    }
    void TearDown() override
    {
        m_Behaviour->StopAllCoroutines();
        GameObjectApiTest::TearDown();
        if (MonoScript* script = FindScriptForClass(&lintra::ClassStorage<HandleScript>()))
            DeleteObject(script);
        SetGlobalManager(kDelayedCallManagerSlot, m_PreviousCalls);
        SetGlobalManager(kTimeManagerSlot, m_PreviousTime);
        DeleteObject(m_Calls);
        DeleteObject(m_Time);
    }

    // A coroutine of the script yielding `value` until MoveNext has been called `limit` times;
    // its record, or null when it ended within its first step.
    ScriptCoroutine* Start(lintra::Object* value, int32_t limit = INT_MAX, YieldingSteps** steps = nullptr)
    {
        auto* enumerator = NewManaged<YieldingSteps>();
        enumerator->value = value;
        enumerator->limit = limit;
        if (steps != nullptr)
            *steps = enumerator;
        return m_Behaviour->StartCoroutine(enumerator, kNullScriptingMethod);
    }
    // One frame as far as coroutine waits are concerned.
    void Frame()
    {
        m_Time->Update();
        m_Calls->Update(kRunDynamicFrameRate);
    }
    // Frames, with the URL loader pumped between them, until the condition holds.
    bool FramesUntil(const std::function<bool()>& condition)
    {
        for (int round = 0; round < 1000 && !condition(); ++round)
        {
            HostMainURLLoader().Pump(10);
            Frame();
        }
        return condition();
    }
    int32_t LiveCoroutines() const { return GetLiveScriptCoroutineCount() - m_LiveBefore; }

    HandleScript* m_Script = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    int32_t m_LiveBefore = 0;

private:
    Object* m_PreviousTime = nullptr;
    Object* m_PreviousCalls = nullptr;
};

TEST_F(CoroutineHandleTest, AFinalizedHandleReleasesItsRecordOnTheMainThreadOnly)
{
    struct Kind
    {
        const char* name;
        // Makes a handle holding a record; `released` answers whether the record was let go.
        std::function<lintra::Object*(std::function<bool()>& released)> make;
    };
    const Kind kinds[] = {
        {"coroutine",
         [this](std::function<bool()>& released) {
             // A stopped coroutine whose record only the handle keeps.
             ScriptCoroutine* record = Start(nullptr);
             lintra::Object* handle = CreateCoroutineHandle(record);
             m_Behaviour->StopCoroutine(record);
             released = [this] { return LiveCoroutines() == 0; };
             return handle;
         }},
        {"operation",
         [](std::function<bool()>& released) {
             auto* operation = new FlagOperation();
             operation->Retain();
             released = [operation] {
                 if (operation->GetReferenceCount() != 1)
                     return false;
                 operation->Release();
                 return true;
             };
             return OperationHandle(operation);
         }},
    };
    for (const Kind& kind : kinds)
    {
        for (const bool otherThread : {false, true})
        {
            SCOPED_TRACE(std::string(kind.name) + (otherThread ? " on another thread" : " on the main thread"));
            std::function<bool()> released;
            lintra::Object* handle = kind.make(released);
            ASSERT_FALSE(released());
            if (otherThread)
                OnOtherThread([handle] { handle->Finalize(); });
            else
                handle->Finalize();
            EXPECT_EQ(GetQueuedMainThreadReleaseCount(), otherThread ? 1u : 0u);
            EXPECT_EQ(released(), !otherThread);
            EXPECT_EQ(RunQueuedMainThreadReleases(), otherThread ? 1u : 0u);
            EXPECT_TRUE(otherThread ? released() : true);
            // The handle gave up its pointer: a second release finds nothing.
            handle->Finalize();
            EXPECT_EQ(GetQueuedMainThreadReleaseCount(), 0u);
        }
    }
}

TEST_F(CoroutineHandleTest, AHandleTheCollectorFinalizesIsReleasedAtTheEndOfTheFrame)
{
    ScriptCoroutine* record = Start(nullptr);
    ASSERT_NE(record, nullptr);
    // Made where no stack of the main thread sees it, so only the collector decides.
    OnOtherThread([record] { CreateCoroutineHandle(record); });
    m_Behaviour->StopCoroutine(record);
    EXPECT_EQ(LiveCoroutines(), 1);
    lintra::CollectGarbage();
    ASSERT_NE(GetPlayerLoopHooks().finalizeScriptHandles, nullptr);
    GetPlayerLoopHooks().finalizeScriptHandles();
    EXPECT_EQ(LiveCoroutines(), 0);
}

TEST_F(CoroutineHandleTest, AHandleWithoutOperationReleasesNothingAndCannotAnswerIsDone)
{
    auto* empty = NewManaged<KestoEngine::AsyncOperation>();
    empty->ctor();
    empty->InternalDestroy();
    const RaisedException raised = CatchRaise([empty] { empty->get_isDone(); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "GetRef");
    auto* emptyCoroutine = NewManaged<KestoEngine::Coroutine>();
    emptyCoroutine->ReleaseCoroutine();
    EXPECT_EQ(GetQueuedMainThreadReleaseCount(), 0u);

    auto* operation = new FlagOperation();
    KestoEngine::AsyncOperation* handle = OperationHandle(operation);
    EXPECT_FALSE(handle->get_isDone());
    operation->done = true;
    EXPECT_TRUE(handle->get_isDone());
    handle->InternalDestroy();
    EXPECT_EQ(handle->m_Ptr, 0);
}

TEST_F(CoroutineHandleTest, AScriptCoroutineYieldingAWebRequestResumesWhenItIsDone)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.WaitForGate();
        reply.Respond(200, "OK", {}, "body");
    });
    ASSERT_TRUE(server.IsListening());
    auto* www = NewManaged<KestoEngine::WWW>();
    www->ctor(Text(server.URL("/slow").c_str()));
    auto* request = reinterpret_cast<::WWW*>(www->m_Ptr);
    YieldingSteps* steps = nullptr;
    ASSERT_NE(Start(www, 2, &steps), nullptr);
    for (int frame = 0; frame < 5; ++frame)
    {
        HostMainURLLoader().Pump(1);
        Frame();
    }
    EXPECT_EQ(steps->steps, 1);
    EXPECT_EQ(request->GetReferenceCount(), 2);

    server.OpenGate();
    ASSERT_TRUE(FramesUntil([steps] { return steps->steps == 2; }));
    EXPECT_TRUE(www->get_isDone());
    EXPECT_EQ(Utf8(www->get_error()), "<null>");
    EXPECT_EQ(LiveCoroutines(), 0);
    EXPECT_EQ(request->GetReferenceCount(), 1);
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);
    www->Dispose();
}

TEST_F(CoroutineHandleTest, AWebRequestWaitEndsWithoutResumingWhenStoppedOrDisposed)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.WaitForGate();
        reply.Respond(200, "OK", {}, "body");
    });
    auto* www = NewManaged<KestoEngine::WWW>();
    www->ctor(Text(server.URL("/never").c_str()));
    auto* request = reinterpret_cast<::WWW*>(www->m_Ptr);
    YieldingSteps* steps = nullptr;
    ASSERT_NE(Start(www, 2, &steps), nullptr);
    m_Behaviour->StopAllCoroutines();
    EXPECT_EQ(LiveCoroutines(), 0);
    EXPECT_EQ(request->GetReferenceCount(), 1);
    server.OpenGate();
    ASSERT_TRUE(FramesUntil([www] { return www->get_isDone(); }));
    Frame();
    EXPECT_EQ(steps->steps, 1);

    // A disposed request has nothing to wait for: the coroutine ends in its first step.
    www->Dispose();
    EXPECT_EQ(Start(www, 2, &steps), nullptr);
    Frame();
    EXPECT_EQ(steps->steps, 1);
    EXPECT_EQ(LiveCoroutines(), 0);
}

TEST_F(CoroutineHandleTest, AScriptCoroutineYieldingAnOperationResumesWhenItCompletes)
{
    auto* operation = new FlagOperation();
    KestoEngine::AsyncOperation* handle = OperationHandle(operation);
    YieldingSteps* steps = nullptr;
    ASSERT_NE(Start(handle, 2, &steps), nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    Frame();
    Frame();
    EXPECT_EQ(steps->steps, 1);
    operation->done = true;
    operation->InvokeCompletionCallback();
    EXPECT_EQ(steps->steps, 2);
    EXPECT_EQ(LiveCoroutines(), 0);
    EXPECT_EQ(operation->GetReferenceCount(), 1);

    // A finished operation lets the coroutine go on in the next frame.
    ASSERT_NE(Start(handle, 2, &steps), nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    Frame();
    Frame();
    EXPECT_EQ(steps->steps, 2);
    handle->InternalDestroy();
}

TEST_F(CoroutineHandleTest, InvokeMemberReachesPrivateMethodsWithOneArgumentOrNone)
{
    using KestoEngine::SetupCoroutine;
    lintra::Object* twice = SetupCoroutine::InvokeMember(m_Script, Text("Twice"), lintra::BoxValue<int32_t>(21));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(lintra::Unbox<int32_t>(twice), 42);
    EXPECT_EQ(SetupCoroutine::InvokeMember(m_Script, Text("Touch"), nullptr), nullptr);
    EXPECT_EQ(m_Script->calls, 2);
    lintra::Object* shouted = SetupCoroutine::InvokeStatic(lintra::ClassGetTypeObject(&lintra::ClassStorage<HandleScript>()),
                                                           Text("Shout"), Text("hey"));
    EXPECT_EQ(Utf8(static_cast<lintra::String*>(shouted)), "hey");

    struct Refused
    {
        std::function<void()> call;
        const char* exception;
    };
    const Refused refused[] = {
        {[this] { SetupCoroutine::InvokeMember(m_Script, Text("Missing"), nullptr); }, "System.MissingMethodException"},
        // Touch takes nothing, Twice no string.
        {[this] { SetupCoroutine::InvokeMember(m_Script, Text("Touch"), Text("x")); }, "System.MissingMethodException"},
        {[this] { SetupCoroutine::InvokeMember(m_Script, Text("Twice"), Text("x")); }, "System.MissingMethodException"},
        // A static method is no member of the instance, nor an instance method of the class.
        {[this] { SetupCoroutine::InvokeMember(m_Script, Text("Shout"), Text("x")); }, "System.MissingMethodException"},
        {[] {
             SetupCoroutine::InvokeStatic(lintra::ClassGetTypeObject(&lintra::ClassStorage<HandleScript>()),
                                          Text("Touch"), nullptr);
         },
         "System.MissingMethodException"},
        {[] { SetupCoroutine::InvokeMember(nullptr, Text("Touch"), nullptr); }, "System.NullReferenceException"},
        {[] { SetupCoroutine::InvokeStatic(nullptr, Text("Shout"), nullptr); }, "System.NullReferenceException"},
    };
    for (size_t i = 0; i < std::size(refused); ++i)
        EXPECT_EQ(CatchRaise(refused[i].call).className, refused[i].exception) << i;
    EXPECT_EQ(m_Script->calls, 2);
}
} // namespace
