#include "Runtime/Foundation/Memory/TLSFPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
struct Block
{
    void* pointer;
    size_t size;
    bool used;

    bool operator==(const Block&) const = default;
};

void PrintTo(const Block& block, std::ostream* out)
{
    *out << "{" << block.pointer << ", " << block.size << ", " << (block.used ? "used" : "free") << "}";
}

std::vector<Block> Blocks(tlsf_t pool)
{
    std::vector<Block> blocks;
    tlsf_walk_heap(
        pool,
        [](void* pointer, size_t size, int used, void* user) {
            static_cast<std::vector<Block>*>(user)->push_back({pointer, size, used != 0});
        },
        &blocks);
    return blocks;
}

// 8-byte aligned storage for one pool.
class Region
{
public:
    explicit Region(size_t bytes) : m_Words(new uint64_t[(bytes + 7) / 8]()), m_Bytes(bytes) {}
    char* Data() { return reinterpret_cast<char*>(m_Words.get()); }
    size_t Bytes() const { return m_Bytes; }

private:
    std::unique_ptr<uint64_t[]> m_Words;
    size_t m_Bytes;
};

// Where the first block's user space starts in every pool.
constexpr size_t kFirstUserOffset = kTLSFControlSize + 8;

TEST(TLSFPoolCreate, NeedsRoomForOneSmallestBlock)
{
    struct Case
    {
        size_t bytes;
        size_t blockSize;  // 0: creation fails
    };
    const Case cases[] = {
        {0, 0}, {6552, 0}, {6575, 0}, {6576, 24}, {6583, 24}, {6584, 32}, {65536, 65536 - 6552},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        Region region(std::max<size_t>(c.bytes, 8));
        testing::internal::CaptureStdout();
        tlsf_t pool = tlsf_create(region.Data(), c.bytes);
        const std::string printed = testing::internal::GetCapturedStdout();
        if (c.blockSize == 0)
        {
            EXPECT_EQ(pool, nullptr);
            EXPECT_EQ(printed, "tlsf_create: Pool size must be at least 6576 bytes.\n");
            continue;
        }
        ASSERT_EQ(pool, region.Data());
        EXPECT_EQ(printed, "");
        EXPECT_EQ(Blocks(pool), (std::vector<Block>{{region.Data() + kFirstUserOffset, c.blockSize, false}}));
        EXPECT_EQ(tlsf_check_heap(pool), 0);
        EXPECT_EQ(tlsf_destroy(pool), pool);
    }
}

TEST(TLSFPoolCreate, RefusesPoolBlocksBeyondTheLastClassWithoutTouchingMemory)
{
    // A block of 2^32 bytes has no class, so a region that large is refused before it is
    // written; the small buffer stands in for it.
    Region region(64);
    std::memset(region.Data(), 0x5A, region.Bytes());
    testing::internal::CaptureStdout();
    EXPECT_EQ(tlsf_create(region.Data(), kTLSFMaximumBlockSize + kTLSFPoolOverhead), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tlsf_create: Pool size must be at least 6576 bytes.\n");
    EXPECT_TRUE(std::all_of(region.Data(), region.Data() + region.Bytes(), [](char c) { return c == 0x5A; }));
}

TEST(TLSFPoolCreate, RefusesNullAndMisalignedMemory)
{
    Region region(8192);
    EXPECT_EQ(tlsf_create(nullptr, 8192), nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(tlsf_create(region.Data() + 4, 8000), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
}

class TLSFPoolTest : public testing::Test
{
protected:
    static constexpr size_t kRegionBytes = 65536;
    static constexpr size_t kPoolBlock = kRegionBytes - kTLSFPoolOverhead;

    void SetUp() override { Recreate(); }
    void Recreate()
    {
        m_Pool = tlsf_create(m_Region.Data(), kRegionBytes);
        ASSERT_NE(m_Pool, nullptr);
    }
    char* FirstUser() { return m_Region.Data() + kFirstUserOffset; }

    Region m_Region{kRegionBytes};
    tlsf_t m_Pool = nullptr;
};

TEST_F(TLSFPoolTest, MallocRoundsToEightWithTwentyFourBytesAtLeast)
{
    struct Case
    {
        size_t request;
        size_t blockSize;
    };
    const Case cases[] = {{1, 24}, {8, 24}, {24, 24}, {25, 32}, {100, 104}, {255, 256}, {256, 256}, {5000, 5000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        Recreate();
        void* pointer = tlsf_malloc(m_Pool, c.request);
        ASSERT_EQ(pointer, FirstUser());
        // The remainder is split off behind the block, less the new block's size word.
        EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{pointer, c.blockSize, true},
                                                      {FirstUser() + c.blockSize + 8, kPoolBlock - c.blockSize - 8,
                                                       false}}));
        EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
    }
}

TEST_F(TLSFPoolTest, MallocRefusesWhatNoBlockCanHold)
{
    for (size_t request : {size_t{0}, size_t{kPoolBlock + 8}, size_t{kTLSFMaximumBlockSize},
                           size_t{kTLSFMaximumBlockSize - 1}, SIZE_MAX})
    {
        SCOPED_TRACE(request);
        EXPECT_EQ(tlsf_malloc(m_Pool, request), nullptr);
    }
    EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{FirstUser(), kPoolBlock, false}}));
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
}

TEST_F(TLSFPoolTest, WholePoolCanBeTakenAndGivenBack)
{
    // The search rounds a request up to the next list, so the single block serves requests
    // up to the start of its own list (57,344 here); the rest is a block of its own.
    void* most = tlsf_malloc(m_Pool, 57344);
    ASSERT_EQ(most, FirstUser());
    void* rest = tlsf_malloc(m_Pool, kPoolBlock - 57344 - 8);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(tlsf_malloc(m_Pool, 1), nullptr);
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
    tlsf_free(m_Pool, most);
    tlsf_free(m_Pool, rest);
    EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{FirstUser(), kPoolBlock, false}}));

    std::vector<void*> pointers;
    while (void* pointer = tlsf_malloc(m_Pool, 64))
        pointers.push_back(pointer);
    EXPECT_GT(pointers.size(), (kPoolBlock / 72) - 2);
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
    std::shuffle(pointers.begin(), pointers.end(), std::mt19937(7));
    for (void* pointer : pointers)
        tlsf_free(m_Pool, pointer);
    EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{FirstUser(), kPoolBlock, false}}));
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
}

TEST_F(TLSFPoolTest, FreeingThreeNeighboursInAnyOrderLeavesOneBlock)
{
    const std::array<size_t, 3> sizes = {40, 64, 104};
    std::array<int, 3> order = {0, 1, 2};
    do
    {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        Recreate();
        std::array<void*, 3> blocks{};
        for (int i = 0; i < 3; ++i)
            blocks[i] = tlsf_malloc(m_Pool, sizes[i]);
        char* guard = static_cast<char*>(tlsf_malloc(m_Pool, 24));
        for (int index : order)
        {
            tlsf_free(m_Pool, blocks[index]);
            EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
        }
        const size_t span = sizes[0] + sizes[1] + sizes[2] + 2 * 8;
        EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{blocks[0], span, false},
                                                      {guard, 24, true},
                                                      {guard + 32, kPoolBlock - span - 8 - 32, false}}));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(TLSFPoolTest, DefaultWalkerPrintsOneLinePerBlock)
{
    char* used = static_cast<char*>(tlsf_malloc(m_Pool, 40));
    char* free = static_cast<char*>(tlsf_malloc(m_Pool, 64));
    tlsf_malloc(m_Pool, 24);
    tlsf_free(m_Pool, free);

    std::string expected;
    char line[128];
    std::snprintf(line, sizeof(line), "\t%p used size: %x (%p)\n", static_cast<void*>(used), 40u,
                  static_cast<void*>(used - 16));
    expected += line;
    std::snprintf(line, sizeof(line), "\t%p free size: %x (%p)\n", static_cast<void*>(free), 64u,
                  static_cast<void*>(free - 16));
    expected += line;

    testing::internal::CaptureStdout();
    tlsf_walk_heap(m_Pool, nullptr, nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.substr(0, expected.size()), expected);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 4);
}

TEST_F(TLSFPoolTest, FreeOfNullAndSecondFreeChangeNothing)
{
    void* a = tlsf_malloc(m_Pool, 100);
    void* b = tlsf_malloc(m_Pool, 100);
    tlsf_free(m_Pool, nullptr);
    EXPECT_TRUE(tlsf_block_is_used(a));
    tlsf_free(m_Pool, a);
    EXPECT_FALSE(tlsf_block_is_used(a));
    EXPECT_TRUE(tlsf_block_is_used(b));
    const std::vector<Block> before = Blocks(m_Pool);
    tlsf_free(m_Pool, a);
    EXPECT_EQ(Blocks(m_Pool), before);
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
    tlsf_free(m_Pool, b);
    EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{FirstUser(), kPoolBlock, false}}));
}

TEST_F(TLSFPoolTest, ReallocGrowsLastBlockInPlace)
{
    char* pointer = static_cast<char*>(tlsf_malloc(m_Pool, 100));
    std::memset(pointer, 0x3C, 100);
    EXPECT_EQ(tlsf_realloc(m_Pool, pointer, 1000), pointer);
    EXPECT_TRUE(std::all_of(pointer, pointer + 100, [](char c) { return c == 0x3C; }));
    EXPECT_EQ(Blocks(m_Pool),
              (std::vector<Block>{{pointer, 1000, true}, {pointer + 1008, kPoolBlock - 1008, false}}));
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
}

TEST_F(TLSFPoolTest, ReallocAbsorbsFreeNextBlockExactly)
{
    char* a = static_cast<char*>(tlsf_malloc(m_Pool, 64));
    void* b = tlsf_malloc(m_Pool, 64);
    void* c = tlsf_malloc(m_Pool, 64);
    tlsf_free(m_Pool, b);
    // 64 + 8 + 64: the two blocks and the size word between them, nothing left to split.
    EXPECT_EQ(tlsf_realloc(m_Pool, a, 136), a);
    const std::vector<Block> blocks = Blocks(m_Pool);
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], (Block{a, 136, true}));
    EXPECT_EQ(blocks[1], (Block{c, 64, true}));
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
}

TEST_F(TLSFPoolTest, ReallocMovesWhenNeighbourIsUsed)
{
    char* a = static_cast<char*>(tlsf_malloc(m_Pool, 64));
    tlsf_malloc(m_Pool, 64);
    for (int i = 0; i < 64; ++i)
        a[i] = static_cast<char>(i);
    char* moved = static_cast<char*>(tlsf_realloc(m_Pool, a, 500));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(moved[i], static_cast<char>(i));
    EXPECT_EQ(Blocks(m_Pool).front(), (Block{a, 64, false}));
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
}

TEST_F(TLSFPoolTest, ReallocShrinkTrimsAndMergesTheTail)
{
    char* pointer = static_cast<char*>(tlsf_malloc(m_Pool, 1000));
    std::memset(pointer, 0x11, 1000);
    EXPECT_EQ(tlsf_realloc(m_Pool, pointer, 100), pointer);
    EXPECT_TRUE(std::all_of(pointer, pointer + 100, [](char c) { return c == 0x11; }));
    EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{pointer, 104, true}, {pointer + 112, kPoolBlock - 112, false}}));
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
}

TEST_F(TLSFPoolTest, ReallocOfNullAllocatesAndToZeroFrees)
{
    void* pointer = tlsf_realloc(m_Pool, nullptr, 50);
    EXPECT_EQ(pointer, FirstUser());
    EXPECT_EQ(tlsf_realloc(m_Pool, pointer, 0), nullptr);
    EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{FirstUser(), kPoolBlock, false}}));
}

TEST_F(TLSFPoolTest, FailedReallocLeavesBlockAlone)
{
    char* pointer = static_cast<char*>(tlsf_malloc(m_Pool, 200));
    std::memset(pointer, 0x77, 200);
    const std::vector<Block> before = Blocks(m_Pool);
    for (size_t request : {size_t{kPoolBlock + 8}, size_t{kTLSFMaximumBlockSize}, SIZE_MAX})
    {
        SCOPED_TRACE(request);
        EXPECT_EQ(tlsf_realloc(m_Pool, pointer, request), nullptr);
        EXPECT_EQ(Blocks(m_Pool), before);
        EXPECT_TRUE(std::all_of(pointer, pointer + 200, [](char c) { return c == 0x77; }));
    }
    EXPECT_EQ(tlsf_check_heap(m_Pool), 0);
}

TEST_F(TLSFPoolTest, CheckHeapCountsDamage)
{
    // Each case damages a busy pool the way a stray write would; the size word sits just
    // before the user pointer, bit 0 free, bit 1 previous free.
    const auto sizeWord = [](void* pointer) { return reinterpret_cast<size_t*>(static_cast<char*>(pointer) - 8); };
    const std::function<void(void*, void*)> damages[] = {
        [&](void* used, void*) { *sizeWord(used) |= 1; },
        [&](void*, void* afterFree) { *sizeWord(afterFree) &= ~size_t{2}; },
        [&](void* used, void*) { *sizeWord(used) += 64; },
        [&](void* used, void*) { *sizeWord(used) = 3; },
        [&](void*, void*) { std::memset(m_Region.Data() + 32, 0, 4); },
    };
    for (size_t i = 0; i < std::size(damages); ++i)
    {
        SCOPED_TRACE(i);
        Recreate();
        void* used = tlsf_malloc(m_Pool, 80);
        void* freed = tlsf_malloc(m_Pool, 80);
        void* afterFree = tlsf_malloc(m_Pool, 80);
        tlsf_malloc(m_Pool, 80);
        tlsf_free(m_Pool, freed);
        ASSERT_EQ(tlsf_check_heap(m_Pool), 0);
        damages[i](used, afterFree);
        EXPECT_LT(tlsf_check_heap(m_Pool), 0);
    }
}

TEST_F(TLSFPoolTest, RandomTrafficKeepsContentsAndConsistency)
{
    struct Live
    {
        char* pointer;
        size_t size;
        char fill;
    };
    const auto intact = [](const Live& live) {
        return std::all_of(live.pointer, live.pointer + live.size, [&](char c) { return c == live.fill; });
    };
    std::mt19937 random(20240611);
    std::vector<Live> live;
    char nextFill = 1;
    const auto randomSize = [&] {
        // Mostly small blocks, now and then a large one.
        return random() % 8 == 0 ? 1 + random() % 6000 : 1 + random() % 300;
    };
    for (int step = 0; step < 3000; ++step)
    {
        const unsigned action = random() % 3;
        if (action == 0 || live.empty())
        {
            const size_t size = randomSize();
            auto* pointer = static_cast<char*>(tlsf_malloc(m_Pool, size));
            if (pointer != nullptr)
            {
                ASSERT_EQ(reinterpret_cast<uintptr_t>(pointer) % 8, 0u);
                ASSERT_GE(pointer, FirstUser());
                ASSERT_LE(pointer + size, m_Region.Data() + kRegionBytes - 8);
                std::memset(pointer, nextFill, size);
                live.push_back({pointer, size, nextFill++});
            }
        }
        else if (action == 1)
        {
            const size_t index = random() % live.size();
            ASSERT_TRUE(intact(live[index])) << "step " << step;
            tlsf_free(m_Pool, live[index].pointer);
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            Live& entry = live[random() % live.size()];
            const size_t size = randomSize();
            auto* pointer = static_cast<char*>(tlsf_realloc(m_Pool, entry.pointer, size));
            if (pointer == nullptr)
            {
                ASSERT_TRUE(intact(entry)) << "step " << step;
            }
            else
            {
                const Live kept{pointer, std::min(size, entry.size), entry.fill};
                ASSERT_TRUE(intact(kept)) << "step " << step;
                std::memset(pointer, nextFill, size);
                entry = {pointer, size, nextFill++};
            }
        }
        if (nextFill == 0)
            nextFill = 1;
        ASSERT_EQ(tlsf_check_heap(m_Pool), 0) << "step " << step;
        if (step % 250 == 0)
        {
            for (const Live& entry : live)
                ASSERT_TRUE(intact(entry)) << "step " << step;
        }
    }
    for (const Live& entry : live)
    {
        ASSERT_TRUE(intact(entry));
        tlsf_free(m_Pool, entry.pointer);
    }
    EXPECT_EQ(Blocks(m_Pool), (std::vector<Block>{{FirstUser(), kPoolBlock, false}}));
}
}
