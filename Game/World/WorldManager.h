#pragma once

#include "Game/Shell/GameManager.h"
#include "Kits/TweenKit/TweenConfig.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <string>
#include <vector>

struct dfButton;
struct dfLabel;
struct dfPanel;

namespace KestoEngine
{
struct Camera;
}

// The world map's controller on "World Manager": the 5 x 5 tiles built from the game state's
// levels, the start-up order, the per-frame order and the tutorial with its highlight wave. The
// steps later world issues fill (tile taps, upgrades, potions, droplets, balloons, menus) are
// declared here and called in their places.
namespace Game
{
struct AchievementsManager;
struct CameraManager;
struct ComboAnimationManager;
struct PotionAnimator;
struct RankManager;
struct Tile;
struct WorldAudio;
struct WorldPopUpManager;
struct popupWordsManager;

struct WorldManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(WorldManager, KestoEngine::MonoBehaviour)

    static constexpr int32_t kGridSize = GameManager::kWorldSize;
    static constexpr int32_t kTileCount = kGridSize * kGridSize;
    static constexpr int32_t kTutorialSteps = 4;
    // The tutorial marker stands this far below the marked tile's centre.
    static constexpr float kMarkerDrop = 7.0f;
    // The highlight wave: one wave of tiles every 0.2 s, spreading from the corner nearest the
    // camera.
    static constexpr float kWaveInterval = 0.2f;

    // Scene-configured references.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, hud)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, pausePopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, optionsPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, termsAndConditionsPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, connectPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, accessibilityPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, creditsPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, privacyPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, popupmanGO)
    // The bit mask of the layers the tiles stand on (the camera's tap ray is cast against it).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, tileLayerMask)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, HighLightTileObjectPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, HotAirBalloon)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfButton*>*, potionButtons)

    // Fixed values.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, LIMIT_COMPLETED_SLIDE_AND_GAMEPLAY)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, MAX_POTIONNUMBER)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, MAX_NUMBER_OF_POTIONS)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, MaxTutorialactiveTileStage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, TutorialactiveTile)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, tileSelectionTweenConfigTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, tileSelectionTweenConfigIterations)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, GoToAnalysisSceneTimer)

    // Run-time state.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::GameObject*>*, tiles)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<Tile*>*, TileCS)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, currentWorldColourID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, doOnceInUpdate)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, DEBUG_SKIP_GAME)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, triggeringGame)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, paused)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, lastInteractionWasADrag)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, lastInteractionWasAPinch)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, reportedMissing)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, Kits::TweenConfig*, tileSelectionTweenConfig)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, Kits::TweenConfig*, tileSelectionFailedTweenConfig)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, Kits::TweenConfig*, tutorialTileSelectionTweenConfig)

    // Links found at start.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Camera*, camera)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, CameraManager*, camMan)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldPopUpManager*, popMan)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, RankManager*, rankMan)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ComboAnimationManager*, comboanimation)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, PotionAnimator*, potionanimator)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, popupWordsManager*, wordspopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldAudio*, sound)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldAudio*, audioContoller)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AchievementsGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, AchievementsManager*, am)

    // The road of a game (tap, countdown, return), the upgrade and the potions
    // (WorldManagerTileTaps.cpp, WorldManagerUpgrades.cpp, WorldManagerPotions.cpp).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ShouldRunGoToAnalysisSceneTimer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, zoomOutFromTileAfterFailedReversiGame)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, showingSingleUpgradeStart)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, showingSingleUpgradeTimerStart)
    // Added to the shown lives count while potionShouldUpdateID is 0: a committed game shows its
    // potion as spent before the return charges it.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, potionShouldUpdate)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, potionShouldUpdateID)
    // The upgrade's effect by earned level + 1 (entries 1 to 7 are played).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::GameObject*>*, TilePartilePrefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, EndOfGameHUDprefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, potionIncreaseParicle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfLabel*>*, potionLabels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfLabel*>*, SpecialpotionLabels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, PotionButtonGraphic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, PotionButtonGraphicText)
    // The lives potion's refill countdown, made under the lives potion while it is empty.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, PotionTimerPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, reportedShortParticles)
    // The upgrade's effect while it plays ("tileParticle"); one at a time.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, tileParticle)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, InitialiseTiles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::GameObject*, InstantiateTile, int32_t col, int32_t row,
                          int32_t upgradeStep, bool isNew)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, Tile*, InstantiateStartTile, int32_t col, int32_t row)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::GameObject*, findTile, int32_t col, int32_t row)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, InitialiseCameraZoom, int32_t activeTileCol, int32_t activeTileRow)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, InitialiseTweens)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, findCurrentWorldColourID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TutorialactiveTileManager)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, tiggerTurorialFirstLaunch)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, highlightALLworldTilesAnimated)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, triggerWorldPopupWithThisIDFromStart)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, setRoot, KestoEngine::GameObject* go)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openPopUpWithID, lintra::String* popupID)
    // The menus and the answers to the world's popups (WorldManagerMenus.cpp).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, closePopUpWithID, lintra::String* popupID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popupDissmissed, lintra::String* n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popupDissmissedOptions, lintra::String* n, bool b)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpCustomTrigger, lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpEnded)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, BlockTouches, bool b)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, hideNormalUIelements, bool b)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PauseInterupt)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UNPauseInterupt)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, homeButtonPressed)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, goHome)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, gotoHelp)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, resetWorld)

    // Declared for the later world issues, called where the start-up and the frame need them.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, settleReturnFromReversi)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckTileUpgrades, int32_t activeTileCol, int32_t activeTileRow)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdatePotionLabels)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, findSlideSuccessesAndPopulateDroplets)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RefreshDroplets)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, checkandGenerateSingleBalloonsinWorld)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, runningAnimationSingle)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToAnalysisSceneTimerRun)
    // The camera's calls.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, requestTileUpgradeOrPlayReversi, KestoEngine::GameObject* go)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, ShouldWeTriggerEndAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, checkForWorldColourUpgrade)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, resetTileUpgradeOrPlayReversiVariables)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, hasBeenUnPaused)

    // Tile taps and the road to analysis and Reversi (WorldManagerTileTaps.cpp).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, requestTileUpgradeOrPlayReversiTap2, KestoEngine::GameObject* go)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, requestSpecificTileUpgradeOrPlayReversi, int32_t ID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, triggerGotoSlidesSequence, KestoEngine::GameObject* tile)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GoToAnalysisScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PotionTapped, lintra::String* id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpgradeNewWorldStore)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setLastPotionIDused)

    // The upgrade and the end of the world (WorldManagerUpgrades.cpp).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpgradeWorldStore)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayTileParticles, int32_t col, int32_t row)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TriggerEndofWorldAchievement)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setNewStartLevelForRevesi)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openEndWorldUI)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, testForendOfgame)

    // Potions, counted in thirds (WorldManagerPotions.cpp).
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, IntArray, converdropletsIntoPotionNumber, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, getPotionBottleState, int32_t ID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateSpecialPotionLabels)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, updatePotionLevel, int32_t ID, int32_t number, int32_t level)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateSpecialPotionsActive)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, togglePotionButtons, int32_t i, bool b)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, decreasePotions)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, decreasePotionsWithShake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, noPotionsLeftAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, increasePotions, int32_t p, int32_t num)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, updatePotionToNextLevel, int32_t ID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, updatePotion, int32_t ID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, increasePotionsParticle)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, upgradePotionsAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, animateBottomPotions)

    // Resource path of a tile's object at a colour level (0 to 6); -1 gives the bare land.
    static std::string TileResourcePath(int32_t id, int32_t level);
    // The lowest set bit of the mask (bits 0 to 29 in order), 30 when none is.
    static int32_t LayerOfMask(int32_t mask);
    // The tiles of each wave of the highlight, in order.
    static const std::vector<std::vector<int32_t>>& HighlightWaves();

    // A new tile object from the resource at `path` in place of `old`, named for tile `id` and on
    // the tile layer; null, `old` kept, when the resource is missing.
    KestoEngine::GameObject* ReplaceTileObject(KestoEngine::GameObject* old, int32_t id, const std::string& path);
    Tile* AddTileComponent(KestoEngine::GameObject* object, int32_t col, int32_t row);
    // The six-tween chain of one tile in the highlight wave.
    void PlayHighlightChain(Tile* tile);
    // What the scene lacks, each logged once as an error naming it; the step that needs it is
    // skipped and the frame goes on.
    enum Missing : int32_t
    {
        kMissingCamera = 1,
        kMissingPopupManager = 2,
        kMissingHud = 4,
        kMissingMarker = 8,
        kMissingGuiRoot = 16,
        kMissingAudio = 32,
    };
    void ReportMissing(Missing what, const std::string& text);
    // Makes the tutorial marker on the current step's tile and flashes the tile without end.
    void MarkTutorialTile(int32_t step);
    // The achievements the counters have earned (with `tilesOnly`, those of upgraded tiles).
    void ReportCountedAchievements(bool tilesOnly);
    // A HUD object by path, its absence logged once as an error naming the path.
    KestoEngine::GameObject* HudObject(const std::string& path);
    // Gains of `thirds` to potion `kind`, clipped at the cap: false (and "POTION FULL") when clipped.
    bool GainThirds(int32_t kind, int32_t thirds);
    // Makes the refill countdown when the lives potion is below one potion and none runs.
    void StartRefillTimerIfNeeded();
    // The shown word `n` through the floating words, when the scene has them.
    void Word(int32_t n, bool overide);
};

void LinkWorldClasses();
} // namespace Game

// The classes of the fields above, complete for every file that includes this one.
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/WorldAudio.h"
#include "Game/World/CameraManager.h"
#include "Game/World/ComboAnimationManager.h"
#include "Game/World/PotionAnimator.h"
#include "Game/World/RankManager.h"
#include "Game/World/Tile.h"
#include "Game/World/WorldPopUpManager.h"
#include "Game/World/popupWordsManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Graphics/Camera.h"
