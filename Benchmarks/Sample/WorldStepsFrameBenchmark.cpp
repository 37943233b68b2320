// The world map's per-frame steps of the road of a game in the built game (kesto-content's game,
// played headless by the player in a child process): an upgrade running on its tile, the
// countdown to the analysis scene and a floating word, kept running block after block, against
// frames of the same world with none of them running, in blocks that take turns in one run.
// Figures: the main thread's processor time a frame (median of each), the difference, and the
// managed bytes a frame of each allocates (the steps must add none). The steps should add under
// 0.5 ms a frame. The upgrade's effect object is kept in place (it is made once a second at most,
// not every frame), and the countdown and the word are held short of their ends.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Benchmarks/Sample/WorldSceneBlocks.h"
#include "Game/Shell/GameLog.h"
#include "Game/World/WorldManager.h"
#include "Game/World/popupWordsManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int kWarmUpFrames = 60;
constexpr int kBlockFrames = 100;
constexpr int kBlocks = 8; // taking turns: the steps running, idle, ...
constexpr const char* kFrameTime = "0.05";

struct Figures
{
    double stepsMs = 0.0, idleMs = 0.0;
    double stepsBytesPerFrame = 0.0;
    double idleBytesPerFrame = 0.0;
};

WorldSceneBlocks g_Measure{kWarmUpFrames, kBlockFrames, kBlocks};

Game::WorldManager* World()
{
    KestoEngine::GameObject* controller = KestoEngine::GameObject::Find(Game::GameText("World Manager"));
    return controller != nullptr ? controller->GetComponent<Game::WorldManager>() : nullptr;
}

// Holds the three steps short of their ends for the next frame, or stops them.
void HoldTheSteps(Game::WorldManager* world, bool running)
{
    Game::GameManager* game = world->gameManager;
    game->activeTile->At(0) = game->activeTile->At(1) = running ? 2 : -1;
    world->showingSingleUpgradeStart = running;
    world->showingSingleUpgradeTimerStart = 0.0f;
    world->ShouldRunGoToAnalysisSceneTimer = running;
    world->GoToAnalysisSceneTimer = 3.0f;
    if (running && world->tileParticle == nullptr)
        world->tileParticle = KestoEngine::GameObject::Find(Game::GameText("Directional Light"));
    Game::popupWordsManager* words = world->wordspopup;
    if (words == nullptr)
        return;
    if (running && words->wordsPopup == nullptr)
        words->newWordPopUpbyID(1, true);
    words->runningWord = running && words->wordsPopup != nullptr;
    words->timer = 2.0f;
    words->scale = 1.0f;
}

void OnFrame(PlayerLoopStep step)
{
    WorldSceneBlocks& m = g_Measure;
    if (step != PlayerLoopStep::TimeUpdate || m.done)
        return;
    const int started = m.Step();
    if (m.done)
        return;
    if (started >= 0)
        m.block = started;
    if (m.block >= 0)
        if (Game::WorldManager* world = World())
            HoldTheSteps(world, m.block % 2 == 0);
    m.blocks.Restart();
}

Figures RunGame(const std::string& folder)
{
    const int total = g_Measure.TotalFrames();
    const std::string frames = std::to_string(total);
    std::vector<const char*> argv = {"kesto-player", "-app", folder.c_str(), "-headless", "-batchmode",
                                     "-frames",      frames.c_str(), "-frametime", kFrameTime};
    if (!RunHeadlessPlayer(argv, &OnFrame))
        return {};
    const AlternatingFrameBlocks& blocks = g_Measure.blocks;
    return {blocks.MedianMs(true), blocks.MedianMs(false), blocks.BytesPerFrame(true), blocks.BytesPerFrame(false)};
}

void BM_WorldFramesWithTheUpgradeCountdownAndWordRunning(benchmark::State& state)
{
    Figures figures{};
    if (!MeasureOnTheBuiltGame(state, "world-steps", &RunGame, figures))
        return;
    state.counters["frame_ms_steps_running"] = figures.stepsMs;
    state.counters["frame_ms_steps_idle"] = figures.idleMs;
    state.counters["ms_the_steps_add"] = figures.stepsMs - figures.idleMs;
    state.counters["managed_bytes_per_running_frame"] = figures.stepsBytesPerFrame;
    state.counters["managed_bytes_per_idle_frame"] = figures.idleBytesPerFrame;
}
BENCHMARK(BM_WorldFramesWithTheUpgradeCountdownAndWordRunning)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
