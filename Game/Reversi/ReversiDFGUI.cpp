#include "Game/Reversi/ReversiDFGUI.h"

#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiHudControls.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Reversi/ReversiShownNumber.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <algorithm>
#include <iterator>
#include <string>

// clang-format off
LINTRA_CLASS(ReversiDFGUI, "Assembly-CSharp.dll", "", "ReversiDFGUI", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
using ReversiHud::LocalisedTexts;
using ReversiHud::SceneText;

constexpr SceneText kTutorialTitle = {"REVERSIfiftytwo", "Tutorial"};
constexpr SceneText kLevelTitle = {"REVERSIthree", "LEVEL"};
constexpr SceneText kTargetTitle = {"REVERSIone", "TARGET"};
constexpr SceneText kScoreTitle = {"REVERSItwo", "SCORE"};
// The five modes' descriptions, then the texts of tutorial levels -1 and 0.
constexpr SceneText kIntroBodies[] = {
    {"REVERSIfour", "Reverse the target number of Quibs when board is full."},
    {"REVERSIfive", "Reverse the target number of Quibs."},
    {"REVERSIsix", "Hold the flags!"},
    {"REVERSIseven", "Grab the gems!"},
    {"REVERSIeight", "Reverse in one move!"},
    {"REVERSIten", "Tap the indicated Quib to reverse the grey ones vertically."},
    {"REVERSItwelve", "Reverse Quibs in three directions at once!"}};
constexpr SceneText kRockTurn = {"REVERSIthirteen", "Now it's our turn!"};
constexpr SceneText kSecondRockTurn = {"REVERSIfiftythree", "The rock Quib reversed some of your Quibs. Now fight back!"};
constexpr SceneText kUpgraded = {"REVERSIfourteen", "Land Improved!"};
constexpr SceneText kUpgradedExplanations[] = {
    {"REVERSIfifteen", "You reversed the target number of Quibs when the board was full."},
    {"REVERSIsixteen", "You reversed the target number of Quibs."},
    {"REVERSIseventeen", "You held the target number of flags."},
    {"REVERSIeighteen", "You grabbed the target number of gems."},
    {"REVERSInineteen", "You reversed the target number of quibs with one move."}};
constexpr SceneText kDefeated = {"REVERSIfiftyone", "Defeated!"};
constexpr SceneText kDefeatedExplanations[] = {
    {"REVERSItwenty", "You didn't reverse the target number of Quibs when the board was full."},
    {"REVERSItwentyone", "You didn't reverse the target number of Quibs."},
    {"REVERSItwentytwo", "You didn't hold the target number of flags."},
    {"REVERSItwentythree", "You didn't grab the target number of gems."},
    {"REVERSItwentyfour", "You didn't reverse the target number of Quibs with one move."}};
constexpr SceneText kFirstPlayMessages[] = {
    {"REVERSItwentyfive", "The grey Quibs between yours were reversed! Now try the horizontal ones."},
    {"REVERSItwentysix", "Good job! Finally, reverse the diagonal Quibs."}};
constexpr SceneText kShare = {"REVERSIfifty", "Share"};
constexpr SceneText kPauseTitle = {"PAUSEone", "Paused"};
constexpr SceneText kOptionsTitle = {"OPTIONSone", "Options"};
constexpr SceneText kMusic = {"OPTIONSsix", "MUSIC"};
constexpr SceneText kSoundFX = {"OPTIONSseven", "SOUND FX"};
constexpr SceneText kNotifications = {"OPTIONSeight", "NOTIFICATIONS"};
constexpr SceneText kTracking = {"OPTIONSnine", "DATA TRACKING"};

constexpr const char* kModeIcons[] = {"HUD-icon-full", "HUD-icon-target", "HUD-icon-flag", "HUD-icon-diamond",
                                      "HUD-icon-bigflip"};
// Slots 1, 2 and 3.
constexpr const char* kPotionUnselected[] = {"special3_unselected", "special2_unselected", "special1_unselected"};
constexpr const char* kPotionSelected[] = {"special3_selected", "special2_selected", "special1_selected"};
constexpr const char* kPotionsEmpty[] = {"special3_empty", "special2_empty", "special1_empty"};

template <size_t N>
lintra::ArrayOf<lintra::String*>* Names(const char* const (&names)[N])
{
    auto* array = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), static_cast<int32_t>(N));
    for (size_t i = 0; i < N; ++i)
        array->At(static_cast<int32_t>(i)) = Game::GameText(names[i]);
    return array;
}

lintra::String* Localised(const SceneText& text)
{
    return Game::LocalisedText(text.token, text.english);
}
} // namespace

void ReversiDFGUI::Start()
{
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
    rauc_audioController = FindSceneComponent<ReversiAudio>("AudioController");
    ReversiHud::ReportMissingControls(
        "ReversiDFGUI",
        {{"dfp_introWindow", dfp_introWindow}, {"dfp_objectivePanel", dfp_objectivePanel},
         {"dfp_winParent", dfp_winParent}, {"dfp_loseParent", dfp_loseParent},
         {"dfp_winMessagePanel", dfp_winMessagePanel}, {"dfp_pausedGUI", dfp_pausedGUI},
         {"dfp_fadePanel", dfp_fadePanel}, {"dfp_upperFadePanel", dfp_upperFadePanel},
         {"dfl_introTitleText", dfl_introTitleText}, {"dfs_introModeIcon", dfs_introModeIcon},
         {"dfp_introUnderline", dfp_introUnderline}, {"dfp_introTut1", dfp_introTut1}, {"dfp_introTut2", dfp_introTut2},
         {"dfl_introTargetLabel", dfl_introTargetLabel}, {"dfp_rockTurnTut", dfp_rockTurnTut},
         {"dfp_tutorialQuib", dfp_tutorialQuib}, {"dfp_hexPanel", dfp_hexPanel}, {"dfs_targetArrow", dfs_targetArrow},
         {"dfl_inGameLevelTitle", dfl_inGameLevelTitle}, {"dfl_inGameTargetTitle", dfl_inGameTargetTitle},
         {"dfl_inGameScoreTitle", dfl_inGameScoreTitle}, {"dfl_levelNumber", dfl_levelNumber},
         {"dfl_targetNumber", dfl_targetNumber}, {"dfl_scoreNumber", dfl_scoreNumber},
         {"dfs_inGameModeIcon", dfs_inGameModeIcon}, {"dfp_ScorePanelCover", dfp_ScorePanelCover},
         {"dfp_potionsPanel", dfp_potionsPanel}, {"dfp_potionNumberPanel", dfp_potionNumberPanel},
         {"dft_moveUp2", dft_moveUp2}, {"dft_moveUp3", dft_moveUp3}, {"dft_moveUp4", dft_moveUp4},
         {"dfb_inGamePause", dfb_inGamePause}, {"dft_showContinueButton", dft_showContinueButton},
         {"dft_showLoseButtons", dft_showLoseButtons}, {"dfp_winButtonsOne", dfp_winButtonsOne},
         {"dfp_winButtonsBoth", dfp_winButtonsBoth}, {"dfb_fbShareButton", dfb_fbShareButton},
         {"dfl_upgradedTitleLabel", dfl_upgradedTitleLabel}, {"dfl_upgradedBodyLabel", dfl_upgradedBodyLabel},
         {"dfl_upgradedScoreNumber", dfl_upgradedScoreNumber}, {"dfl_upgradedTargetNumber", dfl_upgradedTargetNumber},
         {"dfl_defeatedTitleLabel", dfl_defeatedTitleLabel}, {"dfl_defeatedBodyLabel", dfl_defeatedBodyLabel},
         {"dfl_defeatedScoreNumber", dfl_defeatedScoreNumber}, {"dfl_defeatedTargetNumber", dfl_defeatedTargetNumber},
         {"dfl_pauseTitle", dfl_pauseTitle}});
    ReversiHud::ReportShortArray("ReversiDFGUI", "dfpA_introModePanels", dfpA_introModePanels, 5);
    ReversiHud::ReportShortArray("ReversiDFGUI", "dfsA_potionSprites", dfsA_potionSprites, 4);
    ReversiHud::ReportShortArray("ReversiDFGUI", "dflA_potionNumbers", dflA_potionNumbers, 4);

    ReversiHud::Show(dfp_pausedGUI, false);
    ReversiHud::Show(dfp_optionsPanel, false);
    i_activePotion = ReversiGameplay::kNoPotion;
    b_objectiveWindowFilled = false;
    b_resultWindowFilled = false;
    b_objectivePopupShowing = true;

    s_instructionsTutorialTitleText = Localised(kTutorialTitle);
    // The table's entry has no trailing blank; the English text carries its own.
    s_instructionsTargetTitleText = Game::LocalisedText("REVERSIfiftyfour", "Target =");
    s_instructionsTargetTitleText = Game::GameText(Game::GameUtf8(s_instructionsTargetTitleText) + " ");
    s_inGameLevelTitle = Localised(kLevelTitle);
    s_inGameTargetTitle = Localised(kTargetTitle);
    s_inGameScoreTitle = Localised(kScoreTitle);
    sA_introBodyText = LocalisedTexts(kIntroBodies);
    s_rockTurnText = Localised(kRockTurn);
    s_secondRockTurnText = Localised(kSecondRockTurn);
    s_upgradedText = Localised(kUpgraded);
    sA_upgradedExplanations = LocalisedTexts(kUpgradedExplanations);
    s_defeatedText = Localised(kDefeated);
    sA_defeatedExplanations = LocalisedTexts(kDefeatedExplanations);
    sA_firstPlayMessages = LocalisedTexts(kFirstPlayMessages);
    s_fbshareButtonText = Localised(kShare);
    s_pauseTitleText = Localised(kPauseTitle);
    s_optionsTitleText = Localised(kOptionsTitle);
    s_musicLabelText = Localised(kMusic);
    s_soundFXLabelText = Localised(kSoundFX);
    s_notificationsLabelText = Localised(kNotifications);
    s_trackingLabelText = Localised(kTracking);

    ReversiHud::SetText(dfl_inGameLevelTitle, s_inGameLevelTitle);
    ReversiHud::SetText(dfl_inGameTargetTitle, s_inGameTargetTitle);
    ReversiHud::SetText(dfl_inGameScoreTitle, s_inGameScoreTitle);
    ReversiHud::SetText(dfl_pauseTitle, s_pauseTitleText);
    ReversiHud::SetText(dfl_optionsTitle, s_optionsTitleText);
    ReversiHud::SetText(dfl_musicLabel, s_musicLabelText);
    ReversiHud::SetText(dfl_soundFXLabel, s_soundFXLabelText);
    ReversiHud::SetText(dfl_notificationsLabel, s_notificationsLabelText);
    ReversiHud::SetText(dfl_trackingLabel, s_trackingLabelText);

    sA_inGameModeIconSprites = Names(kModeIcons);
    sA_potionUnselected = Names(kPotionUnselected);
    sA_potionSelected = Names(kPotionSelected);
    sA_potionsEmpty = Names(kPotionsEmpty);
    iA_shownPotionCounts = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), 4);
    for (int32_t slot = 0; slot < 4; ++slot)
        iA_shownPotionCounts->At(slot) = INT32_MIN;
}

void ReversiDFGUI::Update()
{
    // A level that did not start (a controller or its level missing) shows nothing of its own.
    if (rg_gameplayController == nullptr || !rg_gameplayController->IsLevelReady())
        return;
    const int32_t state = rg_gameplayController->GetGameState();
    if (state == ReversiGameplay::kStateStarted || state == ReversiGameplay::kStateRestarting)
        FillObjectiveWindow();
    if (state == ReversiGameplay::kStateDecided || state == ReversiGameplay::kStateEndShown)
        FillResultWindow();
    RefreshPotionButtons();
}

// The objective panel's play button; it also closes a tutorial message during play.
void ReversiDFGUI::StartGame()
{
    b_objectivePopupShowing = false;
    ReversiHud::Show(dfp_fadePanel, false);
    ReversiHud::Show(dfs_targetArrow, false);
    const int32_t state = rg_gameplayController != nullptr ? rg_gameplayController->GetGameState() : -1;
    if (rg_gameplayController != nullptr && rg_gameplayController->IsLevelReady() &&
        (state == ReversiGameplay::kStateStarted || state == ReversiGameplay::kStateRestarting))
        StartCoroutine(StartSequence());
    if (KestoEngine::GameObject* quib = KestoEngine::GameObject::Find(Game::GameText("Panel_GreenQuibParent")))
    {
        static lintra::String* const s_PeekIn = Game::GameText("PeekIn");
        static lintra::String* const s_PeekOut = Game::GameText("PeekOut");
        ReversiHud::StopTweensNamed(quib, s_PeekIn);
        dfTweenPlayableBase::PlayTweensNamed(quib, s_PeekOut);
    }
}

void ReversiDFGUI::DisableObjectivePanel()
{
    if (dfp_objectivePanel != nullptr)
        dfp_objectivePanel->get_gameObject()->SetActive(false);
}

void ReversiDFGUI::SetPotionOne()
{
    if (i_activePotion == ReversiGameplay::kNoPotion)
        return;
    i_activePotion = ReversiGameplay::kNoPotion;
    UpdateGameplayPotion();
    if (rauc_audioController != nullptr)
        rauc_audioController->StopPotLoopSound();
}

void ReversiDFGUI::SetPotionTwo()
{
    ChooseSpecialPotion(1);
}

void ReversiDFGUI::SetPotionThree()
{
    ChooseSpecialPotion(2);
}

void ReversiDFGUI::SetPotionFour()
{
    ChooseSpecialPotion(3);
}

void ReversiDFGUI::ChooseSpecialPotion(int32_t slot)
{
    if (rg_gameplayController == nullptr)
        return;
    if (i_activePotion == slot)
    {
        i_activePotion = ReversiGameplay::kNoPotion;
        UpdateGameplayPotion();
        if (rauc_audioController != nullptr)
        {
            rauc_audioController->StopPotLoopSound();
            rauc_audioController->PlayPotSelectSound(0);
        }
        return;
    }
    if (rg_gameplayController->GetPotionQuantity(slot) < 1)
        return;
    i_activePotion = slot;
    UpdateGameplayPotion();
    dfTweenPlayableBase* const lifts[] = {dft_moveUp2, dft_moveUp3, dft_moveUp4};
    PlayTween(lifts[slot - 1]);
    if (rauc_audioController != nullptr)
    {
        rauc_audioController->PlayPotSelectSound(slot);
        rauc_audioController->PlayPotLoopSound(slot);
    }
}

void ReversiDFGUI::UpdateGameplayPotion()
{
    if (rg_gameplayController == nullptr)
        return;
    rg_gameplayController->SetActivePotion(i_activePotion);
    rg_gameplayController->UpdateTileSprites();
}

void ReversiDFGUI::OpenTutorialMessage(lintra::String* message)
{
    // A message holds the game until a touch closes it.
    Game::GameLog("[ReversiDFGUI] Tutorial message shown");
    if (dfp_objectivePanel != nullptr)
        dfp_objectivePanel->get_gameObject()->SetActive(true);
    b_objectivePopupShowing = true;
    ReversiHud::Show(dfp_fadePanel, true);
    ReversiHud::Show(dfp_hexPanel, false);
    for (int32_t mode = 0; mode < 5; ++mode)
        ReversiHud::Show(ElementOrNull(dfpA_introModePanels, mode), false);
    ReversiHud::SetText(dfl_introTargetLabel, message);
}

namespace
{
void PlayMessageTweens(dfPanel* quib, dfPanel* objective)
{
    static lintra::String* const s_PeekIn = Game::GameText("PeekIn");
    static lintra::String* const s_SlideIn = Game::GameText("SlideIn");
    // The creature peeks in from whichever of its ancestors carries the tween.
    for (KestoEngine::Transform* at = quib != nullptr ? quib->get_transform() : nullptr; at != nullptr; at = at->get_parent())
        ReversiHud::PlayOwnTweensNamed(at->get_gameObject(), s_PeekIn);
    if (objective != nullptr)
        ReversiHud::PlayOwnTweensNamed(objective->get_gameObject(), s_SlideIn);
}
} // namespace

void ReversiDFGUI::ShowRockQuibTutorial()
{
    OpenTutorialMessage(s_rockTurnText);
    ReversiHud::Show(dfl_introTitleText, false);
    ReversiHud::Show(dfp_introUnderline, false);
    ReversiHud::Show(dfs_introModeIcon, false);
    ReversiHud::Show(dfp_rockTurnTut, true);
    static lintra::String* const s_RockQuib = Game::GameText("tutorial-rockquib");
    if (dfp_tutorialQuib != nullptr)
        dfp_tutorialQuib->set_BackgroundSprite(s_RockQuib);
    PlayMessageTweens(dfp_tutorialQuib, dfp_objectivePanel);
}

void ReversiDFGUI::ShowSecondRockQuibTutorial()
{
    OpenTutorialMessage(s_secondRockTurnText);
    ReversiHud::Show(dfl_introTitleText, false);
    ReversiHud::Show(dfp_introUnderline, false);
    ReversiHud::Show(dfs_introModeIcon, false);
    ReversiHud::Show(dfp_rockTurnTut, true);
    static lintra::String* const s_Quib = Game::GameText("tutorial-quib");
    if (dfp_tutorialQuib != nullptr)
        dfp_tutorialQuib->set_BackgroundSprite(s_Quib);
    PlayMessageTweens(dfp_tutorialQuib, dfp_objectivePanel);
}

// Message 1 or 2; another number has no message.
void ReversiDFGUI::ShowFirstplayTutorial(int32_t message)
{
    lintra::String* text = sA_firstPlayMessages != nullptr && message >= 1 && message <= sA_firstPlayMessages->Length()
                               ? sA_firstPlayMessages->At(message - 1)
                               : nullptr;
    if (text == nullptr)
        return;
    OpenTutorialMessage(text);
    PlayMessageTweens(dfp_tutorialQuib, dfp_objectivePanel);
}

// Never past the real score, whichever way it goes: the last step of a move lands on it.
void ReversiDFGUI::IncrementScoreDisplay(int32_t amount, bool increase)
{
    if (rg_gameplayController == nullptr)
        return;
    const int32_t shown = ShownNumber(dfl_scoreNumber);
    const int32_t real = rg_gameplayController->GetObjectiveScore();
    ShowNumber(dfl_scoreNumber, increase ? std::min(shown + amount, real) : std::max(shown - amount, real),
               ReversiHud::kTwoDigits);
    PlayTween(increase ? dft_enlargeScorePanel : dft_shrinkScorePanel);
}

void ReversiDFGUI::ResetScoreDisplay()
{
    if (rg_gameplayController != nullptr)
        ShowNumber(dfl_scoreNumber, rg_gameplayController->GetObjectiveScore(), ReversiHud::kTwoDigits);
}

bool ReversiDFGUI::CheckAILock()
{
    return rg_gameplayController != nullptr && rg_gameplayController->GetAILock();
}

void ReversiDFGUI::ResetLevel()
{
    if (!CheckAILock())
        ResetGameplay();
}

void ReversiDFGUI::ResetGameplay()
{
    if (rg_gameplayController == nullptr)
        return;
    rg_gameplayController->SetGameState(ReversiGameplay::kStateRestarting);
    rg_gameplayController->DeleteTiles();
    rg_gameplayController->ClearColours();
    rg_gameplayController->SetBoardForPlay();
}

void ReversiDFGUI::NextLevel()
{
    if (rg_gameplayController == nullptr || CheckAILock())
        return;
    ReversiHud::Show(dfp_pausedGUI, false);
    rg_gameplayController->SetLevelProgress(rg_gameplayController->GetLevelProgress() + 1);
    ResetGameplay();
}

void ReversiDFGUI::PreviousLevel()
{
    if (rg_gameplayController == nullptr || CheckAILock())
        return;
    ReversiHud::Show(dfp_pausedGUI, false);
    rg_gameplayController->SetLevelProgress(rg_gameplayController->GetLevelProgress() - 1);
    ResetGameplay();
}

int32_t ReversiDFGUI::ObjectiveMode()
{
    const int32_t mode = rg_gameplayController != nullptr ? rg_gameplayController->GetObjectiveMode() - u'0' : 0;
    return mode >= 1 && mode <= 5 ? mode : 0;
}
