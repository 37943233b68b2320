// The wind the terrain's trees ask for: GetWindForceAt over 10,000 boxes and four zones, with
// allocations counted (none are allowed); and one gradient-noise sample, against 20 ns a call.

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/PerlinNoise.h"
#include "Runtime/Renderers/WindZone.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
std::atomic<int64_t> g_WindAllocations{0};
void CountWindAllocation(size_t, MemoryLabel)
{
    g_WindAllocations.fetch_add(1, std::memory_order_relaxed);
}

void BM_WindForceOverTenThousandBoxes(benchmark::State& state)
{
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    time->ResetTime();
    time->SetTime(4.0);
    SetGlobalManager(kTimeManagerSlot, time);
    std::vector<std::unique_ptr<WindZone>> zones;
    for (int i = 0; i < 4; ++i)
    {
        zones.push_back(std::make_unique<WindZone>(kMemBaseObject, ObjectCreationMode::Default));
        zones.back()->SetMode(i % 2);
        zones.back()->SetRadius(40.0f + static_cast<float>(i));
        zones.back()->AddToManager();
    }
    std::vector<AABB> boxes;
    for (int i = 0; i < 10000; ++i)
        boxes.emplace_back(Vector3f(static_cast<float>(i % 100), 1.0f, static_cast<float>(i / 100)), Vector3f(1, 3, 1));
    g_WindAllocations = 0;
    SetAllocationObserver(&CountWindAllocation);
    for (auto _ : state)
    {
        Vector4f sum;
        for (const AABB& box : boxes)
        {
            const Vector4f force = GetWindForceAt(GetWindZoneList(), box);
            sum.x += force.x;
            sum.w += force.w;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = static_cast<double>(g_WindAllocations.load());
    if (g_WindAllocations.load() != 0)
        state.SkipWithError("the wind allocated");
    zones.clear();
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DeleteObject(time);
}
BENCHMARK(BM_WindForceOverTenThousandBoxes)->Unit(benchmark::kMicrosecond);

void BM_PerlinNoise(benchmark::State& state)
{
    float x = 0.37f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PerlinNoise::Noise(x, x * 0.61f));
        x += 0.173f;
    }
}
BENCHMARK(BM_PerlinNoise);
} // namespace
