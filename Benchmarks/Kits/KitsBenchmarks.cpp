// The script kits in the same run as their baselines: Flush of a 150-entry save against one
// plain write of the same bytes (the difference is the temporary file, its sync and the rename);
// a 200 KB JSON answer parsed into a tree against one scan over its bytes; and 1,000 running
// tweens stepped per frame, with the collector's byte count showing a frame allocates nothing.
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Kits/Prefs/PrefsStore.h"
#include "Kits/TweenKit/TweenManager.h"

#include <benchmark/benchmark.h>
#include <gc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

struct TweenBenchTarget : lintra::Object
{
    LINTRA_OBJECT(TweenBenchTarget, lintra::Object)
    float value;
};

// clang-format off
LINTRA_CLASS(TweenBenchTarget, "KestoBenchmarks.dll", "", "TweenBenchTarget", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(value, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

namespace
{
void StartRuntime()
{
    static const bool started = [] {
        Json::LinkJsonClasses();
        System::RegisterClassLibrary();
        lintra::Initialize("Kits Benchmark Domain");
        return true;
    }();
    (void)started;
}

std::string TemporaryFolder()
{
    char pattern[] = "/tmp/kesto-kits-bench-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    return folder != nullptr ? folder : "/tmp";
}

void FillSave(PrefsStore& store)
{
    for (int i = 0; i < 150; ++i)
    {
        const std::string key = "key" + std::to_string(i);
        switch (i % 4)
        {
        case 0:
            store.SetInt(key, i * 7);
            break;
        case 1:
            store.SetString(key, "text: value; " + std::to_string(i));
            break;
        case 2:
            store.SetFloat(key, static_cast<float>(i) * 0.25f);
            break;
        default:
            store.SetIntArray(key, {i, -1, i * 2, 4, 5, 6, 7});
            break;
        }
    }
}

void BM_PrefsFlush150Entries(benchmark::State& state)
{
    StartRuntime();
    const std::string folder = TemporaryFolder();
    PrefsStore store(folder, [](PrefsStore::Severity, const std::string&) {});
    FillSave(store);
    for (auto _ : state)
        store.Flush();
    state.counters["bytes"] = static_cast<double>(store.Serialize().size());
    std::remove((folder + PrefsStore::kFileName).c_str());
    ::rmdir(folder.c_str());
}
BENCHMARK(BM_PrefsFlush150Entries)->Unit(benchmark::kMillisecond);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state)
{
    StartRuntime();
    const std::string folder = TemporaryFolder();
    PrefsStore store(folder, [](PrefsStore::Severity, const std::string&) {});
    FillSave(store);
    const std::string text = store.Serialize();
    const std::string path = folder + "/plain.txt";
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    std::remove(path.c_str());
    ::rmdir(folder.c_str());
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

// About 200 KB: an array of subject records as the classification service answers them.
const std::string& JsonAnswer()
{
    static const std::string text = [] {
        std::string answer = "[";
        for (int i = 0; answer.size() < 200 * 1024; ++i)
        {
            if (i > 0)
                answer += ",";
            answer += R"({"id":")" + std::to_string(1000 + i) +
                      R"(","cellara_id":"5f1e2d3c4b5a","workflow_ids":[12,13],"location":{"image/jpeg":"https://example.invalid/slides/)" +
                      std::to_string(i) +
                      R"(.jpg"},"classification_count":)" + std::to_string(i % 50) +
                      R"(,"metadata":{"answer_counts":{"a-1_0":3,"a-1_1":7,"a-2_2":1}},"state":"active"})";
        }
        return answer + "]";
    }();
    return text;
}

void BM_JsonParse200KB(benchmark::State& state)
{
    StartRuntime();
    lintra::String* text = System::StringMembers::FromUTF8(JsonAnswer());
    const uint32_t handle = lintra::GCHandleNew(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::JsonNode::Parse(text)->get_Count());
    lintra::GCHandleFree(handle);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(JsonAnswer().size()));
}
BENCHMARK(BM_JsonParse200KB)->Unit(benchmark::kMillisecond);

void BM_ByteScanOfTheSameText(benchmark::State& state)
{
    const std::string& text = JsonAnswer();
    for (auto _ : state)
    {
        size_t quotes = 0;
        for (const char c : text)
            quotes += c == '"' ? 1 : 0;
        benchmark::DoNotOptimize(quotes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ByteScanOfTheSameText)->Unit(benchmark::kMillisecond);

Kits::TweenAccess ReadValue(lintra::Object* target, Kits::TweenValue& value)
{
    value.values[0] = static_cast<TweenBenchTarget*>(target)->value;
    return Kits::TweenAccess::Done;
}

Kits::TweenAccess WriteValue(lintra::Object* target, const Kits::TweenValue& value)
{
    static_cast<TweenBenchTarget*>(target)->value = value.values[0];
    return Kits::TweenAccess::Done;
}

void BM_Step1000Tweens(benchmark::State& state)
{
    StartRuntime();
    Kits::RegisterTweenProperty(Kits::TweenProperty{"benchValue", 1, &ReadValue, &WriteValue});
    Kits::TweenManager manager;
    std::vector<uint32_t> handles;
    for (int i = 0; i < 1000; ++i)
    {
        auto* target = lintra::New<TweenBenchTarget>(&lintra::ClassStorage<TweenBenchTarget>());
        handles.push_back(lintra::GCHandleNew(target));
        Kits::TweenStepSpec step;
        step.target = target;
        step.propertyName = "benchValue";
        step.to.values[0] = 1.0f;
        step.duration = 0.5f;
        step.ease = Kits::EaseType::QuadInOut;
        step.loop = Kits::LoopType::PingPong;
        step.iterations = -1;
        manager.Start(std::span<const Kits::TweenStepSpec>(&step, 1));
    }
    manager.Step(1.0f / 60.0f);
    const size_t before = GC_get_total_bytes();
    int64_t frames = 0;
    for (auto _ : state)
    {
        manager.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["gc_bytes_per_frame"] = static_cast<double>(GC_get_total_bytes() - before) / static_cast<double>(frames);
    state.counters["running"] = static_cast<double>(manager.GetRunningCount());
    for (uint32_t handle : handles)
        lintra::GCHandleFree(handle);
}
BENCHMARK(BM_Step1000Tweens)->Unit(benchmark::kMicrosecond);
} // namespace
