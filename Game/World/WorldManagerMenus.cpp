// The world controller's menus and its answers to the world's popups: the popup catalogue opens
// what the world asks for and reports the player's answers here; the HUD's pause, home and help
// buttons and the reset of a finished world (asked twice, then behind the blackout).
#include "Game/World/WorldManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/World/CameraManager.h"
#include "Game/World/Tile.h"
#include "Game/World/WorldPopUpManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
// The lives potion's cap on the world map, in thirds.
int32_t LivesCap(const WorldManager* world)
{
    return world->gameManager->Number_of_Droplets_That_Make_up_a_SpecialPotion * world->MAX_NUMBER_OF_POTIONS;
}

// The popup's answer has been taken: the world may be touched again, and the tap that closed
// the popup does not reach it.
void FreeTouches(WorldManager* world)
{
    if (world->camMan == nullptr)
        return;
    world->camMan->blockTouches = false;
    world->camMan->b_ignoreNextTouchEnd = true;
}
} // namespace

void WorldManager::closePopUpWithID(lintra::String* popupID)
{
    if (popMan != nullptr)
        popMan->closePopUpWithID(popupID);
}

void WorldManager::popupDissmissed(lintra::String* n)
{
    const std::string id = GameUtf8(n);
    GameLog("[Potions] popupDissmissed, n=" + id);
    FreeTouches(this);
    if (gameManager == nullptr)
        return;
    if (id == "AlertPopUp_blackBalloon")
    {
        // The black balloon's price is taken when its explanation is closed: the bottle shakes.
        decreasePotionsWithShake();
    }
    else if (id == "AlertPopUp_5GiftyPotions")
    {
        // Five lives potions, the bottle jumping and the word shown.
        increasePotions(0, 5);
    }
    else if (id == "AlertPopUp_WellAnalysed")
    {
        openPopUpWithID(GameText("TutorialPotionAwards"));
    }
    else if (id == "TutorialA")
    {
        // Closing the first tutorial plays the marked tile, as a tap on it would.
        gameManager->worldTutorialStage = 1;
        const int32_t step = gameManager->TutorialactiveTileStage;
        if (step >= 0 && step < kTutorialSteps)
        {
            KestoEngine::GameObject* tile = tiles->At(TutorialactiveTile->At(step));
            if (tile != nullptr)
                requestTileUpgradeOrPlayReversi(tile);
        }
    }
}

void WorldManager::popupDissmissedOptions(lintra::String* n, bool b)
{
    const std::string id = GameUtf8(n);
    GameLog(id + "popupEnded With options" + (b ? "True" : "False"));
    FreeTouches(this);
    if (!b)
        return;
    if (id == "ResetPopUp")
        openPopUpWithID(GameText("ResetPopUpSure"));
    else if (id == "ResetPopUpSure")
        openPopUpWithID(GameText("BlackOut"));
}

void WorldManager::popUpCustomTrigger(lintra::String* name)
{
    if (GameUtf8(name) == "BlackOut")
        resetWorld();
}

void WorldManager::popUpEnded() {}

void WorldManager::BlockTouches(bool b)
{
    if (camMan != nullptr)
        camMan->blockTouches = b;
}

void WorldManager::hideNormalUIelements(bool b)
{
    if (hud == nullptr)
        return;
    if (b)
        hud->Hide();
    else
        hud->Show();
}

void WorldManager::PauseInterupt()
{
    GameLog("PauseInterupt");
    BlockTouches(true);
    paused = true;
    // A game already committed to is given up: its countdown can no longer change the scene.
    if (gameManager != nullptr)
    {
        gameManager->activeTile->At(0) = -1;
        gameManager->activeTile->At(1) = -1;
    }
    triggeringGame = false;
    GameLog("activeTile F");
    if (camMan != nullptr)
    {
        camMan->shouldUnPaused = true;
        camMan->shouldUnPausedTimer = -0.0f;
        camMan->shouldLookAt = false;
    }
}

void WorldManager::UNPauseInterupt()
{
    BlockTouches(false);
    paused = false;
}

void WorldManager::homeButtonPressed()
{
    GameLog("Home Button Pressed");
    goHome();
}

void WorldManager::goHome()
{
    if (gameManager != nullptr)
        gameManager->GoToStartScene();
}

void WorldManager::gotoHelp()
{
    if (gameManager != nullptr)
        gameManager->GoToHelpScene();
}

void WorldManager::resetWorld()
{
    GameLog("[World] The world starts again from bare land");
    for (int32_t x = 0; x < kGridSize; ++x)
    {
        for (int32_t y = 0; y < kGridSize; ++y)
        {
            GameManager::Cell(gameManager->world, x, y) = -1;
            GameManager::Cell(gameManager->newWorld, x, y) = -1;
            if (Tile* tile = InstantiateStartTile(x, y))
                TileCS->At(x + kGridSize * y) = tile;
        }
    }
    if (hud != nullptr)
        hud->Show();
    if (KestoEngine::GameObject* endUI = KestoEngine::GameObject::Find(GameText("endUI")))
        KestoEngine::Object::Destroy(endUI);
    gameManager->askedToResetGame = 0;
    gameManager->potions->At(0) = LivesCap(this);
    UpdatePotionLabels();
}
} // namespace Game
