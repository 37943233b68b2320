#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Tests/Player/PreloadTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>

namespace
{
class PreloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager.SetSleepFunction(&YieldInsteadOfSleeping);
        m_Context = NewEngineObject<TextAsset>(AwakeMode::CreatedFromCode, kMemBaseObject);
        m_ContextID = m_Context->GetInstanceID();
    }
    void TearDown() override
    {
        m_Manager.StopThread();
        for (ScriptedOperation* operation : m_Operations)
            operation->Release();
        if (Object* context = FindObjectByInstanceID(m_ContextID))
            DeleteObject(context);
    }

    // The test keeps the creator's reference until TearDown.
    ScriptedOperation* Make(const std::string& name, int32_t priority = 0)
    {
        m_Operations.push_back(new ScriptedOperation(name, &m_Performed, priority));
        return m_Operations.back();
    }
    void Watch(ScriptedOperation* operation, const std::string& name)
    {
        m_Waiters.push_back(std::make_unique<CompletionRecord::Waiter>(CompletionRecord::Waiter{&m_Record, name}));
        operation->SetCompletionCallback(&CompletionRecord::Callback, m_Context, m_Waiters.back().get(),
                                         &CompletionRecord::Cleanup);
    }
    // Queues a first operation and waits until the loading thread is inside it with its gate shut.
    ScriptedOperation* Occupy()
    {
        ScriptedOperation* blocker = Make("blocker");
        blocker->gateOpen = false;
        m_Manager.QueueOperation(blocker);
        PumpUntil(m_Manager, [&] { return blocker->started.load(); });
        return blocker;
    }

    PreloadManager m_Manager;
    Object* m_Context = nullptr;
    int32_t m_ContextID = 0;
    std::vector<ScriptedOperation*> m_Operations;
    std::vector<std::string> m_Performed;
    CompletionRecord m_Record;
    std::vector<std::unique_ptr<CompletionRecord::Waiter>> m_Waiters;
};
} // namespace

TEST_F(PreloadManagerTest, QueuedOperationsRunByPriorityWithTheEarliestFirstAmongEquals)
{
    ScriptedOperation* blocker = Occupy();
    m_Manager.QueueOperation(Make("low", 0));
    m_Manager.QueueOperation(Make("first five", 5));
    m_Manager.QueueOperation(Make("second five", 5));
    blocker->gateOpen = true;
    m_Manager.WaitForAllOperations();
    EXPECT_EQ(m_Performed, (std::vector<std::string>{"blocker", "first five", "second five", "low"}));
}

TEST_F(PreloadManagerTest, TheLoadingThreadIsKestoPreloadWithItsStackAndTemporaryAllocator)
{
    size_t stackSize = 0;
    size_t tempSize = 0;
    ScriptedOperation* probe = Make("probe");
    probe->onPerform = [&] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0)
        {
            pthread_attr_getstacksize(&attributes, &stackSize);
            pthread_attr_destroy(&attributes);
        }
        if (StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentThreadAllocator())
            tempSize = stack->GetRegionSize();
    };
    EXPECT_FALSE(m_Manager.GetThread().IsRunning());
    m_Manager.QueueOperation(probe);
    m_Manager.WaitForAllOperations();

    EXPECT_STREQ(m_Manager.GetThread().GetName(), "KestoPreload");
    EXPECT_EQ(stackSize, PreloadManager::kThreadStackSize);
    EXPECT_EQ(tempSize, PreloadManager::kThreadTempAllocatorSize);
    EXPECT_EQ(m_Manager.GetThread().GetPriority(), kNormalPriority);
}

TEST(PreloadManagerBudget, IntegrationBudgetFollowsTheLoadingThreadsPriority)
{
    const std::pair<int32_t, double> cases[] = {{0, 2.0}, {1, 4.0}, {2, 10.0}, {3, 4.0},
                                                 {4, 50.0}, {-1, 4.0}, {7, 4.0}};
    for (const auto& [priority, budget] : cases)
        EXPECT_EQ(PreloadManager::IntegrationBudgetMilliseconds(priority), budget) << "priority " << priority;
}

TEST_F(PreloadManagerTest, StopThreadCancelsQueuedOperationsAndCompletesTheOneInHand)
{
    ScriptedOperation* blocker = Occupy();
    ScriptedOperation* queuedA = Make("a");
    ScriptedOperation* queuedB = Make("b");
    Watch(blocker, "blocker");
    Watch(queuedA, "a");
    Watch(queuedB, "b");
    m_Manager.QueueOperation(queuedA);
    m_Manager.QueueOperation(queuedB);
    // The operation in hand finishes while StopThread waits for the thread to leave.
    static ScriptedOperation* s_Blocker = nullptr;
    s_Blocker = blocker;
    m_Manager.SetSleepFunction([](double) {
        s_Blocker->gateOpen = true;
        std::this_thread::yield();
    });
    m_Manager.StopThread();

    EXPECT_FALSE(m_Manager.GetThread().IsRunning());
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
    EXPECT_EQ(m_Performed, (std::vector<std::string>{"blocker"}));
    EXPECT_EQ(m_Record.callbacks, (std::vector<std::string>{"blocker"}));
    EXPECT_EQ(m_Record.cleanups, (std::vector<std::string>{"blocker", "a", "b"}));
    // Only the creator's reference is left of each.
    for (ScriptedOperation* operation : {blocker, queuedA, queuedB})
        EXPECT_EQ(operation->GetReferenceCount(), 1);
}

TEST_F(PreloadManagerTest, AMainThreadPartWaitsForActivationUntilStopThreadForcesIt)
{
    ScriptedOperation* held = Make("held");
    held->hasMainThreadPart = true;
    held->allowActivation = false;
    m_Manager.QueueOperation(held);
    PumpUntil(m_Manager, [&] { return m_Performed.size() == 1; });
    for (int frame = 0; frame < 3; ++frame)
        m_Manager.Update(false);
    EXPECT_EQ(held->integrations, 0);
    EXPECT_TRUE(m_Manager.IsLoadingOrQueued());

    m_Manager.StopThread();
    EXPECT_EQ(held->integrations, 1);
    EXPECT_TRUE(held->IsDone());
}

TEST_F(PreloadManagerTest, FrameStepWaitsOnlyWhenAnOperationMustCompleteNextFrame)
{
    ScriptedOperation* relaxed = Make("relaxed");
    relaxed->gateOpen = false;
    m_Manager.QueueOperation(relaxed);
    m_Manager.FrameStep();
    EXPECT_FALSE(relaxed->IsDone());
    PumpUntil(m_Manager, [&] { return relaxed->started.load(); });
    // Being performed with an empty queue still counts as loading.
    EXPECT_TRUE(m_Manager.IsLoadingOrQueued());

    ScriptedOperation* urgent = Make("urgent");
    urgent->mustComplete = true;
    m_Manager.QueueOperation(urgent);
    relaxed->gateOpen = true;
    m_Manager.FrameStep();
    EXPECT_TRUE(relaxed->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
}

// What the procedural texture system was asked while the manager ran: one entry per update, true
// when the queued textures were to be dropped.
std::vector<bool> g_ProceduralTextureUpdates;

// A wait for every operation activates a level that holds its activation back, yet the loading is
// not stopping: the procedural textures that level queued must still be generated (dropping them
// left a loaded material without its textures whenever its worker was slower than the load).
TEST_F(PreloadManagerTest, WaitingForAllOperationsKeepsTheQueuedProceduralTexturesAndStoppingDropsThem)
{
    LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    const LevelLoadingHooks saved = hooks;
    g_ProceduralTextureUpdates.clear();
    hooks.isProceduralTextureSystemIdle = [] { return false; };
    hooks.updateProceduralTextures = [](bool drop) { g_ProceduralTextureUpdates.push_back(drop); };
    ScriptedOperation* held = Make("held");
    held->hasMainThreadPart = true;
    held->allowActivation = false;
    ScriptedOperation* urgent = Make("urgent");
    urgent->mustComplete = true;
    m_Manager.QueueOperation(held);
    m_Manager.QueueOperation(urgent);
    m_Manager.FrameStep();
    EXPECT_EQ(held->integrations, 1);
    ASSERT_FALSE(g_ProceduralTextureUpdates.empty());
    EXPECT_EQ(std::count(g_ProceduralTextureUpdates.begin(), g_ProceduralTextureUpdates.end(), true), 0);

    // The loading thread idles after the two; stopping it updates with the drop asked.
    g_ProceduralTextureUpdates.clear();
    ASSERT_TRUE(m_Manager.GetThread().IsRunning());
    m_Manager.StopThread();
    EXPECT_NE(std::count(g_ProceduralTextureUpdates.begin(), g_ProceduralTextureUpdates.end(), true), 0);
    hooks = saved;
}

TEST_F(PreloadManagerTest, WaitingForAllOperationsRunsAMainThreadPartThatHoldsItsActivation)
{
    ScriptedOperation* held = Make("held");
    held->hasMainThreadPart = true;
    held->allowActivation = false;
    ScriptedOperation* urgent = Make("urgent");
    urgent->mustComplete = true;
    m_Manager.QueueOperation(held);
    m_Manager.QueueOperation(urgent);
    m_Manager.FrameStep();
    EXPECT_EQ(held->integrations, 1);
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(urgent->IsDone());
}

TEST_F(PreloadManagerTest, LockPreloadingWaitsForTheOperationInHandAndHoldsTheNextOne)
{
    ScriptedOperation* blocker = Occupy();
    static ScriptedOperation* s_Blocker = nullptr;
    s_Blocker = blocker;
    m_Manager.SetSleepFunction([](double) {
        s_Blocker->gateOpen = true;
        std::this_thread::yield();
    });
    m_Manager.LockPreloading();
    EXPECT_TRUE(blocker->IsDone());
    ScriptedOperation* next = Make("next");
    m_Manager.QueueOperation(next);
    for (int frame = 0; frame < 3; ++frame)
        m_Manager.Update(false);
    m_Manager.UnlockPreloading();
    m_Manager.SetSleepFunction(&YieldInsteadOfSleeping);
    m_Manager.WaitForAllOperations();
    EXPECT_TRUE(next->IsDone());
}

TEST_F(PreloadManagerTest, OperationsFinishedByTheQueueAreReleasedAfterTheirCallback)
{
    bool destroyed = false;
    auto* operation = new ScriptedOperation("alone", &m_Performed);
    operation->destroyed = &destroyed;
    Watch(operation, "alone");
    m_Manager.QueueOperation(operation);
    // The creator lets go at once (a finalized script wrapper): the queue keeps it alive.
    operation->Release();
    EXPECT_FALSE(destroyed);
    m_Manager.WaitForAllOperations();
    m_Manager.Update(false);
    EXPECT_EQ(m_Record.callbacks, (std::vector<std::string>{"alone"}));
    EXPECT_TRUE(destroyed);
}

// Completion and the coroutine seam.

namespace
{
struct CoroutineLog
{
    std::vector<std::pair<int32_t, void*>> resumed;
    std::vector<void*> released;
};
CoroutineLog g_Coroutines;
const CoroutineResumeFunctions kCoroutineFunctions = {
    [](Object* behaviour, void* coroutine) { g_Coroutines.resumed.push_back({behaviour->GetInstanceID(), coroutine}); },
    [](void* coroutine) { g_Coroutines.released.push_back(coroutine); },
};

class CoroutineWaitTest : public PreloadManagerTest
{
protected:
    // An operation held on the loading thread with one coroutine waiting on it.
    ScriptedOperation* QueueWaitedOn(const std::string& name, void* coroutine)
    {
        g_Coroutines = {};
        ScriptedOperation* operation = Make(name);
        operation->gateOpen = false;
        m_Manager.QueueOperation(operation);
        EXPECT_EQ(YieldOperationFromCoroutine(*operation, m_Context, coroutine, kCoroutineFunctions),
                  CoroutineYieldResult::WaitForCompletion);
        return operation;
    }
    void FinishAndRunCallbacks(ScriptedOperation* operation)
    {
        operation->gateOpen = true;
        m_Manager.WaitForAllOperations();
        m_Manager.Update(false);
    }
};
} // namespace

TEST_F(CoroutineWaitTest, ACoroutineWaitingOnAnOperationIsResumedOnceAndASecondOneIsRefused)
{
    int first = 0;
    int second = 0;
    ScriptedOperation* operation = QueueWaitedOn("yielded", &first);
    EXPECT_EQ(operation->GetReferenceCount(), 3);
    {
        ConsoleCapture console;
        EXPECT_EQ(YieldOperationFromCoroutine(*operation, m_Context, &second, kCoroutineFunctions),
                  CoroutineYieldResult::ContinueNextFrame);
        EXPECT_TRUE(console.Contains("This asynchronous operation is already being yielded from another coroutine. "
                                     "An asynchronous operation can only be yielded once."));
    }
    EXPECT_EQ(operation->GetReferenceCount(), 3);

    FinishAndRunCallbacks(operation);
    ASSERT_EQ(g_Coroutines.resumed.size(), 1u);
    EXPECT_EQ(g_Coroutines.resumed[0], (std::pair<int32_t, void*>{m_ContextID, &first}));
    EXPECT_EQ(g_Coroutines.released, (std::vector<void*>{&first}));
    // The coroutine's reference is the runtime's to release; the queue's is gone.
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    operation->Release();

    // A finished operation lets a coroutine go on at once.
    EXPECT_EQ(YieldOperationFromCoroutine(*operation, m_Context, &second, kCoroutineFunctions),
              CoroutineYieldResult::ContinueNextFrame);
    EXPECT_FALSE(operation->HasCompletionCallback());
}

TEST_F(CoroutineWaitTest, AWaiterWhoseBehaviourIsGoneIsSkippedButCleanedUp)
{
    int coroutine = 0;
    ScriptedOperation* operation = QueueWaitedOn("orphaned", &coroutine);
    DeleteObject(m_Context);
    FinishAndRunCallbacks(operation);
    EXPECT_TRUE(g_Coroutines.resumed.empty());
    EXPECT_EQ(g_Coroutines.released, (std::vector<void*>{&coroutine}));
    operation->Release();
}

TEST_F(CoroutineWaitTest, ACoroutineReleasedEarlyClearsItsWaitAndReference)
{
    int coroutine = 0;
    ScriptedOperation* operation = QueueWaitedOn("abandoned", &coroutine);
    AbandonOperationFromCoroutine(*operation);
    EXPECT_FALSE(operation->HasCompletionCallback());
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    FinishAndRunCallbacks(operation);
    EXPECT_TRUE(g_Coroutines.resumed.empty());
    EXPECT_TRUE(g_Coroutines.released.empty());
}
