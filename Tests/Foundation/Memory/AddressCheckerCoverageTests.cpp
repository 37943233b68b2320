// The address checker must see the first byte past every block the engine's allocators hand
// out: a parser reading one byte too far is the commonest fault the fuzz drivers look for.
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/BlockPool.h"

#include <gtest/gtest.h>

#if defined(KESTO_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

#include <cstddef>
#include <new>

namespace
{
bool IsGuarded([[maybe_unused]] const void* byte)
{
#if defined(KESTO_SANITIZE)
    return __asan_address_is_poisoned(byte) != 0;
#else
    return false;
#endif
}

bool FirstBytePastIsGuarded([[maybe_unused]] const void* block, [[maybe_unused]] size_t size)
{
#if defined(KESTO_SANITIZE)
    return __asan_address_is_poisoned(static_cast<const char*>(block) + size) != 0 &&
           __asan_region_is_poisoned(const_cast<void*>(block), size) == nullptr;
#else
    return false;
#endif
}

TEST(AddressCheckerCoverage, TheBytePastEveryBlockIsGuarded)
{
#if !defined(KESTO_SANITIZE)
    GTEST_SKIP() << "only the sanitized build has an address checker";
#endif
    struct Case
    {
        MemoryLabel label;
        int alignment;
    };
    // The global operators' label (small blocks included) and a default-allocator label, at
    // alignments that leave every size of alignment pad behind the block.
    const Case cases[] = {{kMemNewDelete, 16}, {kMemDefault, 4}, {kMemDefault, 16}, {kMemDefault, 64}};
    for (const Case& c : cases)
    {
        for (size_t size : {size_t(1), size_t(3), size_t(13), size_t(24), size_t(250), size_t(4097)})
        {
            void* block = MemoryAllocate(size, c.alignment, c.label, kAllocateOptionNone, "", __LINE__);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(FirstBytePastIsGuarded(block, size))
                << "label " << c.label << ", alignment " << c.alignment << ", size " << size;
            void* grown = MemoryReallocate(block, size + 7, c.alignment, c.label, kAllocateOptionNone, "", __LINE__);
            ASSERT_NE(grown, nullptr);
            EXPECT_TRUE(FirstBytePastIsGuarded(grown, size + 7))
                << "resized: label " << c.label << ", alignment " << c.alignment << ", size " << size + 7;
            MemoryFree(grown, c.label);
        }
    }
    for (size_t size : {size_t(1), size_t(17), size_t(200)})
    {
        char* block = new char[size];
        EXPECT_TRUE(FirstBytePastIsGuarded(block, size)) << "operator new[], size " << size;
        delete[] block;
    }
}
TEST(AddressCheckerCoverage, TemporaryBlocksAreGuardedAndFreedOnesUnreachable)
{
#if !defined(KESTO_SANITIZE)
    GTEST_SKIP() << "only the sanitized build has an address checker";
#endif
    // Stacked blocks: the lower one is freed first (only marked), then the top one pops both.
    char* lower = static_cast<char*>(MemoryAllocate(40, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    char* upper = static_cast<char*>(MemoryAllocate(7, 4, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_TRUE(FirstBytePastIsGuarded(lower, 40));
    EXPECT_TRUE(FirstBytePastIsGuarded(upper, 7));

    upper = static_cast<char*>(MemoryReallocate(upper, 30, 4, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    ASSERT_NE(upper, nullptr);
    EXPECT_TRUE(FirstBytePastIsGuarded(upper, 30)) << "grown in place";
    upper = static_cast<char*>(MemoryReallocate(upper, 5, 4, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    ASSERT_NE(upper, nullptr);
    EXPECT_TRUE(FirstBytePastIsGuarded(upper, 5)) << "shrunk in place";

    MemoryFree(lower, kMemTempAlloc);
    EXPECT_TRUE(IsGuarded(lower)) << "a freed block below the top";
    EXPECT_FALSE(IsGuarded(upper)) << "the live block above it";
    MemoryFree(upper, kMemTempAlloc);
    EXPECT_TRUE(IsGuarded(upper));
    EXPECT_TRUE(IsGuarded(lower - 1)) << "the popped blocks' headers";

    // The region is used again from the bottom: what is handed out is addressable once more.
    char* again = static_cast<char*>(MemoryAllocate(40, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(FirstBytePastIsGuarded(again, 40));
    MemoryFree(again, kMemTempAlloc);
}
TEST(AddressCheckerCoverage, PoolBlocksAreGuardedAndFreedOnesUnreachable)
{
#if !defined(KESTO_SANITIZE)
    GTEST_SKIP() << "only the sanitized build has an address checker";
#endif
    BlockPool pool(24, 96, kMemDefault);
    char* first = static_cast<char*>(pool.Allocate(5));
    char* second = static_cast<char*>(pool.AllocateBlock());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(FirstBytePastIsGuarded(first, 5));
    EXPECT_TRUE(FirstBytePastIsGuarded(second, 24));
    EXPECT_TRUE(IsGuarded(second + 24)) << "the slab's blocks not handed out yet";
    pool.Deallocate(first);
    EXPECT_TRUE(IsGuarded(first));
    char* again = static_cast<char*>(pool.Allocate(20));
    ASSERT_EQ(again, first);
    EXPECT_TRUE(FirstBytePastIsGuarded(again, 20));
    pool.Deallocate(again);
    pool.Deallocate(second);
}
} // namespace
