#pragma once

#include "Game/Reversi/ReversiBoard.h"
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"

struct ReversiGameplay;
struct ReversiAudio;
struct ReversiLight;
struct ReversiDFGUI;
struct ReversiTile2D;

// The move and end animations on "AnimationController". A move turns ring by ring outward from
// the placed disc (the disc first, 0.3 s later every disc one step away, then a ring every
// 0.2 s) with the bursts, the score, the combo counter, the flags and the gems of the level's
// objective, and hands the turn back to the gameplay controller when its show is over. A won
// level's remaining squares turn to the player one a frame, and the closing sweep glows (won)
// or goes dormant over the rubble (lost).
struct ReversiAnimation : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiAnimation, KestoEngine::MonoBehaviour)

    static constexpr float kAfterPlacedDisc = 0.3f;
    static constexpr float kAfterRing = 0.2f;
    static constexpr float kAfterMove = 0.5f;
    static constexpr float kCounterFlight = 0.5f;
    static constexpr float kBeforeEndUpgrade = 1.0f;
    static constexpr float kBeforeSweep = 0.1f;
    static constexpr float kSweepPerTile = 0.05f;
    static constexpr float kComboWordSeconds = 1.5f;
    static constexpr int32_t kCornerWord = 6;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<FlippedTile>*, l_tilesToAnimate)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_newColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_animationCancelled)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_endAnimationCompleted)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_moveAnimationInProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_endAnimationInProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_playerWon)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAudio*, rauc_audioController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiLight*, rl_lightController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiDFGUI*, rdfgui_GUIController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_gemAnimationInProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_gemsActive)
    // Scene settings of the creatures' hop and swell on a flipped tile: whether they grow with the
    // tile's distance from the placed disc, their delays, sizes and rise and fall times (seconds).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, GetBigger)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, InitialJumpDelay)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, InitialScaleDelay)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, MaxHeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, MaxScale)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, TimeUp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, TimeDown)
    // The floating combo counter, its flight to the HUD and the HUD's score label.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_comboScoreCounter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector3*, dft_moveComboScoreToTop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_HUDScoreLabel)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NewAnimationList, lintra::List<FlippedTile>* tiles, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartMoveAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CancelAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, MoveAnimationInProgress)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, EndAnimationInProgress)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, EndAnimationCompleted)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartEndUpgradeAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartEndCelebrateAnimation,
                          lintra::List<KestoEngine::GameObject*>* tilesToAnimate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, AnimateMove)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, WinGemAnimation,
                          KestoEngine::Vector3 tilePosition, int32_t index)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, LoseGemAnimation,
                          KestoEngine::Vector3 tilePosition, int32_t index)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, AnimateEndUpgrade)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, AnimateEndCelebration,
                          lintra::List<KestoEngine::GameObject*>* tilesToAnimate)

    // The tile script of the square; null off the board or without one.
    ReversiTile2D* TileAt(int32_t index);
    // Starts the gem of a mode '4' key square the move took; false (with one error in the log)
    // when the scene lacks the gem prefab or its targets, so that the move closes by itself.
    bool StartGem(KestoEngine::Vector3 tilePosition, bool playerGem);
    // What the first gem of a move does when it is done: the turn passes.
    void CloseMove(bool brighten);
    // Shows the combo counter with the number ("+" before a positive one when `signed`), put
    // back where its flight starts when it last flew.
    void ShowCounter(int32_t value, bool withPlus);
    // The counter goes once it reached the score panel, whose number then takes over.
    void HideCounter();
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
