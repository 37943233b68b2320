#include "Runtime/Foundation/Threads/EngineThread.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

namespace
{
void ReportThreadError(const std::string& message, int line)
{
    ReportLogMessage(message.c_str(), 0, "", line, kLogModeError, 0);
}
}

EngineThread::EngineThread(const ThreadScheduling& scheduling)
    : m_Scheduling(scheduling)
{
}

void EngineThread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    m_QuitRequested.store(false, std::memory_order_relaxed);
    m_EntryFunction = entry;
    m_UserData = userData;
    m_Running.store(true, std::memory_order_release);
    CreatePlatformThread(stackSize, processor);
}

void EngineThread::CreatePlatformThread(size_t stackSize, int processor)
{
    m_DefaultPriority = 0;
    m_Processor = processor;

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        usedAttributes = &attributes;
    }
    m_HasThread.store(true, std::memory_order_release);
    const int result = pthread_create(&m_Thread, usedAttributes, ThreadEntryTrampoline, this);
    if (usedAttributes != nullptr)
        pthread_attr_destroy(&attributes);

    if (result != 0)
    {
        // No thread stands behind this object: it must not read as running.
        m_HasThread.store(false, std::memory_order_release);
        m_Running.store(false, std::memory_order_release);
        ReportThreadError(FormatString("Error creating thread '%s': %d", m_Name != nullptr ? m_Name : "", result),
                          __LINE__);
        return;
    }

    int policy = 0;
    int priority = 0;
    if (m_Scheduling.getParameters(m_Thread, &policy, &priority) == 0)
        m_DefaultPriority = priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority();
}

void* EngineThread::ThreadEntryTrampoline(void* engineThread)
{
    EngineThread* thread = static_cast<EngineThread*>(engineThread);
    GetMemoryHub().InitThreadTempAllocator(0);
    // The processor hint has no effect on this platform.
    void* result = thread->m_EntryFunction(thread->m_UserData);
    thread->m_Running.store(false, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    GetMemoryHub().ThreadCleanup();
    return result;
}

void EngineThread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        m_QuitRequested.store(true, std::memory_order_relaxed);
    JoinPlatformThread();
    m_Running.store(false, std::memory_order_release);
}

void EngineThread::JoinPlatformThread()
{
    if (HasThread() && pthread_equal(m_Thread, pthread_self()))
        ReportThreadError(FormatString("***Thread '%s' tried to join itself!***", m_Name != nullptr ? m_Name : ""),
                          __LINE__);
    if (!HasThread())
        return;
    const int result = pthread_join(m_Thread, nullptr);
    if (result != 0)
        ReportThreadError(FormatString("Error joining threads: %d", result), __LINE__);
    m_HasThread.store(false, std::memory_order_release);
}

void EngineThread::SetPriority(int32_t priority)
{
    if (priority == m_Priority)
        return;
    m_Priority = priority;
    if (IsRunning() && HasThread())
        ApplyPriority();
}

void EngineThread::ApplyPriority()
{
    int policy = 0;
    int current = 0;
    if (m_Scheduling.getParameters(m_Thread, &policy, &current) != 0)
    {
        ReportThreadError("pthread_getschedparam(m_Thread, &policy, &param)", __LINE__);
        return;
    }
    const int lowest = m_Scheduling.lowestPriority(policy);
    const int highest = m_Scheduling.highestPriority(policy);
    const int wanted = PlatformPriorityFor(m_Priority, lowest, highest, m_DefaultPriority);
    if (wanted == current)
        return;
    if (m_Scheduling.setParameters(m_Thread, policy, wanted) != 0)
        ReportThreadError("pthread_setschedparam(m_Thread, policy, &param)", __LINE__);
}
