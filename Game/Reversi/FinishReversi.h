#pragma once

#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiGameplay;

// Leaves the Reversi scene when the level is over: back to the world map, on to the story scene
// when one is due, or straight into the next tutorial level. The scene's end-of-level controls
// call its two operations.
struct FinishReversi : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FinishReversi, KestoEngine::MonoBehaviour)

    // Counts of levels won after which the story goes on (60 is not one).
    static constexpr int32_t kStoryCounts[] = {1, 10, 20, 30, 40, 50, 70};
    static constexpr int32_t kLastTileLevel = 5;
    static constexpr int32_t kFullTileLevel = 6;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, Game::GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToWorldScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToStoryScene)

    // Whether the story scene is due after a won level, from the game state.
    static bool IsStoryDue(Game::GameManager* game);
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
