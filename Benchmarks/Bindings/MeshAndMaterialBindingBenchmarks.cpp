// Scripts filling meshes and tinting materials: Mesh.vertices of 60,000 positions through the
// managed wrapper against the engine's own setter on the same array (the wrapper hands the
// managed array's elements over in place: no copy, and no allocation once the mesh has its
// size, which the "allocations" counter shows), and Material.SetColor by property ID through the
// wrapper against Material::SetColor called directly.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace
{
constexpr int kVertexCount = 60000;
constexpr int kColorSets = 100000;
constexpr const char* kTintShader =
    "Shader \"Bench/Tint\" { Properties { _Color (\"Main Color\", Color) = (1,1,1,1) } "
    "SubShader { Pass { SetTexture [_Dummy] { constantColor [_Color] combine constant } } } }";

std::atomic<int64_t> g_MeshBenchAllocations{0};

void CountMeshBenchAllocation(size_t, MemoryLabel)
{
    g_MeshBenchAllocations.fetch_add(1, std::memory_order_relaxed);
}

void StartMeshAndMaterialScripting()
{
    static const bool s_Started = [] {
        if (!ClassRegistry::IsRegistered(116))
        {
            RegisterAllClasses();
            ClassRegistry::Initialize();
        }
        StartBenchScriptEngine({"KestoEngine.dll"});
        return true;
    }();
    (void)s_Started;
}

lintra::ArrayOf<KestoEngine::Vector3>* Positions()
{
    static lintra::ArrayOf<KestoEngine::Vector3>* s_Positions = [] {
        auto* positions =
            lintra::NewArrayOf<KestoEngine::Vector3>(lintra::ClassOf<KestoEngine::Vector3>(), kVertexCount);
        for (int i = 0; i < kVertexCount; ++i)
            positions->Elements()[i] = KestoEngine::Vector3(static_cast<float>(i % 300), static_cast<float>(i / 300), 0);
        return positions;
    }();
    return s_Positions;
}

KestoEngine::Mesh* ScriptMesh()
{
    StartMeshAndMaterialScripting();
    static KestoEngine::Mesh* s_Mesh = [] {
        auto* mesh = lintra::New<KestoEngine::Mesh>(&lintra::ClassStorage<KestoEngine::Mesh>());
        mesh->ctor();
        mesh->set_vertices(Positions());
        return mesh;
    }();
    return s_Mesh;
}

void BM_MeshVerticesThroughWrapper(benchmark::State& state)
{
    KestoEngine::Mesh* mesh = ScriptMesh();
    lintra::ArrayOf<KestoEngine::Vector3>* positions = Positions();
    g_MeshBenchAllocations = 0;
    SetAllocationObserver(&CountMeshBenchAllocation);
    for (auto _ : state)
        mesh->set_vertices(positions);
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = static_cast<double>(g_MeshBenchAllocations.load());
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_MeshVerticesThroughWrapper)->Unit(benchmark::kMicrosecond);

void BM_MeshVerticesNativeSetter(benchmark::State& state)
{
    ::Mesh* mesh = ScriptingObjectToMesh(ScriptMesh());
    const auto* positions = reinterpret_cast<const Vector3f*>(Positions()->Elements());
    for (auto _ : state)
        mesh->SetVertices(positions, kVertexCount);
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_MeshVerticesNativeSetter)->Unit(benchmark::kMicrosecond);

KestoEngine::Material* ScriptMaterial()
{
    StartMeshAndMaterialScripting();
    static KestoEngine::Material* s_Material = [] {
        auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
        material->ctor(lintra::NewStringUTF8(kTintShader));
        return material;
    }();
    return s_Material;
}

void BM_MaterialSetColorByIDThroughWrapper(benchmark::State& state)
{
    KestoEngine::Material* material = ScriptMaterial();
    const int32_t colorID = FastPropertyName::FromString("_Color");
    for (auto _ : state)
    {
        for (int i = 0; i < kColorSets; ++i)
            material->SetColor(colorID, KestoEngine::Color(static_cast<float>(i & 255) / 255.0f, 0.5f, 0.25f, 1.0f));
    }
    state.SetItemsProcessed(state.iterations() * kColorSets);
}
BENCHMARK(BM_MaterialSetColorByIDThroughWrapper)->Unit(benchmark::kMillisecond);

void BM_MaterialSetColorDirect(benchmark::State& state)
{
    ::Material* material = ScriptingObjectToMaterial(ScriptMaterial());
    const int32_t colorID = FastPropertyName::FromString("_Color");
    for (auto _ : state)
    {
        for (int i = 0; i < kColorSets; ++i)
            material->SetColor(colorID, ColorRGBAf(static_cast<float>(i & 255) / 255.0f, 0.5f, 0.25f, 1.0f));
    }
    state.SetItemsProcessed(state.iterations() * kColorSets);
}
BENCHMARK(BM_MaterialSetColorDirect)->Unit(benchmark::kMillisecond);
} // namespace
