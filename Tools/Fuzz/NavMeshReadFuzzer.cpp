// libFuzzer driver for the navigation classes' readers: any bytes read as NavMeshLayers, a
// NavMesh, a NavMeshAgent, NavMeshSettings or an OffMeshLink must end within the input and write
// and read back to the same bytes. The bytes read as a NavMesh are then built into a tile store
// (a damaged set is refused with its error and leaves none) and loaded into the manager; an agent
// read from the same bytes joins the crowd at the holder's origin, is sent to a point the last
// bytes pick and stepped: it stays where numbers are finite, and unloading takes it out again.
#include "Tools/Fuzz/FuzzComponentHolder.h"
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Modules/Navigation/Scene/NavigationClasses.h"

#include <cmath>
#include <cstring>

namespace
{
GameObject* g_Holder = nullptr;

float FloatAt(const uint8_t* data, size_t size, size_t fromEnd)
{
    float value = 0.0f;
    if (size >= fromEnd)
        std::memcpy(&value, data + size - fromEnd, sizeof(value));
    return std::isfinite(value) ? std::fmod(value, 100.0f) : 0.0f;
}

void WalkOnReadMesh(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    auto* mesh = ConstructEngineObject<NavMesh>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(mesh);
    ReadFromSource(*mesh, source, size);
    mesh->Awaken(AwakeMode::LoadedOnDemand);
    NavMeshManager& manager = *GetNavMeshManager();
    manager.LoadNavMesh(mesh->GetTileStore(), mesh->GetHeightMeshQuery());
    if (mesh->GetTileStore() == nullptr && manager.GetCrowd() != nullptr)
        __builtin_trap();

    NavMeshAgent* agent = fuzz_component_holder::ReadOntoHolder<NavMeshAgent>(*g_Holder, data, size);
    if (agent->IsInCrowd())
    {
        agent->SetDestination(Vector3f(FloatAt(data, size, 12), FloatAt(data, size, 8), FloatAt(data, size, 4)));
        for (int i = 0; i < 4; ++i)
            manager.Step(0.1f);
        agent->GetRemainingDistance();
        const Vector3f at = g_Holder->GetTransform()->GetPosition();
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
            __builtin_trap();
    }
    mesh->Create();
    manager.UnloadNavMesh();
    if (agent->IsInCrowd())
        __builtin_trap();
    agent->SetEnabled(false);
    g_Holder->RemoveComponentAtIndex(g_Holder->GetComponentCount() - 1);
    DeleteObject(agent);
    g_Holder->GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    DeleteObject(mesh);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    // The settings' class start-up makes the manager the components join.
    fuzz_component_holder::RegisterClassesOnce();
    g_Holder = fuzz_component_holder::MakeGameObjectWithTransform(Vector3f(0.0f, 0.0f, 0.0f));
    g_Holder->SetActive(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<NavMeshLayers>(data, size);
    fuzz_object_read::ReadWriteRead<NavMesh>(data, size);
    fuzz_object_read::ReadWriteRead<NavMeshAgent>(data, size);
    fuzz_object_read::ReadWriteRead<NavMeshSettings>(data, size);
    fuzz_object_read::ReadWriteRead<OffMeshLink>(data, size);
    WalkOnReadMesh(data, size);
    return 0;
}
