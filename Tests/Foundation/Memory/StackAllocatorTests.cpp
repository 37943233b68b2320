#include "Runtime/Foundation/Memory/KestoDefaultAllocator.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Stands in for "TempOverflow" and counts what the stack asks of it.
class CountingOverflowAllocator : public BaseAllocator
{
public:
    CountingOverflowAllocator() : BaseAllocator("TestOverflow"), m_Blocks("TestOverflowBlocks") {}

    void* Allocate(size_t size, int alignment) override
    {
        ++allocations;
        lastAlignment = alignment;
        return m_Blocks.Allocate(size, alignment);
    }
    void* Reallocate(void* pointer, size_t size, int alignment) override
    {
        ++reallocations;
        lastAlignment = alignment;
        return m_Blocks.Reallocate(pointer, size, alignment);
    }
    void Deallocate(void* pointer) override
    {
        ++deallocations;
        m_Blocks.Deallocate(pointer);
    }
    bool Contains(const void* pointer) override { return m_Blocks.Contains(pointer); }
    size_t BlockSize(const void* pointer) const override { return m_Blocks.BlockSize(pointer); }

    int allocations = 0;
    int reallocations = 0;
    int deallocations = 0;
    int lastAlignment = 0;

private:
    KestoDefaultAllocator<LowLevelAllocator> m_Blocks;
};

bool IsAligned(const void* pointer, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}

class StackAllocatorTest : public ::testing::Test
{
protected:
    static constexpr size_t kRegionSize = 1024;

    CountingOverflowAllocator overflow;
    StackAllocator stack{kRegionSize, "TestStack", &overflow};
};

TEST_F(StackAllocatorTest, FreeingBelowTheTopOnlyMarksUntilTheTopIsFreed)
{
    void* a = stack.Allocate(100, 16);
    void* b = stack.Allocate(100, 16);
    void* c = stack.Allocate(100, 16);
    ASSERT_TRUE(stack.InRegion(a) && stack.InRegion(b) && stack.InRegion(c));
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 300u);
    EXPECT_EQ(stack.GetAllocatorSizeTotalUsed(), 300u + 3 * 16);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 3u);
    EXPECT_EQ(stack.GetReservedSizeTotal(), kRegionSize);

    stack.Deallocate(b);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 200u);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 2u);
    EXPECT_TRUE(stack.Contains(b)); // inside the region of a stack that is not empty

    stack.Deallocate(c);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 1u);
    // The top went back past the marked entry to A: the next entry takes B's place.
    void* d = stack.Allocate(100, 16);
    EXPECT_EQ(d, b);
    stack.Deallocate(d);

    stack.Deallocate(a);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(stack.GetAllocatorSizeTotalUsed(), 0u);
    EXPECT_EQ(stack.GetPeakAllocatedMemorySize(), 300u);
    EXPECT_EQ(overflow.allocations, 0);
}

TEST_F(StackAllocatorTest, EntriesHonourTheirAlignment)
{
    const int alignments[] = {1, 2, 4, 8, 16, 32, 64, 128, 48};
    std::vector<void*> entries;
    for (int alignment : alignments)
    {
        void* entry = stack.Allocate(10, alignment);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(stack.InRegion(entry)) << alignment;
        EXPECT_TRUE(IsAligned(entry, alignment)) << alignment;
        EXPECT_EQ(stack.BlockSize(entry), 10u);
        std::memset(entry, alignment, 10);
        entries.push_back(entry);
    }
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t*>(entries[i])[9], static_cast<uint8_t>(alignments[i]));
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        stack.Deallocate(*it);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(StackAllocatorTest, RequestsTheRegionCannotHoldGoToTheOverflowAllocator)
{
    void* fits = stack.Allocate(900, 16);
    ASSERT_TRUE(stack.InRegion(fits));

    void* first = stack.Allocate(200, 8);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(stack.InRegion(first));
    EXPECT_EQ(overflow.allocations, 1);
    EXPECT_EQ(overflow.lastAlignment, 16); // raised to a multiple of 16
    EXPECT_TRUE(stack.Contains(first));
    EXPECT_EQ(stack.BlockSize(first), 200u);

    void* second = stack.Allocate(3000, 32);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(overflow.lastAlignment, 32);
    EXPECT_TRUE(IsAligned(second, 32));
    EXPECT_EQ(stack.GetOverflowBytes(), 3200u);
    EXPECT_EQ(stack.GetOverflowPeak(), 3200u);
    // Overflow blocks are not stack entries.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 900u);

    stack.Deallocate(first);
    EXPECT_EQ(stack.GetOverflowBytes(), 3000u);
    stack.Deallocate(second);
    EXPECT_EQ(overflow.deallocations, 2);
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
    EXPECT_EQ(stack.GetOverflowPeak(), 3200u);
    stack.Deallocate(fits);
}

TEST_F(StackAllocatorTest, ContainsOnAnEmptyStackAsksTheOverflowAllocator)
{
    void* entry = stack.Allocate(64, 16);
    char* inside = static_cast<char*>(entry) + 32;
    EXPECT_TRUE(stack.Contains(entry));
    EXPECT_TRUE(stack.Contains(inside));
    stack.Deallocate(entry);

    EXPECT_FALSE(stack.Contains(entry));
    EXPECT_FALSE(stack.Contains(inside));
    EXPECT_FALSE(stack.Contains(nullptr));

    void* overflowed = stack.Allocate(4096, 16);
    EXPECT_TRUE(stack.Contains(overflowed));
    stack.Deallocate(overflowed);
    EXPECT_FALSE(stack.Contains(overflowed));
}

TEST_F(StackAllocatorTest, ReallocateStaysInPlaceWhenItCanAndMovesOtherwise)
{
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    std::memset(a, 'a', 100);

    // The top grows into the free space behind it.
    EXPECT_EQ(stack.Reallocate(a, 300, 16), a);
    EXPECT_EQ(stack.BlockSize(a), 300u);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 300u);
    EXPECT_EQ(stack.GetPeakAllocatedMemorySize(), 300u);
    std::memset(a, 'a', 300);

    char* b = static_cast<char*>(stack.Allocate(50, 16));
    std::memset(b, 'b', 50);

    // An entry below the top shrinks in place ...
    EXPECT_EQ(stack.Reallocate(a, 200, 16), a);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 250u);

    // ... but moves to grow; its old place is only marked.
    char* moved = static_cast<char*>(stack.Reallocate(a, 400, 16));
    ASSERT_NE(moved, a);
    EXPECT_TRUE(stack.InRegion(moved));
    EXPECT_EQ(std::memcmp(moved, std::string(200, 'a').data(), 200), 0);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 450u);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 2u);

    // The top cannot grow beyond the region: the entry moves to the overflow allocator.
    std::memset(moved, 'm', 400);
    char* outside = static_cast<char*>(stack.Reallocate(moved, 2000, 16));
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(stack.InRegion(outside));
    EXPECT_EQ(std::memcmp(outside, std::string(400, 'm').data(), 400), 0);
    EXPECT_EQ(stack.GetOverflowBytes(), 2000u);

    // An overflow block is resized by the overflow allocator and the count follows.
    outside = static_cast<char*>(stack.Reallocate(outside, 5000, 16));
    EXPECT_EQ(overflow.reallocations, 1);
    EXPECT_EQ(stack.GetOverflowBytes(), 5000u);
    EXPECT_EQ(stack.GetOverflowPeak(), 5000u);
    EXPECT_EQ(std::memcmp(outside, std::string(400, 'm').data(), 400), 0);

    stack.Deallocate(outside);
    stack.Deallocate(b);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
}

TEST_F(StackAllocatorTest, BadFreesAndOversizedRequestsChangeNothing)
{
    void* a = stack.Allocate(10, 16);
    void* b = stack.Allocate(10, 16);
    void* c = stack.Allocate(10, 16);
    ConsoleCapture capture;
    stack.Deallocate(b);
    stack.Deallocate(b);
    EXPECT_TRUE(capture.Contains("Freeing a stack allocator block that is not live"));
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 20u);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 2u);

    EXPECT_EQ(stack.Allocate(size_t(1) << 31, 16), nullptr);
    EXPECT_EQ(stack.Reallocate(c, size_t(1) << 31, 16), nullptr);
    EXPECT_EQ(overflow.allocations, 0);

    stack.Deallocate(c);
    stack.Deallocate(a);
    EXPECT_TRUE(stack.IsEmpty());
    // A stale pointer inside the region of an empty stack is not freed twice.
    stack.Deallocate(a);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 0u);
}

TEST(StackAllocator, GrownRegionSizeDoublesToTwoMegabytesThenStepsByOne)
{
    const std::pair<size_t, size_t> cases[] = {
        {0, 1},
        {1, 1},
        {3, 4},
        {3024, 4096},
        {1048576, 1048576},
        {1048577, 2097152},
        {2097152, 2097152},
        {2097153, 3145728},
        {5 * 1048576 + 1, 6 * 1048576},
    };
    for (auto [needed, expected] : cases)
        EXPECT_EQ(StackAllocator::GrownRegionSize(needed), expected) << needed;
}

TEST(StackAllocator, FrameMaintenanceGrowsTheRegionByTheOverflowPeak)
{
    struct Case
    {
        size_t regionSize;
        size_t overflowSize;
        size_t grownSize;
    };
    const Case cases[] = {
        {1024, 2000, 4096},
        {65536, 100000, 262144},
        {1048576, 1048576, 2097152},
        {1048576, 1048577, 3145728},
    };
    for (const Case& c : cases)
    {
        CountingOverflowAllocator overflow;
        StackAllocator stack(c.regionSize, "TestStack", &overflow);
        void* entry = stack.Allocate(16, 16);
        void* overflowed = stack.Allocate(c.overflowSize, 16);
        ASSERT_FALSE(stack.InRegion(overflowed));

        // Nothing changes while anything is outstanding.
        stack.FrameMaintenance(0);
        EXPECT_EQ(stack.GetRegionSize(), c.regionSize);
        stack.Deallocate(entry);
        stack.FrameMaintenance(0);
        EXPECT_EQ(stack.GetRegionSize(), c.regionSize);

        stack.Deallocate(overflowed);
        stack.FrameMaintenance(0);
        EXPECT_EQ(stack.GetRegionSize(), c.grownSize);
        EXPECT_EQ(stack.GetReservedSizeTotal(), c.grownSize);
        EXPECT_EQ(stack.GetOverflowPeak(), 0u);

        // The request that overflowed now fits.
        void* again = stack.Allocate(c.overflowSize, 16);
        EXPECT_TRUE(stack.InRegion(again));
        stack.Deallocate(again);
        stack.FrameMaintenance(0);
        EXPECT_EQ(stack.GetRegionSize(), c.grownSize);
    }
}

TEST_F(StackAllocatorTest, SetSizeResizesOnlyAnEmptyStack)
{
    stack.SetSize(4096);
    EXPECT_EQ(stack.GetRegionSize(), 4096u);
    EXPECT_EQ(stack.GetReservedSizeTotal(), 4096u);
    void* entry = stack.Allocate(3000, 16);
    EXPECT_TRUE(stack.InRegion(entry));

    ConsoleCapture capture;
    stack.SetSize(128);
    EXPECT_TRUE(capture.Contains("Cannot resize a stack allocator that holds blocks"));
    EXPECT_EQ(stack.GetRegionSize(), 4096u);
    EXPECT_TRUE(stack.InRegion(entry));
    stack.Deallocate(entry);
}
}
