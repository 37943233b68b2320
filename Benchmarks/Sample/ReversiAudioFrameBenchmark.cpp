// A frame of the built Reversi scene (kesto-content's game, played headless by the player in a
// child process) with its audio controller applying the same settings to its five sources every
// frame while its music fades in, against the same frames with the controller disabled, in
// blocks that take turns in one run: the main thread's processor time a frame (median of each)
// and the managed bytes allocated a frame; then the controller's frame update alone, called in a
// loop, against the frame. The controller must allocate nothing a frame and add under 2% to it.
#include "Benchmarks/Sample/HeadlessPlayerRun.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kSceneChangeFrame = 10;
constexpr int kWarmUpFrames = 30;
constexpr int kBlockFrames = 150;
constexpr int kBlocks = 8; // taking turns: enabled, disabled, ...
// A fiftieth of a second a frame: the music's fade from silence (10 s) outlasts each block, which
// starts it anew.
constexpr const char* kFrameTime = "0.02";

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Figures
{
    double enabledMs = 0.0, disabledMs = 0.0;
    double enabledBytes = 0.0, disabledBytes = 0.0;
    // The controller's frame update alone, called in a loop after the blocks.
    double updateMs = 0.0, updateBytes = 0.0;
};

struct Measure
{
    int frame = 0;
    int sceneFrame = -1;
    double lastCpu = 0.0;
    size_t lastBytes = 0;
    std::vector<double> cpu[2];
    size_t bytes[2] = {0, 0};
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
    const double cpu = ThreadCpuMs();
    const size_t bytes = GC_get_total_bytes();
    ++m.frame;
    if (m.frame == kSceneChangeFrame && Game::GameManager::instance != nullptr)
        Game::GameManager::instance->GoToReversiScene();
    if (m.sceneFrame < 0 && m.frame > kSceneChangeFrame &&
        Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) == "Reversi-NewUI")
        m.sceneFrame = m.frame;
    const int into = m.sceneFrame < 0 ? -1 : m.frame - m.sceneFrame - kWarmUpFrames;
    if (into > 0)
    {
        // The frame that just ended belongs to the block before this frame.
        const int block = (into - 1) / kBlockFrames;
        m.cpu[block % 2].push_back(cpu - m.lastCpu);
        m.bytes[block % 2] += bytes - m.lastBytes;
    }
    if (into >= 0 && into % kBlockFrames == 0)
    {
        const int block = into / kBlockFrames;
        if (block == kBlocks)
        {
            m.done = true;
            TimeTheUpdateAlone(m);
            return;
        }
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
    }
    m.lastCpu = ThreadCpuMs();
    m.lastBytes = GC_get_total_bytes();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures RunGame(const std::string& folder)
{
    // The loading scene takes a few thousand of these quick frames to bring the level in.
    const int total = kSceneChangeFrame + 4000 + kWarmUpFrames + kBlocks * kBlockFrames;
    const std::string frames = std::to_string(total);
    std::vector<const char*> argv = {"kesto-player", "-app", folder.c_str(), "-headless", "-batchmode",
                                     "-frames",      frames.c_str(), "-frametime", kFrameTime};
    for (std::vector<double>& list : g_Measure.cpu)
        list.reserve(kBlocks * kBlockFrames);
    if (!RunHeadlessPlayer(argv, &OnFrame))
        return {};
    const Measure& m = g_Measure;
    const double enabledFrames = static_cast<double>(std::max<size_t>(1, m.cpu[0].size()));
    const double disabledFrames = static_cast<double>(std::max<size_t>(1, m.cpu[1].size()));
    return {Median(m.cpu[0]), Median(m.cpu[1]), m.bytes[0] / enabledFrames, m.bytes[1] / disabledFrames,
            m.updateMs, m.updateBytes};
}

void BM_ReversiSceneFrameWithItsAudioController(benchmark::State& state)
{
    char pattern[] = "/tmp/kesto-reversi-audio-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(pattern) + "/Game";
    const std::string build = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" KESTO_SOURCE_DIR "/Data\" \"" +
                              folder + "\" > /dev/null 2>&1";
    if (std::system(build.c_str()) != 0)
    {
        state.SkipWithError("the game did not build");
        return;
    }
    // The run's save and preferences stay in the temporary folder.
    setenv("KESTO_DATA_HOME", (std::string(pattern) + "/home").c_str(), 1);
    Figures figures{};
    for (auto _ : state)
        if (!MeasureInChildProcess([&] { return RunGame(folder); }, figures))
            state.SkipWithError("the game run gave no figures");
    std::filesystem::remove_all(pattern);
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
