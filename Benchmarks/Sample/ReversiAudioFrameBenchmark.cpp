// A frame of the built Reversi scene (kesto-content's game, played headless by the player in a
// child process) with its audio controller applying the same settings to its five sources every
// frame while its music fades in, against the same frames with the controller disabled, in
// blocks that take turns in one run: the main thread's processor time a frame (median of each)
// and the managed bytes allocated a frame; then the controller's frame update alone, called in a
// loop, against the frame. The controller must allocate nothing a frame and add under 2% to it.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <string>
#include <vector>

namespace
{
constexpr int kWarmUpFrames = 30;
constexpr int kBlockFrames = 150;
constexpr int kBlocks = 8; // taking turns: enabled, disabled, ...
// A fiftieth of a second a frame: the music's fade from silence (10 s) outlasts each block, which
// starts it anew.
constexpr const char* kFrameTime = "0.02";

struct Figures
{
    double enabledMs = 0.0, disabledMs = 0.0;
    double enabledBytes = 0.0, disabledBytes = 0.0;
    // The controller's frame update alone, called in a loop after the blocks.
    double updateMs = 0.0, updateBytes = 0.0;
};

struct Measure
{
    ReversiSceneBlocks scene{kWarmUpFrames, kBlockFrames, kBlocks};
    bool done = false;
    double updateMs = 0.0, updateBytes = 0.0;
};

ReversiAudio* Audio()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText("AudioController"));
    return object != nullptr ? object->GetComponent<ReversiAudio>() : nullptr;
}

// The controller's Update on its own, many times over: what it adds to a frame, measured
// without the frame's noise.
void TimeTheUpdateAlone(Measure& m)
{
    constexpr int kCalls = 20000;
    ReversiAudio* audio = Audio();
    if (audio == nullptr)
        return;
    audio->set_enabled(true);
    const double start = ThreadCpuMs();
    const size_t bytes = GC_get_total_bytes();
    for (int i = 0; i < kCalls; ++i)
    {
        if (audio->as_music != nullptr && audio->as_music->get_volume() >= 1.0f)
            audio->as_music->set_volume(0.0f);
        audio->b_fadeInMusic = true;
        audio->Update();
    }
    m.updateMs = (ThreadCpuMs() - start) / kCalls;
    m.updateBytes = static_cast<double>(GC_get_total_bytes() - bytes) / kCalls;
}
Measure g_Measure;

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
        TimeTheUpdateAlone(m);
        return;
    }
    if (block >= 0)
        if (ReversiAudio* audio = Audio())
        {
            const bool enabled = block % 2 == 0;
            audio->set_enabled(enabled);
            if (enabled && audio->as_music != nullptr)
            {
                audio->as_music->set_volume(0.0f);
                audio->b_fadeInMusic = true;
            }
        }
    m.scene.blocks.Restart();
}

Figures RunGame(const std::string& folder)
{
    if (!g_Measure.scene.Run(folder, kFrameTime, &OnFrame))
        return {};
    const AlternatingFrameBlocks& blocks = g_Measure.scene.blocks;
    return {blocks.MedianMs(true), blocks.MedianMs(false), blocks.BytesPerFrame(true), blocks.BytesPerFrame(false),
            g_Measure.updateMs, g_Measure.updateBytes};
}

void BM_ReversiSceneFrameWithItsAudioController(benchmark::State& state)
{
    Figures figures{};
    if (!MeasureOnTheBuiltGame(state, "reversi-audio", &RunGame, figures))
        return;
    state.counters["frame_ms_with_controller"] = figures.enabledMs;
    state.counters["frame_ms_controller_disabled"] = figures.disabledMs;
    state.counters["controller_share_percent"] =
        figures.disabledMs > 0.0 ? 100.0 * (figures.enabledMs - figures.disabledMs) / figures.disabledMs : 0.0;
    state.counters["update_alone_us"] = figures.updateMs * 1e3;
    state.counters["update_alone_share_percent"] =
        figures.disabledMs > 0.0 ? 100.0 * figures.updateMs / figures.disabledMs : 0.0;
    state.counters["managed_bytes_per_update_alone"] = figures.updateBytes;
    state.counters["managed_bytes_per_frame_with_controller"] = figures.enabledBytes;
    state.counters["managed_bytes_per_frame_controller_disabled"] = figures.disabledBytes;
}
BENCHMARK(BM_ReversiSceneFrameWithItsAudioController)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
