// The content builder over the game's Data folder: rasterising all of its art (the GUI atlas and
// every material's texture, each distinct drawing once, as a build draws them) against copying
// the same number of bytes, and the whole build of the game's folder by the kesto-content
// program against copying the folder it writes. The target: the art rasterises in well under
// 20 s on one core, so the run command stays quick.
#include "Tools/ContentBuilder/ArtRasteriser.h"
#include "Tools/ContentBuilder/ContentAtlas.h"
#include "Tools/ContentBuilder/ContentSources.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
const Content::ArtLists& GameArt()
{
    static const Content::ArtLists lists = [] {
        Content::ArtLists read;
        std::string error;
        if (!Content::ReadArtLists(KESTO_SOURCE_DIR "/Data/Art", read, error))
            std::fprintf(stderr, "%s\n", error.c_str());
        return read;
    }();
    return lists;
}

// Every drawing of the game once; the bytes drawn.
size_t DrawAllArt(const Content::ArtLists& lists)
{
    Content::ArtRasteriser rasteriser(lists);
    Content::AtlasImage atlas;
    std::string error;
    if (!Content::DrawAtlas(lists, rasteriser, 1, atlas, error))
        return 0;
    size_t bytes = atlas.rgba.size();
    std::set<std::string> drawn;
    for (const Content::MaterialTexture& texture : lists.textures)
    {
        const std::string key = texture.source.file + "#" + texture.source.element + " " + std::to_string(texture.width) +
                                "x" + std::to_string(texture.height);
        if (!drawn.insert(key).second)
            continue;
        Content::ArtImage image;
        if (!rasteriser.Draw(texture.source, texture.width, texture.height, texture.material, image, error))
            return 0;
        bytes += image.rgba.size();
    }
    return bytes;
}

void BM_RasteriseTheGamesArt(benchmark::State& state)
{
    const Content::ArtLists& lists = GameArt();
    size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = DrawAllArt(lists));
    if (bytes == 0)
        state.SkipWithError("the game's art does not draw");
    state.counters["sprites"] = static_cast<double>(lists.sprites.size());
    state.counters["textures"] = static_cast<double>(lists.textures.size());
    state.counters["MB drawn"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RasteriseTheGamesArt)->Unit(benchmark::kMillisecond);

// The reference: the same bytes copied.
void BM_CopyTheArtsBytes(benchmark::State& state)
{
    static const size_t bytes = DrawAllArt(GameArt());
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CopyTheArtsBytes)->Unit(benchmark::kMillisecond);

const std::string& BenchFolder()
{
    static const std::string folder = (std::filesystem::temp_directory_path() / "kesto-bench-content").string();
    return folder;
}

// The whole build, as the run command starts it: a process reading every source, generating the
// levels, drawing the art and writing the folder.
void BM_BuildTheGameFolder(benchmark::State& state)
{
    const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" KESTO_SOURCE_DIR "/Data\" \"" +
                                BenchFolder() + "/Game\" > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
        {
            state.SkipWithError("the build failed");
            break;
        }
}
BENCHMARK(BM_BuildTheGameFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: copying the folder the build wrote.
void BM_CopyTheGameFolder(benchmark::State& state)
{
    const std::filesystem::path built = BenchFolder() + "/Game";
    if (!std::filesystem::exists(built))
    {
        state.SkipWithError("run BM_BuildTheGameFolder first");
        return;
    }
    const std::filesystem::path copy = BenchFolder() + "/Copy";
    for (auto _ : state)
    {
        std::filesystem::remove_all(copy);
        std::filesystem::copy(built, copy, std::filesystem::copy_options::recursive);
    }
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_CopyTheGameFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
