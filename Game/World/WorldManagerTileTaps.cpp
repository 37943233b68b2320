// The road of one game on the world map: a tap on a tile commits it, the tile flashes while the
// camera flies in, three seconds later the game leaves for the analysis scene with the tile's
// Reversi level reserved, and the next world start settles what the Reversi scene left. The
// potion buttons start an analysis without a game.
#include "Game/Shell/GameLog.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Game/World/WorldManager.h"
#include "Game/World/WorldReversiLevelLoader.h"
#include "Kits/TweenKit/Tween.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <charconv>

namespace Game
{
namespace
{
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text)
    {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

const char* CSharpBool(bool value)
{
    return value ? "True" : "False";
}
} // namespace

void WorldManager::requestTileUpgradeOrPlayReversi(KestoEngine::GameObject* go)
{
    if (go == nullptr)
        return;
    GameLog("requestTileUpgradeOrPlayReversi,  " + GameUtf8(go->get_name()));
    requestTileUpgradeOrPlayReversiTap2(go);
}

void WorldManager::requestSpecificTileUpgradeOrPlayReversi(int32_t ID)
{
    if (ID < 0 || ID >= kTileCount)
        return;
    requestTileUpgradeOrPlayReversiTap2(tiles->At(ID));
}

void WorldManager::requestTileUpgradeOrPlayReversiTap2(KestoEngine::GameObject* go)
{
    if (go == nullptr || gameManager == nullptr)
        return;
    // A balloon over a tile stands for its tile ("good_balloon_7_number" is tile 7's).
    const std::vector<std::string> parts = Split(GameUtf8(go->get_name()), '_');
    if (parts.size() > 3 && parts[1] == "balloon")
    {
        const std::string tileName = "pfbTile" + parts[2];
        GameLog("openig from balloon,  " + tileName);
        go = KestoEngine::GameObject::Find(GameText(tileName));
        if (go == nullptr)
            return;
    }
    Tile* tile = go->GetComponent<Tile>();
    if (tile == nullptr)
        return;
    const int32_t x = tile->col;
    const int32_t y = tile->row;
    const int32_t id = x + kGridSize * y;
    bool playable = true;
    const int32_t step = gameManager->TutorialactiveTileStage;
    if (step >= 0 && step < kTutorialSteps && TutorialactiveTile->At(step) != -1)
    {
        playable = id == TutorialactiveTile->At(step);
        if (playable)
        {
            gameManager->worldTutorialStage = 1;
            closePopUpWithID(GameText("TutorialA"));
        }
    }
    if (LIMIT_COMPLETED_SLIDE_AND_GAMEPLAY && GameManager::Cell(gameManager->world, x, y) >= gameManager->MAX_WORLDCOLOURID)
        playable = false;
    // A balloon of the tile is popped whether or not the tile may be played; a pop (or a balloon
    // still to appear) ends the tap.
    if (!popBalloon(x, y) || !playable)
        return;
    if (audioContoller != nullptr)
        audioContoller->PlayTileZoom();
    gameManager->activeTile->At(0) = x;
    gameManager->activeTile->At(1) = y;
    if (gameManager->potions->At(0) < gameManager->Number_of_Droplets_That_Make_up_a_SpecialPotion)
    {
        noPotionsLeftAnimation();
        gameManager->activeTile->At(0) = -1;
        gameManager->activeTile->At(1) = -1;
        return;
    }
    if (camMan != nullptr)
        camMan->GoToTargetSetup(tile->getRealCenter());
    gameManager->SlideRefID = 0;
    GameLog("Playing game trigger " + std::to_string(x) + ", " + std::to_string(y));
    triggerGotoSlidesSequence(go);
    triggeringGame = true;
    decreasePotions();
    setLastPotionIDused();
    UpdatePotionLabels();
}

void WorldManager::triggerGotoSlidesSequence(KestoEngine::GameObject* tile)
{
    if (tile != nullptr && tileSelectionTweenConfig != nullptr)
        Kits::Tween::To(tile, tileSelectionTweenConfigTime, tileSelectionTweenConfig);
    ShouldRunGoToAnalysisSceneTimer = true;
    GoToAnalysisSceneTimer = 3.0f;
}

void WorldManager::GoToAnalysisSceneTimerRun()
{
    if (!ShouldRunGoToAnalysisSceneTimer)
        return;
    GoToAnalysisSceneTimer -= KestoEngine::Time::get_deltaTime();
    if (GoToAnalysisSceneTimer >= 0.0f)
        return;
    // The countdown ends here whether or not the scene changes: a refused change (a pause
    // abandoned the game) must not run the expiry again on every later frame. Lives droplets
    // still flying are credited now, each once: the scene change would take them.
    ShouldRunGoToAnalysisSceneTimer = false;
    CreditFlyingLivesDroplets();
    GoToAnalysisScene();
}

bool WorldManager::GoToAnalysisScene()
{
    if (paused || gameManager->activeTile->At(0) < 0 || gameManager->activeTile->At(1) < 0)
        return false;
    gameManager->ReversiReturnSuccessfully = -1;
    if (potionShouldUpdateID >= 0)
    {
        potionShouldUpdate = 0;
        potionShouldUpdateID = -1;
    }
    gameManager->CalculateReversiLevel();
    if (WorldReversiLevelLoader* levels = GetComponent<WorldReversiLevelLoader>())
    {
        const int32_t level = gameManager->GetreversiLevelToServe();
        GameLog("[World] Reversi level " + std::to_string(level) + " reserved, objective " +
                std::to_string(levels->LoadLevel(level)));
    }
    if (DEBUG_SKIP_GAME)
    {
        gameManager->GoToStory();
        return true;
    }
    GameLog(std::string("Going to analysis scene. triggeringGame: ") + CSharpBool(triggeringGame));
    gameManager->GoToAnalysisScene(triggeringGame);
    return true;
}

void WorldManager::PotionTapped(lintra::String* id)
{
    if (triggeringGame || gameManager == nullptr)
        return;
    const std::string text = GameUtf8(id);
    int32_t potion = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), potion);
    if (failure != std::errc() || end != text.data() + text.size() || potion < 0 || potion > 3)
    {
        GameError("[World] A potion button names no potion 0 to 3: \"" + text + "\"");
        return;
    }
    GameLog("should PotionTapped" + std::to_string(potion) + ",  " + std::to_string(currentWorldColourID));
    gameManager->DirectlyGoneIntoSlideAnalysisFromWorld = true;
    gameManager->LastPotionIDused = potion;
    gameManager->SlideRefID = potion == 0 ? 4 : potion;
    closePopUpWithID(GameText("noPotionsLeftPopUp"));
    GameLog(std::string("Going to analysis scene. triggeringGame: ") + CSharpBool(false));
    gameManager->GoToAnalysisScene(false);
}

void WorldManager::settleReturnFromReversi()
{
    const int32_t x = gameManager->activeTile->At(0);
    const int32_t y = gameManager->activeTile->At(1);
    const int32_t result = gameManager->ReversiReturnSuccessfully;
    gameManager->ReversiReturnSuccessfully = -1;
    if (x < 0 || y < 0 || result == -1)
        return;
    int32_t& lives = gameManager->potions->At(0);
    lives = std::max(0, lives - gameManager->Number_of_Droplets_That_Make_up_a_SpecialPotion);
    gameManager->ShouldShowPopUpWellAnalysedPopup = true;
    if (result == 1)
    {
        gameManager->firstTimeInWorldTileSet = false;
        UpgradeNewWorldStore();
        gameManager->ClearReversiReservedTile();
        ++gameManager->TutorialactiveTileStage;
        if (KISSmetricsClient* metrics = gameManager->GetComponent<KISSmetricsClient>())
            metrics->sendReversiLevel();
    }
    else if (result == 0)
    {
        zoomOutFromTileAfterFailedReversiGame = true;
    }
    // Saved at once: a program killed before the next pause must neither charge the game again
    // nor lose the won level.
    gameManager->SavePrefs();
    GameLog("[World] The game on tile " + std::to_string(x) + ", " + std::to_string(y) + " settled " +
            (result == 1 ? "won" : "lost") + ", lives " + std::to_string(lives));
}

void WorldManager::UpgradeNewWorldStore()
{
    const int32_t x = gameManager->activeTile->At(0);
    const int32_t y = gameManager->activeTile->At(1);
    GameLog("Trying to Upgrade " + std::to_string(x) + "," + std::to_string(y));
    if (x < 0 || y < 0)
        return;
    int32_t& earned = GameManager::Cell(gameManager->newWorld, x, y);
    if (earned < gameManager->MAX_WORLDCOLOURID)
        ++earned;
}

void WorldManager::setLastPotionIDused()
{
    if (potionanimator != nullptr)
        potionanimator->jumpPotion(0);
    gameManager->LastPotionIDused = 0;
}
} // namespace Game
