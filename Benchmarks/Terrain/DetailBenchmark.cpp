// The hitch a player feels when grass comes into range: building one 8 × 8-cell patch of three
// billboard layers (four instances a cell each, 3,072 vertices), against filling and setting the
// same vertex count's arrays on the same kind of mesh with a plain copy loop, in the same run; the
// target is within 5 times. And one camera's detail frame over 100 cached patches (10 × 10, all
// in view), which must allocate nothing once the patches are built.
#include "Modules/Terrain/DetailRenderer.h"
#include "Modules/Terrain/TerrainData.h"
#include "Tools/Fixtures/NamedShaders.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t kCells = 8;
constexpr uint8_t kPerCell = 4;
constexpr int32_t kLayers = 3;
size_t s_EngineAllocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_EngineAllocations;
}

struct DetailBench
{
    TerrainData* data = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<DetailRenderer> renderer;
};

// A 257-sample terrain (512 m) of 10 × 10 patches whose every cell holds the three layers.
DetailBench& Bench()
{
    static DetailBench s_Bench = [] {
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 1280.0f, 720.0f));
        static NamedShaders s_Shaders({"Diffuse", "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                       "Hidden/TerrainEngine/Details/Vertexlit",
                                       "Hidden/TerrainEngine/Details/WavingDoublePass"});
        DetailBench bench;
        bench.data = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        FillHillHeights(bench.data->GetHeightmap(), 4, Vector3f(2.0f, 40.0f, 2.0f));
        DetailDatabase& details = bench.data->GetDetailDatabase();
        std::vector<DetailPrototype> prototypes;
        for (int32_t layer = 0; layer < kLayers; ++layer)
        {
            auto* texture = NewUnawakenedEngineObject<Texture2D>();
            texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1, 0);
            DetailPrototype prototype;
            prototype.renderMode = kDetailRenderBillboard;
            prototype.prototypeTexture = PPtr<Texture2D>(texture);
            prototypes.push_back(prototype);
        }
        details.GetDetailPrototypes() = prototypes;
        constexpr int32_t kPatches = 10;
        details.SetPatchLayout(kPatches, kCells);
        DetailPatch patch;
        patch.layerIndices = {0, 1, 2};
        patch.numberOfObjects.assign(size_t(kLayers * kCells * kCells), kPerCell);
        details.GetPatches().assign(size_t(kPatches * kPatches), patch);
        details.RefreshPrototypes();
        // High above the middle, looking straight down at every patch.
        GameObject* eye = CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr);
        eye->GetTransform()->SetPosition(Vector3f(256.0f, 400.0f, 256.0f));
        eye->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), 1.5707963f));
        bench.camera = static_cast<Camera*>(eye->FindComponentExact(Camera::kClassID));
        bench.camera->SetFar(2000.0f);
        bench.renderer = std::make_unique<DetailRenderer>(PPtr<TerrainData>(bench.data), -1, Vector3f(0, 0, 0));
        return bench;
    }();
    return s_Bench;
}

void BM_CreateDetailPatchMesh(benchmark::State& state)
{
    DetailBench& bench = Bench();
    const Vector3f size = bench.data->GetHeightmap().GetSize();
    uint32_t vertices = 0;
    for (auto _ : state)
    {
        Mesh* mesh = bench.data->GetDetailDatabase().CreatePatchMesh(3, 4, kDetailRenderBillboard, size.x, size.z, 1.0f);
        vertices = mesh->GetVertexCount();
        DestroyObjectChecked(mesh, true);
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_CreateDetailPatchMesh)->Unit(benchmark::kMicrosecond);

// The same vertex and index counts copied from prepared arrays into fresh ones by a plain loop and
// set on a new mesh of the same channels.
void BM_PlainCopyOfThePatchVertices(benchmark::State& state)
{
    constexpr size_t kVertices = size_t(kLayers) * kCells * kCells * kPerCell * 4;
    const std::vector<Vector3f> positions(kVertices, Vector3f(1.0f, 2.0f, 3.0f));
    const std::vector<ColorRGBA> colors(kVertices, ColorRGBA(200, 220, 180, 255));
    const std::vector<Vector2f> uvs(kVertices, Vector2f(0.5f, 0.5f));
    const std::vector<Vector4f> tangents(kVertices, Vector4f(0.5f, 1.0f, 0.0f, 0.0f));
    std::vector<uint16_t> quadIndices;
    for (size_t quad = 0; quad < kVertices / 4; ++quad)
        for (const uint16_t corner : {0, 1, 2, 2, 3, 0})
            quadIndices.push_back(uint16_t(quad * 4 + corner));
    for (auto _ : state)
    {
        std::vector<Vector3f> p(kVertices), n(kVertices);
        std::vector<ColorRGBA> c(kVertices);
        std::vector<Vector2f> uv0(kVertices), uv1(kVertices);
        std::vector<Vector4f> t(kVertices);
        std::vector<uint16_t> indices(quadIndices.size());
        for (size_t v = 0; v < kVertices; ++v)
        {
            p[v] = positions[v];
            n[v] = positions[v];
            c[v] = colors[v];
            uv0[v] = uvs[v];
            uv1[v] = uvs[v];
            t[v] = tangents[v];
        }
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = quadIndices[i];
        Mesh* mesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemBaseObject);
        const auto count = uint32_t(kVertices);
        mesh->SetVertices(p.data(), count);
        mesh->SetNormals(n.data(), count);
        mesh->SetColors32(c.data(), count);
        mesh->SetUV(0, uv0.data(), count);
        mesh->SetUV(1, uv1.data(), count);
        mesh->SetTangents(t.data(), count);
        mesh->SetSubMeshIndices(indices.data(), uint32_t(indices.size()), 0, MeshTopology::Triangles, Mesh::kIndices16Bit);
        mesh->RecalculateBounds();
        benchmark::DoNotOptimize(mesh->GetVertexCount());
        DestroyObjectChecked(mesh, true);
    }
}
BENCHMARK(BM_PlainCopyOfThePatchVertices)->Unit(benchmark::kMicrosecond);

void DetailFrame(DetailBench& bench)
{
    bench.renderer->Render(*bench.camera, 0, true, 1000.0f, 1.0f);
    bench.camera->GetIntermediateRenderers().Clear(0);
}

void BM_DetailFrameOverCachedPatches(benchmark::State& state)
{
    DetailBench& bench = Bench();
    DetailFrame(bench);
    DetailFrame(bench);
    s_EngineAllocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        DetailFrame(bench);
    SetAllocationObserver(nullptr);
    state.counters["patches"] = double(bench.renderer->GetPatches(kDetailRenderBillboard).size());
    state.counters["engine_allocations"] = double(s_EngineAllocations);
}
BENCHMARK(BM_DetailFrameOverCachedPatches)->Unit(benchmark::kMicrosecond);
} // namespace
