// 1,000 script components with Update over 1,000 frames of the behaviour manager's Update pass:
// the per-frame path indexes the method cache and invokes on the stack, so after the first frame
// it allocates nothing on the managed heap and nothing through the engine's allocators.
#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace benchbehaviours
{
struct Spinner : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Spinner, KestoEngine::MonoBehaviour)
    int32_t frames;
    void Update() { ++frames; }
};

// clang-format off
LINTRA_CLASS(Spinner, "Assembly-CSharp.dll", "Bench", "Spinner", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(frames, lintra::kFieldPublic)
    LINTRA_METHOD(Update, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on
} // namespace benchbehaviours

namespace
{
constexpr int kBehaviourCount = 1000;
constexpr int kFrameCount = 1000;

void EnsureScripts()
{
    if (!lintra::IsInitialized())
        CreateRootScriptingDomain();
    if (GetMessageHandlerTable() == nullptr)
    {
        CreateMessageTables();
        BuildMessageTables();
    }
    GameObject::InitializeClass();
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    if (MonoManagerSingletonIfExists() == nullptr)
    {
        auto* manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        manager->GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
        manager->Awaken(AwakeMode::ManagerFromCode);
    }
}

uint64_t EngineLiveBlocks()
{
    uint64_t blocks = 0;
    MemoryHub& hub = GetMemoryHub();
    for (int i = 0; i < hub.GetAllocatorCount(); ++i)
        blocks += hub.GetAllocator(i)->GetNumberOfAllocations();
    return blocks;
}

uint64_t EnginePeakBytes()
{
    uint64_t bytes = 0;
    MemoryHub& hub = GetMemoryHub();
    for (int i = 0; i < hub.GetAllocatorCount(); ++i)
        bytes += hub.GetAllocator(i)->GetPeakAllocatedMemorySize();
    return bytes;
}

void BM_ScriptUpdatePass(benchmark::State& state)
{
    EnsureScripts();
    ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "Bench", "Spinner");
    MonoScript* script = CreateMonoScriptForClass(klass);
    GameObject* gameObject =
        static_cast<GameObject*>(ClassRegistry::CreateObject(GameObject::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    auto* transform = static_cast<Transform*>(
        ClassRegistry::CreateObject(Transform::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    gameObject->AddComponentEntry(transform);
    gameObject->Awaken(AwakeMode::LoadedOnDemand);
    transform->Awaken(AwakeMode::LoadedOnDemand);
    gameObject->SetActive(true);
    std::vector<MonoBehaviour*> behaviours;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(
            ClassRegistry::CreateObject(MonoBehaviour::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        gameObject->AddComponentEntry(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
        behaviour->Awaken(AwakeMode::CreatedFromCode);
        behaviours.push_back(behaviour);
    }
    // The first frame runs the start methods.
    GetBehaviourManager().Update();

    uint64_t managedBytes = 0;
    uint64_t liveBlockChange = 0;
    uint64_t peakChange = 0;
    for (auto _ : state)
    {
        const size_t managedBefore = GC_get_total_bytes();
        const uint64_t blocksBefore = EngineLiveBlocks();
        const uint64_t peakBefore = EnginePeakBytes();
        for (int frame = 0; frame < kFrameCount; ++frame)
            GetBehaviourManager().Update();
        managedBytes += GC_get_total_bytes() - managedBefore;
        liveBlockChange += EngineLiveBlocks() - blocksBefore;
        peakChange += EnginePeakBytes() - peakBefore;
    }
    state.counters["managed_bytes_per_frame"] =
        static_cast<double>(managedBytes) / static_cast<double>(state.iterations() * kFrameCount);
    state.counters["engine_live_block_change"] = static_cast<double>(liveBlockChange);
    state.counters["engine_peak_bytes_change"] = static_cast<double>(peakChange);
    state.counters["updates"] =
        static_cast<double>(static_cast<benchbehaviours::Spinner*>(behaviours.front()->GetInstance())->frames);
    state.SetItemsProcessed(state.iterations() * kFrameCount * kBehaviourCount);

    DestroyGameObjectHierarchy(*gameObject);
    DeleteObject(script);
}
BENCHMARK(BM_ScriptUpdatePass)->Unit(benchmark::kMillisecond);
} // namespace
