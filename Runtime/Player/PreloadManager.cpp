#include "Runtime/Player/PreloadManager.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/ThreadSleep.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <atomic>
#include <cassert>

namespace
{
PreloadManager* g_PreloadManager = nullptr;

// The two slowest device generations get a millisecond of the main thread's time per frame.
bool IsSlowDevice()
{
    const int generation = QueryDeviceGeneration();
    return generation == 3 || generation == 8;
}
} // namespace

PreloadManager::PreloadManager() : m_Sleep(&ThreadSleep)
{
    m_WorkSemaphore.emplace();
    m_Thread.SetName(kThreadName);
}

PreloadManager::~PreloadManager()
{
    StopThread();
}

double PreloadManager::IntegrationBudgetMilliseconds(int32_t priority)
{
    switch (priority)
    {
    case kLowPriority:
        return 2.0;
    case kBelowNormalPriority:
        return 4.0;
    case kNormalPriority:
        return 10.0;
    case kHighPriority:
        return 50.0;
    default:
        return 4.0;
    }
}

void PreloadManager::QueueOperation(AsyncOperation* operation)
{
    assert(operation != nullptr);
    RecursiveMutexAutoLock lock(m_QueueMutex);
    operation->Retain();
    m_Queue.push_back(operation);
    m_WorkSemaphore->Signal();
}

void PreloadManager::FrameStep()
{
    bool mustComplete = false;
    {
        RecursiveMutexAutoLock lock(m_QueueMutex);
        for (AsyncOperation* operation : m_Queue)
            mustComplete |= operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete |= m_Current->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllOperations();
    else
        Update(false);
}

void PreloadManager::Step(bool activateHeldBack, bool stopping)
{
    if (IsSlowDevice())
        ThreadSleep(0.001);

    if (!m_Thread.IsRunning())
    {
        bool hasWork = false;
        {
            RecursiveMutexAutoLock lock(m_QueueMutex);
            hasWork = !m_Queue.empty();
        }
        if (hasWork)
        {
            // A thread that ended after StopThread is reaped before it is started again.
            if (m_Thread.HasThread())
                m_Thread.WaitForExit(false);
            m_Thread.Run(&PreloadManager::ThreadLoop, this, kThreadStackSize, kThreadProcessor);
        }
    }

    const LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    RunLevelLoadingHook(hooks.integrateThreadedTextureUploads);
    if (hooks.updateProceduralTextures != nullptr && hooks.isProceduralTextureSystemIdle != nullptr &&
        !hooks.isProceduralTextureSystemIdle())
        hooks.updateProceduralTextures(stopping);

    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->IntegrateThreadedObjects(IntegrationBudgetMilliseconds(m_Thread.GetPriority()) / 1000.0);

    std::atomic_thread_fence(std::memory_order_seq_cst);
    AsyncOperation* awaiting = m_AwaitingIntegration.load(std::memory_order_seq_cst);
    if (awaiting != nullptr && (awaiting->GetAllowSceneActivation() || activateHeldBack))
    {
        m_AwaitingIntegration.store(nullptr, std::memory_order_seq_cst);
        awaiting->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_IntegrationDone.Signal();
    }

    RunCompletionCallbacks();
}

void PreloadManager::WaitForAllOperations()
{
    while (IsLoadingOrQueued())
    {
        // A caller that waits for everything cannot wait for a level whose activation is held
        // back: nothing on this thread could let it go, so the wait would never end.
        Step(true, false);
        PersistentManager* persistentManager = GetPersistentManagerPtr();
        if (persistentManager == nullptr || !persistentManager->HasObjectsToIntegrate())
            m_Sleep(kWaitForAllPollSeconds);
    }
}

bool PreloadManager::IsLoadingOrQueued()
{
    if (m_IntegrationMutex.IsLocked())
        return true;
    RecursiveMutexAutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

void PreloadManager::LockPreloading()
{
    while (!m_IntegrationMutex.TryLock())
    {
        Update(false);
        m_Sleep(kLockPreloadingPollSeconds);
    }
}

void PreloadManager::UnlockPreloading()
{
    m_IntegrationMutex.Unlock();
}

void PreloadManager::RunCompletionCallbacks()
{
    std::vector<AsyncOperation*> finished;
    {
        RecursiveMutexAutoLock lock(m_QueueMutex);
        finished.swap(m_Finished);
    }
    for (AsyncOperation* operation : finished)
    {
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

void PreloadManager::StopThread()
{
    if (m_Thread.IsRunning())
    {
        // The quit flag is raised by WaitForExit's request; set it first so that the loop ends
        // after the operation it is performing.
        m_StopRequested.store(true, std::memory_order_seq_cst);
        while (m_Thread.IsRunning())
        {
            Update(true);
            {
                RecursiveMutexAutoLock lock(m_QueueMutex);
                m_WorkSemaphore->Signal();
            }
            m_Sleep(kStopThreadPollSeconds);
        }
    }
    if (m_Thread.HasThread())
        m_Thread.WaitForExit(true);
    m_StopRequested.store(false, std::memory_order_seq_cst);
    RunCompletionCallbacks();

    std::vector<AsyncOperation*> dropped;
    {
        RecursiveMutexAutoLock lock(m_QueueMutex);
        dropped.swap(m_Queue);
        // Anything finished meanwhile has had its callbacks run above; the list is empty.
        assert(m_Finished.empty());
    }
    for (AsyncOperation* operation : dropped)
    {
        operation->CancelCompletionCallback();
        operation->Release();
    }
}

AsyncOperation* PreloadManager::TakeHighestPriorityLocked()
{
    // Only a strictly greater priority replaces the choice, so the earliest among equals wins.
    size_t chosen = 0;
    for (size_t i = 1; i < m_Queue.size(); ++i)
    {
        if (m_Queue[i]->GetPriority() > m_Queue[chosen]->GetPriority())
            chosen = i;
    }
    AsyncOperation* operation = m_Queue[chosen];
    m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(chosen));
    return operation;
}

void* PreloadManager::ThreadLoop(void* userData)
{
    static_cast<PreloadManager*>(userData)->RunThreadLoop();
    return nullptr;
}

void PreloadManager::RunThreadLoop()
{
    GetMemoryHub().SetThreadTempAllocatorSize(kThreadTempAllocatorSize);
    const LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    RunLevelLoadingHook(hooks.attachLoadingThread);

    while (!m_StopRequested.load(std::memory_order_seq_cst))
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            m_WorkSemaphore.emplace();
            MachSemaphore& work = *m_WorkSemaphore;
            m_QueueMutex.Unlock();
            work.WaitForSignal();
            continue;
        }
        AsyncOperation* operation = TakeHighestPriorityLocked();
        m_Current = operation;
        m_QueueMutex.Unlock();

        m_IntegrationMutex.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            m_AwaitingIntegration.store(operation, std::memory_order_seq_cst);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            m_IntegrationMutex.Unlock();
            m_IntegrationDone.WaitForSignal();
            m_IntegrationMutex.Lock();
        }

        m_QueueMutex.Lock();
        m_Finished.push_back(operation);
        m_Current = nullptr;
        m_QueueMutex.Unlock();
        m_IntegrationMutex.Unlock();
    }

    RunLevelLoadingHook(hooks.detachLoadingThread);
}

PreloadManager& GetPreloadManager()
{
    if (g_PreloadManager == nullptr)
        g_PreloadManager = new PreloadManager();
    return *g_PreloadManager;
}

PreloadManager* GetPreloadManagerIfExists()
{
    return g_PreloadManager;
}

void StopPreloadManagerThread()
{
    if (g_PreloadManager != nullptr)
        g_PreloadManager->StopThread();
}

void ReleasePreloadManager()
{
    delete g_PreloadManager;
    g_PreloadManager = nullptr;
}
