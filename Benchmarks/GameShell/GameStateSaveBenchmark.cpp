// The game state's whole save (SavePrefs: every key into the store and the file rewritten) and
// its whole load (LoadPrefs from a store opened anew on the file) against one plain write and one
// plain read of the same bytes in the same run. The save runs synchronously at pause, so both
// must stay in the low milliseconds.
#include "Benchmarks/GameShell/GameShellBenchEngine.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Prefs/Prefs.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
struct SaveBench
{
    std::string folder;
    uint32_t game = 0;
};

SaveBench& Bench()
{
    static SaveBench bench = [] {
        StartGameShellBenchEngine();

        SaveBench made;
        std::string pattern = (std::filesystem::temp_directory_path() / "kesto-save-bench-XXXXXX").string();
        made.folder = mkdtemp(pattern.data());
        Kits::ReopenSharedPrefsStore(made.folder);
        auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        object->ctor(lintra::NewStringUTF8("GameManager"));
        object->AddComponent<Game::KISSmetricsClient>();
        Game::GameManager* game = object->AddComponent<Game::GameManager>();
        // A played game: every recent-slide slot and the offline buffer hold entries.
        for (int32_t tile = 0; tile < Game::GameManager::kRecentSlideSlots; ++tile)
        {
            for (int entry = 0; entry < 4; ++entry)
                game->AddCellaraRecentSlides(lintra::NewStringUTF8("U0123456789abcdef"), tile);
        }
        game->SavePrefs();
        made.game = lintra::GCHandleNew(game);
        return made;
    }();
    return bench;
}

Game::GameManager* BenchGame()
{
    return static_cast<Game::GameManager*>(lintra::GCHandleGetTarget(Bench().game));
}

std::string SaveText()
{
    std::ifstream file(Bench().folder + "/PlayerPrefs.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void BM_SavePrefs(benchmark::State& state)
{
    Game::GameManager* game = BenchGame();
    for (auto _ : state)
        game->SavePrefs();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SaveText().size()));
}
BENCHMARK(BM_SavePrefs)->Unit(benchmark::kMicrosecond);

void BM_LoadPrefs(benchmark::State& state)
{
    Game::GameManager* game = BenchGame();
    for (auto _ : state)
    {
        Kits::ReopenSharedPrefsStore(Bench().folder);
        game->LoadPrefs();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SaveText().size()));
}
BENCHMARK(BM_LoadPrefs)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteAndReadOfTheSameBytes(benchmark::State& state)
{
    const std::string bytes = SaveText();
    const std::string path = Bench().folder + "/Plain.txt";
    for (auto _ : state)
    {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        benchmark::DoNotOptimize(text.str().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainWriteAndReadOfTheSameBytes)->Unit(benchmark::kMicrosecond);
} // namespace
