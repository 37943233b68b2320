#pragma once

#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiDFGUI;
struct ReversiGameplay;
struct ReversiResourceLoader;

// The Reversi scene's popups on "PopupController": the general popup, which asks before a replay
// that costs another potion, before leaving the level, or says that no potion is left, and the
// special-potion popup, which introduces a special potion the first time the player has it. It
// shows and hides them and fills their words; the answers are the gameplay's and the scene
// exit's, reached from the popup's buttons.
struct ReversiPopupManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiPopupManager, KestoEngine::MonoBehaviour)

    using TextArray = lintra::ArrayOf<lintra::String*>*;

    // The answer panels: replay, quit, no potion left after the level ended, and during play.
    static constexpr int32_t kReplayAnswers = 0;
    static constexpr int32_t kQuitAnswers = 1;
    static constexpr int32_t kOutOfPotionsAfterEnd = 2;
    static constexpr int32_t kOutOfPotionsInPlay = 3;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_generalPopupVisible)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_specialPotPopupVisible)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_waitingForSlideOut)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiResourceLoader*, rrl_resourceController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiDFGUI*, rdfgui_GUIController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_generalPopupPanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_popupTestIn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_popupTestOut)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_testTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_testBody)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_anotherPotionSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_worldPotQuantity)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfPanel*>*, dfpA_popupButtonPanels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_slideButtonsIn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_specialPotPopupPanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_specialPotTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_specialPotDescription)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_specialPotSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_specialPotPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenPlayableBase*, dft_specialPotPopdown)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_popupHeadingText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_popupBodyText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_specialPotHeadings)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_specialPotExplanations)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, sA_specialPotSprites)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowPopupReplay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HidePopupReplay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowPopupQuit)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HidePopupQuit)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HideButtons)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DisableGeneralPopup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowSpecialPotionPopup, int32_t index)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HideSpecialPotionPopup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DisableSpecialPotionPopup)

    // The level has ended (its end animation or its end).
    bool LevelEnded();
    // Opens the general popup with its dimming, hiding the result window after the level ended.
    void OpenGeneralPopup();
    // The bottle and the count of the potions left for another play; answers the count.
    int32_t ShowPotionsLeft();
    void ShowAnswers(int32_t panel, bool shown);
};
