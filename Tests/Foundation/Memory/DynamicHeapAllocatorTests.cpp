#include "Runtime/Foundation/Memory/DynamicHeapAllocator.h"

#include "Runtime/Foundation/Memory/AllocationHeader.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Heap = DynamicHeapAllocator<LowLevelAllocator>;

constexpr size_t kPoolSize = 65536;
constexpr size_t kPoolBlock = kPoolSize - kTLSFPoolOverhead;
constexpr const char* kLargeFailure = "DynamicHeapAllocator out of memory - Could not get memory for large allocation";
constexpr const char* kUnknownPointer = "Could not find reallocpointer in LargeAllocationlist";

void Fill(void* pointer, size_t size, unsigned seed)
{
    auto* bytes = static_cast<unsigned char*>(pointer);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const void* pointer, size_t size, unsigned seed)
{
    const auto* bytes = static_cast<const unsigned char*>(pointer);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    }
    return true;
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool IsAligned(const void* pointer, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}

struct Statistics
{
    size_t used;
    size_t usedWithOverhead;
    size_t reserved;
    uint32_t live;

    bool operator==(const Statistics&) const = default;
};

void PrintTo(const Statistics& s, std::ostream* out)
{
    *out << "{used " << s.used << ", with overhead " << s.usedWithOverhead << ", reserved " << s.reserved
         << ", live " << s.live << "}";
}

Statistics StatisticsOf(const BaseAllocator& allocator)
{
    return {allocator.GetAllocatedMemorySize(), allocator.GetAllocatorSizeTotalUsed(),
            allocator.GetReservedSizeTotal(), allocator.GetNumberOfAllocations()};
}

class DynamicHeapAllocatorTest : public testing::Test
{
protected:
    Heap m_Heap{kPoolSize, 0, true, "TestHeap"};
};

TEST_F(DynamicHeapAllocatorTest, PoolBlockCountsSizeOverheadAndPool)
{
    void* pointer = m_Heap.Allocate(100, 16);
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(IsAligned(pointer, 16));
    EXPECT_EQ(m_Heap.BlockSize(pointer), 100u);
    EXPECT_EQ(m_Heap.AllocationAddress(pointer), pointer);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{100, 119, kPoolSize, 1}));
    EXPECT_EQ(m_Heap.GetPoolCount(), 1u);
    EXPECT_TRUE(m_Heap.Contains(pointer));
    EXPECT_TRUE(m_Heap.CheckIntegrity());

    void* second = m_Heap.Allocate(200, 16);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{300, 338, kPoolSize, 2}));
    m_Heap.Deallocate(pointer);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{200, 219, kPoolSize, 1}));
    EXPECT_EQ(m_Heap.GetPeakAllocatedMemorySize(), 300u);

    // The pool's last block takes the pool back to the platform.
    m_Heap.Deallocate(second);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 0}));
    EXPECT_EQ(m_Heap.GetPoolCount(), 0u);
    EXPECT_FALSE(m_Heap.Contains(second));
    m_Heap.Deallocate(nullptr);
}

TEST_F(DynamicHeapAllocatorTest, HonoursEveryAlignmentAndKeepsBlocksApart)
{
    struct Live
    {
        void* pointer;
        size_t size;
        unsigned seed;
    };
    std::vector<Live> live;
    unsigned seed = 1;
    for (int alignment : {1, 4, 8, 16, 32, 64, 256, 4096})
    {
        for (size_t size : {size_t{0}, size_t{1}, size_t{100}, size_t{5000}, size_t{20000}})
        {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << " size " << size);
            void* pointer = m_Heap.Allocate(size, alignment);
            ASSERT_NE(pointer, nullptr);
            EXPECT_TRUE(IsAligned(pointer, alignment));
            EXPECT_EQ(m_Heap.BlockSize(pointer), size);
            Fill(pointer, size, seed);
            live.push_back({pointer, size, seed++});
        }
    }
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    for (const Live& entry : live)
    {
        EXPECT_TRUE(Holds(entry.pointer, entry.size, entry.seed));
        m_Heap.Deallocate(entry.pointer);
    }
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 0}));
}

TEST_F(DynamicHeapAllocatorTest, RefusesAlignmentsThatAreNotPowersOfTwo)
{
    ConsoleCapture capture;
    for (int alignment : {0, -16, 24})
    {
        SCOPED_TRACE(alignment);
        EXPECT_EQ(m_Heap.Allocate(10, alignment), nullptr);
    }
    EXPECT_TRUE(capture.Contains("alignment must be a positive power of two"));
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 0}));
}

TEST_F(DynamicHeapAllocatorTest, QuarterOfThePoolSizeTakesARegionOfItsOwn)
{
    struct Case
    {
        size_t size;
        bool large;
    };
    const Case cases[] = {{kPoolSize / 4 - 1, false}, {kPoolSize / 4, true}, {kPoolSize * 3, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        void* pointer = m_Heap.Allocate(c.size, 16);
        ASSERT_NE(pointer, nullptr);
        EXPECT_TRUE(m_Heap.Contains(pointer));
        EXPECT_EQ(m_Heap.GetLargeAllocationCount(), c.large ? 1u : 0u);
        EXPECT_EQ(m_Heap.GetPoolCount(), c.large ? 0u : 1u);
        EXPECT_EQ(m_Heap.GetReservedSizeTotal(), c.large ? c.size : kPoolSize);
        EXPECT_EQ(StatisticsOf(m_Heap).usedWithOverhead, c.size + 19);
        m_Heap.Deallocate(pointer);
        EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 0}));
        EXPECT_EQ(m_Heap.GetLargeAllocationCount(), 0u);
        EXPECT_FALSE(m_Heap.Contains(pointer));
    }
}

TEST_F(DynamicHeapAllocatorTest, LargeRequestIsFirstOfferedToTheFrontPool)
{
    // Only when the front pool cannot serve it does a large request skip the other pools.
    void* small = m_Heap.Allocate(100, 16);
    void* large = m_Heap.Allocate(kPoolSize / 2, 16);
    EXPECT_EQ(m_Heap.GetLargeAllocationCount(), 0u);
    void* larger = m_Heap.Allocate(kPoolSize / 2, 16);
    EXPECT_EQ(m_Heap.GetLargeAllocationCount(), 1u);
    EXPECT_EQ(m_Heap.GetReservedSizeTotal(), kPoolSize + kPoolSize / 2);
    for (void* pointer : {small, large, larger})
        m_Heap.Deallocate(pointer);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 0}));
}

TEST_F(DynamicHeapAllocatorTest, FullPoolBringsAnotherAndEmptyPoolsGoBack)
{
    // 2,000 bytes padded for alignment 16 is a 2,048-byte TLSF block.
    std::vector<void*> first;
    std::vector<void*> second;
    while (m_Heap.GetPoolCount() < 2)
    {
        void* pointer = m_Heap.Allocate(2000, 16);
        ASSERT_NE(pointer, nullptr);
        (m_Heap.GetPoolCount() == 1 ? first : second).push_back(pointer);
    }
    EXPECT_EQ(first.size(), kPoolBlock / (2048 + 8));
    EXPECT_EQ(m_Heap.GetReservedSizeTotal(), 2 * kPoolSize);
    EXPECT_TRUE(m_Heap.CheckIntegrity());

    for (void* pointer : first)
        m_Heap.Deallocate(pointer);
    EXPECT_EQ(m_Heap.GetReservedSizeTotal(), kPoolSize);
    EXPECT_EQ(m_Heap.GetPoolCount(), 1u);
    for (void* pointer : second)
        m_Heap.Deallocate(pointer);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 0}));
}

TEST(DynamicHeapAllocator, SplitSizeSeparatesSmallAndLargePools)
{
    Heap heap(kPoolSize, 256, false, "SplitHeap");
    void* small = heap.Allocate(100, 16);
    void* large = heap.Allocate(1000, 16);
    EXPECT_EQ(heap.GetPoolCount(), 2u);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 2 * kPoolSize);
    EXPECT_TRUE(heap.Contains(small));
    EXPECT_TRUE(heap.Contains(large));
    heap.Deallocate(small);
    heap.Deallocate(large);
    EXPECT_EQ(StatisticsOf(heap), (Statistics{0, 0, 0, 0}));
}

TEST_F(DynamicHeapAllocatorTest, ReallocateInAPoolKeepsContents)
{
    void* pointer = m_Heap.Allocate(100, 16);
    Fill(pointer, 100, 9);
    void* grown = m_Heap.Reallocate(pointer, 3000, 16);
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(Holds(grown, 100, 9));
    EXPECT_EQ(m_Heap.BlockSize(grown), 3000u);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{3000, 3019, kPoolSize, 1}));
    EXPECT_EQ(m_Heap.GetPeakAllocatedMemorySize(), 3000u);

    void* shrunk = m_Heap.Reallocate(grown, 40, 16);
    EXPECT_TRUE(Holds(shrunk, 40, 9));
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{40, 59, kPoolSize, 1}));
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    m_Heap.Deallocate(shrunk);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 0}));
}

TEST_F(DynamicHeapAllocatorTest, ReallocateMovesBetweenPoolAndLargeRegion)
{
    void* pointer = m_Heap.Allocate(100, 16);
    Fill(pointer, 100, 3);
    // Larger than the pool: the block moves to a region of its own and the emptied pool goes.
    void* large = m_Heap.Reallocate(pointer, 70000, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(Holds(large, 100, 3));
    Fill(large, 70000, 4);
    EXPECT_EQ(m_Heap.GetPoolCount(), 0u);
    EXPECT_EQ(m_Heap.GetLargeAllocationCount(), 1u);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{70000, 70019, 70000, 1}));

    void* small = m_Heap.Reallocate(large, 50, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(Holds(small, 50, 4));
    EXPECT_EQ(m_Heap.GetLargeAllocationCount(), 0u);
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{50, 69, kPoolSize, 1}));
    m_Heap.Deallocate(small);

    void* fresh = m_Heap.Reallocate(nullptr, 10, 16);
    EXPECT_EQ(m_Heap.BlockSize(fresh), 10u);
    m_Heap.Deallocate(fresh);
}

TEST_F(DynamicHeapAllocatorTest, ReallocateKeepsContentsAcrossAlignmentChanges)
{
    struct Case
    {
        int from;
        int to;
        size_t newSize;
    };
    const Case cases[] = {{16, 64, 500}, {64, 16, 500}, {256, 16, 300}, {16, 256, 900}, {4096, 8, 100}, {8, 4096, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " size " << c.newSize);
        // A neighbour keeps the pool alive and the block from growing only at the end.
        void* neighbour = m_Heap.Allocate(8, 16);
        void* pointer = m_Heap.Allocate(500, c.from);
        void* after = m_Heap.Allocate(8, 16);
        Fill(pointer, 500, 5);
        void* moved = m_Heap.Reallocate(pointer, c.newSize, c.to);
        ASSERT_NE(moved, nullptr);
        EXPECT_TRUE(IsAligned(moved, c.to));
        EXPECT_TRUE(Holds(moved, std::min<size_t>(500, c.newSize), 5));
        EXPECT_EQ(m_Heap.BlockSize(moved), c.newSize);
        EXPECT_TRUE(m_Heap.CheckIntegrity());
        for (void* block : {neighbour, moved, after})
            m_Heap.Deallocate(block);
        EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 0}));
    }
}

TEST_F(DynamicHeapAllocatorTest, RefusesSizesTheHeaderWordCannotHold)
{
    void* pointer = m_Heap.Allocate(64, 16);
    Fill(pointer, 64, 2);
    const Statistics before = StatisticsOf(m_Heap);
    for (size_t size : {size_t{1} << 31, (size_t{1} << 31) + 1, SIZE_MAX - 2, SIZE_MAX})
    {
        SCOPED_TRACE(size);
        ConsoleCapture capture;
        EXPECT_EQ(m_Heap.Allocate(size, 16), nullptr);
        EXPECT_EQ(m_Heap.Reallocate(pointer, size, 16), nullptr);
        EXPECT_EQ(capture.Text(), std::string(kLargeFailure) + kLargeFailure);
    }
    EXPECT_EQ(StatisticsOf(m_Heap), before);
    EXPECT_TRUE(Holds(pointer, 64, 2));
    EXPECT_EQ(m_Heap.BlockSize(pointer), 64u);
    m_Heap.Deallocate(pointer);
}

TEST_F(DynamicHeapAllocatorTest, ForeignPointersAreReportedAndLeftAlone)
{
    void* pointer = m_Heap.Allocate(64, 16);
    const Statistics before = StatisticsOf(m_Heap);
    alignas(16) char foreign[64] = {};
    {
        ConsoleCapture capture;
        m_Heap.Deallocate(foreign + 16);
        EXPECT_TRUE(capture.Contains(kUnknownPointer));
        EXPECT_TRUE(capture.Contains("Line: 307"));
    }
    {
        ConsoleCapture capture;
        EXPECT_EQ(m_Heap.Reallocate(foreign + 16, 10, 16), nullptr);
        EXPECT_TRUE(capture.Contains(kUnknownPointer));
    }
    EXPECT_FALSE(m_Heap.Contains(foreign + 16));
    EXPECT_FALSE(m_Heap.Contains(nullptr));
    EXPECT_EQ(StatisticsOf(m_Heap), before);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    m_Heap.Deallocate(pointer);
}

TEST_F(DynamicHeapAllocatorTest, SecondFreeOfAPoolBlockIsReportedAndLeftAlone)
{
    // The pool's free links overwrite a freed block's header; every gap must still be caught.
    void* kept = m_Heap.Allocate(64, 16);
    Fill(kept, 64, 8);
    for (int alignment : {4, 8, 16, 32, 64})
    {
        for (size_t size : {size_t{1}, size_t{64}, size_t{300}})
        {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << " size " << size);
            void* freed = m_Heap.Allocate(size, alignment);
            m_Heap.Deallocate(freed);
            const Statistics before = StatisticsOf(m_Heap);
            ConsoleCapture capture;
            m_Heap.Deallocate(freed);
            EXPECT_EQ(m_Heap.Reallocate(freed, 128, 16), nullptr);
            EXPECT_EQ(Occurrences(capture.Text(), kUnknownPointer), 2);
            EXPECT_EQ(StatisticsOf(m_Heap), before);
            EXPECT_EQ(m_Heap.GetPoolCount(), 1u);
            EXPECT_TRUE(m_Heap.CheckIntegrity());
        }
    }
    EXPECT_TRUE(Holds(kept, 64, 8));
    m_Heap.Deallocate(kept);
}

TEST(DynamicHeapAllocator, ContainsAnswersOtherThreadsWithoutLocking)
{
    Heap heap(kPoolSize, 0, false, "UnlockedHeap");
    void* pool = heap.Allocate(100, 16);
    void* large = heap.Allocate(kPoolSize, 16);
    int local = 0;
    bool answers[3] = {};
    std::thread([&] {
        answers[0] = heap.Contains(pool);
        answers[1] = heap.Contains(large);
        answers[2] = heap.Contains(&local);
    }).join();
    EXPECT_TRUE(answers[0]);
    EXPECT_TRUE(answers[1]);
    EXPECT_FALSE(answers[2]);
    heap.Deallocate(pool);
    heap.Deallocate(large);
}

TEST_F(DynamicHeapAllocatorTest, HistogramsCountTLSFBlocksByPowerOfTwo)
{
    // 100 bytes at alignment 16 pad to 119, raised to the class step: 120-byte blocks.
    void* blocks[3];
    for (void*& block : blocks)
        block = m_Heap.Allocate(100, 16);
    const size_t tail = kPoolBlock - 3 * (120 + 8);

    uint32_t used[8] = {};
    m_Heap.GetUsedBlockHistogram(used, 8);
    m_Heap.GetUsedBlockHistogram(used, 8);
    EXPECT_EQ(used[6], 6u);
    EXPECT_EQ(std::count(std::begin(used), std::end(used), 0u), 7);

    uint32_t free[20];
    std::fill(std::begin(free), std::end(free), 99u);
    m_Heap.GetFreeBlockHistogram(free, 8);
    EXPECT_EQ(free[7], 1u);  // the tail, clamped to the last counter
    EXPECT_EQ(std::count(free, free + 7, 0u), 7);
    m_Heap.GetFreeBlockHistogram(free, 20);
    EXPECT_EQ(free[std::bit_width(tail) - 1], 1u);

    m_Heap.Deallocate(blocks[1]);
    m_Heap.GetFreeBlockHistogram(free, 20);
    EXPECT_EQ(free[6], 1u);
    for (void* block : {blocks[0], blocks[2]})
        m_Heap.Deallocate(block);
    m_Heap.GetFreeBlockHistogram(free, 20);
    EXPECT_EQ(std::count(free, free + 20, 0u), 20);
}

TEST_F(DynamicHeapAllocatorTest, CheckIntegrityFindsADamagedPool)
{
    void* pointer = m_Heap.Allocate(100, 16);
    m_Heap.Allocate(100, 16);
    ASSERT_TRUE(m_Heap.CheckIntegrity());
    // The TLSF size word sits just before the raw region; marking a live block free is
    // what a stray write before the block would do.
    auto* sizeWord = reinterpret_cast<size_t*>(static_cast<char*>(AllocationHeader::RawRegion(pointer)) - 8);
    *sizeWord |= 1;
    EXPECT_FALSE(m_Heap.CheckIntegrity());
    *sizeWord &= ~size_t{1};
    EXPECT_TRUE(m_Heap.CheckIntegrity());
}

TEST(DynamicHeapAllocator, RandomTrafficKeepsContentsStatisticsAndPools)
{
    // Small pools so that pools come and go and some requests take regions of their own.
    Heap heap(16384, 512, true, "SoakHeap");
    struct Live
    {
        void* pointer;
        size_t size;
        int alignment;
        unsigned seed;
    };
    std::mt19937 random(77);
    std::vector<Live> live;
    unsigned seed = 0;
    const int alignments[] = {4, 16, 64};
    const auto randomSize = [&] { return random() % 10 == 0 ? random() % 9000 : random() % 400; };
    for (int step = 0; step < 2000; ++step)
    {
        const unsigned action = random() % 3;
        if (action == 0 || live.empty())
        {
            const size_t size = randomSize();
            const int alignment = alignments[random() % 3];
            void* pointer = heap.Allocate(size, alignment);
            ASSERT_NE(pointer, nullptr);
            ASSERT_TRUE(IsAligned(pointer, alignment));
            Fill(pointer, size, ++seed);
            live.push_back({pointer, size, alignment, seed});
        }
        else if (action == 1)
        {
            const size_t index = random() % live.size();
            ASSERT_TRUE(Holds(live[index].pointer, live[index].size, live[index].seed)) << "step " << step;
            heap.Deallocate(live[index].pointer);
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            Live& entry = live[random() % live.size()];
            const size_t size = randomSize();
            const int alignment = alignments[random() % 3];
            void* pointer = heap.Reallocate(entry.pointer, size, alignment);
            ASSERT_NE(pointer, nullptr);
            ASSERT_TRUE(IsAligned(pointer, alignment));
            ASSERT_TRUE(Holds(pointer, std::min(size, entry.size), entry.seed)) << "step " << step;
            Fill(pointer, size, ++seed);
            entry = {pointer, size, alignment, seed};
        }
        size_t used = 0;
        for (const Live& entry : live)
            used += entry.size;
        ASSERT_EQ(heap.GetAllocatedMemorySize(), used) << "step " << step;
        ASSERT_EQ(heap.GetNumberOfAllocations(), live.size()) << "step " << step;
        ASSERT_TRUE(heap.CheckIntegrity()) << "step " << step;
    }
    for (const Live& entry : live)
    {
        ASSERT_TRUE(heap.Contains(entry.pointer));
        ASSERT_TRUE(Holds(entry.pointer, entry.size, entry.seed));
        heap.Deallocate(entry.pointer);
    }
    EXPECT_EQ(StatisticsOf(heap), (Statistics{0, 0, 0, 0}));
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0u);
}

// A platform layer that refuses requests above a limit and counts what is outstanding.
struct LimitedPlatform
{
    static inline size_t s_Limit = SIZE_MAX;
    static inline size_t s_Outstanding = 0;
    static inline std::vector<size_t> s_Requests;

    static void* Malloc(size_t size)
    {
        s_Requests.push_back(size);
        if (size > s_Limit)
            return nullptr;
        void* pointer = LowLevelAllocator::Malloc(size);
        if (pointer != nullptr)
            s_Outstanding += size;
        return pointer;
    }
    static void Free(void* pointer)
    {
        if (pointer == nullptr)
            return;
        s_Outstanding -= LowLevelAllocator::GetSize(pointer);
        LowLevelAllocator::Free(pointer);
    }
};

class DynamicHeapOnLimitedPlatformTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LimitedPlatform::s_Limit = SIZE_MAX;
        LimitedPlatform::s_Outstanding = 0;
        LimitedPlatform::s_Requests.clear();
    }
    // Region requests, without the records the heap keeps for pools and large blocks.
    static std::vector<size_t> RegionRequests()
    {
        std::vector<size_t> regions;
        for (size_t size : LimitedPlatform::s_Requests)
        {
            if (size > 64)
                regions.push_back(size);
        }
        return regions;
    }
};

using LimitedHeap = DynamicHeapAllocator<LimitedPlatform>;

TEST_F(DynamicHeapOnLimitedPlatformTest, PoolRequestIsHalvedUntilThePlatformGivesIt)
{
    LimitedHeap heap(kPoolSize, 0, true, "LimitedHeap");
    LimitedPlatform::s_Limit = 16384;
    void* pointer = heap.Allocate(100, 16);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(RegionRequests(), (std::vector<size_t>{65536, 32768, 16384}));
    EXPECT_EQ(heap.GetPoolCount(), 1u);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 16384u);
    heap.Deallocate(pointer);
    EXPECT_EQ(LimitedPlatform::s_Outstanding, 0u);
}

TEST_F(DynamicHeapOnLimitedPlatformTest, RegionTooSmallForAPoolTakesTheLargePath)
{
    LimitedHeap heap(kPoolSize, 0, true, "LimitedHeap");
    LimitedPlatform::s_Limit = 4096;
    testing::internal::CaptureStdout();
    void* pointer = heap.Allocate(100, 16);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(pointer, nullptr);
    // Halving stops before the region would fall below the TLSF minimum.
    EXPECT_EQ(RegionRequests(), (std::vector<size_t>{65536, 32768, 16384, 8192, 120}));
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1u);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 100u);
    heap.Deallocate(pointer);
    EXPECT_EQ(LimitedPlatform::s_Outstanding, 0u);
}

TEST_F(DynamicHeapOnLimitedPlatformTest, PlatformFailureIsPrintedAndReturnsNull)
{
    LimitedHeap heap(kPoolSize, 0, true, "LimitedHeap");
    LimitedPlatform::s_Limit = 64;
    ConsoleCapture capture;
    EXPECT_EQ(heap.Allocate(100, 16), nullptr);
    EXPECT_EQ(heap.Allocate(kPoolSize, 16), nullptr);
    EXPECT_EQ(capture.Text(), std::string(kLargeFailure) + kLargeFailure);
    EXPECT_EQ(StatisticsOf(heap), (Statistics{0, 0, 0, 0}));
    EXPECT_EQ(LimitedPlatform::s_Outstanding, 0u);
}

TEST(DynamicHeapAllocator, PoolSizesThatCannotHoldTheRequestUseLargeRegions)
{
    struct Case
    {
        size_t poolSize;
        size_t request;
    };
    // Below the TLSF minimum no pool can exist; at 8,192 bytes the pool's one block
    // (1,640 bytes) is smaller than a 2,000-byte request that still counts as small.
    const Case cases[] = {{4096, 100}, {8192, 2000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.poolSize);
        Heap heap(c.poolSize, 0, true, "SmallPoolHeap");
        testing::internal::CaptureStdout();
        void* pointer = heap.Allocate(c.request, 16);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(heap.GetPoolCount(), 0u);
        EXPECT_EQ(heap.GetLargeAllocationCount(), 1u);
        EXPECT_EQ(heap.GetReservedSizeTotal(), c.request);
        heap.Deallocate(pointer);
        EXPECT_EQ(StatisticsOf(heap), (Statistics{0, 0, 0, 0}));
    }
}

TEST_F(DynamicHeapOnLimitedPlatformTest, DestructionReturnsPoolsAndLeavesLargeRegions)
{
    void* large = nullptr;
    {
        LimitedHeap heap(kPoolSize, 0, true, "LimitedHeap");
        large = heap.Allocate(20000, 16);
        heap.Allocate(100, 16);
        ASSERT_EQ(heap.GetLargeAllocationCount(), 1u);
        ASSERT_EQ(heap.GetPoolCount(), 1u);
    }
    // 20,000 bytes padded to 20,019 and raised to the class step of 512.
    EXPECT_EQ(LimitedPlatform::s_Outstanding, 20480u);
    LimitedPlatform::Free(AllocationHeader::RawRegion(large));
    EXPECT_EQ(LimitedPlatform::s_Outstanding, 0u);
}
}
