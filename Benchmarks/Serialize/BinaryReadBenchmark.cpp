// Binary read against memcpy of the same bytes: arrays of a plain struct read as one copy, at
// sizes from in-cache to 36 MB, each timed against memcpy of the same bytes in the same run;
// the same array read field by field (as a stream in the other byte order is); and many small
// objects each read in its own window.
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{
struct Particle
{
    Vector3f position;
    Quaternionf rotation;
    int32_t id = 0;
    float size = 0.0f;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "Particle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(rotation, "rotation");
        transfer.Transfer(id, "id");
        transfer.Transfer(size, "size");
    }
};

// Serialized bytes laid out in blocks of the size used for files held in memory.
struct BlockedBytes
{
    static constexpr uint64_t kBlockSize = 102400;

    template <class T>
    explicit BlockedBytes(T& value)
    {
        BlockMemoryCacheWriter memory(kMemTempAlloc);
        BinaryWriteTransfer writer(0);
        writer.GetCache().InitWrite(memory);
        writer.Transfer(value, "Base");
        writer.GetCache().CompleteWriting();
        flat.resize(memory.GetFileLength());
        for (size_t i = 0; i < flat.size(); i += BlockMemoryCacheWriter::kBlockSize)
            std::memcpy(flat.data() + i, memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize],
                        std::min<size_t>(BlockMemoryCacheWriter::kBlockSize, flat.size() - i));
        for (size_t i = 0; i < flat.size(); i += kBlockSize)
            blocks.push_back(flat.data() + i);
    }
    std::vector<uint8_t> flat;
    std::vector<uint8_t*> blocks;
};

std::vector<Particle> MakeParticles(size_t count)
{
    std::vector<Particle> particles(count);
    for (size_t i = 0; i < count; ++i)
    {
        particles[i].position = Vector3f{float(i), 1.0f, 2.0f};
        particles[i].id = static_cast<int32_t>(i);
        particles[i].size = 0.5f;
    }
    return particles;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads the array and copies the same bytes with memcpy, alternately, and reports both rates and
// their ratio ("read_vs_memcpy", 1 = memcpy's speed). Flags choose the stream's byte order.
void ReadStructArrayAgainstMemcpy(benchmark::State& state, uint32_t flags)
{
    std::vector<Particle> particles = MakeParticles(static_cast<size_t>(state.range(0)));
    BlockedBytes bytes(particles);
    MemoryCacherReadBlocks source(bytes.blocks.data(), static_cast<int32_t>(bytes.flat.size()), BlockedBytes::kBlockSize);
    std::vector<Particle> back(particles.size());
    std::vector<uint8_t> copy(bytes.flat.size());
    double readSeconds = 0.0;
    double copySeconds = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        BinaryReadTransfer reader(flags);
        reader.GetCache().InitRead(source, 0, bytes.flat.size());
        reader.Transfer(back, "Base");
        reader.GetCache().End();
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
        readSeconds += Seconds(start);

        start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), bytes.flat.data(), bytes.flat.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copySeconds += Seconds(start);
    }
    const double totalBytes = static_cast<double>(bytes.flat.size()) * static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes.flat.size());
    state.counters["read_GBps"] = totalBytes / readSeconds / 1e9;
    state.counters["memcpy_GBps"] = totalBytes / copySeconds / 1e9;
    state.counters["read_vs_memcpy"] = copySeconds / readSeconds;
}

// 400 particles (14 KB, in L1) to 1,000,000 (36 MB, beyond the last-level cache).
void BM_BinaryReadStructArray(benchmark::State& state)
{
    ReadStructArrayAgainstMemcpy(state, 0);
}
BENCHMARK(BM_BinaryReadStructArray)->Arg(400)->Arg(4000)->Arg(40000)->Arg(250000)->Arg(1000000);

void BM_BinaryReadStructArrayOtherByteOrder(benchmark::State& state)
{
    ReadStructArrayAgainstMemcpy(state, kTransferSwapEndian);
}
BENCHMARK(BM_BinaryReadStructArrayOtherByteOrder)->Arg(4000)->Arg(1000000);

void BM_BinaryReadManySmallObjects(benchmark::State& state)
{
    std::vector<Particle> particles = MakeParticles(static_cast<size_t>(state.range(0)));
    BlockedBytes bytes(particles);
    MemoryCacherReadBlocks source(bytes.blocks.data(), static_cast<int32_t>(bytes.flat.size()), BlockedBytes::kBlockSize);
    constexpr uint64_t kObjectSize = 40;
    const uint64_t objects = (bytes.flat.size() - 4) / kObjectSize;
    Particle back;
    for (auto _ : state)
    {
        // One window per object, as a serialized file reads its objects.
        BinaryReadTransfer reader(0);
        for (uint64_t i = 0; i < objects; ++i)
        {
            reader.GetCache().InitRead(source, 4 + i * kObjectSize, kObjectSize);
            reader.Transfer(back, "Base");
            reader.GetCache().End();
            benchmark::DoNotOptimize(&back);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(objects * kObjectSize));
}
BENCHMARK(BM_BinaryReadManySmallObjects)->Arg(100000);

void BM_BinaryReadByteArray(benchmark::State& state)
{
    std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 7);
    BlockedBytes bytes(data);
    MemoryCacherReadBlocks source(bytes.blocks.data(), static_cast<int32_t>(bytes.flat.size()), BlockedBytes::kBlockSize);
    std::vector<uint8_t> back;
    for (auto _ : state)
    {
        BinaryReadTransfer reader(0);
        reader.GetCache().InitRead(source, 0, bytes.flat.size());
        reader.Transfer(back, "Base");
        reader.GetCache().End();
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.flat.size()));
}
BENCHMARK(BM_BinaryReadByteArray)->Arg(4000000);

} // namespace
