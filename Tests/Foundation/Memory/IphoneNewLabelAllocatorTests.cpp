#include "Runtime/Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Foundation/Memory/KestoDefaultAllocator.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
bool IsAligned(const void* pointer, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}

TEST(IphoneNewLabelAllocator, OwnsTheBlocksItHandsOutUntilTheyAreFreed)
{
    struct Case
    {
        size_t size;
        int alignment;
    };
    const Case cases[] = {{0, 16}, {1, 16}, {100, 16}, {4096, 16}, {100, 64}, {1000, 4096}};
    IphoneNewLabelAllocator allocator("TestNewDelete");
    std::vector<void*> blocks;
    for (const Case& c : cases)
    {
        void* block = allocator.Allocate(c.size, c.alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(IsAligned(block, c.alignment)) << c.alignment;
        EXPECT_TRUE(allocator.Contains(block));
        EXPECT_GE(allocator.UsableSize(block), c.size);
        EXPECT_EQ(allocator.BlockSize(block), allocator.UsableSize(block));
        std::memset(block, 0x5a, c.size);
        blocks.push_back(block);
    }
    // No statistics beyond the page table's own memory.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_GT(allocator.GetOverheadBytes(), 0u);
    for (void* block : blocks)
    {
        allocator.Deallocate(block);
        EXPECT_FALSE(allocator.Contains(block));
    }
}

TEST(IphoneNewLabelAllocator, ForeignPointersAreNeverHandedToThePlatform)
{
    IphoneNewLabelAllocator allocator("TestNewDelete");
    KestoDefaultAllocator<LowLevelAllocator> other("TestDefault");
    void* own = allocator.Allocate(64, 16);
    void* fromMalloc = std::malloc(64);
    void* fromOther = other.Allocate(64, 16);
    int onTheStack = 0;
    const void* foreign[] = {fromMalloc, fromOther, &onTheStack, static_cast<char*>(own) + 16, nullptr};
    for (const void* pointer : foreign)
    {
        EXPECT_FALSE(allocator.Contains(pointer));
        EXPECT_EQ(allocator.UsableSize(pointer), 0u);
    }

    ConsoleCapture capture;
    allocator.Deallocate(fromMalloc);
    allocator.Deallocate(fromOther);
    EXPECT_EQ(allocator.Reallocate(fromOther, 128, 16), nullptr);
    EXPECT_TRUE(capture.Contains("Freeing a pointer the allocator does not hold"));
    EXPECT_TRUE(capture.Contains("Reallocating a pointer the allocator does not hold"));
    EXPECT_TRUE(other.Contains(fromOther));

    std::free(fromMalloc);
    other.Deallocate(fromOther);
    allocator.Deallocate(own);
}

TEST(IphoneNewLabelAllocator, ReallocateKeepsContentsAndRecordsTheNewBlock)
{
    IphoneNewLabelAllocator allocator("TestNewDelete");
    char* block = static_cast<char*>(allocator.Allocate(100, 16));
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<char>(i);

    struct Step
    {
        size_t size;
        int alignment;
    };
    const Step steps[] = {{100000, 16}, {200, 64}, {0, 16}, {50, 16}};
    size_t kept = 100;
    for (const Step& step : steps)
    {
        char* moved = static_cast<char*>(allocator.Reallocate(block, step.size, step.alignment));
        // A resize to 0 bytes still answers a live block, never a freed one.
        ASSERT_NE(moved, nullptr);
        EXPECT_TRUE(allocator.Contains(moved));
        if (moved != block)
        {
            EXPECT_FALSE(allocator.Contains(block));
        }
        EXPECT_TRUE(IsAligned(moved, step.alignment));
        kept = std::min(kept, step.size);
        for (size_t i = 0; i < kept; ++i)
            ASSERT_EQ(moved[i], static_cast<char>(i));
        block = moved;
    }
    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
}
}
