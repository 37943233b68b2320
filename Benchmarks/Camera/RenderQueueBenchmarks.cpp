// A camera's render queues built from 2,000 visible nodes of two materials each, beside pushing
// the same records into a vector reserved once. The queue build reports the allocations its
// frames make after the first (0: the queues keep their storage).
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kNodeCount = 2000;
int64_t s_QueueAllocations = 0;

void CountQueueAllocation(size_t, MemoryLabel)
{
    ++s_QueueAllocations;
}

class TwoMaterialRenderer : public BaseRenderer
{
public:
    TwoMaterialRenderer(Material* first, Material* second) : BaseRenderer(0), m_Materials{first, second} {}
    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 2; }
    PPtr<Material> GetMaterial(int32_t index) const override { return PPtr<Material>(m_Materials[index]); }

private:
    Material* m_Materials[2];
};

// A camera, two materials on one shader, and the visible nodes of 2,000 renderers in front of it.
struct QueueScene
{
    std::vector<Object*> objects;
    std::vector<std::unique_ptr<TwoMaterialRenderer>> renderers;
    CullResults results;
    Camera* camera = nullptr;

    QueueScene()
    {
        DestroyCameraRegistry();
        CreateCameraRegistry();
        auto* gameObject = NewUnawakenedEngineObject<GameObject>();
        auto* transform = NewUnawakenedEngineObject<Transform>();
        camera = NewUnawakenedEngineObject<Camera>();
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(camera);
        gameObject->SetActive(true);
        auto* shader = NewUnawakenedEngineObject<Shader>();
        shader->ParseText("Shader \"Bench/Plain\" { SubShader { Pass { Color (1,1,1,1) } } }");
        Material* opaque = Material::CreateWithShader(shader, 0);
        Material* transparent = Material::CreateWithShader(shader, 0);
        transparent->SetCustomRenderQueue(3000);
        objects = {camera, transform, gameObject, opaque, transparent, shader};
        DynamicArray<VisibleNode>& nodes = results.GetVisibleNodes();
        for (int i = 0; i < kNodeCount; ++i)
        {
            renderers.push_back(std::make_unique<TwoMaterialRenderer>(opaque, transparent));
            VisibleNode node;
            node.renderer = renderers.back().get();
            node.worldAABB = AABB(Vector3f(static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40) - 25.0f,
                                           10.0f + static_cast<float>(i % 7)),
                                  Vector3f(0.5f, 0.5f, 0.5f));
            nodes.push_back(node);
        }
    }
    ~QueueScene()
    {
        for (Object* object : objects)
            DeleteObject(object);
        DestroyCameraRegistry();
        CreateCameraRegistry();
    }
};

void BM_BuildRenderQueues2000Nodes(benchmark::State& state)
{
    QueueScene scene;
    CameraRenderLoop& loop = scene.camera->GetRenderLoop();
    loop.Prepare(false, false);
    loop.BuildQueues(scene.results);
    s_QueueAllocations = 0;
    SetAllocationObserver(&CountQueueAllocation);
    for (auto _ : state)
    {
        loop.Prepare(false, false);
        loop.BuildQueues(scene.results);
        benchmark::DoNotOptimize(loop.GetOpaqueQueue().data());
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations_after_first_frame"] = static_cast<double>(s_QueueAllocations);
    state.counters["entries"] =
        static_cast<double>(loop.GetOpaqueQueue().size() + loop.GetTransparentQueue().size());
}
BENCHMARK(BM_BuildRenderQueues2000Nodes);

// The same 4,000 records pushed into a vector reserved once: the floor the queue build stands on.
void BM_PushRecordsIntoReservedVector(benchmark::State& state)
{
    QueueScene scene;
    std::vector<RenderQueueEntry> records;
    records.reserve(2 * kNodeCount);
    for (auto _ : state)
    {
        records.clear();
        for (const VisibleNode& node : scene.results.GetVisibleNodes())
            for (int slot = 0; slot < 2; ++slot)
            {
                RenderQueueEntry entry;
                entry.node = &node;
                entry.materialIndex = static_cast<uint16_t>(slot);
                entry.sortDistance = node.worldAABB.m_Center.z;
                records.push_back(entry);
            }
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_PushRecordsIntoReservedVector);
} // namespace
