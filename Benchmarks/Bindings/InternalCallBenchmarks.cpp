// A million internal calls from translated code: through the cached binding slot (one load
// and one indirect call after the first lookup), set against a lookup by signature on every
// call, and the engine's equality of a live wrapper with null, the commonest call scripts make.
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/Object.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kCalls = 1000000;
constexpr const char* kSignature = "KestoBench.Calls::Add(System.Int32)";

int32_t Add(int32_t value)
{
    return value + 1;
}

void StartScripting()
{
    RegisterAllInternalCalls();
    RegisterInternalCall("KestoBench.Calls::Add", &Add);
    CreateRootScriptingDomain();
}

int32_t CallThroughSlot(int32_t value)
{
    using Function = int32_t (*)(int32_t);
    static Function s_Function = nullptr;
    return KestoEngine::BindInternalCall(s_Function, kSignature)(value);
}

void BM_CachedBinding(benchmark::State& state)
{
    StartScripting();
    for (auto _ : state)
    {
        int32_t value = 0;
        for (int i = 0; i < kCalls; ++i)
            value = CallThroughSlot(value);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_CachedBinding)->Unit(benchmark::kMillisecond);

void BM_LookupEveryCall(benchmark::State& state)
{
    StartScripting();
    using Function = int32_t (*)(int32_t);
    for (auto _ : state)
    {
        int32_t value = 0;
        for (int i = 0; i < kCalls; ++i)
            value = lintra::resolve_internal_call_as<Function>(kSignature)(value);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_LookupEveryCall)->Unit(benchmark::kMillisecond);

void BM_LiveWrapperComparedWithNull(benchmark::State& state)
{
    StartScripting();
    Object* native = ClassRegistry::CreateObject(Transform::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
    auto* wrapper = static_cast<KestoEngine::Object*>(ConnectScriptingWrapper(
        lintra::New<KestoEngine::Object>(&lintra::ClassStorage<KestoEngine::Object>()), native));
    for (auto _ : state)
    {
        int alive = 0;
        for (int i = 0; i < kCalls; ++i)
            alive += KestoEngine::Object::op_Inequality(wrapper, nullptr) ? 1 : 0;
        benchmark::DoNotOptimize(alive);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    DeleteObject(native);
}
BENCHMARK(BM_LiveWrapperComparedWithNull)->Unit(benchmark::kMillisecond);
} // namespace
