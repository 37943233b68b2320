#pragma once
// The GUI atlas: every sprite of the art's atlas list rasterised from its SVG source at its
// listed size (times `scale` for the high-resolution variant) and packed into one RGBA image,
// tallest sprites first along rows, in list order between equals.
#include "Tools/ContentBuilder/ArtList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Content
{
class ArtRasteriser;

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
    std::vector<AtlasRegion> regions; // in list order
};

constexpr const char* kAtlasTexturePath = "GUI/Atlas";
constexpr const char* kAtlasMaterialPath = "GUI/AtlasMaterial";
// The atlas material's name, after which its quality variants are named in the resources'
// variant folder ("AtlasAltTextures/GUI Atlas_High", "_Low").
constexpr const char* kAtlasMaterialName = "GUI Atlas";
constexpr const char* kAtlasVariantFolder = "AtlasAltTextures/";
constexpr int32_t kAtlasSide = 2048;

// False with a message naming the list, its line and the sprite when a source cannot be drawn
// or the sprites do not fit kAtlasSide x kAtlasSide.
bool DrawAtlas(const ArtLists& lists, ArtRasteriser& rasteriser, int32_t scale, AtlasImage& image, std::string& error);

// Rows of an image drawn from the top turned to run from the bottom, as textures hold them.
std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& rgba, int32_t width, int32_t height);
} // namespace Content
