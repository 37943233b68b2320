#include "Runtime/Foundation/Jobs/JobScheduler.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Foundation/Threads/ProcessorPause.h"
#include "Runtime/Foundation/Threads/ScopedLock.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <new>
#include <thread>

namespace
{
constexpr const char* kWorkerName = "KestoWorker";
constexpr std::chrono::microseconds kLongestWorkerSpin{kJobWorkerSpinMicroseconds};
constexpr std::chrono::microseconds kShortestWorkerSpin{kJobWorkerSpinMicroseconds / 16};
constexpr std::chrono::microseconds kOwnerSpin{kJobOwnerSpinMicroseconds};
// A claim lasts a few instructions; one that takes longer was preempted.
constexpr std::chrono::microseconds kClaimSpin{10};

// An idle worker spins about twice the idle spells that end within the longest spin, so the gaps
// between a frame's batches are spun over; each spell longer than that (the pause between frames of
// a player) halves it, so the pool burns little while the program waits.
std::chrono::microseconds WorkerSpinLimitAfterIdle(std::chrono::microseconds limit,
                                                   std::chrono::steady_clock::duration idle)
{
    if (idle > kLongestWorkerSpin)
        return std::max(limit / 2, kShortestWorkerSpin);
    const auto cover = std::chrono::duration_cast<std::chrono::microseconds>(idle * 2);
    return std::clamp(std::max(limit, cover), kShortestWorkerSpin, kLongestWorkerSpin);
}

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

int32_t JobScheduler::ReserveGroup(int32_t jobCount, bool admitClaimedGroups)
{
    ScopedLock<AtomicCountLock> lock(m_Lock);
    for (int32_t i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.pending.load() != -1 || (!admitClaimedGroups && group.claimers.load() != 0))
            continue;
        // Claims that begin from now on leave the group alone; a worker already inside one (it
        // finds nothing left of the group's last use) must leave before the group is reset.
        group.pending.store(-2);
        while (!SpinUntil([&group] { return group.claimers.load() == 0; }, kClaimSpin))
            std::this_thread::yield();
        group.jobCount.store(0);
        group.nextJob.store(0);
        const Job empty{nullptr, nullptr, nullptr};
        group.jobs.Reserve(RoundedJobCapacity(jobCount));
        group.jobs.ResizeWithValue(static_cast<size_t>(jobCount), empty, false);
        // Published after the reset, so a claim that sees the group taken sees it empty.
        group.pending.store(1);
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
    const Job job{function, userData, result};
    SubmitJobs(groupID, &job, 1);
    return true;
}

void JobScheduler::SubmitJobs(int32_t groupID, const Job* jobs, int32_t count)
{
    if (count <= 0)
        return;
    int32_t accepted = 0;
    if (m_WorkerCount >= 1 && !IsValidGroup(groupID))
    {
        // The caller's work must not be lost because no group could be had.
        ReportJobError("Invalid job group ID", __LINE__);
    }
    else if (m_WorkerCount >= 1)
    {
        JobGroup& group = m_Groups[groupID];
        const int32_t index = group.jobCount.load(std::memory_order_relaxed);
        const int32_t room = index < 0 ? 0 : static_cast<int32_t>(group.jobs.size()) - index;
        accepted = std::clamp(count, 0, std::max(room, 0));
        if (accepted < count)
        {
            const std::string message = FormatString(
                "JobScheduler: job group %d holds %d jobs; running the job on the calling thread", groupID,
                static_cast<int>(group.jobs.size()));
            ReportJobError(message.c_str(), __LINE__);
        }
        if (accepted > 0)
        {
            group.pending.fetch_add(accepted);
            for (int32_t i = 0; i < accepted; ++i)
                group.jobs[static_cast<size_t>(index + i)] = jobs[i];
            // The jobs are written before the count that publishes them.
            group.jobCount.fetch_add(accepted);
            m_Submissions.fetch_add(1);
            // A worker that is looking takes a job, and wakes another if more are left.
            if (m_SpinningWorkers.load() == 0)
                WakeOneWorker();
        }
    }
    for (int32_t i = accepted; i < count; ++i)
    {
        void* value = jobs[i].function(jobs[i].userData);
        if (jobs[i].result != nullptr)
            *jobs[i].result = value;
    }
}

void JobScheduler::WakeOneWorker()
{
    int32_t sleeping = m_SleepingWorkers.load();
    while (sleeping > 0)
    {
        if (m_SleepingWorkers.compare_exchange_weak(sleeping, sleeping - 1))
        {
            // The woken worker counts as looking for work until it finds some, so that the next
            // submissions do not wake more while it is still on its way.
            m_SpinningWorkers.fetch_add(1);
            m_WakeSemaphore.Signal();
            return;
        }
    }
}

bool JobScheduler::CancelSleep()
{
    int32_t sleeping = m_SleepingWorkers.load();
    while (sleeping > 0)
    {
        if (m_SleepingWorkers.compare_exchange_weak(sleeping, sleeping - 1))
            return true;
    }
    // A wake-up was already sent for this worker: it must take it.
    return false;
}

void* JobScheduler::WorkerLoop(void* userData)
{
    using Clock = std::chrono::steady_clock;
    JobScheduler* scheduler = static_cast<JobScheduler*>(userData);
    int32_t currentGroup = -1;
    // Whether this worker is counted in m_SpinningWorkers.
    bool looking = false;
    // Whether this worker has been without work since idleSince.
    bool idle = false;
    Clock::time_point idleSince{};
    std::chrono::microseconds spinLimit = kLongestWorkerSpin;
    // Whether this worker was woken and has not yet run a job since.
    bool woken = false;
    while (!scheduler->m_Quit.load())
    {
        const uint32_t submissions = scheduler->m_Submissions.load();
        Job job;
        if (scheduler->FetchNextJob(currentGroup, job))
        {
            if (looking)
            {
                looking = false;
                // The last worker to stop looking wakes another while work is left, and a woken
                // worker wakes two, so waking the pool spreads from worker to worker, doubling,
                // instead of falling on the submitter one wake-up at a time.
                const bool lastLooking = scheduler->m_SpinningWorkers.fetch_sub(1) == 1;
                const int32_t wakes = std::min(woken ? 2 : lastLooking ? 1 : 0, scheduler->CountUnclaimedJobs());
                for (int32_t i = 0; i < wakes; ++i)
                    scheduler->WakeOneWorker();
                woken = false;
            }
            if (idle)
            {
                idle = false;
                spinLimit = WorkerSpinLimitAfterIdle(spinLimit, Clock::now() - idleSince);
            }
            scheduler->RunJob(job, currentGroup);
            continue;
        }
        if (!idle)
        {
            idle = true;
            idleSince = Clock::now();
        }
        // An idle worker spins yielding: on a machine with more runnable threads than processors a
        // plain spin would keep the owner or a busy worker, whose jobs it waits for, off a processor.
        if (!looking)
        {
            looking = true;
            scheduler->m_SpinningWorkers.fetch_add(1);
        }
        const auto somethingChanged = [scheduler, submissions] {
            return scheduler->m_Submissions.load(std::memory_order_relaxed) != submissions ||
                   scheduler->m_Quit.load(std::memory_order_relaxed);
        };
        if (SpinUntil(somethingChanged, spinLimit, SpinRounds::Yield))
            continue;
        looking = false;
        scheduler->m_SpinningWorkers.fetch_sub(1);
        scheduler->m_SleepingWorkers.fetch_add(1);
        // A job submitted while this worker was giving up may have seen it still looking.
        if (scheduler->CountUnclaimedJobs() > 0 && scheduler->CancelSleep())
            continue;
        scheduler->m_WakeSemaphore.WaitForSignal();
        looking = true;
        woken = true;
    }
    return nullptr;
}

bool JobScheduler::FetchNextJob(int32_t& currentGroup, Job& job)
{
    if (currentGroup != -1 && ClaimJobFromGroup(currentGroup, job))
        return true;
    const int32_t start = m_LastActiveGroup.load(std::memory_order_relaxed);
    for (int32_t step = 0; step < m_GroupCount; ++step)
    {
        const int32_t candidate = (start + step) % m_GroupCount;
        if (candidate != currentGroup && ClaimJobFromGroup(candidate, job))
        {
            if (candidate != start)
                m_LastActiveGroup.store(candidate, std::memory_order_relaxed);
            currentGroup = candidate;
            return true;
        }
    }
    currentGroup = -1;
    return false;
}

bool JobScheduler::ClaimJobFromGroup(int32_t groupID, Job& job)
{
    JobGroup& group = m_Groups[groupID];
    // Most groups are empty most of the time: a plain look first.
    if (group.nextJob.load(std::memory_order_relaxed) >= group.jobCount.load(std::memory_order_relaxed))
        return false;
    // Counted before the state is read, so a reservation either sees this claim and waits for
    // it, or is seen by it.
    group.claimers.fetch_add(1);
    const bool claimed = group.pending.load() >= 0 && TakeJobFromGroup(groupID, job);
    group.claimers.fetch_sub(1);
    return claimed;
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

int32_t JobScheduler::CountUnclaimedJobs() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_GroupCount; ++i)
        count += std::max(m_Groups[i].jobCount.load() - m_Groups[i].nextJob.load(), 0);
    return count;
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

void JobScheduler::RunUnclaimedJobs(int32_t groupID)
{
    if (!IsValidGroup(groupID))
        return;
    m_LastActiveGroup.store(groupID);
    Job job;
    while (TakeJobFromGroup(groupID, job))
        RunJob(job, groupID);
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
        RunUnclaimedJobs(groupID);
        // The last jobs usually end within microseconds of this thread's own; the signal is
        // taken in every case, so that none is left over for the group's next use.
        if (!SpinUntil([&group] { return group.done.TryWaitForSignal(); }, kOwnerSpin, SpinRounds::Yield))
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
