#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiAudio;
struct ReversiGameplay;

// The Reversi HUD on "GUIController": the objective window that opens a level and carries the
// tutorial messages, the start sequence its play button runs, the score panel the move
// animations count, the four potion buttons, and the won or lost window once the level is
// decided. It decides nothing: it reads the gameplay controller and writes back only the chosen
// potion, the game state at the end of the start sequence and the developer level buttons' level.
struct ReversiDFGUI : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiDFGUI, KestoEngine::MonoBehaviour)

    using PanelArray = lintra::ArrayOf<dfPanel*>*;
    using SpriteArray = lintra::ArrayOf<dfSprite*>*;
    using LabelArray = lintra::ArrayOf<dfLabel*>*;
    using TextArray = lintra::ArrayOf<lintra::String*>*;

    // The start sequence's waits, and the gap between the title and its mode icon.
    static constexpr float kBeforeStartFlag = 0.1f;
    static constexpr float kBeforePlayerTurn = 1.5f;
    static constexpr float kBeforeIconPlaced = 0.01f;
    static constexpr float kIconGap = 15.0f;
    static constexpr float kBeforeCoverFade = 0.5f;

    // State the turns, the tiles and the camera read.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_objectivePopupShowing)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_rockQuibTutorialSeen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_secondRockQuibTutorialSeen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_activePotion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_objectiveWindowFilled)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_resultWindowFilled)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAudio*, rauc_audioController)

    // The windows and panels.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introWindow)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_objectivePanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_winParent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_loseParent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_winMessagePanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_pausedGUI)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_optionsPanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_fadePanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_upperFadePanel)
    // The objective window.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_introTitleText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_introModeIcon)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introUnderline)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introTut1)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introTut2)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, PanelArray, dfpA_introModePanels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_introTargetLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_rockTurnTut)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_tutorialQuib)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_hexPanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_targetArrow)
    // The score panel.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_inGameLevelTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_inGameTargetTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_inGameScoreTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_levelNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_targetNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_scoreNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_inGameModeIcon)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_ScorePanelCover)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_enlargeScorePanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_shrinkScorePanel)
    // The potion buttons.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_potionsPanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_potionNumberPanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, SpriteArray, dfsA_potionSprites)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, LabelArray, dflA_potionNumbers)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_moveUp2)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_moveUp3)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_moveUp4)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, dfb_inGamePause)
    // The result windows.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_showContinueButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_showLoseButtons)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_winButtonsOne)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_winButtonsBoth)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, dfb_fbShareButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_upgradedTitleLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_upgradedBodyLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_upgradedTargetLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_upgradedScoreLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_upgradedScoreNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_upgradedTargetNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_upgradedModeSprite1)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_upgradedModeSprite2)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_defeatedTitleLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_defeatedBodyLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_defeatedTargetLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_defeatedScoreLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_defeatedScoreNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_defeatedTargetNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_defeatedModeSprite1)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_defeatedModeSprite2)
    // The pause and options panels' captions.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_pauseTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_optionsTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_musicLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_soundFXLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_notificationsLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_trackingLabel)

    // The texts, English or in the player's language, chosen at start.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_instructionsTutorialTitleText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_instructionsTargetTitleText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_inGameLevelTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_inGameTargetTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_inGameScoreTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_introBodyText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_rockTurnText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_secondRockTurnText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_upgradedText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_upgradedExplanations)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_defeatedText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_defeatedExplanations)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_firstPlayMessages)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_fbshareButtonText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_pauseTitleText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_optionsTitleText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_musicLabelText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_soundFXLabelText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_notificationsLabelText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, s_trackingLabelText)
    // Atlas sprite names: the mode icons by mode, the special-potion buttons by slot 1 to 3.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_inGameModeIconSprites)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_potionUnselected)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_potionSelected)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_potionsEmpty)
    // The counts last written, so that a frame with nothing changed builds no text.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<int32_t>*, iA_shownPotionCounts)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, StartSequence)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, LateUpdateModeIconPosition)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, FadeScorePanelCover)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DisableObjectivePanel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetPotionOne)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetPotionTwo)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetPotionThree)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetPotionFour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateGameplayPotion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowRockQuibTutorial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowSecondRockQuibTutorial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowFirstplayTutorial, int32_t message)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, IncrementScoreDisplay, int32_t amount, bool increase)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetScoreDisplay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, CheckAILock)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetLevel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetGameplay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NextLevel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PreviousLevel)

    // The steps of Update (ReversiDFGUIWindows.cpp).
    void FillObjectiveWindow();
    void FillResultWindow();
    void RefreshPotionButtons();
    // Slot 1 to 3: chosen again deselects, otherwise chosen when one is left.
    void ChooseSpecialPotion(int32_t slot);
    // The objective panel opened as a tutorial message's box.
    void OpenTutorialMessage(lintra::String* message);
    // The objective mode 1 to 5 of the gameplay controller; 0 when it holds no mode.
    int32_t ObjectiveMode();
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
