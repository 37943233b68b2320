// Shadow casters: culling 5,000 registered nodes with a light's ten caster planes next to the
// camera's own six-plane frustum walk over the same nodes in the same run (the caster walk
// should cost about as much per node); and the caster sort of 83 entries, whose items fit the
// stack buffer: its "allocations" counter (heap calls while sorting) is 0.
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Camera/ShadowCasterCullPlanes.h"
#include "Runtime/Camera/ShadowCasterDrawing.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kCasterNodes = 5000;
constexpr int kSortedCasters = 83;

std::atomic<int64_t> s_SortAllocations{0};
void CountSortAllocation(size_t, MemoryLabel)
{
    ++s_SortAllocations;
}

class CasterBenchRenderer : public BaseRenderer
{
public:
    CasterBenchRenderer(const Vector3f& position, Material* material) : BaseRenderer(0), m_Material(material)
    {
        m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
        m_WorldMatrix.SetTranslate(position);
    }
    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override { m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix); }
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return m_Material != nullptr ? 1 : 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(m_Material); }

private:
    Material* m_Material;
};

uint32_t s_Seed = 12345;
float NextUnit()
{
    s_Seed = s_Seed * 1664525u + 1013904223u;
    return static_cast<float>(s_Seed >> 8) / static_cast<float>(1u << 24);
}

// 5,000 renderers around a camera at the origin looking down +z, registered as dynamic nodes.
struct CasterScene
{
    std::vector<std::unique_ptr<CasterBenchRenderer>> renderers;
    bool ownsRegistry = false;

    CasterScene()
    {
        if (!HasSceneRendererRegistry())
        {
            CreateSceneRendererRegistry();
            ownsRegistry = true;
        }
        SceneRendererRegistry& registry = GetSceneRendererRegistry();
        for (int i = 0; i < kCasterNodes; ++i)
        {
            const Vector3f position(NextUnit() * 400.0f - 200.0f, NextUnit() * 200.0f - 100.0f,
                                    NextUnit() * 600.0f - 100.0f);
            renderers.push_back(std::make_unique<CasterBenchRenderer>(position, nullptr));
            renderers.back()->SetSceneHandle(registry.RegisterRenderer(*renderers.back()));
        }
        registry.RefreshDirtyBounds();
    }
    ~CasterScene()
    {
        SceneRendererRegistry& registry = GetSceneRendererRegistry();
        for (auto& renderer : renderers)
            registry.UnregisterRenderer(renderer->GetSceneHandle());
        if (ownsRegistry)
            DestroySceneRendererRegistry();
    }

    void NodeLists(CullingNodeList lists[kCullingNodeListCount]) const
    {
        const SceneRendererRegistry& registry = GetSceneRendererRegistry();
        for (int list = 0; list < kCullingNodeListCount; ++list)
            lists[list] = CullingNodeList();
        lists[kCullDynamicRenderers] = {registry.GetDynamicNodeBounds(), registry.GetDynamicNodes(),
                                        registry.GetDynamicNodeCount()};
    }
};

// The camera's planes: 60 degrees, 16:9, near 0.3, far 500, looking down +z.
SceneCullingParameters CameraParameters()
{
    SceneCullingParameters parameters;
    Matrix4x4f projection, flip;
    projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 500.0f);
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    parameters.worldToClip = projection * flip;
    ExtractProjectionPlanes(parameters.worldToClip, parameters.cullingPlanes);
    parameters.cullingPlaneCount = kPlaneCount;
    parameters.cullingMask = 0xFFFFFFFFu;
    parameters.layerCullMode = kLayerCullNone;
    return parameters;
}

void RunWalk(benchmark::State& state, const SceneCullingParameters& parameters)
{
    CasterScene scene;
    CullingNodeList lists[kCullingNodeListCount];
    scene.NodeLists(lists);
    DynamicArray<int32_t> indices[kCullingNodeListCount];
    for (int list = 0; list < kCullingNodeListCount; ++list)
        indices[list].Reserve(lists[list].count);
    for (auto _ : state)
    {
        CullNodeListsByFrustum(parameters, lists, indices, nullptr, 0);
        benchmark::DoNotOptimize(indices[kCullDynamicRenderers].data());
    }
    state.counters["planes"] = parameters.cullingPlaneCount;
    state.counters["kept"] = static_cast<double>(indices[kCullDynamicRenderers].size());
    state.SetItemsProcessed(state.iterations() * kCasterNodes);
}

void BM_CameraFrustumWalk(benchmark::State& state)
{
    RunWalk(state, CameraParameters());
}
BENCHMARK(BM_CameraFrustumWalk);

void BM_CasterCullingWithTenPlanes(benchmark::State& state)
{
    SceneCullingParameters parameters = CameraParameters();
    Matrix4x4f clipToWorld;
    Matrix4x4f::InvertGeneral(parameters.worldToClip, clipToWorld);
    // A point light just outside the left plane and above the top one: ten planes.
    const float t = std::tan(30.0f * 3.14159265f / 180.0f) * 16.0f / 9.0f;
    const Vector3f light = Vector3f(-t * 50.0f, 200.0f, 50.0f) - parameters.cullingPlanes[kPlaneLeft].normal * 0.02f;
    CasterCullPlanes planes;
    BuildCasterCullPlanes(parameters.cullingPlanes, clipToWorld, Vector3f(0.0f, 0.0f, 0.0f), kLightPoint, light, planes,
                          1.0f, 0.1f);
    for (int i = 0; i < planes.count; ++i)
        parameters.cullingPlanes[i] = planes.planes[i];
    parameters.cullingPlaneCount = planes.count;
    RunWalk(state, parameters);
}
BENCHMARK(BM_CasterCullingWithTenPlanes);

void BM_ShadowCasterSortOnTheStack(benchmark::State& state)
{
    Shader* shader = NewUnawakenedEngineObject<Shader>();
    shader->ParseText("Shader \"Bench Caster\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } "
                      "Color (1, 0, 0, 1) } } }");
    Material* material = NewUnawakenedEngineObject<Material>();
    material->SetShader(shader);
    std::vector<std::unique_ptr<CasterBenchRenderer>> renderers;
    std::vector<RendererNode> nodes(kSortedCasters);
    std::vector<AABB> bounds(kSortedCasters);
    DynamicArray<ShadowCasterEntry> casters;
    DynamicArray<ShadowCasterMaterial> materials;
    for (int i = 0; i < kSortedCasters; ++i)
    {
        const Vector3f position(NextUnit() * 20.0f - 10.0f, NextUnit() * 20.0f - 10.0f, NextUnit() * 100.0f);
        renderers.push_back(std::make_unique<CasterBenchRenderer>(position, material));
        renderers.back()->GetWorldAABB();
        nodes[static_cast<size_t>(i)].renderer = renderers.back().get();
        bounds[static_cast<size_t>(i)] = renderers.back()->GetWorldAABB();
        casters.push_back(ShadowCasterEntry{&nodes[static_cast<size_t>(i)], &bounds[static_cast<size_t>(i)],
                                            static_cast<uint64_t>(i), static_cast<uint64_t>(i) + 1, 1});
        materials.push_back(ShadowCasterMaterial{0, 0, shader, material});
    }
    ShadowCullContext context;
    Matrix4x4f projection, flip;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    context.cullingViewProjection = projection * flip;
    s_SortAllocations = 0;
    size_t count = 0;
    for (auto _ : state)
    {
        SetAllocationObserver(&CountSortAllocation);
        alignas(16) unsigned char stack[kShadowCasterStackBytes];
        count = BuildShadowCasterSortItems(0, casters, materials, context, reinterpret_cast<ShadowCasterSortItem*>(stack));
        benchmark::DoNotOptimize(stack);
        SetAllocationObserver(nullptr);
    }
    state.counters["items"] = static_cast<double>(count);
    state.counters["allocations"] = static_cast<double>(s_SortAllocations.load());
    DeleteObject(material);
    DeleteObject(shader);
}
BENCHMARK(BM_ShadowCasterSortOnTheStack);
} // namespace
