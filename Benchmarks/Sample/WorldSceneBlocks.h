#pragma once
// The built world's frames measured in blocks that take turns: the game goes to the world a few
// frames after the start scene (its tutorial over, so no tutorial popup covers the map), and once
// the scene has warmed up the blocks begin, the caller setting each one up as it starts.
#include "Benchmarks/Sample/HeadlessPlayerRun.h"
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Application/Application.h"

struct WorldSceneBlocks
{
    WorldSceneBlocks(int warmUp, int framesPerBlock, int blockCount) : warmUpFrames(warmUp), blocks(framesPerBlock, blockCount)
    {
    }

    static constexpr int kSceneChangeFrame = 10;
    // The loading scene takes a few thousand quick frames to bring the world in.
    static constexpr int kLoadingFrames = 4000;
    int warmUpFrames;
    AlternatingFrameBlocks blocks;
    int frame = 0;
    int sceneFrame = -1;
    int block = -1; // the block under way, -1 before the first
    bool done = false;

    // At a frame's start (the player loop's time update): files the frame before and says which
    // block starts now; -1 when none does, `blocks.blocks` when all are done (`done` is set then).
    int Step()
    {
        ++frame;
        const int into = sceneFrame < 0 ? -1 : frame - sceneFrame - warmUpFrames;
        const int started = blocks.Step(into);
        if (frame == kSceneChangeFrame && Game::GameManager::instance != nullptr)
        {
            Game::GameManager::instance->TutorialactiveTileStage = 5;
            Game::GameManager::instance->GoToWorldScene();
        }
        if (sceneFrame < 0 && frame > kSceneChangeFrame &&
            Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) == "World")
            sceneFrame = frame;
        done = started == blocks.blocks;
        return started;
    }

    // Frames enough for the way in and every block.
    int TotalFrames() const { return kSceneChangeFrame + kLoadingFrames + warmUpFrames + blocks.blocks * blocks.blockFrames; }
};

// The built game played for every frame the blocks want, `observer` at each step; the blocks'
// figures, or none when the run fails.
inline OnOffFigures RunWorldBlocks(const std::string& folder, const WorldSceneBlocks& measure, const char* frameTime,
                                   PlayerLoopObserver observer)
{
    if (!RunHeadlessPlayerFrames(folder, measure.TotalFrames(), frameTime, observer))
        return {};
    return OnOffFiguresOf(measure.blocks);
}
