// kesto-data: writes serialized files with the engine's own writer and dumps any serialized
// file as text.
//   kesto-data write-sample <output> [--version N] [--big-endian]
//   kesto-data write-scene <output> [--version N] [--big-endian]
//   kesto-data write-maindata <output> [--version N] [--big-endian]
//   kesto-data write-level <folder> [--name NAME] [--pairs N]
//   kesto-data write-default-resources <output>
//   kesto-data write-resources <output> path=ClassName[>dependency-path]...
//   kesto-data dump <file>
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Player/MainDataFixture.h"
#include "Tests/Player/PlayerStartupData.h"
#include "Tests/Player/SampleLevel.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Tests/Serialize/SampleScene.h"
#include "Tests/Serialize/SerializedFileFixtures.h"
#include "Tools/DataTool/ResourceFiles.h"
#include "Tools/DataTool/SerializedFileDump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: kesto-data write-sample <output> [--version N] [--big-endian]\n"
                         "       kesto-data write-scene <output> [--version N] [--big-endian]\n"
                         "       kesto-data write-maindata <output> [--version N] [--big-endian]\n"
                         "       kesto-data write-level <folder> [--name NAME] [--pairs N]\n"
                         "       kesto-data write-app <application folder> [--objects N]\n"
                         "       kesto-data write-default-resources <output>\n"
                         "       kesto-data write-resources <output> path=ClassName[>dependency-path]...\n"
                         "       kesto-data dump <file>\n");
    return 2;
}

enum class SampleKind
{
    // Linked test objects.
    Hierarchy,
    // A game object with a child in its transform hierarchy.
    Scene,
    // The player, build, quality and time settings as a "mainData" holds them.
    MainData,
};

int WriteSample(int argc, char** argv, SampleKind kind)
{
    int32_t version = kSerializedFileVersion;
    bool bigEndian = false;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc)
            version = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--big-endian") == 0)
            bigEndian = true;
        else
            return Usage();
    }
    const std::vector<uint8_t> bytes = kind == SampleKind::Scene      ? WriteSampleScene(version, bigEndian)
                                       : kind == SampleKind::MainData ? WriteSettingsMainData(version, bigEndian)
                                                                      : WriteSampleHierarchy(version, bigEndian);
    std::ofstream output(argv[2], std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("wrote %s (%zu bytes, version %d)\n", argv[2], bytes.size(), version);
    return 0;
}
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

// Scene 1 of a build: "level0" (a scene with its level managers and N more game objects),
// its "sharedassets1.assets" with a preload list, and the "resources.assets" the list names.
int WriteLevel(int argc, char** argv)
{
    std::string name = "Level";
    int32_t pairs = 0;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            name = argv[++i];
        else if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc)
            pairs = std::atoi(argv[++i]);
        else
            return Usage();
    }
    if (pairs < 0 || pairs > 1000000)
        return Usage();
    constexpr int32_t kPreloadedAssets = 2;
    const std::string folder = argv[2];
    const bool written = WriteBytes(folder + "/level0", WriteSampleLevel(name, pairs)) &&
                         WriteBytes(folder + "/sharedassets1.assets",
                                    WriteSharedAssets(true, "resources.assets", kPreloadedAssets)) &&
                         WriteBytes(folder + "/resources.assets", WritePreloadedAssets(kPreloadedAssets));
    return written ? 0 : 1;
}
// The player's sample application: "Data" with "mainData" (the settings, the sample scripts and
// scene 0 with N moving game objects and one reacting to input),
// "sharedassets0.assets", scene 1 as "level0" with its shared assets, and the default resources.
int WriteApplication(int argc, char** argv)
{
    int32_t objects = 3;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--objects") == 0 && i + 1 < argc)
            objects = std::atoi(argv[++i]);
        else
            return Usage();
    }
    if (objects < 0 || objects > 100000)
        return Usage();
    const std::string data = std::string(argv[2]) + "/Data";
    std::error_code error;
    std::filesystem::create_directories(data, error);
    if (error)
    {
        std::fprintf(stderr, "cannot make %s\n", data.c_str());
        return 1;
    }
    const bool written = WriteBytes(data + "/mainData", WriteSampleScriptsMainData(objects)) &&
                         WriteBytes(data + "/sharedassets0.assets", WriteSharedAssets(false, "", 0)) &&
                         WriteBytes(data + "/level0", WriteSampleLevel("Level")) &&
                         WriteBytes(data + "/sharedassets1.assets", WriteSharedAssets(false, "", 0)) &&
                         WriteDefaultResources(data + "/kesto default resources");
    return written ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    RuntimeInitialize();
    RegisterAllClasses();
    ClassRegistry::Initialize();
    SampleAsset::Register();
    InitPersistentManager();

    int result = 0;
    if (std::strcmp(argv[1], "write-sample") == 0)
        result = WriteSample(argc, argv, SampleKind::Hierarchy);
    else if (std::strcmp(argv[1], "write-scene") == 0)
        result = WriteSample(argc, argv, SampleKind::Scene);
    else if (std::strcmp(argv[1], "write-maindata") == 0)
        result = WriteSample(argc, argv, SampleKind::MainData);
    else if (std::strcmp(argv[1], "write-level") == 0)
        result = WriteLevel(argc, argv);
    else if (std::strcmp(argv[1], "write-app") == 0)
        result = WriteApplication(argc, argv);
    else if (std::strcmp(argv[1], "write-default-resources") == 0)
        result = WriteDefaultResources(argv[2]) ? 0 : 1;
    else if (std::strcmp(argv[1], "write-resources") == 0)
        result = WriteResources(argv[2], std::vector<std::string>(argv + 3, argv + argc)) ? 0 : 1;
    else if (std::strcmp(argv[1], "dump") == 0)
    {
        std::string text;
        result = DumpSerializedFile(argv[2], text) ? 0 : 1;
        std::fputs(text.c_str(), stdout);
    }
    else
        result = Usage();
    CleanupPersistentManager();
    return result;
}
