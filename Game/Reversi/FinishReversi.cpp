#include "Game/Reversi/FinishReversi.h"

#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Time.h"

#include <algorithm>
#include <iterator>
#include <string>

// clang-format off
LINTRA_CLASS(FinishReversi, "Assembly-CSharp.dll", "", "FinishReversi", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
void LeaveThePause()
{
    KestoEngine::Input::ResetInputAxes();
    KestoEngine::Time::set_timeScale(1.0f);
}
} // namespace

void FinishReversi::Start()
{
    gameManager = Game::GameManager::instance;
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
}

void FinishReversi::GoToWorldScene()
{
    LINTRA_FRAME_AT(&FinishReversi::GoToWorldScene, "FinishReversi.cs", 20);
    LeaveThePause();
    // The gameplay controller may leave before this component's own Start ran.
    if (gameManager == nullptr)
        gameManager = Game::GameManager::instance;
    if (gameManager != nullptr)
        gameManager->GoToWorldScene();
}

void FinishReversi::GoToStoryScene()
{
    LINTRA_FRAME_AT(&FinishReversi::GoToStoryScene, "FinishReversi.cs", 30);
    LeaveThePause();
    if (gameManager == nullptr)
        gameManager = Game::GameManager::instance;
    if (gameManager == nullptr)
        return;
    if (rg_gameplayController != nullptr && rg_gameplayController->GetLevelProgress() < 1)
    {
        // A tutorial level goes straight on to the next one.
        gameManager->IncrementLevelProgressFromReversi();
        KestoEngine::Application::LoadLevel(KestoEngine::Application::get_loadedLevelName());
        return;
    }
    if (IsStoryDue(gameManager))
        gameManager->GoToStory();
    else
        gameManager->GoToWorldScene();
}

bool FinishReversi::IsStoryDue(Game::GameManager* game)
{
    const bool storyCount =
        std::find(std::begin(kStoryCounts), std::end(kStoryCounts), game->reversiLevelsWon) != std::end(kStoryCounts);
    const int32_t x = game->activeTile != nullptr ? game->activeTile->At(0) : -1;
    const int32_t y = game->activeTile != nullptr ? game->activeTile->At(1) : -1;
    if (x < 0 || y < 0 || x >= Game::GameManager::kWorldSize || y >= Game::GameManager::kWorldSize)
    {
        // Without a tile being played there is no last tile to finish: the win count decides.
        Game::GameWarning("[FinishReversi] No active tile (" + std::to_string(x) + ", " + std::to_string(y) +
                          "); the story is due by the win count alone");
        return storyCount;
    }
    bool lastTileToFinish = Game::GameManager::Cell(game->world, x, y) == kLastTileLevel;
    for (int32_t cx = 0; cx < Game::GameManager::kWorldSize && lastTileToFinish; ++cx)
        for (int32_t cy = 0; cy < Game::GameManager::kWorldSize && lastTileToFinish; ++cy)
            if ((cx != x || cy != y) && Game::GameManager::Cell(game->world, cx, cy) != kFullTileLevel)
                lastTileToFinish = false;
    return lastTileToFinish || storyCount;
}
