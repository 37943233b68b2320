#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"

namespace Game
{
// The analysis tutorial ("Analysis_Tutorial"): three pages with a picture each, a fourth that
// reassures, then a loading panel and the analysis scene. Reaching step 4 records the intro as
// shown, so the analysis scene skips its own.
struct AnalysisTutorial : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AnalysisTutorial, KestoEngine::MonoBehaviour)

    static constexpr int32_t kPageCount = 5;
    static AnalysisTutorial* instance;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelTutorial)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelTutorialBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelImage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, tutorialImage1)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, tutorialImage2)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, tutorialImage3)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector2*, sprite1Bounce)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector2*, sprite2Bounce)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector2*, sprite3Bounce)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector3*, dontworrySlide)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector2*, loadingBounce)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfGUIManager*, GUIManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, screenWidth)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, screenHeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelDontWorry)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelLoading)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblTutorialText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblDontWorryText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblLoadingText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, btnNext)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, tut_text)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, tut_index)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DoNext)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResizePanel, dfControl* panelToResize, dfControl* bgToResize)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PositionButton)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ClearPanel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, WaitAndLoad, float seconds)
};
} // namespace Game
