// Culling 10,000 dynamic renderers by frustum through a camera's whole culling (walk, visibility
// record and the snapshots of the visible renderers), next to the bare plane test over the same
// boxes in the same run. The culling should cost at most 1.5 times the bare loop; its
// "allocations" counter is the heap calls of the frames after the first, 0.
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
constexpr int kCullNodes = 10000;

std::atomic<int64_t> s_CullAllocations{0};
void CountCullAllocation(size_t, MemoryLabel)
{
    ++s_CullAllocations;
}

class CullBenchRenderer : public BaseRenderer
{
public:
    explicit CullBenchRenderer(const Vector3f& position) : BaseRenderer(0)
    {
        m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
        m_WorldMatrix.SetTranslate(position);
    }
    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override { m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix); }
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
};

// A camera at the origin looking down +z over renderers spread around it, about half of them
// inside its frustum, registered with the scene registry.
struct CullScene
{
    std::vector<std::unique_ptr<CullBenchRenderer>> renderers;
    std::vector<Object*> objects;
    Camera* camera = nullptr;
    bool ownsRegistry = false;

    CullScene()
    {
        if (!HasSceneRendererRegistry())
        {
            CreateSceneRendererRegistry();
            ownsRegistry = true;
        }
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 1280.0f, 720.0f));
        auto* gameObject = NewUnawakenedEngineObject<GameObject>();
        auto* transform = NewUnawakenedEngineObject<Transform>();
        camera = NewUnawakenedEngineObject<Camera>();
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(camera);
        gameObject->SetActive(true);
        objects = {camera, transform, gameObject};
        SceneRendererRegistry& registry = GetSceneRendererRegistry();
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kCullNodes; ++i)
        {
            const Vector3f position(next() * 400.0f - 200.0f, next() * 200.0f - 100.0f, next() * 600.0f - 100.0f);
            renderers.push_back(std::make_unique<CullBenchRenderer>(position));
            renderers.back()->SetSceneHandle(registry.RegisterRenderer(*renderers.back()));
        }
    }
    ~CullScene()
    {
        SceneRendererRegistry& registry = GetSceneRendererRegistry();
        for (auto& renderer : renderers)
            registry.UnregisterRenderer(renderer->GetSceneHandle());
        for (Object* object : objects)
            DeleteObject(object);
        if (ownsRegistry)
            DestroySceneRendererRegistry();
    }
};

void BM_CullDynamicNodesByFrustum(benchmark::State& state)
{
    CullScene scene;
    size_t visible = 0;
    bool first = true;
    s_CullAllocations = 0;
    for (auto _ : state)
    {
        if (!first)
            SetAllocationObserver(&CountCullAllocation);
        {
            CullResults results;
            scene.camera->StandardCull(results);
            visible = results.GetVisibleNodeCount();
            benchmark::DoNotOptimize(results.GetVisibleNodes().data());
        }
        SetAllocationObserver(nullptr);
        first = false;
    }
    state.counters["visible"] = static_cast<double>(visible);
    state.counters["allocations"] = static_cast<double>(s_CullAllocations.load());
}
BENCHMARK(BM_CullDynamicNodesByFrustum);

// The least a frustum cull can do: each box against the camera's six planes, the visible
// indices written into a ready array.
void BM_BareAABBInsidePlanesLoop(benchmark::State& state)
{
    CullScene scene;
    SceneCullingParameters parameters;
    scene.camera->CalculateSceneCullingParameters(parameters);
    SceneRendererRegistry& registry = GetSceneRendererRegistry();
    registry.RefreshDirtyBounds();
    const AABB* boxes = registry.GetDynamicNodeBounds();
    const size_t count = registry.GetDynamicNodeCount();
    std::vector<int32_t> indices(count);
    size_t visible = 0;
    for (auto _ : state)
    {
        visible = 0;
        for (size_t i = 0; i < count; ++i)
        {
            if (AABBInsidePlanes(boxes[i], parameters.cullingPlanes, parameters.cullingPlaneCount))
                indices[visible++] = static_cast<int32_t>(i);
        }
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["visible"] = static_cast<double>(visible);
}
BENCHMARK(BM_BareAABBInsidePlanesLoop);
} // namespace
