// A frame of the built analysis scene's question screen (kesto-content's game, played headless by
// the player in a child process): a saved buffer's slide shown with its first question, the
// controls unchanged, against the same frames with AnalysisUI disabled (its update off), in
// blocks that take turns in one run: the main thread's processor time a frame (median of each)
// and the managed bytes allocated a frame. The question screen must allocate nothing a frame and
// add under 1 ms to it. The save is a played device's: every slot of the buffer holds a slide of
// a stand-in dataset, whose configuration it keeps; nothing answers on the network, and the
// client's scheduler is off while the blocks run.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Game/Analysis/AnalysisUI.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Prefs/PrefsStore.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Application/Application.h"
#include "Tools/ServiceStandIn/StandInDatasets.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int kSceneChangeFrame = 10;
// Past the door (3 s) and the first polls: the question stands on the screen.
constexpr int kWarmUpFrames = 200;
constexpr int kBlockFrames = 150;
constexpr int kBlocks = 8; // taking turns: enabled, disabled, ...
constexpr const char* kFrameTime = "0.02";
constexpr int kSlots = 50;

struct Figures
{
    double enabledMs = 0.0, disabledMs = 0.0;
    double enabledBytes = 0.0, disabledBytes = 0.0;
    bool questionShown = false;
};

struct Measure
{
    AlternatingFrameBlocks blocks{kBlockFrames, kBlocks};
    int frame = 0;
    int sceneFrame = -1;
    bool questionShown = false;
    bool done = false;
};
Measure g_Measure;

// A device that has played before: every slot holds a slide of the stand-in's first dataset, its
// configuration kept. False when the save cannot be written.
bool WritePlayedSave()
{
    const StandIn::StandInCatalogue catalogue = StandIn::GenerateStandInCatalogue(1);
    if (catalogue.datasets.empty() || catalogue.datasets[0].subjects.empty())
        return false;
    const StandIn::StandInDataset& dataset = catalogue.datasets[0];
    const std::string documents = HostDocumentsFolder();
    std::filesystem::create_directories(documents);
    bool sound = true;
    PrefsStore store(documents, [&](PrefsStore::Severity, const std::string&) { sound = false; });
    std::string ids, statuses, workflows, cellaraIds;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        const StandIn::StandInSubject& subject = dataset.subjects[static_cast<size_t>(slot) % dataset.subjects.size()];
        const std::string comma = slot > 0 ? "," : "";
        ids += comma + subject.id;
        statuses += comma + "1";
        workflows += comma + dataset.workflowId;
        cellaraIds += comma + subject.cellaraId;
        const std::vector<uint8_t> jpeg = StandIn::SlideJPEG(subject);
        std::ofstream(documents + "/" + std::to_string(slot) + ".jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    store.SetString("cellaraSlideIDs", ids);
    store.SetString("cellaraSlideStatus", statuses);
    store.SetString("cellaraSlideWorkflowIDs", workflows);
    store.SetString("cellaraSlideCellaraIDs", cellaraIds);
    store.SetString("lastCelGroupID", dataset.groupId);
    store.SetString("awsJSON", StandIn::ConfigurationJson(dataset, StandIn::Malformation::None));
    store.Flush();
    return sound;
}

bool QuestionOnScreen(Game::AnalysisUI* ui)
{
    return ui != nullptr && ui->currentSlideIdInUse != nullptr && !ui->dfp_introDoorParent->get_IsVisible();
}

// At each frame's start: the figures of the frame before, then the next frame's set-up.
void OnFrame(PlayerLoopStep step)
{
    Measure& m = g_Measure;
    if (step != PlayerLoopStep::TimeUpdate || m.done)
        return;
    ++m.frame;
    Game::GameManager* game = Game::GameManager::instance;
    if (m.frame == kSceneChangeFrame && game != nullptr && Game::CelManager::instance != nullptr)
    {
        // As the world map sends a player who knows the intro and the dataset.
        game->SlideRefID = 0;
        game->SetAnalysisIntroShown(true);
        Game::CelManager::instance->SetfirstTimeSeenDataSet(false);
        game->GoToAnalysisScene(true);
    }
    Game::AnalysisUI* ui = Game::AnalysisUI::instance;
    if (m.sceneFrame < 0 && m.frame > kSceneChangeFrame &&
        Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) == "Analysis" && ui != nullptr)
        m.sceneFrame = m.frame;
    const int into = m.sceneFrame < 0 ? -1 : m.frame - m.sceneFrame - kWarmUpFrames;
    const int block = m.blocks.Step(into);
    if (block == kBlocks)
    {
        m.done = true;
        return;
    }
    if (block == 0)
    {
        m.questionShown = QuestionOnScreen(ui);
        // The client's scheduler (its sign-up retried against nothing, each failure logged) is
        // not the question screen's: off on both sides, so that the bytes are the screen's.
        if (Game::CelManager::instance != nullptr)
            Game::CelManager::instance->set_enabled(false);
    }
    if (block >= 0 && ui != nullptr)
        ui->set_enabled(block % 2 == 0);
    m.blocks.Restart();
}

Figures RunGame(const std::string& folder)
{
    if (!WritePlayedSave())
        return {};
    const int total = kSceneChangeFrame + 2000 + kWarmUpFrames + kBlocks * kBlockFrames;
    const std::string frames = std::to_string(total);
    if (!RunHeadlessPlayer({"kesto-player", "-app", folder.c_str(), "-headless", "-batchmode", "-frames", frames.c_str(),
                            "-frametime", kFrameTime},
                           &OnFrame))
        return {};
    const Measure& m = g_Measure;
    return {m.blocks.MedianMs(true), m.blocks.MedianMs(false), m.blocks.BytesPerFrame(true),
            m.blocks.BytesPerFrame(false), m.questionShown};
}

void BM_AnalysisQuestionScreenFrame(benchmark::State& state)
{
    Figures figures{};
    if (!MeasureOnTheBuiltGame(state, "analysis-question", &RunGame, figures))
        return;
    if (!figures.questionShown)
        state.SkipWithError("the question screen was not up when the blocks began");
    state.counters["frame_ms_with_analysis_ui"] = figures.enabledMs;
    state.counters["frame_ms_analysis_ui_disabled"] = figures.disabledMs;
    state.counters["analysis_ui_ms_per_frame"] = figures.enabledMs - figures.disabledMs;
    state.counters["managed_bytes_per_frame_with_analysis_ui"] = figures.enabledBytes;
    state.counters["managed_bytes_per_frame_analysis_ui_disabled"] = figures.disabledBytes;
}
BENCHMARK(BM_AnalysisQuestionScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
