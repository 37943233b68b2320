// Short-lived and small-block allocation: the per-thread stack allocator and the default
// allocator against the C library's malloc/free, with the same request pattern in one run.
#include "Runtime/Foundation/Memory/KestoDefaultAllocator.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
// Sizes between 16 and 256 bytes, in an order that is not monotonic.
constexpr size_t kSizes[] = {16, 48, 96, 256, 32, 128, 64, 200};
constexpr int kDepth = sizeof(kSizes) / sizeof(kSizes[0]);
// Blocks held at once in the small-block pattern.
constexpr int kLiveBlocks = 64;
// Rounds per timed batch in the comparisons, so the clock's own cost stays small.
constexpr int kBatchRounds = 256;

using DefaultAllocator = KestoDefaultAllocator<LowLevelAllocator>;
using Clock = std::chrono::steady_clock;

// A nested scope's temporaries: pushed in order, popped in reverse.
void StackRound(StackAllocator& stack)
{
    void* blocks[kDepth];
    for (int i = 0; i < kDepth; ++i)
        blocks[i] = stack.Allocate(kSizes[i], 16);
    benchmark::DoNotOptimize(blocks);
    for (int i = kDepth - 1; i >= 0; --i)
        stack.Deallocate(blocks[i]);
}

void MallocStackRound()
{
    void* blocks[kDepth];
    for (int i = 0; i < kDepth; ++i)
        blocks[i] = std::malloc(kSizes[i]);
    benchmark::DoNotOptimize(blocks);
    for (int i = kDepth - 1; i >= 0; --i)
        std::free(blocks[i]);
}

// Many small blocks live together and are freed in allocation order.
void DefaultRound(DefaultAllocator& allocator)
{
    void* blocks[kLiveBlocks];
    for (int i = 0; i < kLiveBlocks; ++i)
        blocks[i] = allocator.Allocate(kSizes[i % kDepth], 16);
    benchmark::DoNotOptimize(blocks);
    for (int i = 0; i < kLiveBlocks; ++i)
        allocator.Deallocate(blocks[i]);
}

void MallocSmallRound()
{
    void* blocks[kLiveBlocks];
    for (int i = 0; i < kLiveBlocks; ++i)
        blocks[i] = std::malloc(kSizes[i % kDepth]);
    benchmark::DoNotOptimize(blocks);
    for (int i = 0; i < kLiveBlocks; ++i)
        std::free(blocks[i]);
}

template <class Round>
double TimeBatch(Round round)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kBatchRounds; ++i)
        round();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Runs both patterns alternately and reports nanoseconds per round and the ratio.
template <class EngineRound, class MallocRound>
void Compare(benchmark::State& state, EngineRound engineRound, MallocRound mallocRound)
{
    double engineNs = 0;
    double mallocNs = 0;
    for (auto _ : state)
    {
        engineNs += TimeBatch(engineRound);
        mallocNs += TimeBatch(mallocRound);
    }
    const double rounds = static_cast<double>(state.iterations()) * kBatchRounds;
    state.counters["engine_ns"] = engineNs / rounds;
    state.counters["malloc_ns"] = mallocNs / rounds;
    state.counters["malloc_over_engine"] = engineNs > 0 ? mallocNs / engineNs : 0;
}

void BM_StackAllocatorPushPop(benchmark::State& state)
{
    DefaultAllocator overflow("BenchOverflow");
    StackAllocator stack(65536, "BenchStack", &overflow);
    for (auto _ : state)
        StackRound(stack);
    state.SetItemsProcessed(state.iterations() * kDepth);
}
BENCHMARK(BM_StackAllocatorPushPop);

void BM_MallocPushPop(benchmark::State& state)
{
    for (auto _ : state)
        MallocStackRound();
    state.SetItemsProcessed(state.iterations() * kDepth);
}
BENCHMARK(BM_MallocPushPop);

void BM_DefaultAllocatorSmallBlocks(benchmark::State& state)
{
    DefaultAllocator allocator("BenchDefault");
    for (auto _ : state)
        DefaultRound(allocator);
    state.SetItemsProcessed(state.iterations() * kLiveBlocks);
}
BENCHMARK(BM_DefaultAllocatorSmallBlocks);

void BM_MallocSmallBlocks(benchmark::State& state)
{
    for (auto _ : state)
        MallocSmallRound();
    state.SetItemsProcessed(state.iterations() * kLiveBlocks);
}
BENCHMARK(BM_MallocSmallBlocks);

void BM_CompareStackAllocatorWithMalloc(benchmark::State& state)
{
    DefaultAllocator overflow("BenchOverflow");
    StackAllocator stack(65536, "BenchStack", &overflow);
    Compare(state, [&] { StackRound(stack); }, [] { MallocStackRound(); });
}
BENCHMARK(BM_CompareStackAllocatorWithMalloc);

void BM_CompareDefaultAllocatorWithMalloc(benchmark::State& state)
{
    DefaultAllocator allocator("BenchDefault");
    Compare(state, [&] { DefaultRound(allocator); }, [] { MallocSmallRound(); });
}
BENCHMARK(BM_CompareDefaultAllocatorWithMalloc);
}
