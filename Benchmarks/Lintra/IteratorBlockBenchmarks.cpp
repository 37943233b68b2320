// A C++20-coroutine iterator block advanced a million times against the hand-written
// enumerator it replaces, in the same run and through the same interface call the engine's
// coroutine steps make; the collector's byte count shows that no step allocates.
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <benchmark/benchmark.h>

using System::Collections::IEnumerator;

namespace
{
constexpr int32_t kSteps = 1000000;

struct StepOwner : lintra::Object
{
    LINTRA_OBJECT(StepOwner, lintra::Object)
    int32_t steps;
};

// `for (i = 0; i < limit; ++i) { owner.steps++; yield return null; }` by hand.
struct HandWrittenCount : lintra::Object
{
    LINTRA_OBJECT(HandWrittenCount, lintra::Object)
    StepOwner* owner;
    int32_t step;
    int32_t limit;

    bool MoveNext()
    {
        if (step >= limit)
            return false;
        ++step;
        ++lintra::NotNull(owner)->steps;
        return true;
    }
    lintra::Object* get_Current() { return nullptr; }
    void Reset() { step = 0; }
};

System::Collections::IteratorBlock CoroutineCount(StepOwner* owner, int32_t limit)
{
    for (int32_t i = 0; i < limit; ++i)
    {
        ++lintra::NotNull(owner)->steps;
        co_yield nullptr;
    }
}

// clang-format off
LINTRA_CLASS(StepOwner, "Assembly-CSharp.dll", "Bench", "StepOwner", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(steps, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(HandWrittenCount, "Assembly-CSharp.dll", "Bench", "HandWrittenCount", lintra::Object, lintra::kClassNotPublic)
    LINTRA_FIELD(owner, lintra::kFieldPrivate)
    LINTRA_FIELD(step, lintra::kFieldPrivate)
    LINTRA_FIELD(limit, lintra::kFieldPrivate)
    LINTRA_IMPLEMENTS(IEnumerator)
    LINTRA_METHOD(MoveNext, lintra::kMethodPublic)
    LINTRA_METHOD(get_Current, lintra::kMethodPublic)
    LINTRA_METHOD(Reset, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

StepOwner* Start()
{
    RuntimeInitialize();
    // The interface and the iterator block's class come with the class library.
    System::RegisterClassLibrary();
    lintra::Initialize("Lintra Benchmark Domain");
    return lintra::New<StepOwner>(&lintra::ClassStorage<StepOwner>());
}

template <class Make>
void Advance(benchmark::State& state, Make make)
{
    StepOwner* owner = Start();
    size_t bytes = 0;
    for (auto _ : state)
    {
        IEnumerator* enumerator = make(owner);
        const size_t before = GC_get_total_bytes();
        while (LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator))
            benchmark::DoNotOptimize(LINTRA_INTERFACE_CALL(IEnumerator, get_Current, enumerator));
        bytes += GC_get_total_bytes() - before;
    }
    benchmark::DoNotOptimize(owner->steps);
    state.counters["steps_per_iteration"] = static_cast<double>(kSteps);
    state.counters["bytes_per_step"] =
        static_cast<double>(bytes) / (static_cast<double>(kSteps) * static_cast<double>(state.iterations()));
}

void BM_HandWrittenEnumeratorMillionSteps(benchmark::State& state)
{
    Advance(state, [](StepOwner* owner) {
        auto* count = lintra::New<HandWrittenCount>(&lintra::ClassStorage<HandWrittenCount>());
        count->owner = owner;
        count->limit = kSteps;
        return reinterpret_cast<IEnumerator*>(count);
    });
}
BENCHMARK(BM_HandWrittenEnumeratorMillionSteps)->Unit(benchmark::kMillisecond);

void BM_CoroutineIteratorBlockMillionSteps(benchmark::State& state)
{
    Advance(state, [](StepOwner* owner) -> IEnumerator* { return CoroutineCount(owner, kSteps); });
}
BENCHMARK(BM_CoroutineIteratorBlockMillionSteps)->Unit(benchmark::kMillisecond);
} // namespace
