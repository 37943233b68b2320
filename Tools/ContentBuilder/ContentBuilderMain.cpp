// kesto-content: writes the game's application folder from the sources in Data/.
//   kesto-content build <Data folder> <application folder>
//   kesto-content lint <Data folder>
//   kesto-content export-texts <Data folder> <folder>   (every text resource as "<path>.txt")
//   kesto-content export-sounds <Data folder> <folder>  (every generated sound as "<path>.wav",
//                                                        16-bit, as the player decodes its clip)
//   kesto-content draw-art <Data folder> <folder>       (the GUI atlas and every material's texture
//                                                         as PNG files, to look at the art)
// A build reads every source, checks every name the game's code looks up, writes the folder
// beside the target ("<target>.partial") and only then renames it into place, so a failed build
// leaves the previous folder as it was and nothing half-written.
#include "Kits/Lintra/LintraMetadata.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/ContentBuilder/ArtRasteriser.h"
#include "Tools/ContentBuilder/ContentAtlas.h"
#include "Tools/ContentBuilder/ContentLinter.h"
#include "Kits/AudioKit/WavFileWriter.h"
#include "Tools/ContentBuilder/ContentWriter.h"
#include "Tools/ContentBuilder/SoundClipWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr const char* kUsage = "usage: kesto-content build <Data folder> <application folder>\n"
                               "       kesto-content lint <Data folder>\n"
                               "       kesto-content export-texts <Data folder> <folder>\n"
                               "       kesto-content export-sounds <Data folder> <folder>\n"
                               "       kesto-content draw-art <Data folder> <folder>\n";

int Fail(const std::string& problem)
{
    std::fprintf(stderr, "kesto-content: %s\n", problem.c_str());
    return 1;
}

// The game's class (global namespace of its assembly) or one of its bases has the method.
bool GameClassHasMethod(const std::string& className, const std::string& method)
{
    ScriptingImage image = ScriptingImageOpen("Assembly-CSharp.dll");
    ScriptingClass klass = image != nullptr ? ScriptingClassFromName(image, "", className.c_str()) : nullptr;
    for (; klass != nullptr; klass = ScriptingClassGetParent(klass))
        for (const lintra::MethodInfo& info : klass->methods)
            if (method == info.name)
                return true;
    return false;
}

bool ReadAndLint(const std::string& dataFolder, Content::ContentSources& sources)
{
    std::string error;
    if (!Content::ReadContentSources(dataFolder, sources, error) || !Content::AddGeneratedTexts(sources, error))
    {
        Fail(error);
        return false;
    }
    // Only the game's code looks names up in its data.
    if (!sources.game)
        return true;
    const std::vector<std::string> problems = Content::LintContent(sources, &GameClassHasMethod);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "kesto-content: lint: %s\n", problem.c_str());
    return problems.empty();
}

int Build(const std::string& dataFolder, const std::string& target)
{
    Content::ContentSources sources;
    if (!ReadAndLint(dataFolder, sources))
        return 1;
    const std::filesystem::path final = std::filesystem::absolute(target).lexically_normal();
    const std::filesystem::path partial = final.string() + ".partial";
    const std::filesystem::path previous = final.string() + ".previous";
    std::error_code failure;
    std::filesystem::remove_all(partial, failure);
    std::filesystem::remove_all(previous, failure);
    std::string error;
    if (!Content::WriteContent(sources, partial.string(), error))
    {
        std::filesystem::remove_all(partial, failure);
        return Fail(error);
    }
    if (std::filesystem::exists(final))
    {
        std::filesystem::rename(final, previous, failure);
        if (failure)
        {
            std::filesystem::remove_all(partial, failure);
            return Fail(final.string() + ": cannot be moved aside: " + failure.message());
        }
    }
    std::filesystem::rename(partial, final, failure);
    if (failure)
    {
        const std::string message = failure.message();
        std::filesystem::rename(previous, final, failure);
        std::filesystem::remove_all(partial, failure);
        return Fail(final.string() + ": cannot be put in place: " + message);
    }
    std::filesystem::remove_all(previous, failure);
    std::printf("wrote %s (%zu scenes, %zu text resources, %zu assets, %zu prefabs, %zu sprites)\n", final.c_str(),
                sources.sceneNames.size(), sources.texts.size(), sources.resources.assets.size(),
                sources.resources.prefabs.size(), sources.art.sprites.size());
    return 0;
}

int ExportTexts(const std::string& dataFolder, const std::string& folder)
{
    Content::ContentSources sources;
    std::string error;
    if (!Content::ReadContentSources(dataFolder, sources, error) || !Content::AddGeneratedTexts(sources, error))
        return Fail(error);
    for (const auto& [path, text] : sources.texts)
    {
        const std::filesystem::path file = std::filesystem::path(folder) / (path + ".txt");
        std::error_code failure;
        std::filesystem::create_directories(file.parent_path(), failure);
        std::ofstream output(file, std::ios::binary);
        output << text;
        output.close();
        if (!output)
            return Fail(file.string() + ": cannot be written");
    }
    return 0;
}
int ExportSounds(const std::string& dataFolder, const std::string& folder)
{
    Content::ContentSources sources;
    std::string error;
    if (!Content::ReadContentSources(dataFolder, sources, error))
        return Fail(error);
    for (const Content::SoundClipSource& sound : sources.sounds)
    {
        std::vector<uint8_t> clip;
        std::vector<int16_t> samples;
        int32_t rate = 0;
        if (!Content::WriteSoundClip(sound, clip, error))
            return Fail(error);
        if (!Content::DecodeOggVorbis(clip, samples, rate))
            return Fail(sound.path + ": the encoded clip does not read back");
        const std::vector<uint8_t> wav = AudioKit::MakeWavBytes(samples.data(), samples.size(), rate, 1);
        const std::filesystem::path file = std::filesystem::path(folder) / (sound.path + ".wav");
        std::error_code failure;
        std::filesystem::create_directories(file.parent_path(), failure);
        std::ofstream output(file, std::ios::binary);
        output.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        output.close();
        if (!output)
            return Fail(file.string() + ": cannot be written");
    }
    return 0;
}

int DrawArt(const std::string& dataFolder, const std::string& folder)
{
    Content::ArtLists lists;
    std::string error;
    if (!Content::ReadArtLists((std::filesystem::path(dataFolder) / "Art").generic_string(), lists, error))
        return Fail(error);
    Content::ArtRasteriser rasteriser(lists);
    Content::AtlasImage atlas;
    if (!Content::DrawAtlas(lists, rasteriser, 1, atlas, error))
        return Fail(error);
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // The atlas's rows run from the bottom, as textures hold them: turned back for the file.
    const Content::ArtImage atlasImage{atlas.width, atlas.height, Content::FlipRows(atlas.rgba, atlas.width, atlas.height)};
    if (!Content::SaveArtImage(atlasImage, folder + "/Atlas.png"))
        return Fail(folder + "/Atlas.png: cannot be written");
    for (const Content::MaterialTexture& texture : lists.textures)
    {
        Content::ArtImage image;
        if (!rasteriser.Draw(texture.source, texture.width, texture.height, texture.material, image, error))
            return Fail(error);
        const std::filesystem::path file = std::filesystem::path(folder) / (texture.material + ".png");
        std::filesystem::create_directories(file.parent_path(), failure);
        if (!Content::SaveArtImage(image, file.string()))
            return Fail(file.string() + ": cannot be written");
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool build = argc == 4 && std::strcmp(argv[1], "build") == 0;
    const bool lint = argc == 3 && std::strcmp(argv[1], "lint") == 0;
    const bool exportTexts = argc == 4 && std::strcmp(argv[1], "export-texts") == 0;
    if (argc == 4 && std::strcmp(argv[1], "draw-art") == 0)
        return DrawArt(argv[2], argv[3]);
    const bool exportSounds = argc == 4 && std::strcmp(argv[1], "export-sounds") == 0;
    if (!build && !lint && !exportTexts && !exportSounds)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Content::StartContentEngine();
    int result = 0;
    if (build)
        result = Build(argv[2], argv[3]);
    else if (lint)
    {
        Content::ContentSources sources;
        result = ReadAndLint(argv[2], sources) ? 0 : 1;
    }
    else if (exportTexts)
        result = ExportTexts(argv[2], argv[3]);
    else
        result = ExportSounds(argv[2], argv[3]);
    CleanupPersistentManager();
    return result;
}
