// One camera's terrain frame over a 513-sample terrain: level of detail, level differences and
// the render step that queues the drawn patches' renderers (a quadtree walk, edge masks and one
// pooled node renderer per patch), against queueing the same number of patches as mesh
// renderers with their bounds, the least any per-object submission costs, in the same run; the
// target is 1.5 times, with nothing allocated after the first frame. And the base map of four
// layers at 512, against a plain loop making the same four texel fetches per base-map texel.
#include "Modules/Terrain/SplatMaterials.h"
#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/TerrainRenderer.h"
#include "Tools/Fixtures/NamedShaders.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t kLevels = 5;
size_t s_EngineAllocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_EngineAllocations;
}

struct DrawBench
{
    TerrainData* data = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<TerrainRenderer> renderer;
    Mesh* mesh = nullptr;
};

DrawBench& Bench()
{
    static DrawBench s_Bench = [] {
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 1280.0f, 720.0f));
        static NamedShaders s_Shaders;
        DrawBench bench;
        bench.data = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        bench.data->SetName("Bench Hills");
        FillHillHeights(bench.data->GetHeightmap(), kLevels, Vector3f(2.0f, 600.0f, 2.0f));
        bench.data->GetSplatDatabase().RecalculateBasemapIfDirty();
        GameObject* eye = CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr);
        eye->GetTransform()->SetPosition(Vector3f(300.0f, 80.0f, 250.0f));
        bench.camera = static_cast<Camera*>(eye->FindComponentExact(Camera::kClassID));
        bench.renderer = std::make_unique<TerrainRenderer>(PPtr<TerrainData>(bench.data), Vector3f(0, 0, 0), -1);
        bench.mesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemBaseObject);
        return bench;
    }();
    return s_Bench;
}

int CountDrawn(TerrainRenderer& renderer)
{
    int drawn = 0;
    for (int32_t level = 0; level <= renderer.GetLevels(); ++level)
        for (int32_t y = 0; y < (1 << (renderer.GetLevels() - level)); ++y)
            for (int32_t x = 0; x < (1 << (renderer.GetLevels() - level)); ++x)
                drawn += renderer.GetPatch(x, y, level)->state == kPatchDrawn ? 1 : 0;
    return drawn;
}

void TerrainFrame(DrawBench& bench)
{
    bench.renderer->SelectLOD(*bench.camera, 0, 5.0f, 1000.0f);
    bench.renderer->EnforceLevelDifference();
    bench.renderer->RenderStep(bench.camera, 0, true, nullptr);
    bench.camera->GetIntermediateRenderers().Clear(0);
}

void BM_TerrainCameraFrame(benchmark::State& state)
{
    DrawBench& bench = Bench();
    TerrainFrame(bench);
    s_EngineAllocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        TerrainFrame(bench);
    SetAllocationObserver(nullptr);
    state.counters["patches"] = CountDrawn(*bench.renderer);
    state.counters["engine_allocations"] = double(s_EngineAllocations);
}
BENCHMARK(BM_TerrainCameraFrame)->Unit(benchmark::kMicrosecond);

void BM_SamePatchesAsMeshRenderers(benchmark::State& state)
{
    DrawBench& bench = Bench();
    TerrainFrame(bench);
    std::vector<AABB> bounds;
    for (int32_t level = 0; level <= bench.renderer->GetLevels(); ++level)
        for (int32_t y = 0; y < (1 << (bench.renderer->GetLevels() - level)); ++y)
            for (int32_t x = 0; x < (1 << (bench.renderer->GetLevels() - level)); ++x)
                if (const TerrainPatch* patch = bench.renderer->GetPatch(x, y, level); patch->state == kPatchDrawn)
                    bounds.push_back(patch->record.bounds);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    for (auto _ : state)
    {
        for (const AABB& box : bounds)
            AddMeshIntermediateRendererWithBounds(matrix, bench.mesh, box, PPtr<Material>(), 0, true, true, 0,
                                                  bench.camera);
        bench.camera->GetIntermediateRenderers().Clear(0);
    }
    state.counters["patches"] = double(bounds.size());
}
BENCHMARK(BM_SamePatchesAsMeshRenderers)->Unit(benchmark::kMicrosecond);

// Four layers over 64-texel textures tiled across the terrain, and their alphamap.
TerrainData& BasemapTerrain()
{
    static TerrainData* s_Terrain = [] {
        auto* terrain = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        FillHillHeights(terrain->GetHeightmap(), 3, Vector3f(2.0f, 40.0f, 2.0f));
        SplatDatabase& splats = terrain->GetSplatDatabase();
        const auto texture = [](int size, int format, uint8_t seed) {
            auto* made = NewEngineObject<Texture2D>(AwakeMode::CreatedFromCode, kMemBaseObject);
            made->InitTexture(size, size, format, Texture2D::kMipMapFlag, 1, 0);
            for (int i = 0; i < size * size * 4; ++i)
                made->GetRawImageData()[i] = uint8_t(i * 7 + seed);
            made->RebuildMipMap();
            return made;
        };
        for (uint8_t layer = 0; layer < 4; ++layer)
        {
            SplatPrototype prototype;
            prototype.texture = PPtr<Texture2D>(texture(64, kTexFormatRGBA32, layer));
            splats.GetSplatPrototypes().push_back(prototype);
        }
        splats.GetAlphaTextures().push_back(PPtr<Texture2D>(texture(512, kTexFormatARGB32, 9)));
        splats.SetAlphamapResolution(512);
        splats.SetBaseMapResolution(512);
        return terrain;
    }();
    return *s_Terrain;
}

void BM_RecalculateBasemap(benchmark::State& state)
{
    SplatDatabase& splats = BasemapTerrain().GetSplatDatabase();
    for (auto _ : state)
        splats.RecalculateBasemap(false);
}
BENCHMARK(BM_RecalculateBasemap)->Unit(benchmark::kMicrosecond);

// The same texels and weights read as plainly as can be: four fetches and four weights per
// base-map texel, summed.
void BM_PlainFourFetchesPerTexel(benchmark::State& state)
{
    constexpr int kSize = 512;
    std::vector<uint32_t> layers(4 * 64 * 64);
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i] = uint32_t(i * 2654435761u);
    std::vector<uint8_t> weights(size_t(kSize) * kSize * 4, 64);
    std::vector<uint32_t> out(size_t(kSize) * kSize);
    for (auto _ : state)
    {
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c)
            {
                uint32_t sum = 0;
                const uint8_t* w = &weights[(size_t(r) * kSize + c) * 4];
                for (int i = 0; i < 4; ++i)
                {
                    const uint32_t texel = layers[size_t(i) * 4096 + size_t((r * 3) & 63) * 64 + size_t((c * 3) & 63)];
                    sum += ((((texel & 0xFF00FFu) * w[i]) >> 8) & 0xFF00FFu) | ((((texel >> 8) & 0xFF00FFu) * w[i]) & 0xFF00u);
                }
                out[size_t(r) * kSize + c] = sum;
            }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainFourFetchesPerTexel)->Unit(benchmark::kMicrosecond);
} // namespace
