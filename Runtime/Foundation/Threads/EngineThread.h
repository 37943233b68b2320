#pragma once

#include "Runtime/Foundation/Threads/ThreadPriority.h"
#include "Runtime/Foundation/Threads/ThreadScheduling.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

// Every thread the engine starts: a platform thread on an entry function with its own
// stack allocator for short-lived memory, reaped with WaitForExit and restartable after it.
class EngineThread
{
public:
    using EntryFunction = void* (*)(void* userData);

    explicit EngineThread(const ThreadScheduling& scheduling = PlatformThreadScheduling());
    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

    // stackSize 0 takes the platform's default; processor -1 means any.
    void Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    // Raises the quit flag when signalQuit is set and the thread runs, then joins it.
    void WaitForExit(bool signalQuit = true);
    void SetPriority(int32_t priority);

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_relaxed); }
    bool HasThread() const { return m_HasThread.load(std::memory_order_acquire); }
    int32_t GetPriority() const { return m_Priority; }
    int GetDefaultPriority() const { return m_DefaultPriority; }
    // Owned by the caller; used only in the self-join message.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

private:
    static void* ThreadEntryTrampoline(void* engineThread);
    void CreatePlatformThread(size_t stackSize, int processor);
    void JoinPlatformThread();
    void ApplyPriority();

    pthread_t m_Thread{};
    // Set before the platform thread starts, so that the thread itself sees its own handle.
    std::atomic<bool> m_HasThread{false};
    int m_DefaultPriority = 0;
    int m_Processor = -1;
    void* m_UserData = nullptr;
    EntryFunction m_EntryFunction = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int32_t m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
    const ThreadScheduling& m_Scheduling;
};
