// The TLSF pool and the heap on it against the C library's malloc/free, with the same
// request pattern in one run: a ring of live small blocks (16 to 512 bytes) in which the
// oldest block is freed and a new one taken, so frees and allocations interleave.
#include "Runtime/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/TLSFPool.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

namespace
{
constexpr size_t kRingSize = 512;
constexpr size_t kPatternLength = 4096;
constexpr size_t kRegionBytes = 1 << 20;
// Replacements per timed batch in the comparisons, so the clock's own cost stays small.
constexpr size_t kBatch = 1024;

using Heap = DynamicHeapAllocator<LowLevelAllocator>;
using Clock = std::chrono::steady_clock;

// Sizes 16..512 in a fixed pseudo-random order shared by every contestant.
const std::array<uint16_t, kPatternLength>& SizePattern()
{
    static const std::array<uint16_t, kPatternLength> pattern = [] {
        std::array<uint16_t, kPatternLength> sizes{};
        std::mt19937 random(12345);
        for (uint16_t& size : sizes)
            size = static_cast<uint16_t>(16 + random() % (512 - 16 + 1));
        return sizes;
    }();
    return pattern;
}

// One way of taking and returning blocks; each contestant keeps its own ring.
struct TLSFContestant
{
    TLSFContestant() : region(new uint64_t[kRegionBytes / 8]), pool(tlsf_create(region.get(), kRegionBytes)) {}
    void* Allocate(size_t size) { return tlsf_malloc(pool, size); }
    void Free(void* pointer) { tlsf_free(pool, pointer); }

    std::unique_ptr<uint64_t[]> region;
    tlsf_t pool;
};

struct MallocContestant
{
    void* Allocate(size_t size) { return std::malloc(size); }
    void Free(void* pointer) { std::free(pointer); }
};

struct HeapContestant
{
    void* Allocate(size_t size) { return heap.Allocate(size, 16); }
    void Free(void* pointer) { heap.Deallocate(pointer); }

    Heap heap{kRegionBytes, 0, true, "BenchmarkHeap"};
};

template <class Contestant>
class Ring
{
public:
    Ring()
    {
        for (void*& slot : m_Slots)
            slot = m_Contestant.Allocate(NextSize());
    }
    ~Ring()
    {
        for (void* slot : m_Slots)
            m_Contestant.Free(slot);
    }

    void Replace(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            void*& slot = m_Slots[m_Next];
            m_Contestant.Free(slot);
            slot = m_Contestant.Allocate(NextSize());
            benchmark::DoNotOptimize(slot);
            m_Next = (m_Next + 1) % kRingSize;
        }
    }

private:
    size_t NextSize()
    {
        const size_t size = SizePattern()[m_Pattern];
        m_Pattern = (m_Pattern + 1) % kPatternLength;
        return size;
    }

    Contestant m_Contestant;
    std::array<void*, kRingSize> m_Slots{};
    size_t m_Next = 0;
    size_t m_Pattern = 0;
};

template <class Contestant>
void BM_SmallBlockReplace(benchmark::State& state)
{
    Ring<Contestant> ring;
    for (auto _ : state)
        ring.Replace(1);
    state.SetItemsProcessed(state.iterations());
}

double TimeBatch(auto& ring)
{
    const auto start = Clock::now();
    ring.Replace(kBatch);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Both contestants in the same iterations; the counter is the time ratio to malloc/free.
template <class Contestant>
void BM_RatioToMalloc(benchmark::State& state)
{
    Ring<Contestant> engine;
    Ring<MallocContestant> platform;
    double engineNanoseconds = 0;
    double platformNanoseconds = 0;
    for (auto _ : state)
    {
        engineNanoseconds += TimeBatch(engine);
        platformNanoseconds += TimeBatch(platform);
    }
    const double replacements = static_cast<double>(state.iterations() * kBatch);
    state.counters["engine_ns"] = engineNanoseconds / replacements;
    state.counters["malloc_ns"] = platformNanoseconds / replacements;
    state.counters["ratio"] = platformNanoseconds > 0 ? engineNanoseconds / platformNanoseconds : 0;
}
}

BENCHMARK_TEMPLATE(BM_SmallBlockReplace, TLSFContestant)->Name("TLSFPool/SmallBlockReplace");
BENCHMARK_TEMPLATE(BM_SmallBlockReplace, HeapContestant)->Name("DynamicHeapAllocator/SmallBlockReplace");
BENCHMARK_TEMPLATE(BM_SmallBlockReplace, MallocContestant)->Name("GlibcMalloc/SmallBlockReplace");
BENCHMARK_TEMPLATE(BM_RatioToMalloc, TLSFContestant)->Name("TLSFPool/RatioToMalloc");
BENCHMARK_TEMPLATE(BM_RatioToMalloc, HeapContestant)->Name("DynamicHeapAllocator/RatioToMalloc");
