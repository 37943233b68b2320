#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TestRuntime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdlib>
#include <new>
#include <thread>

namespace
{
using ThreadTempAllocator = TLSAllocator<StackAllocator>;

constexpr const char* kSingleInstanceMessage =
    "Only one instance of the TLS allocator is allowed because of TLS implementation";

// Lets a test see that the thread clean-up destroyed the thread's stack allocator.
class ObservedStackAllocator : public StackAllocator
{
public:
    ObservedStackAllocator(size_t size, std::atomic<int>* destroyed)
        : StackAllocator(size, "ALLOC_TEMP_THREAD"), m_Destroyed(destroyed)
    {
    }
    ~ObservedStackAllocator() override { m_Destroyed->fetch_add(1); }

private:
    std::atomic<int>* m_Destroyed;
};

// Made the way the memory manager makes a thread's stack allocator, so that the thread
// clean-up can free it under "Manager".
StackAllocator* NewThreadStack(size_t size, std::atomic<int>* destroyed)
{
    void* storage = MemoryAllocate(sizeof(ObservedStackAllocator), 16, kMemManager, kAllocateOptionNone, "", __LINE__);
    return new (storage) ObservedStackAllocator(size, destroyed);
}

// The engine's own thread-local allocator exists already in this process, so every
// instance a test makes is a second one and reports so.
class TLSAllocatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestProcessStartedRuntime())
            GTEST_SKIP() << "needs the engine's thread-local allocator";
        ConsoleCapture capture;
        allocator = std::make_unique<ThreadTempAllocator>("TestTLS");
    }

    std::unique_ptr<ThreadTempAllocator> allocator;
};

TEST_F(TLSAllocatorTest, SecondInstanceReportsTheSingleInstanceMessage)
{
    ConsoleCapture capture;
    {
        ThreadTempAllocator another("TestTLS2");
    }
    EXPECT_TRUE(capture.Contains(kSingleInstanceMessage));
    EXPECT_TRUE(capture.Contains("Line: 18"));
    ASSERT_FALSE(capture.Prints().empty());
    EXPECT_EQ(capture.Prints().front().level, ConsoleLevel::Error);
}

TEST_F(TLSAllocatorTest, TheThreadKeyIsSharedButTheTableIsPerInstance)
{
    // The main thread's stack allocator was entered in the engine's instance: this one
    // routes to it through the shared key without counting it.
    ASSERT_TRUE(allocator->IsActive());
    void* block = allocator->Allocate(32, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allocator->Contains(block));
    EXPECT_TRUE(GetMemoryHub().AllocatorForLabel(kMemTempAlloc)->Contains(block));
    EXPECT_TRUE(ThreadTempAllocator::GetCurrentThreadAllocator()->InRegion(block));
    EXPECT_EQ(allocator->GetAllocatedMemorySize(), 0u);
    EXPECT_TRUE(allocator->TryDeallocate(block));
}

TEST_F(TLSAllocatorTest, AThreadWithoutAStackAllocatorGetsNothing)
{
    void* foreign = std::malloc(32);
    std::thread([&] {
        EXPECT_FALSE(allocator->IsActive());
        EXPECT_EQ(allocator->Allocate(16, 16), nullptr);
        EXPECT_EQ(allocator->Reallocate(foreign, 64, 16), nullptr);
        EXPECT_FALSE(allocator->Contains(foreign));
        EXPECT_FALSE(allocator->TryDeallocate(foreign));
        EXPECT_EQ(allocator->BlockSize(foreign), 0u);
        allocator->Deallocate(foreign); // nothing to route to
        allocator->ThreadCleanup();
    }).join();
    std::free(foreign);
}

TEST_F(TLSAllocatorTest, EachThreadUsesItsOwnStackAndCleanupDestroysIt)
{
    constexpr int kThreads = 3;
    constexpr size_t kRegion = 4096;
    std::atomic<int> destroyed{0};
    void* blocks[kThreads] = {};
    std::barrier sync(kThreads + 1);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            allocator->ThreadInitialize(NewThreadStack(kRegion, &destroyed));
            EXPECT_TRUE(allocator->IsActive());
            blocks[t] = allocator->Allocate(100 * (t + 1), 16);
            EXPECT_NE(blocks[t], nullptr);
            EXPECT_EQ(allocator->BlockSize(blocks[t]), 100u * (t + 1));
            // Resized in place as the thread's top entry.
            EXPECT_EQ(allocator->Reallocate(blocks[t], 100 * (t + 1), 16), blocks[t]);
            sync.arrive_and_wait(); // every thread holds a block
            sync.arrive_and_wait(); // the main thread has read the sums

            const void* other = blocks[(t + 1) % kThreads];
            EXPECT_FALSE(allocator->Contains(other));
            EXPECT_EQ(allocator->Reallocate(const_cast<void*>(other), 8, 16), nullptr);
            EXPECT_FALSE(allocator->TryDeallocate(const_cast<void*>(other)));
            EXPECT_TRUE(allocator->Contains(blocks[t]));
            EXPECT_TRUE(allocator->TryDeallocate(blocks[t]));
            sync.arrive_and_wait(); // nobody looks at another thread's block any more

            allocator->ThreadCleanup();
            EXPECT_FALSE(allocator->IsActive());
            EXPECT_EQ(ThreadTempAllocator::GetCurrentThreadAllocator(), nullptr);
        });
    }

    sync.arrive_and_wait();
    EXPECT_EQ(allocator->GetAllocatedMemorySize(), 100u + 200u + 300u);
    EXPECT_EQ(allocator->GetAllocatorSizeTotalUsed(), 600u + kThreads * StackAllocator::kEntryHeaderSize);
    EXPECT_EQ(allocator->GetReservedSizeTotal(), kThreads * kRegion);
    EXPECT_EQ(allocator->GetPeakAllocatedMemorySize(), 0u);
    sync.arrive_and_wait();
    sync.arrive_and_wait();
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(destroyed.load(), kThreads);
    EXPECT_EQ(allocator->GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator->GetReservedSizeTotal(), 0u);
}

TEST_F(TLSAllocatorTest, ASecondInitialisationOnOneThreadKeepsTheFirstAllocator)
{
    std::atomic<int> destroyed{0};
    std::thread([&] {
        StackAllocator* first = NewThreadStack(1024, &destroyed);
        allocator->ThreadInitialize(first);
        void* block = allocator->Allocate(64, 16);
        {
            ConsoleCapture capture;
            allocator->ThreadInitialize(NewThreadStack(1024, &destroyed));
            EXPECT_TRUE(capture.Contains("The thread already has a temporary allocator"));
        }
        EXPECT_EQ(destroyed.load(), 1);
        EXPECT_EQ(ThreadTempAllocator::GetCurrentThreadAllocator(), first);
        EXPECT_TRUE(allocator->TryDeallocate(block));
        allocator->ThreadCleanup();
    }).join();
    EXPECT_EQ(destroyed.load(), 2);
    EXPECT_EQ(allocator->GetReservedSizeTotal(), 0u);
}
}
