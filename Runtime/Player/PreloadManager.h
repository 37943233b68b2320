#pragma once

#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Foundation/Threads/MachSemaphore.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class AsyncOperation;

// Runs asynchronous operations one at a time on the loading thread "KestoPreload" and brings
// each back to the main thread: objects read on the loading thread are integrated under a
// per-frame budget, an operation's main-thread part runs when it allows it, and completion
// callbacks run on the main thread.
//
// Locks: the queue mutex guards the queue, the finished list and the current operation; the
// integration mutex is held by the loading thread while it performs an operation and let go
// only while it waits for the main-thread part. The loading thread takes the queue mutex
// inside the integration mutex; the main thread never takes the integration mutex while it
// holds the queue mutex.
class PreloadManager
{
public:
    static constexpr const char* kThreadName = "KestoPreload";
    static constexpr size_t kThreadStackSize = 524288;
    static constexpr size_t kThreadTempAllocatorSize = 262144;
    static constexpr int kThreadProcessor = 1;
    // Pauses of the main-thread waits.
    static constexpr double kLockPreloadingPollSeconds = 0.004;
    static constexpr double kStopThreadPollSeconds = 0.010;
    static constexpr double kWaitForAllPollSeconds = 0.020;

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference of its own until the completion callback has run.
    void QueueOperation(AsyncOperation* operation);
    // Once per frame: waits for everything when any queued or current operation must be
    // finished before the next frame, else one Update.
    void FrameStep();
    // force: the loading is stopping; an awaiting main-thread part runs even when its
    // activation is held back, and the procedural textures still queued are dropped.
    void Update(bool force) { Step(force, force); }
    // Runs main-thread parts even of operations that hold their activation back.
    void WaitForAllOperations();
    bool IsLoadingOrQueued();
    void LockPreloading();
    void UnlockPreloading();
    void RunCompletionCallbacks();
    // Ends the loading thread (running any awaiting main-thread part) and drops every
    // operation still queued, with its cleanup but without its completion callback.
    void StopThread();

    EngineThread& GetThread() { return m_Thread; }
    // The per-frame integration budget for a background-loading priority.
    static double IntegrationBudgetMilliseconds(int32_t priority);

    // The pause of the main-thread waits; ThreadSleep unless replaced.
    using SleepFunction = void (*)(double seconds);
    void SetSleepFunction(SleepFunction sleep) { m_Sleep = sleep; }

private:
    // Activating a held-back level and stopping are asked apart: a wait for every operation
    // activates what it waits for but must not drop the textures the loaded level queued.
    void Step(bool activateHeldBack, bool stopping);
    static void* ThreadLoop(void* userData);
    void RunThreadLoop();
    AsyncOperation* TakeHighestPriorityLocked();

    EngineThread m_Thread;
    // Made anew each time the loading thread finds the queue empty, so that signals of
    // operations it already took do not wake it again.
    std::optional<MachSemaphore> m_WorkSemaphore;
    MachSemaphore m_IntegrationDone;
    RecursiveMutex m_QueueMutex;
    RecursiveMutex m_IntegrationMutex;
    std::vector<AsyncOperation*> m_Queue;
    std::vector<AsyncOperation*> m_Finished;
    AsyncOperation* m_Current = nullptr;
    std::atomic<AsyncOperation*> m_AwaitingIntegration{nullptr};
    // The loading thread's quit flag: raised before the thread is joined, so that the main
    // thread can keep serving it until it has left its loop.
    std::atomic<bool> m_StopRequested{false};
    SleepFunction m_Sleep;
};

// Created on first use.
PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerIfExists();
void StopPreloadManagerThread();
void ReleasePreloadManager();
