// The terrain's queries over a 513-sample terrain (2 m a cell, 600 m high): 10,000
// Terrain.SampleHeight calls from a script (each through the component's instance check and its
// internal call) against TerrainInstance::SampleHeight of the same points, in the same run, the
// script's calls allocating nothing ("managed_bytes" and "engine_allocations" stay 0); and 10,000
// downward rays onto the terrain's collider against the same rays onto a triangle-mesh shape of
// its triangles (the shape a mesh collider makes; a mesh of 263,169 vertices needs 32-bit indices,
// which the kit takes directly), through the kit's closest-shape ray cast. The targets are 3 times
// and 1.5 times the references.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Terrain/TerrainCollider.h"
#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/TerrainInstance.h"
#include "Modules/Terrain/TerrainManager.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxCooking.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxStream.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Terrain/Terrain.h"
#include "ScriptingAPI/Terrain/TerrainData.h"

#include <benchmark/benchmark.h>
#include <gc.h>

#include <random>
#include <vector>

namespace
{
constexpr int32_t kLevels = 5;
constexpr int kQueries = 10000;
constexpr float kSize = 1024.0f;
// The mesh of the same triangles stands beside the terrain, out of the terrain's rays' way.
constexpr float kMeshOffset = 4096.0f;

int64_t s_EngineAllocations = 0;
void CountEngineAllocation(size_t, MemoryLabel)
{
    ++s_EngineAllocations;
}

struct BenchTerrain
{
    KestoEngine::Terrain* script = nullptr;
    TerrainInstance* instance = nullptr;
    std::vector<Vector3f> points;
};

// The managed runtime with the engine's bindings, the physics world, the terrain manager, the
// hills as a scripting terrain with its collider, the mesh shape of its triangles and the points;
// made once.
BenchTerrain& Bench()
{
    static BenchTerrain s_Bench = [] {
        StartBenchScriptEngine({"KestoEngine.dll"});
        PhysicsManager::InitializeClass();
        if (GetITerrainManager() == nullptr)
            CreateTerrainManager();
        auto* data = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        data->SetName("Bench Hills");
        FillHillHeights(data->GetHeightmap(), kLevels, Vector3f(2.0f, 600.0f, 2.0f));

        BenchTerrain bench;
        auto* gameObject = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        gameObject->ctor(lintra::NewStringUTF8("Bench Terrain"));
        bench.script = gameObject->AddComponent<KestoEngine::Terrain>();
        bench.script->set_terrainData(lintra::Cast<KestoEngine::TerrainData>(GetOrCreateScriptingWrapper(data)));
        bench.script->OnEnable();
        bench.instance = reinterpret_cast<TerrainInstance*>(bench.script->get_InstanceObject());

        GameObject* colliderObject = CreateGameObjectWithComponents("Bench Terrain Collider", "Transform", nullptr);
        AddComponentsByNames(*colliderObject, "TerrainCollider", nullptr);
        static_cast<TerrainCollider*>(colliderObject->FindComponentExact(TerrainCollider::kClassID))
            ->SetTerrainData(PPtr<TerrainData>(data));

        // The heightmap's cells split along their (x, z)-(x + 1, z + 1) diagonal, as the field's are.
        const Heightmap& heightmap = data->GetHeightmap();
        const int32_t side = heightmap.GetWidth();
        std::vector<NxVec3> vertices;
        for (int32_t x = 0; x < side; ++x)
            for (int32_t z = 0; z < side; ++z)
                vertices.push_back(NxVec3{kMeshOffset + 2.0f * float(x), heightmap.GetHeight(x, z), 2.0f * float(z)});
        std::vector<uint32_t> triangles;
        const auto at = [side](int32_t x, int32_t z) { return uint32_t(x * side + z); };
        for (int32_t x = 0; x + 1 < side; ++x)
            for (int32_t z = 0; z + 1 < side; ++z)
                triangles.insert(triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1),
                                                   at(x + 1, z)});
        NxTriangleMeshDesc mesh;
        mesh.numVertices = uint32_t(vertices.size());
        mesh.points = vertices.data();
        mesh.numTriangles = uint32_t(triangles.size() / 3);
        mesh.triangles = triangles.data();
        NxMemoryStream cooked;
        NxShapeDesc shape;
        shape.type = NxShapeType::TriangleMesh;
        shape.mesh = NxCookTriangleMesh(mesh, cooked) ? GetDynamicsSDK()->createTriangleMesh(cooked) : nullptr;
        NxActorDesc actor;
        actor.shapes = &shape;
        actor.shapeCount = 1;
        if (shape.mesh != nullptr)
            GetDynamicsScene()->createActor(actor);

        std::mt19937 random(176);
        std::uniform_real_distribution<float> across(0.5f, kSize - 0.5f);
        for (int i = 0; i < kQueries; ++i)
            bench.points.push_back(Vector3f(across(random), 0.0f, across(random)));
        return bench;
    }();
    return s_Bench;
}

void BM_ScriptSampleHeight(benchmark::State& state)
{
    BenchTerrain& bench = Bench();
    std::vector<KestoEngine::Vector3> points;
    for (const Vector3f& p : bench.points)
        points.push_back(KestoEngine::Vector3(p.x, p.y, p.z));
    const size_t managedBefore = GC_get_total_bytes();
    s_EngineAllocations = 0;
    SetAllocationObserver(&CountEngineAllocation);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const KestoEngine::Vector3& point : points)
            sum += bench.script->SampleHeight(point);
        benchmark::DoNotOptimize(sum);
    }
    SetAllocationObserver(nullptr);
    state.counters["engine_allocations"] = static_cast<double>(s_EngineAllocations);
    state.counters["managed_bytes"] = static_cast<double>(GC_get_total_bytes() - managedBefore);
}
BENCHMARK(BM_ScriptSampleHeight)->Unit(benchmark::kMicrosecond);

void BM_NativeSampleHeight(benchmark::State& state)
{
    BenchTerrain& bench = Bench();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Vector3f& point : bench.points)
            sum += bench.instance->SampleHeight(point);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NativeSampleHeight)->Unit(benchmark::kMicrosecond);

// Every ray straight down onto the shape at the point (shifted by `offset` in x); "hits" counts
// those that met it.
void CastDown(benchmark::State& state, float offset)
{
    BenchTerrain& bench = Bench();
    const NxScene& scene = *GetDynamicsScene();
    int hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (const Vector3f& point : bench.points)
        {
            const NxRay ray{NxVec3{point.x + offset, 1000.0f, point.z}, NxVec3{0.0f, -1.0f, 0.0f}};
            NxRaycastHit hit;
            hits += scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xFFFFFFFFu, kNxMaxF32) != nullptr ? 1 : 0;
        }
    }
    state.counters["hits"] = hits;
}

void BM_RaysOntoTerrainCollider(benchmark::State& state)
{
    CastDown(state, 0.0f);
}
BENCHMARK(BM_RaysOntoTerrainCollider)->Unit(benchmark::kMicrosecond);

void BM_RaysOntoMeshOfItsTriangles(benchmark::State& state)
{
    CastDown(state, kMeshOffset);
}
BENCHMARK(BM_RaysOntoMeshOfItsTriangles)->Unit(benchmark::kMicrosecond);
} // namespace
