// A scene of 10,000 objects (5,000 game objects with their transforms) loaded from memory as a
// downloaded bundle's scene is, every game-object, component, parent and child link followed,
// and unloaded again: with the class check of references read from files and, in the same run,
// without it. The two times are compared (the check is meant to cost within 3%).
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TaggedObjectRef.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SampleLevel.h"
#include "Tools/Fixtures/MemoryFileLoading.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kScenePairs = 5000;
constexpr const char* kPath = "CAB-bench-scene";

const MemoryFileBlocks& SceneBlocks()
{
    static std::unique_ptr<MemoryFileBlocks> blocks;
    if (blocks == nullptr)
    {
        if (GetPersistentManagerPtr() == nullptr)
        {
            ClassRegistry::RunInitializeClassCallbacks();
            InitializeManagerClassIDs();
            InitPersistentManager();
        }
        blocks = std::make_unique<MemoryFileBlocks>(WriteSampleLevel("Bench", kScenePairs - 2));
    }
    return *blocks;
}

// Every link once: what a scene's first frame follows.
void FollowLinks(const std::vector<int32_t>& loaded)
{
    for (int32_t instanceID : loaded)
    {
        Object* object = FindObjectByInstanceID(instanceID);
        if (object == nullptr)
            continue;
        if (object->GetClassID() == GameObject::kClassID)
        {
            GameObject& gameObject = static_cast<GameObject&>(*object);
            for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
                benchmark::DoNotOptimize(gameObject.GetComponentAtIndex(i));
        }
        else if (object->GetClassID() == Transform::kClassID)
        {
            Transform& transform = static_cast<Transform&>(*object);
            benchmark::DoNotOptimize(transform.GetGameObject());
            benchmark::DoNotOptimize(transform.GetParent());
            for (size_t i = 0; i < transform.GetChildCount(); ++i)
                benchmark::DoNotOptimize(transform.ChildAt(i));
        }
    }
}

void BM_LoadSceneFollowingLinks(benchmark::State& state)
{
    const bool checks = state.range(0) != 0;
    const MemoryFileBlocks& blocks = SceneBlocks();
    SetReferenceClassChecks(checks);
    size_t objects = 0;
    for (auto _ : state)
    {
        const std::vector<int32_t> loaded = memory_file_loading::Load(kPath, blocks);
        FollowLinks(loaded);
        objects = loaded.size();
        state.PauseTiming();
        memory_file_loading::Unload(kPath, loaded);
        state.ResumeTiming();
    }
    SetReferenceClassChecks(true);
    state.counters["objects"] = static_cast<double>(objects);
    state.SetLabel(checks ? "with reference class checks" : "without reference class checks");
}
} // namespace

// Alternating, so that both see the same machine load.
BENCHMARK(BM_LoadSceneFollowingLinks)
    ->ArgName("checks")
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
