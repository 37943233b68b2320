#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Cached text layouts, keyed by what was laid out (text, font, size, style, extent). A layout
// unused for more than 5 frames is deleted by the once-per-frame clean-up. Main thread only.

class TextLayout
{
public:
    virtual ~TextLayout() = default;
};

// The layout cached under the key, or null; a hit counts as a use in this frame and allocates
// nothing.
TextLayout* FindCachedTextLayout(std::string_view key);
// Caches a layout (replacing one under the same key) as used in this frame.
TextLayout* CacheTextLayout(std::string_view key, std::unique_ptr<TextLayout> layout);
// A layout the clean-up dropped, kept for refilling in place of a new one (its storage keeps its
// room, so text that changes every frame is laid out without allocating); null when none is
// spare.
std::unique_ptr<TextLayout> TakeSpareTextLayout();
size_t GetCachedTextLayoutCount();

// Once per frame: advances the cache's frame and deletes layouts unused for more than 5 frames.
void CleanupTextGeneratorCache();
// Deletes every cached layout at once (level changes and clean-up).
void ClearTextGeneratorCache();
