// A script's text generator over a 100-character line: Populate answered from its cache (no
// layout, no allocation) against Populate after Invalidate with the engine's layout cache
// emptied (a layout every time) in the same run, and GetVertices into a reused list, which allocates nothing once the list has held the
// line. "allocations" counts the engine's allocations, "managed bytes" the collector's.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Text/TextGeneratorCache.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <vector>

namespace textgeneratorbindingbenchmarks
{
constexpr const char* kLine = "The quick brown fox jumps over the lazy dog while the engine lays out one hundred characters.";

std::atomic<int64_t> g_Allocations{0};

void CountAllocation(size_t, MemoryLabel)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}

// A script's generator, the line and its settings over a dynamic font of the built-in face.
struct TextBench
{
    KestoEngine::TextGenerator* generator = nullptr;
    lintra::String* line = nullptr;
    KestoEngine::TextGenerationSettings settings;
};

TextBench& Bench()
{
    static TextBench s_Bench = [] {
        if (!ClassRegistry::IsRegistered(116))
        {
            RegisterAllClasses();
            ClassRegistry::Initialize();
        }
        StartBenchScriptEngine({"KestoEngine.dll"});

        auto* texture = ConstructEngineObject<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
        AssignNewInstanceID(texture);
        texture->Reset();
        auto* font = ConstructEngineObject<Font>(kMemBaseObject, ObjectCreationMode::Default);
        AssignNewInstanceID(font);
        font->Reset();
        font->SetTexture(texture);
        std::ifstream file(GetBuiltinFontFilePath(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        font->SetDynamicFontData(bytes.data(), bytes.size(), 16);

        TextBench bench;
        bench.generator = KestoEngine::TextGenerator::New();
        bench.line = lintra::NewStringUTF8(kLine);
        bench.settings.font = lintra::Cast<KestoEngine::Font>(CreateOrGetScriptingWrapper(font));
        bench.settings.color = KestoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        bench.settings.lineSpacing = 1.0f;
        bench.settings.richText = true;
        bench.settings.generationExtents = KestoEngine::Vector2(300.0f, 200.0f);
        bench.settings.font->RequestCharactersInTexture(bench.line);
        bench.generator->Populate(bench.line, bench.settings);
        return bench;
    }();
    return s_Bench;
}

void Measure(benchmark::State& state, void (*step)(TextBench&))
{
    TextBench& bench = Bench();
    step(bench);
    g_Allocations = 0;
    const size_t before = GC_get_total_bytes();
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        step(bench);
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(g_Allocations.load()), benchmark::Counter::kAvgIterations);
    state.counters["managed bytes"] =
        benchmark::Counter(static_cast<double>(GC_get_total_bytes() - before), benchmark::Counter::kAvgIterations);
}

void BM_PopulateFromTheCache(benchmark::State& state)
{
    Measure(state, [](TextBench& bench) { benchmark::DoNotOptimize(bench.generator->Populate(bench.line, bench.settings)); });
}
BENCHMARK(BM_PopulateFromTheCache);

void BM_PopulateRegenerating(benchmark::State& state)
{
    Measure(state, [](TextBench& bench) {
        // Neither the script's cache nor the engine's layout cache answers.
        bench.generator->Invalidate();
        ClearTextGeneratorCache();
        benchmark::DoNotOptimize(bench.generator->Populate(bench.line, bench.settings));
    });
}
BENCHMARK(BM_PopulateRegenerating);

void BM_GetVerticesIntoAReusedList(benchmark::State& state)
{
    static lintra::List<KestoEngine::UIVertex>* s_List = lintra::List<KestoEngine::UIVertex>::New();
    Measure(state, [](TextBench& bench) { bench.generator->GetVertices(s_List); });
}
BENCHMARK(BM_GetVerticesIntoAReusedList);
} // namespace textgeneratorbindingbenchmarks
