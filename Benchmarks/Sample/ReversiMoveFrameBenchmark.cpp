// The frames of a 20-tile move in the built Reversi scene (kesto-content's game, played headless
// by the player in a child process): six rings turning outward with the creatures' hops and
// bursts, the shown score counting and the colour cycles, against frames of the same scene at
// rest, in blocks that take turns in one run. Figures: the main thread's processor time a frame
// (median of each) and the managed bytes allocated in the frames between ring steps (which must
// be none). The move's frames should stay within 1.5 times the rest frames. The gameplay
// controller's own frame is switched off, so that no computer turn follows the moves.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/GameLog.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <string>

namespace
{
constexpr int kWarmUpFrames = 60;
// A move takes 2 s to pass its turn and its word 1.5 s more: 150 frames of 0.02 s hold it.
constexpr int kBlockFrames = 150;
constexpr int kBlocks = 8; // taking turns: a move, at rest, ...
constexpr const char* kFrameTime = "0.02";
constexpr int kMoveTiles = 20;

struct Figures
{
    double moveMs = 0.0, restMs = 0.0;
    double bytesBetweenSteps = 0.0;
    int framesBetweenSteps = 0;
};

struct Measure
{
    ReversiSceneBlocks scene{kWarmUpFrames, kBlockFrames, kBlocks};
    int listed = -1;
    size_t lastBytes = 0;
    size_t bytesBetweenSteps = 0;
    int framesBetweenSteps = 0;
    bool done = false;
};
Measure g_Measure;

ReversiGameplay* Gameplay()
{
    KestoEngine::GameObject* controller = KestoEngine::GameObject::Find(Game::GameText("GameplayController"));
    return controller != nullptr ? controller->GetComponent<ReversiGameplay>() : nullptr;
}

// The player's ordinary move of 20 tiles: the placed disc, then rings of 4, 4, 4, 4 and 3.
void StartMove(ReversiGameplay* gameplay)
{
    gameplay->set_enabled(false);
    gameplay->i_currentPlayerTurn = 1;
    gameplay->b_anyValidMoves = true;
    gameplay->SetLastUsedPotion(0);
    gameplay->SetGameState(ReversiGameplay::kStatePlayerTurn);
    auto* tiles = lintra::List<FlippedTile>::New();
    for (int32_t i = 0; i < kMoveTiles; ++i)
        tiles->Add(FlippedTile{i, (i + 3) / 4});
    ReversiAnimation* animation = gameplay->ran_animationController;
    animation->NewAnimationList(tiles, 1);
    animation->StartMoveAnimation();
}

// At each frame's start: the figures of the frame before, then the next frame's set-up.
void OnFrame(PlayerLoopStep step)
{
    Measure& m = g_Measure;
    if (step != PlayerLoopStep::TimeUpdate || m.done)
        return;
    // A frame between ring steps: the move still has tiles listed and its list did not change.
    ReversiGameplay* gameplay = m.scene.sceneFrame >= 0 ? Gameplay() : nullptr;
    ReversiAnimation* animation = gameplay != nullptr ? gameplay->ran_animationController : nullptr;
    const int listed = animation != nullptr && animation->l_tilesToAnimate != nullptr ? animation->l_tilesToAnimate->get_Count() : -1;
    const size_t bytes = GC_get_total_bytes();
    if (listed > 0 && listed == m.listed)
    {
        m.bytesBetweenSteps += bytes - m.lastBytes;
        ++m.framesBetweenSteps;
    }
    const int block = m.scene.Step();
    if (block == kBlocks)
    {
        m.done = true;
        return;
    }
    if (block >= 0 && block % 2 == 0 && gameplay != nullptr)
        StartMove(gameplay);
    m.listed = animation != nullptr && animation->l_tilesToAnimate != nullptr ? animation->l_tilesToAnimate->get_Count() : -1;
    m.scene.blocks.Restart();
    m.lastBytes = GC_get_total_bytes();
}

Figures RunGame(const std::string& folder)
{
    const Measure& m = g_Measure;
    if (!m.scene.Run(folder, kFrameTime, &OnFrame))
        return {};
    const AlternatingFrameBlocks& blocks = m.scene.blocks;
    return {blocks.MedianMs(true), blocks.MedianMs(false),
            m.framesBetweenSteps > 0 ? static_cast<double>(m.bytesBetweenSteps) / m.framesBetweenSteps : -1.0,
            m.framesBetweenSteps};
}

void BM_ReversiSceneFramesOfATwentyTileMove(benchmark::State& state)
{
    Figures figures{};
    if (!MeasureOnTheBuiltGame(state, "reversi-move", &RunGame, figures))
        return;
    state.counters["frame_ms_during_the_move"] = figures.moveMs;
    state.counters["frame_ms_at_rest"] = figures.restMs;
    state.counters["move_to_rest_ratio"] = figures.restMs > 0.0 ? figures.moveMs / figures.restMs : 0.0;
    state.counters["managed_bytes_per_frame_between_ring_steps"] = figures.bytesBetweenSteps;
    state.counters["frames_between_ring_steps"] = figures.framesBetweenSteps;
}
BENCHMARK(BM_ReversiSceneFramesOfATwentyTileMove)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
