#pragma once

#include "Runtime/Foundation/Threads/AtomicCountLock.h"
#include "Runtime/Foundation/Threads/MachSemaphore.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class EngineThread;

// A job: function called with the user data; its result is stored through the result slot
// when one is given.
using JobFunction = void* (*)(void* userData);

struct Job
{
    JobFunction function;
    void* userData;
    void** result;
};

// One batch of jobs owned by the thread that reserved it.
struct JobGroup
{
    // -1 free, -2 while a reservation resets it; reserving sets 1 (the owner's reference); +1 per
    // submitted job, -1 per finished job, -1 when the owner begins to wait and -1 when the wait ends.
    // The owner's submissions, the claiming workers and the finishing jobs each write a cache line
    // of their own, so that workers racing for a job do not stall the owner's next submission.
    alignas(64) std::atomic<int32_t> pending{-1};
    // Written by the owner only.
    alignas(64) std::atomic<int32_t> jobCount{0};
    // Workers inside a claim on this group, which hold off its reset until they leave.
    alignas(64) std::atomic<int32_t> claimers{0};
    std::atomic<int32_t> nextJob{0};
    // Sized to the reserved job count; the capacity only grows and stays between uses.
    DynamicArray<Job> jobs{kMemDynamicArray};
    MachSemaphore done;
};

// Runs many small independent jobs on a pool of worker threads. A caller reserves a group
// (BeginGroup), submits at most the reserved number of jobs to it (SubmitJob) and waits for it
// once (WaitForGroup), all from the same thread; while it waits it runs the group's remaining
// jobs itself. Jobs of one group run concurrently and in no fixed order.
// Putting a thread to sleep and waking it costs tens to hundreds of microseconds, as much as a
// frame's jobs take, so idle workers and waiting owners spin for a short while first (yielding
// their processor between rounds: on a loaded machine a plain spinner keeps off the processor the
// very thread whose job it waits for, so a frame got slower the more workers there were); a woken
// worker that finds work wakes the next one, and a submitter wakes a worker only when none is
// already looking for work.
class JobScheduler
{
public:
    // A worker count below 1 starts no threads: jobs then run inside SubmitJob. A negative
    // processor base gives the workers no processor hint.
    JobScheduler(int32_t workerCount, int32_t groupCount, int32_t processorBase);
    // Wakes every worker, joins each of them, then releases the groups.
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // A group for up to jobCount jobs, or -1 (reported) when every group is taken.
    int32_t BeginGroup(int32_t jobCount);
    // True when the job was accepted or run. A job for an invalid group, or one past the
    // group's reservation, is reported and run at once on the calling thread.
    bool SubmitJob(int32_t groupID, JobFunction function, void* userData, void** result);
    // Submits count jobs at once: the workers are told once, which costs the caller and the
    // waiting workers far less than telling them job by job. Jobs past the reservation (or all,
    // for an invalid group) are reported and run on the calling thread.
    void SubmitJobs(int32_t groupID, const Job* jobs, int32_t count);
    // Runs the group's jobs that no worker has claimed yet on the calling thread (the owner's
    // share, before it turns to other work while the workers finish theirs).
    void RunUnclaimedJobs(int32_t groupID);
    // Runs the group's unclaimed jobs, waits for the rest and frees the group.
    void WaitForGroup(int32_t groupID);

    int32_t GetWorkerCount() const { return m_WorkerCount; }
    int32_t GetGroupCount() const { return m_GroupCount; }
    const EngineThread& GetWorker(int32_t index) const;
    const JobGroup& GetGroup(int32_t groupID) const;

private:
    int32_t ReserveGroup(int32_t jobCount, bool admitClaimedGroups);
    void WakeOneWorker();
    static void* WorkerLoop(void* scheduler);
    bool FetchNextJob(int32_t& currentGroup, Job& job);
    bool ClaimJobFromGroup(int32_t groupID, Job& job);
    bool TakeJobFromGroup(int32_t groupID, Job& job);
    // Across all groups; a hint, as claims and reservations go on meanwhile.
    int32_t CountUnclaimedJobs() const;
    bool CancelSleep();
    void RunJob(const Job& job, int32_t groupID);
    bool IsValidGroup(int32_t groupID) const { return groupID >= 0 && groupID < m_GroupCount; }

    JobGroup* m_Groups = nullptr;
    int32_t m_GroupCount = 0;
    int32_t m_WorkerCount = 0;
    EngineThread* m_Workers = nullptr;
    AtomicCountLock m_Lock;
    MachSemaphore m_WakeSemaphore;
    // What spinning workers watch, on a cache line of their own so that the counters below, which
    // change as workers come and go, do not disturb them: bumped by every submission.
    alignas(64) std::atomic<uint32_t> m_Submissions{0};
    std::atomic<bool> m_Quit{false};
    // Workers committed to sleeping that no wake has been sent to yet.
    alignas(64) std::atomic<int32_t> m_SleepingWorkers{0};
    // Workers looking for work (spinning, or woken and not yet running a job).
    std::atomic<int32_t> m_SpinningWorkers{0};
    // Where idle workers look first; a hint, written without the lock by waiting owners.
    std::atomic<int32_t> m_LastActiveGroup{0};
};

constexpr int32_t kJobSchedulerGroupCount = 16;
constexpr int32_t kMaxJobWorkers = 128;
constexpr int32_t kJobArrayGranularity = 256;
// The longest an idle worker spins before it sleeps (it spins less while its idle spells are long),
// and how long an owner whose group's last jobs run on workers spins: a sleeping thread takes tens
// to hundreds of microseconds to wake on a busy or virtual machine.
constexpr int64_t kJobWorkerSpinMicroseconds = 500;
constexpr int64_t kJobOwnerSpinMicroseconds = 200;

// One worker fewer than there are processors (the main thread is the last), at most 128;
// one processor, or an unknown count, gives no workers.
int32_t JobWorkerCountForProcessors(int32_t processorCount);

// The global scheduler, created during the engine's graphics start-up and destroyed at
// engine shutdown.
void CreateJobScheduler();
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
