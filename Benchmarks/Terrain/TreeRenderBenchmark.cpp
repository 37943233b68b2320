// One camera's frame of 10,000 trees on the hills, the camera moving along the terrain without
// turning (so the imposter atlas is never rendered again and the far cells keep their sorted
// billboard meshes), against a plain pass over the same trees: every scaled box tested against
// the frustum, the visible billboards sorted by depth and their four vertices written, in the
// same run. The target is 3 times, with nothing allocated after the first frame. On a machine
// without an EGL display there are no render textures and so no billboards; the counter says so.
#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/TreeBillboardImposter.h"
#include "Modules/Terrain/TreeDatabase.h"
#include "Modules/Terrain/TreeRenderer.h"
#include "Tools/Fixtures/NamedShaders.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"
#include "Tools/TerrainWriter/TreeMeshWriter.h"

#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Textures/RenderTexture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t kTreesASide = 100;
size_t s_EngineAllocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_EngineAllocations;
}

struct TreeBench
{
    TerrainData* data = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<TreeRenderer> renderer;
    DynamicArray<Light*> lights{kMemRenderer};
    int32_t step = 0;
};

TreeBench& Bench()
{
    static TreeBench s_Bench = [] {
        // Render textures need a device: the off-screen EGL surface when the machine has one.
        SetHostSurfaceWantsWindow(false);
        SetHostSurfaceSize(64, 64);
        if (HostGLOpenDisplay(false, 0, 0) != HostGLPlatform::NoDisplay)
        {
            SetSelectedRenderingAPI(2);
            RegisterGfxDeviceGLES20();
            SetCurrentGfxDevice(CreateGfxDeviceGLES20());
        }
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 1280.0f, 720.0f));
        // The wind reads the level time.
        if (GetTimeManagerIfExists() == nullptr)
            SetGlobalManager(kTimeManagerSlot, ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject,
                                                                           ObjectCreationMode::Default));
        static NamedShaders s_Shaders({"Nature/Soft Occlusion", "Hidden/Nature/Soft Occlusion Imposter",
                                       "Hidden/TerrainEngine/BillboardTree"});
        TreeBench bench;
        bench.data = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        bench.data->SetName("Bench Forest");
        FillHillHeights(bench.data->GetHeightmap(), 4, Vector3f(4.0f, 60.0f, 4.0f));

        Mesh* mesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemBaseObject);
        BuildTreeMesh(*mesh);
        GameObject* prefab = CreateGameObjectWithComponents("Bench Tree", "Transform", "MeshFilter", "MeshRenderer",
                                                            nullptr);
        static_cast<MeshFilter*>(prefab->FindComponentExact(MeshFilter::kClassID))->SetSharedMesh(PPtr<Mesh>(mesh));
        auto* meshRenderer = static_cast<MeshRenderer*>(prefab->FindComponentExact(MeshRenderer::kClassID));
        meshRenderer->SetMaterialCount(2);
        for (int32_t i = 0; i < 2; ++i)
            meshRenderer->SetMaterialPPtr(
                i, PPtr<Material>(Material::CreateWithShader(FindShaderByName("Nature/Soft Occlusion"), 0)));
        TreeDatabase& trees = bench.data->GetTreeDatabase();
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(prefab);
        trees.GetTreePrototypes() = {prototype};
        trees.RefreshPrototypes();
        for (int32_t z = 0; z < kTreesASide; ++z)
            for (int32_t x = 0; x < kTreesASide; ++x)
            {
                TreeInstance tree;
                // A grid shaken a little, so that rows are not perfectly straight.
                tree.position = Vector3f((float(x) + 0.5f + 0.3f * float((x * 7 + z * 3) % 5 - 2) / 2.0f) / kTreesASide,
                                         0.0f, (float(z) + 0.5f) / kTreesASide);
                tree.widthScale = tree.heightScale = 1.0f + 0.1f * float((x + z) % 4);
                tree.color = tree.lightmapColor = ColorRGBA{255, 255, 255, 255};
                trees.AddTree(tree);
            }

        GameObject* eye = CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr);
        eye->GetTransform()->SetPosition(Vector3f(512.0f, 40.0f, 100.0f));
        bench.camera = static_cast<Camera*>(eye->FindComponentExact(Camera::kClassID));
        bench.camera->SetFar(2000.0f);
        GetCameraRegistry().SetCurrentCamera(bench.camera);
        bench.renderer = std::make_unique<TreeRenderer>(PPtr<TerrainData>(bench.data), Vector3f(0, 0, 0), -1);
        return bench;
    }();
    return s_Bench;
}

// The camera walks back and forth along x, always facing the same way.
Vector3f NextPosition(TreeBench& bench)
{
    bench.step = (bench.step + 1) % 64;
    const float offset = float(bench.step < 32 ? bench.step : 64 - bench.step) * 0.25f;
    return Vector3f(512.0f + offset, 40.0f, 100.0f);
}

void TreeFrame(TreeBench& bench)
{
    bench.camera->GetGameObject()->GetTransform()->SetPosition(NextPosition(bench));
    bench.renderer->Render(*bench.camera, bench.lights, 0, 50.0f, 5000.0f, 5.0f);
    bench.camera->GetIntermediateRenderers().Clear(0);
}

void BM_TreeFrame(benchmark::State& state)
{
    TreeBench& bench = Bench();
    TreeFrame(bench);
    TreeFrame(bench);
    const int32_t renders = bench.renderer->GetImposter()->GetRenderCount();
    s_EngineAllocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        TreeFrame(bench);
    SetAllocationObserver(nullptr);
    state.counters["mesh_trees"] = double(bench.renderer->GetMeshTrees().size());
    state.counters["billboard_cells"] = double(bench.renderer->GetVisibleCells().size());
    state.counters["billboards_supported"] = bench.renderer->GetImposter()->IsSupported() ? 1 : 0;
    state.counters["imposter_renders_in_loop"] = double(bench.renderer->GetImposter()->GetRenderCount() - renders);
    state.counters["engine_allocations"] = double(s_EngineAllocations);
}
BENCHMARK(BM_TreeFrame)->Unit(benchmark::kMicrosecond);

struct BillboardVertex
{
    Vector3f position;
    ColorRGBA color;
    Vector2f uv0;
    Vector2f uv1;
};

// The same boxes against the same frustum, the billboards among them sorted back to front and
// written as four vertices each.
void BM_PlainFrustumSortAndWrite(benchmark::State& state)
{
    TreeBench& bench = Bench();
    const TreeDatabase& trees = bench.data->GetTreeDatabase();
    const TreeDatabase::Prototype& prototype = trees.GetPrototypes()[0];
    const Vector3f size = bench.data->GetHeightmap().GetSize();
    std::vector<AABB> boxes;
    for (const TreeInstance& tree : trees.GetInstances())
    {
        const Vector3f world(tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z);
        boxes.emplace_back(world + prototype.bounds.m_Center * tree.heightScale, prototype.bounds.m_Extent * tree.heightScale);
    }
    std::vector<std::pair<float, int32_t>> visible;
    visible.reserve(boxes.size());
    std::vector<BillboardVertex> vertices(boxes.size() * 4);
    Plane planes[6];
    constexpr float kMeshDistance = 55.0f;
    for (auto _ : state)
    {
        const Vector3f eye = NextPosition(bench);
        bench.camera->GetGameObject()->GetTransform()->SetPosition(eye);
        ExtractProjectionPlanes(bench.camera->GetWorldToClipMatrix(), planes);
        visible.clear();
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const float dx = boxes[i].m_Center.x - eye.x;
            const float dz = boxes[i].m_Center.z - eye.z;
            const float distance = dx * dx + dz * dz;
            if (distance >= kMeshDistance * kMeshDistance && AABBInsideFrustum(boxes[i], planes))
                visible.emplace_back(distance, int32_t(i));
        }
        std::sort(visible.begin(), visible.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        size_t v = 0;
        for (const auto& [distance, index] : visible)
        {
            const AABB& box = boxes[size_t(index)];
            for (int corner = 0; corner < 4; ++corner)
                vertices[v++] = BillboardVertex{box.m_Center, ColorRGBA{255, 255, 255, 255},
                                                Vector2f(float(corner & 1), distance),
                                                Vector2f(float(corner >> 1), box.m_Extent.y)};
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["billboards"] = double(visible.size());
}
BENCHMARK(BM_PlainFrustumSortAndWrite)->Unit(benchmark::kMicrosecond);
} // namespace
