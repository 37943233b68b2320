#include "Runtime/Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Memory/SmallBlockHeap.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
using FreeResult = SmallBlockHeap::FreeResult;

void Fill(void* block, size_t size, uint8_t seed)
{
    std::memset(block, seed, size);
}

bool HasFill(const void* block, size_t size, uint8_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != seed)
            return false;
    }
    return true;
}

TEST(SmallBlockHeap, EverySizeGetsItsOwnAlignedBlockUntilFreed)
{
    SmallBlockHeap heap;
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t size = 0; size <= SmallBlockHeap::kMaxBlockSize; ++size)
    {
        void* block = heap.Allocate(size);
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(heap.Contains(block));
        EXPECT_GE(heap.BlockSize(block), size);
        EXPECT_LT(heap.BlockSize(block), std::max<size_t>(size, 1) + 16);
        Fill(block, size, static_cast<uint8_t>(size));
        blocks.emplace_back(block, size);
    }
    for (auto [block, size] : blocks)
    {
        EXPECT_TRUE(HasFill(block, size, static_cast<uint8_t>(size))) << size;
        EXPECT_EQ(heap.Deallocate(block), FreeResult::Freed);
        EXPECT_FALSE(heap.Contains(block));
    }
}

TEST(SmallBlockHeap, DoubleWildAndForeignFreesAreToldApart)
{
    SmallBlockHeap heap;
    SmallBlockHeap other;
    char* block = static_cast<char*>(heap.Allocate(48));
    char* kept = static_cast<char*>(heap.Allocate(48));
    void* foreign = other.Allocate(48);
    int onTheStack = 0;

    EXPECT_EQ(heap.Deallocate(block + 16), FreeResult::NotLive);
    EXPECT_EQ(heap.Deallocate(foreign), FreeResult::NotInHeap);
    EXPECT_EQ(heap.Deallocate(&onTheStack), FreeResult::NotInHeap);
    EXPECT_EQ(heap.Deallocate(block), FreeResult::Freed);
    EXPECT_EQ(heap.Deallocate(block), FreeResult::NotLive);
    EXPECT_TRUE(heap.Contains(kept));
    EXPECT_FALSE(heap.Contains(block + 16));

    // A second free from another thread is caught as well, before the owner takes the first.
    EXPECT_EQ(heap.Deallocate(kept), FreeResult::Freed);
    void* shared = heap.Allocate(48);
    FreeResult first = FreeResult::NotInHeap;
    FreeResult second = FreeResult::NotInHeap;
    std::thread([&] {
        first = heap.Deallocate(shared);
        second = heap.Deallocate(shared);
    }).join();
    EXPECT_EQ(first, FreeResult::Freed);
    EXPECT_EQ(second, FreeResult::NotLive);
    EXPECT_FALSE(heap.Contains(shared));
    EXPECT_EQ(heap.Deallocate(shared), FreeResult::NotLive);
    other.Deallocate(foreign);
}

TEST(SmallBlockHeap, BlocksFreedOnAnotherThreadComeBackToTheirOwner)
{
    constexpr int kBlocks = 5000;
    SmallBlockHeap heap;
    std::vector<void*> blocks;
    std::vector<void*> again;
    again.reserve(kBlocks);
    for (int i = 0; i < kBlocks; ++i)
        blocks.push_back(heap.Allocate(32));
    const size_t freePages = SmallBlockRegion::FreePageCount();

    std::thread([&] {
        for (void* block : blocks)
            EXPECT_EQ(heap.Deallocate(block), FreeResult::Freed);
    }).join();
    for (void* block : blocks)
        EXPECT_FALSE(heap.Contains(block));

    // The owner takes the freed blocks over instead of asking for new pages.
    for (int i = 0; i < kBlocks; ++i)
        again.push_back(heap.Allocate(32));
    EXPECT_GE(SmallBlockRegion::FreePageCount(), freePages);
    for (void* block : again)
        EXPECT_EQ(heap.Deallocate(block), FreeResult::Freed);
}

TEST(SmallBlockHeap, PagesOfAnEndedThreadAreTakenOverAndEmptyOnesReturned)
{
    SmallBlockHeap heap;
    std::vector<void*> blocks;
    std::thread([&] {
        for (int i = 0; i < 3000; ++i)
            blocks.push_back(heap.Allocate(64));
        // Freed by their own thread, so these pages end up empty at its exit.
        for (int i = 0; i < 3000; ++i)
            heap.Deallocate(heap.Allocate(128));
    }).join();

    for (void* block : blocks)
    {
        EXPECT_TRUE(heap.Contains(block));
        EXPECT_EQ(heap.Deallocate(block), FreeResult::Freed);
    }
    // A new thread adopts the abandoned pages, collects the frees and reuses the blocks.
    std::thread([&] {
        std::vector<void*> again;
        for (int i = 0; i < 3000; ++i)
            again.push_back(heap.Allocate(64));
        for (void* block : again)
            EXPECT_EQ(heap.Deallocate(block), FreeResult::Freed);
    }).join();
}

TEST(SmallBlockHeap, ManyThreadsExchangingBlocksKeepEveryByte)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    SmallBlockHeap heap;
    std::mutex exchangeMutex;
    std::vector<std::pair<void*, size_t>> exchange;
    std::atomic<int> corrupted{0};
    std::atomic<int> refused{0};

    auto worker = [&](int seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        std::vector<std::pair<void*, size_t>> mine;
        auto release = [&](std::pair<void*, size_t> entry) {
            if (!HasFill(entry.first, entry.second, static_cast<uint8_t>(entry.second)))
                ++corrupted;
            if (heap.Deallocate(entry.first) != FreeResult::Freed)
                ++refused;
        };
        for (int round = 0; round < kRounds; ++round)
        {
            const size_t size = random() % 257;
            void* block = heap.Allocate(size);
            Fill(block, size, static_cast<uint8_t>(size));
            mine.emplace_back(block, size);
            if (mine.size() > 64)
            {
                // Half of the frees go to whichever thread takes them from the exchange.
                std::pair<void*, size_t> entry = mine[random() % mine.size()];
                std::erase(mine, entry);
                std::lock_guard<std::mutex> lock(exchangeMutex);
                exchange.push_back(entry);
                if (exchange.size() > 32)
                {
                    entry = exchange[random() % exchange.size()];
                    std::erase(exchange, entry);
                    release(entry);
                }
                if (random() % 2 == 0)
                {
                    entry = mine.back();
                    mine.pop_back();
                    release(entry);
                }
            }
        }
        for (auto entry : mine)
            release(entry);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(worker, i + 1);
    for (std::thread& thread : threads)
        thread.join();
    for (auto entry : exchange)
        heap.Deallocate(entry.first);
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(refused.load(), 0);
}

TEST(SmallBlockHeap, BlocksOutlivingTheirHeapAreOrphans)
{
    void* block;
    {
        SmallBlockHeap heap;
        block = heap.Allocate(100);
        void* freed = heap.Allocate(100);
        heap.Deallocate(freed);
    }
    EXPECT_TRUE(IsOrphanSmallBlock(block));
    int onTheStack = 0;
    EXPECT_FALSE(IsOrphanSmallBlock(&onTheStack));
}

TEST(IphoneNewLabelAllocator, SmallBlocksFreedTwiceAreReportedNotCrashed)
{
    if (!IphoneNewLabelAllocator::kUsesSmallBlocks)
        GTEST_SKIP() << "under the address checker the allocator hands out only the platform's blocks";
    IphoneNewLabelAllocator allocator("TestNewDelete");
    void* block = allocator.Allocate(24, 16);
    ASSERT_TRUE(SmallBlockRegion::Contains(block));
    EXPECT_EQ(allocator.UsableSize(block), 32u);
    allocator.Deallocate(block);

    ConsoleCapture capture;
    allocator.Deallocate(block);
    EXPECT_EQ(allocator.Reallocate(block, 64, 16), nullptr);
    EXPECT_TRUE(capture.Contains("Freeing a pointer the allocator does not hold"));
    EXPECT_TRUE(capture.Contains("Reallocating a pointer the allocator does not hold"));
}

TEST(IphoneNewLabelAllocator, ReallocateMovesBetweenSmallAndPlatformBlocks)
{
    if (!IphoneNewLabelAllocator::kUsesSmallBlocks)
        GTEST_SKIP() << "under the address checker the allocator hands out only the platform's blocks";
    IphoneNewLabelAllocator allocator("TestNewDelete");
    char* block = static_cast<char*>(allocator.Allocate(40, 16));
    Fill(block, 40, 7);
    EXPECT_EQ(allocator.Reallocate(block, 30, 16), block);
    char* grown = static_cast<char*>(allocator.Reallocate(block, 200, 16));
    EXPECT_TRUE(HasFill(grown, 30, 7));
    EXPECT_FALSE(allocator.Contains(block));
    char* large = static_cast<char*>(allocator.Reallocate(grown, 5000, 16));
    EXPECT_FALSE(SmallBlockRegion::Contains(large));
    EXPECT_TRUE(HasFill(large, 30, 7));
    EXPECT_FALSE(allocator.Contains(grown));
    allocator.Deallocate(large);
}

TEST(MemoryHub, NewDeleteSmallBlockFreedTwiceIsReportedAndOthersFromAnyThreadAreFreed)
{
    if (!IphoneNewLabelAllocator::kUsesSmallBlocks)
        GTEST_SKIP() << "under the address checker the allocator hands out only the platform's blocks";
    void* block = MemoryAllocate(64, 16, kMemNewDelete, kAllocateOptionNone, "", __LINE__);
    ASSERT_NE(block, nullptr);
    std::thread([&] { MemoryFree(block, kMemNewDelete); }).join();
    EXPECT_FALSE(GetMemoryHub().AllocatorForLabel(kMemNewDelete)->Contains(block));

    ConsoleCapture capture;
    MemoryFree(block, kMemNewDelete);
    EXPECT_TRUE(capture.Contains("Freeing a pointer the allocator does not hold"));
}
}
