// Reading a clip of 200 float curves of 100 keys against memcpy of the same bytes in the same
// run (the target: at least half of memcpy's rate), and the chained allocator's bump against
// malloc of the same sizes (the target: at least 5 times faster).
#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<uint8_t> WriteClip(AnimationClip& clip)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    clip.VirtualTransferWrite(writer);
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> flat(memory.GetFileLength());
    for (size_t i = 0; i < flat.size(); i += BlockMemoryCacheWriter::kBlockSize)
        std::memcpy(flat.data() + i, memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize],
                    std::min<size_t>(BlockMemoryCacheWriter::kBlockSize, flat.size() - i));
    return flat;
}

void BM_ReadClipOfFloatCurves(benchmark::State& state)
{
    constexpr int kCurves = 200;
    constexpr int kKeys = 100;
    AnimationClip source(kMemBaseObject, ObjectCreationMode::Default);
    source.SetName("Benchmark");
    for (int c = 0; c < kCurves; ++c)
    {
        FloatCurve curve;
        curve.attribute = "m_Value";
        curve.path = "Root/Child";
        std::vector<Keyframe> keys(kKeys);
        for (int k = 0; k < kKeys; ++k)
            keys[k] = Keyframe(k * 0.1f, float(c + k));
        curve.curve.Assign(keys.data(), keys.data() + keys.size());
        source.GetFloatCurves().push_back(curve);
    }
    std::vector<uint8_t> flat = WriteClip(source);
    const uint64_t size = flat.size();
    flat.resize((size + 4) & ~size_t(3));
    uint8_t* block = flat.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), flat.size());
    std::vector<uint8_t> copy(size);
    // The clip read into stays the same object, as a reloaded clip does: its lists keep their storage.
    AnimationClip target(kMemBaseObject, ObjectCreationMode::Default);
    double readSeconds = 0.0;
    double copySeconds = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        BinaryReadTransfer reader(0);
        reader.GetCache().InitRead(cacher, 0, size);
        target.VirtualTransferRead(reader);
        reader.GetCache().End();
        benchmark::ClobberMemory();
        readSeconds += Seconds(start);

        start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), flat.data(), size);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copySeconds += Seconds(start);
    }
    const double totalBytes = static_cast<double>(size) * static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["read_GBps"] = totalBytes / readSeconds / 1e9;
    state.counters["memcpy_GBps"] = totalBytes / copySeconds / 1e9;
    state.counters["read_vs_memcpy"] = copySeconds / readSeconds;
}
BENCHMARK(BM_ReadClipOfFloatCurves);

// The sizes a constant's pieces have: records, small arrays, the occasional large one.
const size_t kSizes[] = {1712, 112, 24, 400, 16, 64, 8, 2048, 32, 96, 12, 256, 40, 4, 128, 48};
constexpr int kAllocationsPerRound = 1024;

void BM_ChainedAllocatorAgainstMalloc(benchmark::State& state)
{
    size_t roundBytes = 0;
    for (int i = 0; i < kAllocationsPerRound; ++i)
        roundBytes += kSizes[i % std::size(kSizes)] + 15;
    kinetra::memory::ChainedAllocator allocator;
    std::vector<void*> blocks(kAllocationsPerRound);
    double chainedSeconds = 0.0;
    double mallocSeconds = 0.0;
    for (auto _ : state)
    {
        // As a clip reads its constant: one block reserved up front, then the pieces.
        allocator.Reset();
        allocator.Reserve(roundBytes);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kAllocationsPerRound; ++i)
            blocks[i] = allocator.Allocate(kSizes[i % std::size(kSizes)], 16);
        benchmark::DoNotOptimize(blocks.data());
        benchmark::ClobberMemory();
        chainedSeconds += Seconds(start);

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kAllocationsPerRound; ++i)
            blocks[i] = std::malloc(kSizes[i % std::size(kSizes)]);
        benchmark::DoNotOptimize(blocks.data());
        benchmark::ClobberMemory();
        mallocSeconds += Seconds(start);
        for (void* block : blocks)
            std::free(block);
    }
    state.counters["chained_ns_per_allocation"] =
        chainedSeconds * 1e9 / (static_cast<double>(state.iterations()) * kAllocationsPerRound);
    state.counters["malloc_ns_per_allocation"] =
        mallocSeconds * 1e9 / (static_cast<double>(state.iterations()) * kAllocationsPerRound);
    state.counters["chained_vs_malloc"] = mallocSeconds / chainedSeconds;
}
BENCHMARK(BM_ChainedAllocatorAgainstMalloc);
} // namespace
