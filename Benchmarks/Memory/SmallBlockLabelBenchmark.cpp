// Small blocks (16 to 256 bytes) through a label allocator of the memory manager against the
// C library's malloc/free and, when its library is installed, mimalloc, in the same iterations:
// a ring of live blocks per thread in which the oldest is freed and a new one taken. The
// counters are nanoseconds per free+allocate and the speed ratios against the engine
// (above 1: the engine is faster).
#include "Benchmarks/Memory/AllocationRing.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <time.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace
{
constexpr size_t kBatch = 1024;

// mimalloc's shared library replaces malloc for the whole process when linked, so it is
// opened privately and only its own entry points are called.
struct Mimalloc
{
    using AllocateFunction = void* (*)(size_t);
    using FreeFunction = void (*)(void*);

    Mimalloc()
    {
        void* library = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        allocate = reinterpret_cast<AllocateFunction>(dlsym(library, "mi_malloc"));
        free = reinterpret_cast<FreeFunction>(dlsym(library, "mi_free"));
        if (allocate == nullptr || free == nullptr)
            allocate = nullptr;
    }
    AllocateFunction allocate = nullptr;
    FreeFunction free = nullptr;
};

const Mimalloc& GetMimalloc()
{
    static const Mimalloc s_Mimalloc;
    return s_Mimalloc;
}

struct LabelContestant
{
    void* Allocate(size_t size) { return MemoryAllocate(size, 16, kMemNewDelete, kAllocateOptionNone, "", __LINE__); }
    void Free(void* pointer) { MemoryFree(pointer, kMemNewDelete); }
};

struct MallocContestant
{
    void* Allocate(size_t size) { return std::malloc(size); }
    void Free(void* pointer) { std::free(pointer); }
};

struct MimallocContestant
{
    void* Allocate(size_t size) { return GetMimalloc().allocate(size); }
    void Free(void* pointer) { GetMimalloc().free(pointer); }
};

// Sizes 16..256.
template <class Contestant>
using Ring = AllocationRing<Contestant, 256, 4321>;

template <class Contestant>
void BM_SmallBlockReplace(benchmark::State& state)
{
    if (std::is_same_v<Contestant, MimallocContestant> && GetMimalloc().allocate == nullptr)
    {
        state.SkipWithError("libmimalloc is not installed");
        return;
    }
    Ring<Contestant> ring(static_cast<size_t>(state.thread_index()) * 97);
    for (auto _ : state)
        ring.Replace(kBatch);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBatch));
}

// The thread's own CPU time, so that time spent descheduled on a busy machine counts for nobody.
double ThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

template <class Contestant>
double TimeBatch(Ring<Contestant>& ring)
{
    const double start = ThreadNanoseconds();
    ring.Replace(kBatch);
    return ThreadNanoseconds() - start;
}

// Every contestant in the same iterations on every thread.
void BM_LabelAllocatorAgainstReferences(benchmark::State& state)
{
    const size_t start = static_cast<size_t>(state.thread_index()) * 97;
    const bool withMimalloc = GetMimalloc().allocate != nullptr;
    Ring<LabelContestant> engine(start);
    Ring<MallocContestant> glibc(start);
    std::optional<Ring<MimallocContestant>> mimalloc;
    if (withMimalloc)
        mimalloc.emplace(start);
    double engineNs = 0;
    double glibcNs = 0;
    double mimallocNs = 0;
    for (auto _ : state)
    {
        engineNs += TimeBatch(engine);
        glibcNs += TimeBatch(glibc);
        if (mimalloc)
            mimallocNs += TimeBatch(*mimalloc);
    }
    const double replacements = static_cast<double>(state.iterations() * kBatch);
    using Counter = benchmark::Counter;
    state.counters["label_ns"] = Counter(engineNs / replacements, Counter::kAvgThreads);
    state.counters["glibc_ns"] = Counter(glibcNs / replacements, Counter::kAvgThreads);
    state.counters["glibc_over_label"] = Counter(engineNs > 0 ? glibcNs / engineNs : 0, Counter::kAvgThreads);
    if (mimalloc)
    {
        state.counters["mimalloc_ns"] = Counter(mimallocNs / replacements, Counter::kAvgThreads);
        state.counters["mimalloc_over_label"] = Counter(engineNs > 0 ? mimallocNs / engineNs : 0, Counter::kAvgThreads);
    }
}
}

BENCHMARK_TEMPLATE(BM_SmallBlockReplace, LabelContestant)->Name("NewDeleteLabel/SmallBlockReplace")->Threads(1)->Threads(8);
BENCHMARK_TEMPLATE(BM_SmallBlockReplace, MallocContestant)->Name("Glibc/SmallBlockReplace")->Threads(1)->Threads(8);
BENCHMARK_TEMPLATE(BM_SmallBlockReplace, MimallocContestant)->Name("Mimalloc/SmallBlockReplace")->Threads(1)->Threads(8);
BENCHMARK(BM_LabelAllocatorAgainstReferences)->Threads(1)->Threads(8);
