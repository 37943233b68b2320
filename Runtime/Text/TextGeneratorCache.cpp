#include "Runtime/Text/TextGeneratorCache.h"

#include <functional>
#include <unordered_map>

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

struct TextGeneratorCache
{
    uint32_t frame = 0;
    std::unordered_map<std::string, CachedLayout, KeyHash, std::equal_to<>> layouts;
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

TextLayout* CacheTextLayout(const std::string& key, std::unique_ptr<TextLayout> layout)
{
    TextGeneratorCache& cache = Cache();
    CachedLayout& entry = cache.layouts[key];
    entry.layout = std::move(layout);
    entry.lastUsedFrame = cache.frame;
    return entry.layout.get();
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
        if (cache.frame - it->second.lastUsedFrame > kUnusedFramesKept)
            it = cache.layouts.erase(it);
        else
            ++it;
    }
}

void ClearTextGeneratorCache()
{
    Cache().layouts.clear();
}
