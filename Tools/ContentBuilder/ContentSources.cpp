#include "Tools/ContentBuilder/ContentSources.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace Content
{
bool ReadSourceFile(const std::filesystem::path& path, std::string& text, std::string& error)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
    {
        error = path.generic_string() + ": cannot be read";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return true;
}

namespace
{

bool ParseInt(const std::string& word, int32_t& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
    return parsed.ec == std::errc() && parsed.ptr == end && !word.empty();
}

// Every Audio/*.sound in name order; a data folder without sounds has none.
bool ReadSounds(const std::filesystem::path& folder, std::vector<SoundClipSource>& sounds, std::string& error)
{
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end; entry.increment(failure))
        if (entry->is_regular_file() && entry->path().extension() == ".sound")
            files.push_back(entry->path());
    std::sort(files.begin(), files.end());
    std::string text;
    for (const std::filesystem::path& file : files)
        if (!ReadSourceFile(file, text, error) || !ReadSoundText(text, file.generic_string(), sounds, error))
            return false;
    return true;
}
} // namespace

bool ReadBuildSettingsText(const std::string& text, const std::string& fileName, ContentSources& sources, std::string& error)
{
    std::set<std::string> scenes, tags, layerNames;
    std::set<int32_t> layerIndices;
    return ForEachSceneStatement(text, fileName, error, [&](const std::vector<std::string>& words, int32_t, std::string& problem) {
        const std::string& word = words[0];
        if (word == "product" && words.size() == 2)
            sources.productName = words[1];
        else if (word == "game" && words.size() == 1)
            sources.game = true;
        else if (word == "scene" && words.size() == 2)
        {
            if (!scenes.insert(words[1]).second)
                problem = "duplicate scene \"" + words[1] + "\"";
            sources.sceneNames.push_back(words[1]);
        }
        else if (word == "tag" && words.size() == 2)
        {
            if (!tags.insert(words[1]).second)
                problem = "duplicate tag \"" + words[1] + "\"";
            sources.tags.push_back(words[1]);
        }
        else if (word == "layer" && words.size() == 3)
        {
            // Layers 0 to 7 are the engine's own.
            int32_t index = 0;
            if (!ParseInt(words[1], index) || index < 8 || index > 31)
                problem = "layer \"" + words[1] + "\" is not a number from 8 to 31";
            else if (!layerIndices.insert(index).second || !layerNames.insert(words[2]).second)
                problem = "duplicate layer \"" + words[1] + " " + words[2] + "\"";
            sources.layers.emplace_back(index, words[2]);
        }
        else
            problem = "unknown statement \"" + word + "\" or wrong count of arguments";
    });
}

bool ReadLocalisationText(const std::string& text, const std::string& fileName, std::vector<LocalisedText>& texts,
                          std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> tokens;
    for (int32_t number = 1; std::getline(lines, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t blank = line.find(' ');
        std::string problem;
        if (blank == std::string::npos || blank == 0 || blank + 1 == line.size())
            problem = "a line holds a token, a blank and its English text";
        else if (!tokens.insert(line.substr(0, blank)).second)
            problem = "duplicate token \"" + line.substr(0, blank) + "\"";
        else if (line.find('\n') != std::string::npos)
            problem = "a text holds no line break";
        if (!problem.empty())
        {
            error = fileName + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
        texts.push_back(LocalisedText{line.substr(0, blank), line.substr(blank + 1), number});
    }
    return true;
}

bool ReadAtlasText(const std::string& text, const std::string& fileName, std::vector<AtlasSprite>& sprites, std::string& error)
{
    std::set<std::string> names;
    return ForEachSceneStatement(text, fileName, error, [&](const std::vector<std::string>& words, int32_t line, std::string& problem) {
        AtlasSprite sprite;
        sprite.line = line;
        const bool plain = words.size() == 4;
        const bool bordered = words.size() == 9 && words[4] == "border";
        if (words[0] != "sprite" || (!plain && !bordered))
        {
            problem = "a line is \"sprite <name> <width> <height> [border <left> <right> <top> <bottom>]\"";
            return;
        }
        sprite.name = words[1];
        if (!ParseInt(words[2], sprite.width) || !ParseInt(words[3], sprite.height) || sprite.width < 4 ||
            sprite.height < 4 || sprite.width > 512 || sprite.height > 512)
        {
            problem = "sprite \"" + sprite.name + "\" needs a size from 4 to 512 pixels";
            return;
        }
        for (int i = 0; bordered && i < 4; ++i)
            if (!ParseInt(words[5 + i], sprite.border[i]) || sprite.border[i] < 0 ||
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

bool ReadContentSources(const std::string& dataFolder, ContentSources& sources, std::string& error)
{
    const std::filesystem::path data(dataFolder);
    sources.dataFolder = dataFolder;
    std::string text;
    if (!ReadSourceFile(data / "Build.txt", text, error) ||
        !ReadBuildSettingsText(text, (data / "Build.txt").generic_string(), sources, error))
        return false;
    if (sources.sceneNames.empty())
    {
        error = (data / "Build.txt").generic_string() + ": the build lists no scene";
        return false;
    }
    for (const std::string& name : sources.sceneNames)
    {
        const std::filesystem::path path = data / "Scenes" / (name + ".scene");
        SceneText scene;
        if (!ReadSourceFile(path, text, error) || !ReadSceneText(text, path.generic_string(), scene, error))
            return false;
        if (!scene.assets.empty() || !scene.prefabs.empty())
        {
            error = path.generic_string() + ":" +
                    std::to_string(!scene.assets.empty() ? scene.assets[0].line : scene.prefabs[0].line) +
                    ": assets and prefabs belong in Resources.txt";
            return false;
        }
        sources.scenes.push_back(std::move(scene));
    }
    const std::filesystem::path resources = data / "Resources.txt";
    if (!ReadSourceFile(resources, text, error) || !ReadSceneText(text, resources.generic_string(), sources.resources, error))
        return false;
    if (!sources.resources.objects.empty())
    {
        error = resources.generic_string() + ":" + std::to_string(sources.resources.objects[0].line) +
                ": an object outside a prefab";
        return false;
    }
    // The localisation table and the GUI atlas are the game's; a folder without them has none.
    const std::filesystem::path table = data / (std::string(kLocalisationTablePath) + ".txt");
    if ((sources.game || std::filesystem::exists(table)) &&
        (!ReadSourceFile(table, text, error) || !ReadLocalisationText(text, table.generic_string(), sources.localisation, error)))
        return false;
    const std::filesystem::path atlas = data / "GUI" / "Atlas.txt";
    if ((sources.game || std::filesystem::exists(atlas)) &&
        (!ReadSourceFile(atlas, text, error) || !ReadAtlasText(text, atlas.generic_string(), sources.sprites, error)))
        return false;

    if (!ReadSounds(data / "Audio", sources.sounds, error))
        return false;

    // Every text below Levels by its path, as scripts load it.
    const std::filesystem::path levels = data / "Levels";
    std::error_code failure;
    if (!sources.game && !std::filesystem::exists(levels))
        return true;
    for (std::filesystem::recursive_directory_iterator entry(levels, failure), end; !failure && entry != end;
         entry.increment(failure))
    {
        if (!entry->is_regular_file() || entry->path().extension() != ".txt")
            continue;
        if (!ReadSourceFile(entry->path(), text, error))
            return false;
        std::filesystem::path relative = std::filesystem::relative(entry->path(), levels);
        sources.texts.emplace_back(relative.replace_extension().generic_string(), text);
    }
    if (failure)
    {
        error = levels.generic_string() + ": cannot be listed";
        return false;
    }
    std::sort(sources.texts.begin(), sources.texts.end());
    return true;
}
} // namespace Content
