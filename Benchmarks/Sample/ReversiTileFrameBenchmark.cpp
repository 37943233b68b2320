// A frame of the built Reversi scene at rest (kesto-content's game, played headless by the player
// in a child process): the first level waiting for the player's move, its 64 tiles counting down
// to their creatures' idle turns and the offered moves' highlights pulsing, against the same
// frames with the tiles' and the highlights' scripts disabled, in blocks that take turns in one
// run: the main thread's processor time a frame (median of each) and the managed bytes
// allocated a frame. The scripts must allocate nothing a frame and add under 10% to it.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Game/Reversi/ReversiColourPulse.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Past the level's start (its objective shown and the first highlights placed).
constexpr int kWarmUpFrames = 60;
constexpr int kBlockFrames = 150;
constexpr int kBlocks = 8; // taking turns: enabled, disabled, ...
constexpr const char* kFrameTime = "0.02";

struct Figures
{
    double enabledMs = 0.0, disabledMs = 0.0;
    double enabledBytes = 0.0, disabledBytes = 0.0;
    int tiles = 0, pulses = 0;
};

struct Measure
{
    ReversiSceneBlocks scene{kWarmUpFrames, kBlockFrames, kBlocks};
    int tiles = 0, pulses = 0;
    bool done = false;
};
Measure g_Measure;

// Every tile's script and its highlight's pulse on or off; counts what it found.
void EnableTheTiles(bool enabled)
{
    KestoEngine::GameObject* controller = KestoEngine::GameObject::Find(Game::GameText("GameplayController"));
    ReversiGameplay* gameplay = controller != nullptr ? controller->GetComponent<ReversiGameplay>() : nullptr;
    g_Measure.tiles = g_Measure.pulses = 0;
    for (int32_t index = 0; gameplay != nullptr && index < 64; ++index)
    {
        KestoEngine::GameObject* object = gameplay->GetTileObject(index);
        ReversiTile2D* tile = object != nullptr ? object->GetComponent<ReversiTile2D>() : nullptr;
        if (tile == nullptr)
            continue;
        tile->set_enabled(enabled);
        ++g_Measure.tiles;
        if (ReversiColourPulse* pulse = tile->go_moveHighlight != nullptr
                                            ? tile->go_moveHighlight->GetComponent<ReversiColourPulse>()
                                            : nullptr)
        {
            pulse->set_enabled(enabled);
            ++g_Measure.pulses;
        }
    }
}

// At each frame's start: the figures of the frame before, then the next frame's set-up.
void OnFrame(PlayerLoopStep step)
{
    Measure& m = g_Measure;
    if (step != PlayerLoopStep::TimeUpdate || m.done)
        return;
    const int block = m.scene.Step();
    if (block == kBlocks)
    {
        m.done = true;
        return;
    }
    if (block >= 0)
        EnableTheTiles(block % 2 == 0);
    m.scene.blocks.Restart();
}

Figures RunGame(const std::string& folder)
{
    const Measure& m = g_Measure;
    if (!m.scene.Run(folder, kFrameTime, &OnFrame))
        return {};
    const AlternatingFrameBlocks& blocks = m.scene.blocks;
    return {blocks.MedianMs(true), blocks.MedianMs(false), blocks.BytesPerFrame(true), blocks.BytesPerFrame(false),
            m.tiles, m.pulses};
}

void BM_ReversiSceneAtRestWithItsTileScripts(benchmark::State& state)
{
    Figures figures{};
    if (!MeasureOnTheBuiltGame(state, "reversi-tiles", &RunGame, figures))
        return;
    state.counters["tiles"] = figures.tiles;
    state.counters["highlight_pulses"] = figures.pulses;
    state.counters["frame_ms_with_tile_scripts"] = figures.enabledMs;
    state.counters["frame_ms_tile_scripts_disabled"] = figures.disabledMs;
    state.counters["tile_scripts_share_percent"] =
        figures.disabledMs > 0.0 ? 100.0 * (figures.enabledMs - figures.disabledMs) / figures.disabledMs : 0.0;
    state.counters["managed_bytes_per_frame_with_tile_scripts"] = figures.enabledBytes;
    state.counters["managed_bytes_per_frame_tile_scripts_disabled"] = figures.disabledBytes;
}
BENCHMARK(BM_ReversiSceneAtRestWithItsTileScripts)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
