#include "Runtime/Foundation/Memory/AddressPageTable.h"
#include "Runtime/Foundation/Memory/KestoDefaultAllocator.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using PageTable = AddressPageTable<LowLevelAllocator>;
using MarkResult = PageTable::MarkResult;
using DefaultAllocator = KestoDefaultAllocator<LowLevelAllocator>;

constexpr size_t kRoot = PageTable::kUpperTableBytes;
constexpr size_t kMiddle = PageTable::kMiddleTableBytes;
constexpr size_t kLeaf = PageTable::kLeafBytes;
constexpr uint64_t kWindow = uint64_t(1) << 32;

// A platform layer whose every resize moves the region to the other of two positions
// (16 or 32 past a 64-byte boundary), so that blocks aligned to 32 or more change their gap.
struct MovingLowLevelAllocator
{
    static inline uintptr_t s_NextOffset = 16;
    static inline bool s_FailNextRealloc = false;

    static void* Malloc(size_t size)
    {
        char* base = static_cast<char*>(LowLevelAllocator::Malloc(size + 128));
        if (base == nullptr)
            return nullptr;
        const uintptr_t boundary = (reinterpret_cast<uintptr_t>(base) + 16 + 63) & ~uintptr_t(63);
        char* region = reinterpret_cast<char*>(boundary + s_NextOffset);
        std::memcpy(region - 16, &size, sizeof(size));
        std::memcpy(region - 8, &base, sizeof(base));
        return region;
    }
    static void* Calloc(size_t count, size_t size)
    {
        void* region = Malloc(count * size);
        if (region != nullptr)
            std::memset(region, 0, count * size);
        return region;
    }
    static void* Realloc(void* region, size_t size)
    {
        if (region == nullptr)
            return Malloc(size);
        if (s_FailNextRealloc)
        {
            s_FailNextRealloc = false;
            return nullptr;
        }
        s_NextOffset = s_NextOffset == 16 ? 32 : 16;
        void* moved = Malloc(size);
        if (moved == nullptr)
            return nullptr;
        std::memcpy(moved, region, std::min(size, GetSize(region)));
        Free(region);
        return moved;
    }
    static void Free(void* region)
    {
        if (region == nullptr)
            return;
        char* base;
        std::memcpy(&base, static_cast<char*>(region) - 8, sizeof(base));
        LowLevelAllocator::Free(base);
    }
    static size_t GetSize(const void* region)
    {
        size_t size;
        std::memcpy(&size, static_cast<const char*>(region) - 16, sizeof(size));
        return size;
    }
};

using MovingAllocator = KestoDefaultAllocator<MovingLowLevelAllocator>;

// A platform layer that serves regions from a chosen 4 GB window of address space, mapped
// at fixed addresses, so that one allocator holds blocks in more windows than usual.
struct WindowedLowLevelAllocator
{
    static constexpr uintptr_t kBase = uintptr_t(0x4000) << 32;
    static constexpr size_t kChunk = 1 << 20;
    static constexpr int kMaxWindows = 16;
    static inline int s_Window = 0;
    static inline char* s_Start[kMaxWindows] = {};
    static inline char* s_Next[kMaxWindows] = {};

    static bool Map(int windows)
    {
        for (int w = 0; w < windows; ++w)
        {
            void* wanted = reinterpret_cast<void*>(kBase + w * kWindow);
            void* got = mmap(wanted, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE,
                             -1, 0);
            if (got != wanted)
            {
                if (got != MAP_FAILED)
                    munmap(got, kChunk);
                Unmap();
                return false;
            }
            s_Start[w] = s_Next[w] = static_cast<char*>(got);
        }
        return true;
    }
    static void Unmap()
    {
        for (int w = 0; w < kMaxWindows; ++w)
        {
            if (s_Start[w] != nullptr)
                munmap(s_Start[w], kChunk);
            s_Start[w] = s_Next[w] = nullptr;
        }
    }
    static void* Malloc(size_t size)
    {
        char*& next = s_Next[s_Window];
        size = (size + 15) & ~size_t(15);
        if (next == nullptr || size > kChunk - static_cast<size_t>(next - s_Start[s_Window]))
            return nullptr;
        void* region = next;
        next += size;
        return region;
    }
    static void* Calloc(size_t count, size_t size)
    {
        void* region = Malloc(count * size);
        if (region != nullptr)
            std::memset(region, 0, count * size);
        return region;
    }
    static void* Realloc(void*, size_t) { return nullptr; }
    static void Free(void*) {}
};

void Fill(void* block, size_t size, uint8_t seed)
{
    auto* bytes = static_cast<uint8_t*>(block);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
}

bool HasFill(const void* block, size_t size, uint8_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != static_cast<uint8_t>(seed + i * 7))
            return false;
    }
    return true;
}

bool IsAligned(const void* pointer, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}

TEST(KestoDefaultAllocator, HundredByteBlockCountsSizeAndNineteenBytesOfOverhead)
{
    DefaultAllocator allocator("TestDefault");
    void* block = allocator.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(IsAligned(block, 16));
    EXPECT_EQ(allocator.BlockSize(block), 100u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u);
    EXPECT_EQ(allocator.GetReservedSizeTotal(), 119u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    // The first block of a fresh allocator builds one path through the page table.
    EXPECT_EQ(allocator.GetOverheadBytes(), 19u + 2 * kRoot + kMiddle + kLeaf);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_EQ(allocator.AllocationAddress(block), block);

    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedSizeTotal(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 100u);
    // The emptied leaf went back to the platform; the upper tables stay.
    EXPECT_EQ(allocator.GetOverheadBytes(), 2 * kRoot + kMiddle);
}

TEST(KestoDefaultAllocator, HonoursEveryAlignmentAndKeepsBlocksApart)
{
    struct Case
    {
        int requested;
        size_t guaranteed;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {4, 4}, {8, 8}, {16, 16}, {32, 32}, {48, 64}, {64, 64}, {4096, 4096}};
    const size_t sizes[] = {0, 1, 13, 100, 1000};

    DefaultAllocator allocator("TestDefault");
    std::vector<std::pair<void*, size_t>> blocks;
    uint8_t seed = 0;
    for (const Case& c : cases)
    {
        for (size_t size : sizes)
        {
            void* block = allocator.Allocate(size, c.requested);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(IsAligned(block, c.guaranteed)) << c.requested << " " << size;
            EXPECT_EQ(allocator.BlockSize(block), size);
            Fill(block, size, seed++);
            blocks.emplace_back(block, size);
        }
    }
    seed = 0;
    for (auto [block, size] : blocks)
    {
        EXPECT_TRUE(allocator.Contains(block));
        EXPECT_TRUE(HasFill(block, size, seed++));
        allocator.Deallocate(block);
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedSizeTotal(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

TEST(KestoDefaultAllocator, ReallocateKeepsContentsWhenTheGapChanges)
{
    MovingAllocator allocator("TestMoving");
    const size_t sizes[] = {200, 1000, 64, 5000, 10};
    size_t size = 120;
    void* block = allocator.Allocate(size, 64);
    ASSERT_NE(block, nullptr);
    Fill(block, size, 3);
    for (size_t newSize : sizes)
    {
        const size_t oldGap = AllocationHeader::Gap(block);
        void* moved = allocator.Reallocate(block, newSize, 64);
        ASSERT_NE(moved, nullptr);
        EXPECT_NE(AllocationHeader::Gap(moved), oldGap);
        EXPECT_TRUE(IsAligned(moved, 64));
        EXPECT_TRUE(HasFill(moved, std::min(size, newSize), 3));
        EXPECT_EQ(allocator.BlockSize(moved), newSize);
        EXPECT_TRUE(allocator.Contains(moved));
        EXPECT_FALSE(allocator.Contains(block));
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), newSize);
        EXPECT_EQ(allocator.GetReservedSizeTotal(), newSize + 19);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
        Fill(moved, newSize, 3);
        block = moved;
        size = newSize;
    }
    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

TEST(KestoDefaultAllocator, ReallocateToANarrowerAlignmentKeepsDataBehindAWideGap)
{
    // A block aligned to 256 can sit far into its region; resizing the region down to what
    // an alignment of 16 needs must not cut its data off.
    for (int round = 0; round < 4; ++round)
    {
        MovingAllocator allocator("TestMoving");
        void* block = allocator.Allocate(64, 256);
        ASSERT_NE(block, nullptr);
        Fill(block, 64, 9);
        void* moved = allocator.Reallocate(block, 64, 16);
        ASSERT_NE(moved, nullptr);
        EXPECT_TRUE(HasFill(moved, 64, 9));
        EXPECT_TRUE(IsAligned(moved, 16));
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
        allocator.Deallocate(moved);
        EXPECT_EQ(allocator.GetReservedSizeTotal(), 0u);
    }
}

TEST(KestoDefaultAllocator, FailedReallocateLeavesTheBlockAsItWas)
{
    MovingAllocator allocator("TestMoving");
    void* block = allocator.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    Fill(block, 100, 5);
    const size_t overhead = allocator.GetOverheadBytes();

    MovingLowLevelAllocator::s_FailNextRealloc = true;
    EXPECT_EQ(allocator.Reallocate(block, 5000, 16), nullptr);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_EQ(allocator.BlockSize(block), 100u);
    EXPECT_TRUE(HasFill(block, 100, 5));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u);
    EXPECT_EQ(allocator.GetReservedSizeTotal(), 119u);
    EXPECT_EQ(allocator.GetOverheadBytes(), overhead);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);

    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

TEST(KestoDefaultAllocator, RefusesSizesTheHeaderWordCannotHold)
{
    DefaultAllocator allocator("TestDefault");
    EXPECT_EQ(allocator.Allocate(size_t(1) << 31, 16), nullptr);
    EXPECT_EQ(allocator.Allocate(std::numeric_limits<size_t>::max(), 16), nullptr);

    void* block = allocator.Allocate(32, 16);
    ASSERT_NE(block, nullptr);
    Fill(block, 32, 1);
    EXPECT_EQ(allocator.Reallocate(block, size_t(1) << 31, 16), nullptr);
    EXPECT_EQ(allocator.Reallocate(block, std::numeric_limits<size_t>::max() - 2, 64), nullptr);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_TRUE(HasFill(block, 32, 1));
    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

TEST(KestoDefaultAllocator, ForeignPointersAreReportedAndLeftAlone)
{
    DefaultAllocator allocator("TestDefault");
    DefaultAllocator other("TestOther");
    void* kept = allocator.Allocate(40, 16);
    void* foreign = other.Allocate(40, 16);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(foreign, nullptr);

    ConsoleCapture capture;
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(nullptr));
    allocator.Deallocate(foreign);
    EXPECT_EQ(allocator.Reallocate(foreign, 80, 16), nullptr);
    EXPECT_TRUE(capture.Contains("Freeing a pointer the allocator does not hold"));
    EXPECT_TRUE(capture.Contains("Reallocating a pointer the allocator does not hold"));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    EXPECT_TRUE(other.Contains(foreign));

    other.Deallocate(foreign);
    allocator.Deallocate(kept);
}

TEST(KestoDefaultAllocator, StatisticsBalanceUnderConcurrentUse)
{
    DefaultAllocator allocator("TestDefault");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&allocator, t] {
            std::vector<void*> blocks;
            for (int i = 0; i < 500; ++i)
            {
                void* block = allocator.Allocate(16 + (i * 37 + t) % 400, 16);
                if (block == nullptr || !allocator.Contains(block))
                    ADD_FAILURE();
                blocks.push_back(block);
                if (i % 3 == 2)
                {
                    allocator.Deallocate(blocks.front());
                    blocks.erase(blocks.begin());
                }
            }
            for (void* block : blocks)
                allocator.Deallocate(block);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedSizeTotal(), 0u);
}

TEST(AddressPageTable, TablesAreCountedAsTheyAreBuiltAndLeavesFreedWhenEmpty)
{
    PageTable table;
    const uintptr_t base = 3 * kWindow + 0x10000000;
    struct Step
    {
        uintptr_t address;
        size_t addedBytes;
    };
    const Step steps[] = {
        {base, 2 * kRoot + kMiddle + kLeaf}, // a new window builds a whole path
        {base + 16, 0},                      // next granule, same leaf word
        {base + 512, 0},                     // another word of the same leaf
        {base + 8192, kLeaf},                // next leaf
        {base + (1 << 18), kMiddle + kLeaf}, // next third-level table
        {base + (1 << 25), kRoot + kMiddle + kLeaf},
    };
    uint64_t expected = 0;
    for (const Step& step : steps)
    {
        ASSERT_EQ(table.Mark(step.address), MarkResult::Marked);
        expected += step.addedBytes;
        EXPECT_EQ(table.GetOverheadBytes(), expected) << std::hex << step.address;
    }
    for (const Step& step : steps)
        EXPECT_TRUE(table.Test(step.address));
    // Same granule reads the same bit; neighbours stay clear.
    EXPECT_TRUE(table.Test(base + 8));
    EXPECT_FALSE(table.Test(base + 32));
    EXPECT_FALSE(table.Test(base - 16));
    EXPECT_FALSE(table.Test(base + kWindow));

    EXPECT_TRUE(table.Clear(base + 16));
    EXPECT_FALSE(table.Clear(base + 16));
    EXPECT_EQ(table.GetOverheadBytes(), expected);
    EXPECT_TRUE(table.Test(base));
    for (const Step& step : steps)
        table.Clear(step.address);
    // Four leaves gone; roots, second- and third-level tables stay for later blocks.
    EXPECT_EQ(table.GetOverheadBytes(), expected - 4 * kLeaf);
    for (const Step& step : steps)
        EXPECT_FALSE(table.Test(step.address));

    table.Release();
    EXPECT_EQ(table.GetOverheadBytes(), 0u);
}

TEST(AddressPageTable, AddressesBeyondFiveWindowsAreStillRecorded)
{
    PageTable table;
    constexpr int kWindows = 8;
    for (uint64_t w = 1; w <= kWindows; ++w)
    {
        const MarkResult expected =
            w <= PageTable::kInitialWindowCount ? MarkResult::Marked : MarkResult::MarkedInNewWindowBeyondInitial;
        EXPECT_EQ(table.Mark(w * kWindow + 0x1230), expected) << w;
    }
    EXPECT_EQ(table.GetWindowCount(), kWindows);
    // A window already known is not new again.
    EXPECT_EQ(table.Mark(7 * kWindow + 0x2000), MarkResult::Marked);

    for (uint64_t w = 1; w <= kWindows; ++w)
    {
        EXPECT_TRUE(table.Test(w * kWindow + 0x1230)) << w;
        EXPECT_FALSE(table.Test(w * kWindow + 0x1240)) << w;
    }
    EXPECT_FALSE(table.Test((kWindows + 1) * kWindow + 0x1230));
    for (uint64_t w = 1; w <= kWindows; ++w)
        EXPECT_TRUE(table.Clear(w * kWindow + 0x1230));
    for (uint64_t w = 1; w <= kWindows; ++w)
        EXPECT_FALSE(table.Test(w * kWindow + 0x1230));
    EXPECT_TRUE(table.Test(7 * kWindow + 0x2000));
}

TEST(KestoDefaultAllocator, BlocksBeyondFiveAddressWindowsAreRecordedAndReported)
{
    constexpr int kWindows = 8;
    if (!WindowedLowLevelAllocator::Map(kWindows))
        GTEST_SKIP() << "the fixed test windows are not free in this process";
    {
        KestoDefaultAllocator<WindowedLowLevelAllocator> allocator("TestWindows");
        void* blocks[kWindows];
        ConsoleCapture capture;
        for (int w = 0; w < kWindows; ++w)
        {
            WindowedLowLevelAllocator::s_Window = w;
            blocks[w] = allocator.Allocate(48, 16);
            ASSERT_NE(blocks[w], nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[w]) >> 32, (WindowedLowLevelAllocator::kBase >> 32) + w);
        }

        int reports = 0;
        for (const ConsoleCapture::Print& print : capture.Prints())
        {
            if (print.text.find("Using memoryadresses from more that 16GB of memory") == std::string::npos)
                continue;
            ++reports;
            EXPECT_NE(print.text.find("Line: 119"), std::string::npos);
            EXPECT_EQ(print.level, ConsoleLevel::Error);
        }
        EXPECT_EQ(reports, PageTable::kReportWindowsBeyondInitial ? kWindows - PageTable::kInitialWindowCount : 0);

        for (void* block : blocks)
            EXPECT_TRUE(allocator.Contains(block));
        for (void* block : blocks)
        {
            allocator.Deallocate(block);
            EXPECT_FALSE(allocator.Contains(block));
        }
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
        EXPECT_EQ(allocator.GetReservedSizeTotal(), 0u);
        EXPECT_FALSE(capture.Contains("does not hold"));
    }
    WindowedLowLevelAllocator::Unmap();
}
}
