#pragma once
// The content builder's sources, read from the Data folder into plain data: the build's settings
// (Build.txt), one scene text per scene (Scenes/<name>.scene), the resource assets and prefabs
// (Resources.txt), the localisation table (Localisation/csv141022.txt: the table as the game reads
// it, a header and one line per token with its five languages; lines beginning with "#" are notes
// the build leaves out), the art's lists (Art/, ArtList.h), the text resources (every
// Levels/**/*.txt, by its path, or of the folder Build.txt names with "texts"), the sounds (every
// Audio/*.sound, in name order) and the asset bundles' scene texts ("bundle"). The game's folder
// says "game" in its Build.txt: it must have the table, the art and the levels, the builder adds
// its generated levels, and every name its code looks up is checked. Another folder (the sample
// application's) may leave them out.
#include "Tools/ContentBuilder/ArtList.h"
#include "Tools/ContentBuilder/SceneText.h"
#include "Tools/ContentBuilder/SoundText.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Content
{
// The table's columns, in the order of the game's language numbers.
constexpr const char* kLocalisationColumns[] = {"TOKEN", "English", "Spanish", "French", "German", "Italian"};

struct LocalisedText
{
    std::string token;
    std::string english;
    std::array<std::string, 4> translations; // Spanish, French, German, Italian
    int32_t line = 0;
};

// An asset bundle beside the application's data: a container file holding one serialized file of
// the prefabs and assets a scene text describes, each listed by its lower-case path.
struct BundleSource
{
    std::string fileName;  // in the application's data folder ("Crate.kesto3d")
    std::string innerName; // the serialized file's name inside the container ("CAB-crate")
    SceneText text;
    int32_t line = 0;
};

struct ContentSources
{
    std::string dataFolder; // where the sources were read, for the files assets name
    std::string productName = "Kesto";
    bool game = false;
    std::vector<std::string> sceneNames;
    std::vector<std::string> tags;
    std::vector<std::pair<int32_t, std::string>> layers;
    std::vector<SceneText> scenes; // in build order
    SceneText resources;
    std::vector<LocalisedText> localisation;
    std::string localisationFile; // the table's source, as messages name it
    ArtLists art; // the palette, the GUI atlas's sprites and the materials' textures
    // Resource path (no extension) and text, in path order.
    std::vector<std::pair<std::string, std::string>> texts;
    // The script assemblies past the engine's own, the game's by default.
    std::vector<std::string> assemblies;
    // The folder of the text resources, relative to the Data folder.
    std::string textFolder = "Levels";
    // Files copied from the Data folder into the application's folder ("input.txt").
    std::vector<std::string> files;
    std::vector<BundleSource> bundles;
    std::vector<SoundClipSource> sounds;
};

// Reads every source below `dataFolder`; false with "<file>:<line>: <problem>" (or the file
// alone when it cannot be read) on the first problem, duplicates included.
bool ReadContentSources(const std::string& dataFolder, ContentSources& sources, std::string& error);

// Reads a resource text the builder generates (named `sourceName` in its messages) and adds its
// assets and prefabs to the application's resources.
bool AddGeneratedResources(ContentSources& sources, const std::string& text, const std::string& sourceName,
                           std::string& error);

// The whole file; false with "<path>: cannot be read".
bool ReadSourceFile(const std::filesystem::path& path, std::string& text, std::string& error);

// The parts, for tests and the fuzz driver: each names `fileName` in its messages.
bool ReadBuildSettingsText(const std::string& text, const std::string& fileName, ContentSources& sources, std::string& error);
bool ReadLocalisationText(const std::string& text, const std::string& fileName, std::vector<LocalisedText>& texts,
                          std::string& error);

// The resource path of a localisation table and of the generated levels.
constexpr const char* kLocalisationTablePath = "Localisation/csv141022";
constexpr const char* kLevelPathPrefix = "Levels Linear 1/reversilevel";
} // namespace Content
