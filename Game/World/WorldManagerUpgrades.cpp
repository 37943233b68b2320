// The upgrade a won level earns, played on its tile while the camera waits over it: a second of
// particles and camera bob, the new tile object, a floating word and the camera's release; and
// the end of the world with its bookkeeping and panel.
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/World/WorldManager.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
namespace
{
// One level step of an upgrade takes this long.
constexpr float kStepSeconds = 1.0f;
// The effect has no script of its own: the world removes it once its bursts have faded.
constexpr float kParticleSeconds = 2.5f;
constexpr int32_t kEndPanelZOrder = 8;
} // namespace

void WorldManager::CheckTileUpgrades(int32_t activeTileCol, int32_t activeTileRow)
{
    if (activeTileCol == -1 || activeTileRow == -1)
        return;
    const int32_t shown = GameManager::Cell(gameManager->world, activeTileCol, activeTileRow);
    if (shown < gameManager->MAX_WORLDCOLOURID && shown != GameManager::Cell(gameManager->newWorld, activeTileCol, activeTileRow))
    {
        showingSingleUpgradeStart = true;
        GameLog("Start matching with " + std::to_string(shown));
    }
}

void WorldManager::runningAnimationSingle()
{
    if (gameManager == nullptr)
        return;
    const int32_t x = gameManager->activeTile->At(0);
    const int32_t y = gameManager->activeTile->At(1);
    if (x == -1 || y == -1)
        return;
    if (zoomOutFromTileAfterFailedReversiGame)
    {
        if (camMan != nullptr)
            camMan->unPause(1.0f);
        if (!triggeringGame)
            gameManager->activeTile->At(0) = gameManager->activeTile->At(1) = -1;
        return;
    }
    if (!showingSingleUpgradeStart)
        return;
    showingSingleUpgradeTimerStart += KestoEngine::Time::get_deltaTime();
    PlayTileParticles(x, y);
    if (camMan != nullptr)
        camMan->CameraShakeDegradation = 1.0f;
    if (showingSingleUpgradeTimerStart <= kStepSeconds)
        return;
    int32_t& shown = GameManager::Cell(gameManager->world, x, y);
    const int32_t earned = GameManager::Cell(gameManager->newWorld, x, y);
    if (shown < earned)
    {
        UpgradeWorldStore();
        InstantiateTile(x, y, shown, true);
        if (audioContoller != nullptr)
            audioContoller->PlayTileUpgraded();
        ++gameManager->NumberOfWorldTilesUpgraded;
        ReportCountedAchievements(true);
        Word(0, false);
        if (earned == gameManager->MAX_WORLDCOLOURID)
            Word(5, true);
        showingSingleUpgradeTimerStart = 0.0f;
        showingSingleUpgradeStart = shown < earned;
        // Each step reaches the save at once, so that a killed program neither loses the raised
        // tile nor raises it again.
        gameManager->SavePrefs();
    }
    // A shown level above the earned one (a damaged save) ends the upgrade too, rather than
    // holding the camera over particles for ever.
    if (shown >= earned)
    {
        GameLog("Upgrade finished: shown " + std::to_string(shown) + ", earned " + std::to_string(earned));
        TutorialactiveTileManager();
        // A finished group opens its landmark a second later; the camera stays for it.
        const int32_t id = gameManager->activeTile->At(0) + 5 * gameManager->activeTile->At(1);
        const bool landmark = ComboAnimationManager::istoBeUpgradedComboWise(id);
        if (landmark && comboanimation != nullptr)
        {
            comboanimation->setDelayTime = true;
            comboanimation->DelayTime = 1.0f;
            comboanimation->DelayName = GameText("CoCoCoComboAnimator");
        }
        if (camMan != nullptr)
            camMan->unPause(landmark ? 2.0f : 1.0f);
        if (!triggeringGame)
            gameManager->activeTile->At(0) = gameManager->activeTile->At(1) = -1;
        showingSingleUpgradeStart = false;
        showingSingleUpgradeTimerStart = 0.0f;
    }
}

void WorldManager::UpgradeWorldStore()
{
    const int32_t x = gameManager->activeTile->At(0);
    const int32_t y = gameManager->activeTile->At(1);
    int32_t& shown = GameManager::Cell(gameManager->world, x, y);
    if (shown < gameManager->MAX_WORLDCOLOURID)
        ++shown;
}

void WorldManager::PlayTileParticles(int32_t col, int32_t row)
{
    if (tileParticle != nullptr && KestoEngine::Object::op_Implicit(tileParticle))
        return;
    tileParticle = nullptr;
    const int32_t entry = GameManager::Cell(gameManager->newWorld, col, row) + 1;
    const int32_t length = TilePartilePrefabs != nullptr ? TilePartilePrefabs->Length() : 0;
    KestoEngine::GameObject* prefab = entry >= 0 && entry < length ? TilePartilePrefabs->At(entry) : nullptr;
    if (prefab == nullptr)
    {
        if (!reportedShortParticles)
            GameError("[World] TilePartilePrefabs has no effect at entry " + std::to_string(entry) + " (" +
                      std::to_string(length) + " entries): the upgrade plays without particles");
        reportedShortParticles = true;
        return;
    }
    KestoEngine::GameObject* tile = tiles->At(col + kGridSize * row);
    Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr;
    auto* made = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    if (made == nullptr)
        return;
    if (component != nullptr)
        made->get_transform()->set_position(component->getRealCenter());
    made->set_name(GameText("tileParticle"));
    KestoEngine::Object::Destroy(made, kParticleSeconds);
    tileParticle = made;
}

bool WorldManager::ShouldWeTriggerEndAnimation()
{
    // Asking the landmarks' animator also starts the end of the world when every tile is complete;
    // the HUD makes way for it.
    const bool complete = comboanimation != nullptr && comboanimation->CheckforEndWorldAnimation();
    if (complete && hud != nullptr)
        hud->Hide();
    return complete;
}

void WorldManager::TriggerEndofWorldAchievement()
{
    // Only the reports need the achievements object: the world's count and the next world's
    // Reversi levels move on without it.
    if (am != nullptr)
    {
        if (gameManager->CompleteWorldCount == 0)
            am->ActivateAchievement(GameText("Champion Of The Quibs"));
        if (gameManager->CompleteWorldCount == 1)
            am->ActivateAchievement(GameText("Extraquibinary"));
    }
    ++gameManager->CompleteWorldCount;
    setNewStartLevelForRevesi();
    gameManager->SavePrefs();
}

void WorldManager::setNewStartLevelForRevesi()
{
    IntArray starts = gameManager->CompleteWorldCountNEWREVERSILEVELSTART;
    if (starts == nullptr || starts->Length() == 0)
        return;
    const int32_t entry = std::min(gameManager->CompleteWorldCount, starts->Length() - 1);
    gameManager->SetreversiLevelProgress(starts->At(entry));
    gameManager->SetreversiLevelToServe(starts->At(entry));
}

void WorldManager::openEndWorldUI()
{
    if (KestoEngine::GameObject::Find(GameText("endUI")) != nullptr)
        return;
    if (EndOfGameHUDprefab == nullptr)
    {
        GameError("[World] The end-of-world panel's prefab (EndOfGameHUDprefab) is missing");
        return;
    }
    auto* panel = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(EndOfGameHUDprefab));
    if (panel == nullptr)
        return;
    panel->set_name(GameText("endUI"));
    if (gameManager != nullptr && gameManager->LOCALISATION_ENABLED)
    {
        if (CSVReader* table = gameManager->GetComponent<CSVReader>())
        {
            const std::pair<const char*, const char*> texts[] = {{"endUI/dfSprite/dfLabel", "WORLDthirtysix"},
                                                                 {"endUI/dfPanel/endofworld", "REVERSIfifty"}};
            for (const auto& [path, token] : texts)
            {
                KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(path));
                lintra::String* text =
                    object != nullptr ? table->GetEntryViaToken(GameText(token), gameManager->LOCALISATION_LANGUAGE) : nullptr;
                if (dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr)
                    label->set_Text(text);
                else if (dfButton* button = object != nullptr ? object->GetComponent<dfButton>() : nullptr)
                    button->set_Text(text);
            }
        }
    }
    if (dfControl* control = panel->GetComponent<dfControl>())
        control->set_ZOrder(kEndPanelZOrder);
    setRoot(panel);
}

void WorldManager::testForendOfgame()
{
    if (camMan == nullptr || !camMan->blockTouches)
        openEndWorldUI();
}

void WorldManager::checkForWorldColourUpgrade()
{
    if (gameManager == nullptr || gameManager->TheFirstStepAch)
        return;
    findCurrentWorldColourID();
    if (currentWorldColourID < 0)
        return;
    gameManager->TheFirstStepAch = true;
    if (am != nullptr)
        am->ActivateAchievement(GameText("The First Step"));
}

void WorldManager::resetTileUpgradeOrPlayReversiVariables()
{
    GameLog("activeTile A");
    showingSingleUpgradeTimerStart = 0.0f;
}

void WorldManager::Word(int32_t n, bool overide)
{
    if (wordspopup != nullptr)
        wordspopup->newWordPopUpbyID(n, overide);
}
} // namespace Game
