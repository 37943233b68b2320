// 500 rigidbodies in a scene of their own, kept awake (sleeping off) as they tumble on a floor and
// on each other with contact reports asked for: the manager's fixed step (simulate, pose
// write-back, collision messages) against the kit's simulate, flushStream and fetchResults alone
// on the same scene. And the mesh collider's cooking of a 10,000-triangle grid (extraction,
// welding, cooking, the kit mesh) against the kit building its tree from the same cooked triangles.
#include "Modules/Physics/MeshCollider.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Physics/Rigidbody.h"

#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kBodies = 500;
constexpr int kGridColumns = 100;
constexpr int kGridRows = 50;

struct BodiesFixture
{
    BodiesFixture()
    {
        InitializeManagerClassIDs();
        PhysicsManager::InitializeClass();
        if (GetGlobalManagerIfExists(kTimeManagerSlot) == nullptr)
        {
            auto* time = static_cast<TimeManager*>(
                ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
            SetGlobalManager(kTimeManagerSlot, time);
        }
        if (GetPhysicsManagerIfExists() == nullptr)
        {
            auto* manager = static_cast<PhysicsManager*>(
                ClassRegistry::CreateObject(PhysicsManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
            SetGlobalManager(kPhysicsManagerSlot, manager);
            manager->Awaken(AwakeMode::ManagerFromCode);
        }
        // Bodies that never fall asleep keep every step's work the same.
        GetDynamicsSDK()->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0.0f);
        GetDynamicsSDK()->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0.0f);
        GameObject* floor = CreateGameObjectWithComponents("Floor", "Transform", "BoxCollider", nullptr);
        floor->GetTransform()->SetPosition(Vector3f(500.0f, -0.5f, 500.0f));
        floor->GetTransform()->SetLocalScale(Vector3f(60.0f, 1.0f, 60.0f));
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject* box = CreateGameObjectWithComponents("Box", "Transform", "BoxCollider", "Rigidbody", nullptr);
            box->GetTransform()->SetPosition(
                Vector3f(480.0f + static_cast<float>(i % 20) * 2.0f, 0.5f + static_cast<float>(i / 100) * 1.05f,
                         480.0f + static_cast<float>((i / 20) % 5) * 2.0f));
            auto* body = static_cast<Rigidbody*>(box->FindComponentExact(Rigidbody::kClassID));
            // As for a script handling "OnCollisionEnter": starts and ends are reported.
            body->SetSupportedMessages(2);
            body->SetAngularVelocity(Vector3f(0.0f, 1.0f, 0.0f));
        }
        for (int i = 0; i < 20; ++i)
            GetPhysicsManager().FixedStep();
    }
};

BodiesFixture& Bodies()
{
    static BodiesFixture bodies;
    return bodies;
}

void BM_KitSimulate500Bodies(benchmark::State& state)
{
    Bodies();
    NxScene& scene = *GetDynamicsScene();
    for (auto _ : state)
    {
        scene.simulate(0.02f);
        scene.flushStream();
        scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
        // What the kit reported is dropped as the manager's step would send it.
        GetPhysicsManager().ProcessRecordedMessages();
    }
}
BENCHMARK(BM_KitSimulate500Bodies)->Unit(benchmark::kMicrosecond);

void BM_FixedStep500Bodies(benchmark::State& state)
{
    Bodies();
    PhysicsManager& manager = GetPhysicsManager();
    for (auto _ : state)
        manager.FixedStep();
}
BENCHMARK(BM_FixedStep500Bodies)->Unit(benchmark::kMicrosecond);

Mesh& GridMesh()
{
    static Mesh* mesh = [] {
        auto* made =
            static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        made->Reset();
        MeshGeometry geometry;
        for (int z = 0; z <= kGridRows; ++z)
            for (int x = 0; x <= kGridColumns; ++x)
                geometry.positions.push_back(Vector3f(static_cast<float>(x), 0.01f * static_cast<float>((x * z) % 7),
                                                      static_cast<float>(z)));
        std::vector<uint16_t> triangles;
        for (int z = 0; z < kGridRows; ++z)
            for (int x = 0; x < kGridColumns; ++x)
            {
                const auto corner = static_cast<uint16_t>(z * (kGridColumns + 1) + x);
                const auto above = static_cast<uint16_t>(corner + kGridColumns + 1);
                triangles.insert(triangles.end(), {corner, above, static_cast<uint16_t>(corner + 1),
                                                   static_cast<uint16_t>(corner + 1), above,
                                                   static_cast<uint16_t>(above + 1)});
            }
        geometry.subMeshes = {triangles};
        AssignMeshGeometry(*made, geometry);
        return made;
    }();
    return *mesh;
}

void BM_MeshColliderCook10000Triangles(benchmark::State& state)
{
    Bodies();
    Mesh& mesh = GridMesh();
    NxPhysicsSDK& sdk = *GetDynamicsSDK();
    for (auto _ : state)
    {
        void* kitMesh = MeshCollider::CreateKitMesh(mesh, false, Matrix3x3f(), 1);
        if (kitMesh == nullptr)
            state.SkipWithError("cooking failed");
        else
            sdk.releaseTriangleMesh(*static_cast<NxTriangleMesh*>(kitMesh));
    }
}
BENCHMARK(BM_MeshColliderCook10000Triangles)->Unit(benchmark::kMicrosecond);

void BM_KitTreeBuild10000Triangles(benchmark::State& state)
{
    Bodies();
    NxMemoryStream cooked;
    if (!MeshCollider::CookMesh(GridMesh(), false, Matrix3x3f(), 1, cooked))
        state.SkipWithError("cooking failed");
    NxPhysicsSDK& sdk = *GetDynamicsSDK();
    for (auto _ : state)
    {
        NxTriangleMesh* mesh = sdk.createTriangleMesh(cooked);
        benchmark::DoNotOptimize(mesh);
        if (mesh != nullptr)
            sdk.releaseTriangleMesh(*mesh);
    }
}
BENCHMARK(BM_KitTreeBuild10000Triangles)->Unit(benchmark::kMicrosecond);
} // namespace
