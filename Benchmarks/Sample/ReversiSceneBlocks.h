#pragma once
// The built Reversi scene's frames measured in blocks that take turns: the game goes to the scene
// a few frames after the start scene, its objective window's play button is pressed, and once the
// player's turn has begun and the scene warmed up the blocks begin, the caller setting each one up (its part on or off) as it starts.
#include "Benchmarks/Sample/HeadlessPlayerRun.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/GameLog.h"
#include "Kits/GuiKit/dfButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Application/Application.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

struct ReversiSceneBlocks
{
    ReversiSceneBlocks(int warmUp, int framesPerBlock, int blockCount)
        : warmUpFrames(warmUp), blocks(framesPerBlock, blockCount)
    {
    }

    static constexpr int kSceneChangeFrame = 10;
    int warmUpFrames;
    AlternatingFrameBlocks blocks;
    int frame = 0;
    int sceneFrame = -1;

    // At a frame's start (the player loop's time update): files the frame before and says which
    // block starts now; -1 when none does, `blocks.blocks` when all are done.
    int Step()
    {
        ++frame;
        const int into = sceneFrame < 0 ? -1 : frame - sceneFrame - warmUpFrames;
        const int block = blocks.Step(into);
        if (frame == kSceneChangeFrame && Game::GameManager::instance != nullptr)
            Game::GameManager::instance->GoToReversiScene();
        if (sceneFrame < 0 && frame > kSceneChangeFrame &&
            Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) == "Reversi-NewUI" && PlayStarted())
            sceneFrame = frame;
        return block;
    }

    // The objective window's play button pressed once the scene's scripts have started, and the
    // player's turn begun (or a level that did not start): the scene's frames count from there.
    bool PlayStarted()
    {
        KestoEngine::GameObject* controller = KestoEngine::GameObject::Find(Game::GameText("GameplayController"));
        ReversiGameplay* gameplay = controller != nullptr ? controller->GetComponent<ReversiGameplay>() : nullptr;
        if (gameplay == nullptr || !gameplay->IsLevelReady())
            return gameplay == nullptr || ++framesWithoutLevel > 1;
        KestoEngine::GameObject* play = KestoEngine::GameObject::Find(Game::GameText("UI Root/Objective Panel/Play Button"));
        if (!playPressed && play != nullptr && play->GetComponent<dfButton>() != nullptr)
        {
            play->GetComponent<dfButton>()->DoClick();
            playPressed = true;
        }
        return gameplay->GetGameState() >= ReversiGameplay::kStatePlayerTurn;
    }
    bool playPressed = false;
    int framesWithoutLevel = 0;

    // The player headless on the game in `folder` at `frameTime` seconds a frame, long enough for
    // every block; false when the engine does not start.
    bool Run(const std::string& folder, const char* frameTime, PlayerLoopObserver observer) const
    {
        // The loading scene takes a few thousand quick frames to bring the level in.
        return RunHeadlessPlayerFrames(folder, kSceneChangeFrame + 4000 + warmUpFrames + blocks.blocks * blocks.blockFrames,
                                       frameTime, observer);
    }
};

// The game built for the benchmark `name`, `run(folder)` measured in a child process on every
// iteration into `figures`, the build removed after; false, the state told why, when the game
// did not build or a run gave no figures.
template <class Figures, class Run>
bool MeasureOnTheBuiltGame(benchmark::State& state, const char* name, Run run, Figures& figures)
{
    std::string temporary;
    const std::string folder = BuildGameForBenchmark(name, temporary);
    bool measured = !folder.empty();
    if (!measured)
        state.SkipWithError("the game did not build");
    for (auto _ : state)
        if (measured && !MeasureInChildProcess([&] { return run(folder); }, figures))
        {
            state.SkipWithError("the game run gave no figures");
            measured = false;
        }
    if (!temporary.empty())
        std::filesystem::remove_all(temporary);
    return measured;
}

// The built game's alternating run measured and filed: each side's median frame time under its
// name, the difference under `added`, and each side's managed bytes a frame.
template <class Run>
void ReportOnOffRun(benchmark::State& state, const char* name, Run run, const std::string& on, const std::string& off,
                    const std::string& added)
{
    OnOffFigures figures{};
    if (!MeasureOnTheBuiltGame(state, name, run, figures))
        return;
    state.counters["frame_ms_" + on] = figures.onMs;
    state.counters["frame_ms_" + off] = figures.offMs;
    state.counters[added] = figures.onMs - figures.offMs;
    state.counters["managed_bytes_per_" + on + "_frame"] = figures.onBytesPerFrame;
    state.counters["managed_bytes_per_" + off + "_frame"] = figures.offBytesPerFrame;
}
