// One collection of unused assets over 50,000 objects (25,000 materials, each holding a
// texture) with a managed heap of 100,000 objects reachable from a static field, 12,500 of
// them the wrappers that keep half the materials alive. Every run deletes the other half, so
// the population is rebuilt (untimed) before each run.
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraObject.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace unloadbench
{
struct HeapRoot : lintra::Object
{
    LINTRA_OBJECT(HeapRoot, lintra::Object)
    static lintra::ArrayOf<lintra::Object*>* s_Objects;
};
lintra::ArrayOf<lintra::Object*>* HeapRoot::s_Objects = nullptr;

// clang-format off
LINTRA_CLASS(HeapRoot, "Assembly-CSharp.dll", "UnloadBenchmark", "HeapRoot", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_Objects, lintra::kFieldPublic)
LINTRA_END()
// clang-format on
} // namespace unloadbench

namespace
{
constexpr int kMaterialCount = 25000;
constexpr int kManagedObjectCount = 100000;

// A material as the collector sees it: class ID 21 holding one texture.
class BenchMaterial : public Object
{
public:
    BenchMaterial(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t GetClassID() const override { return 21; }
    void VirtualTransferRemap(PPtrRemapper& transfer) override { transfer.Transfer(m_Texture, "m_Texture"); }
    PPtr<Object> m_Texture;
};

void EnsureScriptManager()
{
    if (!lintra::IsInitialized())
        CreateRootScriptingDomain();
    if (GetMessageHandlerTable() == nullptr)
    {
        CreateMessageTables();
        BuildMessageTables();
    }
    if (GetPersistentManagerPtr() == nullptr)
        InitPersistentManager();
    MonoManager* manager = MonoManagerSingletonIfExists();
    if (manager == nullptr)
    {
        manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        manager->GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
        manager->Awaken(AwakeMode::ManagerFromCode);
    }
}

void Populate()
{
    ScriptingClass objectClass = ScriptingGetCorlib() != nullptr
                                     ? ScriptingClassFromName(ScriptingGetCorlib(), "System", "Object")
                                     : nullptr;
    auto* objects = lintra::NewArrayOf<lintra::Object*>(objectClass, kManagedObjectCount);
    unloadbench::HeapRoot::s_Objects = objects;
    int managed = 0;
    for (int i = 0; i < kMaterialCount; ++i)
    {
        Object* texture = ClassRegistry::CreateObject(28, 0, kMemBaseObject, ObjectCreationMode::Default);
        texture->SetPersistent(true);
        auto* material = ConstructEngineObject<BenchMaterial>(kMemBaseObject, ObjectCreationMode::Default);
        AssignNewInstanceID(material);
        material->SetPersistent(true);
        material->m_Texture = PPtr<Object>(texture);
        if (i % 2 == 0)
            objects->Elements()[managed++] = CreateOrGetScriptingWrapper(material);
    }
    while (managed < kManagedObjectCount)
        objects->Elements()[managed++] = lintra::NewObject(objectClass);
}

void ClearPopulation()
{
    unloadbench::HeapRoot::s_Objects = nullptr;
    std::vector<Object*> doomed;
    for (const auto& [instanceID, object] : *GetInstanceIDMap())
    {
        if (object->GetClassID() == 21 || object->GetClassID() == 28)
            doomed.push_back(object);
    }
    for (Object* object : doomed)
        DeleteObject(object);
}

void BM_UnloadUnusedAssets(benchmark::State& state)
{
    EnsureScriptManager();
    for (auto _ : state)
    {
        state.PauseTiming();
        Populate();
        state.ResumeTiming();
        const UnloadUnusedAssetsResult result = UnloadUnusedAssets(true);
        benchmark::DoNotOptimize(result.deleted);
        state.PauseTiming();
        if (result.deleted < kMaterialCount)
            state.SkipWithError("the unreferenced half was not deleted");
        ClearPopulation();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMaterialCount * 2);
}
BENCHMARK(BM_UnloadUnusedAssets)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
