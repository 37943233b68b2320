#include "Game/World/WorldManager.h"

#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameAudio.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/WorldAudio.h"
#include "Game/World/CameraManager.h"
#include "Game/World/ComboAnimationManager.h"
#include "Game/World/PotionAnimator.h"
#include "Game/World/RankManager.h"
#include "Game/World/TestForEndOfGame.h"
#include "Game/World/Tile.h"
#include "Game/World/WorldPopUpManager.h"
#include "Game/World/popupWordsManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/TweenKit/Tween.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

#include <algorithm>
#include <cstdio>

namespace Game
{
// clang-format off
LINTRA_CLASS(WorldManager, "Assembly-CSharp.dll", "", "WorldManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kTutorialTiles[WorldManager::kTutorialSteps] = {12, 17, 16, 16};

// The achievements a world start reports again from the counters already earned.
struct CountedAchievement
{
    int32_t GameManager::*counter;
    int32_t above; // reported when the counter is above this
    const char* title;
};
const CountedAchievement kCountedAchievements[] = {
    {&GameManager::NumberOfWorldTilesUpgraded, 9, "Reverser Of The Quibs"},
    {&GameManager::NumberOfWorldTilesUpgraded, 24, "The Quibs Are With You"},
    {&GameManager::NumberOfWorldTilesUpgraded, 49, "Friend Of The Quibs"},
    {&GameManager::NumberOfWorldTilesUpgraded, 74, "What Are The Quibs?"},
    {&GameManager::NumberOfWorldTilesUpgraded, 99, "Saviour Of The Quibs"},
    {&GameManager::dropletsEarned, 0, "Community Match!"},
    {&GameManager::dropletsEarned, 9, "Harmony"},
};

std::string TileName(int32_t id)
{
    return "pfbTile" + std::to_string(id);
}

KestoEngine::GameObject* FindObject(const std::string& path)
{
    return KestoEngine::GameObject::Find(GameText(path));
}

KestoEngine::Color Grey(float value)
{
    return KestoEngine::Color(value, value, value, 1.0f);
}

Kits::TweenConfig* ColourTween(KestoEngine::Color colour, int32_t iterations, Kits::LoopType loop)
{
    return Kits::TweenConfig::New()
        ->materialColor(colour)
        ->setEaseType(Kits::EaseType::QuadInOut)
        ->setIterations(iterations, loop);
}

System::Collections::IteratorBlock HighlightWave(WorldManager* self)
{
    for (const std::vector<int32_t>& wave : WorldManager::HighlightWaves())
    {
        for (int32_t id : wave)
            self->PlayHighlightChain(self->TileCS->At(id));
        co_yield AudioDelay(WorldManager::kWaveInterval);
    }
}
} // namespace

void WorldManager::ctor()
{
    MonoBehaviour::ctor();
    LIMIT_COMPLETED_SLIDE_AND_GAMEPLAY = true;
    MAX_POTIONNUMBER = 1;
    MAX_NUMBER_OF_POTIONS = 5;
    MaxTutorialactiveTileStage = kTutorialSteps;
    TutorialactiveTile = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), kTutorialSteps);
    tileSelectionTweenConfigTime = 0.5f;
    tileSelectionTweenConfigIterations = 6;
    GoToAnalysisSceneTimer = 3.0f;
    potionShouldUpdateID = -1;
    PotionButtonGraphicText = GameText("buy");
    doOnceInUpdate = true;
    tiles = lintra::NewArrayOf<KestoEngine::GameObject*>(lintra::ClassOf<KestoEngine::GameObject*>(), kTileCount);
    TileCS = lintra::NewArrayOf<Tile*>(lintra::ClassOf<Tile*>(), kTileCount);
    // The first balloons come 2.4 s after the world starts.
    updatedBalloonsTimerSet = true;
    updatedBalloonsTimer = 2.4f;
}

std::string WorldManager::TileResourcePath(int32_t id, int32_t level)
{
    const int32_t letter = level < 0 ? 0 : level + 1;
    return std::string("Upgrade") + static_cast<char>('A' + letter) + "/" + TileName(id) + static_cast<char>('a' + letter);
}

int32_t WorldManager::LayerOfMask(int32_t mask)
{
    for (int32_t bit = 0; bit < 30; ++bit)
        if ((mask & (1 << bit)) != 0)
            return bit;
    return 30;
}

const std::vector<std::vector<int32_t>>& WorldManager::HighlightWaves()
{
    static const std::vector<std::vector<int32_t>> kWaves = {
        {20}, {21, 15, 16}, {10, 11, 12, 22, 17}, {5, 6, 7, 8, 23, 18, 13}, {0, 1, 2, 3, 4, 24, 19, 14, 9}};
    return kWaves;
}

void WorldManager::ReportCountedAchievements(bool tilesOnly)
{
    if (am == nullptr)
        return;
    for (const CountedAchievement& counted : kCountedAchievements)
        if ((!tilesOnly || counted.counter == &GameManager::NumberOfWorldTilesUpgraded) &&
            gameManager->*counted.counter > counted.above)
            am->ActivateAchievement(GameText(counted.title));
}

void WorldManager::ReportMissing(Missing what, const std::string& text)
{
    if ((reportedMissing & what) != 0)
        return;
    reportedMissing |= what;
    GameError("[World] " + text);
}

void WorldManager::Start()
{
    gameManager = GameManager::instance;
    if (gameManager == nullptr)
    {
        GameError("[World] There is no game state: the world is not built");
        return;
    }
    // 1. The droplet panel's two notices in the player's language.
    if (gameManager->LOCALISATION_ENABLED)
    {
        if (CSVReader* table = gameManager->GetComponent<CSVReader>())
        {
            const std::pair<const char*, const char*> notices[] = {{"online/dfSprite/dfLabel", "WORLDfiftyfive"},
                                                                   {"offline/dfSprite/dfLabel", "WORLDsixtytwo"}};
            for (const auto& [path, token] : notices)
                if (KestoEngine::GameObject* object = FindObject(path))
                    if (dfLabel* label = object->GetComponent<dfLabel>())
                        label->set_Text(table->GetEntryViaToken(GameText(token), gameManager->LOCALISATION_LANGUAGE));
        }
    }
    // 2.
    GameLog("NEW WORLD");
    for (int32_t step = 0; step < kTutorialSteps; ++step)
        TutorialactiveTile->At(step) = kTutorialTiles[step];
    KestoEngine::Input::ResetInputAxes();
    // 3. Links.
    camera = KestoEngine::Camera::get_main();
    camMan = camera != nullptr ? camera->get_gameObject()->GetComponent<CameraManager>() : nullptr;
    if (camMan == nullptr)
        ReportMissing(kMissingCamera, "The world has no main camera with its CameraManager");
    popMan = popupmanGO != nullptr ? popupmanGO->GetComponent<WorldPopUpManager>() : nullptr;
    if (popMan == nullptr)
        ReportMissing(kMissingPopupManager, "The world's popup manager (popupmanGO's WorldPopUpManager) is missing");
    rankMan = GetComponent<RankManager>();
    comboanimation = GetComponent<ComboAnimationManager>();
    potionanimator = GetComponent<PotionAnimator>();
    wordspopup = GetComponent<popupWordsManager>();
    sound = GetComponent<WorldAudio>();
    KestoEngine::GameObject* audioObject = FindObject("AudioController");
    audioContoller = audioObject != nullptr ? audioObject->GetComponent<WorldAudio>() : nullptr;
    if (audioContoller == nullptr)
        ReportMissing(kMissingAudio, "The object \"AudioController\" with its WorldAudio is missing");
    if (potionanimator != nullptr)
        potionanimator->setUpPotionAnimations(potionButtons);
    DEBUG_SKIP_GAME = gameManager->getDEBUG_SKIP_GAME();
    // 4. The achievements the counters already earned.
    AchievementsGO = FindObject("AchievementsManager");
    am = AchievementsGO != nullptr ? AchievementsGO->GetComponent<AchievementsManager>() : nullptr;
    if (am != nullptr)
    {
        if (gameManager->CompleteWorldCount == 1)
            am->ActivateAchievement(GameText("Champion Of The Quibs"));
        if (gameManager->CompleteWorldCount == 2)
            am->ActivateAchievement(GameText("Extraquibinary"));
        ReportCountedAchievements(false);
        findCurrentWorldColourID();
        if (currentWorldColourID >= 0)
            am->ActivateAchievement(GameText("The First Step"));
    }
    // 5.
    settleReturnFromReversi();
    // 6.
    for (dfPanel* panel : {pausePopup, optionsPopup, termsAndConditionsPopup, connectPopup, accessibilityPopup,
                           creditsPopup, privacyPopup})
        if (panel != nullptr)
            panel->Hide();
    // 7. and 8.
    InitialiseTweens();
    InitialiseTiles();
    TutorialactiveTileManager();
    findCurrentWorldColourID();
    // 9.
    gameManager->DirectlyGoneIntoSlideAnalysisFromWorld = false;
    UpdatePotionLabels();
    gameManager->SlideRefID = 0;
    // 10. The end of the world's own check comes with the world's end.
    if (gameManager->askedToResetGame == 1)
        get_gameObject()->AddComponent<TestForEndOfGame>();
    // 11.
    if (gameManager->AwardScreenForcompletingAndReseting)
    {
        if (camMan != nullptr)
            camMan->blockTouches = true;
        openPopUpWithID(GameText("RestartAward"));
    }
    // 12.
    if (comboanimation != nullptr)
    {
        comboanimation->gameManager = gameManager;
        comboanimation->CoCoCoComboAnimator();
    }
    bool everyTileFinished = true;
    for (int32_t id = 0; id < kTileCount; ++id)
        everyTileFinished = everyTileFinished && ComboAnimationManager::isUpgraded(id, gameManager->MAX_WORLDCOLOURID);
    if (everyTileFinished && hud != nullptr)
        hud->Hide();
    // 13. to 16.
    findSlideSuccessesAndPopulateDroplets();
    GameLog("WORLD===worldTutorialStage" + std::to_string(gameManager->worldTutorialStage));
    if (HotAirBalloon != nullptr)
        KestoEngine::Object::Instantiate(HotAirBalloon);
    triggerWorldPopupWithThisIDFromStart();
    RefreshDroplets();
}

void WorldManager::Update()
{
    if (hud != nullptr)
        hud->set_Opacity(hud->get_Opacity() + 0.1f);
    else
        ReportMissing(kMissingHud, "The world's HUD panel (hud) is missing");
    checkandGenerateSingleBalloonsinWorld();
    runningAnimationSingle();
    GoToAnalysisSceneTimerRun();
    if (doOnceInUpdate)
    {
        doOnceInUpdate = false;
        if (gameManager != nullptr && gameManager->TutorialactiveTileStage == MaxTutorialactiveTileStage)
        {
            highlightALLworldTilesAnimated();
            gameManager->TutorialactiveTileStage = MaxTutorialactiveTileStage + 1;
        }
    }
}

void WorldManager::InitialiseTweens()
{
    tileSelectionTweenConfig =
        ColourTween(KestoEngine::Color::get_white(), tileSelectionTweenConfigIterations, Kits::LoopType::PingPong);
    tileSelectionFailedTweenConfig = Kits::TweenConfig::New()
                                         ->floatProp(GameText("Opacity"), 0.0f)
                                         ->setEaseType(Kits::EaseType::QuadInOut)
                                         ->setIterations(4, Kits::LoopType::PingPong);
    tutorialTileSelectionTweenConfig = ColourTween(KestoEngine::Color::get_white(), -1, Kits::LoopType::PingPong);
}

void WorldManager::InitialiseTiles()
{
    tiles = lintra::NewArrayOf<KestoEngine::GameObject*>(lintra::ClassOf<KestoEngine::GameObject*>(), kTileCount);
    for (int32_t x = 0; x < kGridSize; ++x)
        for (int32_t y = 0; y < kGridSize; ++y)
            InstantiateTile(x, y, GameManager::Cell(gameManager->world, x, y), false);
    const int32_t activeX = gameManager->activeTile->At(0);
    const int32_t activeY = gameManager->activeTile->At(1);
    InitialiseCameraZoom(activeX, activeY);
    CheckTileUpgrades(activeX, activeY);
}

KestoEngine::GameObject* WorldManager::findTile(int32_t col, int32_t row)
{
    const std::string name = TileName(col + kGridSize * row);
    KestoEngine::GameObject* found = FindObject(name + "a");
    return found != nullptr ? found : FindObject(name);
}

KestoEngine::GameObject* WorldManager::InstantiateTile(int32_t col, int32_t row, int32_t upgradeStep, bool isNew)
{
    const int32_t id = col + kGridSize * row;
    const std::string name = TileName(id);
    KestoEngine::GameObject* object = findTile(col, row);
    if (object == nullptr)
    {
        GameError("[World] The tile object \"" + name + "a\" is missing");
        return nullptr;
    }
    object->set_name(GameText(name));
    if (upgradeStep >= 0 && upgradeStep <= gameManager->MAX_WORLDCOLOURID)
        if (KestoEngine::GameObject* made = ReplaceTileObject(object, id, TileResourcePath(id, upgradeStep)))
            object = made;
    Tile* tile = AddTileComponent(object, col, row);
    tiles->At(id) = object;
    TileCS->At(id) = tile;
    char dressing[64];
    std::snprintf(dressing, sizeof(dressing), "%s/Tile%02d_Dressing", name.c_str(), id);
    if (KestoEngine::GameObject* dressed = FindObject(dressing))
    {
        lintra::ArrayOf<KestoEngine::Animator*>* animators = dressed->GetComponentsInChildren<KestoEngine::Animator>();
        for (int32_t i = 0; i < animators->Length(); ++i)
        {
            KestoEngine::Animator* animator = animators->At(i);
            if (isNew)
            {
                animator->Play(GameText("Hidden"), -1);
                animator->SetTrigger(GameText("Appear"));
                animator->Play(GameText("Appear"), -1);
            }
            else
            {
                animator->Play(GameText("Static"), -1);
            }
        }
    }
    return object;
}

Tile* WorldManager::InstantiateStartTile(int32_t col, int32_t row)
{
    const int32_t id = col + kGridSize * row;
    KestoEngine::GameObject* object = ReplaceTileObject(findTile(col, row), id, TileResourcePath(id, -1));
    if (object == nullptr)
        return nullptr;
    tiles->At(id) = object;
    return AddTileComponent(object, col, row);
}

KestoEngine::GameObject* WorldManager::ReplaceTileObject(KestoEngine::GameObject* old, int32_t id, const std::string& path)
{
    auto* resource = lintra::As<KestoEngine::GameObject>(KestoEngine::Resources::Load(GameText(path)));
    if (resource == nullptr)
    {
        GameError("[World] The tile resource \"" + path + "\" is missing; the tile stays as it was");
        return nullptr;
    }
    if (old != nullptr)
        KestoEngine::Object::DestroyImmediate(old);
    auto* object = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(resource));
    object->set_name(GameText(TileName(id)));
    object->set_layer(LayerOfMask(tileLayerMask));
    return object;
}

Tile* WorldManager::AddTileComponent(KestoEngine::GameObject* object, int32_t col, int32_t row)
{
    Tile* tile = object->AddComponent<Tile>();
    tile->worldManager = this;
    tile->col = col;
    tile->row = row;
    return tile;
}

void WorldManager::InitialiseCameraZoom(int32_t activeTileCol, int32_t activeTileRow)
{
    if (activeTileCol == -1 || activeTileRow == -1)
        return;
    const int32_t id = activeTileCol + kGridSize * activeTileRow;
    GameLog("[World] Opening over tile " + std::to_string(activeTileCol) + ", " + std::to_string(activeTileRow));
    KestoEngine::GameObject* object = FindObject(TileName(id));
    if (object == nullptr)
    {
        GameError("[World] The active tile \"" + TileName(id) + "\" is missing: the camera opens on the overview");
        return;
    }
    Tile* tile = object->GetComponent<Tile>();
    if (tile == nullptr)
        tile = AddTileComponent(object, activeTileCol, activeTileRow);
    if (camMan == nullptr)
        return;
    const int32_t level = GameManager::Cell(gameManager->world, activeTileCol, activeTileRow);
    camMan->StartWithTarget(id, tile->getRealCenter(), tile->GetRendererSize(), level < gameManager->MAX_WORLDCOLOURID);
}

void WorldManager::findCurrentWorldColourID()
{
    int32_t lowest = 1000;
    for (int32_t i = 0; i < gameManager->world->Length(); ++i)
        lowest = std::min(lowest, gameManager->world->At(i));
    currentWorldColourID = lowest;
    gameManager->currentWorldColourID = lowest;
    GameLog("currentWorldColourID = " + std::to_string(lowest));
}

void WorldManager::MarkTutorialTile(int32_t step)
{
    const int32_t id = TutorialactiveTile->At(step);
    if (step == 0)
        openPopUpWithID(GameText("TutorialA"));
    KestoEngine::GameObject* tile = FindObject(TileName(id));
    if (HighLightTileObjectPrefab == nullptr)
    {
        ReportMissing(kMissingMarker, "The tutorial marker's prefab (HighLightTileObjectPrefab) is missing");
        return;
    }
    auto* marker = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(HighLightTileObjectPrefab));
    if (tile == nullptr)
    {
        GameError("[World] The tutorial's tile \"" + TileName(id) + "\" is missing");
        return;
    }
    Kits::Tween::To(tile, tileSelectionTweenConfigTime, tutorialTileSelectionTweenConfig);
    Tile* component = tile->GetComponent<Tile>();
    const KestoEngine::Vector3 centre = component != nullptr ? component->getRealCenter() : tile->get_transform()->get_position();
    marker->get_transform()->set_position(centre + KestoEngine::Vector3(0.0f, -kMarkerDrop, 0.0f));
}

void WorldManager::TutorialactiveTileManager()
{
    const int32_t step = gameManager->TutorialactiveTileStage;
    if (step >= kTutorialSteps || step < 0)
        return;
    MarkTutorialTile(step);
}

void WorldManager::tiggerTurorialFirstLaunch()
{
    const int32_t step = gameManager->TutorialactiveTileStage;
    if (gameManager->worldTutorialStage == 0 && step >= 0 && step < kTutorialSteps)
        MarkTutorialTile(step);
}

void WorldManager::PlayHighlightChain(Tile* tile)
{
    if (tile == nullptr)
        return;
    KestoEngine::GameObject* object = tile->get_gameObject();
    struct Step
    {
        float grey; // 1 for white
        float seconds;
    };
    static constexpr Step kSteps[] = {{1.0f, 3.0f}, {0.5f, 0.1f}, {1.0f, 0.4f}, {0.5f, 0.2f}, {0.7f, 1.6f}, {0.5f, 0.4f}};
    Kits::TweenChain* chain = Kits::TweenChain::New();
    for (const Step& step : kSteps)
        chain->append(object, step.seconds, ColourTween(Grey(step.grey), 1, Kits::LoopType::RestartFromBeginning));
    chain->appendDelay(0.6f);
    chain->play();
}

void WorldManager::highlightALLworldTilesAnimated()
{
    StartCoroutine(HighlightWave(this));
}

void WorldManager::triggerWorldPopupWithThisIDFromStart()
{
    lintra::String* id = gameManager->triggerWorldPopupWithThisID;
    if (id == nullptr || id->length == 0)
        return;
    openPopUpWithID(id);
    gameManager->triggerWorldPopupWithThisID = GameText("");
}

KestoEngine::Vector2 WorldManager::setRoot(KestoEngine::GameObject* go)
{
    KestoEngine::GameObject* root = FindObject("UI Root");
    if (go == nullptr || root == nullptr)
    {
        if (root == nullptr)
            ReportMissing(kMissingGuiRoot, "The object \"UI Root\" is missing");
        return KestoEngine::Vector2(0.0f, 0.0f);
    }
    go->get_transform()->set_parent(root->get_transform());
    dfGUIManager* manager = root->GetComponent<dfGUIManager>();
    return manager != nullptr ? manager->GetScreenSize() : KestoEngine::Vector2(0.0f, 0.0f);
}

void WorldManager::openPopUpWithID(lintra::String* popupID)
{
    if (popMan == nullptr)
    {
        ReportMissing(kMissingPopupManager, "The world's popup manager (popupmanGO's WorldPopUpManager) is missing");
        return;
    }
    GameLog("[World] popup " + GameUtf8(popupID));
    const bool blocks = popMan->openPopUp(popupID);
    if (camMan != nullptr)
        camMan->blockTouches = blocks;
}

void WorldManager::hasBeenUnPaused() {}
} // namespace Game
