// The content builder as a program over a copy of the game's sources: a source that does not
// read, an unknown class or field, a duplicate name or a name the code looks up that is gone
// stops the build with the file, the line and a message naming it, and the previous folder stays
// as it was with nothing half-written beside it.
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/ContentBuilder/WorldPopups.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <string>
#include <utility>
#include <vector>

namespace ContentBuilderTests
{
namespace
{
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Replaces the first `from` of the file by `to`; the test fails when it is not there.
void Replace(const std::filesystem::path& path, const std::string& from, const std::string& to)
{
    std::string text = ReadAll(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    text.replace(at, from.size(), to);
    WriteAll(path, text);
}

// ":<line>: " of the first line of the file that holds `text`, plus `after` lines.
// The number of the first line holding the text (plus `after`).
int LineNumberOf(const std::filesystem::path& path, const std::string& text, int after = 0)
{
    std::istringstream lines(ReadAll(path));
    int number = 1;
    for (std::string line; std::getline(lines, line); ++number)
        if (line.find(text) != std::string::npos)
            return number + after;
    ADD_FAILURE() << text << " in " << path;
    return 0;
}

std::string LineOf(const std::filesystem::path& path, const std::string& text, int after = 0)
{
    return ":" + std::to_string(LineNumberOf(path, text, after)) + ": ";
}

// The numbers of the lines holding `text`.
std::vector<int> LinesOf(const std::filesystem::path& path, const std::string& text)
{
    std::istringstream lines(ReadAll(path));
    std::vector<int> numbers;
    int number = 1;
    for (std::string line; std::getline(lines, line); ++number)
        if (line.find(text) != std::string::npos)
            numbers.push_back(number);
    return numbers;
}

struct BuildRun
{
    int status = 0;
    std::string errors;
};

BuildRun Build(const std::string& data, const std::string& target, const std::string& errorFile)
{
    const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + data + "\" \"" + target +
                                "\" > /dev/null 2> \"" + errorFile + "\"";
    BuildRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Only the builder's own lines: the engine's start-up notes are not its verdict.
    std::istringstream lines(ReadAll(errorFile));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("kesto-content: ", 0) == 0)
            run.errors += line + "\n";
    return run;
}
} // namespace

TEST(ContentBuild, BadSourcesStopTheBuildNamingTheProblemAndLeaveThePreviousFolder)
{
    TemporaryDirectory folder;
    const std::filesystem::path data = folder / "Data";
    std::filesystem::copy(KESTO_SOURCE_DIR "/Data", data, std::filesystem::copy_options::recursive);
    const std::string target = folder / "Game";
    const std::string errors = folder / "errors.txt";
    const std::filesystem::path scenes = data / "Scenes";

    struct Case
    {
        std::function<void()> damage;
        std::string message;
    };
    const std::string reversi = (scenes / "Reversi-NewUI.scene").generic_string();
    const std::string analysis = (scenes / "Analysis.scene").generic_string();
    const std::string tutorial = (scenes / "Analysis_Tutorial.scene").generic_string();
    const std::string start = (scenes / "Start.scene").generic_string();
    const std::string intro = (scenes / "Intro.scene").generic_string();
    const std::string world = (scenes / "World.scene").generic_string();
    const std::string help = (scenes / "Help.scene").generic_string();
    const std::string cutScenes = (scenes / "CutScenes.scene").generic_string();
    const std::string resources = (data / "Resources.txt").generic_string();
    const std::string art = (data / "Art").generic_string();
    const std::string table = (data / "Localisation/csv141022.txt").generic_string();
    const std::string startText = ReadAll(scenes / "Start.scene");
    const auto startLines = std::count(startText.begin(), startText.end(), '\n');
    const std::vector<Case> cases = {
        {[&] { Replace(data / "Art/Atlas.txt", "sprite slides_android \"GUI/Icons.svg#slides\" 128 128\n", ""); },
         "kesto-content: lint: no sprite \"slides_android\" in the GUI atlas\n"},
        {[&] { Replace(data / "Art/Atlas.txt", "sprite button-frame-pressed ", "sprite button-frame-down "); },
         [&] {
             // Every use, in the order the linter reads the files.
             std::string lines;
             const std::string use = "set pressedSprite \"button-frame-pressed\"";
             for (const std::string& file : {start, intro, world, analysis, tutorial, reversi, help, cutScenes, resources})
                 for (int line : LinesOf(file, use))
                     lines += "kesto-content: lint: " + file + ":" + std::to_string(line) +
                              ": sprite \"button-frame-pressed\" is not in the GUI atlas\n";
             // The world's popups, which the builder writes after the resources' own prefabs.
             std::istringstream generated(Content::WorldPopupResourceText());
             int line = 0;
             for (std::string text; std::getline(generated, text);)
             {
                 ++line;
                 if (text == use)
                     lines += std::string("kesto-content: lint: ") + Content::kWorldPopupSource + ":" +
                              std::to_string(line) + ": sprite \"button-frame-pressed\" is not in the GUI atlas\n";
             }
             return lines;
         }()},
        {[&] { Replace(data / "Resources.txt", "material \"ReversiSadQuibs/giantQuibMat3\"", "# "); },
         "kesto-content: lint: no resource material \"ReversiSadQuibs/giantQuibMat3\"\n"
         "kesto-content: lint: " + art + "/Textures.txt" + LineOf(data / "Art/Textures.txt", "\"ReversiSadQuibs/giantQuibMat3\"") + "texture of no resource material or sprite \"ReversiSadQuibs/giantQuibMat3\"\n"},
        // The art: a drawing that does not parse, a colour the palette lacks, an element a sheet
        // lacks, a sprite too large for the atlas.
        {[&] { Replace(data / "Art/GUI/Icons.svg", "<g id=\"clock\" transform=\"translate(320 0)\">", "<g id=\"clock\""); },
         "kesto-content: " + art + "/GUI/Icons.svg:53: "},
        {[&] { Replace(data / "Art/Board/Tiles.svg", "fill=\"$land-3\"", "fill=\"$land-33\""); },
         "kesto-content: " + art + "/Board/Tiles.svg:10: colour \"$land-33\" is not in the palette (" + art +
             "/Textures.txt" + LineOf(data / "Art/Textures.txt", "\"ReversiTiles/highlight-0\"") + "texture of \"ReversiTiles/highlight-0\")\n"},
        {[&] { Replace(data / "Art/Atlas.txt", "GUI/Icons.svg#clock", "GUI/Icons.svg#clocks"); },
         "kesto-content: " + art + "/Atlas.txt" + LineOf(data / "Art/Atlas.txt", "sprite clock ") + "sprite \"clock\": no element \"clocks\" with a size in " + art +
             "/GUI/Icons.svg\n"},
        {[&] { Replace(data / "Art/Atlas.txt", "\"GUI/Icons.svg#clock\" 64 64", "\"GUI/Icons.svg#clock\" 2048 2048"); },
         "kesto-content: " + art + "/Atlas.txt" + LineOf(data / "Art/Atlas.txt", "sprite clock ") + "sprite \"clock\" does not fit the 2048 x 2048 GUI atlas\n"},
        // The table: a line short of a column, a text left empty, a placeholder.
        {[&] { Replace(data / "Localisation/csv141022.txt", "HELPtwelve,Goal,Objetivo,But du jeu,Ziel,Obiettivo",
                       "HELPtwelve,Goal,Objetivo,But du jeu,Ziel"); },
         "kesto-content: " + table + LineOf(data / "Localisation/csv141022.txt", "HELPtwelve,") + "token \"HELPtwelve\" has 5 of the table's 6 columns\n"},
        {[&] { Replace(data / "Localisation/csv141022.txt", "HELPtwelve,Goal,Objetivo,But du jeu,Ziel,Obiettivo",
                       "HELPtwelve,Goal,Objetivo,,Ziel,Help twelve"); },
         "kesto-content: lint: " + table + LineOf(data / "Localisation/csv141022.txt", "HELPtwelve,") + "token \"HELPtwelve\" has no French text\n"
         "kesto-content: lint: " + table + LineOf(data / "Localisation/csv141022.txt", "HELPtwelve,") + "token \"HELPtwelve\" has a placeholder for its Italian text: \"Help twelve\"\n"},
        {[&] { Replace(data / "Resources.txt", "binding Click StartPanel StartPanelBridge GoToReversiScene", "binding Click \"Start Panel\" StartPanelBridge GoToReversiScene"); },
         "kesto-content: lint: " + resources + LineOf(data / "Resources.txt", "binding Click StartPanel StartPanelBridge GoToReversiScene") + "binding target object \"Start Panel\" is not in the file\n"},
        {[&] { Replace(scenes / "Reversi-NewUI.scene", "object Gem_Target_Top\n", "object Gem_Target_Top\nscript GemMagnet\n"); },
         "kesto-content: " + reversi + LineOf(scenes / "Reversi-NewUI.scene", "object Gem_Target_Top", 1) + "unknown component class \"GemMagnet\"\n"},
        {[&] { Replace(scenes / "Start.scene", "camera orthographic 1", "camera zoom 1"); },
         "kesto-content: " + start + LineOf(scenes / "Start.scene", "camera orthographic 1") + "camera setting \"zoom 1\" is none a camera takes\n"},
        {[&] { Replace(data / "Resources.txt", "set size \"300 100\"", "set size \"300\""); },
         "kesto-content: " + resources + LineOf(data / "Resources.txt", "set size \"300 100\"") + "field \"size\" takes two numbers (\"x y\"), not \"300\"\n"},
        {[&] { Replace(scenes / "Start.scene", "set csvFile", "set csvFiles"); },
         "kesto-content: " + start + LineOf(scenes / "Start.scene", "set csvFile") + "class \"CSVReader\" has no stored field \"csvFiles\"\n"},
        {[&] { Replace(scenes / "Start.scene", "set csvFile \"Localisation/csv141022\"", "set csvFile \"Localisation/none\""); },
         "kesto-content: " + start + LineOf(scenes / "Start.scene", "set csvFile") + "field \"csvFile\" names no resource \"Localisation/none\" of class TextAsset\n"},
        // A terrain data of a sample count the terrain writer does not make.
        {[&] { WriteAll(scenes / "Start.scene", ReadAll(scenes / "Start.scene") + "asset TerrainData \"Bad Hills\" hills 100\n"); },
         "kesto-content: " + start + ":" + std::to_string(startLines + 1) +
             ": a TerrainData takes \"hills\", the terrain writer's hills, then optionally its 16 x 2^k + 1 samples "
             "from 17 to 4097 (17, 33, 65, 129, ...) a side and \"details\" or \"meadow\" (then \"trees\")\n"},
        // A grove needs the meadow it borders.
        {[&] { WriteAll(scenes / "Start.scene", ReadAll(scenes / "Start.scene") + "asset TerrainData \"Bad Hills\" hills 17 trees\n"); },
         "kesto-content: " + start + ":" + std::to_string(startLines + 1) +
             ": a TerrainData takes \"hills\", the terrain writer's hills, then optionally its 16 x 2^k + 1 samples "
             "from 17 to 4097 (17, 33, 65, 129, ...) a side and \"details\" or \"meadow\" (then \"trees\")\n"},
        // A tree prototype's prefab must be a prefab.
        {[&] {
             WriteAll(scenes / "Start.scene", ReadAll(scenes / "Start.scene") +
                                                  "asset TerrainData \"Grove\" hills 17 meadow trees\n"
                                                  "set m_DetailDatabase.m_TreePrototypes[0].prefab \"Localisation/csv141022\"\n");
         },
         "kesto-content: " + start + ":" + std::to_string(startLines + 2) +
             ": field \"m_DetailDatabase.m_TreePrototypes[0].prefab\" names no object \"Localisation/csv141022\" of this "
             "file and no resource prefab\n"},
        // A hills texture the terrain writer does not make.
        {[&] { WriteAll(scenes / "Start.scene", ReadAll(scenes / "Start.scene") + "asset Texture2D \"Bad Sand\" hills sand\n"); },
         "kesto-content: " + start + ":" + std::to_string(startLines + 1) +
             ": a hills Texture2D is \"hills grass\", \"hills rock\", \"hills tuft\" or \"hills alphamap\" with optionally the hills' 16 x "
             "2^k + 1 samples from 17 to 4097 (17, 33, 65, 129, ...) a side\n"},
        {[&] { Replace(scenes / "Reversi-NewUI.scene", "position 3.5 2 -3.5", "position 3.5 two -3.5"); },
         "kesto-content: " + reversi + LineOf(scenes / "Reversi-NewUI.scene", "position 3.5 2 -3.5") + "\"two\" is not a number\n"},
        {[&] { Replace(scenes / "Reversi-NewUI.scene", "object AIController\n", "object GameplayController\n"); },
         "kesto-content: " + reversi + LineOf(scenes / "Reversi-NewUI.scene", "object GameplayController") +
             "duplicate object \"GameplayController\" (first on line " +
             std::to_string(LineNumberOf(scenes / "Reversi-NewUI.scene", "object AIController")) + ")\n"},
        {[&] { Replace(scenes / "Reversi-NewUI.scene", "set go_boardBG BoardBG", "set go_boardBG BoardBG SurroundBG"); },
         "kesto-content: " + reversi + LineOf(scenes / "Reversi-NewUI.scene", "set go_boardBG") +
             "field \"go_boardBG\" takes one value, not 2\n"},
        {[&] { Replace(scenes / "Reversi-NewUI.scene", "set Tutorial2Moves \"5 3\" \"3 5\"", "set Tutorial2Moves \"5 3\" \"3\""); },
         "kesto-content: " + reversi + LineOf(scenes / "Reversi-NewUI.scene", "set Tutorial2Moves") +
             "field \"Tutorial2Moves\" takes two numbers (\"x y\"), not \"3\"\n"},
        {[&] { Replace(scenes / "Start.scene", "set m_audioClip \"Music/Start\"", "set m_audioClip \"Music/Begin\""); },
         "kesto-content: " + start + LineOf(scenes / "Start.scene", "set m_audioClip \"Music/Start\"") + "field \"m_audioClip\" names no resource \"Music/Begin\" of class AudioClip\n"},
        {[&] { Replace(data / "Audio/Start.sound", "note marimba G5 0 0.28", "note marimba H5 0 0.28"); },
         "kesto-content: " + (data / "Audio/Start.sound").generic_string() +
             ":21: a note is \"note <voice> <pitch>[+<pitch>...] <beat> <beats> <gain> [to <pitch>]\"\n"},
        {[&] { std::filesystem::remove(scenes / "Help.scene"); },
         "kesto-content: " + (scenes / "Help.scene").generic_string() + ": cannot be read\n"},
    };

    // A good build first: the failed ones below must leave it as it is.
    BuildRun first = Build(data.string(), target, errors);
    ASSERT_EQ(first.status, 0) << first.errors;
    const std::string mainData = ReadAll(target + "/Data/mainData");
    ASSERT_FALSE(mainData.empty());
    const std::filesystem::path pristine = folder / "Pristine";
    std::filesystem::copy(data, pristine, std::filesystem::copy_options::recursive);
    for (const Case& entry : cases)
    {
        std::filesystem::remove_all(data);
        std::filesystem::copy(pristine, data, std::filesystem::copy_options::recursive);
        entry.damage();
        const BuildRun run = Build(data.string(), target, errors);
        EXPECT_EQ(run.status, 1) << entry.message;
        // A parser's own words follow the file and line of a drawing that does not parse.
        if (entry.message.back() == ' ')
            EXPECT_EQ(run.errors.substr(0, entry.message.size()), entry.message);
        else
            EXPECT_EQ(run.errors, entry.message);
        EXPECT_EQ(ReadAll(target + "/Data/mainData"), mainData) << entry.message;
        EXPECT_FALSE(std::filesystem::exists(target + ".partial")) << entry.message;
    }
}

// The game's folder and the sample's, each built twice: every file the same bytes (the generated
// levels and sounds, the bundle's container included). In the game's, one drawing changed
// changes only the resources file that holds the atlas and the textures.
TEST(ContentBuild, TwoBuildsWriteTheSameBytesAndAChangedDrawingChangesOnlyTheResources)
{
    struct Case
    {
        const char* sources;
        size_t files;
        bool game;
    };
    // The game: Info.json, mainData, resources.assets, the default resources, ten levels,
    // eleven shared-assets files and the input script. The sample: Info.json, mainData, level0,
    // resources.assets, the default resources, two shared-assets files, the bundle and the input
    // script.
    const Case cases[] = {{KESTO_SOURCE_DIR "/Data", 26u, true}, {KESTO_SOURCE_DIR "/Data/Sample", 9u, false}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.sources);
        TemporaryDirectory folder;
        const std::string errors = folder / "errors.txt";
        ASSERT_EQ(Build(entry.sources, folder / "One", errors).status, 0);
        ASSERT_EQ(Build(entry.sources, folder / "Two", errors).status, 0);
        size_t files = 0;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder / "One"))
        {
            if (!file.is_regular_file())
                continue;
            ++files;
            const std::filesystem::path relative = std::filesystem::relative(file.path(), folder / "One");
            EXPECT_TRUE(ReadAll(file.path()) == ReadAll(std::filesystem::path(folder / "Two") / relative)) << relative;
        }
        EXPECT_EQ(files, entry.files);
        if (!entry.game)
            continue;

        const std::filesystem::path data = folder / "Data";
        std::filesystem::copy(KESTO_SOURCE_DIR "/Data", data, std::filesystem::copy_options::recursive);
        Replace(data / "Art/GUI/Icons.svg", "fill=\"$bad\"", "fill=\"$gold\"");
        ASSERT_EQ(Build(data.string(), folder / "Three", errors).status, 0);
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder / "One"))
        {
            if (!file.is_regular_file())
                continue;
            const std::filesystem::path relative = std::filesystem::relative(file.path(), folder / "One");
            const bool same = ReadAll(file.path()) == ReadAll(std::filesystem::path(folder / "Three") / relative);
            EXPECT_EQ(same, relative != "Data/resources.assets") << relative;
        }
    }
}
} // namespace ContentBuilderTests
