// A canvas of 1,000 elements prepared for drawing: a frame without changes (no order rebuild, no
// mesh generation, no allocation: the "rebuilds", "generations" and "allocations" counters stay
// 0) against a frame with one colour change in the same run, which writes the meshes' vertices
// again but keeps the depths, order and batches ("drawOrders" 0) and allocates nothing either.
// The generation's bytes per second are set beside a memcpy of the same vertex bytes: the target
// is at least half its speed. "scratchOnStack" shows a canvas of 99 elements keeps its sort keys
// (20 bytes each, 1,980 bytes) on the stack.
#include "Benchmarks/UI/UIBenchmarkEngine.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kElements = 1000;
constexpr int kQuadsPerElement = 4;

size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

GameObject* NewRectObject(Transform* parent)
{
    auto* gameObject = NewUnawakenedEngineObject<GameObject>();
    auto* rect = NewUnawakenedEngineObject<RectTransform>();
    gameObject->AddComponentEntry(rect);
    if (parent != nullptr)
    {
        rect->SetParentLinkInternal(parent);
        parent->AppendChildEntry(rect);
    }
    return gameObject;
}

// One canvas with its elements in a grid, four quads each, alternating two materials.
struct CanvasScene
{
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
    std::vector<CanvasRenderer*> renderers;
    std::vector<Material*> materials;
    Shader* shader = nullptr;

    explicit CanvasScene(int elements)
    {
        StartUIBenchmarkEngine();
        shader = NewUnawakenedEngineObject<Shader>();
        shader->ParseText(GetNamedShaderTexts()[0].text);
        for (int m = 0; m < 2; ++m)
        {
            materials.push_back(NewUnawakenedEngineObject<Material>());
            materials.back()->SetShader(shader);
        }
        root = NewRectObject(nullptr);
        canvas = NewUnawakenedEngineObject<Canvas>();
        canvas->SetRenderMode(Canvas::kScreenSpaceOverlay);
        root->AddComponentEntry(canvas);
        std::vector<UIVertex> vertices(4 * kQuadsPerElement);
        for (int e = 0; e < elements; ++e)
        {
            GameObject* element = NewRectObject(root->GetTransform());
            auto* renderer = NewUnawakenedEngineObject<CanvasRenderer>();
            element->AddComponentEntry(renderer);
            // Active with the root, so that the canvas applies the elements' changes.
            element->SetActive(true);
            const float x = static_cast<float>(e % 40) * 12.0f;
            const float y = static_cast<float>(e / 40) * 12.0f;
            for (int v = 0; v < 4 * kQuadsPerElement; ++v)
            {
                vertices[v] = UIVertex{};
                vertices[v].position = Vector3f(x + static_cast<float>(v % 3) * 3.0f, y + static_cast<float>(v % 2) * 3.0f, 0);
                vertices[v].color = ColorRGBA(200, 100, 50, 255);
            }
            renderer->SetMaterial(materials[static_cast<size_t>(e % 2)], nullptr);
            renderer->SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
            renderers.push_back(renderer);
        }
        root->SetActive(true);
        canvas->PrepareBatches();
    }
    ~CanvasScene()
    {
        DestroyObjectChecked(root, true);
        for (Material* material : materials)
            DestroyObjectChecked(material, true);
        DestroyObjectChecked(shader, true);
    }
};

void BM_CanvasFrameWithoutChanges(benchmark::State& state)
{
    CanvasScene scene(kElements);
    const CanvasBatchingCounters before = GetCanvasBatchingCounters();
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.canvas->PrepareBatches());
    SetAllocationObserver(nullptr);
    const CanvasBatchingCounters& after = GetCanvasBatchingCounters();
    state.counters["rebuilds"] = static_cast<double>(after.orderRebuilds - before.orderRebuilds);
    state.counters["generations"] = static_cast<double>(after.generations - before.generations);
    state.counters["allocations"] = static_cast<double>(s_Allocations);
}
BENCHMARK(BM_CanvasFrameWithoutChanges);

void BM_CanvasFrameWithOneColourChange(benchmark::State& state)
{
    CanvasScene scene(kElements);
    const CanvasBatchingCounters before = GetCanvasBatchingCounters();
    float shade = 0.0f;
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        shade = shade > 0.9f ? 0.0f : shade + 0.01f;
        scene.renderers[kElements / 2]->SetColor(ColorRGBAf(shade, 1.0f, 1.0f, 1.0f));
        benchmark::DoNotOptimize(scene.canvas->PrepareBatches());
    }
    SetAllocationObserver(nullptr);
    const CanvasBatchingCounters& after = GetCanvasBatchingCounters();
    state.counters["allocations"] = static_cast<double>(s_Allocations);
    state.counters["generations"] =
        benchmark::Counter(static_cast<double>(after.generations - before.generations), benchmark::Counter::kAvgIterations);
    state.counters["drawOrders"] =
        benchmark::Counter(static_cast<double>(after.drawOrders - before.drawOrders), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kElements * 4 * kQuadsPerElement *
                            static_cast<int64_t>(sizeof(UIVertex)));
}
BENCHMARK(BM_CanvasFrameWithOneColourChange);

void BM_MemcpyOfTheSameVertexBytes(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(kElements) * 4 * kQuadsPerElement * sizeof(UIVertex);
    std::vector<uint8_t> source(bytes, 7), target(bytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyOfTheSameVertexBytes);

void BM_SmallCanvasGeneration(benchmark::State& state)
{
    CanvasScene scene(99);
    for (auto _ : state)
    {
        scene.canvas->SetGeometryDirty();
        benchmark::DoNotOptimize(scene.canvas->PrepareBatches());
    }
    state.counters["scratchOnStack"] = WasLastCanvasScratchOnStack() ? 1.0 : 0.0;
}
BENCHMARK(BM_SmallCanvasGeneration);
} // namespace
