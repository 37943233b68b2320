#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/BlockPool.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/RefusingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

TEST(BlockPool, SlabsHoldTheComputedNumberOfBlocks)
{
    BlockPool pool(24, 4096, kMemPoolAlloc);
    EXPECT_EQ(pool.GetBlocksPerSlab(), 170);

    std::vector<char*> blocks;
    for (int i = 0; i < 170; ++i)
        blocks.push_back(static_cast<char*>(pool.AllocateBlock()));
    EXPECT_EQ(pool.GetSlabCount(), 1u);
    // Blocks of one slab come out in address order, 24 bytes apart, none twice.
    for (int i = 1; i < 170; ++i)
        EXPECT_EQ(blocks[i] - blocks[i - 1], 24);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[0]) % 16, 0u);

    blocks.push_back(static_cast<char*>(pool.AllocateBlock()));
    EXPECT_NE(blocks.back(), nullptr);
    EXPECT_EQ(pool.GetSlabCount(), 2u);
    EXPECT_EQ(std::set<char*>(blocks.begin(), blocks.end()).size(), blocks.size());
}

TEST(BlockPool, MostRecentlyFreedBlockComesBackFirst)
{
    BlockPool pool(32, 1024, kMemPoolAlloc);
    void* a = pool.AllocateBlock();
    void* b = pool.AllocateBlock();
    void* c = pool.AllocateBlock();
    pool.Deallocate(b);
    pool.Deallocate(a);
    pool.Deallocate(c);
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(1), c);
    EXPECT_EQ(pool.Allocate(32), a);
    EXPECT_EQ(pool.AllocateBlock(), b);
}

TEST(BlockPool, SmallBlocksAndSmallSlabs)
{
    BlockPool tiny(1, 64, kMemPoolAlloc);
    EXPECT_EQ(tiny.GetBlockSize(), 8) << "a free block must hold its link";
    EXPECT_EQ(tiny.GetBlocksPerSlab(), 8);

    // A slab smaller than one block still yields one whole, writable block per slab.
    BlockPool oversized(256, 100, kMemPoolAlloc);
    EXPECT_EQ(oversized.GetBlocksPerSlab(), 0);
    char* first = static_cast<char*>(oversized.AllocateBlock());
    char* second = static_cast<char*>(oversized.AllocateBlock());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::fill(first, first + 256, 'a');
    std::fill(second, second + 256, 'b');
    EXPECT_EQ(oversized.GetSlabCount(), 2u);
    EXPECT_EQ(first[255], 'a');
}

TEST(BlockPool, OversizedRequestsAndFailedSlabsAreReportedAndGiveNull)
{
    ConsoleCapture capture;
    BlockPool pool(24, 4096, kMemPoolAlloc);
    EXPECT_EQ(pool.Allocate(25), nullptr);
    EXPECT_TRUE(capture.Contains("requested larger amount than block size! requested: 25, blocksize: 24"));
    EXPECT_EQ(pool.GetSlabCount(), 0u);

    RefusingAllocator refusing;
    GetMemoryHub().SetCustomLabelAllocator(kRefusingLabel, &refusing);
    {
        BlockPool starved(24, 4096, kRefusingLabel);
        EXPECT_EQ(starved.AllocateBlock(), nullptr);
        EXPECT_TRUE(capture.Contains("out of memory!"));
        EXPECT_EQ(starved.GetSlabCount(), 0u);
        EXPECT_EQ(starved.AllocateBlock(), nullptr) << "the pool stays usable and tries again";
    }
    GetMemoryHub().SetCustomLabelAllocator(kRefusingLabel, nullptr);
    EXPECT_NE(pool.AllocateBlock(), nullptr);
}

TEST(BlockPool, RegisteredPoolsJoinTheProcessList)
{
    const size_t before = GetRegisteredBlockPoolCount();
    void* storage = MemoryAllocate(sizeof(BlockPool), alignof(BlockPool), kMemPoolAlloc, kAllocateOptionNone, "", __LINE__);
    BlockPool* pool = new (storage) BlockPool(16, 512, kMemPoolAlloc);
    RegisterBlockPool(pool);
    EXPECT_EQ(GetRegisteredBlockPoolCount(), before + 1);
    EXPECT_NE(pool->AllocateBlock(), nullptr); // freed with the pool at shutdown
}
