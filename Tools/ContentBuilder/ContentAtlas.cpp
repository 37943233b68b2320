#include "Tools/ContentBuilder/ContentAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace Content
{
namespace
{
constexpr int32_t kAtlasSide = 1024;
constexpr int32_t kPadding = 2;
constexpr int32_t kLabelPixels = 11;

// A colour of its own for every sprite, from its name, so that neighbours differ.
void NameColour(const std::string& name, uint8_t colour[3])
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    for (int i = 0; i < 3; ++i)
        colour[i] = static_cast<uint8_t>(90 + ((hash >> (i * 8)) & 0x7F));
}

struct Canvas
{
    int32_t width, height;
    std::vector<uint8_t>& rgba;

    // (x, y) from the top left; the image's rows run from the bottom.
    uint8_t* Pixel(int32_t x, int32_t y) { return rgba.data() + ((height - 1 - y) * width + x) * 4; }

    void Blend(int32_t x, int32_t y, const uint8_t colour[3], uint8_t coverage)
    {
        uint8_t* pixel = Pixel(x, y);
        for (int i = 0; i < 3; ++i)
            pixel[i] = static_cast<uint8_t>((pixel[i] * (255 - coverage) + colour[i] * coverage) / 255);
    }
};

void DrawSprite(Canvas& canvas, const AtlasRegion& region, FT_Face face)
{
    uint8_t fill[3];
    NameColour(region.name, fill);
    const uint8_t edge[3] = {static_cast<uint8_t>(fill[0] / 2), static_cast<uint8_t>(fill[1] / 2),
                             static_cast<uint8_t>(fill[2] / 2)};
    const bool sliced = region.border[0] + region.border[1] + region.border[2] + region.border[3] > 0;
    const int32_t corner = std::min(region.width, region.height) / 6;
    for (int32_t y = 0; y < region.height; ++y)
        for (int32_t x = 0; x < region.width; ++x)
        {
            // Rounded corners: outside the quarter circles is transparent.
            const int32_t dx = std::max({corner - x, x - (region.width - 1 - corner), 0});
            const int32_t dy = std::max({corner - y, y - (region.height - 1 - corner), 0});
            if (dx * dx + dy * dy > corner * corner)
                continue;
            const bool inBorder = sliced ? (x < region.border[0] || x >= region.width - region.border[1] ||
                                            y < region.border[2] || y >= region.height - region.border[3])
                                         : (x < 2 || y < 2 || x >= region.width - 2 || y >= region.height - 2);
            uint8_t* pixel = canvas.Pixel(region.x + x, region.y + y);
            const uint8_t* colour = inBorder ? edge : fill;
            pixel[0] = colour[0], pixel[1] = colour[1], pixel[2] = colour[2], pixel[3] = 255;
        }
    // A frame stretches its middle: a name printed there would stretch with it.
    if (sliced)
        return;
    // The name, in white, from the left edge and centred in height, cut at the sprite's edge.
    const uint8_t white[3] = {255, 255, 255};
    int32_t penX = region.x + 3;
    const int32_t baseline = region.y + region.height / 2 + kLabelPixels / 2 - 1;
    for (unsigned char c : region.name)
    {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        for (uint32_t row = 0; row < glyph->bitmap.rows; ++row)
            for (uint32_t column = 0; column < glyph->bitmap.width; ++column)
            {
                const int32_t x = penX + glyph->bitmap_left + static_cast<int32_t>(column);
                const int32_t y = baseline - glyph->bitmap_top + static_cast<int32_t>(row);
                if (x < region.x || x >= region.x + region.width || y < region.y || y >= region.y + region.height)
                    continue;
                const uint8_t coverage = glyph->bitmap.buffer[row * glyph->bitmap.pitch + column];
                if (coverage != 0 && canvas.Pixel(x, y)[3] != 0)
                    canvas.Blend(x, y, white, coverage);
            }
        penX += static_cast<int32_t>(glyph->advance.x >> 6);
    }
}
} // namespace

bool DrawAtlas(const std::vector<AtlasSprite>& sprites, AtlasImage& image, std::string& error)
{
    // Rows of sprites from the top left, in the list's order.
    int32_t x = 0, y = 0, rowHeight = 0;
    image.regions.clear();
    for (const AtlasSprite& sprite : sprites)
    {
        if (x + sprite.width + kPadding > kAtlasSide)
        {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        AtlasRegion region;
        region.name = sprite.name;
        region.x = x + kPadding;
        region.y = y + kPadding;
        region.width = sprite.width;
        region.height = sprite.height;
        std::copy(std::begin(sprite.border), std::end(sprite.border), region.border);
        if (region.y + region.height > kAtlasSide)
        {
            error = "the GUI atlas's sprites do not fit " + std::to_string(kAtlasSide) + " x " + std::to_string(kAtlasSide);
            return false;
        }
        x += sprite.width + kPadding;
        rowHeight = std::max(rowHeight, sprite.height + kPadding);
        image.regions.push_back(region);
    }
    // The image's height: the used rows rounded up to a power of two.
    image.width = kAtlasSide;
    image.height = 64;
    while (image.height < y + rowHeight + kPadding)
        image.height *= 2;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kGuiFontFile, 0, &face) != 0)
    {
        if (library != nullptr)
            FT_Done_FreeType(library);
        error = std::string(kGuiFontFile) + ": the GUI font cannot be read (package fonts-dejavu-core)";
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, kLabelPixels);
    Canvas canvas{image.width, image.height, image.rgba};
    for (const AtlasRegion& region : image.regions)
        DrawSprite(canvas, region, face);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}
} // namespace Content
