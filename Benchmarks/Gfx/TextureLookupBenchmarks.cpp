// Looking up the Metal device's texture records by texture ID: the dense hash map the texture
// manager keeps, against a binary search of a sorted vector of the same IDs, in one run.
#include "Runtime/Gfx/Metal/TextureManagerMetal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace
{
constexpr int kTextureCount = 10000;

// IDs as the engine hands them out over a session: increasing, with gaps where textures went.
std::vector<TextureID> SessionTextureIDs()
{
    std::vector<TextureID> ids;
    std::mt19937 random(7);
    TextureID next = 1;
    for (int i = 0; i < kTextureCount; ++i)
    {
        next += 1 + static_cast<TextureID>(random() % 3);
        ids.push_back(next);
    }
    return ids;
}

// The order the IDs are asked for: shuffled, as draws ask for them.
std::vector<TextureID> LookupOrder(std::vector<TextureID> ids)
{
    std::shuffle(ids.begin(), ids.end(), std::mt19937(11));
    return ids;
}

void BM_TextureLookupDenseHashMap(benchmark::State& state)
{
    TextureManagerMetal textures(nullptr, nullptr, nullptr);
    const std::vector<TextureID> ids = SessionTextureIDs();
    for (TextureID id : ids)
        textures.SetMetalTextureForID(id, nullptr, true);
    const std::vector<TextureID> order = LookupOrder(ids);
    for (auto _ : state)
        for (TextureID id : order)
            benchmark::DoNotOptimize(textures.FindRecord(id));
    state.SetItemsProcessed(state.iterations() * kTextureCount);
}
BENCHMARK(BM_TextureLookupDenseHashMap);

void BM_TextureLookupSortedVector(benchmark::State& state)
{
    const std::vector<TextureID> ids = SessionTextureIDs();
    std::vector<TextureRecordMetal> records(ids.size());
    std::vector<std::pair<TextureID, TextureRecordMetal*>> sorted;
    for (size_t i = 0; i < ids.size(); ++i)
        sorted.emplace_back(ids[i], &records[i]);
    const std::vector<TextureID> order = LookupOrder(ids);
    for (auto _ : state)
        for (TextureID id : order)
        {
            auto found = std::lower_bound(sorted.begin(), sorted.end(), id,
                                          [](const auto& entry, TextureID key) { return entry.first < key; });
            benchmark::DoNotOptimize(found != sorted.end() && found->first == id ? found->second : nullptr);
        }
    state.SetItemsProcessed(state.iterations() * kTextureCount);
}
BENCHMARK(BM_TextureLookupSortedVector);
} // namespace
