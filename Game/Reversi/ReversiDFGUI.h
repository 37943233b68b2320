#pragma once

#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiGameplay;

// The Reversi HUD on "GUIController". Its objective window, potion buttons, tutorials and popups
// come with the HUD's own work; so far its start begins play (the player's turn, the first check
// for moves and the potion introductions), it holds the flags the turns wait on, shows the score
// panel (level, target and score under their captions, in the player's language; the score as
// the move animations count it up and down, with the panel's pulses) and, once the level is
// decided, the won or the lost panel with the objective's explanation.
struct ReversiDFGUI : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiDFGUI, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_objectivePopupShowing)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_rockQuibTutorialSeen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_secondRockQuibTutorialSeen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_rockQuibTutorialsShown)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_firstplayTutorialsShown)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_inGameLevelTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_inGameTargetTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_inGameScoreTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_levelNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_targetNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_scoreNumber)
    // The score panel's pulses when the shown score rises and when it falls.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector2*, dft_enlargeScorePanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector2*, dft_shrinkScorePanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_winParent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_loseParent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_upgradedTitleLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_upgradedBodyLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_defeatedTitleLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_defeatedBodyLabel)
    // The numbers last shown, so that a label is written only when its number changes.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_shownLevel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_shownTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_scoreShown)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_resultShown)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetPotionOne)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowRockQuibTutorial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowSecondRockQuibTutorial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowFirstplayTutorial, int32_t message)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, IncrementScoreDisplay, int32_t amount, bool increase)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetScoreDisplay)
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
