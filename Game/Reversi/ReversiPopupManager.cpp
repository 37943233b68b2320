#include "Game/Reversi/ReversiPopupManager.h"

#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiHudControls.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Reversi/ReversiShownNumber.h"

// clang-format off
LINTRA_CLASS(ReversiPopupManager, "Assembly-CSharp.dll", "", "ReversiPopupManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
using ReversiHud::SceneText;
using ReversiHud::Show;

// Replay, quit, no potion left.
constexpr SceneText kHeadings[] = {
    {"REVERSIthirtyeight", "Use Another?"}, {"REVERSIthirtynine", "Quit Game?"}, {"REVERSIforty", "Uh Oh!"}};
constexpr SceneText kBodies[] = {
    {"REVERSIfortyone", "If you play again you'll use another potion. Are you sure?"},
    {"REVERSIfortytwo", "You'll lose this game and waste your potion. Are you sure?"},
    {"REVERSIfortythree", "You've run out of potions! You'll need to analyse slides to earn more."}};
constexpr int32_t kReplayText = 0;
constexpr int32_t kQuitText = 1;
constexpr int32_t kOutOfPotionsText = 2;
// Freeze, recover, splash.
constexpr SceneText kSpecialHeadings[] = {
    {"REVERSIfortyfour", "Freeze Potion"}, {"REVERSIfortyfive", "Recover Potion"}, {"REVERSIfortysix", "Splash Potion"}};
constexpr SceneText kSpecialExplanations[] = {
    {"REVERSIfortyseven", "Keeps the chosen quib reversed permanently. Try it out!"},
    {"REVERSIfortyeight", "Reverse a rock Quib directly. Very useful!"},
    {"REVERSIfortynine", "Reverse all of the Quibs surrounding the chosen one. Go for it!"}};
constexpr const char* kSpecialSprites[] = {"potion-popup-freeze", "potion-popup-reflip", "potion-popup-blast"};
constexpr int32_t kAnswerPanels = 4;

using ReversiHud::TextAt;
} // namespace

void ReversiPopupManager::Start()
{
    rrl_resourceController = FindSceneComponent<ReversiResourceLoader>("ResourceController");
    rdfgui_GUIController = FindSceneComponent<ReversiDFGUI>("GUIController");
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
    ReversiHud::ReportMissingControls(
        "ReversiPopupManager",
        {{"dfp_generalPopupPanel", dfp_generalPopupPanel}, {"dft_popupTestIn", dft_popupTestIn},
         {"dft_popupTestOut", dft_popupTestOut}, {"dfl_testTitle", dfl_testTitle}, {"dfl_testBody", dfl_testBody},
         {"dfs_anotherPotionSprite", dfs_anotherPotionSprite}, {"dfl_worldPotQuantity", dfl_worldPotQuantity},
         {"dft_slideButtonsIn", dft_slideButtonsIn}, {"dfp_specialPotPopupPanel", dfp_specialPotPopupPanel},
         {"dfl_specialPotTitle", dfl_specialPotTitle}, {"dfl_specialPotDescription", dfl_specialPotDescription},
         {"dfs_specialPotSprite", dfs_specialPotSprite}, {"dft_specialPotPopup", dft_specialPotPopup},
         {"dft_specialPotPopdown", dft_specialPotPopdown}});
    ReversiHud::ReportShortArray("ReversiPopupManager", "dfpA_popupButtonPanels", dfpA_popupButtonPanels, kAnswerPanels);
    sA_popupHeadingText = ReversiHud::LocalisedTexts(kHeadings);
    sA_popupBodyText = ReversiHud::LocalisedTexts(kBodies);
    sA_specialPotHeadings = ReversiHud::LocalisedTexts(kSpecialHeadings);
    sA_specialPotExplanations = ReversiHud::LocalisedTexts(kSpecialExplanations);
    b_waitingForSlideOut = false;
    sA_specialPotSprites = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 3);
    for (int32_t i = 0; i < 3; ++i)
        sA_specialPotSprites->At(i) = Game::GameText(kSpecialSprites[i]);
}

// After a popup closed at the level's end, the result window and its buttons come back once the
// popup has slid out.
void ReversiPopupManager::Update()
{
    if (!b_waitingForSlideOut || !LevelEnded() || (dft_popupTestOut != nullptr && dft_popupTestOut->get_IsPlaying()))
        return;
    if (dft_slideButtonsIn != nullptr)
    {
        dft_slideButtonsIn->set_StartDelay(0.0f);
        dft_slideButtonsIn->Play();
    }
    if (rdfgui_GUIController != nullptr)
        Show(rdfgui_GUIController->dfp_introWindow, true);
    b_waitingForSlideOut = false;
}

bool ReversiPopupManager::LevelEnded()
{
    return rg_gameplayController != nullptr && rg_gameplayController->GetGameState() >= ReversiGameplay::kStateDecided;
}

void ReversiPopupManager::OpenGeneralPopup()
{
    ReversiHud::Activate(dfp_generalPopupPanel, true);
    if (rdfgui_GUIController != nullptr)
    {
        Show(rdfgui_GUIController->dfp_upperFadePanel, true);
        if (LevelEnded())
            Show(rdfgui_GUIController->dfp_introWindow, false);
    }
    b_generalPopupVisible = true;
}

int32_t ReversiPopupManager::ShowPotionsLeft()
{
    static lintra::String* const s_Full = Game::GameText("popupPotionGift-bottle2");
    static lintra::String* const s_Empty = Game::GameText("popupPotionEmpty-bottle2");
    const int32_t left = rrl_resourceController != nullptr ? rrl_resourceController->i_activePotionQuantity : 0;
    ReversiHud::SetSprite(dfs_anotherPotionSprite, left != 0 ? s_Full : s_Empty);
    Show(dfl_worldPotQuantity, left != 0);
    if (left != 0)
        ShowNumber(dfl_worldPotQuantity, left);
    return left;
}

void ReversiPopupManager::ShowAnswers(int32_t panel, bool shown)
{
    Show(ElementOrNull(dfpA_popupButtonPanels, panel), shown);
}

void ReversiPopupManager::ShowPopupReplay()
{
    OpenGeneralPopup();
    PlayTween(dft_popupTestIn);
    const int32_t text = ShowPotionsLeft() != 0 ? kReplayText : kOutOfPotionsText;
    ReversiHud::SetText(dfl_testTitle, TextAt(sA_popupHeadingText, text));
    ReversiHud::SetText(dfl_testBody, TextAt(sA_popupBodyText, text));
    ShowAnswers(text == kReplayText ? kReplayAnswers : LevelEnded() ? kOutOfPotionsAfterEnd : kOutOfPotionsInPlay, true);
}

void ReversiPopupManager::HidePopupReplay()
{
    if (rdfgui_GUIController != nullptr)
        Show(rdfgui_GUIController->dfp_upperFadePanel, false);
    PlayTween(dft_popupTestOut);
    if (LevelEnded())
        b_waitingForSlideOut = true;
    for (int32_t panel : {kReplayAnswers, kOutOfPotionsAfterEnd, kOutOfPotionsInPlay})
        ShowAnswers(panel, false);
    b_generalPopupVisible = false;
}

void ReversiPopupManager::ShowPopupQuit()
{
    OpenGeneralPopup();
    ShowPotionsLeft();
    ReversiHud::SetText(dfl_testTitle, TextAt(sA_popupHeadingText, kQuitText));
    ReversiHud::SetText(dfl_testBody, TextAt(sA_popupBodyText, kQuitText));
    PlayTween(dft_popupTestIn);
    ShowAnswers(kQuitAnswers, true);
}

// Closing the quit popup arms no slide-out wait: its answer leaves the level or goes back to play.
void ReversiPopupManager::HidePopupQuit()
{
    if (rdfgui_GUIController != nullptr)
        Show(rdfgui_GUIController->dfp_upperFadePanel, false);
    PlayTween(dft_popupTestOut);
    ShowAnswers(kQuitAnswers, false);
    b_generalPopupVisible = false;
}

void ReversiPopupManager::HideButtons()
{
    for (int32_t panel = 0; panel < kAnswerPanels; ++panel)
        ShowAnswers(panel, false);
}

void ReversiPopupManager::DisableGeneralPopup()
{
    ReversiHud::Activate(dfp_generalPopupPanel, false);
}

// Index 0 freeze, 1 recover, 2 splash; another index opens nothing.
void ReversiPopupManager::ShowSpecialPotionPopup(int32_t index)
{
    if (index < 0 || index >= sA_specialPotSprites->Length())
        return;
    ReversiHud::Activate(dfp_specialPotPopupPanel, true);
    b_specialPotPopupVisible = true;
    ReversiHud::SetText(dfl_specialPotTitle, TextAt(sA_specialPotHeadings, index));
    ReversiHud::SetText(dfl_specialPotDescription, TextAt(sA_specialPotExplanations, index));
    ReversiHud::SetSprite(dfs_specialPotSprite, TextAt(sA_specialPotSprites, index));
    if (rdfgui_GUIController != nullptr)
        Show(rdfgui_GUIController->dfp_upperFadePanel, true);
    PlayTween(dft_specialPotPopup);
}

void ReversiPopupManager::HideSpecialPotionPopup()
{
    b_specialPotPopupVisible = false;
    if (rdfgui_GUIController != nullptr)
        Show(rdfgui_GUIController->dfp_upperFadePanel, false);
    PlayTween(dft_specialPotPopdown);
}

void ReversiPopupManager::DisableSpecialPotionPopup()
{
    ReversiHud::Activate(dfp_specialPotPopupPanel, false);
}
