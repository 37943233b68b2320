#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Per-job record of what ran where.
struct Work
{
    int index = 0;
    std::atomic<int> runs{0};
    ThreadID thread{};
};

void* RecordRun(void* userData)
{
    Work* work = static_cast<Work*>(userData);
    work->thread = CurrentThreadID();
    work->runs.fetch_add(1);
    return reinterpret_cast<void*>(static_cast<intptr_t>(work->index * 2));
}

std::vector<int> s_Order;
void* RecordOrder(void* userData)
{
    s_Order.push_back(static_cast<int>(reinterpret_cast<intptr_t>(userData)));
    return userData;
}

// A job that holds its worker until the test lets it go.
struct Gate
{
    std::atomic<bool> started{false};
    std::atomic<bool> open{false};
    ThreadID thread{};
};

void* WaitAtGate(void* userData)
{
    Gate* gate = static_cast<Gate*>(userData);
    gate->thread = CurrentThreadID();
    gate->started.store(true);
    while (!gate->open.load())
        std::this_thread::yield();
    return nullptr;
}

int ProcessThreadCount()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    }
    return -1;
}

// A joined thread may still be counted for a moment while the kernel reaps it, so the count
// is read until it falls to the limit; a worker that was never joined keeps it above for good.
bool ThreadCountFallsTo(int limit)
{
    for (int i = 0; i < 100000; ++i)
    {
        if (ProcessThreadCount() <= limit)
            return true;
        std::this_thread::yield();
    }
    return false;
}

bool SameThread(ThreadID a, ThreadID b)
{
    return pthread_equal(a, b) != 0;
}
} // namespace

TEST(JobScheduler, WorkerCountIsOneBelowTheProcessorsUpTo128)
{
    const int cases[][2] = {{0, -1}, {1, 0}, {2, 1}, {8, 7}, {128, 127}, {129, 128}, {1000, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(JobWorkerCountForProcessors(c[0]), c[1]) << c[0];
}

TEST(JobScheduler, GlobalSchedulerStartsNamedWorkersAndJoinsThemAll)
{
    ASSERT_EQ(GetJobScheduler(), nullptr);
    const int threadsBefore = ProcessThreadCount();
    CreateJobScheduler();
    JobScheduler* scheduler = GetJobScheduler();
    ASSERT_NE(scheduler, nullptr);
    const int expected = JobWorkerCountForProcessors(QueryProcessorCount());
    EXPECT_EQ(scheduler->GetWorkerCount(), expected);
    EXPECT_EQ(scheduler->GetGroupCount(), 16);
    for (int i = 0; i < expected; ++i)
    {
        EXPECT_STREQ(scheduler->GetWorker(i).GetName(), "KestoWorker");
        EXPECT_TRUE(scheduler->GetWorker(i).HasThread());
    }
    if (expected > 0)
    {
        EXPECT_GE(ProcessThreadCount(), threadsBefore + expected);
    }

    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
    EXPECT_TRUE(ThreadCountFallsTo(threadsBefore)) << "every worker was joined";
    DestroyJobScheduler();
}

TEST(JobScheduler, WithoutWorkersJobsRunInsideSubmitInOrder)
{
    JobScheduler scheduler(0, 16, -1);
    s_Order.clear();
    const int group = scheduler.BeginGroup(3);
    EXPECT_EQ(group, 0);
    EXPECT_EQ(scheduler.GetGroup(group).pending.load(), 1);
    void* results[3] = {};
    for (intptr_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(scheduler.SubmitJob(group, RecordOrder, reinterpret_cast<void*>(i + 10), &results[i]));
        EXPECT_EQ(s_Order.size(), static_cast<size_t>(i + 1)) << "ran inside SubmitJob";
    }
    EXPECT_EQ(s_Order, (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(results[2], reinterpret_cast<void*>(12));
    scheduler.WaitForGroup(group);
    EXPECT_EQ(scheduler.GetGroup(group).pending.load(), -1);

    // Without workers the group ID is not looked at.
    ConsoleCapture capture;
    EXPECT_TRUE(scheduler.SubmitJob(-1, RecordOrder, reinterpret_cast<void*>(13), nullptr));
    EXPECT_EQ(s_Order.back(), 13);
    EXPECT_EQ(capture.Text(), "");
}

TEST(JobScheduler, ReservationsRoundTheJobArrayAndKeepItsCapacity)
{
    JobScheduler scheduler(0, 16, -1);
    // Every group holds one granule from the start.
    const int sizes[][2] = {{0, 256}, {1, 256}, {256, 256}, {257, 512}};
    for (const auto& c : sizes)
    {
        JobScheduler fresh(0, 1, -1);
        const int group = fresh.BeginGroup(c[0]);
        ASSERT_EQ(group, 0);
        EXPECT_EQ(fresh.GetGroup(group).jobs.capacity(), static_cast<size_t>(c[1])) << c[0];
        EXPECT_EQ(fresh.GetGroup(group).jobs.size(), static_cast<size_t>(c[0]));
        fresh.WaitForGroup(group);
    }

    int group = scheduler.BeginGroup(300);
    EXPECT_EQ(scheduler.GetGroup(group).jobs.capacity(), 512u);
    scheduler.WaitForGroup(group);
    group = scheduler.BeginGroup(10);
    EXPECT_EQ(group, 0);
    EXPECT_EQ(scheduler.GetGroup(group).jobs.capacity(), 512u);
    EXPECT_EQ(scheduler.GetGroup(group).jobs.size(), 10u);
    scheduler.WaitForGroup(group);

    // Reserved for 0 jobs and waited for at once: free again.
    group = scheduler.BeginGroup(0);
    scheduler.WaitForGroup(group);
    EXPECT_EQ(scheduler.GetGroup(group).pending.load(), -1);
}

TEST(JobScheduler, RunningOutOfGroupsAndInvalidIDsAreReported)
{
    JobScheduler scheduler(0, 16, -1);
    std::vector<int> groups;
    for (int i = 0; i < 16; ++i)
        groups.push_back(scheduler.BeginGroup(1));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(groups[i], i);

    ConsoleCapture capture;
    EXPECT_EQ(scheduler.BeginGroup(1), -1);
    EXPECT_TRUE(capture.Contains("JobScheduler: too many job groups"));

    for (const int bad : {-1, 16})
    {
        ConsoleCapture invalid;
        scheduler.WaitForGroup(bad);
        EXPECT_TRUE(invalid.Contains("Invalid job group ID")) << bad;
    }
    for (const int group : groups)
        scheduler.WaitForGroup(group);
    EXPECT_EQ(scheduler.BeginGroup(1), 0);
}

TEST(JobScheduler, WorkersRunEveryJobExactlyOnceWithResults)
{
    JobScheduler scheduler(3, 16, -1);
    constexpr int kJobs = 2000;
    for (int round = 0; round < 20; ++round)
    {
        std::vector<Work> work(kJobs);
        std::vector<void*> results(kJobs, nullptr);
        const int group = scheduler.BeginGroup(kJobs);
        ASSERT_GE(group, 0);
        for (int i = 0; i < kJobs; ++i)
        {
            work[i].index = i;
            ASSERT_TRUE(scheduler.SubmitJob(group, RecordRun, &work[i], &results[i]));
        }
        scheduler.WaitForGroup(group);
        // Completion is signalled once, after the last job: a stale signal would let a later
        // round's wait return early.
        for (int i = 0; i < kJobs; ++i)
        {
            ASSERT_EQ(work[i].runs.load(), 1) << "round " << round << " job " << i;
            ASSERT_EQ(results[i], reinterpret_cast<void*>(static_cast<intptr_t>(i * 2)));
        }
        EXPECT_EQ(scheduler.GetGroup(group).pending.load(), -1);
    }
}

TEST(JobScheduler, TheWaitingThreadRunsItsGroupsJobsWhenWorkersAreBusy)
{
    JobScheduler scheduler(1, 16, -1);
    Gate gate;
    const int blocked = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(blocked, WaitAtGate, &gate, nullptr));
    while (!gate.started.load())
        std::this_thread::yield();
    EXPECT_FALSE(SameThread(gate.thread, CurrentThreadID())) << "the worker took the gate";

    const int group = scheduler.BeginGroup(8);
    std::vector<Work> work(8);
    for (Work& w : work)
        scheduler.SubmitJob(group, RecordRun, &w, nullptr);
    // The owner may run them before it waits; the group stays its own until the wait.
    scheduler.RunUnclaimedJobs(group);
    for (const Work& w : work)
        EXPECT_EQ(w.runs.load(), 1);
    EXPECT_EQ(scheduler.GetGroup(group).pending.load(), 1);
    scheduler.WaitForGroup(group);
    EXPECT_EQ(scheduler.GetGroup(group).pending.load(), -1);
    for (const Work& w : work)
    {
        EXPECT_EQ(w.runs.load(), 1);
        EXPECT_TRUE(SameThread(w.thread, CurrentThreadID()));
    }

    gate.open.store(true);
    scheduler.WaitForGroup(blocked);
    EXPECT_EQ(scheduler.GetGroup(blocked).pending.load(), -1);
}

TEST(JobScheduler, WaitReturnsOnlyAfterAJobRunningOnAWorkerFinishes)
{
    JobScheduler scheduler(1, 16, -1);
    for (int round = 0; round < 50; ++round)
    {
        Gate gate;
        const int group = scheduler.BeginGroup(1);
        scheduler.SubmitJob(group, WaitAtGate, &gate, nullptr);
        while (!gate.started.load())
            std::this_thread::yield();
        std::thread opener([&] { gate.open.store(true); });
        scheduler.WaitForGroup(group);
        EXPECT_TRUE(gate.open.load());
        EXPECT_EQ(scheduler.GetGroup(group).pending.load(), -1);
        opener.join();
    }
}

TEST(JobScheduler, JobsBeyondTheReservationOrForAnInvalidGroupRunOnTheCaller)
{
    JobScheduler scheduler(2, 16, -1);
    std::vector<Work> work(5);
    const int group = scheduler.BeginGroup(2);
    ConsoleCapture capture;
    for (Work& w : work)
        EXPECT_TRUE(scheduler.SubmitJob(group, RecordRun, &w, nullptr));
    EXPECT_TRUE(capture.Contains("job group 0 holds 2 jobs"));
    EXPECT_EQ(scheduler.GetGroup(group).jobCount.load(), 2);
    for (int i = 2; i < 5; ++i)
    {
        EXPECT_EQ(work[i].runs.load(), 1);
        EXPECT_TRUE(SameThread(work[i].thread, CurrentThreadID()));
    }
    scheduler.WaitForGroup(group);
    for (const Work& w : work)
        EXPECT_EQ(w.runs.load(), 1);

    Work lost;
    void* result = nullptr;
    lost.index = 21;
    ConsoleCapture invalid;
    EXPECT_TRUE(scheduler.SubmitJob(-1, RecordRun, &lost, &result));
    EXPECT_TRUE(invalid.Contains("Invalid job group ID"));
    EXPECT_EQ(lost.runs.load(), 1);
    EXPECT_EQ(result, reinterpret_cast<void*>(42));
}

TEST(JobScheduler, JobsSubmittedTogetherRunOnceWithResults)
{
    JobScheduler scheduler(3, 16, -1);
    constexpr int kJobs = 2000;
    // Chunks of different sizes, so that workers claim from a batch while the next is written.
    for (const int chunk : {1, 7, 64, kJobs})
    {
        std::vector<Work> work(kJobs);
        std::vector<void*> results(kJobs, nullptr);
        std::vector<Job> jobs(kJobs);
        for (int i = 0; i < kJobs; ++i)
        {
            work[i].index = i;
            jobs[i] = Job{RecordRun, &work[i], &results[i]};
        }
        const int group = scheduler.BeginGroup(kJobs);
        ASSERT_GE(group, 0);
        for (int i = 0; i < kJobs; i += chunk)
            scheduler.SubmitJobs(group, &jobs[i], std::min(chunk, kJobs - i));
        scheduler.WaitForGroup(group);
        for (int i = 0; i < kJobs; ++i)
        {
            ASSERT_EQ(work[i].runs.load(), 1) << "chunk " << chunk << " job " << i;
            ASSERT_EQ(results[i], reinterpret_cast<void*>(static_cast<intptr_t>(i * 2)));
        }
        EXPECT_EQ(scheduler.GetGroup(group).pending.load(), -1);
    }
}

TEST(JobScheduler, ABatchPastTheReservationRunsItsRestOnTheCaller)
{
    JobScheduler scheduler(2, 16, -1);
    std::vector<Work> work(8);
    std::vector<Job> jobs;
    for (Work& w : work)
        jobs.push_back(Job{RecordRun, &w, nullptr});
    const int group = scheduler.BeginGroup(5);
    scheduler.SubmitJobs(group, jobs.data(), 3);
    ConsoleCapture capture;
    scheduler.SubmitJobs(group, jobs.data() + 3, 5);
    EXPECT_TRUE(capture.Contains("job group 0 holds 5 jobs"));
    EXPECT_EQ(scheduler.GetGroup(group).jobCount.load(), 5);
    for (int i = 5; i < 8; ++i)
        EXPECT_TRUE(SameThread(work[i].thread, CurrentThreadID()));
    scheduler.WaitForGroup(group);
    for (const Work& w : work)
        EXPECT_EQ(w.runs.load(), 1);
}

TEST(JobScheduler, GroupsHeldAcrossStagesCompleteIndependently)
{
    JobScheduler scheduler(2, 16, -1);
    std::vector<Work> first(64);
    std::vector<Work> second(64);
    const int a = scheduler.BeginGroup(64);
    const int b = scheduler.BeginGroup(64);
    EXPECT_NE(a, b);
    for (int i = 0; i < 64; ++i)
    {
        scheduler.SubmitJob(a, RecordRun, &first[i], nullptr);
        scheduler.SubmitJob(b, RecordRun, &second[i], nullptr);
    }
    scheduler.WaitForGroup(b);
    for (const Work& w : second)
        EXPECT_EQ(w.runs.load(), 1);
    scheduler.WaitForGroup(a);
    for (const Work& w : first)
        EXPECT_EQ(w.runs.load(), 1);
}

TEST(JobScheduler, DestroyingWithSleepingWorkersWakesAndJoinsThem)
{
    const int before = ProcessThreadCount();
    {
        JobScheduler scheduler(4, 16, 0);
        EXPECT_GE(ProcessThreadCount(), before + 4);
        // Give the workers something, so some of them sleep again after it.
        std::vector<Work> work(16);
        const int group = scheduler.BeginGroup(16);
        for (Work& w : work)
            scheduler.SubmitJob(group, RecordRun, &w, nullptr);
        scheduler.WaitForGroup(group);
    }
    EXPECT_TRUE(ThreadCountFallsTo(before));
}

TEST(JobScheduler, GroupsReusedAtOnceWhileWorkersLookForWorkRunEachJobOnce)
{
    const int threadsBefore = ProcessThreadCount();
    {
        // Groups freed and reserved again while idle workers are still spinning over them: a
        // worker's claim must never reach into a group that is being reset.
        JobScheduler scheduler(4, 3, -1);
        for (int round = 0; round < 3000; ++round)
        {
            const int jobs = round % 4;
            std::vector<Work> first(jobs);
            std::vector<Work> second(jobs + 1);
            const int a = scheduler.BeginGroup(jobs);
            const int b = scheduler.BeginGroup(jobs + 1);
            ASSERT_GE(a, 0);
            ASSERT_GE(b, 0);
            for (Work& w : first)
                scheduler.SubmitJob(a, RecordRun, &w, nullptr);
            for (Work& w : second)
                scheduler.SubmitJob(b, RecordRun, &w, nullptr);
            scheduler.WaitForGroup(round % 2 == 0 ? a : b);
            scheduler.WaitForGroup(round % 2 == 0 ? b : a);
            for (const Work& w : first)
                ASSERT_EQ(w.runs.load(), 1) << "round " << round;
            for (const Work& w : second)
                ASSERT_EQ(w.runs.load(), 1) << "round " << round;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(scheduler.GetGroup(i).pending.load(), -1);
    }
    // The next test counts threads.
    EXPECT_TRUE(ThreadCountFallsTo(threadsBefore));
}

TEST(JobScheduler, IdleWorkersStopSpinningAndSleep)
{
    const int threadsBefore = ProcessThreadCount();
    {
        JobScheduler scheduler(4, 16, -1);
        std::vector<Work> work(64);
        const int group = scheduler.BeginGroup(64);
        for (Work& w : work)
            scheduler.SubmitJob(group, RecordRun, &w, nullptr);
        scheduler.WaitForGroup(group);
        // Workers spin for well under a millisecond after their last job; spinning without end
        // would cost four workers the whole pause.
        const auto processorSeconds = [] {
            timespec now{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        };
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double before = processorSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_LT(processorSeconds() - before, 0.1);
    }
    EXPECT_TRUE(ThreadCountFallsTo(threadsBefore));
}
