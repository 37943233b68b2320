#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
struct ThreadProbe
{
    std::atomic<bool> ran{false};
    std::atomic<bool> onMainThread{true};
    std::atomic<bool> tempMemoryFromOwnStack{false};
    void* userData = nullptr;
};

void* ProbeEntry(void* userData)
{
    ThreadProbe* probe = static_cast<ThreadProbe*>(userData);
    probe->onMainThread = IsMainThread();
    void* block = MemoryAllocate(64, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    BaseAllocator* owner = GetMemoryHub().FindOwner(block);
    probe->tempMemoryFromOwnStack = owner != nullptr && owner == GetMemoryHub().AllocatorForLabel(kMemTempAlloc);
    FreeTempMemory(block);
    probe->ran = true;
    return nullptr;
}

TEST(EngineThread, RunsEntryWithItsOwnStackAllocatorAndJoins)
{
    ThreadProbe probe;
    EngineThread thread;
    thread.SetName("Probe");
    thread.Run(ProbeEntry, &probe, 256 * 1024);
    thread.WaitForExit();
    EXPECT_TRUE(probe.ran);
    EXPECT_FALSE(probe.onMainThread);
    EXPECT_TRUE(probe.tempMemoryFromOwnStack);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.HasThread());

    // A reaped thread can be started again.
    probe.ran = false;
    thread.Run(ProbeEntry, &probe);
    thread.WaitForExit();
    EXPECT_TRUE(probe.ran);
}

TEST(EngineThread, WaitForExitOnANeverStartedThreadOnlyClearsRunning)
{
    ConsoleCapture capture;
    EngineThread thread;
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_TRUE(capture.Prints().empty());
}

void* PollUntilQuit(void* userData)
{
    EngineThread* self = static_cast<EngineThread*>(userData);
    while (!self->IsQuitSignaled())
        sched_yield();
    return nullptr;
}

TEST(EngineThread, WaitForExitRaisesQuitForALoopingThread)
{
    EngineThread thread;
    thread.Run(PollUntilQuit, &thread);
    thread.WaitForExit(true);
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());
}

void* ReturnAtOnce(void*)
{
    return nullptr;
}

TEST(EngineThread, JoiningAFinishedThreadLeavesTheQuitFlagAlone)
{
    EngineThread thread;
    thread.Run(ReturnAtOnce, nullptr);
    while (thread.IsRunning())
        sched_yield();
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.HasThread());
}

void* JoinSelf(void* userData)
{
    static_cast<EngineThread*>(userData)->WaitForExit(false);
    return nullptr;
}

TEST(EngineThread, SelfJoinIsReportedAndTheHandleDropped)
{
    ConsoleCapture capture;
    EngineThread thread;
    thread.SetName("Selfish");
    thread.Run(JoinSelf, &thread);
    // The thread drops its own handle, so the owner cannot join it any more; wait for it
    // to leave its entry function.
    while (thread.IsRunning())
        sched_yield();
    EXPECT_FALSE(thread.HasThread());
    EXPECT_TRUE(capture.Contains("***Thread 'Selfish' tried to join itself!***"));
    EXPECT_TRUE(capture.Contains("Error joining threads: 35")); // EDEADLK
}

// A scheduler with a real priority range, recording what the thread is set to.
struct FakeScheduler
{
    static inline std::atomic<int> priority{10};
    static inline std::atomic<int> sets{0};
    static int Get(pthread_t, int* policy, int* value)
    {
        *policy = 1;
        *value = priority;
        return 0;
    }
    static int Set(pthread_t, int, int value)
    {
        priority = value;
        ++sets;
        return 0;
    }
    static int Lowest(int) { return 2; }
    static int Highest(int) { return 40; }
};
const ThreadScheduling kFakeScheduling = {FakeScheduler::Get, FakeScheduler::Set, FakeScheduler::Lowest,
                                          FakeScheduler::Highest};

void* WaitForQuit(void* userData)
{
    return PollUntilQuit(userData);
}

TEST(EngineThread, PriorityMapsOntoThePlatformRange)
{
    FakeScheduler::priority = 10;
    FakeScheduler::sets = 0;
    EngineThread thread(kFakeScheduling);
    thread.SetPriority(kBelowNormalPriority);
    thread.Run(WaitForQuit, &thread);
    EXPECT_EQ(thread.GetDefaultPriority(), 10);
    EXPECT_EQ(FakeScheduler::priority, 2 + (10 - 2) / 2);

    thread.SetPriority(3);
    EXPECT_EQ(FakeScheduler::priority, 2);
    thread.SetPriority(kHighPriority);
    EXPECT_EQ(FakeScheduler::priority, 40);
    thread.SetPriority(kNormalPriority);
    EXPECT_EQ(FakeScheduler::priority, 10);

    const int setsBefore = FakeScheduler::sets;
    thread.SetPriority(kNormalPriority);
    EXPECT_EQ(FakeScheduler::sets, setsBefore);
    thread.WaitForExit();
}

TEST(EngineThread, PlatformPriorityTable)
{
    struct Case
    {
        int priority;
        int expected;
    };
    const Case cases[] = {{0, -5}, {1, -5 + (7 + 5) / 2}, {2, 7}, {3, -5}, {4, 30}, {-1, -5}, {99, -5}};
    for (const Case& c : cases)
        EXPECT_EQ(PlatformPriorityFor(c.priority, -5, 30, 7), c.expected) << c.priority;
}
}
