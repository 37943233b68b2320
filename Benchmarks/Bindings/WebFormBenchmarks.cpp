// The bodies scripts post: a form with a 1 MiB binary part set against one memcpy of the same
// bytes into a new managed array, the least a body read anew each time costs (the body is
// assembled in one piece, so it should stay within twice that), and the URL encoding of 1 MiB
// set against a plain loop over the bytes that only classifies them.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "ScriptingAPI/Web/WWWForm.h"
#include "ScriptingAPI/Web/WWWTranscoder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr size_t kPartSize = 1 << 20;

void StartScriptingOnce()
{
    static const bool s_Started = [] {
        RegisterAllInternalCalls();
        CreateRootScriptingDomain();
        return true;
    }();
    (void)s_Started;
}

lintra::ArrayOf<uint8_t>* MixedBytes(size_t size)
{
    auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(size));
    // Mostly text that passes unescaped, with a blank and an escaped byte now and then.
    for (size_t i = 0; i < size; ++i)
        bytes->Elements()[i] = i % 16 == 0 ? ' ' : i % 23 == 0 ? '&' : static_cast<uint8_t>('a' + i % 26);
    return bytes;
}

void BM_FormDataWithABinaryPart(benchmark::State& state)
{
    StartScriptingOnce();
    auto* form = lintra::New<KestoEngine::WWWForm>(&lintra::ClassStorage<KestoEngine::WWWForm>());
    form->ctor();
    form->AddField(System::StringMembers::FromUTF8("name"), System::StringMembers::FromUTF8("scan 1"));
    form->AddBinaryData(System::StringMembers::FromUTF8("scan"), MixedBytes(kPartSize));
    for (auto _ : state)
        benchmark::DoNotOptimize(form->get_data());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPartSize));
}
BENCHMARK(BM_FormDataWithABinaryPart)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfThePart(benchmark::State& state)
{
    StartScriptingOnce();
    lintra::ArrayOf<uint8_t>* source = MixedBytes(kPartSize);
    for (auto _ : state)
    {
        auto* target = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(kPartSize));
        std::memcpy(target->Elements(), source->Elements(), kPartSize);
        benchmark::DoNotOptimize(target);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPartSize));
}
BENCHMARK(BM_MemcpyOfThePart)->Unit(benchmark::kMicrosecond);

void BM_URLEncode(benchmark::State& state)
{
    StartScriptingOnce();
    lintra::ArrayOf<uint8_t>* input = MixedBytes(kPartSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(KestoEngine::WWWTranscoder::URLEncode(input));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPartSize));
}
BENCHMARK(BM_URLEncode)->Unit(benchmark::kMicrosecond);

// The least any encoder does: one pass that decides for each byte whether it stays.
void BM_PlainByteLoop(benchmark::State& state)
{
    StartScriptingOnce();
    lintra::ArrayOf<uint8_t>* input = MixedBytes(kPartSize);
    std::vector<uint8_t> output(kPartSize);
    for (auto _ : state)
    {
        const uint8_t* in = input->Elements();
        for (size_t i = 0; i < kPartSize; ++i)
            output[i] = in[i] >= 33 && in[i] <= 126 ? in[i] : '+';
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPartSize));
}
BENCHMARK(BM_PlainByteLoop)->Unit(benchmark::kMicrosecond);
} // namespace
