#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/WorldPopups.h"
#include "Tools/ContentBuilder/WorldLandmarks.h"
#include "Tools/ContentBuilder/WorldPotionHud.h"
#include "Tools/ContentBuilder/WorldPotionsAndWords.h"
#include "Tools/ContentBuilder/WorldDropletsAndBalloons.h"
#include "Tools/ContentBuilder/WorldTiles.h"

#include "Game/Shell/CsvTable.h"
#include "Tools/ContentBuilder/SourceLines.h"

#include <algorithm>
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
    return ForEachSceneStatement(text, fileName, error, [&](const std::vector<std::string>& words, int32_t line, std::string& problem) {
        const std::string& word = words[0];
        if (word == "product" && words.size() == 2)
            sources.productName = words[1];
        else if (word == "game" && words.size() == 1)
            sources.game = true;
        else if (word == "assembly" && words.size() == 2)
            sources.assemblies.push_back(words[1]);
        else if (word == "file" && words.size() == 2)
        {
            // Copied into the application's folder under the same name: a plain name.
            if (words[1].find_first_of("/\\") != std::string::npos || words[1] == "." || words[1] == "..")
                problem = "file \"" + words[1] + "\" is no plain file name of the Data folder";
            sources.files.push_back(words[1]);
        }
        else if (word == "texts" && words.size() == 2)
            sources.textFolder = words[1];
        else if (word == "bundle" && words.size() == 4)
        {
            if (words[1].find_first_of("/\\") != std::string::npos || words[1].empty())
                problem = "bundle \"" + words[1] + "\" is no plain file name";
            sources.bundles.push_back(BundleSource{words[1], words[2], SceneText{words[3], {}, {}, {}, {}}, line});
        }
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
    std::vector<Game::CsvField> fields;
    bool header = true;
    for (int32_t number = 1; std::getline(lines, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The delimiters are ASCII: each byte as one code unit splits UTF-8 text at the same
        // places as its decoded form would.
        const std::u16string wide(line.begin(), line.end());
        Game::SplitCsvFields(wide, fields);
        std::vector<std::string> cells;
        for (const Game::CsvField& field : fields)
        {
            const std::u16string cell = Game::UndoubleQuotes(std::u16string_view(wide).substr(field.start, field.length));
            cells.emplace_back(cell.begin(), cell.end());
        }
        std::string problem;
        if (header)
        {
            if (cells != std::vector<std::string>(std::begin(kLocalisationColumns), std::end(kLocalisationColumns)))
                problem = "the first line is the table's header \"TOKEN,English,Spanish,French,German,Italian\"";
            header = false;
        }
        else if (cells.size() != std::size(kLocalisationColumns))
            problem = "token \"" + (cells.empty() ? std::string() : cells[0]) + "\" has " + std::to_string(cells.size()) +
                      " of the table's " + std::to_string(std::size(kLocalisationColumns)) + " columns";
        else if (cells[0].empty())
            problem = "a line begins with its token";
        else if (!tokens.insert(cells[0]).second)
            problem = "duplicate token \"" + cells[0] + "\"";
        else
            texts.push_back(LocalisedText{cells[0], cells[1], {cells[2], cells[3], cells[4], cells[5]}, number});
        if (!problem.empty())
        {
            error = fileName + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    if (header)
    {
        error = fileName + ": the table has no header line";
        return false;
    }
    return true;
}

bool AddGeneratedResources(ContentSources& sources, const std::string& text, const std::string& sourceName,
                           std::string& error)
{
    SceneText resources;
    if (!ReadSceneText(text, sourceName, resources, error))
        return false;
    for (SceneAsset& asset : resources.assets)
        sources.resources.assets.push_back(std::move(asset));
    for (ScenePrefab& prefab : resources.prefabs)
        sources.resources.prefabs.push_back(std::move(prefab));
    return true;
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
        if (!scene.prefabs.empty())
        {
            error = path.generic_string() + ":" + std::to_string(scene.prefabs[0].line) + ": prefabs belong in Resources.txt";
            return false;
        }
        sources.scenes.push_back(std::move(scene));
    }
    const std::filesystem::path resources = data / "Resources.txt";
    if (!ReadSourceFile(resources, text, error) || !ReadSceneText(text, resources.generic_string(), sources.resources, error))
        return false;
    if (!sources.resources.objects.empty() || !sources.resources.settings.empty())
    {
        error = resources.generic_string() + ":" +
                std::to_string(!sources.resources.objects.empty() ? sources.resources.objects[0].line
                                                                  : sources.resources.settings[0].line) +
                (!sources.resources.objects.empty() ? ": an object outside a prefab" : ": settings belong in a scene");
        return false;
    }
    // The localisation table and the art's lists are the game's; a folder without them has none
    // (another folder's Art may hold image files its assets read).
    const std::filesystem::path table = data / (std::string(kLocalisationTablePath) + ".txt");
    if ((sources.game || std::filesystem::exists(table)) &&
        (!ReadSourceFile(table, text, error) || !ReadLocalisationText(text, table.generic_string(), sources.localisation, error)))
        return false;
    sources.localisationFile = table.generic_string();
    const std::filesystem::path art = data / "Art";
    if ((sources.game || std::filesystem::exists(art / kAtlasListFile)) && !ReadArtLists(art.generic_string(), sources.art, error))
        return false;

    if (!ReadSounds(data / "Audio", sources.sounds, error))
        return false;

    // Each bundle's prefabs and assets.
    for (BundleSource& bundle : sources.bundles)
    {
        const std::filesystem::path path = data / bundle.text.fileName;
        if (!ReadSourceFile(path, text, error) || !ReadSceneText(text, path.generic_string(), bundle.text, error))
            return false;
        if (!bundle.text.objects.empty() || !bundle.text.settings.empty())
        {
            error = path.generic_string() + ":" +
                    std::to_string(!bundle.text.objects.empty() ? bundle.text.objects[0].line : bundle.text.settings[0].line) +
                    ": a bundle holds prefabs and assets only";
            return false;
        }
    }
    if (sources.assemblies.empty())
        sources.assemblies.push_back("Assembly-CSharp.dll");

    // Every text below the text folder by its path, as scripts load it.
    const std::filesystem::path levels = data / sources.textFolder;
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
    return AddWorldTiles(sources, error) && AddWorldPopups(sources, error) && AddWorldLandmarks(sources, error) &&
           AddWorldPotionsAndWords(sources, error) && AddWorldPotionHud(sources, error) &&
           AddWorldDropletsAndBalloons(sources, error);
}
} // namespace Content
