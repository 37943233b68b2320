// Dictionary<K,V> against std::unordered_map in the same run: inserting 10,000 keys into an
// empty table and looking each of them up, for integer and string keys (strings hashed and
// compared by their characters in both).
#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraRuntime.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using System::Collections::Generic::Dictionary;

constexpr int32_t kKeys = 10000;

void StartRuntime()
{
    static const bool started = [] {
        System::RegisterClassLibrary();
        lintra::Initialize("Lintra Benchmark Domain");
        return true;
    }();
    (void)started;
}

// Keys spread like real ids rather than 0..n-1, so neither table gets a perfect layout.
std::vector<int32_t> IntegerKeys()
{
    std::vector<int32_t> keys;
    uint32_t state = 12345;
    for (int32_t i = 0; i < kKeys; ++i)
    {
        state = state * 1664525u + 1013904223u;
        keys.push_back(static_cast<int32_t>(state >> 1));
    }
    return keys;
}

std::vector<std::u16string> TextKeys()
{
    std::vector<std::u16string> keys;
    for (int32_t key : IntegerKeys())
    {
        const std::string text = "slide_" + std::to_string(key);
        keys.emplace_back(text.begin(), text.end());
    }
    return keys;
}

void BM_DictionaryIntInsert(benchmark::State& state)
{
    StartRuntime();
    const std::vector<int32_t> keys = IntegerKeys();
    for (auto _ : state)
    {
        auto* dictionary = Dictionary<int32_t, int32_t>::New();
        for (int32_t key : keys)
            dictionary->set_Item(key, key);
        benchmark::DoNotOptimize(dictionary);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_DictionaryIntInsert);

void BM_UnorderedMapIntInsert(benchmark::State& state)
{
    const std::vector<int32_t> keys = IntegerKeys();
    for (auto _ : state)
    {
        std::unordered_map<int32_t, int32_t> map;
        for (int32_t key : keys)
            map[key] = key;
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UnorderedMapIntInsert);

void BM_DictionaryIntLookup(benchmark::State& state)
{
    StartRuntime();
    const std::vector<int32_t> keys = IntegerKeys();
    auto* dictionary = Dictionary<int32_t, int32_t>::New();
    for (int32_t key : keys)
        dictionary->set_Item(key, key);
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (int32_t key : keys)
            sum += dictionary->get_Item(key);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_DictionaryIntLookup);

void BM_UnorderedMapIntLookup(benchmark::State& state)
{
    const std::vector<int32_t> keys = IntegerKeys();
    std::unordered_map<int32_t, int32_t> map;
    for (int32_t key : keys)
        map[key] = key;
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (int32_t key : keys)
            sum += map.at(key);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UnorderedMapIntLookup);

void BM_DictionaryStringLookup(benchmark::State& state)
{
    StartRuntime();
    const std::vector<std::u16string> texts = TextKeys();
    auto* dictionary = Dictionary<lintra::String*, int32_t>::New();
    // The probe strings are other objects than the stored ones, as lookups by text are.
    auto* probes = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kKeys);
    for (int32_t i = 0; i < kKeys; ++i)
    {
        dictionary->set_Item(lintra::NewString(texts[i].data(), static_cast<int32_t>(texts[i].size())), i);
        probes->Elements()[i] = lintra::NewString(texts[i].data(), static_cast<int32_t>(texts[i].size()));
    }
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (int32_t i = 0; i < kKeys; ++i)
            sum += dictionary->get_Item(probes->Elements()[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_DictionaryStringLookup);

void BM_UnorderedMapStringLookup(benchmark::State& state)
{
    const std::vector<std::u16string> texts = TextKeys();
    std::unordered_map<std::u16string, int32_t> map;
    for (int32_t i = 0; i < kKeys; ++i)
        map[texts[i]] = i;
    const std::vector<std::u16string> probes = texts;
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (const std::u16string& probe : probes)
            sum += map.at(probe);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UnorderedMapStringLookup);
} // namespace
