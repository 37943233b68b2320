#include "Runtime/Foundation/Jobs/JobScheduler.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Foundation/Threads/ScopedLock.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"

#include <cassert>
#include <new>

namespace
{
constexpr const char* kWorkerName = "KestoWorker";

JobScheduler* s_JobScheduler = nullptr;

void ReportJobError(const char* message, int line)
{
    ReportLogMessage(message, 0, "", line, kLogModeError, 0);
}

template <class T> T* NewArray(int32_t count)
{
    void* storage = MemoryAllocate(sizeof(T) * static_cast<size_t>(count), alignof(T), kMemThread,
                                   kAllocateOptionNone, "", __LINE__);
    T* array = static_cast<T*>(storage);
    for (int32_t i = 0; i < count; ++i)
        new (&array[i]) T();
    return array;
}

template <class T> void DeleteArray(T* array, int32_t count)
{
    for (int32_t i = count - 1; i >= 0; --i)
        array[i].~T();
    MemoryFree(array, kMemThread);
}

constexpr size_t RoundedJobCapacity(int32_t jobCount)
{
    return (static_cast<size_t>(jobCount) + kJobArrayGranularity - 1) / kJobArrayGranularity * kJobArrayGranularity;
}
} // namespace

JobScheduler::JobScheduler(int32_t workerCount, int32_t groupCount, int32_t processorBase)
    : m_GroupCount(groupCount > 0 ? groupCount : 0)
    , m_WorkerCount(workerCount)
{
    if (m_GroupCount > 0)
        m_Groups = NewArray<JobGroup>(m_GroupCount);
    // Which group a frame gets depends on which ones workers are still leaving, so each group
    // takes its first granule of job room now: a frame that happens on a group never used before
    // then allocates nothing.
    for (int32_t i = 0; i < m_GroupCount; ++i)
        m_Groups[i].jobs.Reserve(RoundedJobCapacity(1));
    if (m_WorkerCount < 1)
        return;
    m_Workers = NewArray<EngineThread>(m_WorkerCount);
    for (int32_t i = 0; i < m_WorkerCount; ++i)
    {
        m_Workers[i].SetName(kWorkerName);
        m_Workers[i].Run(WorkerLoop, this, 0, processorBase < 0 ? -1 : processorBase + i);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount >= 1)
    {
        m_Quit.store(true, std::memory_order_seq_cst);
        for (int32_t i = 0; i < m_WorkerCount; ++i)
            m_WakeSemaphore.Signal();
        for (int32_t i = 0; i < m_WorkerCount; ++i)
            m_Workers[i].WaitForExit(true);
        DeleteArray(m_Workers, m_WorkerCount);
        m_Workers = nullptr;
    }
    if (m_Groups != nullptr)
        DeleteArray(m_Groups, m_GroupCount);
    m_Groups = nullptr;
}

const EngineThread& JobScheduler::GetWorker(int32_t index) const
{
    assert(index >= 0 && index < m_WorkerCount);
    return m_Workers[index];
}

const JobGroup& JobScheduler::GetGroup(int32_t groupID) const
{
    assert(IsValidGroup(groupID));
    return m_Groups[groupID];
}

int32_t JobScheduler::ReserveGroup(int32_t jobCount, bool admitAttachedGroups)
{
    ScopedLock<AtomicCountLock> lock(m_Lock);
    for (int32_t i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.pending.load() != -1 || (!admitAttachedGroups && group.attachedWorkers != 0))
            continue;
        group.pending.store(1);
        // A worker still attached may be reading the group on its lock-free path: let it leave
        // (it detaches under this lock) before the group is reset.
        while (group.attachedWorkers != 0)
        {
            m_Lock.Unlock();
            m_Lock.Lock();
        }
        group.jobCount.store(0);
        group.nextJob.store(0);
        const Job empty{nullptr, nullptr, nullptr};
        group.jobs.Reserve(RoundedJobCapacity(jobCount));
        group.jobs.ResizeWithValue(static_cast<size_t>(jobCount), empty, false);
        return i;
    }
    return -1;
}

int32_t JobScheduler::BeginGroup(int32_t jobCount)
{
    if (jobCount < 0)
        jobCount = 0;
    int32_t group = ReserveGroup(jobCount, false);
    if (group == -1)
        group = ReserveGroup(jobCount, true);
    if (group == -1)
        ReportJobError("JobScheduler: too many job groups", __LINE__);
    return group;
}

bool JobScheduler::SubmitJob(int32_t groupID, JobFunction function, void* userData, void** result)
{
    bool runHere = m_WorkerCount < 1;
    if (!runHere && !IsValidGroup(groupID))
    {
        // The caller's work must not be lost because no group could be had.
        ReportJobError("Invalid job group ID", __LINE__);
        runHere = true;
    }
    if (!runHere)
    {
        JobGroup& group = m_Groups[groupID];
        const int32_t index = group.jobCount.load();
        if (index < 0 || static_cast<size_t>(index) >= group.jobs.size())
        {
            const std::string message = FormatString(
                "JobScheduler: job group %d holds %d jobs; running the job on the calling thread", groupID,
                static_cast<int>(group.jobs.size()));
            ReportJobError(message.c_str(), __LINE__);
            runHere = true;
        }
        else
        {
            group.pending.fetch_add(1);
            group.jobs[static_cast<size_t>(index)] = Job{function, userData, result};
            // The job is written before the count that publishes it.
            const int32_t newCount = group.jobCount.fetch_add(1) + 1;
            WakeWorkers(newCount - group.nextJob.load());
            return true;
        }
    }
    void* value = function(userData);
    if (result != nullptr)
        *result = value;
    return true;
}

void JobScheduler::WakeWorkers(int32_t count)
{
    for (int32_t i = 0; i < count && m_SleepingWorkers.load() >= 1; ++i)
    {
        if (m_SleepingWorkers.fetch_sub(1) - 1 < 0)
        {
            m_SleepingWorkers.fetch_add(1);
            break;
        }
        m_WakeSemaphore.Signal();
    }
}

void* JobScheduler::WorkerLoop(void* userData)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(userData);
    int32_t currentGroup = -1;
    while (!scheduler->m_Quit.load())
    {
        Job job;
        if (scheduler->FetchNextJob(currentGroup, job))
            scheduler->RunJob(job, currentGroup);
        else
        {
            scheduler->m_SleepingWorkers.fetch_add(1);
            scheduler->m_WakeSemaphore.WaitForSignal();
        }
    }
    return nullptr;
}

bool JobScheduler::FetchNextJob(int32_t& currentGroup, Job& job)
{
    // A worker attached to the busy group keeps claiming from it without the lock.
    if (currentGroup != -1 && currentGroup == m_LastActiveGroup.load() && TakeJobFromGroup(currentGroup, job))
        return true;

    ScopedLock<AtomicCountLock> lock(m_Lock);
    if (currentGroup != -1)
        m_Groups[currentGroup].attachedWorkers -= 1;
    const int32_t start = m_LastActiveGroup.load();
    for (int32_t step = 0; step < m_GroupCount; ++step)
    {
        const int32_t candidate = (start + step) % m_GroupCount;
        if (TakeJobFromGroup(candidate, job))
        {
            m_Groups[candidate].attachedWorkers += 1;
            m_LastActiveGroup.store(candidate);
            currentGroup = candidate;
            return true;
        }
    }
    currentGroup = -1;
    return false;
}

bool JobScheduler::TakeJobFromGroup(int32_t groupID, Job& job)
{
    JobGroup& group = m_Groups[groupID];
    int32_t next = group.nextJob.load();
    for (;;)
    {
        if (next >= group.jobCount.load())
            return false;
        if (group.nextJob.compare_exchange_weak(next, next + 1))
        {
            job = group.jobs[static_cast<size_t>(next)];
            return true;
        }
    }
}

void JobScheduler::RunJob(const Job& job, int32_t groupID)
{
    void* value = job.function(job.userData);
    if (job.result != nullptr)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    JobGroup& group = m_Groups[groupID];
    if (group.pending.fetch_sub(1) - 1 == 0)
        group.done.Signal();
}

void JobScheduler::WaitForGroup(int32_t groupID)
{
    if (!IsValidGroup(groupID))
    {
        ReportJobError("Invalid job group ID", __LINE__);
        return;
    }
    JobGroup& group = m_Groups[groupID];
    if (group.pending.fetch_sub(1) - 1 != 0)
    {
        m_LastActiveGroup.store(groupID);
        Job job;
        while (TakeJobFromGroup(groupID, job))
            RunJob(job, groupID);
        group.done.WaitForSignal();
    }
    group.pending.fetch_sub(1);
}

int32_t JobWorkerCountForProcessors(int32_t processorCount)
{
    const int32_t workers = processorCount - 1;
    return workers > kMaxJobWorkers ? kMaxJobWorkers : workers;
}

void CreateJobScheduler()
{
    if (s_JobScheduler != nullptr)
        return;
    const int32_t workers = JobWorkerCountForProcessors(QueryProcessorCount());
    void* storage =
        MemoryAllocate(sizeof(JobScheduler), alignof(JobScheduler), kMemThread, kAllocateOptionNone, "", __LINE__);
    s_JobScheduler = new (storage) JobScheduler(workers, kJobSchedulerGroupCount, -1);
}

void DestroyJobScheduler()
{
    if (s_JobScheduler != nullptr)
    {
        s_JobScheduler->~JobScheduler();
        MemoryFree(s_JobScheduler, kMemThread);
    }
    s_JobScheduler = nullptr;
}

JobScheduler* GetJobScheduler()
{
    return s_JobScheduler;
}
