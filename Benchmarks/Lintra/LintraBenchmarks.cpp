#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct SmallObject : lintra::Object
{
    LINTRA_OBJECT(SmallObject, lintra::Object)
    int32_t value;
    lintra::Object* next;
};

// clang-format off
LINTRA_CLASS(SmallObject, "Assembly-CSharp.dll", "Bench", "SmallObject", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(value, lintra::kFieldPublic)
    LINTRA_FIELD(next, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

void StartRuntime()
{
    RuntimeInitialize();
    lintra::Initialize("Lintra Benchmark Domain");
}

// A million small objects, then the full collection that reclaims them.
void BM_AllocateMillionSmallObjectsAndCollect(benchmark::State& state)
{
    StartRuntime();
    lintra::ClassInfo* klass = &lintra::ClassStorage<SmallObject>();
    for (auto _ : state)
    {
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(lintra::NewObject(klass));
        lintra::CollectGarbage();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_AllocateMillionSmallObjectsAndCollect)->Unit(benchmark::kMillisecond);

void BM_FullCollectionOnly(benchmark::State& state)
{
    StartRuntime();
    for (auto _ : state)
        lintra::CollectGarbage();
}
BENCHMARK(BM_FullCollectionOnly)->Unit(benchmark::kMillisecond);

// A million lookups by name of classes whose handles callers cache (the shape of the
// common-class table and the script cache filling).
void BM_MillionClassLookupsByName(benchmark::State& state)
{
    StartRuntime();
    lintra::Image* corlib = lintra::GetCorlib();
    const char* names[] = {"Object", "String", "Int32", "Single", "Exception", "Type", "Array", "Boolean"};
    for (auto _ : state)
    {
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(lintra::ClassFromName(corlib, "System", names[i & 7]));
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MillionClassLookupsByName)->Unit(benchmark::kMillisecond);
} // namespace
