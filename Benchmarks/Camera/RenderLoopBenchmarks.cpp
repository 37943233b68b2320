// The forward and vertex-lit loops drawing 2,000 objects in 20 materials per frame on the
// recording device: "passSetups" and "batches" count what reached the device and the batch
// routine (each equals "stateChanges", the 20 material runs), "otherLabelAllocations" the
// allocations outside the temporary label in the frames after the first (must stay 0). Beside
// them, RendererBatch::Add alone over the same draws, the floor the loop's time per object is
// measured against.
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderQueueSortKeys.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
constexpr int kObjects = 2000;
constexpr int kMaterials = 20;

std::atomic<int64_t> s_OtherLabelAllocations{0};
void CountOtherLabelAllocation(size_t, MemoryLabel label)
{
    if (label != kMemTempAlloc)
        ++s_OtherLabelAllocations;
}

int64_t s_Batches = 0;
void CountBatch(const BatchInstance*, size_t, const MaterialPass&)
{
    ++s_Batches;
}

// Counts pass set-ups (each pass sets its constant colour) and takes fixed-function passes.
class SetupCountingDevice : public RecordingGfxDevice
{
public:
    TextureCombinersHandle* CreateTextureCombiners(int, const ShaderLabTextureEnvironment*, const ShaderPropertySheet*,
                                                   bool, bool) override
    {
        return reinterpret_cast<TextureCombinersHandle*>(&m_Combiners);
    }
    void SetColor(const float[4]) override { ++setups; }
    // The recording device logs these as strings; a frame's cost is the loop's, not the log's.
    void SetWorldMatrix(const Matrix4x4f&) override {}
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetShadersThreadable(GpuProgram* const*, const GpuProgramParamTable* const[kShaderTypeCount],
                              const uint8_t* const[kShaderTypeCount]) override
    {
    }

    int64_t setups = 0;

private:
    int m_Combiners = 0;
};

class BenchRenderer : public BaseRenderer, public BatchableRenderer
{
public:
    BenchRenderer() : BaseRenderer(1) { SetBatchable(this); }
    void Render(int32_t, const ShaderChannelMap&) override {}
    void Render(int, const MaterialPass&) override {}
    BatchRendererKind GetBatchKind() const override { return BatchRendererKind::Mesh; }
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
};

template <class T>
T* MakeBenchObject()
{
    T* object = ConstructEngineObject<T>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(object);
    object->Reset();
    return object;
}

struct RenderLoopScene
{
    SetupCountingDevice device;
    GfxDevice* previousDevice = GetCurrentGfxDevice();
    std::vector<Object*> objects;
    Camera* camera = nullptr;
    std::vector<BenchRenderer> renderers = std::vector<BenchRenderer>(kObjects);
    std::vector<VisibleNode> nodes = std::vector<VisibleNode>(kObjects);
    RenderQueue entries{kMemRenderer};

    RenderLoopScene()
    {
        SetCurrentGfxDevice(&device);
        SetRendererBatchRoutine(BatchRendererKind::Mesh, &CountBatch);
        GameObject* gameObject = MakeBenchObject<GameObject>();
        auto* transform = MakeBenchObject<Transform>();
        camera = MakeBenchObject<Camera>();
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(camera);
        objects.insert(objects.end(), {gameObject, transform, camera});

        std::vector<Material*> materials;
        for (int m = 0; m < kMaterials; ++m)
        {
            Shader* shader = MakeBenchObject<Shader>();
            shader->ParseText("Shader \"Bench " + std::to_string(m) + "\" { SubShader { Pass { Color (" +
                              std::to_string(m / 100.0) + ", 0, 0, 1) } } }");
            Material* material = MakeBenchObject<Material>();
            material->SetShader(shader);
            materials.push_back(material);
            objects.insert(objects.end(), {shader, material});
        }
        uint32_t seed = 6666;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kObjects; ++i)
        {
            const Vector3f position(next() * 40.0f - 20.0f, next() * 4.0f, next() * 40.0f + 5.0f);
            nodes[i].renderer = &renderers[i];
            nodes[i].worldMatrix.SetTranslate(position);
            nodes[i].worldAABB = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
            nodes[i].localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
            RenderQueueEntry entry;
            entry.material = materials[static_cast<size_t>(i % kMaterials)];
            entry.shader = entry.material->GetShader();
            entry.queue = 2000;
            entry.lightmapIndex = 255;
            entry.sortDistance = -(position.x * position.x + position.y * position.y + position.z * position.z);
            entry.node = &nodes[i];
            entries.push_back(entry);
        }
    }
    ~RenderLoopScene()
    {
        SetRendererBatchRoutine(BatchRendererKind::Mesh, &MeshRenderer::RenderBatch);
        SetCurrentGfxDevice(previousDevice);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
    }
};

void RunLoopBenchmark(benchmark::State& state, bool forward)
{
    RenderLoopScene scene;
    CameraRenderLoop& loop = scene.camera->GetRenderLoop();
    bool first = true;
    s_OtherLabelAllocations = 0;
    int64_t setups = 0, batches = 0;
    for (auto _ : state)
    {
        if (!first)
            SetAllocationObserver(&CountOtherLabelAllocation);
        scene.device.setups = 0;
        s_Batches = 0;
        if (forward)
            loop.RunForward(scene.entries, true, false, false);
        else
            loop.RunVertexLit(scene.entries, true, false);
        SetAllocationObserver(nullptr);
        setups = scene.device.setups;
        batches = s_Batches;
        first = false;
    }
    state.counters["stateChanges"] = kMaterials;
    state.counters["passSetups"] = static_cast<double>(setups);
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["otherLabelAllocations"] = static_cast<double>(s_OtherLabelAllocations.load());
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_ForwardLoop(benchmark::State& state)
{
    RunLoopBenchmark(state, true);
}
BENCHMARK(BM_ForwardLoop);

void BM_VertexLitLoop(benchmark::State& state)
{
    RunLoopBenchmark(state, false);
}
BENCHMARK(BM_VertexLitLoop);

// The same 2,000 draws handed to RendererBatch::Add in material runs, one flush per run.
void BM_RendererBatchAddAlone(benchmark::State& state)
{
    RenderLoopScene scene;
    ShaderChannelMap channels;
    MaterialPass pass;
    pass.flags = 1;
    pass.channels = &channels;
    for (auto _ : state)
    {
        RendererBatch batch;
        for (int m = 0; m < kMaterials; ++m)
        {
            for (int i = m; i < kObjects; i += kMaterials)
                batch.Add(&scene.renderers[static_cast<size_t>(i)], 0, &pass, scene.nodes[static_cast<size_t>(i)].worldMatrix,
                          0);
            batch.Flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RendererBatchAddAlone);

// The forward loop's sort of the same 2,000 objects' pass items alone (opaque order): from
// scratch, and as the loop runs it from the second frame on, starting from the order it found
// the frame before.
void BM_ForwardPassSort(benchmark::State& state)
{
    RenderLoopScene scene;
    const DrawStateSortKeys keys{kForwardPassFirstBit, kForwardPassIndexMask, true, true};
    DynamicArray<ForwardPassItem> unsorted{kMemTempAlloc};
    for (uint32_t i = 0; i < kObjects; ++i)
        unsorted.push_back(ForwardPassItem{i, kForwardPassFirstBit});
    DynamicArray<ForwardPassItem> items{kMemTempAlloc};
    // The loop's sort starts from the order it found the frame before; the first run sorts from
    // scratch and every later one finds that order still holds.
    RememberedPassOrder lastOrder;
    const bool remembered = state.range(0) != 0;
    for (auto _ : state)
    {
        items = unsorted;
        SortPassItems(keys, scene.entries.data(), items, true, remembered ? &lastOrder : nullptr);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ForwardPassSort)->ArgName("remembered")->Arg(0)->Arg(1);
} // namespace
