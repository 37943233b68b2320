#include "Runtime/Text/TextGeneratorCache.h"

#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t kUnusedFramesKept = 5;

struct CachedLayout
{
    std::unique_ptr<TextLayout> layout;
    uint32_t lastUsedFrame = 0;
};

// Looked up by a view of the key, so a lookup never copies it into a string.
struct KeyHash
{
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};

// Dropped entries kept for reuse: a few, as many as the texts that change in one frame.
constexpr size_t kSpareEntriesKept = 8;

using LayoutMap = std::unordered_map<std::string, CachedLayout, KeyHash, std::equal_to<>>;

struct TextGeneratorCache
{
    uint32_t frame = 0;
    LayoutMap layouts;
    // Map nodes (each with its key's storage) and the layouts taken out of them.
    std::vector<LayoutMap::node_type> spareNodes;
    std::vector<std::unique_ptr<TextLayout>> spareLayouts;
};

TextGeneratorCache& Cache()
{
    static TextGeneratorCache* cache = new TextGeneratorCache();
    return *cache;
}
} // namespace

TextLayout* FindCachedTextLayout(std::string_view key)
{
    TextGeneratorCache& cache = Cache();
    const auto it = cache.layouts.find(key);
    if (it == cache.layouts.end())
        return nullptr;
    it->second.lastUsedFrame = cache.frame;
    return it->second.layout.get();
}

TextLayout* CacheTextLayout(std::string_view key, std::unique_ptr<TextLayout> layout)
{
    TextGeneratorCache& cache = Cache();
    auto it = cache.layouts.find(key);
    if (it == cache.layouts.end())
    {
        if (cache.spareNodes.empty())
            it = cache.layouts.emplace(std::string(key), CachedLayout()).first;
        else
        {
            LayoutMap::node_type node = std::move(cache.spareNodes.back());
            cache.spareNodes.pop_back();
            node.key().assign(key);
            it = cache.layouts.insert(std::move(node)).position;
        }
    }
    it->second.layout = std::move(layout);
    it->second.lastUsedFrame = cache.frame;
    return it->second.layout.get();
}

std::unique_ptr<TextLayout> TakeSpareTextLayout()
{
    TextGeneratorCache& cache = Cache();
    if (cache.spareLayouts.empty())
        return nullptr;
    std::unique_ptr<TextLayout> layout = std::move(cache.spareLayouts.back());
    cache.spareLayouts.pop_back();
    return layout;
}

size_t GetCachedTextLayoutCount()
{
    return Cache().layouts.size();
}

void CleanupTextGeneratorCache()
{
    TextGeneratorCache& cache = Cache();
    ++cache.frame;
    for (auto it = cache.layouts.begin(); it != cache.layouts.end();)
    {
        if (cache.frame - it->second.lastUsedFrame <= kUnusedFramesKept)
        {
            ++it;
            continue;
        }
        if (cache.spareNodes.size() >= kSpareEntriesKept)
        {
            it = cache.layouts.erase(it);
            continue;
        }
        const auto next = std::next(it);
        LayoutMap::node_type node = cache.layouts.extract(it);
        if (node.mapped().layout != nullptr && cache.spareLayouts.size() < kSpareEntriesKept)
            cache.spareLayouts.push_back(std::move(node.mapped().layout));
        node.mapped().layout.reset();
        cache.spareNodes.push_back(std::move(node));
        it = next;
    }
}

void ClearTextGeneratorCache()
{
    TextGeneratorCache& cache = Cache();
    cache.layouts.clear();
    cache.spareNodes.clear();
    cache.spareLayouts.clear();
}
