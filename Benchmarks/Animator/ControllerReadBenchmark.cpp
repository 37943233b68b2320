// Reading a 60-state controller constant into a fresh block of its asset's allocator against
// memcpy of the same bytes in the same run (the target: read_vs_memcpy at least 0.25).
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Tools/KinetraBuilder/ConstantStreams.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{
double Elapsed(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadControllerConstantAgainstMemcpy(benchmark::State& state)
{
    using namespace kinetra;
    memory::ChainedAllocator source;
    ControllerConstant* built = builder::BuildControllerConstant(builder::SampleControllerDescription(60), source);
    std::vector<uint8_t> flat = builder::WriteRecordBytes(*built, source);
    const uint64_t size = flat.size();
    flat.resize((size + 4) & ~size_t(3));
    uint8_t* block = flat.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), flat.size());
    std::vector<uint8_t> copy(size);
    // As the asset reads: one block reserved for the whole constant, kept between reads.
    memory::ChainedAllocator allocator;
    double readSeconds = 0.0;
    double copySeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        allocator.Reset();
        allocator.Reserve(8 * size);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        ControllerConstant* constant = CreateControllerConstant(allocator);
        BinaryReadTransfer reader(0);
        reader.GetCache().InitRead(cacher, 0, size);
        TransferControllerConstant(reader, *constant, allocator, "m_Controller");
        reader.GetCache().End();
        benchmark::DoNotOptimize(constant);
        benchmark::ClobberMemory();
        readSeconds += Elapsed(start);

        start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), flat.data(), size);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copySeconds += Elapsed(start);
    }
    // What the read writes: the records and arrays it makes from the stream's bytes.
    state.counters["constant_bytes"] = static_cast<double>(allocator.GetCurrentUsedSize());
    const double totalBytes = static_cast<double>(size) * static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["read_GBps"] = totalBytes / readSeconds / 1e9;
    state.counters["memcpy_GBps"] = totalBytes / copySeconds / 1e9;
    state.counters["read_vs_memcpy"] = copySeconds / readSeconds;
}
BENCHMARK(BM_ReadControllerConstantAgainstMemcpy);
} // namespace
