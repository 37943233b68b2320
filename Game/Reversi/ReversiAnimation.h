#pragma once

#include "Game/Reversi/ReversiBoard.h"
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiGameplay;

// The move and end animations on "AnimationController". Their staging comes with the
// animations' own work; so far a move's squares take their colour one frame after the move, and
// the move then passes the turn (SwapTurn, then CheckForMoves); the end of a level is shown a
// frame after it is decided.
struct ReversiAnimation : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiAnimation, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<FlippedTile>*, l_tilesToAnimate)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_newColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_moveAnimationInProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_endAnimationInProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_endAnimationCompleted)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_animationCancelled)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    // Scene settings of the creatures' hop and swell on a flipped tile: whether they grow with the
    // tile's distance from the placed disc, their delays, sizes and rise and fall times (seconds).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, GetBigger)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, InitialJumpDelay)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, InitialScaleDelay)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, MaxHeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, MaxScale)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, TimeUp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, TimeDown)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartMoveAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartEndUpgradeAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, AnimateMove)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, AnimateEndUpgrade)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, AnimateEndCelebration,
                          lintra::List<KestoEngine::GameObject*>* tilesToAnimate)
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
