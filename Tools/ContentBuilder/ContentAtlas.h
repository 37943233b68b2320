#pragma once
// The GUI atlas drawn from its sprite list: each sprite a flat rounded shape of its own colour
// with its name printed on it (DejaVu Sans through FreeType), 9-slice sprites as frames whose
// border is drawn darker; packed in rows into one RGBA image.
#include "Tools/ContentBuilder/ContentSources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Content
{
struct AtlasRegion
{
    std::string name;
    int32_t x = 0, y = 0, width = 0, height = 0; // pixels, y from the top of the image
    int32_t border[4] = {0, 0, 0, 0};
};

struct AtlasImage
{
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from the bottom, as textures hold them
    std::vector<AtlasRegion> regions;
};

constexpr const char* kAtlasTexturePath = "GUI/Atlas";
constexpr const char* kAtlasMaterialPath = "GUI/AtlasMaterial";
constexpr const char* kGuiFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// False with a message when the font cannot be read or the sprites do not fit 1024 x 1024.
bool DrawAtlas(const std::vector<AtlasSprite>& sprites, AtlasImage& image, std::string& error);
} // namespace Content
