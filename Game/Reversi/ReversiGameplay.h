#pragma once

#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiAchievements.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiBoard.h"
#include "Game/Reversi/ReversiLevelLoader.h"
#include "Game/Reversi/ReversiLight.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"

struct ReversiAnimation;
struct ReversiDFGUI;
struct ReversiResourceLoader;
struct ReversiTile2D;

// Runs one Reversi level on "GameplayController": the live board and its 64 tiles, the turns of
// the player (green, +1, by taps) and the computer player (grey, -1), the objective of the level's
// mode and its result. Moves end through the move animation, which passes the turn back here.
struct ReversiGameplay : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiGameplay, KestoEngine::MonoBehaviour)

    // Game states.
    static constexpr int32_t kStateStarted = 0;
    static constexpr int32_t kStateRestarting = 1;
    static constexpr int32_t kStatePlayerTurn = 2;
    static constexpr int32_t kStateComputerTurn = 3;
    static constexpr int32_t kStateDecided = 4;
    static constexpr int32_t kStateEndShown = 5;
    // Results of CheckForEnd.
    static constexpr int32_t kContinue = 0;
    static constexpr int32_t kLost = 1;
    static constexpr int32_t kWon = 2;
    static constexpr int32_t kComboWordCount = 11;
    static constexpr int32_t kNoMovesWord = 10;
    static constexpr float kComboWordSeconds = 1.5f;
    // Potions 0 (none) to 3 (splash) make moves.
    static constexpr int32_t kNoPotion = 0;
    static constexpr int32_t kStablePotion = 1;
    static constexpr int32_t kEnvelopPotion = 2;
    static constexpr int32_t kSplashPotion = 3;
    static constexpr int32_t kLastMovePotion = kSplashPotion;

    using GameObjectArray = lintra::ArrayOf<KestoEngine::GameObject*>*;
    using SquareList = lintra::List<KestoEngine::Vector2>*;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::GameObject*, go_tilePrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameObjectArray, goA_boardTiles)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_highlightPrefabGreen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_highlightPrefabGrey)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<KestoEngine::GameObject*>*, goL_tileHighlights)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiBoard*, rb_gameplayBoard)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_currentPlayerTurn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_checkedForMoves)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_anyValidMoves)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAI*, rai_AIController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_chosenMove)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_AILock)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiLevelLoader*, rll_LevelLoader)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_levelProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, char16_t, c_objectiveMode)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_objectiveTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_mostFlipped)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, SquareList, vL_keyPositions)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_keyPositionsCaptured)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_keyPositionsRemaining)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAnimation*, ran_animationController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_gameState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_activePotion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_startLevel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<int32_t>*, iA_potionQuantities)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_startCelebrationAnimation)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiDFGUI*, rdfgui_GUIController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiResourceLoader*, rrl_resourceLoader)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_lastUsedPotion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_tutorialArrow)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_spawnArrow)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_arrowActive)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAudio*, rauc_audioController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAchievements*, rach_achievementController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiLight*, rl_lightController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_comboWord)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<lintra::String*>*, sA_comboWords)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_comboQuib)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_showComboQuib)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_enemyQuib)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_showEnemyQuib)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_hideEnemyQuib)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_turnOneTaken)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_gemPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiPopupManager*, rpm_popupController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_enemyTurnSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_enemyQuibTargetTop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_enemyQuibTargetBot)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_tutorialMovesTaken)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Vector2>*, Tutorial1Moves)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Vector2>*, Tutorial2Moves)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_forcedMoveRow)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_forcedMoveColumn)
    // Set by Start when every controller is there and the level loaded; the HUD starts play only then.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_levelReady)
    // The level's result has been recorded (it is recorded once).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_resultRecorded)
    // The tiles' scripts, index row x 8 + column, so that a move's bookkeeping looks nothing up.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<ReversiTile2D*>*, rtA_tileScripts)

    // Engine messages and set-up.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Gameplay)
    // False when the level did not load (the previous board and objective stay).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, SetBoardForPlay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, BuildTiles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DeleteTiles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ClearColours)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetBoard)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetLevel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PauseReversiGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UnpauseReversiGame)

    // Moves.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeNormalMove, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeStableMove, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeEnvelopMove, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeSplashMove, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateTiles, int32_t colour, lintra::List<FlippedTile>* flips)

    // The turn cycle and the result.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SwapTurn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckForMoves)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateGameState)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, CheckForEnd)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetObjectiveScore)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StoreEndAnimationTiles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartEndCelebration)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DeleteHighlights, bool all, int32_t keepIndex)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateTileSprites)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateHighlights, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ForwardSpriteBool, lintra::String* name, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ForwardAchievement, lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckReversiAchievements)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckForPopups)

    // Coroutines (ReversiGameplayTurns.cpp).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, ComputerMove, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, AnimateTurnSwap)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, ShowComboWord, int32_t index,
                          float seconds)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, GCThread)

    // Accessors.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::GameObject*, GetTileObject, int32_t index)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetCurrentPlayerTurn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetLastUsedPotion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetLastUsedPotion, int32_t potion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetGameState)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetGameState, int32_t state)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, char16_t, GetObjectiveMode)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetObjectiveTarget)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetLevelProgress)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetLevelProgress, int32_t level)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetPotionQuantity, int32_t potion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetAILock)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetActivePotion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetActivePotion, int32_t potion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetColourCount, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, ReversiBoard*, GetGameplayBoard)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetTileColour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsValidMove, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsLevelReady)

    // The player's move at the square by the potion's move (0 normal, 1 stable, 2 envelop, 3
    // splash), as a tapped tile asks for it; another potion number makes no move.
    void MakePlayerPotionMove(int32_t potion, int32_t row, int32_t column);
    // The steps a special move shares once its guard passed (ReversiGameplayPotions.cpp).
    void FinishSpecialMove(int32_t colour, int32_t potion, int32_t reversals, lintra::List<FlippedTile>* flips);
    // The tutorial's forced-move list of the level being played; null outside levels -1 and 0.
    lintra::ArrayOf<KestoEngine::Vector2>* ForcedMoves();
    // Places the tutorial arrow of the next forced move when one is due.
    void PlaceTutorialArrow();
    void RemoveTutorialArrow();
    // The animation controller's flags, false without one.
    bool MoveAnimationInProgress();
    bool EndAnimationCompleted();
};

// The scene's components that name the gameplay controller in their fields, and whose fields it
// names: each declaration needs the others complete wherever their metadata is made.
#include "Game/Reversi/FinishReversi.h"
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiTile2D.h"
