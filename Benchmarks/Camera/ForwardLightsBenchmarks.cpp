// Building the forward light records of 2,000 objects lit by eight lights each, as the forward
// loop does per camera: the "otherLabelAllocations" counter counts the allocations outside the
// temporary label in the frames after the first (the record buffer keeps its storage) and must
// stay 0. Beside it, sorting the same eight (light, importance) pairs per object with std::sort:
// what the records cost beyond ordering the lights.
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardObjectLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{
constexpr int kObjects = 2000;
constexpr int kLightsPerObject = 8;

std::atomic<int64_t> s_OtherLabelAllocations{0};
void CountOtherLabelAllocation(size_t, MemoryLabel label)
{
    if (label != kMemTempAlloc)
        ++s_OtherLabelAllocations;
}

class BenchRenderer : public BaseRenderer
{
public:
    BenchRenderer() : BaseRenderer(0) {}
    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
};

// Eight lights (a main directional one, another directional, three point and three spot lights)
// and 2,000 objects spread among them.
struct ForwardLightsScene
{
    std::vector<Object*> objects;
    ActiveLights active;
    std::vector<BenchRenderer> renderers = std::vector<BenchRenderer>(kObjects);
    std::vector<VisibleNode> nodes = std::vector<VisibleNode>(kObjects);
    int32_t indices[kLightsPerObject] = {0, 1, 2, 3, 4, 5, 6, 7};

    ForwardLightsScene()
    {
        if (!HasLightManager())
            CreateLightManager();
        uint32_t seed = 6565;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        active.hasMainLight = true;
        for (int i = 0; i < kLightsPerObject; ++i)
        {
            const int32_t type = i < 2 ? kLightDirectional : (i < 5 ? kLightPoint : kLightSpot);
            Light* light = Attach(Vector3f(next() * 40.0f - 20.0f, next() * 10.0f, next() * 40.0f - 20.0f));
            light->SetType(type);
            light->SetRange(10.0f + next() * 20.0f);
            light->SetIntensity(0.5f + next());
            ActiveLight entry;
            entry.light = light;
            entry.type = type;
            entry.cullingMask = 0xFFFFFFFFu;
            entry.onScreen = true;
            active.lights.push_back(entry);
        }
        for (int i = 0; i < kObjects; ++i)
        {
            nodes[i].renderer = &renderers[i];
            nodes[i].worldAABB = AABB(Vector3f(next() * 40.0f - 20.0f, next() * 4.0f, next() * 40.0f - 20.0f),
                                      Vector3f(1.0f, 1.0f, 1.0f));
            nodes[i].localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
        }
    }
    ~ForwardLightsScene()
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
    }

    Light* Attach(const Vector3f& position)
    {
        GameObject* gameObject = NewUnawakenedEngineObject<GameObject>();
        auto* transform = NewUnawakenedEngineObject<Transform>();
        Light* light = NewUnawakenedEngineObject<Light>();
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(light);
        transform->SetPosition(position);
        gameObject->SetActive(true);
        objects.insert(objects.end(), {gameObject, transform, light});
        return light;
    }
};

void BM_BuildForwardObjectLights(benchmark::State& state)
{
    ForwardLightsScene scene;
    LightRecordBuffer buffer(kMemRenderer);
    ForwardObjectLightsOptions options;
    options.pixelLightCount = 2;
    options.ambient = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    bool first = true;
    s_OtherLabelAllocations = 0;
    for (auto _ : state)
    {
        if (!first)
            SetAllocationObserver(&CountOtherLabelAllocation);
        buffer.ResizeUninitialized(0);
        for (int i = 0; i < kObjects; ++i)
            BuildForwardObjectLights(buffer, scene.indices, kLightsPerObject, scene.active, scene.nodes[i], options);
        benchmark::DoNotOptimize(buffer.data());
        SetAllocationObserver(nullptr);
        first = false;
    }
    state.counters["recordBytes"] = static_cast<double>(buffer.size());
    state.counters["otherLabelAllocations"] = static_cast<double>(s_OtherLabelAllocations.load());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BuildForwardObjectLights);

void BM_StdSortOfTheSameEightPairs(benchmark::State& state)
{
    ForwardLightsScene scene;
    std::vector<LightImportance> pairs(kLightsPerObject);
    for (auto _ : state)
    {
        float checksum = 0.0f;
        for (int i = 0; i < kObjects; ++i)
        {
            const Vector3f centre = scene.nodes[i].worldAABB.m_Center;
            for (int j = 0; j < kLightsPerObject; ++j)
                pairs[j] = {j, ComputeLightImportance(scene.active.lights[j], centre)};
            std::sort(pairs.begin(), pairs.end(),
                      [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
            checksum += pairs[0].importance;
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_StdSortOfTheSameEightPairs);
} // namespace
