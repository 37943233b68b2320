// The procedural texture system's frame pump and its disk cache: Update with nothing finished
// (targets: 0 allocations and under a microsecond), and a 256 × 256 RGBA32 output with its mip
// chain read from its cache file against the same bytes read with StdioFile (target: within 2×).
#include "Runtime/Foundation/Files/StdioFile.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ProceduralTextureCache.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Tools/Fixtures/ProceduralFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace procedural_fixtures;

size_t s_UpdateAllocations = 0;

void CountUpdateAllocation(size_t, MemoryLabel)
{
    ++s_UpdateAllocations;
}

void BM_UpdateWithNothingFinished(benchmark::State& state)
{
    DestroySubstanceSystem();
    CreateSubstanceSystemWithoutWorker();
    SubstanceSystem& system = *GetSubstanceSystem();
    // An idle material: the lists are empty and nothing wakes the worker.
    ProceduralAssets assets = MakeProceduralAssets({{"Idle", "marble", {{112}}}});
    assets.materials[0]->ResolveReferences(false);
    system.Update(false);
    s_UpdateAllocations = 0;
    SetAllocationObserver(&CountUpdateAllocation);
    for (auto _ : state)
        system.Update(false);
    SetAllocationObserver(nullptr);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_UpdateAllocations), benchmark::Counter::kAvgIterations);
    assets.DestroyAll();
    DestroySubstanceSystem();
}
BENCHMARK(BM_UpdateWithNothingFinished);

constexpr int kSide = 256;

// One cache file of a full chain, written by the engine's writer, removed when the run ends.
struct CacheFile
{
    std::string path = "/tmp/kesto-procedural-cache-bench-" + std::to_string(getpid()) + ".cache";
    size_t dataSize = 0;

    CacheFile()
    {
        const int mips = CalculateMipMapCount3D(kSide, kSide, 1);
        std::vector<uint8_t> pixels(GetMipChainSize(kSide, kSide, kTexFormatRGBA32, mips), 77);
        proceduralkit::OutputTexture image;
        image.pixels = pixels.data();
        image.width = image.height = kSide;
        image.byteSize = pixels.size();
        dataSize = WriteProceduralCacheFile(path, kTexFormatRGBA32, image) ? pixels.size() : 0;
    }
    ~CacheFile() { std::remove(path.c_str()); }
};

void BM_ReadOutputFromCacheFile(benchmark::State& state)
{
    CacheFile file;
    if (file.dataSize == 0)
    {
        state.SkipWithError("the cache file could not be written");
        return;
    }
    for (auto _ : state)
    {
        proceduralkit::OutputTexture image;
        if (!ReadProceduralCacheFile(file.path, kTexFormatRGBA32, image))
            state.SkipWithError("the cache file did not read");
        benchmark::DoNotOptimize(image.pixels);
        SubstanceSystem::OnFree(image.pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.dataSize));
}
BENCHMARK(BM_ReadOutputFromCacheFile);

// The same bytes into a block of the same label, with the plain file object.
void BM_ReadSameBytesWithStdioFile(benchmark::State& state)
{
    CacheFile file;
    if (file.dataSize == 0)
    {
        state.SkipWithError("the cache file could not be written");
        return;
    }
    for (auto _ : state)
    {
        StdioFile stdio;
        stdio.Open(file.path, FileOpenMode::Read, kFileOpenSilent);
        uint8_t header[kProceduralCacheHeaderSize];
        stdio.ReadSequential(header, sizeof(header));
        void* block = SubstanceSystem::OnMalloc(file.dataSize, 16);
        stdio.ReadSequential(block, static_cast<int32_t>(file.dataSize));
        stdio.Close();
        benchmark::DoNotOptimize(block);
        SubstanceSystem::OnFree(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.dataSize));
}
BENCHMARK(BM_ReadSameBytesWithStdioFile);
} // namespace
