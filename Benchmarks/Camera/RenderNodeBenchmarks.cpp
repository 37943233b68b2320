// The scene renderer registry and the draw-once renderers at the scale of a busy scene. Every
// frame 10,000 renderers register, rewrite their nodes, are seen, age a visibility frame and
// unregister; the "allocations" counter is the heap calls of the frames after the first, 0.
// Queueing and clearing 10,000 intermediate renderers a frame runs from warm block pools
// (again 0 allocations), timed beside as many plain BlockPool allocations and frees.
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/BlockPool.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
constexpr int kRenderers = 10000;

std::atomic<int64_t> s_Allocations{0};
void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

class BenchRenderer : public BaseRenderer
{
public:
    explicit BenchRenderer(float x) : BaseRenderer(0)
    {
        m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
        m_WorldMatrix.SetTranslate(Vector3f(x, 0.0f, 0.0f));
    }
    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override { m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix); }
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
};

void BM_SceneRegistryFrame(benchmark::State& state)
{
    SceneRendererRegistry registry;
    std::vector<std::unique_ptr<BenchRenderer>> renderers;
    for (int i = 0; i < kRenderers; ++i)
        renderers.push_back(std::make_unique<BenchRenderer>(static_cast<float>(i)));
    std::vector<int32_t> seen(kRenderers / 2);
    bool first = true;
    for (auto _ : state)
    {
        if (!first)
            SetAllocationObserver(&CountAllocation);
        for (auto& renderer : renderers)
        {
            renderer->SetSceneHandle(registry.RegisterRenderer(*renderer));
            registry.UpdateNode(renderer->GetSceneHandle(), renderer->GetWorldAABB(), 0, false, 0, 0);
        }
        for (size_t i = 0; i < seen.size(); ++i)
            seen[i] = static_cast<int32_t>(2 * i);
        registry.RecordVisibleNodes(nullptr, 0, seen.data(), seen.size());
        registry.FinishVisibilityFrame();
        for (auto& renderer : renderers)
        {
            registry.UnregisterRenderer(renderer->GetSceneHandle());
            renderer->SetSceneHandle(-1);
        }
        SetAllocationObserver(nullptr);
        first = false;
    }
    state.counters["allocations"] = static_cast<double>(s_Allocations.exchange(0));
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(BM_SceneRegistryFrame)->Unit(benchmark::kMicrosecond);

void BM_IntermediateRenderersQueuedAndCleared(benchmark::State& state)
{
    CreateSceneRendererRegistry();
    const Matrix4x4f matrix;
    bool first = true;
    for (auto _ : state)
    {
        if (!first)
            SetAllocationObserver(&CountAllocation);
        for (int i = 0; i < kRenderers; ++i)
            AddMeshIntermediateRendererWithBounds(matrix, nullptr, AABB::zero, PPtr<Material>(), i & 31, true, true, 0,
                                                  nullptr);
        ClearSceneIntermediateRenderers();
        SetAllocationObserver(nullptr);
        first = false;
    }
    state.counters["allocations"] = static_cast<double>(s_Allocations.exchange(0));
    state.SetItemsProcessed(state.iterations() * kRenderers);
    DestroySceneRendererRegistry();
}
BENCHMARK(BM_IntermediateRenderersQueuedAndCleared)->Unit(benchmark::kMicrosecond);

// The floor under the queueing: the same number of blocks of the renderer's size from a pool.
void BM_PlainBlockPoolAllocations(benchmark::State& state)
{
    BlockPool pool(static_cast<int32_t>(sizeof(MeshIntermediateRenderer)), 65536, kMemRenderer);
    std::vector<void*> blocks(kRenderers);
    for (auto _ : state)
    {
        for (int i = 0; i < kRenderers; ++i)
            blocks[static_cast<size_t>(i)] = pool.AllocateBlock();
        benchmark::DoNotOptimize(blocks.data());
        for (int i = 0; i < kRenderers; ++i)
            pool.Deallocate(blocks[static_cast<size_t>(i)]);
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(BM_PlainBlockPoolAllocations)->Unit(benchmark::kMicrosecond);
} // namespace
