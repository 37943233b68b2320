#pragma once
// The art's lists, read from Data/Art into plain data: the palette (Palette.txt: 'colour <name>
// "#rrggbb"', quoted, as "#" begins a note), the GUI atlas's sprites (Atlas.txt) and the textures
// of resource materials and sprites (Textures.txt). Each sprite or texture names its SVG source,
// either a whole file or one element of a sheet ("Board/Quibs.svg#green-idle"), and the pixel size
// it is drawn at.
//
//   sprite <name> <source> <width> <height> [border <left> <right> <top> <bottom>]
//   texture "<material or sprite path>" <source> <width> <height>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Content
{
struct ArtSource
{
    std::string file;    // below Data/Art, "/"-separated
    std::string element; // an element id of the file, or empty for the whole drawing
};

struct AtlasSprite
{
    std::string name;
    ArtSource source;
    int32_t width = 0, height = 0;
    // 9-slice border in pixels: left, right, top, bottom.
    int32_t border[4] = {0, 0, 0, 0};
    int32_t line = 0;
};

struct MaterialTexture
{
    // The resource material whose main texture it becomes, or the resource sprite it is cut from.
    std::string material;
    ArtSource source;
    int32_t width = 0, height = 0;
    int32_t line = 0;
};

struct ArtLists
{
    std::string folder; // Data/Art
    std::map<std::string, std::string> palette; // name: "#rrggbb"
    std::vector<AtlasSprite> sprites;
    std::vector<MaterialTexture> textures;
};

// The list files' names below Data/Art, as messages name them.
constexpr const char* kPaletteFile = "Palette.txt";
constexpr const char* kAtlasListFile = "Atlas.txt";
constexpr const char* kTextureListFile = "Textures.txt";

// Each false with "<file>:<line>: <problem>" on the first line that does not read, duplicates
// and sources outside the art folder included.
bool ReadPaletteText(const std::string& text, const std::string& fileName, std::map<std::string, std::string>& palette,
                     std::string& error);
bool ReadAtlasText(const std::string& text, const std::string& fileName, std::vector<AtlasSprite>& sprites, std::string& error);
bool ReadTextureListText(const std::string& text, const std::string& fileName, std::vector<MaterialTexture>& textures,
                         std::string& error);

// The three lists of `artFolder`; false with the message of the first problem.
bool ReadArtLists(const std::string& artFolder, ArtLists& lists, std::string& error);

// The SVG text with every "$name" of the palette replaced by its colour; false with
// "<fileName>:<line>: colour "$name" is not in the palette" for the first unknown one.
bool ApplyPalette(const std::string& svg, const std::string& fileName, const std::map<std::string, std::string>& palette,
                  std::string& out, std::string& error);
} // namespace Content
