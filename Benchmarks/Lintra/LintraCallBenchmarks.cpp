// Calls into translated code: what an invoker call costs and allocates, and a direct translated
// call set against a C++ virtual call in the same run.
#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <benchmark/benchmark.h>

#include <type_traits>

namespace
{
struct Calculator : lintra::Object
{
    LINTRA_OBJECT(Calculator, lintra::Object)
    int32_t bias;
    // Out of line, as a call into another translation unit of translated code is.
    [[gnu::noinline]] int32_t AddThree(int32_t a, int32_t b, int32_t c) { return a + b + c + bias; }
    [[gnu::noinline]] void Accumulate(int32_t a, int32_t b, int32_t c) { bias += a + b + c; }
};

// clang-format off
LINTRA_CLASS(Calculator, "Assembly-CSharp.dll", "Bench", "Calculator", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(bias, lintra::kFieldPublic)
    LINTRA_METHOD(AddThree, lintra::kMethodPublic)
    LINTRA_METHOD(Accumulate, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

// The same method as an ordinary C++ virtual.
struct NativeBase
{
    virtual ~NativeBase() = default;
    virtual int32_t AddThree(int32_t a, int32_t b, int32_t c) = 0;
};
struct NativeCalculator : NativeBase
{
    int32_t bias = 0;
    [[gnu::noinline]] int32_t AddThree(int32_t a, int32_t b, int32_t c) override { return a + b + c + bias; }
};

constexpr int kCallsPerIteration = 1000;

Calculator* StartAndMakeCalculator()
{
    RuntimeInitialize();
    lintra::Initialize("Lintra Benchmark Domain");
    static const uint32_t handle = lintra::GCHandleNew(lintra::NewObject(&lintra::ClassStorage<Calculator>()));
    return static_cast<Calculator*>(lintra::GCHandleGetTarget(handle));
}

// Bytes the collector hands out for one boxed Int32.
double BoxBytes()
{
    constexpr int kBoxes = 100000;
    const size_t before = GC_get_total_bytes();
    for (int i = 0; i < kBoxes; ++i)
    {
        int32_t value = i;
        benchmark::DoNotOptimize(lintra::Box(lintra::ClassOf<int32_t>(), &value, sizeof(value)));
    }
    return static_cast<double>(GC_get_total_bytes() - before) / kBoxes;
}

// The invoker of a method with three value arguments: the only allocation is the boxed result,
// so "bytes_per_call" equals "box_bytes" and "bytes_beyond_box" is 0; a void method allocates
// nothing, and neither does a value result written into the caller's storage.
template <auto Method, bool IntoCallerStorage = false>
void InvokerCall(benchmark::State& state)
{
    Calculator* calculator = StartAndMakeCalculator();
    const lintra::MethodInfo* method = lintra::MethodOf<Method>();
    int32_t a = 1, b = 2, c = 3;
    void* arguments[] = {&a, &b, &c};
    const double boxBytes =
        std::is_same_v<decltype(Method), int32_t (Calculator::*)(int32_t, int32_t, int32_t)> && !IntoCallerStorage
            ? BoxBytes()
            : 0.0;
    int32_t result = 0;
    void* storage = IntoCallerStorage ? &result : nullptr;
    size_t allocated = 0;
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        for (int i = 0; i < kCallsPerIteration; ++i)
        {
            lintra::Object* exception = nullptr;
            benchmark::DoNotOptimize(method->invoker(method, calculator, arguments, &exception, storage));
            benchmark::DoNotOptimize(result);
        }
        allocated += GC_get_total_bytes() - before;
    }
    const double calls = static_cast<double>(state.iterations()) * kCallsPerIteration;
    state.counters["bytes_per_call"] = static_cast<double>(allocated) / calls;
    state.counters["box_bytes"] = boxBytes;
    state.counters["bytes_beyond_box"] = static_cast<double>(allocated) / calls - boxBytes;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
}
BENCHMARK(InvokerCall<&Calculator::AddThree>)->Name("BM_InvokerCallThreeValueArgumentsBoxedResult");
BENCHMARK(InvokerCall<&Calculator::AddThree, true>)->Name("BM_InvokerCallThreeValueArgumentsIntoCallerStorage");
BENCHMARK(InvokerCall<&Calculator::Accumulate>)->Name("BM_InvokerCallThreeValueArgumentsVoid");

// Runs `call(i)` kCallsPerIteration times an iteration; `call` hides its callee from the
// optimiser itself.
template <class Call>
void RunCalls(benchmark::State& state, Call&& call)
{
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerIteration; ++i)
            benchmark::DoNotOptimize(call(i));
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

// A translated call of a known method: an ordinary non-virtual C++ call.
void BM_DirectTranslatedCall(benchmark::State& state)
{
    Calculator* calculator = StartAndMakeCalculator();
    RunCalls(state, [&](int i) {
        benchmark::DoNotOptimize(calculator);
        return calculator->AddThree(i, 2, 3);
    });
}
BENCHMARK(BM_DirectTranslatedCall);

// A call through the method's direct entry (what virtual and interface dispatch end in).
void BM_DirectEntryThroughMethodInfo(benchmark::State& state)
{
    Calculator* calculator = StartAndMakeCalculator();
    using Direct = int32_t (*)(lintra::Object*, int32_t, int32_t, int32_t);
    Direct direct = reinterpret_cast<Direct>(lintra::MethodOf<&Calculator::AddThree>()->direct);
    RunCalls(state, [&](int i) {
        benchmark::DoNotOptimize(direct);
        return direct(calculator, i, 2, 3);
    });
}
BENCHMARK(BM_DirectEntryThroughMethodInfo);

// The yardstick: a C++ virtual call the compiler cannot devirtualise.
void BM_CppVirtualCall(benchmark::State& state)
{
    NativeCalculator calculator;
    NativeBase* object = &calculator;
    RunCalls(state, [&](int i) {
        benchmark::DoNotOptimize(object);
        return object->AddThree(i, 2, 3);
    });
}
BENCHMARK(BM_CppVirtualCall);
} // namespace
