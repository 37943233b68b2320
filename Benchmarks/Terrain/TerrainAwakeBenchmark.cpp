// Awakening a 513-sample terrain as a level load does: every patch error and bound of its six
// levels computed (the writer left them marked) and the physics height field built through the
// physics module, against one plain pass over all samples per level plus one copy of them as the
// height field's 32-bit samples, in the same run. The target is 3 times the reference.
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Terrain/TerrainData.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t kLevels = 5;

TerrainData& BenchTerrain()
{
    static TerrainData* s_Terrain = [] {
        PhysicsManager::InitializeClass();
        auto* terrain = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        terrain->SetName("Bench Hills");
        FillHillHeights(terrain->GetHeightmap(), kLevels, Vector3f(2.0f, 600.0f, 2.0f), false);
        return terrain;
    }();
    return *s_Terrain;
}

void TerrainAwake(benchmark::State& state)
{
    TerrainData& terrain = BenchTerrain();
    Heightmap& heightmap = terrain.GetHeightmap();
    const std::vector<int16_t> heights(heightmap.GetRawHeights().begin(), heightmap.GetRawHeights().end());
    for (auto _ : state)
    {
        state.PauseTiming();
        // Every patch marked again, as a freshly loaded asset has them.
        heightmap.SetRawHeights(heights.data(), heights.size());
        state.ResumeTiming();
        terrain.Awaken(AwakeMode::LoadedOnLoadingThread);
        benchmark::DoNotOptimize(heightmap.GetPrecomputedErrors().data());
    }
    state.counters["height_field"] = heightmap.GetNxHeightField() != nullptr ? 1.0 : 0.0;
    state.counters["samples"] = double(heights.size());
}

// Each level's pass adds up every sample; the copy widens every sample to a 32-bit word.
void PlainPassPerLevelAndCopy(benchmark::State& state)
{
    const Heightmap& heightmap = BenchTerrain().GetHeightmap();
    const int16_t* heights = heightmap.GetRawHeights().data();
    const size_t count = heightmap.GetRawHeights().size();
    std::vector<uint32_t> copy(count);
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (int32_t level = 0; level <= kLevels; ++level)
            for (size_t i = 0; i < count; ++i)
                sum += heights[i];
        for (size_t i = 0; i < count; ++i)
            copy[i] = uint16_t(heights[i]);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(copy.data());
    }
}
} // namespace

BENCHMARK(TerrainAwake)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainPassPerLevelAndCopy)->Unit(benchmark::kMicrosecond);
