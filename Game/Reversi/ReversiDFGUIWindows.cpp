// The HUD's windows: the objective window at the level's start, the result window once it is
// decided, the potion buttons every frame, and the timed sequences they start.
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiHudControls.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Reversi/ReversiShownNumber.h"
#include "Game/Shell/FaceBookShareButton.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Math/Mathf.h"

#include <string>

namespace
{
using ReversiHud::Show;

constexpr int32_t kModeCount = 5;
constexpr int32_t kLevelDigits = 3;
// sA_introBodyText's texts of the tutorial levels -1 and 0.
constexpr int32_t kFirstTutorialText = 5;
constexpr int32_t kSecondTutorialText = 6;

using ReversiHud::TextAt;

KestoEngine::WaitForSeconds* HudWait(float seconds)
{
    return KestoEngine::WaitForSeconds::New(seconds);
}

System::Collections::IteratorBlock StartSequenceSteps(ReversiDFGUI* self)
{
    co_yield HudWait(ReversiDFGUI::kBeforeStartFlag);
    ReversiGameplay* gameplay = self->rg_gameplayController;
    static lintra::String* const s_StartOfGameplay = Game::GameText("b_startOfGameplay");
    gameplay->ForwardSpriteBool(s_StartOfGameplay, true);
    co_yield HudWait(ReversiDFGUI::kBeforePlayerTurn);
    gameplay->SetGameState(ReversiGameplay::kStatePlayerTurn);
    gameplay->CheckForMoves();
    gameplay->CheckForPopups();
}

// The title's width is known once its text has been laid out, a frame later.
System::Collections::IteratorBlock ModeIconPlacement(ReversiDFGUI* self)
{
    co_yield HudWait(ReversiDFGUI::kBeforeIconPlaced);
    dfLabel* title = self->dfl_introTitleText;
    dfSprite* icon = self->dfs_introModeIcon;
    if (title == nullptr || icon == nullptr)
        co_return;
    KestoEngine::Vector3 at = icon->get_RelativePosition();
    at.x = title->get_RelativePosition().x + title->get_Width() + ReversiDFGUI::kIconGap;
    icon->set_RelativePosition(at);
}

// The score number turns from its own colours to the target number's as the cover fades.
System::Collections::IteratorBlock ScoreCoverFade(ReversiDFGUI* self)
{
    dfLabel* score = self->dfl_scoreNumber;
    dfLabel* target = self->dfl_targetNumber;
    float progress = 0.0f;
    constexpr float kRate = 1.0f;
    const KestoEngine::Color32 scoreColour = score != nullptr ? score->get_Color() : KestoEngine::Color32();
    const KestoEngine::Color32 scoreShadow = score != nullptr ? score->get_ShadowColor() : KestoEngine::Color32();
    const KestoEngine::Color32 targetColour = target != nullptr ? target->get_Color() : scoreColour;
    const KestoEngine::Color32 targetShadow = target != nullptr ? target->get_ShadowColor() : scoreShadow;
    co_yield HudWait(ReversiDFGUI::kBeforeCoverFade);
    while (progress < 1.0f)
    {
        progress += KestoEngine::Time::get_deltaTime() * kRate;
        if (self->dfp_ScorePanelCover != nullptr)
            self->dfp_ScorePanelCover->set_Opacity(KestoEngine::Mathf::Lerp(1.0f, 0.0f, progress));
        if (score != nullptr)
        {
            score->set_Color(KestoEngine::Color32::Lerp(scoreColour, targetColour, progress));
            score->set_ShadowColor(KestoEngine::Color32::Lerp(scoreShadow, targetShadow, progress));
        }
        co_yield nullptr;
    }
}

struct ResultLabels
{
    dfControl* parent;
    dfLabel *title, *body, *targetCaption, *scoreCaption, *scoreNumber, *targetNumber;
    dfSprite *icon1, *icon2;
};
} // namespace

System::Collections::IEnumerator* ReversiDFGUI::StartSequence()
{
    return StartSequenceSteps(this);
}

System::Collections::IEnumerator* ReversiDFGUI::LateUpdateModeIconPosition()
{
    return ModeIconPlacement(this);
}

System::Collections::IEnumerator* ReversiDFGUI::FadeScorePanelCover()
{
    return ScoreCoverFade(this);
}

void ReversiDFGUI::FillObjectiveWindow()
{
    if (b_objectiveWindowFilled)
        return;
    b_objectiveWindowFilled = true;
    const int32_t level = rg_gameplayController->GetLevelProgress();
    const int32_t target = rg_gameplayController->GetObjectiveTarget();
    const int32_t mode = ObjectiveMode();
    lintra::String* modeIcon = TextAt(sA_inGameModeIconSprites, mode - 1);
    ReversiHud::Activate(dfp_objectivePanel, true);
    Show(dfp_rockTurnTut, false);
    if (level < 2)
        Show(dfs_targetArrow, false);
    ReversiHud::SetText(dfl_introTitleText,
                        level >= 1 ? Game::GameText(Game::GameUtf8(s_instructionsTargetTitleText) + std::to_string(target))
                                   : s_instructionsTutorialTitleText);
    if (level >= 1)
    {
        Show(dfp_introTut1, false);
        Show(dfp_introTut2, false);
        for (int32_t panel = 0; panel < kModeCount; ++panel)
            Show(ElementOrNull(dfpA_introModePanels, panel), panel == mode - 1);
        if (lintra::String* body = TextAt(sA_introBodyText, mode - 1))
            ReversiHud::SetText(dfl_introTargetLabel, body);
        if (modeIcon != nullptr)
            ReversiHud::SetSprite(dfs_introModeIcon, modeIcon);
        StartCoroutine(LateUpdateModeIconPosition());
        ShowNumber(dfl_levelNumber, level, kLevelDigits);
    }
    else
    {
        if (level == 0 || level == -1)
        {
            Show(dfp_introTut1, true);
            Show(dfp_introTut2, false);
            ReversiHud::SetText(dfl_introTargetLabel,
                                TextAt(sA_introBodyText, level == 0 ? kSecondTutorialText : kFirstTutorialText));
        }
        for (int32_t panel = 0; panel < kModeCount; ++panel)
            Show(ElementOrNull(dfpA_introModePanels, panel), false);
        Show(dfs_introModeIcon, false);
        ShowNumber(dfl_levelNumber, 0, kLevelDigits);
    }
    ShowNumber(dfl_targetNumber, target, ReversiHud::kTwoDigits);
    ResetScoreDisplay();
    if (modeIcon != nullptr)
        ReversiHud::SetSprite(dfs_inGameModeIcon, modeIcon);
}

void ReversiDFGUI::FillResultWindow()
{
    if (b_resultWindowFilled)
        return;
    b_resultWindowFilled = true;
    Show(dfp_potionsPanel, false);
    Show(dfp_potionNumberPanel, false);
    Show(dfb_inGamePause, false);
    Show(dfp_introWindow, true);
    const int32_t result = rg_gameplayController->CheckForEnd();
    if (result != ReversiGameplay::kLost && result != ReversiGameplay::kWon)
        return;
    const bool won = result == ReversiGameplay::kWon;
    const int32_t mode = ObjectiveMode();
    const int32_t level = rg_gameplayController->GetLevelProgress();
    const ResultLabels labels =
        won ? ResultLabels{dfp_winParent, dfl_upgradedTitleLabel, dfl_upgradedBodyLabel, dfl_upgradedTargetLabel,
                           dfl_upgradedScoreLabel, dfl_upgradedScoreNumber, dfl_upgradedTargetNumber,
                           dfs_upgradedModeSprite1, dfs_upgradedModeSprite2}
            : ResultLabels{dfp_loseParent, dfl_defeatedTitleLabel, dfl_defeatedBodyLabel, dfl_defeatedTargetLabel,
                           dfl_defeatedScoreLabel, dfl_defeatedScoreNumber, dfl_defeatedTargetNumber,
                           dfs_defeatedModeSprite1, dfs_defeatedModeSprite2};
    ReversiHud::Activate(labels.parent, true);
    Show(labels.parent, true);
    ReversiHud::SetText(labels.title, won ? s_upgradedText : s_defeatedText);
    if (lintra::String* body = TextAt(won ? sA_upgradedExplanations : sA_defeatedExplanations, mode - 1))
        ReversiHud::SetText(labels.body, body);
    ReversiHud::SetText(labels.targetCaption, s_inGameTargetTitle);
    ReversiHud::SetText(labels.scoreCaption, s_inGameScoreTitle);
    if (lintra::String* icon = TextAt(sA_inGameModeIconSprites, mode - 1))
    {
        ReversiHud::SetSprite(labels.icon1, icon);
        ReversiHud::SetSprite(labels.icon2, icon);
    }
    ShowNumber(labels.scoreNumber, rg_gameplayController->GetObjectiveScore(), ReversiHud::kTwoDigits);
    ShowNumber(labels.targetNumber, rg_gameplayController->GetObjectiveTarget(), ReversiHud::kTwoDigits);
    Game::GameManager* game = Game::GameManager::instance;
    Game::KISSmetricsClient* metrics = game != nullptr ? game->GetComponent<Game::KISSmetricsClient>() : nullptr;
    if (!won)
    {
        PlayTween(dft_showLoseButtons);
        if (metrics != nullptr)
            metrics->sendReversiLevelLost();
        return;
    }
    if (level > 0)
    {
        Game::FaceBookShareButton* share =
            dfb_fbShareButton != nullptr ? dfb_fbShareButton->GetComponent<Game::FaceBookShareButton>() : nullptr;
        if (share != nullptr)
            share->setString(Game::GameText(std::to_string(level)));
        if (dfb_fbShareButton != nullptr)
            dfb_fbShareButton->set_Text(s_fbshareButtonText);
        Show(dfp_winButtonsBoth, true);
        Show(dfp_winButtonsOne, false);
        if (metrics != nullptr)
            metrics->sendReversiLevelWon();
    }
    else
    {
        Show(dfp_winButtonsOne, true);
        Show(dfp_winButtonsBoth, false);
        Show(dfp_winMessagePanel, false);
    }
    PlayTween(dft_showContinueButton);
    StartCoroutine(FadeScorePanelCover());
}

// Slot 0, the ordinary moves, always shows as it is.
void ReversiDFGUI::RefreshPotionButtons()
{
    static lintra::String* const s_Blank = Game::GameText(" ");
    static lintra::String* const s_Endless = Game::GameText("\u221e");
    for (int32_t slot = 1; slot < 4; ++slot)
    {
        const int32_t count = rg_gameplayController->GetPotionQuantity(slot);
        lintra::String* sprite = count == 0                ? TextAt(sA_potionsEmpty, slot - 1)
                                 : slot == i_activePotion ? TextAt(sA_potionSelected, slot - 1)
                                                          : TextAt(sA_potionUnselected, slot - 1);
        if (sprite != nullptr)
            ReversiHud::SetSprite(ElementOrNull(dfsA_potionSprites, slot), sprite);
        dfLabel* label = ElementOrNull(dflA_potionNumbers, slot);
        if (label == nullptr || iA_shownPotionCounts->At(slot) == count)
            continue;
        iA_shownPotionCounts->At(slot) = count;
        if (count >= 1)
            ShowNumber(label, count);
        else
            label->set_Text(count == 0 ? s_Blank : s_Endless);
    }
}
