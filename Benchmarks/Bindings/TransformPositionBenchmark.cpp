// Translated code reading transform.position: each read is one cached-pointer load, one
// indirect call into the binding, the wrapper's cached native pointer and the world position.
// The binding is looked up by its signature on the first read only.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Core/Transform.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kReads = 1000000;

KestoEngine::Transform* MakeScriptTransform()
{
    static KestoEngine::Transform* s_Transform = nullptr;
    if (s_Transform != nullptr)
        return s_Transform;
    StartBenchScriptEngine({"KestoEngine.dll"});

    GameObject* gameObject = CreateGameObjectWithComponents("Bench", "Transform", nullptr);
    Transform* parent = CreateGameObjectWithComponents("BenchParent", "Transform", nullptr)->GetTransform();
    gameObject->GetTransform()->SetParent(parent);
    parent->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The native object keeps its wrapper alive.
    s_Transform = static_cast<KestoEngine::Transform*>(CreateOrGetScriptingWrapper(gameObject->GetTransform()));
    return s_Transform;
}

void BM_TransformPositionMillionReads(benchmark::State& state)
{
    KestoEngine::Transform* transform = MakeScriptTransform();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kReads; ++i)
            sum += transform->get_position().x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_TransformPositionMillionReads)->Unit(benchmark::kMillisecond);
} // namespace
