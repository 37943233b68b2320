#include "Game/Reversi/ReversiDFGUI.h"

#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Reversi/ReversiShownNumber.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"

#include <algorithm>
#include <string>

// clang-format off
LINTRA_CLASS(ReversiDFGUI, "Assembly-CSharp.dll", "", "ReversiDFGUI", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
struct HudText
{
    const char* token;
    const char* english;
};
constexpr HudText kLevelTitle = {"REVERSIthree", "LEVEL"};
constexpr HudText kTargetTitle = {"REVERSIone", "TARGET"};
constexpr HudText kScoreTitle = {"REVERSItwo", "SCORE"};
constexpr HudText kUpgradedText = {"REVERSIfourteen", "Land Improved!"};
constexpr HudText kDefeatedText = {"REVERSIfiftyone", "Defeated!"};
// By objective mode, '1' to '5'.
constexpr HudText kUpgradedExplanations[5] = {
    {"REVERSIfifteen", "You reversed the target number of Quibs when the board was full."},
    {"REVERSIsixteen", "You reversed the target number of Quibs."},
    {"REVERSIseventeen", "You held the target number of flags."},
    {"REVERSIeighteen", "You grabbed the target number of gems."},
    {"REVERSInineteen", "You reversed the target number of quibs with one move."}};
constexpr HudText kDefeatedExplanations[5] = {
    {"REVERSItwenty", "You didn't reverse the target number of Quibs when the board was full."},
    {"REVERSItwentyone", "You didn't reverse the target number of Quibs."},
    {"REVERSItwentytwo", "You didn't hold the target number of flags."},
    {"REVERSItwentythree", "You didn't grab the target number of gems."},
    {"REVERSItwentyfour", "You didn't reverse the target number of Quibs with one move."}};

lintra::String* Localised(const HudText& text)
{
    return Game::LocalisedText(text.token, text.english);
}

void SetText(dfLabel* label, lintra::String* text)
{
    if (label != nullptr)
        label->set_Text(text);
}

void ShowChangedNumber(dfLabel* label, int32_t value, int32_t& shown)
{
    if (label == nullptr || value == shown)
        return;
    shown = value;
    ShowNumber(label, value);
}

// The score panel shows two digits.
constexpr int32_t kScoreDigits = 2;

void ShowPanel(dfPanel* panel, bool shown)
{
    if (panel != nullptr)
        panel->set_IsVisible(shown);
}
} // namespace

void ReversiDFGUI::Start()
{
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
    SetText(dfl_inGameLevelTitle, Localised(kLevelTitle));
    SetText(dfl_inGameTargetTitle, Localised(kTargetTitle));
    SetText(dfl_inGameScoreTitle, Localised(kScoreTitle));
    i_shownLevel = i_shownTarget = INT32_MIN;
    b_scoreShown = false;
    b_resultShown = false;
    ShowPanel(dfp_winParent, false);
    ShowPanel(dfp_loseParent, false);
    StartGame();
}

void ReversiDFGUI::Update()
{
    if (rg_gameplayController == nullptr || !rg_gameplayController->IsLevelReady())
        return;
    // The tutorial levels (-1 and 0) show no number.
    if (const int32_t level = rg_gameplayController->GetLevelProgress(); level >= 1)
        ShowChangedNumber(dfl_levelNumber, level, i_shownLevel);
    else if (i_shownLevel != level && dfl_levelNumber != nullptr)
    {
        i_shownLevel = level;
        dfl_levelNumber->set_Text(Game::GameText("\u2013"));
    }
    ShowChangedNumber(dfl_targetNumber, rg_gameplayController->GetObjectiveTarget(), i_shownTarget);
    // From then on the move animations count the score.
    if (!b_scoreShown)
    {
        b_scoreShown = true;
        ResetScoreDisplay();
    }
    if (b_resultShown || rg_gameplayController->GetGameState() < ReversiGameplay::kStateDecided)
        return;
    const int32_t result = rg_gameplayController->CheckForEnd();
    if (result == ReversiGameplay::kContinue)
        return;
    b_resultShown = true;
    const int32_t mode = rg_gameplayController->GetObjectiveMode() - u'1';
    const bool won = result == ReversiGameplay::kWon;
    const HudText* explanations = won ? kUpgradedExplanations : kDefeatedExplanations;
    SetText(won ? dfl_upgradedTitleLabel : dfl_defeatedTitleLabel, Localised(won ? kUpgradedText : kDefeatedText));
    if (mode >= 0 && mode < 5)
        SetText(won ? dfl_upgradedBodyLabel : dfl_defeatedBodyLabel, Localised(explanations[mode]));
    ShowPanel(won ? dfp_winParent : dfp_loseParent, true);
}

// A level that did not start (a controller or its level missing) is not played.
void ReversiDFGUI::StartGame()
{
    b_objectivePopupShowing = false;
    if (rg_gameplayController == nullptr || !rg_gameplayController->IsLevelReady())
        return;
    rg_gameplayController->SetGameState(ReversiGameplay::kStatePlayerTurn);
    rg_gameplayController->CheckForMoves();
    rg_gameplayController->CheckForPopups();
}

void ReversiDFGUI::SetPotionOne()
{
    if (rg_gameplayController != nullptr)
        rg_gameplayController->SetActivePotion(0);
}

// The creature tutorials' panels are not built yet: they count as shown and closed at once.
void ReversiDFGUI::ShowRockQuibTutorial()
{
    ++i_rockQuibTutorialsShown;
}

void ReversiDFGUI::ShowSecondRockQuibTutorial()
{
    ++i_rockQuibTutorialsShown;
}

// The guided-play messages come with the HUD's tutorials; so far they only count as shown.
void ReversiDFGUI::ShowFirstplayTutorial(int32_t)
{
    ++i_firstplayTutorialsShown;
}

// Never past the real score, whichever way it goes: the last step of a move lands on it.
void ReversiDFGUI::IncrementScoreDisplay(int32_t amount, bool increase)
{
    if (rg_gameplayController == nullptr)
        return;
    const int32_t shown = ShownNumber(dfl_scoreNumber);
    const int32_t real = rg_gameplayController->GetObjectiveScore();
    ShowNumber(dfl_scoreNumber, increase ? std::min(shown + amount, real) : std::max(shown - amount, real), kScoreDigits);
    PlayTween(increase ? dft_enlargeScorePanel : dft_shrinkScorePanel);
}

void ReversiDFGUI::ResetScoreDisplay()
{
    if (rg_gameplayController != nullptr)
        ShowNumber(dfl_scoreNumber, rg_gameplayController->GetObjectiveScore(), kScoreDigits);
}
