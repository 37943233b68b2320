#include "Runtime/Foundation/Threads/AtomicCountLock.h"
#include "Runtime/Foundation/Threads/MachSemaphore.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"
#include "Runtime/Foundation/Threads/ThreadSleep.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

namespace
{
TEST(RecursiveMutex, LocksRecursivelyAndReportsOtherHolders)
{
    RecursiveMutex mutex;
    EXPECT_FALSE(mutex.IsLocked());
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    EXPECT_FALSE(mutex.IsLocked()) << "the holder itself sees the mutex as free";

    std::atomic<bool> seenLocked{false};
    std::thread other([&] { seenLocked = mutex.IsLocked(); });
    other.join();
    EXPECT_TRUE(seenLocked);

    mutex.Unlock();
    mutex.Unlock();
    std::thread after([&] { seenLocked = mutex.IsLocked(); });
    after.join();
    EXPECT_FALSE(seenLocked);
}

TEST(MachSemaphore, CountsSignalsAndWakesAWaiter)
{
    MachSemaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();

    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        woken = true;
    });
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woken);
}

std::atomic<int> s_SignalsHandled{0};
void CountSignal(int)
{
    ++s_SignalsHandled;
}

TEST(MachSemaphore, SignalInterruptingAWaitIsNoWakeUp)
{
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = CountSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no automatic restart: the wait itself must go on
    sigaction(SIGUSR1, &action, &previous);

    ConsoleCapture capture;
    MachSemaphore semaphore;
    std::atomic<bool> waiting{false};
    std::atomic<bool> woken{false};
    s_SignalsHandled = 0;
    std::thread waiter([&] {
        waiting = true;
        semaphore.WaitForSignal();
        woken = true;
    });
    while (!waiting)
        std::this_thread::yield();
    for (int i = 0; i < 3; ++i)
    {
        const int before = s_SignalsHandled;
        pthread_kill(waiter.native_handle(), SIGUSR1);
        while (s_SignalsHandled == before)
            std::this_thread::yield();
    }
    for (int i = 0; i < 10000 && !woken; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(woken);
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_TRUE(capture.Prints().empty());
    sigaction(SIGUSR1, &previous, nullptr);
}

TEST(AtomicCountLock, CountsWaitersAndHandsOverOneAtATime)
{
    AtomicCountLock lock;
    lock.Lock();
    std::atomic<int> holders{0};
    std::atomic<int> maxHolders{0};
    std::atomic<int> acquired{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
    {
        waiters.emplace_back([&] {
            lock.Lock();
            const int now = ++holders;
            int seen = maxHolders;
            while (now > seen && !maxHolders.compare_exchange_weak(seen, now))
            {
            }
            ++acquired;
            --holders;
            lock.Unlock();
        });
    }
    while (lock.GetCount() != 3)
        std::this_thread::yield();
    EXPECT_EQ(acquired, 0);
    lock.Unlock();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(acquired, 2);
    EXPECT_EQ(maxHolders, 1);
    EXPECT_EQ(lock.GetCount(), 0);
}

TEST(AtomicCountLock, ExcludesUnderContention)
{
    AtomicCountLock lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                lock.Lock();
                ++counter;
                lock.Unlock();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 80000);
}

TEST(ThreadSleep, SplitsSecondsAndNanoseconds)
{
    struct Case
    {
        double seconds;
        time_t wholeSeconds;
        long nanoseconds;
    };
    const Case cases[] = {{0.2, 0, 200000000}, {1.5, 1, 500000000}, {0.0, 0, 0}, {2.0000001, 2, 0}, {0.0000015, 0, 1000}};
    for (const Case& c : cases)
    {
        const timespec split = SplitSleepDuration(c.seconds);
        EXPECT_EQ(split.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(split.tv_nsec, c.nanoseconds) << c.seconds;
    }
}

TEST(ThreadSleep, NegativeDurationReturnsAtOnce)
{
    ThreadSleep(-5.0);
    ThreadSleep(0.0);
}
}
