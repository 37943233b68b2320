// Carving on a scene of 8 x 8 tiles (about one cell in eight blocked, hilly) with the crowd bound.
// BM_MovingDoorRecarve times the hitch of a moving door: one carving obstacle over the corner of
// four tiles moves beyond its threshold and the manager's step restores those four tiles from the
// set, carves them, attaches them (linking them to their neighbours) and has the run-time links
// rebuilt. BM_RestoreFourTilesUncarved is its reference: restoring and attaching the same four
// tiles as baked. BM_StillCarvingObstacles times a step with 100 carving obstacles elsewhere that
// did not move: no tile work ("tiles" counts slots whose reference changed) and, as every
// benchmark here, the "allocations" counter counts the timed work's engine allocations.

#include "Benchmarks/Navigation/NavBenchmarkGrid.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Modules/Navigation/Scene/NavigationClasses.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kCarvingTiles = 8;
constexpr int kStillObstacles = 100;
// The door stands on the corner where tiles (0, 0), (1, 0), (0, 1) and (1, 1) meet.
constexpr float kDoorX = navbench::kTileSize;
constexpr float kDoorZ = navbench::kTileSize;
constexpr int32_t kDoorSlots[] = {0, 1, kCarvingTiles, kCarvingTiles + 1};

NavMeshObstacle& AddObstacle(const Vector3f& at, const Vector3f& halfSize)
{
    GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Obstacle", false, 0, "Transform", nullptr);
    gameObject->GetTransform()->SetPosition(at);
    auto* obstacle = static_cast<NavMeshObstacle*>(AddComponentByName(*gameObject, "NavMeshObstacle", nullptr));
    obstacle->SetRadius(halfSize.x);
    obstacle->SetHeight(halfSize.y);
    obstacle->SetCarving(true);
    gameObject->Activate();
    obstacle->Awaken(AwakeMode::CreatedFromCode);
    return *obstacle;
}

class CarvingScene
{
public:
    CarvingScene()
    {
        // The program's start-up registered the classes; they start as in the player.
        if (GetMessageHandlerTable() == nullptr)
        {
            CreateMessageTables();
            InitializeManagerClassIDs();
            ClassRegistry::RunInitializeClassCallbacks();
            BuildMessageTables();
        }
        const std::vector<uint8_t> set = navbuilder::WriteGridSet(navbench::ScatteredGrid(kCarvingTiles));
        m_mesh = static_cast<NavMesh*>(
            ClassRegistry::CreateObject(NavMesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_mesh->SetMeshData(set.data(), set.size());
        auto* settings = static_cast<NavMeshSettings*>(
            ClassRegistry::CreateObject(NavMeshSettings::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kNavMeshSettingsSlot, settings);
        settings->SetNavMesh(PPtr<NavMesh>(m_mesh));
        settings->Awaken(AwakeMode::CreatedFromCode);
        m_door = &AddObstacle(Vector3f(kDoorX, navbench::SurfaceHeight(kDoorX, kDoorZ), kDoorZ), Vector3f(1.5f, 1.0f, 1.5f));
        // Crates over the far tiles, columns 3 to 7.
        for (int i = 0; i < kStillObstacles; ++i)
        {
            const float x = 26.0f + 3.7f * static_cast<float>(i % 10);
            const float z = 2.0f + 6.1f * static_cast<float>(i / 10);
            AddObstacle(Vector3f(x, navbench::SurfaceHeight(x, z), z), Vector3f(0.4f, 1.0f, 0.4f));
        }
        manager().Step(0.0f);
    }

    static NavMeshManager& manager() { return *GetNavMeshManager(); }
    dtNavMesh& store() { return *m_mesh->GetTileStore(); }
    const DynamicArray<uint8_t>& set() const { return m_mesh->GetMeshData(); }

    // A little to and fro, beyond the threshold of 0 every time.
    void nudgeDoor()
    {
        m_step = -m_step;
        Transform& transform = *m_door->GetGameObject()->GetTransform();
        transform.SetPosition(transform.GetPosition() + Vector3f(m_step, 0.0f, 0.0f));
    }

private:
    NavMesh* m_mesh = nullptr;
    NavMeshObstacle* m_door = nullptr;
    float m_step = 0.1f;
};

CarvingScene& SharedCarvingScene()
{
    static CarvingScene s_Scene;
    return s_Scene;
}

template <class Work>
void TimeWork(benchmark::State& state, Work work)
{
    CarvingScene& scene = SharedCarvingScene();
    navbench::AllocationWatch allocations;
    navbench::AllocationWatch::reset();
    int64_t tilesChanged = 0;
    for (auto _ : state)
    {
        std::vector<PolyRef> before;
        state.PauseTiming();
        for (int32_t slot = 0; slot < scene.store().slotCount(); ++slot)
            before.push_back(scene.store().tileRefOf(scene.store().tileAt(slot)));
        state.ResumeTiming();
        allocations.start();
        work(scene);
        allocations.stop();
        state.PauseTiming();
        for (int32_t slot = 0; slot < scene.store().slotCount(); ++slot)
            tilesChanged += scene.store().tileRefOf(scene.store().tileAt(slot)) != before[static_cast<size_t>(slot)] ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["allocations"] = static_cast<double>(navbench::AllocationWatch::count());
    state.counters["tiles"] = benchmark::Counter(static_cast<double>(tilesChanged), benchmark::Counter::kAvgIterations);
}

void BM_MovingDoorRecarve(benchmark::State& state)
{
    TimeWork(state, [](CarvingScene& scene) {
        scene.nudgeDoor();
        CarvingScene::manager().Step(0.0f);
    });
}
BENCHMARK(BM_MovingDoorRecarve)->Unit(benchmark::kMicrosecond);

void BM_RestoreFourTilesUncarved(benchmark::State& state)
{
    TimeWork(state, [](CarvingScene& scene) {
        for (int32_t slot : kDoorSlots)
            scene.store().restoreTileFromSet(scene.set().data(), static_cast<int32_t>(scene.set().size()), slot);
    });
    // The door's tiles carved again for whatever runs next.
    SharedCarvingScene().nudgeDoor();
    CarvingScene::manager().Step(0.0f);
}
BENCHMARK(BM_RestoreFourTilesUncarved)->Unit(benchmark::kMicrosecond);

void BM_StillCarvingObstacles(benchmark::State& state)
{
    TimeWork(state, [](CarvingScene&) { CarvingScene::manager().Step(0.0f); });
}
BENCHMARK(BM_StillCarvingObstacles)->Unit(benchmark::kMicrosecond);
} // namespace
