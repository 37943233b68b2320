#include "Tools/ContentBuilder/ContentAtlas.h"

#include "Tools/ContentBuilder/ArtRasteriser.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace Content
{
namespace
{
// Transparent pixels between sprites, so that filtering at an edge reads no neighbour.
constexpr int32_t kPadding = 2;
} // namespace

std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& rgba, int32_t width, int32_t height)
{
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(flipped.data() + (height - 1 - y) * row, rgba.data() + y * row, row);
    return flipped;
}

bool DrawAtlas(const ArtLists& lists, ArtRasteriser& rasteriser, int32_t scale, AtlasImage& image, std::string& error)
{
    const std::vector<AtlasSprite>& sprites = lists.sprites;
    const std::string listFile = lists.folder + "/" + kAtlasListFile;
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sprites[a].height > sprites[b].height; });

    // Everything in pixels scales, so every scale lays the sprites out alike in proportion.
    const int32_t padding = kPadding * scale;
    image.width = kAtlasSide * scale;
    image.regions.assign(sprites.size(), AtlasRegion{});
    int32_t x = 0, y = 0, rowHeight = 0;
    for (size_t index : order)
    {
        const AtlasSprite& sprite = sprites[index];
        const int32_t width = sprite.width * scale, height = sprite.height * scale;
        if (x + width + padding > image.width)
        {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        AtlasRegion& region = image.regions[index];
        region.name = sprite.name;
        region.x = x + padding;
        region.y = y + padding;
        region.width = width;
        region.height = height;
        for (int i = 0; i < 4; ++i)
            region.border[i] = sprite.border[i] * scale;
        if (region.x + width > image.width || region.y + height > image.width)
        {
            error = listFile + ":" + std::to_string(sprite.line) + ": sprite \"" + sprite.name + "\" does not fit the " +
                    std::to_string(image.width) + " x " + std::to_string(image.width) + " GUI atlas";
            return false;
        }
        x += width + padding;
        rowHeight = std::max(rowHeight, height + padding);
    }
    // The image's height: the used rows rounded up to whole 128-pixel bands (the atlas has no
    // mipmaps, so it needs no power of two, and a power of two would nearly double it).
    const int32_t band = 128 * scale;
    image.height = std::max(band, (y + rowHeight + padding + band - 1) / band * band);
    std::vector<uint8_t> top(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (size_t index = 0; index < sprites.size(); ++index)
    {
        const AtlasSprite& sprite = sprites[index];
        const AtlasRegion& region = image.regions[index];
        ArtImage picture;
        const std::string what = listFile + ":" + std::to_string(sprite.line) + ": sprite \"" + sprite.name + "\"";
        if (!rasteriser.Draw(sprite.source, region.width, region.height, what, picture, error))
            return false;
        for (int32_t row = 0; row < region.height; ++row)
            std::memcpy(top.data() + ((static_cast<size_t>(region.y) + row) * image.width + region.x) * 4,
                        picture.rgba.data() + static_cast<size_t>(row) * region.width * 4, static_cast<size_t>(region.width) * 4);
    }
    image.rgba = FlipRows(top, image.width, image.height);
    return true;
}
} // namespace Content
