#include "Tools/ContentBuilder/ArtList.h"

#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SourceLines.h"

#include <filesystem>
#include <set>

namespace Content
{
namespace
{
// "File.svg" or "File.svg#element", below the art folder and never out of it.
bool ParseArtSource(const std::string& word, ArtSource& source, std::string& problem)
{
    const size_t hash = word.find('#');
    source.file = word.substr(0, hash);
    source.element = hash == std::string::npos ? std::string() : word.substr(hash + 1);
    const std::filesystem::path path(source.file);
    bool inside = !source.file.empty() && path.is_relative() && path.extension() == ".svg";
    for (const auto& part : path)
        inside = inside && part != "..";
    if (!inside || (hash != std::string::npos && source.element.empty()))
    {
        problem = "source \"" + word + "\" is no .svg file below the art folder (with \"#element\" for one element)";
        return false;
    }
    return true;
}

bool ParseSize(const std::string& width, const std::string& height, int32_t& w, int32_t& h)
{
    return ParseInt(width, w) && ParseInt(height, h) && w >= 4 && h >= 4 && w <= 2048 && h <= 2048;
}

bool IsColourName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

bool IsHexColour(const std::string& value)
{
    if (value.size() != 7 || value[0] != '#')
        return false;
    for (size_t i = 1; i < value.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(value[i])))
            return false;
    return true;
}
} // namespace

bool ReadPaletteText(const std::string& text, const std::string& fileName, std::map<std::string, std::string>& palette,
                     std::string& error)
{
    return ForEachStatement(text, fileName, error, [&](const std::vector<std::string>& words, int32_t, std::string& problem) {
        if (words[0] != "colour" || words.size() != 3 || !IsColourName(words[1]) || !IsHexColour(words[2]))
            problem = "a line is \"colour <name of a-z, 0-9 and -> \"#rrggbb\"\"";
        else if (!palette.emplace(words[1], words[2]).second)
            problem = "duplicate colour \"" + words[1] + "\"";
    });
}

bool ReadAtlasText(const std::string& text, const std::string& fileName, std::vector<AtlasSprite>& sprites, std::string& error)
{
    std::set<std::string> names;
    return ForEachStatement(text, fileName, error, [&](const std::vector<std::string>& words, int32_t line, std::string& problem) {
        AtlasSprite sprite;
        sprite.line = line;
        const bool plain = words.size() == 5;
        const bool bordered = words.size() == 10 && words[5] == "border";
        if (words[0] != "sprite" || (!plain && !bordered))
        {
            problem = "a line is \"sprite <name> <source> <width> <height> [border <left> <right> <top> <bottom>]\"";
            return;
        }
        sprite.name = words[1];
        if (!ParseArtSource(words[2], sprite.source, problem))
            return;
        if (!ParseSize(words[3], words[4], sprite.width, sprite.height))
        {
            problem = "sprite \"" + sprite.name + "\" needs a size from 4 to 2048 pixels";
            return;
        }
        for (int i = 0; bordered && i < 4; ++i)
            if (!ParseInt(words[6 + i], sprite.border[i]) || sprite.border[i] < 0 ||
                sprite.border[i] * 2 > (i < 2 ? sprite.width : sprite.height))
            {
                problem = "sprite \"" + sprite.name + "\" has a border that does not fit";
                return;
            }
        if (!names.insert(sprite.name).second)
        {
            problem = "duplicate sprite \"" + sprite.name + "\"";
            return;
        }
        sprites.push_back(sprite);
    });
}

bool ReadTextureListText(const std::string& text, const std::string& fileName, std::vector<MaterialTexture>& textures,
                         std::string& error)
{
    std::set<std::string> materials;
    return ForEachStatement(text, fileName, error, [&](const std::vector<std::string>& words, int32_t line, std::string& problem) {
        MaterialTexture texture;
        texture.line = line;
        if (words[0] != "texture" || words.size() != 5)
        {
            problem = "a line is \"texture \"<material path>\" <source> <width> <height>\"";
            return;
        }
        texture.material = words[1];
        if (!ParseArtSource(words[2], texture.source, problem))
            return;
        if (!ParseSize(words[3], words[4], texture.width, texture.height))
            problem = "texture of \"" + texture.material + "\" needs a size from 4 to 2048 pixels";
        else if (!materials.insert(texture.material).second)
            problem = "duplicate texture of material \"" + texture.material + "\"";
        else
            textures.push_back(texture);
    });
}

bool ReadArtLists(const std::string& artFolder, ArtLists& lists, std::string& error)
{
    const std::filesystem::path folder(artFolder);
    lists.folder = folder.generic_string();
    std::string text;
    const std::filesystem::path palette = folder / kPaletteFile;
    const std::filesystem::path atlas = folder / kAtlasListFile;
    const std::filesystem::path textures = folder / kTextureListFile;
    return ReadSourceFile(palette, text, error) && ReadPaletteText(text, palette.generic_string(), lists.palette, error) &&
           ReadSourceFile(atlas, text, error) && ReadAtlasText(text, atlas.generic_string(), lists.sprites, error) &&
           ReadSourceFile(textures, text, error) &&
           ReadTextureListText(text, textures.generic_string(), lists.textures, error);
}

bool ApplyPalette(const std::string& svg, const std::string& fileName, const std::map<std::string, std::string>& palette,
                  std::string& out, std::string& error)
{
    out.clear();
    out.reserve(svg.size());
    int32_t line = 1;
    for (size_t i = 0; i < svg.size(); ++i)
    {
        const char c = svg[i];
        if (c == '\n')
            ++line;
        if (c != '$')
        {
            out += c;
            continue;
        }
        size_t end = i + 1;
        while (end < svg.size() && IsColourName(std::string(1, svg[end])))
            ++end;
        const std::string name = svg.substr(i + 1, end - i - 1);
        const auto colour = palette.find(name);
        if (colour == palette.end())
        {
            error = fileName + ":" + std::to_string(line) + ": colour \"$" + name + "\" is not in the palette";
            return false;
        }
        out += colour->second;
        i = end - 1;
    }
    return true;
}
} // namespace Content
