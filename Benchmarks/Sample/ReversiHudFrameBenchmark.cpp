// A frame of the built Reversi scene (kesto-content's game, played headless by the player in a
// child process) in the player's turn with nothing changing, its HUD refreshing the potion
// buttons every frame, against the same frames with the HUD's Update disabled, in blocks that
// take turns in one run: the main thread's processor time a frame (median of each), the managed
// bytes allocated a frame and the GUI batches rebuilt a frame; then the HUD's Update alone, called
// in a loop. The refresh must allocate nothing and rebuild no batch: writing a label's current
// text or a sprite's current name costs nothing.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/GameLog.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <string>

namespace
{
constexpr int kWarmUpFrames = 30;
constexpr int kBlockFrames = 150;
constexpr int kBlocks = 8; // taking turns: enabled, disabled, ...
constexpr const char* kFrameTime = "0.02";

struct Figures
{
    double enabledMs = 0.0, disabledMs = 0.0;
    double enabledBytes = 0.0, disabledBytes = 0.0;
    double enabledRebuilds = 0.0, disabledRebuilds = 0.0;
    double updateMs = 0.0, updateBytes = 0.0;
};

struct Measure
{
    ReversiSceneBlocks scene{kWarmUpFrames, kBlockFrames, kBlocks};
    bool done = false;
    int block = -1;
    // GUI batches rebuilt in the frames of the enabled and of the disabled blocks.
    double rebuilds[2] = {0.0, 0.0};
    double updateMs = 0.0, updateBytes = 0.0;
};
Measure g_Measure;

template <class T>
T* SceneComponent(const char* object)
{
    KestoEngine::GameObject* found = KestoEngine::GameObject::Find(Game::GameText(object));
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

void TimeTheUpdateAlone(Measure& m)
{
    constexpr int kCalls = 20000;
    ReversiDFGUI* hud = SceneComponent<ReversiDFGUI>("GUIController");
    if (hud == nullptr)
        return;
    const double start = ThreadCpuMs();
    const size_t bytes = GC_get_total_bytes();
    for (int i = 0; i < kCalls; ++i)
        hud->Update();
    m.updateMs = (ThreadCpuMs() - start) / kCalls;
    m.updateBytes = static_cast<double>(GC_get_total_bytes() - bytes) / kCalls;
}

// At each frame's start: the figures of the frame before, then the next frame's set-up.
void OnFrame(PlayerLoopStep step)
{
    Measure& m = g_Measure;
    if (step != PlayerLoopStep::TimeUpdate || m.done)
        return;
    if (m.block >= 0)
        if (dfGUIManager* manager = SceneComponent<dfGUIManager>("UI Root"))
            m.rebuilds[m.block % 2] += manager->get_RebuiltBatchCount();
    const int block = m.scene.Step();
    if (block == kBlocks)
    {
        m.done = true;
        TimeTheUpdateAlone(m);
        return;
    }
    if (block >= 0)
    {
        m.block = block;
        if (ReversiDFGUI* hud = SceneComponent<ReversiDFGUI>("GUIController"))
            hud->set_enabled(block % 2 == 0);
    }
    m.scene.blocks.Restart();
}

Figures RunGame(const std::string& folder)
{
    const Measure& m = g_Measure;
    if (!m.scene.Run(folder, kFrameTime, &OnFrame))
        return {};
    const AlternatingFrameBlocks& blocks = m.scene.blocks;
    const double frames = static_cast<double>(kBlockFrames) * kBlocks / 2.0;
    return {blocks.MedianMs(true),     blocks.MedianMs(false),      blocks.BytesPerFrame(true),
            blocks.BytesPerFrame(false), m.rebuilds[0] / frames, m.rebuilds[1] / frames,
            m.updateMs,                m.updateBytes};
}

void BM_ReversiSceneFrameWithItsHudRefresh(benchmark::State& state)
{
    Figures figures{};
    if (!MeasureOnTheBuiltGame(state, "reversi-hud", &RunGame, figures))
        return;
    state.counters["frame_ms_with_hud"] = figures.enabledMs;
    state.counters["frame_ms_hud_disabled"] = figures.disabledMs;
    state.counters["managed_bytes_per_frame_with_hud"] = figures.enabledBytes;
    state.counters["managed_bytes_per_frame_hud_disabled"] = figures.disabledBytes;
    state.counters["batches_rebuilt_per_frame_with_hud"] = figures.enabledRebuilds;
    state.counters["batches_rebuilt_per_frame_hud_disabled"] = figures.disabledRebuilds;
    state.counters["hud_update_alone_us"] = figures.updateMs * 1000.0;
    state.counters["managed_bytes_per_hud_update_alone"] = figures.updateBytes;
}
BENCHMARK(BM_ReversiSceneFrameWithItsHudRefresh)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
