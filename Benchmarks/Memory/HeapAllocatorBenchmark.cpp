// The TLSF pool and the heap on it against the C library's malloc/free, with the same
// request pattern in one run: a ring of live small blocks (16 to 512 bytes) in which the
// oldest block is freed and a new one taken, so frees and allocations interleave.
#include "Benchmarks/Memory/AllocationRing.h"
#include "Runtime/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/TLSFPool.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace
{
constexpr size_t kRegionBytes = 1 << 20;
// Replacements per timed batch in the comparisons, so the clock's own cost stays small.
constexpr size_t kBatch = 1024;

using Heap = DynamicHeapAllocator<LowLevelAllocator>;
using Clock = std::chrono::steady_clock;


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

// Sizes 16..512.
template <class Contestant>
using Ring = AllocationRing<Contestant, 512, 12345>;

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
